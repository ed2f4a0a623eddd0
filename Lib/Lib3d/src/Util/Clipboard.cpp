// Putting a text on the clipboard, through the clipboard service that the user interface installs.
#include "Lib3d/Util/Clipboard.h"

#include <atomic>

namespace UTIL {

namespace {
std::atomic<ClipboardIF*> g_clipboard{nullptr};
}

ClipboardIF* SetClipboardService(ClipboardIF* service) { return g_clipboard.exchange(service); }

ClipboardIF* GetClipboardService() { return g_clipboard.load(); }

bool CopyToClipboard(const CString& text) {
  ClipboardIF* service = g_clipboard.load();
  if (!service) return false;
  const std::wstring_view view = text.View();
  return service->ClipboardIF_SetText(CString(view.substr(0, view.find(L'\0'))));
}

}  // namespace UTIL
