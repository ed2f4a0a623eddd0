// The application's definition documents: registering its embedded resources and adding its system variables,
// GUI definition and messages to the definition holders under the application's key.
#pragma once

#include "App/VelaExport.h"

namespace GLOBAL {
class Global;
}

// Registers the application's embedded resources (the definition documents and the pictures). Registering them
// again does nothing.
VELA_EXPORT void RegisterVelaAppResources();

// Adds the documents 301 (system variables, with their stored values), 299 (GUI) and 300 (messages) to the
// holders of the definitions object, in that order, under GetVelaAppKey(). The holders must not hold the
// application's documents yet (assertion of the holder).
VELA_EXPORT void AddVelaAppDefinitions(GLOBAL::Global& global);
