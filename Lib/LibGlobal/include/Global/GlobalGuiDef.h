// The holder of the GUI definitions: the ribbon, icons, menus and the captions of dialogs and controls, one document
// per registering application.
#pragma once

#include "Global/GlobalDefA.h"

namespace GLOBAL {

class GlobalGuiDef : public GlobalDefA {
 public:
  // The libraries' document, embedded as the "XML" resource of this id.
  static constexpr int kLibraryResourceId = 4004;

  // Reads and registers the libraries' document (under null); a missing or malformed one fails its
  // assertion and the holder is not made.
  GlobalGuiDef();
  ~GlobalGuiDef() override;
};

}  // namespace GLOBAL
