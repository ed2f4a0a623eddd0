// The IFC property sets attached to an object, as property trees for the properties pane.
#pragma once

#include <memory>
#include <vector>

namespace PSET {
class PropertySet;
}

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

namespace LIBIFC {

class LIBIFCCommon;

class PropertySetGet {
 public:
  class Imp;
  // Takes the implementation over.
  explicit PropertySetGet(Imp* imp);
  virtual ~PropertySetGet();
  PropertySetGet(const PropertySetGet&) = delete;
  PropertySetGet& operator=(const PropertySetGet&) = delete;

  Imp* GetImp() const { return m_imp.get(); }

 private:
  std::unique_ptr<Imp> m_imp;
};

class PropertySetGet::Imp {
 public:
  // The object and the model are not owned; the query object over the model is made here.
  Imp(STPIF::Instance* object, STPIF::STPHelper* document);
  virtual ~Imp();
  Imp(const Imp&) = delete;
  Imp& operator=(const Imp&) = delete;

  // One new set per property definition that an IfcRelDefinesByProperties (subtypes included) relates to the
  // object, made by the STEP layer's property tree of the definition and named by its display label ("entity
  // (#id) name"). The sets are in the order of their labels (character codes, so id 123 before 45), each label
  // once: a definition reached through two relations is listed once. A relation whose definition is no single
  // instance (unset, or an IFC4 set of definitions) is passed over. An object without relations gets none.
  // Only the relations are visited (the model's index by entity), not the whole model.
  std::vector<std::unique_ptr<PSET::PropertySet>> GetPropertySets() const;

  STPIF::Instance* m_object;     // not owned
  STPIF::STPHelper* m_document;  // not owned
  std::unique_ptr<LIBIFCCommon> m_common;
};

}  // namespace LIBIFC
