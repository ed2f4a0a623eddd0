// The data the application attaches to STEP instances (each instance owns what is attached to it): the family
// of per-instance data and the data of a building element, which meshing fills with its solids.
#pragma once

#include "App/VelaExport.h"
#include "Lib3d/Ge3d/AbstructObject.h"

class VELA_EXPORT VelaObject : public ABSTRUCT::OBJECT {};
class VELA_EXPORT VelaAuxA : public VelaObject {};
class VELA_EXPORT VelaAuxIfcA : public VelaAuxA {};
class VELA_EXPORT VelaAuxIfcSolidA : public VelaAuxIfcA {};

// The data of one building element of a storey.
class VELA_EXPORT VelaAuxIfcElement : public VelaAuxIfcSolidA {
 public:
  VelaAuxIfcElement() = default;
  VelaAuxIfcElement(const VelaAuxIfcElement&) = delete;
  VelaAuxIfcElement& operator=(const VelaAuxIfcElement&) = delete;
};
