// Values of every kind between their raw form, their typed storage and their text.
#include "ValueCodec.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "LibSdai/AggrTypeDescriptor.h"
#include "LibSdai/EnumTypeDescriptor.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/NameHash.h"
#include "LibSdai/PackedNumbers.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/SelectTypeDescriptor.h"
#include "P21Scanner.h"
#include "RealText.h"

namespace SDAI {

namespace {

// Marks a new value as owned by the cell it goes into. Types without StorageFlags() pass through
// unchanged, since the test is settled at compile time.
template <class T>
T* Owned(T* p) {
  if constexpr (requires { p->StorageFlags(); }) p->StorageFlags() |= StorageFlag::kOwned;
  return p;
}

std::string Describe(const RawValue& raw) {
  switch (raw.kind) {
    case RawKind::Null:
      return "$";
    case RawKind::Derived:
      return "*";
    case RawKind::Integer:
      return std::string("the integer ") + std::to_string(raw.integer);
    case RawKind::Real:
      return "the real " + RealToText(raw.real);
    case RawKind::String:
      // Strings above 40 bytes are not quoted, which keeps the message short.
      return raw.size > 40 ? "a string" : std::string("the string ") + std::string(raw.Text());
    case RawKind::Binary:
      return "a binary value";
    case RawKind::Enum:
      return std::string(".") + std::string(raw.Text()) + ".";
    case RawKind::Ref:
      return std::string("#") + std::to_string(raw.ref);
    case RawKind::List:
    case RawKind::Packed:
      return "a list";
    case RawKind::Typed:
      return std::string("the typed value ") + std::string(raw.Text()) + "(...)";
  }
  return "a value";
}

// An unnamed type, such as a list written directly in an attribute, is shown by its description.
std::string TypeLabel(const TypeDescriptor* type) {
  if (type == nullptr) return "an unknown type";
  if (!type->Name().empty()) return type->Name();
  return type->Description();
}

// The result is false in every case, so that a caller can report and fail in one statement: return
// Mismatch(...).
bool Mismatch(const RawValue& raw, const TypeDescriptor* type, BindState& st) {
  st.Fail(Describe(raw) + std::string(" is not a value of ") + TypeLabel(type));
  return false;
}

// Whether a typed value's name names the type or a type it is defined over.
bool NamesType(const TypeDescriptor* type, std::string_view name) {
  for (const TypeDescriptor* t = type; t != nullptr; t = t->Type() == REFERENCE_TYPE ? t->ReferentType() : nullptr) {
    if (EqualsNoCase(t->Name(), name)) return true;
  }
  // The type at the end of the reference chain may be named as well, so a value can carry the name
  // of the underlying type.
  return type != nullptr && EqualsNoCase(type->NonRefTypeDescriptor()->Name(), name);
}

// Turns a file id into an instance pointer, or into a marker to be resolved later. Null means
// failure, and the reason has then been given to st.Fail, so callers return false without a second
// message.
SDAI_Application_instance* BindRef(const RawValue& raw, BindState& st) {
  std::uint64_t id = raw.ref;
  if (st.addFileId != 0) {
    // The offset may be negative, hence the signed sum. Id 5 with an offset of 100 becomes 105;
    // with an offset of -5 it becomes 0, which is refused because ids start at 1.
    const std::int64_t shifted = static_cast<std::int64_t>(id) + st.addFileId;
    if (shifted <= 0) {
      st.Fail(std::string("#") + std::to_string(raw.ref) + std::string(" moved by ") + std::to_string(st.addFileId) +
              " is no instance id");
      return nullptr;
    }
    id = static_cast<std::uint64_t>(shifted);
  }
  // Comes before the lookup, so deferred references never consult the instance list, even if there
  // is one. The marker only carries the id and is no real instance: whoever reads the cell has to
  // test IsPendingRef before following the pointer.
  if (st.deferRefs) {
    st.pending = true;
    return MakePendingRef(id);
  }
  if (st.instances != nullptr) {
    SDAI_Application_instance* inst = st.instances->FindFileId(static_cast<std::int64_t>(id));
    if (inst == nullptr) st.Fail(std::string("#") + std::to_string(id) + " is not an instance of the model");
    return inst;
  }
  st.Fail(std::string("#") + std::to_string(id) + " cannot be resolved without the instance list");
  return nullptr;
}

// Says which member types an untyped value may stand for in a select. It is stricter than
// BindValue: an integer does not count for REAL or NUMBER, so 5 in a select of INTEGER and REAL
// has one match, while in a select of REAL alone it has none and must be written with its type
// name.
bool Accepts(ValueKind kind, RawKind raw) {
  switch (raw) {
    case RawKind::Integer:
      return kind == ValueKind::Integer;
    case RawKind::Real:
      return kind == ValueKind::Real || kind == ValueKind::Number;
    case RawKind::String:
      return kind == ValueKind::String;
    case RawKind::Binary:
      return kind == ValueKind::Binary;
    case RawKind::Enum:
      return kind == ValueKind::Enumeration || kind == ValueKind::Boolean || kind == ValueKind::Logical;
    case RawKind::List:
    case RawKind::Packed:
      return kind == ValueKind::Aggregate;
    default:
      return false;
  }
}

// With an arena the cell only borrows the copied text, so the arena has to outlive the cell.
// Without one the cell is assigned the text directly.
void SetText(TextCell& cell, std::string_view text, Arena* arena) {
  if (arena != nullptr)
    cell.Borrow(arena->CopyText(text));
  else
    cell.Assign(text);
}

// Packed numbers kept packed: integers for INTEGER elements, integers or reals for REAL and NUMBER ones, inner
// lists for an aggregate of those. False, with nothing done, for any other element type.
bool BindPacked(const PackedNumbers& numbers, const TypeDescriptor* elementType, STEPaggregate& aggregate,
                Arena* arena) {
  const TypeDescriptor* numberType = elementType;
  // Rows other than 0 mean a list of number lists: the element type must then itself be an
  // aggregate, and the numbers belong to its elements, one level further down.
  if (numbers.Rows() != 0) {
    if (KindOf(elementType) != ValueKind::Aggregate) return false;
    numberType = static_cast<const AggrTypeDescriptor*>(elementType->NonRefTypeDescriptor())->ElementType();
  }
  const ValueKind kind = KindOf(numberType);
  const bool reals = kind == ValueKind::Real || kind == ValueKind::Number;
  // Packed reals are refused for INTEGER even if all are integral, as 3.0 is; BindAggregate then
  // converts them one at a time.
  if (!reals && !(kind == ValueKind::Integer && numbers.Integers())) return false;
  // A block read into the model's arena is used in place, unless its integers become reals.
  PackedNumbers* block =
      numbers.Lasting() && !(reals && numbers.Integers()) ? const_cast<PackedNumbers*>(&numbers) : numbers.Copy(arena);
  // If the source holds integers, block is a copy at this point, so the conversion does not alter
  // the numbers the caller passed in.
  if (reals) block->IntegersToReals();
  aggregate.AdoptPacked(block);
  return true;
}

}  // namespace

// Makes a cell holding the unset value of the type. Numbers and references live in the cell
// itself, the other kinds in an object created here. That object is released with DestroyStorage
// or handed on, as BindSelect does through Reset. A null type gives a cell of zero bits.
ValueCell MakeStorage(const TypeDescriptor* type, Arena* arena) {
  ValueCell cell;
  cell.bits = 0;
  if (type == nullptr) return cell;
  // The casts below need the descriptor at the end of the reference chain: a type defined over an
  // enumeration is not itself an EnumTypeDescriptor.
  const TypeDescriptor* t = type->NonRefTypeDescriptor();
  switch (type->Kind()) {
    case ValueKind::Integer:
      cell.integer = S_INT_NULL;
      break;
    case ValueKind::Real:
    case ValueKind::Number:
      cell.real = S_REAL_NULL;
      break;
    case ValueKind::String:
      cell.string = Owned(NewIn<SDAI_String>(arena));
      break;
    case ValueKind::Binary:
      cell.binary = Owned(NewIn<SDAI_Binary>(arena));
      break;
    case ValueKind::Enumeration:
      cell.enumeration = Owned(NewIn<SDAI_Enum>(arena, static_cast<const EnumTypeDescriptor*>(t), -1));
      break;
    case ValueKind::Boolean:
      cell.enumeration = Owned(static_cast<SDAI_Enum*>(NewIn<SDAI_BOOLEAN>(arena)));
      break;
    case ValueKind::Logical:
      cell.enumeration = Owned(static_cast<SDAI_Enum*>(NewIn<SDAI_LOGICAL>(arena)));
      break;
    case ValueKind::Select:
      cell.select = Owned(NewIn<SDAI_Select>(arena, static_cast<const SelectTypeDescriptor*>(t)));
      break;
    case ValueKind::Aggregate:
      cell.aggregate = Owned(NewIn<STEPaggregate>(arena, static_cast<const AggrTypeDescriptor*>(t)->ElementType()));
      break;
    // The zero bits set at the start already are a null instance pointer.
    case ValueKind::Entity:
    case ValueKind::Unknown:
      break;
  }
  return cell;
}

// The cell does not know what it holds, so kind must be the one it was made for; another kind
// would delete the wrong member. Numbers have nothing to free, and an instance is only referred
// to, so it stays alive. Clearing the bits makes a second call harmless, because deleting a null
// pointer does nothing.
void DestroyStorage(ValueKind kind, ValueCell& cell) {
  switch (kind) {
    case ValueKind::String:
      delete cell.string;
      break;
    case ValueKind::Binary:
      delete cell.binary;
      break;
    case ValueKind::Enumeration:
    case ValueKind::Boolean:
    case ValueKind::Logical:
      delete cell.enumeration;
      break;
    case ValueKind::Select:
      delete cell.select;
      break;
    case ValueKind::Aggregate:
      delete cell.aggregate;
      break;
    default:
      break;
  }
  cell.bits = 0;
}

bool IsNullValue(ValueKind kind, const ValueCell& cell) {
  switch (kind) {
    case ValueKind::Integer:
      return cell.integer == S_INT_NULL;
    case ValueKind::Real:
    case ValueKind::Number:
      // A NaN is unequal even to itself, so comparing with == would never find it. Any NaN counts
      // as unset, whatever its bits.
      return std::isnan(cell.real);
    case ValueKind::String:
      // Missing storage counts as unset too, here and for the other kinds kept by pointer.
      return cell.string == nullptr || cell.string->is_null();
    case ValueKind::Binary:
      return cell.binary == nullptr || cell.binary->is_null();
    case ValueKind::Enumeration:
    case ValueKind::Boolean:
    case ValueKind::Logical:
      return cell.enumeration == nullptr || cell.enumeration->is_null();
    case ValueKind::Select:
      return cell.select == nullptr || cell.select->is_null();
    case ValueKind::Aggregate:
      return cell.aggregate == nullptr || cell.aggregate->is_null();
    case ValueKind::Entity:
      return cell.instance == nullptr;
    case ValueKind::Unknown:
      return true;
  }
  return true;
}

// Clears the value but keeps its storage object, so that a later BindValue can fill the same cell
// without allocating. Where the object is missing there is nothing to do: IsNullValue already
// reports such a cell as unset.
void SetNullValue(ValueKind kind, ValueCell& cell) {
  switch (kind) {
    case ValueKind::Integer:
      cell.integer = S_INT_NULL;
      break;
    case ValueKind::Real:
    case ValueKind::Number:
      cell.real = S_REAL_NULL;
      break;
    case ValueKind::String:
      if (cell.string) cell.string->set_null();
      break;
    case ValueKind::Binary:
      if (cell.binary) cell.binary->set_null();
      break;
    case ValueKind::Enumeration:
    case ValueKind::Boolean:
    case ValueKind::Logical:
      if (cell.enumeration) cell.enumeration->set_null();
      break;
    case ValueKind::Select:
      if (cell.select) cell.select->set_null();
      break;
    case ValueKind::Aggregate:
      if (cell.aggregate) cell.aggregate->set_null();
      break;
    case ValueKind::Entity:
      cell.instance = nullptr;
      break;
    case ValueKind::Unknown:
      break;
  }
}

// Both cells must hold storage of this kind, since the objects behind the pointers are assigned,
// not the pointers themselves. Copying the pointers would leave two cells deleting one object.
void CopyValue(ValueKind kind, const ValueCell& from, ValueCell& to) {
  switch (kind) {
    case ValueKind::Integer:
    case ValueKind::Real:
    case ValueKind::Number:
    case ValueKind::Entity:
      // Copying the bits serves all four kinds held in the cell itself, and keeps the exact bit
      // pattern of an unset real. For an entity both cells then refer to the same instance.
      to.bits = from.bits;
      break;
    case ValueKind::String:
      *to.string = *from.string;
      break;
    case ValueKind::Binary:
      *to.binary = *from.binary;
      break;
    case ValueKind::Enumeration:
    case ValueKind::Boolean:
    case ValueKind::Logical:
      *to.enumeration = *from.enumeration;
      break;
    case ValueKind::Select:
      *to.select = *from.select;
      break;
    case ValueKind::Aggregate:
      *to.aggregate = *from.aggregate;
      break;
    case ValueKind::Unknown:
      break;
  }
}

// Makes an unset list element that fits the type, for BindNode to fill and AppendBuilt to link in.
// Null means that the type is missing or of an unknown kind, and the caller has to check for it.
SingleLinkNode* MakeNode(const TypeDescriptor* elementType, Arena* arena) {
  if (elementType == nullptr) return nullptr;
  const TypeDescriptor* t = elementType->NonRefTypeDescriptor();
  SingleLinkNode* node = nullptr;
  switch (elementType->Kind()) {
    case ValueKind::Integer:
      node = NewIn<IntNode>(arena);
      break;
    case ValueKind::Real:
    case ValueKind::Number:
      node = NewIn<RealNode>(arena);
      break;
    case ValueKind::String:
      node = NewIn<StringNode>(arena);
      break;
    case ValueKind::Binary:
      node = NewIn<BinaryNode>(arena);
      break;
    case ValueKind::Enumeration:
    case ValueKind::Boolean:
    case ValueKind::Logical: {
      ValueCell cell = MakeStorage(elementType, arena);
      // MakeStorage marks the value as owned by a cell, but here it goes to a node, so the mark is
      // taken off again. The select and aggregate cases create their objects directly and never
      // set it.
      cell.enumeration->StorageFlags() &= static_cast<std::uint8_t>(~StorageFlag::kOwned);
      node = NewIn<EnumNode>(arena, cell.enumeration);
      break;
    }
    case ValueKind::Entity:
      node = NewIn<EntityNode>(arena);
      break;
    case ValueKind::Select: {
      SDAI_Select* sel = NewIn<SDAI_Select>(arena, static_cast<const SelectTypeDescriptor*>(t));
      node = NewIn<SelectNode>(arena, sel);
      break;
    }
    case ValueKind::Aggregate: {
      STEPaggregate* inner = NewIn<STEPaggregate>(arena, static_cast<const AggrTypeDescriptor*>(t)->ElementType());
      node = NewIn<GenericAggrNode>(arena, inner);
      break;
    }
    case ValueKind::Unknown:
      return nullptr;
  }
  // Binding clears this flag once a value is in place, so an element that could not be filled
  // reads as unset.
  node->SetNull(true);
  return node;
}

// Stores a parsed value in a cell that already has the storage MakeStorage gives for the type.
// False means that st.Fail has received a reason. BindNode follows the same conversion rules for
// list elements, so a change to one belongs in the other as well.
bool BindValue(const RawValue& raw, const TypeDescriptor* type, ValueCell& cell, BindState& st) {
  const ValueKind kind = KindOf(type);
  // An unset value is accepted for every type. Whether the attribute may be unset is judged later,
  // by AttributeProblem.
  if (raw.kind == RawKind::Null) {
    SetNullValue(kind, cell);
    return true;
  }
  // Outside a select the type name carries no choice: it is checked, stripped, and the value
  // inside bound to the same type. A select keeps the name, because BindSelect picks the member
  // type by it.
  if (raw.kind == RawKind::Typed && kind != ValueKind::Select) {
    if (!NamesType(type, raw.Text())) return Mismatch(raw, type, st);
    return BindValue(raw.Inner(), type, cell, st);
  }
  switch (kind) {
    case ValueKind::Integer:
      if (raw.kind == RawKind::Integer) {
        cell.integer = raw.integer;
        return true;
      }
      // A real without a fraction is taken as an integer: 3.0 gives 3, while 3.5 is a mismatch.
      // The limit lies just under 2^63, about 9.22e18, beyond which the cast would be undefined.
      // It also keeps out infinity, which passes the trunc test; a NaN already fails that test.
      if (raw.kind == RawKind::Real && std::trunc(raw.real) == raw.real && std::fabs(raw.real) < 9.2e18) {
        cell.integer = static_cast<SDAI_Integer>(raw.real);
        return true;
      }
      return Mismatch(raw, type, st);
    case ValueKind::Real:
    case ValueKind::Number:
      if (raw.kind == RawKind::Real) {
        cell.real = raw.real;
        return true;
      }
      if (raw.kind == RawKind::Integer) {
        // Integers beyond 2^53 may be rounded to the nearest double here.
        cell.real = static_cast<double>(raw.integer);
        return true;
      }
      return Mismatch(raw, type, st);
    case ValueKind::Boolean:
    case ValueKind::Logical:
    case ValueKind::Enumeration:
      if (raw.kind == RawKind::Enum && cell.enumeration->put(raw.Text())) return true;
      return Mismatch(raw, type, st);
    case ValueKind::String:
      if (raw.kind != RawKind::String) return Mismatch(raw, type, st);
      SetText(cell.string->Cell(), raw.Text(), st.arena);
      return true;
    case ValueKind::Binary:
      if (raw.kind != RawKind::Binary) return Mismatch(raw, type, st);
      SetText(cell.binary->Cell(), raw.Text(), st.arena);
      return true;
    case ValueKind::Entity: {
      if (raw.kind != RawKind::Ref) return Mismatch(raw, type, st);
      // The cell is written only after the reference has been resolved, so a failure leaves its
      // former value.
      SDAI_Application_instance* inst = BindRef(raw, st);
      if (inst == nullptr) return false;
      cell.instance = inst;
      return true;
    }
    case ValueKind::Select:
      return BindSelect(raw, *cell.select, st);
    case ValueKind::Aggregate:
      // The element type is held by the aggregate descriptor itself, so references are followed
      // before the cast.
      return BindAggregate(raw, static_cast<const AggrTypeDescriptor*>(type->NonRefTypeDescriptor())->ElementType(),
                           *cell.aggregate, st);
    case ValueKind::Unknown:
      break;
  }
  return Mismatch(raw, type, st);
}

// Finds the member type a value belongs to, binds the value in a cell of its own and gives both to
// the select through Reset. A value that fails never reaches the select, which keeps what it held.
bool BindSelect(const RawValue& raw, SDAI_Select& select, BindState& st) {
  const SelectTypeDescriptor* selType = select.SelectType();
  switch (raw.kind) {
    case RawKind::Null:
      select.set_null();
      return true;
    case RawKind::Ref: {
      SDAI_Application_instance* inst = BindRef(raw, st);
      if (inst == nullptr) return false;
      ValueCell cell;
      cell.instance = inst;
      // References are stored under the one descriptor EntityValueType, whatever the entity. The
      // writers and the searches below compare with it to tell a reference from a value that
      // carries a type name.
      select.Reset(EntityValueType(), cell);
      return true;
    }
    case RawKind::Typed: {
      const TypeDescriptor* leaf = selType != nullptr ? selType->FindLeafElement(raw.Text()) : nullptr;
      // Entity members are refused in the NAME(value) form; a reference to an instance is written
      // bare, as #12.
      if (leaf == nullptr || leaf->Kind() == ValueKind::Entity) {
        st.Fail(std::string(raw.Text()) + std::string(" is not a type of the select ") + TypeLabel(selType));
        return false;
      }
      ValueCell cell = MakeStorage(leaf, st.arena);
      if (!BindValue(raw.Inner(), leaf, cell, st)) {
        // The select has not taken the cell over yet, so it must be freed here.
        DestroyStorage(leaf->Kind(), cell);
        return false;
      }
      select.Reset(leaf, cell);
      return true;
    }
    default:
      break;
  }
  // An untyped value: take it when exactly one member type can hold it.
  const TypeDescriptor* only = nullptr;
  int matches = 0;
  if (selType != nullptr) {
    for (const TypeDescriptor* leaf : selType->LeafElements()) {
      // Judged by the form of the value alone; nothing is bound while the candidates are being
      // counted.
      if (!Accepts(leaf->Kind(), raw.kind)) continue;
      // An enumeration counts only if it has the element, so .RED. can tell two enumerations
      // apart. BOOLEAN and LOGICAL get no such check: .T. matches both, and a select with both
      // needs the type name.
      if (raw.kind == RawKind::Enum && leaf->Kind() == ValueKind::Enumeration &&
          static_cast<const EnumTypeDescriptor*>(leaf->NonRefTypeDescriptor())->FindElement(raw.Text()) < 0)
        continue;
      // Holds the latest match, so it means something only when the count ends at 1.
      only = leaf;
      ++matches;
    }
  }
  // No match and several matches both fail: guessing between members could store the value under
  // the wrong type.
  if (matches != 1) {
    st.Fail(Describe(raw) + std::string(" does not name its type, as a value of the select ") + TypeLabel(selType) +
            " must (NAME(value))");
    return false;
  }
  ValueCell cell = MakeStorage(only, st.arena);
  if (!BindValue(raw, only, cell, st)) {
    DestroyStorage(only->Kind(), cell);
    return false;
  }
  select.Reset(only, cell);
  return true;
}

// Replaces the contents of an aggregate with a parsed list. Packed numbers are adopted as a block
// where the element type allows it; otherwise a node is built for each element, and lists inside
// the list come back here through BindNode.
bool BindAggregate(const RawValue& raw, const TypeDescriptor* elementType, STEPaggregate& aggregate, BindState& st) {
  // Null and the empty list differ: $ leaves the aggregate unset, while () gives one that is set
  // and has no elements.
  if (raw.kind == RawKind::Null) {
    aggregate.set_null();
    return true;
  }
  if (raw.kind != RawKind::List && raw.kind != RawKind::Packed) {
    st.Fail(Describe(raw) + " stands where a list should");
    return false;
  }
  // The aggregate's own element type stands in when the caller has none to give.
  if (elementType == nullptr) elementType = aggregate.ElementType();
  if (elementType == nullptr) {
    st.Fail("the element type of the list is not known");
    return false;
  }
  if (raw.kind == RawKind::Packed) {
    // A false result has changed nothing, so the element-by-element path can start from the same
    // numbers.
    if (BindPacked(*raw.packed, elementType, aggregate, st.arena)) return true;
    // Numbers the element type holds otherwise (integral reals as integers, select members): element by element.
    Arena expanded(4096);
    // The expanded list lives in a local arena and goes away on return. That is enough because it
    // holds only numbers, which are copied into the nodes by value.
    return BindAggregate(ExpandPacked(*raw.packed, expanded), elementType, aggregate, st);
  }
  aggregate.Empty();
  // Needed for the empty list: the loop then appends nothing, and the aggregate has to count as
  // set all the same.
  aggregate.MarkSet();
  for (std::uint32_t i = 0; i < raw.size; ++i) {
    SingleLinkNode* node = MakeNode(elementType, st.arena);
    if (node == nullptr) {
      st.Fail(std::string("the elements of ") + TypeLabel(elementType) + " cannot be held");
      return false;
    }
    if (!BindNode(raw[i], elementType, *node, st)) {
      // A strict bind stops at the first bad element; those appended before it stay in the
      // aggregate. A lenient one puts an unset element in its place, so the elements after it keep
      // their positions, and the message stays with st.
      if (!st.lenient) {
        // The node has not been appended yet, so no list would free it.
        delete node;
        return false;
      }
      node->SetNull(true);
    }
    aggregate.AppendBuilt(node);
  }
  return true;
}

// Does for a list element what BindValue does for a cell, choosing by the kind of node MakeNode
// built. It also keeps the null flag of the node in step with the value.
bool BindNode(const RawValue& raw, const TypeDescriptor* elementType, SingleLinkNode& node, BindState& st) {
  if (raw.kind == RawKind::Null) {
    node.SetNull(true);
    return true;
  }
  if (raw.kind == RawKind::Typed && node.NodeKind() != SingleLinkNode::Kind::Select) {
    if (!NamesType(elementType, raw.Text())) return Mismatch(raw, elementType, st);
    return BindNode(raw.Inner(), elementType, node, st);
  }
  bool ok = false;
  switch (node.NodeKind()) {
    case SingleLinkNode::Kind::Integer: {
      auto& n = static_cast<IntNode&>(node);
      if (raw.kind == RawKind::Integer) {
        n.value = raw.integer;
        ok = true;
      } else if (raw.kind == RawKind::Real && std::trunc(raw.real) == raw.real && std::fabs(raw.real) < 9.2e18) {
        n.value = static_cast<SDAI_Integer>(raw.real);
        ok = true;
      }
      break;
    }
    case SingleLinkNode::Kind::Real: {
      auto& n = static_cast<RealNode&>(node);
      if (raw.kind == RawKind::Real) {
        n.value = raw.real;
        ok = true;
      } else if (raw.kind == RawKind::Integer) {
        n.value = static_cast<double>(raw.integer);
        ok = true;
      }
      break;
    }
    case SingleLinkNode::Kind::String:
      if (raw.kind == RawKind::String) {
        SetText(static_cast<StringNode&>(node).value.Cell(), raw.Text(), st.arena);
        ok = true;
      }
      break;
    case SingleLinkNode::Kind::Binary:
      if (raw.kind == RawKind::Binary) {
        SetText(static_cast<BinaryNode&>(node).value.Cell(), raw.Text(), st.arena);
        ok = true;
      }
      break;
    case SingleLinkNode::Kind::Enum: {
      auto& n = static_cast<EnumNode&>(node);
      ok = raw.kind == RawKind::Enum && n.node != nullptr && n.node->put(raw.Text());
      break;
    }
    case SingleLinkNode::Kind::Entity: {
      // Leaves ok false, which ends in the common mismatch message below.
      if (raw.kind != RawKind::Ref) break;
      SDAI_Application_instance* inst = BindRef(raw, st);
      // BindRef has already given its reason; going on to the common check would add a second,
      // misleading one.
      if (inst == nullptr) return false;
      static_cast<EntityNode&>(node).node = inst;
      ok = true;
      break;
    }
    case SingleLinkNode::Kind::Select: {
      auto& n = static_cast<SelectNode&>(node);
      if (n.node == nullptr) {
        st.Fail("the element knows no select type");
        return false;
      }
      if (!BindSelect(raw, *n.node, st)) return false;
      // Taken from the select itself, since a value such as NAME($) binds without error although
      // there is nothing inside.
      node.SetNull(n.node->is_null());
      return true;
    }
    case SingleLinkNode::Kind::Aggregate: {
      auto& n = static_cast<GenericAggrNode&>(node);
      if (n.value == nullptr) {
        st.Fail("the element knows no aggregate type");
        return false;
      }
      if (!BindAggregate(raw, n.value->ElementType(), *n.value, st)) return false;
      // A null list was dealt with at the top, so a list that binds here is set, even when it has
      // no elements.
      node.SetNull(false);
      return true;
    }
  }
  if (!ok) return Mismatch(raw, elementType, st);
  // Reached only with a value in place; until now the node still had the null flag from MakeNode.
  node.SetNull(false);
  return true;
}

// Reads exactly one value from a text. Blank text succeeds and gives a default RawValue; error is
// written only when the result is false.
bool ParseValueText(std::string_view text, RawValue& out, Arena& scratch, std::string& error) {
  // Skips blanks and all control characters. The bytes are compared as unsigned, so that those
  // from 0x80 up are not taken for negative numbers and skipped.
  std::size_t first = 0;
  while (first < text.size() && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  if (first == text.size()) {
    out = RawValue();
    return true;
  }
  IssueList issues(1);
  P21Scanner scanner(text, first, scratch, issues);
  if (!scanner.ReadValue(out)) {
    error = issues.Items().empty() ? "the text is no value" : issues.Items().front().message;
    return false;
  }
  scanner.SkipSpace();
  // Anything after the value is refused: "1 2" would otherwise be read as 1 and lose the rest.
  if (!scanner.AtEnd()) {
    error = "the text goes on after the value";
    return false;
  }
  return true;
}

void WriteInteger(std::string& out, std::int64_t value) {
  // The longest 64-bit integer, -9223372036854775808, takes 20 characters, so to_chars cannot run
  // out of room and its error code needs no check.
  char buf[24];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

void WriteUpper(std::string& out, std::string_view name) {
  for (char c : name) out.push_back(UpperAscii(c));
}

// Writes a text between single quotes with each inner quote doubled. The text may come with or
// without its outer quotes, and with inner quotes doubled or not: it's and it''s both give
// 'it''s'. Two neighbouring quotes are therefore always written as one doubled quote.
void WriteStringValue(std::string& out, std::string_view text) {
  std::string_view inner = text;
  if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') inner = text.substr(1, text.size() - 2);
  out.push_back('\'');
  // Most of the work is saved when there is neither a quote nor a NUL byte: the text is then
  // appended in one piece.
  if (std::memchr(inner.data(), '\'', inner.size()) == nullptr &&
      std::memchr(inner.data(), '\0', inner.size()) == nullptr) {
    out.append(inner);
  } else {
    for (std::size_t i = 0; i < inner.size(); ++i) {
      if (inner[i] == '\0') continue;  // no exchange file holds a NUL byte
      out.push_back(inner[i]);
      if (inner[i] == '\'') {
        // Steps over the second quote of a pair that is already doubled; without this, the pair
        // would come out as four quotes.
        if (i + 1 < inner.size() && inner[i + 1] == '\'') ++i;
        out.push_back('\'');
      }
    }
  }
  out.push_back('\'');
}

// Writes #id, or $ where there is no instance to name. The test for a pending marker comes before
// any use of the pointer, because a marker cannot be followed.
void WriteInstanceRef(std::string& out, const SDAI_Application_instance* instance, WriteState* ws) {
  if (instance == nullptr || IsPendingRef(instance)) {
    out.push_back('$');
    return;
  }
  // Only a write with a WriteState cuts references to deleted instances, and it counts them.
  // Without one the id is still written, which is what ValueText shows.
  if (ws != nullptr && instance->IsDeleted()) {
    ++ws->cutReferences;
    out.push_back('$');
    return;
  }
  out.push_back('#');
  WriteInteger(out, instance->StepFileId());
}

// Writes a value in exchange-file form, with $ for an unset one. The optional ws collects what
// could not be written faithfully: references cut and reals replaced.
void WriteValue(std::string& out, ValueKind kind, const ValueCell& cell, WriteState* ws) {
  switch (kind) {
    case ValueKind::Integer:
      if (cell.integer == S_INT_NULL)
        out.push_back('$');
      else
        WriteInteger(out, cell.integer);
      return;
    case ValueKind::Real:
    case ValueKind::Number:
      if (!IsWritableReal(cell.real)) {
        // A NaN is simply the unset value and is not counted. Another unwritable real, such as an
        // infinity, is a loss of data, so it is counted before $ takes its place.
        if (ws != nullptr && !std::isnan(cell.real)) ++ws->nonFinite;
        out.push_back('$');
      } else {
        AppendReal(out, cell.real);
      }
      return;
    case ValueKind::Boolean:
    case ValueKind::Logical:
    case ValueKind::Enumeration:
      if (cell.enumeration == nullptr)
        out.push_back('$');
      else
        cell.enumeration->STEPwrite(out);
      return;
    case ValueKind::String:
      if (cell.string == nullptr || cell.string->is_null())
        out.push_back('$');
      else
        WriteStringValue(out, cell.string->View());
      return;
    case ValueKind::Binary:
      if (cell.binary == nullptr || cell.binary->is_null()) {
        out.push_back('$');
      } else {
        out.push_back('"');
        out.append(cell.binary->FileDigits());
        out.push_back('"');
      }
      return;
    case ValueKind::Entity:
      WriteInstanceRef(out, cell.instance, ws);
      return;
    case ValueKind::Select:
      if (cell.select == nullptr)
        out.push_back('$');
      else
        WriteSelect(out, *cell.select, ws);
      return;
    case ValueKind::Aggregate:
      if (cell.aggregate == nullptr)
        out.push_back('$');
      else
        WriteAggregate(out, *cell.aggregate, ws);
      return;
    case ValueKind::Unknown:
      out.push_back('$');
      return;
  }
}

// A reference is written bare, as #12, and any other value inside its type name: 2.5 under a
// member named Length gives LENGTH(2.5). This is the form BindSelect reads back.
void WriteSelect(std::string& out, const SDAI_Select& select, WriteState* ws) {
  const TypeDescriptor* current = select.CurrentType();
  if (current == nullptr) {
    out.push_back('$');
    return;
  }
  if (current == EntityValueType()) {
    WriteInstanceRef(out, select.Cell().instance, ws);
    return;
  }
  out.append(current->UpperName());
  out.push_back('(');
  WriteValue(out, current->Kind(), select.Cell(), ws);
  out.push_back(')');
}

// Tells whether an element is left out of its list altogether. It also adds to the count in ws, so
// it should be called once per element in a write. Deleted nodes are dropped without being
// counted, and without a ws no element is dropped for its reference.
bool NodeIsCut(const SingleLinkNode& node, WriteState* ws) {
  if (node.IsDeleted()) return true;
  if (ws == nullptr) return false;
  const SDAI_Application_instance* target = nullptr;
  if (node.NodeKind() == SingleLinkNode::Kind::Entity) {
    const auto& n = static_cast<const EntityNode&>(node);
    target = n.node;
    // Unset and unresolved references are left out as well, not only those to deleted instances,
    // so a list of references never gets a $ among its elements when ws is given.
    if (target == nullptr || n.is_null() || IsPendingRef(target) || target->IsDeleted()) {
      ++ws->cutReferences;
      return true;
    }
  } else if (node.NodeKind() == SingleLinkNode::Kind::Select) {
    const auto& n = static_cast<const SelectNode&>(node);
    // Selects holding something else, or nothing, are kept; an unset one is written as $.
    if (n.node != nullptr && n.node->CurrentType() == EntityValueType()) {
      target = n.node->Cell().instance;
      if (target == nullptr || IsPendingRef(target) || target->IsDeleted()) {
        ++ws->cutReferences;
        return true;
      }
    }
  }
  return false;
}

void WriteNode(std::string& out, const SingleLinkNode& node, WriteState* ws) {
  // The flag is tested first, because an unset node may still hold a value that was never filled
  // in.
  if (node.is_null()) {
    out.push_back('$');
    return;
  }
  switch (node.NodeKind()) {
    case SingleLinkNode::Kind::Integer:
      WriteInteger(out, static_cast<const IntNode&>(node).value);
      return;
    case SingleLinkNode::Kind::Real: {
      const double v = static_cast<const RealNode&>(node).value;
      // Counted as in WriteValue, with NaN left out; the text for such a number is up to
      // AppendReal.
      if (ws != nullptr && !IsWritableReal(v) && !std::isnan(v)) ++ws->nonFinite;
      AppendReal(out, v);
      return;
    }
    case SingleLinkNode::Kind::String: {
      const SDAI_String& s = static_cast<const StringNode&>(node).value;
      if (s.is_null())
        out.push_back('$');
      else
        WriteStringValue(out, s.View());
      return;
    }
    case SingleLinkNode::Kind::Binary: {
      const SDAI_Binary& b = static_cast<const BinaryNode&>(node).value;
      if (b.is_null()) {
        out.push_back('$');
      } else {
        out.push_back('"');
        out.append(b.FileDigits());
        out.push_back('"');
      }
      return;
    }
    case SingleLinkNode::Kind::Enum: {
      const SDAI_Enum* e = static_cast<const EnumNode&>(node).node;
      if (e == nullptr)
        out.push_back('$');
      else
        e->STEPwrite(out);
      return;
    }
    case SingleLinkNode::Kind::Entity:
      WriteInstanceRef(out, static_cast<const EntityNode&>(node).node, ws);
      return;
    case SingleLinkNode::Kind::Select: {
      const SDAI_Select* s = static_cast<const SelectNode&>(node).node;
      if (s == nullptr)
        out.push_back('$');
      else
        WriteSelect(out, *s, ws);
      return;
    }
    case SingleLinkNode::Kind::Aggregate: {
      const STEPaggregate* a = static_cast<const GenericAggrNode&>(node).value;
      if (a == nullptr)
        out.push_back('$');
      else
        WriteAggregate(out, *a, ws);
      return;
    }
  }
}

void WriteAggregate(std::string& out, const STEPaggregate& aggregate, WriteState* ws) {
  if (aggregate.is_null()) {
    out.push_back('$');
    return;
  }
  // ReadPacked gives true when the aggregate held a packed block, which has then been written
  // whole, brackets included.
  if (aggregate.ReadPacked([&](const PackedNumbers& numbers) { AppendPackedNumbers(out, numbers); })) return;
  out.push_back('(');
  // The comma depends on what has been written, not on the position in the list, since elements
  // may be cut: with the second of #1, #2, #3 deleted the result is (#1,#3), and if all are cut it
  // is ().
  bool first = true;
  for (const SingleLinkNode* n = aggregate.GetHead(); n != nullptr; n = n->NextNode()) {
    // Ask for the instance two elements on, which the list will read for its id.
    if (const SingleLinkNode* ahead = n->NextNode()) {
      if ((ahead = ahead->NextNode()) != nullptr && ahead->NodeKind() == SingleLinkNode::Kind::Entity) {
        // The pointer may be null or a pending marker; a prefetch is only a hint and does not
        // fault on an address that cannot be read.
        __builtin_prefetch(static_cast<const EntityNode*>(ahead)->node);
      }
    }
    if (NodeIsCut(*n, ws)) continue;
    if (!first) out.push_back(',');
    first = false;
    WriteNode(out, *n, ws);
  }
  out.push_back(')');
}

namespace {

// The instance a value refers to: an entity reference or a SELECT holding one; null for any other value, an unset
// one or a reference not yet resolved.
const SDAI_Application_instance* Target(ValueKind kind, const ValueCell& cell) {
  const SDAI_Application_instance* target = nullptr;
  if (kind == ValueKind::Entity)
    target = cell.instance;
  else if (kind == ValueKind::Select && cell.select != nullptr && cell.select->CurrentType() == EntityValueType())
    target = cell.select->Cell().instance;
  return target != nullptr && !IsPendingRef(target) ? target : nullptr;
}

// The deleted instance a reference of the cell names, or null.
const SDAI_Application_instance* DeletedTarget(ValueKind kind, const ValueCell& cell) {
  const SDAI_Application_instance* target = Target(kind, cell);
  // IsDeleted can be asked because Target has already turned pending markers into null.
  return target != nullptr && target->IsDeleted() ? target : nullptr;
}

}  // namespace

// Returns what is wrong with an attribute, worded to follow its name, or an empty string. It
// checks that a required value is there, that its reference is alive and that an aggregate has
// enough elements; the upper bound is not looked at.
std::string AttributeProblem(const STEPattribute& a) {
  if (a.IsDerived()) return std::string();
  const ValueKind kind = a.Kind();
  const bool unset = a.is_null();
  if (!a.Nullable()) {
    if (unset) return "is not optional but unset";
    if (const SDAI_Application_instance* target = DeletedTarget(kind, a.Cell())) {
      return "is not optional but refers to #" + std::to_string(target->StepFileId()) + ", which is deleted";
    }
  }
  // An unset aggregate that gets this far is optional, so it has no elements to count.
  if (kind != ValueKind::Aggregate || unset) return std::string();
  const auto* type = static_cast<const AggrTypeDescriptor*>(a.getADesc()->DomainType()->NonRefTypeDescriptor());
  // Only a constant lower bound can be compared here, and one of 0 or less can never be missed.
  if (type->Bound1Kind() != AggrTypeDescriptor::BoundKind::Constant || type->Bound1() <= 0) return std::string();
  const STEPaggregate& list = *a.Cell().aggregate;
  std::int64_t live = 0;
  // NodeIsCut ignores references without a WriteState, so a local one is passed. The elements
  // counted are then those WriteAggregate would write, and the cuts show whether the message
  // should mention them.
  WriteState cuts;
  if (list.IsPacked()) {
    // Packed numbers hold no references, so every entry counts.
    live = list.EntryCount();
  } else {
    for (const SingleLinkNode* n = list.GetHead(); n != nullptr; n = n->NextNode())
      live += NodeIsCut(*n, &cuts) ? 0 : 1;
  }
  // With a lower bound of 3 and four references, two of them to deleted instances, live is 2 and
  // the text reads "holds 2 elements once the references to deleted instances are left out, fewer
  // than the 3 its type asks for".
  if (live >= type->Bound1()) return std::string();
  return "holds " + std::to_string(live) + (live == 1 ? " element" : " elements") +
         (cuts.cutReferences != 0 ? " once the references to deleted instances are left out" : "") +
         std::string(", fewer than the ") + std::to_string(type->Bound1()) + " its type asks for";
}

namespace {

// The instance a live element refers to, as Target does for a value.
const SDAI_Application_instance* NodeTarget(const SingleLinkNode& node) {
  if (node.is_null()) return nullptr;
  if (node.NodeKind() == SingleLinkNode::Kind::Entity) {
    const SDAI_Application_instance* target = static_cast<const EntityNode&>(node).node;
    return target != nullptr && !IsPendingRef(target) ? target : nullptr;
  }
  if (node.NodeKind() != SingleLinkNode::Kind::Select) return nullptr;
  const SDAI_Select* select = static_cast<const SelectNode&>(node).node;
  if (select == nullptr || select->CurrentType() != EntityValueType()) return nullptr;
  const SDAI_Application_instance* target = select->Cell().instance;
  return target != nullptr && !IsPendingRef(target) ? target : nullptr;
}

}  // namespace

// Calls visit for each instance the attribute refers to until one call returns true, which is then
// the result. Deleted instances are passed on as well, so visit has to judge them itself; deleted
// list elements and unresolved references are not.
bool AnyReference(const STEPattribute& a, const std::function<bool(const SDAI_Application_instance*)>& visit) {
  if (a.IsDerived() || a.is_null()) return false;
  const ValueKind kind = a.Kind();
  if (kind != ValueKind::Aggregate) {
    const SDAI_Application_instance* target = Target(kind, a.Cell());
    return target != nullptr && visit(target);
  }
  // Aggregates within aggregates with a stack of its own, so that deep nesting cannot recurse; packed ones hold
  // numbers only. The stack takes memory only for a nested aggregate: a search over a whole model reads millions
  // of flat lists.
  std::vector<const STEPaggregate*> pending;
  for (const STEPaggregate* list = a.Cell().aggregate;;) {
    if (list != nullptr && !list->IsPacked()) {
      for (const SingleLinkNode* n = list->GetHead(); n != nullptr; n = n->NextNode()) {
        if (n->IsDeleted()) continue;
        if (n->NodeKind() == SingleLinkNode::Kind::Aggregate) {
          // Nested lists wait until the current one is finished, and the last one found is taken
          // first, so visit must not rely on the order in the file. A null pointer may be pushed,
          // since the loop tests for it.
          if (!n->is_null()) pending.push_back(static_cast<const GenericAggrNode*>(n)->value);
        } else if (const SDAI_Application_instance* target = NodeTarget(*n); target != nullptr && visit(target)) {
          return true;
        }
      }
    }
    if (pending.empty()) return false;
    list = pending.back();
    pending.pop_back();
  }
}

namespace {

// The number a select holds, or null when it holds another kind of value (or none).
const SDAI_Real* SelectReal(const SDAI_Select* select) {
  // The pointer leads into the select's own cell and holds only until the select changes.
  if (select == nullptr || select->CurrentType() == nullptr) return nullptr;
  const ValueKind k = KindOf(select->CurrentType());
  return k == ValueKind::Real || k == ValueKind::Number ? &select->Cell().real : nullptr;
}

}  // namespace

// The counterpart of AnyReference for reals: visits REAL and NUMBER values, also in selects and
// nested lists, until visit returns true. Values stored as integers are not visited.
bool AnyReal(const STEPattribute& a, const std::function<bool(double)>& visit) {
  if (a.IsDerived() || a.is_null()) return false;
  const ValueKind kind = a.Kind();
  if (kind == ValueKind::Real || kind == ValueKind::Number) return visit(a.Cell().real);
  if (kind == ValueKind::Select) {
    const SDAI_Real* real = SelectReal(a.Cell().select);
    return real != nullptr && visit(*real);
  }
  if (kind != ValueKind::Aggregate) return false;
  // As AnyReference walks aggregates; packed numbers are read in place, never turned into nodes.
  std::vector<const STEPaggregate*> pending;
  for (const STEPaggregate* list = a.Cell().aggregate;;) {
    if (list != nullptr) {
      // A return inside the lambda leaves only the lambda, so the answer of visit is carried out
      // in this variable, which also stops the loop over the block.
      bool answered = false;
      const bool packed = list->ReadPacked([&](const PackedNumbers& block) {
        // A block of integers has no reals to offer, but ReadPacked still reports it as packed, so
        // the node loop below is skipped for it too.
        if (block.Integers()) return;
        for (std::uint32_t k = 0; k < block.Count() && !answered; ++k) answered = visit(block.Reals()[k]);
      });
      if (answered) return true;
      for (const SingleLinkNode* n = packed ? nullptr : list->GetHead(); n != nullptr; n = n->NextNode()) {
        if (n->IsDeleted() || n->is_null()) continue;
        switch (n->NodeKind()) {
          case SingleLinkNode::Kind::Aggregate:
            pending.push_back(static_cast<const GenericAggrNode*>(n)->value);
            break;
          case SingleLinkNode::Kind::Real:
            if (visit(static_cast<const RealNode*>(n)->value)) return true;
            break;
          case SingleLinkNode::Kind::Select:
            if (const SDAI_Real* real = SelectReal(static_cast<const SelectNode*>(n)->node); real && visit(*real)) {
              return true;
            }
            break;
          default:
            break;
        }
      }
    }
    if (pending.empty()) return false;
    list = pending.back();
    pending.pop_back();
  }
}

// Lists the positions of elements that refer to deleted instances. Only the attribute's own list
// is searched, not lists nested in it.
std::vector<std::size_t> ElementsReferringToDeleted(const STEPattribute& a) {
  std::vector<std::size_t> positions;
  if (a.IsDerived() || a.is_null() || a.Kind() != ValueKind::Aggregate) return positions;
  const STEPaggregate& list = *a.Cell().aggregate;
  if (list.IsPacked()) return positions;
  std::size_t live = 0;
  for (const SingleLinkNode* n = list.GetHead(); n != nullptr; n = n->NextNode()) {
    // Deleted nodes take up no position. For a first element, a deleted node and then a reference
    // to a deleted instance, the result is position 1, not 2.
    if (n->IsDeleted()) continue;
    const SDAI_Application_instance* target = NodeTarget(*n);
    if (target != nullptr && target->IsDeleted()) positions.push_back(live);
    // An element whose instance is deleted is itself still in the list, so it counts towards the
    // positions after it.
    ++live;
  }
  return positions;
}

// Gives the text of a single value, with an empty string rather than $ for an unset one. The null
// test at the top also covers missing storage, so the pointers used below are set.
std::string ValueText(ValueKind kind, const ValueCell& cell) {
  if (IsNullValue(kind, cell)) return std::string();
  switch (kind) {
    case ValueKind::String:
      return cell.string->asStr();
    case ValueKind::Binary:
      return cell.binary->asStr();
    case ValueKind::Enumeration:
    case ValueKind::Boolean:
    case ValueKind::Logical:
      return cell.enumeration->asStr();
    default: {
      std::string out;
      // Passing no WriteState means that nothing is counted or cut: a reference to a deleted
      // instance still shows its #id.
      WriteValue(out, kind, cell, nullptr);
      return out;
    }
  }
}

}  // namespace SDAI
