// The counter of command ids.
#include "LibMfc/CommandRecord.h"

#include "LibMfc/CommandIds.h"

namespace MFC {

int g_nNextCommandId = kCommandIdFirst;

int TakeNextCommandId(int& counter) { return counter++; }

}  // namespace MFC
