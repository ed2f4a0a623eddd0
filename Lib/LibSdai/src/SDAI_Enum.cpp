// ENUMERATION, BOOLEAN and LOGICAL values of the STEP data-access library.
#include "LibSdai/SDAI_Enum.h"

#include "LibSdai/EnumTypeDescriptor.h"
#include "LibSdai/NameHash.h"

namespace {

// The name without its dots and surrounding blanks.
std::string_view ItemName(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  // Dots come off only as a pair: " .T. " gives "T", while ".T" and a single "." stay as they are.
  if (name.size() >= 2 && name.front() == '.' && name.back() == '.') name = name.substr(1, name.size() - 2);
  return name;
}

}  // namespace

SDAI_Enum::SDAI_Enum(const EnumTypeDescriptor* type, int value) : m_type(type), m_value(-1) { SDAI_Enum::put(value); }

// The flags start at 0 instead of being copied: they tell where an object lies, and a heap copy
// marked as arena memory would not be freed on delete.
SDAI_Enum::SDAI_Enum(const SDAI_Enum& other) : m_type(other.m_type), m_value(other.m_value), m_flags(0) {}

SDAI_Enum& SDAI_Enum::operator=(const SDAI_Enum& other) {
  // An object that already has a type keeps it and takes over the number alone. Its flags stay
  // too, since its memory has not changed.
  if (m_type == nullptr) m_type = other.m_type;
  m_value = other.m_value;
  return *this;
}

int SDAI_Enum::no_elements() const { return m_type == nullptr ? 0 : static_cast<int>(m_type->Elements().size()); }

const char* SDAI_Enum::element_at(int n) const {
  // Gives an empty text, not null, for an index outside the items or when there is no type.
  if (m_type == nullptr || n < 0 || n >= no_elements()) return "";
  return m_type->Elements()[static_cast<std::size_t>(n)].c_str();
}

int SDAI_Enum::asInt() const { return m_value; }

// A number outside the items unsets the value: with 3 items, 2 is kept and 3 becomes -1. Without a
// type there are no items, so the result is -1.
void SDAI_Enum::put(int value) { m_value = (value >= 0 && value < no_elements()) ? value : -1; }

bool SDAI_Enum::put(std::string_view name) {
  if (m_type == nullptr) return false;
  const int n = m_type->FindElement(ItemName(name));
  // An unknown name leaves the value as it was, unlike an unknown number, which unsets it.
  if (n < 0) return false;
  m_value = n;
  return true;
}

std::string SDAI_Enum::asStr() const { return m_value < 0 ? std::string() : std::string(element_at(m_value)); }

void SDAI_Enum::STEPwrite(std::string& out) const {
  if (m_value < 0) {
    out.push_back('$');
    return;
  }
  out.push_back('.');
  out.append(element_at(m_value));
  out.push_back('.');
}

Severity SDAI_Enum::StrToVal(const char* text, ErrorDescriptor* err) {
  const std::string_view name = ItemName(text == nullptr ? "" : text);
  // Blank text and "$" both mean unset and count as success. The blanks are already gone here, so
  // " $ " is recognised too.
  if (name.empty() || name == "$") {
    set_null();
    return SEVERITY_NULL;
  }
  if (put(name)) return SEVERITY_NULL;
  // The value is still the previous one at this point; the message is optional, but the warning is
  // returned either way.
  if (err != nullptr) {
    err->GreaterSeverity(SEVERITY_WARNING);
    std::string message = "'";
    message.append(name).append("' is not an item of the enumeration.\n");
    err->AppendToDetailMsg(message);
  }
  return SEVERITY_WARNING;
}

void SDAI_Enum::operator delete(SDAI_Enum* p, std::destroying_delete_t) {
  // Must be read before the destructor ends the object's life.
  const bool arena = (p->m_flags & SDAI::StorageFlag::kArena) != 0;
  p->~SDAI_Enum();
  if (!arena) ::operator delete(p);
}

// BOOLEAN

const char* SDAI_BOOLEAN::element_at(int n) const {
  switch (n) {
    case 0:
      return "F";
    case 1:
      return "T";
    default:
      return "";
  }
}

// BOOLEAN has its own fixed items, 0 for false and 1 for true, so no type descriptor is needed;
// other numbers unset it.
void SDAI_BOOLEAN::put(int value) { m_value = (value == 0 || value == 1) ? value : -1; }

bool SDAI_BOOLEAN::put(std::string_view name) {
  // Short and long names are accepted in either case, with or without dots: ".t." and "True" both
  // give 1.
  name = ItemName(name);
  if (SDAI::EqualsNoCase(name, "T") || SDAI::EqualsNoCase(name, "TRUE")) {
    m_value = 1;
  } else if (SDAI::EqualsNoCase(name, "F") || SDAI::EqualsNoCase(name, "FALSE")) {
    m_value = 0;
  } else {
    return false;
  }
  return true;
}

std::string SDAI_BOOLEAN::asStr() const {
  if (m_value < 0) return std::string();
  // This is the long name without dots, while STEPwrite puts out ".T." or ".F.".
  return m_value == 1 ? "TRUE" : "FALSE";
}

void SDAI_BOOLEAN::STEPwrite(std::string& out) const {
  if (m_value < 0) out.push_back('$');
  else out.append(m_value == 1 ? ".T." : ".F.");
}

// LOGICAL

const char* SDAI_LOGICAL::element_at(int n) const {
  switch (n) {
    case 0:
      return "F";
    case 1:
      return "T";
    // Unknown has number 3, not 2, so a loop over consecutive numbers meets a gap with an empty
    // name at 2.
    case 3:
      return "U";
    default:
      return "";
  }
}

// The gap at 2 holds here as well: put(2) unsets the value.
void SDAI_LOGICAL::put(int value) { m_value = (value == 0 || value == 1 || value == 3) ? value : -1; }

bool SDAI_LOGICAL::put(std::string_view name) {
  name = ItemName(name);
  if (SDAI::EqualsNoCase(name, "T") || SDAI::EqualsNoCase(name, "TRUE")) {
    m_value = 1;
  } else if (SDAI::EqualsNoCase(name, "F") || SDAI::EqualsNoCase(name, "FALSE")) {
    m_value = 0;
  } else if (SDAI::EqualsNoCase(name, "U") || SDAI::EqualsNoCase(name, "UNKNOWN")) {
    m_value = 3;
  } else {
    return false;
  }
  return true;
}

std::string SDAI_LOGICAL::asStr() const {
  switch (m_value) {
    // The dots are part of this text, unlike in BOOLEAN, and STEPwrite relies on them.
    case 0:
      return ".F.";
    case 1:
      return ".T.";
    case 3:
      return ".U.";
    default:
      return std::string();
  }
}

void SDAI_LOGICAL::STEPwrite(std::string& out) const {
  const std::string text = asStr();
  // Empty text stands for the unset value, which is written as "$".
  if (text.empty()) out.push_back('$');
  else out.append(text);
}
