// The registries of the three large schemas, built once for all the descriptor tests.
#pragma once

#include "LibSdai/Registry.h"
#include "LibSdai/SchemaInit.h"

inline const Registry& Ifc2x3() {
  static const Registry reg(ifc2x3::SchemaInit_IFC2X3);
  return reg;
}
inline const Registry& Ifc4() {
  static const Registry reg(ifc4::SchemaInit_IFC4);
  return reg;
}
inline const Registry& Ap214() {
  static const Registry reg(SchemaInit_AP214);
  return reg;
}
