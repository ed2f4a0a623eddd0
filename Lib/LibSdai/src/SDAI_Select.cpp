// SELECT values of the STEP data-access library.
#include "LibSdai/SDAI_Select.h"

#include <istream>
#include <iterator>

#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/SelectTypeDescriptor.h"
#include "ValueCodec.h"

namespace SDAI {

// Holds one value of a SELECT type as a pair: m_current tells which type the cell m_value holds.
// The address of the descriptor returned here marks an entity reference, which the select does not
// own; storage for other types is its own and goes back in Release. New values are installed
// through Reset, which releases the old one first. Getters check the current type before they read
// the cell, and text passes through StrToVal on the way in and WriteSelect on the way out.
const TypeDescriptor* EntityValueType() {
  static const TypeDescriptor kEntityValue;
  return &kEntityValue;
}

// The detail of the last failed read of a value on this thread (STEPattribute::LastError and the others).
std::string& LastReadError() {
  thread_local std::string error;
  return error;
}

}  // namespace SDAI

SDAI_Select::SDAI_Select(const SelectTypeDescriptor* type) : m_type(type) { m_value.bits = 0; }

SDAI_Select::SDAI_Select(const SDAI_Select& other) : m_type(other.m_type) {
  m_value.bits = 0;
  *this = other;
}

SDAI_Select& SDAI_Select::operator=(const SDAI_Select& other) {
  if (this == &other) return *this;
  if (m_type == nullptr) m_type = other.m_type;
  const TypeDescriptor* current = other.m_current;
  if (current == nullptr) {
    set_null();
    return *this;
  }
  SDAI::ValueCell cell;
  if (current == SDAI::EntityValueType()) {
    // The instance is shared between both selects; only the pointer is copied.
    cell.instance = other.m_value.instance;
  } else {
    // Other values get storage of their own. It is filled before Reset drops the old value, so an
    // exception thrown while copying leaves this select unchanged.
    cell = SDAI::MakeStorage(current, nullptr);
    SDAI::CopyValue(current->Kind(), other.m_value, cell);
  }
  Reset(current, cell);
  return *this;
}

SDAI_Select::~SDAI_Select() { Release(); }

void SDAI_Select::Release() {
  // The entity marker is skipped because its cell points to an instance owned elsewhere.
  if (m_current != nullptr && m_current != SDAI::EntityValueType()) SDAI::DestroyStorage(m_current->Kind(), m_value);
  m_value.bits = 0;
  // Clearing the type makes a repeated Release do nothing, which the destructor needs after
  // set_null.
  m_current = nullptr;
}

void SDAI_Select::Reset(const TypeDescriptor* current, SDAI::ValueCell cell) {
  Release();
  m_current = current;
  m_value = cell;
}

void SDAI_Select::set_null() { Release(); }

std::vector<const TypeDescriptor*> SDAI_Select::GetTypeDescriptors() const {
  if (m_type == nullptr) return {};
  return m_type->Elements();
}

const TypeDescriptor* SDAI_Select::CurrentUnderlyingType() const {
  // For an entity the answer is the descriptor of the instance itself, not the marker; it is null
  // while the reference is pending.
  if (m_current == SDAI::EntityValueType()) {
    const SDAI_Application_instance* inst = Entity();
    return inst != nullptr ? inst->eDesc : nullptr;
  }
  return m_current;
}

PrimitiveType SDAI_Select::ValueType() const {
  if (m_current == nullptr) return UNKNOWN_TYPE;
  // The marker has to be tested before NonRefType is asked, as it is a default-made descriptor
  // that describes no real type.
  if (m_current == SDAI::EntityValueType()) return sdaiINSTANCE;
  return m_current->NonRefType();
}

SDAI_Application_instance* SDAI_Select::Entity() const {
  // A pending reference is not yet a usable instance pointer, so it is reported as no entity.
  if (m_current != SDAI::EntityValueType() || SDAI::IsPendingRef(m_value.instance)) return nullptr;
  return m_value.instance;
}

SDAI_Integer SDAI_Select::Integer() const {
  // The marker is excluded explicitly, so that an instance pointer in the cell is never read as an
  // integer.
  return SDAI::KindOf(m_current) == SDAI::ValueKind::Integer && m_current != SDAI::EntityValueType()
             ? m_value.integer
             : S_INT_NULL;
}

SDAI_Real SDAI_Select::Real() const {
  const SDAI::ValueKind k = SDAI::KindOf(m_current);
  // NUMBER values are held in the real member as well, so both kinds are read from there.
  return (k == SDAI::ValueKind::Real || k == SDAI::ValueKind::Number) ? m_value.real : S_REAL_NULL;
}

const SDAI_String* SDAI_Select::String() const {
  return SDAI::KindOf(m_current) == SDAI::ValueKind::String ? m_value.string : nullptr;
}

const SDAI_Binary* SDAI_Select::Binary() const {
  return SDAI::KindOf(m_current) == SDAI::ValueKind::Binary ? m_value.binary : nullptr;
}

const SDAI_Enum* SDAI_Select::Enum() const {
  const SDAI::ValueKind k = SDAI::KindOf(m_current);
  // The three kinds share one pointer member, since BOOLEAN and LOGICAL values are handled as
  // SDAI_Enum.
  return (k == SDAI::ValueKind::Enumeration || k == SDAI::ValueKind::Boolean || k == SDAI::ValueKind::Logical)
             ? m_value.enumeration
             : nullptr;
}

STEPaggregate* SDAI_Select::Aggregate() const {
  return SDAI::KindOf(m_current) == SDAI::ValueKind::Aggregate ? m_value.aggregate : nullptr;
}

void SDAI_Select::SetEntity(SDAI_Application_instance* instance) {
  // A null instance means unset, so the entity marker is not stored with a null pointer by this
  // method.
  if (instance == nullptr) {
    set_null();
    return;
  }
  SDAI::ValueCell cell;
  cell.instance = instance;
  Reset(SDAI::EntityValueType(), cell);
}

Severity SDAI_Select::StrToVal(const char* text, ErrorDescriptor* err, InstMgr* instances, int addFileId) {
  // The parsed raw value may point into this arena, so it must live until binding is done.
  SDAI::Arena scratch(4096);
  SDAI::RawValue raw;
  std::string error;
  SDAI::BindState st;
  st.instances = instances;
  st.addFileId = addFileId;
  if (SDAI::ParseValueText(text == nullptr ? "" : text, raw, scratch, error)) {
    // Read into a copy, so that a failure leaves the value as it was.
    SDAI_Select value(m_type);
    if (SDAI::BindSelect(raw, value, st)) {
      *this = value;
      return SEVERITY_NULL;
    }
    error = st.error;
  }
  // Recorded even when the caller passes no err, and left alone by a successful read.
  SDAI::LastReadError() = error;
  if (err != nullptr) {
    err->GreaterSeverity(SEVERITY_WARNING);
    err->AppendToDetailMsg(error + "\n");
  }
  return SEVERITY_WARNING;
}

Severity SDAI_Select::STEPread(std::istream& in, ErrorDescriptor* err, InstMgr* instances, const char* utype,
                               int addFileId, const char* currSch) {
  (void)currSch;
  // Takes everything up to the end of the stream, so nothing is left for a following read.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // With utype "A" the text "5." becomes "A(5.)". Text with a parenthesis, a reference such as
  // "#12" and "$" go on unchanged, since they need no type name.
  if (utype != nullptr && *utype != '\0' && !text.empty() && text.find('(') == std::string::npos &&
      text[0] != '#' && text[0] != '$') {
    // The caller names the type of an untyped value.
    text = std::string(utype) + "(" + text + ")";
  }
  return StrToVal(text.c_str(), err, instances, addFileId);
}

std::string SDAI_Select::asStr(const char* currSch) const {
  (void)currSch;
  // An unset select gives empty text here, before WriteSelect is asked.
  if (m_current == nullptr) return std::string();
  std::string out;
  SDAI::WriteSelect(out, *this, nullptr);
  return out;
}

void SDAI_Select::STEPwrite(std::string& out) const { SDAI::WriteSelect(out, *this, nullptr); }

void SDAI_Select::operator delete(SDAI_Select* p, std::destroying_delete_t) {
  // The arena flag is saved first, because the destructor ends the life of the object that holds
  // it.
  const bool arena = (p->m_flags & SDAI::StorageFlag::kArena) != 0;
  p->~SDAI_Select();
  if (!arena) ::operator delete(p);
}
