// What a command id of the ribbon or of the application's menus stands for, and the counter those ids come
// from.
#pragma once

#include <vector>

#include "LibPlatform/CString.h"

namespace PSET {
class Property;
}

namespace MFC {

struct CommandRecord {
  CString name;                         // the command name
  void* element = nullptr;              // the ribbon element that carries the id; not owned
  std::vector<PSET::Property*> params;  // empty for buttons, one integer for combo boxes; not owned
};

// The next command id of the process: ribbon buttons, ribbon combo boxes and the application's context menus
// take their ids from it, 7000 upward, and never give them back. User-interface thread only.
extern int g_nNextCommandId;
// Takes the next command id.
int TakeNextCommandId(int& counter = g_nNextCommandId);

}  // namespace MFC
