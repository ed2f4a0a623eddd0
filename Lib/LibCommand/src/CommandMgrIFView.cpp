// The view interface's destructor, defined once so that its type information lives in this library.
#include "LibCommand/CommandMgrIFView.h"

namespace COMMAND {

CommandMgrIFView::~CommandMgrIFView() = default;

}  // namespace COMMAND
