// What the main frame asks of its owner, the application's main frame: to show an error to the user.
#pragma once

#include "Lib3d/Base/Exception.h"

namespace MFC {

class MFCMainFrameMDIIF {
 public:
  // Shows the error's message to the user (the application prints it to its error output).
  virtual void MFCMainFrameMDIIF_ShowException(GE3D::Exception error) = 0;

 protected:
  ~MFCMainFrameMDIIF() = default;
};

}  // namespace MFC
