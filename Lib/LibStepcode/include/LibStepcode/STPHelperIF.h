// The listener of a STEP document: told of deleted and created instances and of changed attribute values.
#pragma once

namespace STPIF {

class Attr;
class Instance;

// Implemented by the main frame. Undo and redo never call it.
class STPHelperIF {
 public:
  virtual void STPHelperIF_OnInstanceDeleted(Instance* instance) = 0;
  virtual void STPHelperIF_OnInstanceCreated(Instance* instance) = 0;
  // Called once after every change of an attribute value, with the wrapper of the attribute (for an aggregate,
  // once per aggregate operation with the aggregate's wrapper).
  virtual void STPHelperIF_OnAttrChanged(Attr* attr) = 0;

 protected:
  ~STPHelperIF() = default;
};

}  // namespace STPIF
