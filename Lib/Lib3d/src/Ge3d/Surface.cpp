// The root of the surfaces.
#include "Ge3d/Surface.h"

#include "Pset/PropertySet.h"

namespace GE3D {

PSET::PropertySet* Surface::GetPset() const { return new PSET::PropertySet(nullptr, GetPsetName<Surface>(), {}); }

}  // namespace GE3D
