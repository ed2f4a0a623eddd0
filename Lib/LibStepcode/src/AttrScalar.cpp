// The scalar attribute wrappers: reading, writing with undo and notice, and the undo units of each kind.
#include "LibStepcode/AttrScalar.h"

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/SplitString.h"
#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/STEPattribute.h"
#include "LibStepcode/AttrOwnerIF.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/RegFacade.h"
#include "StepStringValue.h"

namespace STPIF {

namespace {

// The narrow text the library takes, from the program's wide text.
std::string Narrow(const CString& text) { return std::string(CStringA(text).GetString()); }

// The pieces of a text between commas, trimmed.
std::vector<CString> SplitAtCommas(const CString& text, bool dropEmpty) {
  // With dropEmpty set, "A,,B" gives A and B; without it the empty piece in the middle is kept, so
  // positions in the list still match the text.
  std::vector<CString> pieces;
  for (const CStringA& piece : SplitString(CStringA(text), ",", dropEmpty)) pieces.emplace_back(piece);
  return pieces;
}

}  // namespace

// ---- hex text of BINARY values

CStringA BinaryToStr(std::vector<std::uint8_t> bytes) {
  // Each byte gives two digits, the high half first: for 0x1f, b >> 4 is 1 and b & 0x0f is 15,
  // which gives "1f". No bytes give an empty text.
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t b : bytes) {
    text.push_back(kDigits[b >> 4]);
    text.push_back(kDigits[b & 0x0f]);
  }
  return CStringA(text.c_str());
}

// The reverse of BinaryToStr, taking digits of either case. A null or empty text gives no bytes,
// and an odd last character is dropped: "1fa" has length 3, so one byte, 0x1f, comes back.
std::vector<std::uint8_t> StrToBinary(const char* text) {
  const std::size_t n = text == nullptr ? 0 : std::char_traits<char>::length(text);
  std::vector<std::uint8_t> bytes(n / 2, 0);
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    unsigned value = 0;
    // Reads the two characters of byte k. A character that is no hex digit ends the pair early:
    // "4g" gives 4 and "g4" gives 0. The next byte still starts at its own pair, so one bad
    // character does not shift the rest.
    for (std::size_t i = 2 * k; i < 2 * k + 2; ++i) {
      const char c = text[i];
      unsigned digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        break;  // like "%02x": the leading hex digits only
      }
      value = value * 16 + digit;
    }
    bytes[k] = static_cast<std::uint8_t>(value);
  }
  return bytes;
}

// Takes the items from between the first "(" and the next ")" of a type text. For "(A, B)" the
// bracket is at 0, start is 1 and close is 5, so the four characters "A, B" are split into A and
// B. Without "(" reading starts at the beginning; without ")" there is no item text.
std::vector<CString> GetEnumsSub(const CString& str) {
  if (str.IsEmpty()) {
    GE3D_ASSERT_AT(false, CString(L"str != _T(\"\")"), CString(), CString(__func__));
  }
  const int open = str.Find(L'(');
  const int start = open < 0 ? 0 : open + 1;
  const int close = str.Find(L')', start);
  const CString items = close < 0 ? CString() : str.Mid(start, close - start);
  return SplitAtCommas(items, false);
}

// ---- what the scalar kinds share

bool ScalarAttrImp::IsNull() const {
  GE3D_ASSERT(m_stepAttr);
  return m_stepAttr->is_null();
}

namespace {

// The library's storage of the value kinds; null when the attribute holds none of that kind.
template <class Value>
Value* StorageOf(STEPattribute* attr) {
  // The kind is chosen at compile time, and the result points at the attribute's own storage, so
  // writing through it changes the attribute. A kind without a branch here fails to compile at the
  // static_assert.
  if constexpr (std::is_same_v<Value, SDAI_Integer>) {
    return attr->Integer();
  } else if constexpr (std::is_same_v<Value, SDAI_Real>) {
    return attr->Real();
  } else if constexpr (std::is_same_v<Value, SDAI_BOOLEAN>) {
    return attr->Boolean();
  } else if constexpr (std::is_same_v<Value, SDAI_LOGICAL>) {
    return attr->Logical();
  } else if constexpr (std::is_same_v<Value, SDAI_String>) {
    return attr->String();
  } else {
    static_assert(std::is_same_v<Value, SDAI_Binary>);
    return attr->Binary();
  }
}

// Exchanges two values of a kind; the enumerations (BOOLEAN, LOGICAL) by their item numbers.
template <class Value>
void SwapValues(Value& a, Value& b) {
  if constexpr (std::is_base_of_v<SDAI_Enum, Value>) {
    // The numbers are read before either side is written, since put() overwrites the value in
    // place.
    const int current = a.asInt();
    a.put(b.asInt());
    b.put(current);
  } else {
    const Value current(a);
    a = b;
    b = current;
  }
}

// Records the value-change unit of a value kind (the value before the change, or the kind's unset value when
// the attribute holds none), unless the attribute has no undo manager.
template <class Value>
void RecordValueUndo(const Attr::Imp& imp, const Value& unset) {
  if (imp.m_undoMgr == nullptr) return;
  // The value is copied at this moment, so setters must call this before they write; afterwards
  // the unit would hold the new value.
  const Value* value = StorageOf<Value>(imp.m_stepAttr);
  imp.AddUndoUnit(new UndoUnitModSTEPattributeValue<Value>(imp.m_stepAttr, value != nullptr ? *value : unset));
}

}  // namespace

// Swaps instead of only restoring, so one unit serves undo and redo. If the attribute holds 7 and
// the unit 5, the first call leaves 5 in the attribute and 7 in the unit, and a second call brings
// 7 back. Without storage of this kind the unit keeps its value and does nothing.
template <class Value>
void UndoUnitModSTEPattributeValue<Value>::Undo() {
  Value* storage = StorageOf<Value>(m_attr);
  if (storage == nullptr) return;
  SwapValues(*storage, m_value);
}

// Undo() is defined in this source file, so other sources can link only to the kinds instantiated
// here. A new kind needs a line here and a branch in StorageOf.
template class UndoUnitModSTEPattributeValue<SDAI_Integer>;
template class UndoUnitModSTEPattributeValue<SDAI_Real>;
template class UndoUnitModSTEPattributeValue<SDAI_BOOLEAN>;
template class UndoUnitModSTEPattributeValue<SDAI_LOGICAL>;
template class UndoUnitModSTEPattributeValue<SDAI_String>;
template class UndoUnitModSTEPattributeValue<SDAI_Binary>;

// ---- INTEGER

AttrInt::AttrInt(Imp* imp) : AttrKindA(imp), m_impInt(imp) {}
int AttrInt::GetValue() const { return m_impInt->GetValue(); }
void AttrInt::SetValue(int value) { m_impInt->SetValue(value); }

// S_INT_NULL is recorded when the attribute has no integer storage, as there is no old value to
// copy.
void AttrInt::Imp::RecordUndo() { RecordValueUndo<SDAI_Integer>(*this, S_INT_NULL); }

void AttrInt::Imp::SetValue(int value) {
  RecordUndo();
  if (SDAI_Integer* storage = m_stepAttr->Integer()) *storage = value;
  NotifyChanged();
}

int AttrInt::Imp::GetValue() const {
  // A null attribute is dealt with here, so the 0 below stands only for an attribute that has no
  // integer storage.
  Attr::CheckNotNull(this);
  const SDAI_Integer* storage = m_stepAttr->Integer();
  return storage != nullptr ? static_cast<int>(*storage) : 0;
}

// ---- REAL and NUMBER

AttrReal::AttrReal(Imp* imp) : AttrKindA(imp), m_impReal(imp) {}
double AttrReal::GetValue() const { return m_impReal->GetValue(); }
void AttrReal::SetValue(double value) { m_impReal->SetValue(value); }

void AttrReal::Imp::RecordUndo() { RecordValueUndo<SDAI_Real>(*this, S_REAL_NULL); }

void AttrReal::Imp::SetValue(double value) {
  // Runs before anything is recorded, written or told, so a refused number has no effect.
  Attr::CheckFiniteReal(value, m_name);
  RecordUndo();
  // The type is taken behind any renaming, so an attribute of a defined type based on REAL is
  // handled like a plain REAL. REAL and NUMBER have separate accessors in the library and need
  // separate branches.
  const PrimitiveType type = m_stepAttr->NonRefType();
  if (type == sdaiREAL) {
    if (SDAI_Real* storage = m_stepAttr->Real()) *storage = value;
  } else if (type == sdaiNUMBER) {
    if (SDAI_Number* storage = m_stepAttr->Number()) *storage = value;
  }
  NotifyChanged();
}

double AttrReal::Imp::GetValue() const {
  Attr::CheckNotNull(this);
  const PrimitiveType type = m_stepAttr->NonRefType();
  if (type == sdaiREAL) {
    const SDAI_Real* x = m_stepAttr->Real();
    GE3D_ASSERT(x);
    return *x;
  }
  if (type == sdaiNUMBER) {
    const SDAI_Number* x = m_stepAttr->Number();
    GE3D_ASSERT(x);
    return *x;
  }
  // Any base type other than REAL and NUMBER is refused on reading; the setter writes nothing for
  // such a type.
  GE3D_ASSERT_FALSE();
  return 0.0;
}

// ---- BOOLEAN

AttrBool::AttrBool(Imp* imp) : AttrKindA(imp), m_impBool(imp) {}
bool AttrBool::GetValue() const { return m_impBool->GetValue(); }
void AttrBool::SetValue(bool value) { m_impBool->SetValue(value); }

void AttrBool::Imp::RecordUndo() { RecordValueUndo<SDAI_BOOLEAN>(*this, SDAI_BOOLEAN()); }

void AttrBool::Imp::SetValue(bool value) {
  RecordUndo();
  // Item 1 is true and item 0 is false, which matches the test against 0 in GetValue.
  if (SDAI_BOOLEAN* storage = m_stepAttr->Boolean()) storage->put(value ? 1 : 0);
  NotifyChanged();
}

bool AttrBool::Imp::GetValue() const {
  Attr::CheckNotNull(this);
  const SDAI_BOOLEAN* value = m_stepAttr->Boolean();
  // Null is already dealt with above, so any item other than 0 reads as true; an attribute without
  // BOOLEAN storage reads as false.
  return value != nullptr && value->asInt() != 0;
}

// ---- LOGICAL

AttrLogical::AttrLogical(Imp* imp) : AttrKindA(imp), m_impLogical(imp) {}
GE3D::LOGICAL AttrLogical::GetValue() const { return m_impLogical->GetValue(); }
void AttrLogical::SetValue(GE3D::LOGICAL value) { m_impLogical->SetValue(value); }

void AttrLogical::Imp::RecordUndo() { RecordValueUndo<SDAI_LOGICAL>(*this, SDAI_LOGICAL()); }

void AttrLogical::Imp::SetValue(GE3D::LOGICAL value) {
  RecordUndo();
  const int code = static_cast<int>(value);
  // An enumeration variable can carry a number outside its items, for example after a cast. Such a
  // code is not stored.
  if (code >= GE3D::LOGICAL_FALSE && code <= GE3D::LOGICAL_UNKNOWN) {
    // The library numbers its values as the program does: 2 leaves the value unset.
    if (SDAI_LOGICAL* storage = m_stepAttr->Logical()) storage->put(code);
  }
  NotifyChanged();
}

GE3D::LOGICAL AttrLogical::Imp::GetValue() const {
  // Unlike AttrBool, a null attribute is a regular answer here, because LOGICAL_UNSET exists to
  // express it.
  if (IsNull()) return GE3D::LOGICAL_UNSET;
  const SDAI_LOGICAL* value = m_stepAttr->Logical();
  // Missing storage gives LOGICAL_UNKNOWN, which keeps it apart from the null case above.
  if (value == nullptr) return GE3D::LOGICAL_UNKNOWN;
  switch (value->asInt()) {
    case 0:
      return GE3D::LOGICAL_FALSE;
    case 1:
      return GE3D::LOGICAL_TRUE;
    case 3:
      return GE3D::LOGICAL_UNKNOWN;
    // Item 2 arrives here, the library's number for an unset value, together with any number not
    // listed.
    default:
      return GE3D::LOGICAL_UNSET;
  }
}

// ---- STRING

AttrStr::AttrStr(Imp* imp) : AttrKindA(imp), m_impStr(imp) {}
CString AttrStr::GetValue() const { return m_impStr->GetValue(); }
// The caller supplies the buffer for text that has to be decoded. Keep the buffer alive and the
// attribute unchanged while the view is in use, since it can refer to either.
std::string_view AttrStr::GetText(std::string& decoded) const {
  return StepStringValueText(m_impStr->GetStored(), decoded);
}
void AttrStr::SetValue(const CString& value) { m_impStr->SetValue(value.View()); }
void AttrStr::SetText(std::wstring_view value) { m_impStr->SetValue(value); }

void AttrStr::Imp::RecordUndo() { RecordValueUndo<SDAI_String>(*this, SDAI_String()); }

void AttrStr::Imp::SetValue(std::wstring_view value) {
  RecordUndo();
  if (SDAI_String* storage = m_stepAttr->String()) *storage = StepStringValue(value);  // copied once
  NotifyChanged();
}

// Null, missing storage and an empty string all read as an empty text; callers that need the
// difference ask IsNull.
CString AttrStr::Imp::GetValue() const {
  if (IsNull()) return CString();
  const SDAI_String* value = m_stepAttr->String();
  if (value == nullptr) return CString();
  return StepStringValueToCString(value->View());
}

// Gives the text as stored, without conversion or copy. The view points into the attribute's
// storage and ends with the next change of the value.
std::string_view AttrStr::Imp::GetStored() const {
  if (IsNull()) return {};
  const SDAI_String* value = m_stepAttr->String();
  return value != nullptr ? value->View() : std::string_view();
}

CString AttrStr::Imp::GetFirstCharacters(std::size_t maxCharacters) const {
  // The limit is applied by the conversion and not by cutting the stored text beforehand. A null
  // attribute gives an empty stored text.
  return StepStringValueToCString(GetStored(), maxCharacters);
}

// ---- ENUMERATION

AttrEnum::AttrEnum(Imp* imp) : AttrKindA(imp), m_impEnum(imp) {}
std::vector<CString> AttrEnum::GetValues() const { return m_impEnum->GetValue(); }
void AttrEnum::SetValue(const CString& value) { m_impEnum->SetValue(value); }
std::vector<CString> AttrEnum::GetEnums() const { return m_impEnum->GetEnums(); }

void AttrEnum::Imp::RecordUndo() {
  if (m_undoMgr == nullptr) return;
  const SDAI_Enum* value = m_stepAttr->Enum();
  // The old value is kept as an item number, with -1 standing for both a null value and missing
  // storage; Undo uses the same code.
  AddUndoUnit(new UndoUnitModSTEPattributeEnum(m_stepAttr, value == nullptr || value->is_null() ? -1 : value->asInt()));
}

void AttrEnum::Imp::SetValue(const CString& value) {
  SDAI_Enum* storage = m_stepAttr->Enum();
  const std::string name = Narrow(value);
  // An item the enumeration lacks is refused before anything is recorded or told.
  if (storage != nullptr) {
    // put() changes the object it is called on, so the name is tried on a copy. The real storage
    // is written only after the undo unit has been recorded.
    const std::unique_ptr<SDAI_Enum> probe(storage->Clone());
    if (!probe->put(std::string_view(name))) ThrowUnknownItem(value);
  }
  RecordUndo();
  if (storage != nullptr) storage->put(std::string_view(name));
  NotifyChanged();
}

std::vector<CString> AttrEnum::Imp::GetValue() const {
  const SDAI_Enum* value = m_stepAttr->Enum();
  // Empty pieces are dropped in SplitValues, so an attribute without enumeration storage gives an
  // empty list and not a list with one empty text.
  return SplitValues(value != nullptr ? value->asStr() : std::string());
}

// The permitted items are read from the type text of the wrapper, so they do not depend on the
// current value.
std::vector<CString> AttrEnum::Imp::GetEnums() const { return GetEnumsSub(m_wrapper->GetTypeString()); }

std::vector<CString> AttrEnum::Imp::SplitValues(const std::string& text) {
  return SplitAtCommas(CString(text.c_str()), true);
}

void AttrEnum::Imp::ThrowUnknownItem(const CString& value) {
  CString message;
  message.Format(L"[%s] is not an item of the enumeration.", value.GetString());
  throw GE3D::Exception(message);
}

void AttrEnum::Imp::UndoUnitModSTEPattributeEnum::Undo() {
  SDAI_Enum* storage = m_attr->Enum();
  if (storage == nullptr) return;
  // The current item is read before put() replaces it and is then kept in the unit, with -1 for
  // null, so the next call restores it as a redo.
  const int current = storage->is_null() ? -1 : storage->asInt();
  storage->put(m_value);
  m_value = current;
}

// ---- entity reference

AttrInst::AttrInst(Imp* imp) : AttrKindA(imp), m_impInst(imp) {}
Instance* AttrInst::GetValue() const { return m_impInst->GetValue(); }
void AttrInst::SetValue(Instance* value) { m_impInst->SetValue(value); }

// Answers for the declared type of the attribute, not for the instance it refers to, so it works
// on an unset attribute too. A domain that is no entity, such as a select, gives null.
Entity* AttrInst::GetEntity() const {
  const STEPattribute* m_stepAttr = m_imp->m_stepAttr;
  GE3D_ASSERT(m_stepAttr);
  const TypeDescriptor* domain = m_stepAttr->NonRefTypeDescriptor();
  if (domain == nullptr || domain->Type() != sdaiINSTANCE) return nullptr;
  // The cast relies on the test above: only a descriptor of type sdaiINSTANCE is an
  // EntityDescriptor.
  return RegFacadeManager::GetReg(m_imp->GetSchemaId())->FindEntity(static_cast<const EntityDescriptor*>(domain));
}

void AttrInst::Imp::RecordUndo() {
  if (m_undoMgr == nullptr) return;
  // Only the pointer to the old target is recorded, null if there was none; the instance itself is
  // not copied.
  AddUndoUnit(new UndoUnitModSTEPattributeInst(m_stepAttr, m_stepAttr->Entity()));
}

void AttrInst::Imp::SetValue(Instance* value) {
  if (value != nullptr) {
    GE3D_ASSERT(m_inst);
    // The loop check and the lookup of the target both come before RecordUndo. If either refuses
    // the value, the attribute keeps its reference and no undo unit or notice is produced.
    m_inst->AttrOwnerIF_CheckInfiniteLoops(value);
    SDAI_Application_instance* target = m_inst->AttrOwnerIF_GetSdaiInstance(value);
    GE3D_ASSERT(target);
    RecordUndo();
    m_stepAttr->Entity(target);
  } else {
    RecordUndo();
    m_stepAttr->set_null();
  }
  NotifyChanged();
}

// Null means either that no reference is set or that the attribute has no owner through which the
// wrapped instance could be found.
Instance* AttrInst::Imp::GetValue() const {
  const SDAI_Application_instance* target = m_stepAttr->Entity();
  if (target == nullptr || m_inst == nullptr) return nullptr;
  return m_inst->AttrOwnerIF_FindInstance(target);
}

void AttrInst::Imp::UndoUnitModSTEPattributeInst::Undo() {
  // The present target is saved before it is overwritten and then kept for the next call, which
  // makes the unit work for redo as well. Only pointers change places, so both instances must
  // still exist when this runs.
  SDAI_Application_instance* current = m_attr->Entity();
  m_attr->Entity(m_value);
  m_value = current;
}

// ---- BINARY

AttrBinary::AttrBinary(Imp* imp) : AttrKindA(imp), m_impBinary(imp) {}

std::vector<std::uint8_t> AttrBinary::GetValue() const { return m_impBinary->GetValue(); }
void AttrBinary::SetValue(std::vector<std::uint8_t> bytes) { m_impBinary->SetValue(std::move(bytes)); }

std::vector<std::uint8_t> AttrBinary::Imp::GetValue() const {
  Attr::CheckNotNull(this);
  const SDAI_Binary* value = m_stepAttr->Binary();
  if (value == nullptr) return {};
  // The temporary string from asStr() lives until the end of this statement, so the pointer stays
  // valid while StrToBinary reads it.
  return StrToBinary(value->asStr().c_str());
}

void AttrBinary::Imp::SetValue(std::vector<std::uint8_t> bytes) {
  RecordUndo();
  // Stored as lower-case hex text, so the bytes 0x01 and 0xab become "01ab". The leading zero is
  // kept, because GetValue counts two characters for each byte.
  if (SDAI_Binary* storage = m_stepAttr->Binary()) *storage = BinaryToStr(std::move(bytes)).GetString();
  NotifyChanged();
}

// An empty SDAI_Binary is recorded as the old value when the attribute has no binary storage.
void AttrBinary::Imp::RecordUndo() { RecordValueUndo<SDAI_Binary>(*this, SDAI_Binary()); }

}  // namespace STPIF
