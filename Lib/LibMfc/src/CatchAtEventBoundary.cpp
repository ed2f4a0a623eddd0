// The boundary around every event handler of the user interface.
#include "LibMfc/CatchAtEventBoundary.h"

#include <cstdio>
#include <exception>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibMfc/AppContextIF.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"

namespace MFC {

CString DescribeCurrentException() noexcept {
  try {
    try {
      throw;
    } catch (const EXCEPTION::ExceptionA& e) {
      return e.GetMessage();
    } catch (UTIL::FileHelper::FileHelperExceptionDeleteFile* e) {
      // The file helper throws its deletion failures by pointer; the catcher owns them.
      const CString text = e ? e->GetMessageText() : CString();
      delete e;
      if (!text.IsEmpty()) return text;
    } catch (const PLATFORM::PlatformError& e) {
      return e.Message();
    } catch (...) {
    }
    return L"An unexpected error occurred.";
  } catch (...) {
    return CString();
  }
}

void ReportException(MFCMainFrameMDI* frame, const GE3D::Exception& error) noexcept {
  try {
    if (frame) {
      frame->ShowException(error);
      return;
    }
    PLATFORM::MessageBox(error.GetMessage(), CString(), MB_OK | MB_ICONERROR);
    return;
  } catch (...) {
  }
  // Nowhere to show it: the standard error stream at least keeps the text.
  try {
    std::fprintf(stderr, "%s\n", PLATFORM::WideToUtf8(error.GetMessage().View()).c_str());
  } catch (...) {
  }
}

void ReportException(AppContextIF* context, const GE3D::Exception& error) noexcept {
  MFCMainFrameMDI* frame = nullptr;
  try {
    if (context) frame = context->AppContextIF_GetMainFrame();
  } catch (...) {
  }
  ReportException(frame, error);
}

void ReportCurrentException(MFCMainFrameMDI* frame, RepeatGuard* guard) noexcept {
  const CString text = DescribeCurrentException();
  // Marked before the report: showing it may run a nested event loop in which the same handler fails again.
  if (guard && !guard->Fail()) return;
  try {
    ReportException(frame, GE3D::Exception(text));
  } catch (...) {
  }
}

}  // namespace MFC
