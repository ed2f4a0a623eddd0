// The archive functions shared by the geometric values: the version word and the plain items, each
// written when the archive is storing and read when it is loading.
#pragma once

#include <cstdint>

#include "Util/Archive.h"

namespace GE3D {

// The 32-bit version word at the start of every body: reads and returns it when the archive is loading,
// else writes value and returns it.
std::int32_t SerializeInt(CArchive& ar, std::int32_t value);

// One double field, written or read in place.
inline void SerializeDouble(CArchive& ar, double& value) {
  if (ar.IsStoring())
    ar << value;
  else
    ar >> value;
}

}  // namespace GE3D
