// The property kinds that carry one plain value: numbers, texts, enumerations, references, colours and
// times. The kinds UInt, Color and DateTime are not built by the system itself; readers test for them.
#pragma once

#include <cstdint>
#include <vector>

#include "LibPlatform/WinTypes.h"
#include "Lib3d/Pset/Property.h"

namespace PSET {

class PropertyInt : public Property {
 public:
  PropertyInt(void* pData, const wchar_t* name, std::int32_t value) : Property(pData, name, false), m_value(value) {}
  // A null integer (value 0).
  PropertyInt(void* pData, const wchar_t* name) : Property(pData, name, true) {}
  std::int32_t GetValue() const { return m_value; }
  std::int32_t m_value = 0;
};

class PropertyBool : public Property {
 public:
  PropertyBool(void* pData, const wchar_t* name, bool value) : Property(pData, name, false), m_value(value) {}
  PropertyBool(void* pData, const wchar_t* name, bool bNull, bool value)
      : Property(pData, name, bNull), m_value(value) {}
  bool GetValue() const { return m_value; }
  bool m_value;
};

// A STEP LOGICAL value as the STEP layer codes it (0 false, 1 true, others unknown).
class PropertyLogical : public Property {
 public:
  PropertyLogical(void* pData, const wchar_t* name, std::int32_t value)
      : Property(pData, name, false), m_value(value) {}
  PropertyLogical(void* pData, const wchar_t* name, bool bNull, std::int32_t value)
      : Property(pData, name, bNull), m_value(value) {}
  std::int32_t GetValue() const { return m_value; }
  std::int32_t m_value;
};

class PropertyReal : public Property {
 public:
  PropertyReal(void* pData, const wchar_t* name, double value) : Property(pData, name, false), m_value(value) {}
  PropertyReal(void* pData, const wchar_t* name, bool bNull, double value)
      : Property(pData, name, bNull), m_value(value) {}
  double GetValue() const { return m_value; }
  double m_value;
};

class PropertyStr : public Property {
 public:
  // A null text gives an empty one.
  PropertyStr(void* pData, const wchar_t* name, const wchar_t* value) : Property(pData, name, false), m_value(value) {}
  // A null property with the empty text.
  PropertyStr(void* pData, const wchar_t* name) : Property(pData, name, true) {}
  const CString& GetValue() const { return m_value; }
  CString m_value;
};

// The current value items first, then the items the enumeration allows.
class PropertyEnum : public Property {
 public:
  PropertyEnum(void* pData, const wchar_t* name, std::vector<CString> values, std::vector<CString> items)
      : Property(pData, name, false), m_values(std::move(values)), m_items(std::move(items)) {}
  const std::vector<CString>& GetValues() const { return m_values; }
  const std::vector<CString>& GetItems() const { return m_items; }
  std::vector<CString> m_values;
  std::vector<CString> m_items;
};

// A reference to another object, not owned.
class PropertyPtr : public Property {
 public:
  PropertyPtr(void* pData, const wchar_t* name, void* value) : Property(pData, name, false), m_value(value) {}
  PropertyPtr(void* pData, const wchar_t* name) : Property(pData, name, true) {}
  void* GetValue() const { return m_value; }
  void* m_value = nullptr;
};

class PropertyUInt : public Property {
 public:
  PropertyUInt(void* pData, const wchar_t* name, std::uint64_t value) : Property(pData, name, false), m_value(value) {}
  std::uint64_t GetValue() const { return m_value; }
  std::uint64_t m_value;
};

// A colour as 0x00BBGGRR.
class PropertyColor : public Property {
 public:
  PropertyColor(void* pData, const wchar_t* name, COLORREF value) : Property(pData, name, false), m_value(value) {}
  COLORREF GetValue() const { return m_value; }
  COLORREF m_value;
};

// A calendar time in seconds since 1970.
class PropertyDateTime : public Property {
 public:
  PropertyDateTime(void* pData, const wchar_t* name, std::int64_t value)
      : Property(pData, name, false), m_value(value) {}
  std::int64_t GetValue() const { return m_value; }
  std::int64_t m_value;
};

}  // namespace PSET
