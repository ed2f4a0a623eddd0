// The archive functions shared by the geometric values: the version word and the plain items, each
// written when the archive is storing and read when it is loading.
#pragma once

#include <cstdint>
#include <vector>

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

// A list of doubles: a 64-bit count, then the values. Loading appends to the list; a count that the
// remaining data cannot hold raises the archive's end-of-file error before anything is allocated.
inline void SerializeParams(CArchive& ar, std::vector<double>& params) {
  if (ar.IsStoring()) {
    ar << static_cast<std::uint64_t>(params.size());
    for (const double value : params) ar << value;
    return;
  }
  std::uint64_t count = 0;
  ar >> count;
  if (count > ar.GetRemaining() / 8) throw CArchiveException(CArchiveException::endOfFile);
  params.reserve(params.size() + count);
  for (std::uint64_t i = 0; i < count; ++i) {
    double value = 0.0;
    ar >> value;
    params.push_back(value);
  }
}

// A list of points (planar or spatial): a 64-bit count, then each point in its own archive form. Loading
// appends to the list as it is; the count is checked against the remaining data first, as above.
template <class P>
void SerializePts(CArchive& ar, std::vector<P>& pts) {
  if (ar.IsStoring()) {
    ar << static_cast<std::uint64_t>(pts.size());
    for (P& pt : pts) pt.Serialize(ar);
    return;
  }
  std::uint64_t count = 0;
  ar >> count;
  // The smallest archive form of a point: its version word and two doubles.
  constexpr std::uint64_t kMinPointBytes = 4 + 2 * 8;
  if (count > ar.GetRemaining() / kMinPointBytes) throw CArchiveException(CArchiveException::endOfFile);
  pts.reserve(pts.size() + count);
  for (std::uint64_t i = 0; i < count; ++i) pts.emplace_back(ar);
}

}  // namespace GE3D
