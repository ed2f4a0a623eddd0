// Late binding over the type library: type information, member lookup, argument conversion, the call through the
// generated callers, and the handle table of the automation objects.
#include "LibComServer/Dispatch.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "LibComServer/ComError.h"

namespace LibComServer {

namespace {

// Strips every trailing star, so "BSTR" and "BSTR*" both give "BSTR", and an out parameter is
// classified like the value it points at.
CString Bare(const CString& type) {
  CString bare = type;
  while (!bare.IsEmpty() && bare[bare.GetLength() - 1] == L'*') bare = bare.Left(bare.GetLength() - 1);
  return bare;
}

}  // namespace

ArgKind ArgKindOf(const CString& type) {
  const CString bare = Bare(type);
  if (bare == L"BSTR") return ArgKind::Bstr;
  if (bare == L"long" || bare == L"int") return ArgKind::Long;
  if (bare == L"double") return ArgKind::Double;
  if (bare == L"VARIANT_BOOL") return ArgKind::Bool;
  if (bare == L"VARIANT") return ArgKind::Variant;
  if (bare == L"IUnknown") return ArgKind::Unknown;
  // An enumeration travels as a long. The lookup comes after the built-in names, and a name that
  // matches nothing is taken for an object.
  if (TypeLibrary::Get().FindEnum(bare)) return ArgKind::Long;
  return ArgKind::Object;
}

namespace {

// The interface an object parameter declares (a class by its default interface).
const TypeInterface* DeclaredInterface(const CString& type) {
  const TypeLibrary& library = TypeLibrary::Get();
  const CString bare = Bare(type);
  // Classes are tried before interfaces. The result is null when the library knows the name as
  // neither; SetArguments then asks the object for IUnknown only.
  if (const TypeCoClass* coclass = library.FindCoClass(bare)) return library.FindInterface(coclass->defaultInterface);
  return library.FindInterface(bare);
}

// SetArguments converts only texts, longs, doubles and booleans through this; variants and objects
// take their own branches before it.
VARTYPE VartypeOf(ArgKind kind) {
  switch (kind) {
    case ArgKind::Bstr:
      return VT_BSTR;
    case ArgKind::Long:
      return VT_I4;
    case ArgKind::Double:
      return VT_R8;
    case ArgKind::Bool:
      return VT_BOOL;
    case ArgKind::Object:
      return VT_DISPATCH;
    case ArgKind::Unknown:
      return VT_UNKNOWN;
    case ArgKind::Variant:
      break;
  }
  return VT_VARIANT;
}

// The value a VT_BYREF variant points at, as a variant of its own.
VARIANT Dereferenced(const VARIANT& arg) {
  if ((arg.vt & VT_BYREF) == 0) return arg;
  // A reference to a variant may lead to another reference, so this goes on until a plain value is
  // reached. A null reference gives an empty variant.
  if (arg.vt == (VT_BYREF | VT_VARIANT)) return arg.pvarVal ? Dereferenced(*arg.pvarVal) : VARIANT();
  VARIANT value;
  switch (arg.vt & VT_TYPEMASK) {
    case VT_DISPATCH:
      value.vt = VT_DISPATCH;
      value.pdispVal = arg.ppdispVal ? *arg.ppdispVal : nullptr;
      // The new variant holds the object in its own right beside the caller's variable, so it
      // needs a reference of its own.
      if (value.pdispVal) value.pdispVal->AddRef();
      return value;
    case VT_UNKNOWN:
      value.vt = VT_UNKNOWN;
      value.punkVal = arg.ppunkVal ? *arg.ppunkVal : nullptr;
      if (value.punkVal) value.punkVal->AddRef();
      return value;
    default:
      // Converting to the same type without the reference flag copies the value pointed at.
      if (SUCCEEDED(VariantChangeType(&value, &arg, 0, static_cast<VARTYPE>(arg.vt & VT_TYPEMASK)))) return value;
      return VARIANT();
  }
}

bool SameName(const CString& a, const CString& b) { return a.CompareNoCase(b.GetString()) == 0; }

// ---- Type information ----

class TypeInfo final : public ITypeInfo {
 public:
  // Keeps a reference and no copy, so the description must outlive this object; GetTypeInfoOfGuid
  // passes entries of the type library itself.
  explicit TypeInfo(const TypeInterface& iface) : m_interface(iface) {}

  HRESULT QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = riid == IID_IUnknown ? static_cast<IUnknown*>(this) : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  // The type information lives as long as the process; the counts are kept for the interface's sake.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  const TypeInterface& GetInterface() const override { return m_interface; }

  // The first name is the member, the others are its parameters, whose ids are their zero-based
  // positions. If the names are a member and its second parameter, the ids are the member's dispid
  // and 1.
  HRESULT GetIDsOfNames(OLECHAR** names, UINT count, DISPID* dispids) override {
    if (count == 0) return S_OK;
    if (names == nullptr || dispids == nullptr) return E_POINTER;
    // Everything starts as unknown, so after a failure the caller can see which names were not
    // found.
    for (UINT i = 0; i < count; ++i) dispids[i] = DISPID_UNKNOWN;
    const DISPID id = FindDispId(m_interface, CString(names[0]));
    if (id == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
    dispids[0] = id;
    const TypeMember* member = FindMember(m_interface, id, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    // A property that can only be written has no method or get entry, so its parameters are found
    // through the put.
    if (member == nullptr) member = FindMember(m_interface, id, DISPATCH_PROPERTYPUT);
    HRESULT hr = S_OK;
    for (UINT i = 1; i < count; ++i) {
      for (size_t p = 0; member && p < member->params.size(); ++p) {
        if (SameName(member->params[p].name, CString(names[i]))) dispids[i] = static_cast<DISPID>(p);
      }
      // The search goes on after an unknown name, so the remaining names still get their ids.
      if (dispids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }

  HRESULT Invoke(void* instance, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT* argError) override {
    if (instance == nullptr) return E_POINTER;
    // A null parameter block is treated as a call without arguments.
    const DISPPARAMS none;
    const DISPPARAMS& p = params ? *params : none;
    if (p.cArgs > 0 && p.rgvarg == nullptr) return E_POINTER;
    // Named arguments: only the value of a put.
    if (p.cNamedArgs > 1 ||
        (p.cNamedArgs == 1 && (p.rgdispidNamedArgs == nullptr || p.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT ||
                               (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) == 0)))
      return DISP_E_NONAMEDARGS;
    // The arguments come last first.
    std::vector<VARIANT> args(p.rgvarg, p.rgvarg + p.cArgs);
    // From here on the arguments stand in declaration order: an incoming c, b, a becomes a, b, c.
    // The value of a put arrives first and so ends up last, after any indexes.
    std::reverse(args.begin(), args.end());
    VARIANT value;
    UINT position = 0;
    const HRESULT hr = InvokeMember(m_interface, instance, dispid, flags, args, &value, &position);
    // The caller counts in its own reversed order: with three arguments, a mismatch at position 0
    // is reported as 2.
    if (hr == DISP_E_TYPEMISMATCH && argError) *argError = p.cArgs - 1 - position;
    if (SUCCEEDED(hr)) {
      // The outs go back through the references the caller passed.
      for (UINT i = 0; i < p.cArgs; ++i) {
        // The same reversal as for the error position: args[0] belongs to the last entry of
        // rgvarg.
        VARIANT& target = p.rgvarg[p.cArgs - 1 - i];
        if ((target.vt & VT_BYREF) == 0 || args[i].vt == VT_EMPTY) continue;
        if (target.vt == (VT_BYREF | VT_VARIANT)) {
          if (target.pvarVal) *target.pvarVal = args[i];
        } else if (target.vt == (VT_BYREF | VT_BSTR) && args[i].vt == VT_BSTR && target.pbstrVal) {
          // The caller's old text is freed before its pointer is overwritten, or it would leak.
          // The new one is a copy made by length, so embedded null characters survive and args
          // keeps its own string.
          SysFreeString(*target.pbstrVal);
          *target.pbstrVal = SysAllocStringLen(args[i].bstrVal, SysStringLen(args[i].bstrVal));
        } else if (target.vt == (VT_BYREF | VT_I4) && target.plVal) {
          *target.plVal = args[i].lVal;
        } else if (target.vt == (VT_BYREF | VT_R8) && target.pdblVal) {
          *target.pdblVal = args[i].dblVal;
        } else if (target.vt == (VT_BYREF | VT_BOOL) && target.pboolVal) {
          *target.pboolVal = args[i].boolVal;
        }
      }
      if (result) *result = std::move(value);
      return hr;
    }
    // These codes speak of the lookup or the arguments, so the client gets them as they are and no
    // exception record is filled.
    if (hr == DISP_E_MEMBERNOTFOUND || hr == DISP_E_BADPARAMCOUNT || hr == DISP_E_TYPEMISMATCH) return hr;
    // The member failed: its error object describes it.
    if (exception) {
      *exception = EXCEPINFO();
      exception->scode = hr;
      // Reading empties the thread's error slot, which is why the error is set again below.
      if (std::optional<ComErrorInfo> info = GetComErrorInfo()) {
        // The strings are allocated for the client, which frees them under the EXCEPINFO
        // convention.
        exception->bstrSource = SysAllocString(info->source.GetString());
        exception->bstrDescription = SysAllocString(info->description.GetString());
        exception->dwHelpContext = info->helpContext;
        SetComErrorInfo(info->guid, info->description);  // the client may still ask for it
      }
    }
    // The member's own code travels only in scode; the client sees this general code as the
    // result.
    return DISP_E_EXCEPTION;
  }

 private:
  const TypeInterface& m_interface;
};

// ---- Handle table ----

struct HandleSlot {
  IDispatch* object = nullptr;
  // Goes up with each registration in this slot, so a handle from an earlier occupant no longer
  // matches.
  uint32_t generation = 0;
};

// The mutex guards all the fields. Free slots are reused before the vector grows, so living, and
// not the size of slots, tells how many objects there are.
struct HandleTable {
  std::mutex mutex;
  std::vector<HandleSlot> slots{HandleSlot()};  // slot 0 is never given out
  std::vector<uint32_t> free;
  size_t living = 0;
};

HandleTable& Handles() {
  static HandleTable* table = new HandleTable();  // outlives every object, statics included
  return *table;
}

}  // namespace

HRESULT GetTypeInfoOfGuid(REFIID iid, ITypeInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = nullptr;
  // Outlives every object, statics included: the twins of the schemas' type descriptions go with the schemas'
  // registry at the process's end and give their type information back then.
  static const auto* infos = [] {
    auto* all = new std::map<IID, std::unique_ptr<TypeInfo>>();
    // Built once, under the thread-safe initialization of a static, and only read afterwards, so
    // the lookup below needs no lock.
    for (const TypeInterface& iface : TypeLibrary::Get().m_interfaces)
      all->emplace(iface.iid, std::make_unique<TypeInfo>(iface));
    return all;
  }();
  const auto found = infos->find(iid);
  if (found == infos->end()) return E_NOINTERFACE;
  *info = found->second.get();
  return S_OK;
}

// ---- DispCall ----

DispCall::DispCall(const TypeMember& member)
    : m_member(member), m_values(member.params.size()), m_objects(member.params.size(), nullptr) {}

DispCall::~DispCall() {
  // Gives back the references taken in SetArguments. The call object must therefore live until the
  // member has returned, because the member works with those pointers.
  for (IUnknown* object : m_held) object->Release();
}

// Expects the arguments in declaration order, one for each parameter except the return value: a
// member with three parameters, the last its return value, takes exactly two. There are no
// defaults for left-out arguments.
HRESULT DispCall::SetArguments(std::vector<VARIANT>& args, UINT* argError) {
  const size_t expected = m_member.params.size() - (m_member.Retval() ? 1 : 0);
  if (args.size() != expected) return DISP_E_BADPARAMCOUNT;
  for (size_t i = 0; i < expected; ++i) {
    const TypeParam& param = m_member.params[i];
    // Out parameters keep an empty value here; the Out methods fill them during the call.
    if (param.dir != ParamDir::In) continue;
    const ArgKind kind = ArgKindOf(param.type);
    // A text where a text belongs is taken over, neither copied, dereferenced nor converted: a client's text may
    // be as long as a call can carry.
    if (kind == ArgKind::Bstr && args[i].vt == VT_BSTR) {
      // The move empties the caller's entry, so args must not be read for this text afterwards.
      m_values[i] = std::move(args[i]);
      continue;
    }
    const VARIANT arg = Dereferenced(args[i]);
    const auto mismatch = [&] {
      // The position is in declaration order; TypeInfo::Invoke turns it into the client's order.
      if (argError) *argError = static_cast<UINT>(i);
      return DISP_E_TYPEMISMATCH;
    };
    if (kind == ArgKind::Variant) {
      m_values[i] = arg;
    } else if (kind == ArgKind::Object || kind == ArgKind::Unknown) {
      // The entry in m_objects stays null, so the member is called with a null pointer for this
      // argument.
      if (arg.vt == VT_EMPTY || arg.vt == VT_NULL) continue;  // no object
      if (arg.vt != VT_DISPATCH && arg.vt != VT_UNKNOWN) return mismatch();
      IUnknown* object = arg.vt == VT_DISPATCH ? arg.pdispVal : arg.punkVal;
      if (object == nullptr) continue;
      const TypeInterface* declared = kind == ArgKind::Object ? DeclaredInterface(param.type) : nullptr;
      void* asDeclared = nullptr;
      // The pointer is stored untyped, so it has to be the declared interface itself. A pointer to
      // another interface of the same object would be misread once it is cast back.
      if (FAILED(object->QueryInterface(declared ? declared->iid : IID_IUnknown, &asDeclared)) || !asDeclared)
        return mismatch();
      m_held.push_back(object);  // QueryInterface added a reference to the same object
      m_objects[i] = asDeclared;
      m_values[i] = arg;
    } else if (FAILED(VariantChangeType(&m_values[i], &arg, 0, VartypeOf(kind)))) {
      return mismatch();
    }
  }
  return S_OK;
}

// Takes the string over without a copy, so the one who passes it must not free it. Clearing first
// releases what the place held before.
void DispCall::OutBstr(int i, BSTR value) {
  VariantClear(&m_values[i]);
  m_values[i].vt = VT_BSTR;
  m_values[i].bstrVal = value;
}
void DispCall::OutLong(int i, LONG value) {
  VariantClear(&m_values[i]);
  m_values[i].vt = VT_I4;
  m_values[i].lVal = value;
}
void DispCall::OutDouble(int i, DOUBLE value) {
  VariantClear(&m_values[i]);
  m_values[i].vt = VT_R8;
  m_values[i].dblVal = value;
}
void DispCall::OutBool(int i, VARIANT_BOOL value) {
  VariantClear(&m_values[i]);
  m_values[i].vt = VT_BOOL;
  m_values[i].boolVal = value;
}
void DispCall::OutVariant(int i, VARIANT& value) { m_values[i] = std::move(value); }
// Stored without AddRef: the reference that comes with the pointer passes to the variant.
void DispCall::OutObject(int i, IDispatch* object) {
  VariantClear(&m_values[i]);
  m_values[i].vt = VT_DISPATCH;
  m_values[i].pdispVal = object;
}
void DispCall::OutUnknown(int i, IUnknown* object) {
  VariantClear(&m_values[i]);
  m_values[i].vt = VT_UNKNOWN;
  m_values[i].punkVal = object;
}
void DispCall::SetDirectResult(VARIANT_BOOL value) {
  VariantClear(&m_direct);
  m_direct.vt = VT_BOOL;
  m_direct.boolVal = value;
}

VARIANT DispCall::TakeResult() {
  // A value returned directly goes before the return-value parameter. Both are moved out, so the
  // result can be taken only once.
  if (!m_member.directReturn.IsEmpty()) return std::move(m_direct);
  // The return value is the last parameter, the one SetArguments leaves out of its count.
  if (m_member.Retval()) return std::move(m_values.back());
  return VARIANT();
}

// The values come in declaration order without gaps, which InvokeMember relies on when it deals
// them out again.
std::vector<VARIANT> DispCall::TakeOuts() {
  std::vector<VARIANT> outs;
  for (size_t i = 0; i < m_member.params.size(); ++i) {
    if (m_member.params[i].dir == ParamDir::Out) outs.push_back(std::move(m_values[i]));
  }
  return outs;
}

// ---- Lookup and call ----

const TypeMember* FindMember(const TypeInterface& iface, DISPID dispid, WORD flags) {
  const std::vector<const TypeInterface*> lineage = TypeLibrary::Get().Lineage(iface);
  const auto find = [&](MemberKind kind) -> const TypeMember* {
    for (const TypeInterface* i : lineage) {
      for (const TypeMember& member : i->members)
        if (member.dispid == dispid && member.kind == kind) return &member;
    }
    return nullptr;
  };
  // A put flag decides alone, whatever other flags are set, and both kinds of put lead to the same
  // member.
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return find(MemberKind::PropertyPut);
  const TypeMember* member = nullptr;
  if (flags & DISPATCH_METHOD) member = find(MemberKind::Method);
  // A call flagged only as a method may still reach a property get, since some clients cannot tell
  // the two apart; a real method with the same dispid wins when both flags are set.
  if (!member && (flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET))) member = find(MemberKind::PropertyGet);
  return member;
}

DISPID FindDispId(const TypeInterface& iface, const CString& name) {
  // The first match along the lineage decides. Only the id is returned, so a get and a put sharing
  // one dispid are told apart later by the flags in FindMember.
  for (const TypeInterface* i : TypeLibrary::Get().Lineage(iface)) {
    for (const TypeMember& member : i->members)
      if (SameName(member.name, name)) return member.dispid;
  }
  return DISPID_UNKNOWN;
}

// Finds the member, binds the arguments, makes the call and hands back the values, in that order.
// The result and the outs are written only when the call succeeded.
HRESULT InvokeMember(const TypeInterface& iface, void* instance, DISPID dispid, WORD flags, std::vector<VARIANT>& args,
                     VARIANT* result, UINT* argError) {
  const TypeMember* member = FindMember(iface, dispid, flags);
  // There is one caller for each interface; the member's slot tells it which method to run.
  const MemberCaller caller = FindMemberCaller(iface.iid);
  if (member == nullptr || caller == nullptr) return DISP_E_MEMBERNOTFOUND;
  DispCall call(*member);
  const HRESULT argsOk = call.SetArguments(args, argError);
  if (FAILED(argsOk)) return argsOk;
  const HRESULT hr = ComGuard(iface.iid, [&] { return caller(instance, member->slot, call); });
  if (FAILED(hr)) return hr;
  if (result) *result = call.TakeResult();
  std::vector<VARIANT> outs = call.TakeOuts();
  size_t next = 0;
  for (size_t i = 0; i < args.size(); ++i) {
    // The running index moves only on out parameters: for In, Out, Out the values outs[0] and
    // outs[1] go to args[1] and args[2]. SetArguments has checked the count, so params[i] is in
    // range.
    if (member->params[i].dir == ParamDir::Out) args[i] = std::move(outs[next++]);
  }
  return hr;
}

HRESULT DispGetIDsOfNames(ITypeInfo* info, OLECHAR** names, UINT count, DISPID* dispids) {
  if (info == nullptr) {
    // Even without type information the caller gets defined ids and not leftovers in its array.
    for (UINT i = 0; dispids && i < count; ++i) dispids[i] = DISPID_UNKNOWN;
    return E_UNEXPECTED;
  }
  return info->GetIDsOfNames(names, count, dispids);
}

HRESULT DispInvoke(void* instance, ITypeInfo* info, DISPID dispid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, UINT* argError) {
  if (info == nullptr) return E_UNEXPECTED;
  return info->Invoke(instance, dispid, flags, params, result, exception, argError);
}

// ---- Handles ----

ComHandle RegisterComHandle(IDispatch* object) {
  HandleTable& table = Handles();
  std::lock_guard lock(table.mutex);
  uint32_t slot = 0;
  if (!table.free.empty()) {
    slot = table.free.back();
    table.free.pop_back();
  } else {
    slot = static_cast<uint32_t>(table.slots.size());
    table.slots.emplace_back();
  }
  // Taken only after the vector may have grown, since growing moves the slots and would leave an
  // earlier reference dangling.
  HandleSlot& entry = table.slots[slot];
  entry.object = object;
  ++entry.generation;
  ++table.living;
  return {slot, entry.generation};
}

void RetireComHandle(ComHandle handle) {
  HandleTable& table = Handles();
  std::lock_guard lock(table.mutex);
  if (handle.slot == 0 || handle.slot >= table.slots.size()) return;
  HandleSlot& entry = table.slots[handle.slot];
  // A stale handle or a second retirement ends here; otherwise the slot would enter the free list
  // twice and be given to two objects.
  if (entry.generation != handle.generation || entry.object == nullptr) return;
  entry.object = nullptr;
  table.free.push_back(handle.slot);
  --table.living;
}

IDispatch* FindComObject(ComHandle handle) {
  HandleTable& table = Handles();
  std::lock_guard lock(table.mutex);
  if (handle.slot == 0 || handle.slot >= table.slots.size()) return nullptr;
  const HandleSlot& entry = table.slots[handle.slot];
  // A retired slot keeps its generation until it is reused, but its object is null, so the old
  // handle finds nothing either way. The pointer comes without a reference of its own.
  return entry.generation == handle.generation ? entry.object : nullptr;
}

size_t CountComObjects() {
  HandleTable& table = Handles();
  std::lock_guard lock(table.mutex);
  return table.living;
}

}  // namespace LibComServer
