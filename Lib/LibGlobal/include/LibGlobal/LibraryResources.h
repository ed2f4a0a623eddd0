// The libraries' embedded definition documents (XML 4001, 4002, 4004 and 4005).
#pragma once

namespace GLOBAL {

// Adds the documents to the program's embedded resources; calling it again does nothing.
void RegisterLibraryResources();

}  // namespace GLOBAL
