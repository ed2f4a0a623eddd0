// A test add-in that opens ".tst" files and knows one command.
#include "TestAddInShared.h"

extern "C" __attribute__((visibility("default"))) VelaAddInIF* CreateInstance() { return new TESTADDIN::TestAddIn(); }
