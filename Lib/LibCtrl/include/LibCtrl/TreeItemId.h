// The handle of an item of a tree control, as nodes store it.
#pragma once

#include <cstdint>

namespace CT {

// Non-zero for an item. The handles are the control's own (not the widget's) and are never given twice in a
// process: a handle kept after its item was deleted names no item of any control. 0 stands for no item, and
// as a parent for the top level.
using TreeItemId = std::uintptr_t;

}  // namespace CT
