// One attribute of an instance: its descriptor and its value.
#include "LibSdai/STEPattribute.h"

#include <istream>
#include <iterator>

#include "LibSdai/SDAI_Application_instance.h"
#include "ValueCodec.h"

namespace SDAI {
// Gives typed access to the one value of an attribute, whose descriptor kind decides which member
// of m_value is in use. The accessors without arguments hand out that member, or null when the
// attribute is derived or of another kind, and the setters build on them. Text goes through
// StrToVal, which parses, binds into temporary storage and copies the result over only on success.
// Its error text is left in LastReadError and is not returned.
std::string& LastReadError();
}

namespace {
using SDAI::ValueKind;

// Boolean and logical values are kept in the same m_value.enumeration member as other
// enumerations, so Enum serves all three kinds.
bool IsEnumKind(ValueKind k) {
  return k == ValueKind::Enumeration || k == ValueKind::Boolean || k == ValueKind::Logical;
}
}  // namespace

bool STEPattribute::is_null() const { return SDAI::IsNullValue(Kind(), m_value); }

Severity STEPattribute::set_null() {
  SDAI::SetNullValue(Kind(), m_value);
  return SEVERITY_NULL;
}

// Points into the attribute's own cell, so the pointer is good only as long as the attribute's
// storage is.
SDAI_Integer* STEPattribute::Integer() {
  return (!IsDerived() && Kind() == ValueKind::Integer) ? &m_value.integer : nullptr;
}
SDAI_Real* STEPattribute::Real() {
  // Real and Number share the real member, which is why Number can simply forward here.
  return (!IsDerived() && (Kind() == ValueKind::Real || Kind() == ValueKind::Number)) ? &m_value.real : nullptr;
}
SDAI_Number* STEPattribute::Number() { return Real(); }
SDAI_String* STEPattribute::String() {
  return (!IsDerived() && Kind() == ValueKind::String) ? m_value.string : nullptr;
}
SDAI_Binary* STEPattribute::Binary() {
  return (!IsDerived() && Kind() == ValueKind::Binary) ? m_value.binary : nullptr;
}
SDAI_Enum* STEPattribute::Enum() { return (!IsDerived() && IsEnumKind(Kind())) ? m_value.enumeration : nullptr; }
SDAI_BOOLEAN* STEPattribute::Boolean() {
  // The cast relies on the kind: the object behind a Boolean attribute must have been made as an
  // SDAI_BOOLEAN.
  return (!IsDerived() && Kind() == ValueKind::Boolean) ? static_cast<SDAI_BOOLEAN*>(m_value.enumeration) : nullptr;
}
SDAI_LOGICAL* STEPattribute::Logical() {
  return (!IsDerived() && Kind() == ValueKind::Logical) ? static_cast<SDAI_LOGICAL*>(m_value.enumeration) : nullptr;
}
STEPaggregate* STEPattribute::Aggregate() {
  return (!IsDerived() && Kind() == ValueKind::Aggregate) ? m_value.aggregate : nullptr;
}
SDAI_Select* STEPattribute::Select() {
  return (!IsDerived() && Kind() == ValueKind::Select) ? m_value.select : nullptr;
}
SDAI_Application_instance* STEPattribute::Entity() const {
  // A reference not yet resolved holds a marker and no instance, so callers see null until it is
  // resolved.
  if (IsDerived() || Kind() != ValueKind::Entity || SDAI::IsPendingRef(m_value.instance)) return nullptr;
  return m_value.instance;
}

Severity STEPattribute::Integer(const SDAI_Integer* value) {
  SDAI_Integer* p = Integer();
  // A wrong kind, a derived attribute and a null argument all count as misuse and leave the value
  // as it was. To clear a value, use set_null.
  if (p == nullptr || value == nullptr) return SEVERITY_BUG;
  *p = *value;
  return SEVERITY_NULL;
}
Severity STEPattribute::Real(const SDAI_Real* value) {
  SDAI_Real* p = Real();
  if (p == nullptr || value == nullptr) return SEVERITY_BUG;
  *p = *value;
  return SEVERITY_NULL;
}
Severity STEPattribute::Number(const SDAI_Number* value) { return Real(value); }
Severity STEPattribute::String(const SDAI_String* value) {
  SDAI_String* p = String();
  if (p == nullptr || value == nullptr) return SEVERITY_BUG;
  *p = *value;
  return SEVERITY_NULL;
}
Severity STEPattribute::Binary(const SDAI_Binary* value) {
  SDAI_Binary* p = Binary();
  if (p == nullptr || value == nullptr) return SEVERITY_BUG;
  *p = *value;
  return SEVERITY_NULL;
}
Severity STEPattribute::Enum(const SDAI_Enum* value) {
  SDAI_Enum* p = Enum();
  if (p == nullptr || value == nullptr) return SEVERITY_BUG;
  // Passes the item number only, so the attribute's object keeps its own enumeration type; the
  // number must mean the same item in both.
  p->put(value->asInt());
  return SEVERITY_NULL;
}
Severity STEPattribute::Boolean(const SDAI_BOOLEAN* value) {
  SDAI_BOOLEAN* p = Boolean();
  if (p == nullptr || value == nullptr) return SEVERITY_BUG;
  p->put(value->asInt());
  return SEVERITY_NULL;
}
Severity STEPattribute::Logical(const SDAI_LOGICAL* value) {
  SDAI_LOGICAL* p = Logical();
  if (p == nullptr || value == nullptr) return SEVERITY_BUG;
  p->put(value->asInt());
  return SEVERITY_NULL;
}
Severity STEPattribute::Aggregate(const STEPaggregate* value) {
  STEPaggregate* p = Aggregate();
  if (p == nullptr || value == nullptr) return SEVERITY_BUG;
  *p = *value;
  return SEVERITY_NULL;
}
Severity STEPattribute::Select(const SDAI_Select* value) {
  SDAI_Select* p = Select();
  if (p == nullptr || value == nullptr) return SEVERITY_BUG;
  *p = *value;
  return SEVERITY_NULL;
}
// Stores the pointer itself and copies no instance. Unlike the other setters it accepts null,
// which leaves the attribute without a reference.
Severity STEPattribute::Entity(SDAI_Application_instance* instance) {
  if (IsDerived() || Kind() != ValueKind::Entity) return SEVERITY_BUG;
  m_value.instance = instance;
  return SEVERITY_NULL;
}

std::string STEPattribute::asStr(const char* currSch) const {
  (void)currSch;
  // The asterisk appears only while a derived attribute holds no value; one that does hold a value
  // shows it. STEPwrite follows the same rule.
  if (IsDerived() && is_null()) return "*";
  return SDAI::ValueText(Kind(), m_value);
}

void STEPattribute::STEPwrite(std::string& out) const {
  if (IsDerived() && is_null()) {
    out.push_back('*');
    return;
  }
  SDAI::WriteValue(out, Kind(), m_value, nullptr);
}

Severity STEPattribute::StrToVal(const char* text, InstMgr* instances, int addFileId) {
  SDAI::Arena scratch(4096);
  SDAI::RawValue raw;
  std::string error;
  if (!SDAI::ParseValueText(text == nullptr ? "" : text, raw, scratch, error)) {
    SDAI::LastReadError() = error;
    return SEVERITY_WARNING;
  }
  if (IsDerived()) {
    // Both * and $ are accepted for a derived attribute and change nothing.
    if (raw.kind == SDAI::RawKind::Derived || raw.kind == SDAI::RawKind::Null) return SEVERITY_NULL;
    SDAI::LastReadError() = std::string("the attribute ") + Name() + " is derived and takes no value";
    return SEVERITY_WARNING;
  }
  if (raw.kind == SDAI::RawKind::Derived) {
    SDAI::LastReadError() = "'*' stands for a derived value, and the attribute is not derived";
    return SEVERITY_WARNING;
  }
  // Read into fresh storage, then copy the value over: a failure changes nothing, and the storage objects
  // that callers hold stay the same.
  const ValueKind kind = Kind();
  // Built from the same domain type as the attribute's own storage, so that CopyValue finds both
  // cells of one kind.
  SDAI::ValueCell fresh = SDAI::MakeStorage(m_desc->DomainType(), nullptr);
  SDAI::BindState st;
  st.instances = instances;
  st.addFileId = addFileId;
  const bool ok = SDAI::BindValue(raw, m_desc->DomainType(), fresh, st);
  if (ok) SDAI::CopyValue(kind, fresh, m_value);
  // Runs on failure as well, since a binding that stopped halfway still leaves storage to release.
  // It must come after the copy, which reads from it.
  SDAI::DestroyStorage(kind, fresh);
  if (!ok) {
    SDAI::LastReadError() = st.error;
    return SEVERITY_WARNING;
  }
  return SEVERITY_NULL;
}

Severity STEPattribute::STEPread(std::istream& in, InstMgr* instances, int addFileId, const char* currSch,
                                 bool strict) {
  (void)currSch;
  (void)strict;
  // Reads everything left in the stream as the text of this one value.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return StrToVal(text.c_str(), instances, addFileId);
}

// One text shared by whatever attributes and aggregate elements are read, so fetch it right after
// a failure. StrToVal does not clear it on success, so check the returned severity first.
const std::string& STEPattribute::LastError() { return SDAI::LastReadError(); }
