// Reading XML text in memory into an element tree, and searching element trees.
//
// Documents are parsed by Xerces-C with namespaces, schemas and validation off. A DOCTYPE is allowed but
// never makes the parser read anything: external DTDs and external entities resolve to nothing, and a
// reference to an entity that the document declares is an error (no entity expansion). Character
// references and the predefined entities (&amp; &lt; ...) are replaced as usual. Texts go from the
// parser's UTF-16 straight to wide text, so every character survives.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Lib3d/XmlIFXml/Element.h"

namespace XMLIF {

// Starts the parser's platform for the process; a failure fails the assertion "FALSE" in "Initialize".
// Calls nest: each Initialize is matched by one Terminate.
void Initialize();
void Terminate();

// Parses a NUL-terminated UTF-8 document and returns the tree of its document element. A text that is not
// a well-formed document (or uses a declared entity) fails the assertion "FALSE" in "CreateStrParser",
// with the parser's reason as the message. Works whether or not Initialize was called.
std::unique_ptr<Element> ReadFromXmlStr(const char* text);

using AttrList = std::vector<std::pair<CString, CString>>;

// The elements of the subtree of element, in pre-order, whose tag equals tag exactly and which have every
// attribute of attrs with its value (mode 1: exactly; any other mode: ignoring case). The element itself is
// level 0; levels below startLevel are not tested; the search goes down depth levels (no limit when depth
// is negative).
std::vector<Element*> FindElementsByAttr(Element* element, int startLevel, int depth, const CString& tag,
                                         const AttrList& attrs, int mode);

}  // namespace XMLIF
