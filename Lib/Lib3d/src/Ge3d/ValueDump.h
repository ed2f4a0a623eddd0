// Private helpers of the value classes: the one-line dump and the archive body of a row of doubles.
#pragma once

#include <initializer_list>

#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Ge3d/Serialize.h"

namespace GE3D {

// "<className>[%d] start\t<values>\n" with the object's identifying number; values end with their own
// line break, so the dump ends with two.
inline CString DumpOneLine(const wchar_t* className, const void* object, const CString& values) {
  CString text;
  text.Format(L"%s[%d] start\t%s\n", className, GetDebugId(object), values);
  return text;
}

// The text with every line break followed by one indentation level, and a final line break: the body of a
// dump whose nested lines are indented under its header.
inline CString IndentNestedLines(CString text) {
  text.Replace(L"\n", CString(L"\n") + GetIndentStr(1));
  text += L"\n";
  return text;
}

// The version word, then each field as one double.
inline void SerializeDoubles(CArchive& ar, std::initializer_list<double*> fields) {
  SerializeInt(ar, 0);
  for (double* field : fields) SerializeDouble(ar, *field);
}

}  // namespace GE3D
