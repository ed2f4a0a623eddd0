// The per-instance data: the solids it owns.
#include "App/VelaAux.h"

#include "Solid/SolidA.h"

VelaAuxIfcElement::VelaAuxIfcElement() = default;
VelaAuxIfcElement::~VelaAuxIfcElement() {
  for (LIBSOLIDIF::SolidA* solid : m_solids) delete solid;
}

VelaAuxIfcRep::VelaAuxIfcRep() = default;
VelaAuxIfcRep::~VelaAuxIfcRep() { delete m_solid; }
