// Values of every kind between their raw form, their typed storage and their text: making the storage a type
// needs, binding a raw value read from a file or a text into it, and writing it in exchange-file or program form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "Arena.h"
#include "LibSdai/PrimitiveType.h"
#include "LibSdai/RawValue.h"
#include "LibSdai/References.h"
#include "LibSdai/SdaiTypes.h"
#include "LibSdai/SingleLinkNode.h"

class InstMgr;
class STEPattribute;
class SelectTypeDescriptor;
class SingleLinkNode;
class STEPaggregate;
class SDAI_Select;
class TypeDescriptor;

namespace SDAI {

// A new object in the arena (marked so that deleting it only destroys it) or, without one, on the heap.
template <class T, class... Args>
T* NewIn(Arena* arena, Args&&... args) {
  if (arena == nullptr) return new T(std::forward<Args>(args)...);
  T* p = arena->New<T>(std::forward<Args>(args)...);
  if constexpr (requires { p->MarkInArena(); }) {
    p->MarkInArena();
  } else {
    p->StorageFlags() |= StorageFlag::kArena;
  }
  return p;
}

// The type a select records for a value that is an entity instance (the instance knows its own entity).
const TypeDescriptor* EntityValueType();

// The storage of a value of the type: numbers unset inline, a new unset object for the other kinds, owned by
// whoever holds the cell.
ValueCell MakeStorage(const TypeDescriptor* type, Arena* arena);
void DestroyStorage(ValueKind kind, ValueCell& cell);
bool IsNullValue(ValueKind kind, const ValueCell& cell);
void SetNullValue(ValueKind kind, ValueCell& cell);
// Copies the value of from into to, which holds the storage of the same kind.
void CopyValue(ValueKind kind, const ValueCell& from, ValueCell& to);

// A node of the element type holding no value; null for an element type of unknown kind.
SingleLinkNode* MakeNode(const TypeDescriptor* elementType, Arena* arena);

struct BindState {
  Arena* arena = nullptr;        // where new objects go while a file is read; null: the heap
  bool deferRefs = false;        // keep the ids of references for resolving after the whole file is read
  InstMgr* instances = nullptr;  // else look references up here
  std::int64_t addFileId = 0;
  bool lenient = false;  // a bad element of an aggregate becomes unset instead of failing the whole
  bool pending = false;  // a reference was kept as an id
  std::string error;     // the first problem
  void Fail(std::string message) {
    if (error.empty()) error = std::move(message);
  }
};

// Binds the raw value to the type into the cell, which holds that type's storage. False with st.error when the
// value does not fit the type; the cell may then hold part of the value.
bool BindValue(const RawValue& raw, const TypeDescriptor* type, ValueCell& cell, BindState& st);
bool BindSelect(const RawValue& raw, SDAI_Select& select, BindState& st);
bool BindAggregate(const RawValue& raw, const TypeDescriptor* elementType, STEPaggregate& aggregate, BindState& st);
bool BindNode(const RawValue& raw, const TypeDescriptor* elementType, SingleLinkNode& node, BindState& st);

// Reads one value of exchange-file text into a raw value built in scratch; empty text gives Null.
bool ParseValueText(std::string_view text, RawValue& out, Arena& scratch, std::string& error);

// What the writer counts while it writes.
struct WriteState {
  std::uint64_t cutReferences = 0;  // references to instances left out, written "$" or dropped from lists
  std::uint64_t nonFinite = 0;      // NaN or infinite reals that cannot be written
};

// Exchange-file text of a value. With a write state, references to instances with the deletion mark are cut
// and counted; without one they are written as they stand.
void WriteValue(std::string& out, ValueKind kind, const ValueCell& cell, WriteState* ws);
void WriteSelect(std::string& out, const SDAI_Select& select, WriteState* ws);
void WriteAggregate(std::string& out, const STEPaggregate& aggregate, WriteState* ws);
// Whether the writer leaves the node out of its list (marked, or a reference that is cut).
bool NodeIsCut(const SingleLinkNode& node, WriteState* ws);
void WriteNode(std::string& out, const SingleLinkNode& node, WriteState* ws);
void WriteInstanceRef(std::string& out, const SDAI_Application_instance* instance, WriteState* ws);
// A string value with its apostrophes, repaired so that it reads back: a lone apostrophe inside is doubled, and NUL
// bytes (which no exchange file holds) are left out.
void WriteStringValue(std::string& out, std::string_view text);
void WriteInteger(std::string& out, std::int64_t value);
void WriteUpper(std::string& out, std::string_view name);

// Program text of a value (asStr): like the exchange-file text, but unset gives the empty text and the value
// objects speak for themselves (an item name without dots, "TRUE", ".T.").
std::string ValueText(ValueKind kind, const ValueCell& cell);

// The kind of a type (defined types followed); Unknown for null.
inline ValueKind KindOf(const TypeDescriptor* type);

}  // namespace SDAI

#include "LibSdai/TypeDescriptor.h"

inline SDAI::ValueKind SDAI::KindOf(const TypeDescriptor* type) {
  return type == nullptr ? ValueKind::Unknown : type->Kind();
}
