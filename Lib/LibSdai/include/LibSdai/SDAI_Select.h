// SELECT values of the STEP data-access library: the select type, the type of the value held now (an entity,
// a defined type, an aggregate type) and the value.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <new>
#include <string>
#include <vector>

#include "LibSdai/ErrorDescriptor.h"
#include "LibSdai/PrimitiveType.h"
#include "LibSdai/SdaiTypes.h"

class InstMgr;
class SelectTypeDescriptor;
class TypeDescriptor;

class SDAI_Select {
 public:
  explicit SDAI_Select(const SelectTypeDescriptor* type = nullptr);
  // A deep copy of the value (strings, enumerations and aggregates are copied; an entity is referred to).
  SDAI_Select(const SDAI_Select& other);
  // Copies the value; the select type stays (it is taken over only when this select has none).
  SDAI_Select& operator=(const SDAI_Select& other);
  ~SDAI_Select();

  const SelectTypeDescriptor* SelectType() const { return m_type; }
  // The member types as the schema declares them, in declaration order (a nested select is one member).
  std::vector<const TypeDescriptor*> GetTypeDescriptors() const;
  // The type of the value held: the defined or aggregate type it was written with, or the entity of the
  // referenced instance; null when unset.
  const TypeDescriptor* CurrentUnderlyingType() const;
  // The fundamental type of the value held: sdaiINSTANCE for an entity, sdaiREAL, sdaiSTRING, ..., an aggregate
  // code for an aggregate; UNKNOWN_TYPE when unset.
  PrimitiveType ValueType() const;

  bool is_null() const { return m_current == nullptr; }
  void set_null();

  // Reads a value in exchange-file form: "NAME(value)" for a defined or aggregate type, "#n" for an instance,
  // "$" or nothing for unset. References are looked up in the instance list; without one they cannot be
  // resolved and are refused. On failure the value is unchanged and the error descriptor says why.
  Severity STEPread(std::istream& in, ErrorDescriptor* err, InstMgr* instances = nullptr, const char* utype = nullptr,
                    int addFileId = 0, const char* currSch = nullptr);
  Severity StrToVal(const char* text, ErrorDescriptor* err = nullptr, InstMgr* instances = nullptr,
                    int addFileId = 0);
  // The value in exchange-file form ("IFCLABEL('x')", "#12"); empty when unset.
  std::string asStr(const char* currSch = nullptr) const;
  void STEPwrite(std::string& out) const;

  // The value by kind; each is null (or S_INT_NULL, S_REAL_NULL) when the value is of another kind.
  SDAI_Application_instance* Entity() const;
  SDAI_Integer Integer() const;
  SDAI_Real Real() const;
  const SDAI_String* String() const;
  const SDAI_Binary* Binary() const;
  const SDAI_Enum* Enum() const;
  STEPaggregate* Aggregate() const;

  // Holds the instance (a null pointer leaves the select unset). The select's members are not checked.
  void SetEntity(SDAI_Application_instance* instance);

  void operator delete(SDAI_Select* p, std::destroying_delete_t);
  std::uint8_t& StorageFlags() { return m_flags; }
  // For the library's reader and writer: the value cell and the type of its value.
  SDAI::ValueCell& Cell() { return m_value; }
  const SDAI::ValueCell& Cell() const { return m_value; }
  const TypeDescriptor* CurrentType() const { return m_current; }
  // Releases the value and takes the type; the cell then holds the empty storage of that type's kind.
  void Reset(const TypeDescriptor* current, SDAI::ValueCell cell);

 private:
  void Release();

  const SelectTypeDescriptor* m_type;
  const TypeDescriptor* m_current = nullptr;
  SDAI::ValueCell m_value{};
  std::uint8_t m_flags = 0;
};
