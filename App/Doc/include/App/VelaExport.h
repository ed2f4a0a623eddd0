// The mark of the classes and functions the program exports to its add-ins.
//
// The program and the test programs are linked with their symbols exported and with the whole application
// library, so an add-in loaded later resolves these names in the program itself.
#pragma once

#define VELA_EXPORT __attribute__((visibility("default")))
