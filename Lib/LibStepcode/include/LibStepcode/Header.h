// A text snapshot of one header instance of a STEP file, and the text pre-scan of a file's header.
#pragma once

#include <vector>

#include "LibPlatform/CString.h"

namespace STPIF {

// One header instance as read: its entity name and one text per attribute, string escapes decoded.
class Header {
 public:
  Header(CString entityName, std::vector<CString> values) : m_name(std::move(entityName)), m_values(std::move(values)) {}
  virtual ~Header() = default;

  const CString& GetName() const { return m_name; }
  const std::vector<CString>& GetValues() const { return m_values; }

  CString m_name;
  std::vector<CString> m_values;
};

// The first lines of a file joined without separators, for detecting its schema without parsing it. At most 501
// lines are read, and never more than 64 KiB, so that a file without line breaks is not read whole.
class HeaderInfo {
 public:
  static constexpr int kMaxLines = 501;
  static constexpr std::size_t kMaxBytes = 64 * 1024;

  // Throws the existence check's message for a missing file and a CString when the file cannot be read.
  explicit HeaderInfo(const CString& fileName);
  virtual ~HeaderInfo() = default;

  // The text between the "(" after the first occurrence of the key and the next ");" ("FILE_SCHEMA" of
  // FILE_SCHEMA(('IFC2X3')); gives ('IFC2X3')). Throws a CString when the text has no "ISO-10303-21;", when the
  // key does not occur, or when its parentheses are missing.
  CString GetValue(const CString& key) const;

  const CString& GetFileName() const { return m_fileName; }
  const CString& GetText() const { return m_text; }

 private:
  CString m_fileName;
  CString m_text;
};

}  // namespace STPIF
