// One element of a read-only XML tree: tag, trimmed text, attributes in their order, and owned children.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "LibPlatform/CString.h"

namespace XMLIF {

class Element {
 public:
  // A new element; with a parent it is appended to the parent's children and the parent owns it.
  Element(Element* parent, const CString& tag, const CString& text);
  virtual ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;

  // Sets an attribute; a new name goes to the end of the attribute order, an existing one keeps its place.
  void SetAttr(const CString& name, const CString& value);
  // Names compare exactly (case-sensitive).
  bool HasAttr(const CString& name) const;
  // The value; a missing attribute fails the assertion "HasAttr(name)".
  CString GetAttr(const CString& name) const;

  // The direct children with exactly this tag, in document order.
  std::vector<Element*> FindElements(const CString& tag) const;
  // The one direct child with this tag, or null; two or more fail "eles.size() == 0 || eles.size() == 1".
  Element* FindElement(const CString& tag) const;

  // A deep copy without a parent, owned by the caller.
  std::unique_ptr<Element> Clone() const;
  // A deep copy appended to the children of parent, which owns it.
  Element* Clone(Element& parent) const;

  const CString& GetTag() const { return m_tag; }
  const CString& GetText() const { return m_text; }
  Element* GetParent() const { return m_parent; }
  const std::vector<std::unique_ptr<Element>>& GetChildren() const { return m_children; }
  const std::map<CString, CString>& GetAttrs() const { return m_attrs; }
  // Attribute names in the order in which they were first set; for a parsed element, the order of the
  // parser's attribute map (Xerces-C keeps it sorted by name).
  const std::vector<CString>& GetAttrOrder() const { return m_attrOrder; }

 private:
  Element* CloneUnder(Element* parent) const;

  CString m_tag;
  CString m_text;
  std::vector<std::unique_ptr<Element>> m_children;
  Element* m_parent;
  std::map<CString, CString> m_attrs;
  std::vector<CString> m_attrOrder;
};

}  // namespace XMLIF
