// The root of the STEP layer's own wrapper classes.
#pragma once

#include "Lib3d/Ge3d/AbstructObject.h"

namespace STPIF {

class OBJECT : public ABSTRUCT::OBJECT {};

}  // namespace STPIF
