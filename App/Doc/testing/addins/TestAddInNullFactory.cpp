// A test add-in whose factory makes no add-in.
#include "App/VelaAddInIF.h"

extern "C" __attribute__((visibility("default"))) VelaAddInIF* CreateInstance() { return nullptr; }
