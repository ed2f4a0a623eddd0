// The root of the surfaces.
#include "Lib3d/Ge3d/Surface.h"

#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

PSET::PropertySet* Surface::GetPset() const { return new PSET::PropertySet(nullptr, GetPsetName<Surface>(), {}); }

}  // namespace GE3D
