// Scalar value types of the STEP data-access library, their unset values, the instance states of an
// instance list, and the eight-byte cell in which attributes and select values keep a value of any kind.
#pragma once

#include <cstdint>
#include <limits>

class SDAI_String;
class SDAI_Binary;
class SDAI_Enum;
class SDAI_Select;
class STEPaggregate;
class SDAI_Application_instance;

typedef std::int64_t SDAI_Integer;
typedef double SDAI_Real;
typedef double SDAI_Number;

// Unset INTEGER; an unset REAL or NUMBER is any NaN (exchange files cannot hold NaN).
constexpr SDAI_Integer S_INT_NULL = std::numeric_limits<SDAI_Integer>::min();
constexpr SDAI_Real S_REAL_NULL = std::numeric_limits<SDAI_Real>::quiet_NaN();
constexpr SDAI_Application_instance* S_ENTITY_NULL = nullptr;

// The state an instance is appended to an instance list with.
enum stateEnum { noStateSE = 0, completeSE = 1, incompleteSE = 2, deleteSE = 3, newSE = 4 };

namespace SDAI {

// A value of any kind in eight bytes: numbers inline, everything else as a pointer to its value object. While
// a file is read, an entity reference may hold the tagged id of an instance not yet resolved.
union ValueCell {
  SDAI_Integer integer;
  SDAI_Real real;
  SDAI_String* string;
  SDAI_Binary* binary;
  SDAI_Enum* enumeration;
  SDAI_Select* select;
  STEPaggregate* aggregate;
  SDAI_Application_instance* instance;
  std::uintptr_t bits;
};
static_assert(sizeof(ValueCell) == 8, "a value cell is eight bytes");

// Tagged ids of references that wait for the whole file to be read.
inline bool IsPendingRef(const SDAI_Application_instance* p) {
  return (reinterpret_cast<std::uintptr_t>(p) & 1u) != 0;
}
inline SDAI_Application_instance* MakePendingRef(std::uint64_t id) {
  return reinterpret_cast<SDAI_Application_instance*>(static_cast<std::uintptr_t>((id << 1) | 1u));
}
inline std::uint64_t PendingRefId(const SDAI_Application_instance* p) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p) >> 1);
}

// Storage flags shared by the value objects: whether the object lives in a model's arena (and is only
// destroyed, never freed, when deleted) and whether a node or attribute owns it.
namespace StorageFlag {
constexpr std::uint8_t kArena = 1;
constexpr std::uint8_t kOwned = 2;
}  // namespace StorageFlag

}  // namespace SDAI
