// The base of the typed value tree: a property with a data pointer, a name, a null flag and the set that
// holds it. Kinds are told apart by their dynamic type.
#pragma once

#include "Lib3d/Ge3d/AbstructObject.h"
#include "LibPlatform/CString.h"

namespace PSET {

class PropertySet;

// The root of the property classes.
class Object : public ABSTRUCT::OBJECT {};

class Property : public Object {
 public:
  // A null name gives an empty one. The property starts without a parent.
  Property(void* pData, const wchar_t* name, bool bNull) : m_pData(pData), m_name(name), m_bNull(bNull) {}
  // A set deletes its children through this pointer; copying would leave two owners of a subtree.
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;

  bool IsNull() const { return m_bNull; }
  void* GetData() const { return m_pData; }
  const CString& GetName() const { return m_name; }
  PropertySet* GetParent() const { return m_pParent; }

  void* m_pData;                     // the object the value came from; never used or freed here
  CString m_name;                    // empty for many command parameters
  bool m_bNull;                      // true when the value is unset
  PropertySet* m_pParent = nullptr;  // the set that holds the property; not owning
};

}  // namespace PSET
