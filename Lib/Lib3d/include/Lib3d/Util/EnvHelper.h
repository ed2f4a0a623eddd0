// Reading environment variables.
#pragma once

#include "Lib3d/Base/Exception.h"

namespace UTIL {

class EnvHelper {
 public:
  class ExceptionNotFound : public GE3D::Exception {
   public:
    explicit ExceptionNotFound(const CString& name);
  };

  // The variable's value; throws ExceptionNotFound when it is not set.
  static CString Get(const CString& name);
};

}  // namespace UTIL
