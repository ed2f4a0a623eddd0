// The archive functions shared by the geometric values: the version word and the plain items, each
// written when the archive is storing and read when it is loading.
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Object.h"
#include "Lib3d/Base/Archive.h"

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

// The polymorphic form. Storing writes obj's type code and then its body; obj must not be null
// ("obj != nullptr"). Loading reads a type code, builds the object of that class from the body that follows
// and sets obj to it (the caller owns it). A code without a loader fails "FALSE"; when the body cannot be
// read the new object is released and the archive's exception passes on. On any failure obj keeps its
// value.
void Serialize2(CArchive& ar, Object*& obj);

// Builds an object from its body, the type code already read.
using ArchiveLoader = Object* (*)(CArchive& ar);

// The loader of a class: its loading constructor.
template <class T>
Object* LoadFromArchive(CArchive& ar) {
  return new T(ar);
}

// The loader of the class with the given type code, or null when the code has none: codes of no class,
// the values that are never archived alone, and classes not yet in the list of loaders.
ArchiveLoader FindArchiveLoader(std::int32_t code);

// One owned polymorphic member held by pointer. Storing asserts "ee" (the member is set) and writes its
// polymorphic form. Loading reads one object and keeps it when it is a T (or derives from T), else
// releases it and sets the member to null; the member's previous object is overwritten, not released.
template <class T>
void _SERIALIZE_GE(CArchive& ar, T*& member) {
  if (ar.IsStoring()) {
    Object* ee = member;
    GE3D_ASSERT(ee);
    Serialize2(ar, ee);
    return;
  }
  Object* loaded = nullptr;
  Serialize2(ar, loaded);
  T* ee = dynamic_cast<T*>(loaded);
  if (!ee) delete loaded;
  member = ee;
}

// A list of owned polymorphic objects: the 64-bit count, then each object's polymorphic form. Storing
// asserts "ee" for a null element. Loading appends; an object that is not a T is released and fails "ee";
// the elements read before a failure stay in the list (the caller owns them).
template <class T>
void _SERIALIZE_GE_VEC(CArchive& ar, std::vector<T*>& list) {
  if (ar.IsStoring()) {
    ar << static_cast<std::uint64_t>(list.size());
    for (T* element : list) {
      Object* ee = element;
      GE3D_ASSERT(ee);
      Serialize2(ar, ee);
    }
    return;
  }
  std::uint64_t count = 0;
  ar >> count;
  // Every element takes at least its type code and version word: nothing is reserved beyond what the
  // archive can hold.
  for (std::uint64_t i = 0; i < count; ++i) {
    Object* loaded = nullptr;
    Serialize2(ar, loaded);
    T* ee = dynamic_cast<T*>(loaded);
    if (!ee) delete loaded;
    GE3D_ASSERT(ee);
    list.push_back(ee);
  }
}

}  // namespace GE3D
