// The clipboard service of the program: wxWidgets' clipboard. Needs the user interface to be running.
#pragma once

#include "Lib3d/Util/Clipboard.h"

namespace UTIL {

class WxClipboard : public ClipboardIF {
 public:
  bool ClipboardIF_SetText(const CString& text) override;
};

}  // namespace UTIL
