// The data the application attaches to STEP instances (each instance owns what is attached to it): the solids
// of a building element and the solid of a representation item, which meshing fills.
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "Lib3d/Ge3d/AbstructObject.h"

namespace LIBSOLIDIF {
class SolidA;
}

class VELA_EXPORT VelaObject : public ABSTRUCT::OBJECT {};
class VELA_EXPORT VelaAuxA : public VelaObject {};
class VELA_EXPORT VelaAuxIfcA : public VelaAuxA {};
class VELA_EXPORT VelaAuxIfcSolidA : public VelaAuxIfcA {};

// The solids of one building element of a storey, in order; owned.
class VELA_EXPORT VelaAuxIfcElement : public VelaAuxIfcSolidA {
 public:
  VelaAuxIfcElement();
  ~VelaAuxIfcElement() override;
  VelaAuxIfcElement(const VelaAuxIfcElement&) = delete;
  VelaAuxIfcElement& operator=(const VelaAuxIfcElement&) = delete;

  std::vector<LIBSOLIDIF::SolidA*> m_solids;
};

// The solid of one representation item, null at first; owned.
class VELA_EXPORT VelaAuxIfcRep : public VelaAuxIfcSolidA {
 public:
  VelaAuxIfcRep();
  ~VelaAuxIfcRep() override;
  VelaAuxIfcRep(const VelaAuxIfcRep&) = delete;
  VelaAuxIfcRep& operator=(const VelaAuxIfcRep&) = delete;

  LIBSOLIDIF::SolidA* m_solid = nullptr;
};
