// Texts of definition elements in the current language, and the search that finds one definition by name.
#include "LibGlobal/Captions.h"

#include "Lib3d/Base/Assert.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValInt.h"
#include "Lib3d/XmlIFXml/XmlIF.h"

namespace GLOBAL {

namespace {

int Language() { return _GetSysVal<SysValInt>(L"Language")->GetValue(); }

// The attribute of the current language: english for 0, japanese for 1, null for any other value.
const wchar_t* LanguageAttr(const wchar_t* english, const wchar_t* japanese) {
  switch (Language()) {
    case 0:
      return english;
    case 1:
      return japanese;
    default:
      return nullptr;
  }
}

}  // namespace

CString GetCaptionAttr(const XMLIF::Element* elm) {
  const wchar_t* attr = LanguageAttr(L"Eng", L"Jap");
  if (!attr) GE3D_ASSERT_FALSE();
  return elm->GetAttr(attr);
}

CString GetMsgAttr(const XMLIF::Element* elm) {
  const wchar_t* attr = LanguageAttr(L"Eng", L"Jap");
  if (!attr) GE3D_ASSERT_FALSE();
  return elm->GetAttr(attr);
}

CString GetExplanationAttr(const XMLIF::Element* elm) {
  const wchar_t* attr = LanguageAttr(L"EngExp", L"JapExp");
  if (!attr) GE3D_ASSERT_FALSE();
  return elm->GetAttr(attr);
}

CString GetAttrOrEmpty(const XMLIF::Element* elm, const CString& name) {
  return elm->HasAttr(name) ? elm->GetAttr(name) : CString();
}

XMLIF::Element* FindFromChildOne(const XMLIF::Element* root, const CString& tag,
                                 const std::pair<CString, CString>& attr) {
  GE3D_ASSERT(!attr.first.IsEmpty());
  std::vector<XMLIF::Element*> elms;
  const XMLIF::AttrList attrs{attr};
  for (const auto& child : root->GetChildren()) {
    const auto found = XMLIF::FindElementsByAttr(child.get(), 0, -2, tag, attrs, 1);
    elms.insert(elms.end(), found.begin(), found.end());
  }
  GE3D_ASSERT(elms.size() == 1);
  return elms.front();
}

}  // namespace GLOBAL
