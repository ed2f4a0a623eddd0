// Schema names of STEP files.
#include "SchemaNames.h"

#include <cctype>
#include <iostream>

namespace STPIF {

namespace {

// "{ 1 0 10303 214 1 1 1 1 }": braces around digits and blanks.
bool IsObjectIdentifier(const CString& text) {
  if (text.GetLength() < 2 || text[0] != L'{' || text[text.GetLength() - 1] != L'}') return false;
  for (int i = 1; i + 1 < text.GetLength(); ++i) {
    const wchar_t c = text[i];
    // Signs, dots and letters fail here, while a bare pair of braces passes because the loop has
    // nothing to look at.
    if (c != L' ' && (c < L'0' || c > L'9')) return false;
  }
  return true;
}

std::string Upper(std::string text) {
  // A negative char passed to std::toupper is undefined behaviour, hence the cast to unsigned char
  // first.
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Without a blank, find gives npos and substr returns the whole text.
std::string UpToBlank(const std::string& text) { return text.substr(0, text.find(' ')); }

}  // namespace

int SchemaIdOfFileSchema(const CString& value) {
  // These comparisons are exact, so case and inner blanks count, unlike in CompareSchemaNames.
  if (value == L"('IFC2X3')") return 1;
  if (value == L"('IFC4')") return 2;
  if (value == L"('AP214')") return 3;
  // AP214 files name the schema AUTOMOTIVE_DESIGN, usually with its object identifier.
  const CString prefix = L"('AUTOMOTIVE_DESIGN";
  const CString suffix = L"')";
  if (value.GetLength() < prefix.GetLength() + suffix.GetLength() || value.Left(prefix.GetLength()) != prefix ||
      value.Right(suffix.GetLength()) != suffix) {
    return -1;
  }
  const CString rest = value.Mid(prefix.GetLength(), value.GetLength() - prefix.GetLength() - suffix.GetLength());
  if (rest.IsEmpty()) return 3;
  // The leading blank keeps longer names such as AUTOMOTIVE_DESIGN_X out. Trim changes its string,
  // so it works on a copy.
  if (rest[0] == L' ' && IsObjectIdentifier(CString(rest).Trim())) return 3;
  return -1;
}

bool CompareSchemaNames(const std::string& fileValue, const std::string& registryName) {
  std::string value = fileValue;
  const std::size_t first = value.find('\'');
  const std::size_t last = value.rfind('\'');
  // For ('IFC4') the quotes are at 1 and 6, so four characters from 2 remain; with fewer than two
  // quotes the value stays whole.
  if (first != std::string::npos && last > first) value = value.substr(first + 1, last - first - 1);
  const std::string a = Upper(value);
  const std::string b = Upper(registryName);
  // Cutting at the blank ignores object identifiers, even differing ones.
  if (a == b || UpToBlank(a) == UpToBlank(b)) return true;
  // AP214 is the short name of the AUTOMOTIVE_DESIGN schema.
  if (a == "AP214" && UpToBlank(b) == "AUTOMOTIVE_DESIGN") return true;
  std::cerr << "This pair of schema names do not match - " << value << " and " << registryName << std::endl;
  return false;
}

}  // namespace STPIF
