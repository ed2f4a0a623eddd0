// ENUMERATION values of the STEP data-access library, with BOOLEAN and LOGICAL as enumerations of their own:
// an item number and the enumeration type that names the items.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>

#include "LibSdai/ErrorDescriptor.h"
#include "LibSdai/SdaiTypes.h"

class EnumTypeDescriptor;

class SDAI_Enum {
 public:
  // Unset, or the item of that number.
  explicit SDAI_Enum(const EnumTypeDescriptor* type = nullptr, int value = -1);
  SDAI_Enum(const SDAI_Enum& other);
  // Copies the value; the type stays (it is taken over only when this value has none).
  SDAI_Enum& operator=(const SDAI_Enum& other);
  virtual ~SDAI_Enum() = default;

  const EnumTypeDescriptor* EnumType() const { return m_type; }
  virtual int no_elements() const;
  // Item name in capitals, without dots; empty for a number outside the items.
  virtual const char* element_at(int n) const;

  // The item number; an unset value gives -1 (BOOLEAN and LOGICAL: 2).
  virtual int asInt() const;
  bool is_null() const { return m_value < 0; }
  void set_null() { m_value = -1; }
  // Selects the item of that number; any number outside the items leaves the value unset.
  virtual void put(int value);
  // Selects the item of that name (any case, with or without the dots). False, and nothing changed, for a name
  // the enumeration does not have.
  virtual bool put(std::string_view name);

  // The program's text of the value: the item name; empty when unset.
  virtual std::string asStr() const;
  // The exchange-file text: ".ITEM.", or "$" when unset.
  virtual void STEPwrite(std::string& out) const;
  // Reads an item name (as put) and reports an unknown one in the error descriptor.
  Severity StrToVal(const char* text, ErrorDescriptor* err = nullptr);

  virtual SDAI_Enum* Clone() const { return new SDAI_Enum(*this); }

  void operator delete(SDAI_Enum* p, std::destroying_delete_t);
  std::uint8_t& StorageFlags() { return m_flags; }

 protected:
  const EnumTypeDescriptor* m_type;
  std::int32_t m_value;  // -1: unset
  std::uint8_t m_flags = 0;
};

// BOOLEAN: 0 false, 1 true; unset reads as 2. Its text is "TRUE" or "FALSE".
class SDAI_BOOLEAN : public SDAI_Enum {
 public:
  SDAI_BOOLEAN() : SDAI_Enum(nullptr, -1) {}
  explicit SDAI_BOOLEAN(int value) : SDAI_Enum(nullptr, -1) { put(value); }
  explicit SDAI_BOOLEAN(const char* text) : SDAI_Enum(nullptr, -1) {
    if (text != nullptr) put(std::string_view(text));
  }
  SDAI_BOOLEAN(const SDAI_BOOLEAN&) = default;
  SDAI_BOOLEAN& operator=(const SDAI_BOOLEAN&) = default;

  int no_elements() const override { return 2; }
  const char* element_at(int n) const override;
  int asInt() const override { return m_value < 0 ? 2 : m_value; }
  void put(int value) override;
  bool put(std::string_view name) override;
  std::string asStr() const override;
  void STEPwrite(std::string& out) const override;
  SDAI_Enum* Clone() const override { return new SDAI_BOOLEAN(*this); }
  operator bool() const { return m_value == 1; }  // NOLINT
};

// LOGICAL: 0 false, 1 true, 2 unset, 3 unknown (".U." in a file). Its text is ".F.", ".T." or ".U.".
class SDAI_LOGICAL : public SDAI_Enum {
 public:
  SDAI_LOGICAL() : SDAI_Enum(nullptr, -1) {}
  explicit SDAI_LOGICAL(int value) : SDAI_Enum(nullptr, -1) { put(value); }
  // A null pointer gives an unset value.
  explicit SDAI_LOGICAL(const char* text) : SDAI_Enum(nullptr, -1) {
    if (text != nullptr) put(std::string_view(text));
  }
  SDAI_LOGICAL(const SDAI_LOGICAL&) = default;
  SDAI_LOGICAL& operator=(const SDAI_LOGICAL&) = default;

  int no_elements() const override { return 4; }
  const char* element_at(int n) const override;
  int asInt() const override { return m_value < 0 ? 2 : m_value; }
  void put(int value) override;
  bool put(std::string_view name) override;
  std::string asStr() const override;
  void STEPwrite(std::string& out) const override;
  SDAI_Enum* Clone() const override { return new SDAI_LOGICAL(*this); }
};
