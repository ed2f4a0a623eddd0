// Simple questions and notices to the user, in message boxes of the prompt service.
#include "Lib3d/Util/MessageHelper.h"

#include "Lib3d/Base/Assert.h"
#include "LibPlatform/Prompt.h"

namespace UTIL {

void Information(const CString& text) { PLATFORM::MessageBox(text, CString(), MB_OK | MB_ICONINFORMATION); }

int YesNoCancel(const CString& text) {
  switch (PLATFORM::MessageBox(text, CString(), MB_YESNOCANCEL)) {
    case IDYES:
      return 0;
    case IDNO:
      return 1;
    case IDCANCEL:
      return 2;
    default:
      break;
  }
  GE3D_ASSERT_FALSE();
  return 2;
}

}  // namespace UTIL
