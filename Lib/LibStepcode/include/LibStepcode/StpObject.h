// The root of the STEP layer's own wrapper classes.
#pragma once

#include "Ge3d/AbstructObject.h"

namespace STPIF {

class OBJECT : public ABSTRUCT::OBJECT {};

}  // namespace STPIF
