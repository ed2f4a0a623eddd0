// The guard of reference walks (ReferencePath.h).
#include "ReferencePath.h"

#include <algorithm>

#include "LibStepcode/Instance.h"

namespace LIBIFC {

CString ReferencePathProblem(const std::vector<const STPIF::Instance*>& path, const STPIF::Instance* next,
                             std::size_t limit, const wchar_t* what) {
  CString message;
  // The repeat is looked for before the length, so a cycle is reported as one even when the path
  // is also full.
  const auto again = std::find(path.begin(), path.end(), next);
  if (again != path.end()) {
    // With path A, B and next A this points at B; with path B, A it is the end, so A refers to
    // itself directly.
    const auto through = again + 1;
    if (through == path.end()) {
      message.Format(L"The %s #%lld refers to itself.", what, static_cast<long long>(next->GetId()));
    } else {
      message.Format(L"The %s #%lld refers to itself through #%lld.", what, static_cast<long long>(next->GetId()),
                     static_cast<long long>((*through)->GetId()));
    }
    return message;
  }
  // With limit 3, three entries refuse a fourth. The limit must be at least 1, because front()
  // needs an entry.
  if (path.size() >= limit) {
    message.Format(L"The %s #%lld is nested more than %zu deep.", what, static_cast<long long>(path.front()->GetId()),
                   limit);
  }
  return message;
}

}  // namespace LIBIFC
