// Prints the explorer's entity-type list of a model, one "<entity name> <count>" line per type, as the instance
// explorer counts them (live instances of exactly that type); bench/explore_counts.sh compares it with web-ifc.
//   explore_counts FILE

#include <cstdio>
#include <memory>

#include "App/StepExploreSub.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/STPHelper.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: explore_counts FILE\n");
    return 2;
  }
  std::unique_ptr<STPIF::STPHelper> document;
  try {
    document.reset(STPIF::STPHelper::Open(CString(argv[1]), nullptr, nullptr, nullptr));
  } catch (const CString& message) {
    std::fprintf(stderr, "explore_counts: %s\n", CStringA(message).GetString());
    return 1;
  }
  StepExploreSub listing(document.get(), nullptr);
  for (const CString& entry : listing.GetEntityTypeList({})) {
    const int open = entry.Find(L'(');
    std::printf("%s %s\n", CStringA(entry.Left(open)).GetString(),
                CStringA(entry.Mid(open + 1, entry.GetLength() - open - 2)).GetString());
  }
  return 0;
}
