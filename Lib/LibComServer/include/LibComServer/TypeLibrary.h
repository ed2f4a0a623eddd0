// The automation type library "Kestrel": the interfaces an automation client sees, their members in vtable order
// with dispatch identifiers, parameter names, directions and types, the enumerations and the creatable classes.
//
// The table is one XML document (res/Kestrel.typelib.xml) embedded as the resource TYPELIB 1. Slots and dispatch
// identifiers are computed from its order:
// - an interface's vtable is IUnknown (slots 0-2), IDispatch (3-6), the members of each base in turn, then its own
//   members; its first own slot is the slot after the last of its base;
// - a member's DISPID is the interface's base (0x60020000 for an interface deriving from IDispatch directly,
//   0x60030000 one level further down ...) plus its 0-based position among the interface's own members, a get and
//   a put counting as two positions and the put taking the DISPID of the get before it; an explicit DispId wins.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LibPlatform/CString.h"
#include "LibPlatform/Variant.h"

namespace LibComServer {

enum class MemberKind { PropertyGet, PropertyPut, Method };
enum class ParamDir { In, Out, OutRetval };

struct TypeParam {
  CString name;  // empty for the value of a put
  ParamDir dir = ParamDir::In;
  // The type as the library writes it: an out parameter with its pointer ("BSTR*"), the out-retval as the
  // client receives it ("BSTR", "ISTEPTypeDesc*").
  CString type;
};

struct TypeMember {
  CString name;
  MemberKind kind = MemberKind::Method;
  DISPID dispid = 0;
  int slot = 0;  // vtable slot
  bool restricted = false;
  bool uiDefault = false;         // the user-interface default member (every collection's Item)
  CString directReturn;           // a type returned in place of HRESULT ("VARIANT_BOOL"), or empty
  std::vector<TypeParam> params;  // the out-retval, when there is one, last

  // The out-retval parameter, or null.
  const TypeParam* Retval() const;
};

struct TypeInterface {
  CString name;
  IID iid;
  CString base;   // "IDispatch" or an interface of the library
  int level = 1;  // 1 for an interface deriving from IDispatch directly
  int firstSlot = 7;
  DISPID dispidBase = 0;
  std::vector<TypeMember> members;  // its own, in vtable order
};

struct TypeEnumValue {
  CString name;
  LONG value = 0;
};

struct TypeEnum {
  CString name;
  std::vector<TypeEnumValue> values;
};

struct TypeCoClass {
  CString name;
  CLSID clsid;
  CString defaultInterface;
  bool classFactory = true;  // a class object is published for it
  CString help;
};

class TypeLibrary {
 public:
  // Reads a table; a malformed one (unknown base or type, a put without its get, a repeated name or identifier)
  // fails an assertion naming what is wrong.
  static std::unique_ptr<TypeLibrary> Read(const char* xml);
  // The embedded table, read at the first call.
  static const TypeLibrary& Get();

  const TypeInterface* FindInterface(const CString& name) const;
  const TypeInterface* FindInterface(REFIID iid) const;
  const TypeCoClass* FindCoClass(const CString& name) const;
  const TypeEnum* FindEnum(const CString& name) const;
  // The interface and its bases, the base first.
  std::vector<const TypeInterface*> Lineage(const TypeInterface& iface) const;

  CString m_name;
  GUID m_libid;
  WORD m_major = 0;
  WORD m_minor = 0;
  LCID m_lcid = 0;
  std::vector<TypeEnum> m_enums;
  std::vector<TypeInterface> m_interfaces;
  std::vector<TypeCoClass> m_coclasses;
};

// The braced text of a GUID.
CString GuidText(REFGUID guid);

// The C++ declarations of the table (LibComServer/generated/Interfaces.h): the enumerations, the identifiers and one
// abstract class per interface with its members in vtable order. Tools/ComTypeGen writes it; a test keeps the
// committed header current.
std::string GenerateInterfaceHeader(const TypeLibrary& library);
// The late-bound calls of the table (src/generated/Dispatch.cpp): per interface a function that calls the member of
// a vtable slot with the arguments of a DispCall, and FindMemberCaller over them. Tools/ComTypeGen writes it; a
// test keeps the committed source current.
std::string GenerateDispatchSource(const TypeLibrary& library);
// Recording objects of every interface for the tests of late binding (tests/generated/RecordingObjects.h): each
// member records its name and in values and fills its outs from its slot.
std::string GenerateRecordingHeader(const TypeLibrary& library);

}  // namespace LibComServer
