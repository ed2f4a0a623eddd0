// A property that owns a list of child properties, and the aggregate that holds the elements of a list
// value the same way.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "Lib3d/Pset/Property.h"

namespace PSET {

class PropertySet : public Property {
 public:
  // A set that is not null, owning the children (null entries are kept and skipped) and their parent.
  PropertySet(void* pData, const wchar_t* name, std::vector<Property*> children);
  // A null set without children.
  PropertySet(void* pData, const wchar_t* name) : Property(pData, name, true) {}
  // Deletes each child in list order.
  ~PropertySet() override;

  // The children; asserts "!IsNull()". A caller that takes children out of the list owns them from then on.
  std::vector<Property*>& GetProperties();
  const std::vector<Property*>& GetProperties() const;

  std::vector<Property*> m_props;  // owned
};

// A set whose children are the elements of an aggregate value.
class PropertyAggr : public PropertySet {
 public:
  using PropertySet::PropertySet;
};

// A new set that is not null, with a PropertyReal child per named value, in order; data pointers null.
PropertySet* NewRealSet(const CString& name, std::initializer_list<std::pair<const wchar_t*, double>> values);

}  // namespace PSET
