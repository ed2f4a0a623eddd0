// Late binding over the type library: a member found by name (any letter case) or by dispatch identifier and
// call kind, its arguments converted to the declared types, and the call made on the object's own interface.
//
// The call itself is generated from the table (src/generated/Dispatch.cpp, written by Tools/ComTypeGen): one
// function per interface that calls the member of a vtable slot with the arguments a DispCall holds.
#pragma once

#include <cstdint>
#include <vector>

#include "LibComServer/TypeLibrary.h"
#include "LibPlatform/Variant.h"

// The type information of one interface of the library, as an automation object hands it out.
class ITypeInfo : public IUnknown {
 public:
  // The interface it describes.
  virtual const LibComServer::TypeInterface& GetInterface() const = 0;
  // The DISPID of names[0] among the members of the interface and its bases (any letter case), then the
  // positions of the parameter names names[1..]; DISP_E_UNKNOWNNAME with DISPID_UNKNOWN for a name not found.
  virtual HRESULT GetIDsOfNames(OLECHAR** names, UINT count, DISPID* dispids) = 0;
  // Calls the member on instance, which is the object as a pointer to this interface.
  virtual HRESULT Invoke(void* instance, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, UINT* argError) = 0;

 protected:
  ~ITypeInfo() = default;
};

namespace LibComServer {

// The parameter types of the library as they travel in a VARIANT: texts, integers and enumerations, reals,
// booleans, any value, objects of an interface of the library, and IUnknown.
enum class ArgKind { Bstr, Long, Double, Bool, Variant, Object, Unknown };
// The kind of a type as the table writes it ("BSTR", "long*", "ISTEPTypeDesc*", "ATTRTYPE" ...).
ArgKind ArgKindOf(const CString& type);

// The type information of an interface of the library, with a reference for the caller; E_NOINTERFACE and null
// when the table has no such interface. It lives as long as the process.
HRESULT GetTypeInfoOfGuid(REFIID iid, ITypeInfo** info);

// The arguments and results of one call of a member, in the member's parameter order: the values of the in
// parameters already converted to their declared types, then the outs and the out-retval as the member leaves
// them.
class DispCall {
 public:
  explicit DispCall(const TypeMember& member);
  DispCall(const DispCall&) = delete;
  DispCall& operator=(const DispCall&) = delete;
  ~DispCall();

  // Takes the arguments for the member's parameters other than the out-retval, in order (an out one is not
  // read). A text where a text belongs is taken over (moved out of args, which is left empty there), never
  // copied. DISP_E_BADPARAMCOUNT for a wrong count; DISP_E_TYPEMISMATCH (argError the position) for a value that
  // does not convert, an object that does not offer the declared interface included.
  HRESULT SetArguments(std::vector<VARIANT>& args, UINT* argError);

  const TypeMember& Member() const { return m_member; }

  // For the generated calls: the in values by parameter position.
  BSTR InBstr(int i) const { return m_values[i].bstrVal; }
  LONG InLong(int i) const { return m_values[i].lVal; }
  INT InInt(int i) const { return m_values[i].lVal; }
  DOUBLE InDouble(int i) const { return m_values[i].dblVal; }
  VARIANT_BOOL InBool(int i) const { return m_values[i].boolVal; }
  const VARIANT& InVariant(int i) const { return m_values[i]; }
  void* InObject(int i) const { return m_objects[i]; }  // the object as its declared interface, or null

  // For the generated calls: what the member left in its outs; each takes what it is given.
  void OutBstr(int i, BSTR value);
  void OutLong(int i, LONG value);
  void OutDouble(int i, DOUBLE value);
  void OutBool(int i, VARIANT_BOOL value);
  void OutVariant(int i, VARIANT& value);
  void OutObject(int i, IDispatch* object);  // takes the reference the member added
  void OutUnknown(int i, IUnknown* object);
  // The value a member returns in place of HRESULT.
  void SetDirectResult(VARIANT_BOOL value);

  // After the call: the out-retval (or the direct value; VT_EMPTY for none) and the other outs in order.
  VARIANT TakeResult();
  std::vector<VARIANT> TakeOuts();

 private:
  const TypeMember& m_member;
  std::vector<VARIANT> m_values;  // one per parameter
  std::vector<void*> m_objects;   // per parameter: the in object as its declared interface (a reference held)
  std::vector<IUnknown*> m_held;  // the references to release
  VARIANT m_direct;
};

// Calls the member of the object's interface (the object as a pointer to that interface) in the slot the table
// gives; DISP_E_MEMBERNOTFOUND when the interface has no member in that slot. Generated.
using MemberCaller = HRESULT (*)(void* object, int slot, DispCall& call);
MemberCaller FindMemberCaller(REFIID iid);

// The member of the interface or its bases that a dispatch identifier and call kind reach: a get for
// DISPATCH_PROPERTYGET, a method or else a get for DISPATCH_METHOD, a put for DISPATCH_PROPERTYPUT; null when
// none.
const TypeMember* FindMember(const TypeInterface& iface, DISPID dispid, WORD flags);
// The DISPID of a member name, any letter case; DISPID_UNKNOWN when the interface and its bases have none.
DISPID FindDispId(const TypeInterface& iface, const CString& name);

// Calls a member by DISPID and call kind with the arguments in the member's order (the outs too, as
// placeholders); on return args holds the outs in their positions (an in text was taken over: its position is
// left empty) and result the out-retval. A failure of the member (an error it reports, or one that leaves it,
// which is reported here) is its HRESULT; the dispatch's own failures are DISP_E_MEMBERNOTFOUND,
// DISP_E_BADPARAMCOUNT and DISP_E_TYPEMISMATCH.
HRESULT InvokeMember(const TypeInterface& iface, void* instance, DISPID dispid, WORD flags, std::vector<VARIANT>& args,
                     VARIANT* result, UINT* argError);

// The system's late binding over type information, as the objects' IDispatch side uses it: null type
// information fails with E_UNEXPECTED (and DISPID_UNKNOWN for every name).
HRESULT DispGetIDsOfNames(ITypeInfo* info, OLECHAR** names, UINT count, DISPID* dispids);
HRESULT DispInvoke(void* instance, ITypeInfo* info, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError);

// ---- Handles ---------------------------------------------------------------------------------------------------

// The handle of an automation object: a slot of the handle table and the generation that slot had when the
// object got it. A retired handle finds nothing, also after its slot has been given to another object.
struct ComHandle {
  uint32_t slot = 0;
  uint32_t generation = 0;
  bool operator==(const ComHandle&) const = default;
};

// Gives every automation object its handle when it is made and forgets it when it goes.
ComHandle RegisterComHandle(IDispatch* object);
void RetireComHandle(ComHandle handle);
// The living object of a handle, without an added reference; null for a retired or unknown handle.
IDispatch* FindComObject(ComHandle handle);
// The number of living objects that hold a handle.
size_t CountComObjects();

}  // namespace LibComServer
