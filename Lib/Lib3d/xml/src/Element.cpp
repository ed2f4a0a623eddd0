// One element of a read-only XML tree.
#include "Lib3d/XmlIFXml/Element.h"

#include "Lib3d/Base/Assert.h"

namespace XMLIF {

// Builds, queries and copies trees in which a parent owns its children and each child points back
// with a plain pointer. An element constructed with a parent puts itself into that parent's list,
// so it must come from new and must not be deleted by anyone else. Attributes live in a map for
// lookup and a vector for order, which SetAttr keeps in step.
Element::Element(Element* parent, const CString& tag, const CString& text)
    : m_tag(tag), m_text(text), m_parent(parent) {
  if (parent) parent->m_children.emplace_back(this);
}

Element::~Element() = default;

void Element::SetAttr(const CString& name, const CString& value) {
  const auto [it, inserted] = m_attrs.insert_or_assign(name, value);
  if (inserted) m_attrOrder.push_back(name);
}

bool Element::HasAttr(const CString& name) const { return m_attrs.count(name) != 0; }

CString Element::GetAttr(const CString& name) const {
  GE3D_ASSERT(HasAttr(name));
  return m_attrs.find(name)->second;
}

std::vector<Element*> Element::FindElements(const CString& tag) const {
  std::vector<Element*> found;
  for (const auto& child : m_children)
    if (child->m_tag == tag) found.push_back(child.get());
  return found;
}

Element* Element::FindElement(const CString& tag) const {
  const std::vector<Element*> eles = FindElements(tag);
  GE3D_ASSERT(eles.size() == 0 || eles.size() == 1);
  return eles.empty() ? nullptr : eles.front();
}

Element* Element::CloneUnder(Element* parent) const {
  std::unique_ptr<Element> copy(new Element(nullptr, m_tag, m_text));
  copy->m_attrs = m_attrs;
  copy->m_attrOrder = m_attrOrder;
  // The parent's list grows only after this loop, so an element can be cloned into itself without
  // changing the list being walked.
  for (const auto& child : m_children) child->CloneUnder(copy.get());
  Element* raw = copy.release();
  if (parent) {
    raw->m_parent = parent;
    parent->m_children.emplace_back(raw);
  }
  return raw;
}

std::unique_ptr<Element> Element::Clone() const { return std::unique_ptr<Element>(CloneUnder(nullptr)); }

Element* Element::Clone(Element& parent) const { return CloneUnder(&parent); }

}  // namespace XMLIF
