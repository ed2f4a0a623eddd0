// The property set: ownership of the children and their parent links.
#include "Lib3d/Pset/PropertySet.h"

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Pset/PropertyKinds.h"

namespace PSET {

// Builds a tree of properties in which a set owns its children. The constructor takes over the
// pointers and links each child back to this set, and the destructor deletes them, so children
// must come from new and belong to one set only. Null entries are allowed.
PropertySet::PropertySet(void* pData, const wchar_t* name, std::vector<Property*> children)
    : Property(pData, name, false), m_props(std::move(children)) {
  for (Property* child : m_props) {
    if (child) child->m_pParent = this;
  }
}

PropertySet::~PropertySet() {
  for (Property* child : m_props) delete child;
}

std::vector<Property*>& PropertySet::GetProperties() {
  GE3D_ASSERT(!IsNull());
  return m_props;
}

const std::vector<Property*>& PropertySet::GetProperties() const {
  GE3D_ASSERT(!IsNull());
  return m_props;
}

PropertySet* NewRealSet(const CString& name, std::initializer_list<std::pair<const wchar_t*, double>> values) {
  std::vector<Property*> children;
  children.reserve(values.size());
  for (const auto& [childName, value] : values) children.push_back(new PropertyReal(nullptr, childName, value));
  // The caller receives a new set and must delete it or hand it to an owning parent.
  return new PropertySet(nullptr, name, std::move(children));
}

}  // namespace PSET
