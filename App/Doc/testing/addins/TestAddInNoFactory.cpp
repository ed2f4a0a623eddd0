// A test add-in module without the factory "CreateInstance".
#include "App/VelaAddInIF.h"

extern "C" __attribute__((visibility("default"))) VelaAddInIF* MakeAddIn() { return nullptr; }
