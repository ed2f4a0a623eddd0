// The one guard of every walk through references that may lead back into itself or run very deep (profiles,
// curves, composite profiles, boolean results, the styles of boolean operands): the instances entered, outermost
// first, and the problem with entering one more.
#pragma once

#include <cstddef>
#include <vector>

#include "LibPlatform/CString.h"

namespace STPIF {
class Instance;
}

namespace LIBIFC {

// What is wrong with entering next on the walk, as a line a user can read; empty when the walk may go on.
// An instance already on the path: "The <what> #A refers to itself through #B." (B the instance entered after A;
// "refers to itself." when A refers to itself directly). A path as long as the limit: "The <what> #A is nested
// more than <limit> deep." (A the outermost instance).
CString ReferencePathProblem(const std::vector<const STPIF::Instance*>& path, const STPIF::Instance* next,
                             std::size_t limit, const wchar_t* what);

}  // namespace LIBIFC
