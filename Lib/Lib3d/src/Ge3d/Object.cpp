// The shared helpers of the geometric root class: indentation, type names and the archive version word.
#include "Lib3d/Ge3d/Object.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "Lib3d/Ge3d/Serialize.h"

namespace GE3D {

CString GetIndentStr(int count) {
  CString text;
  for (int i = 0; i < count; ++i) text += L"    ";
  return text;
}

CString GetTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   std::free);
  return CString(status == 0 && demangled ? demangled.get() : type.name());
}

std::int32_t SerializeInt(CArchive& ar, std::int32_t value) {
  if (ar.IsStoring()) {
    ar << value;
  } else {
    ar >> value;
  }
  return value;
}

}  // namespace GE3D
