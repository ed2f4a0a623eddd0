// Text system variables: Str, and the FilePath and FolderPath variables derived from it.
#pragma once

#include "LibGlobal/SysVal.h"

namespace GLOBAL {

class SysValStr : public SysVal {
 public:
  explicit SysValStr(const XMLIF::Element* elm);

  int GetType() const override { return enmSysValTypeStr; }
  CString GetTypeName() const override { return L"Str"; }
  bool CheckValue(const VARIANT& candidate, CString& message) override;
  void SetValue(VARIANT value) override;  // VT_BSTR
  VARIANT GetVariant() const override;    // VT_BSTR
  std::unique_ptr<SysVal> Clone() const override;
  virtual void SetValue(const wchar_t* value);  // null sets the empty text

  const CString& GetValue() const { return m_value; }

 protected:
  CString m_value;
};

class SysValFilePath : public SysValStr {
 public:
  // Also takes the file-dialog filter from Filter (empty when absent).
  explicit SysValFilePath(const XMLIF::Element* elm);

  int GetType() const override { return enmSysValTypeFilePath; }
  CString GetTypeName() const override { return L"FilePath"; }
  std::unique_ptr<SysVal> Clone() const override;
  using SysValStr::SetValue;

  const CString& GetFilter() const { return m_filter; }

 private:
  CString m_filter;
};

class SysValFolderPath : public SysValStr {
 public:
  explicit SysValFolderPath(const XMLIF::Element* elm);

  int GetType() const override { return enmSysValTypeFolderPath; }
  CString GetTypeName() const override { return L"FolderPath"; }
  std::unique_ptr<SysVal> Clone() const override;
  using SysValStr::SetValue;
};

}  // namespace GLOBAL
