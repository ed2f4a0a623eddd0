// Putting a text on the clipboard, through the clipboard service that the user interface installs.
#pragma once

#include "LibPlatform/CString.h"

namespace UTIL {

class ClipboardIF {
 public:
  virtual ~ClipboardIF() = default;
  // Replaces the clipboard's content with the text; false when the clipboard could not be opened.
  virtual bool ClipboardIF_SetText(const CString& text) = 0;
};

// Installs the service (nullptr: none) and returns the previous one.
ClipboardIF* SetClipboardService(ClipboardIF* service);
ClipboardIF* GetClipboardService();

// Copies the text up to its first NUL to the clipboard. Without a service, or when the clipboard cannot be
// opened, nothing happens and the result is false.
bool CopyToClipboard(const CString& text);

}  // namespace UTIL
