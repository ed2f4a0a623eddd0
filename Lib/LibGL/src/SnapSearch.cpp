// The object-snap search.
#include "LibGL/SnapMgr.h"

namespace GL3D {

SnapMgr::Snap* MakeSnap(GLViewPortA*, ClientPoint) { return nullptr; }

}  // namespace GL3D
