// The model side of the IFC instance explorer: the entity types present in a STEP document with the number of
// live instances of exactly each type, and for one type a property set holding one child set per instance of the
// type or of a subtype, ready for a property grid.
#pragma once

#include <memory>
#include <vector>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace PSET {
class PropertySet;
}
namespace STPIF {
class STPHelper;
}
namespace UTIL {
class ProgressBarIF1;
}

class VELA_EXPORT StepExploreSub {
 public:
  // Over the document (not owned); progress goes to the sink (not owned; may be null).
  StepExploreSub(STPIF::STPHelper* helper, UTIL::ProgressBarIF1* progress);
  virtual ~StepExploreSub();
  StepExploreSub(const StepExploreSub&) = delete;
  StepExploreSub& operator=(const StepExploreSub&) = delete;

  // "<entity name>(<count>)" per entity type, in ordinal (case-sensitive code-unit) order of the names. Empty
  // filter: every live instance counts once under its own type. With filter names: for each name in order, the
  // live instances of that type or a subtype (any case) are gathered, so an instance matching two names counts
  // twice under its own type.
  std::vector<CString> GetEntityTypeList(const std::vector<CString>& filter);
  // The group named groupName holding, in load order, one set per live instance of the type or a subtype (its
  // attributes, data object the instance), named "<type>(<i>)   #<file id>". The group stays owned here and is
  // valid until the next call or the end of this object.
  PSET::PropertySet* GetInstanceList(const CString& typeName, const CString& groupName);

 private:
  class Imp;
  std::unique_ptr<Imp> m_pImp;
};
