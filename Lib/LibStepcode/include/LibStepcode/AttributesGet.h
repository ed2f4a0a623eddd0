// Any wrapped STEP instance as a typed property tree: one property per attribute, references expanded into
// nested sets of the referenced instance's attributes, aggregates into lists of element properties, SELECT values
// into the kind of the value they hold; every property points back at the wrapper it was made from.
#pragma once

#include <memory>

#include "LibPlatform/CString.h"

namespace PSET {
class Property;
class PropertySet;
}  // namespace PSET

namespace STPIF {

class Instance;
class STPHelper;

class AttributesGet {
 public:
  class Imp;
  explicit AttributesGet(STPHelper* document);
  virtual ~AttributesGet();
  AttributesGet(const AttributesGet&) = delete;
  AttributesGet& operator=(const AttributesGet&) = delete;

  // A new tree that the caller owns, named by the instance's display label. An instance met again on the path
  // from the root (a reference cycle) or below a depth no real model reaches gives a set without children
  // there, so the expansion always ends.
  PSET::PropertySet* GetPropertySet(Instance* instance);
  // The property that the instance's tree holds for the first attribute of that name (in any case), made alone
  // (the other attributes and the instances they refer to are not expanded); the caller owns it. Null when the
  // instance has no such attribute.
  PSET::Property* GetAttributeProperty(Instance* instance, const CString& name);

 private:
  std::unique_ptr<Imp> m_imp;
};

}  // namespace STPIF
