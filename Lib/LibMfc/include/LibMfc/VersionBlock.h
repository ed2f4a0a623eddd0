// The version block of the program: its product name, version and company text, compiled in from the build.
#pragma once

#include "LibPlatform/CString.h"

namespace MFC {

struct VersionBlock {
  CString productName;
  CString productVersion;
  CString companyName;
};

// The block of this build (the CMake project's name and version, and a neutral company text).
VersionBlock GetBuildVersionBlock();

}  // namespace MFC
