// What the application offers the add-ins besides the definitions: a function that prints a line of text
// to the command pane of the main window.
#pragma once

#include <functional>

#include "LibPlatform/CString.h"

namespace GLOBAL {

class GlobalAppInterface {
 public:
  using PrintFunc = std::function<void(const CString& text)>;

  explicit GlobalAppInterface(PrintFunc print = nullptr) : m_pPrint(std::move(print)) {}
  virtual ~GlobalAppInterface() = default;

  // Empty until the main frame installs its function when its window is created.
  PrintFunc m_pPrint;
};

}  // namespace GLOBAL
