// The key under which the application's own definitions (system variables, GUI, messages) are registered with
// the process-wide definition holders; each add-in registers its definitions under a key of its own.
#pragma once

#include "App/VelaExport.h"
#include "LibGlobal/GlobalDefA.h"

// The application object as the definition holders know it: one fixed address for the life of the process.
VELA_EXPORT GLOBAL::GlobalDefA::App GetVelaAppKey();
