// Texts of definition elements in the current language, and the search that finds one definition by name.
//
// The language is the system variable "Language" (0 English: attributes "Eng" and "EngExp"; 1 Japanese:
// "Jap" and "JapExp"), read anew on every call, so a change shows in every text read afterwards. Another
// value fails the assertion "FALSE"; a missing language attribute fails the assertion of GetAttr.
#pragma once

#include <utility>

#include "LibPlatform/CString.h"

namespace XMLIF {
class Element;
}

namespace GLOBAL {

CString GetCaptionAttr(const XMLIF::Element* elm);
CString GetMsgAttr(const XMLIF::Element* elm);
CString GetExplanationAttr(const XMLIF::Element* elm);
// The attribute's value, or the empty text when the element has none.
CString GetAttrOrEmpty(const XMLIF::Element* elm, const CString& name);

// The one element tagged tag, with the attribute (name, value) exactly, at any depth below root (root
// itself is never a candidate). None or more than one fails the assertion "elms.size() == 1"; an empty
// attribute name fails an assertion too.
XMLIF::Element* FindFromChildOne(const XMLIF::Element* root, const CString& tag,
                                 const std::pair<CString, CString>& attr);

}  // namespace GLOBAL
