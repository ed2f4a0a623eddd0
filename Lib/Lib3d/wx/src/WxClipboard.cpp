// The clipboard service of the program: wxWidgets' clipboard.
#include "Lib3d/UtilWx/WxClipboard.h"

#include <wx/clipbrd.h>

#include "LibPlatform/ValidUnicode.h"

namespace UTIL {

bool WxClipboard::ClipboardIF_SetText(const CString& text) {
  if (!wxTheClipboard->Open()) return false;
  // The clipboard takes the data object over.
  const bool ok = wxTheClipboard->SetData(new wxTextDataObject(wxString(PLATFORM::ValidUnicode(text.View()))));
  wxTheClipboard->Close();
  return ok;
}

}  // namespace UTIL
