// The destructors of the solid-model interfaces, kept out of line so that their tables live in one place.
#include "Solid/FaceA.h"
#include "Solid/SolidA.h"
#include "Solid/SurfaceA.h"

namespace LIBSOLIDIF {

SurfaceA::~SurfaceA() = default;
FaceA::~FaceA() = default;
SolidA::~SolidA() = default;

}  // namespace LIBSOLIDIF
