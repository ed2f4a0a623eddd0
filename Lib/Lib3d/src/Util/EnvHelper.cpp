// Reading environment variables.
#include "Lib3d/Util/EnvHelper.h"

#include "LibPlatform/Environment.h"

namespace UTIL {

// Reads an environment variable and throws an exception naming it when it is not set, so callers
// need no check for absence.
EnvHelper::ExceptionNotFound::ExceptionNotFound(const CString& name) : GE3D::Exception(L"") {
  m_msg.Format(L"Enviroment variable not found[%s]", name);
}

CString EnvHelper::Get(const CString& name) {
  auto value = PLATFORM::GetEnv(name.GetString());
  if (!value) throw ExceptionNotFound(name);
  return *value;
}

}  // namespace UTIL
