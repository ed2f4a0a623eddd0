// The object frame: interface queries, counts that never destroy, type information, the error pattern, late
// binding by name and by DISPID for every member of the library, the dispatch's refusals, and the handles.
#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include "LibComServer/AutomationIF.h"
#include "LibComServer/ComError.h"
#include "LibComServer/TCoClass.h"
#include "LibUnitTest/CountingDispatch.h"
#include "PaneApplication.h"
#include "VariantValues.h"
#include "generated/RecordingObjects.h"

namespace {

using namespace LibComServer;
using LibComServer::Testing::MakeRecording;
using LibComServer::Testing::RecordingLog;
using LIBUNITTEST::DispatchVariant;
using Testing::Long;
using Testing::Text;

const TypeLibrary& Library() { return TypeLibrary::Get(); }

// The pane application registered for the life of the fixture.
class Frame : public ::testing::Test {
 protected:
  // The scope holds a pointer to the pane, so the pane is declared first: it is built before it is
  // registered and destroyed after it is unregistered.
  Testing::PaneApplication m_pane;
  Testing::ComApplicationScope m_scope{&m_pane};
};

// Turns a variant into its kind and value, so that comparing two texts compares both. A long 3
// gives "long 3" and a double 3 gives "double 3.000000", which differ. Objects are described by
// address, so they match only when they are the same object, and a null BSTR reads as an empty
// text.
std::string Describe(const VARIANT& v) {
  switch (v.vt) {
    case VT_BSTR:
      return "text " + std::string(CStringA(CString(v.bstrVal ? v.bstrVal : L"")).GetString());
    case VT_I4:
      return "long " + std::to_string(v.lVal);
    case VT_R8:
      return "double " + std::to_string(v.dblVal);
    case VT_BOOL:
      return "bool " + std::to_string(v.boolVal);
    case VT_DISPATCH:
      return "object " + std::to_string(reinterpret_cast<uintptr_t>(v.pdispVal));
    case VT_UNKNOWN:
      return "unknown " + std::to_string(reinterpret_cast<uintptr_t>(v.punkVal));
    default:
      return "vt " + std::to_string(v.vt);
  }
}

// A type description whose name fails with a program error and whose type fails with anything else.
class FailingTypeDesc : public TCoClass<ISTEPTypeDesc> {
 public:
  FailingTypeDesc() : TCoClass(IID_ISTEPTypeDesc) {}
  const char* GetCoClassName() override { return "STEPTypeDesc"; }
  HRESULT get_Name(BSTR* pName) override {
    if (!pName) return E_POINTER;
    // The exception is caught inside the member, by Guard, so the caller sees a failed HRESULT and
    // never the exception.
    return Guard([&]() -> HRESULT { throw GE3D::Exception(L"No such type."); });
  }
  // Throws straight out of the member, with no Guard around it, so for a late-bound call the
  // dispatch has to catch it.
  HRESULT get_Type(ATTRTYPE*) override { throw std::out_of_range("index out of range"); }
  HRESULT get_TypeString(BSTR* pTypeString) override {
    *pTypeString = SysAllocString(L"IFCLABEL");
    return S_OK;
  }
};

TEST_F(Frame, QueryInterfaceAnswersTheObjectForItsOwnInterfaceIDispatchAndIUnknownOnly) {
  const std::unique_ptr<RecordingLog> view = MakeRecording(IID_IRheaView3D);
  const std::unique_ptr<RecordingLog> attribute = MakeRecording(IID_ISTEPAttributeBool);
  struct Case {
    RecordingLog* object;
    const IID* iid;
    bool answered;
  };
  const IID foreign{0x12345678u, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // The answer depends on the exact IID: an IRheaView3D object refuses IRheaView, and an
  // ISTEPAttributeBool object refuses ISTEPAttribute. A client has to ask for the object's own
  // interface, or for IDispatch or IUnknown.
  for (const Case& c :
       {Case{view.get(), &IID_IRheaView3D, true}, Case{view.get(), &IID_IDispatch, true},
        Case{view.get(), &IID_IUnknown, true}, Case{view.get(), &IID_IRheaView, false},
        Case{view.get(), &IID_IRheaApplication, false}, Case{view.get(), &foreign, false},
        Case{attribute.get(), &IID_ISTEPAttributeBool, true}, Case{attribute.get(), &IID_ISTEPAttribute, false}}) {
    IDispatch* object = c.object->Dispatch();
    const LONG before = c.object->Count();
    void* out = reinterpret_cast<void*>(1);
    const HRESULT hr = object->QueryInterface(*c.iid, &out);
    SCOPED_TRACE(CStringA(GuidText(*c.iid)).GetString());
    if (c.answered) {
      EXPECT_EQ(S_OK, hr);
      EXPECT_EQ(static_cast<void*>(object), out);  // one object: every interface is the same pointer
      object->Release();
    } else {
      EXPECT_EQ(E_NOINTERFACE, hr);
      EXPECT_EQ(nullptr, out);
    }
    // Holds for both outcomes: the reference of an answered query was given back above, and a
    // refused query must not have taken one.
    EXPECT_EQ(before, c.object->Count());
  }
  EXPECT_EQ(E_POINTER, view->Dispatch()->QueryInterface(IID_IUnknown, nullptr));
}

// The error support is a separate interface pointer but not a separate object. It shares the count
// and the IUnknown of the object it came from, as COM's identity rule requires.
TEST_F(Frame, ErrorInformationIsSupportedForEveryInterfaceThroughTheObjectsOwnCount) {
  const std::unique_ptr<RecordingLog> view = MakeRecording(IID_IRheaView3D);
  IDispatch* object = view->Dispatch();
  const LONG before = view->Count();
  void* out = nullptr;
  ASSERT_EQ(S_OK, object->QueryInterface(IID_ISupportErrorInfo, &out));
  auto* support = static_cast<ISupportErrorInfo*>(out);
  ASSERT_NE(nullptr, support);
  EXPECT_EQ(before + 1, view->Count());  // the object's own count
  const IID foreign{0x12345678u, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  for (const IID* iid : {&IID_IRheaView3D, &IID_IRheaView, &IID_IDispatch, &foreign})
    EXPECT_EQ(S_OK, support->InterfaceSupportsErrorInfo(*iid));
  // Its IUnknown is the object's: one identity.
  void* identity = nullptr;
  ASSERT_EQ(S_OK, support->QueryInterface(IID_IUnknown, &identity));
  EXPECT_EQ(static_cast<void*>(object), identity);
  // Two references are open here: one on the identity, which is the object pointer itself, and one
  // on the support interface. Giving back both brings the count to where it began.
  object->Release();
  support->Release();
  EXPECT_EQ(before, view->Count());
}

TEST_F(Frame, ReleaseNeverDestroysAndTypeInformationHasOneEntry) {
  FailingTypeDesc object;
  // The count starts at 1 and goes 2, 1, 0, -1 through the calls below. Release returns it
  // unsigned, so -1 appears as the largest ULONG, while RefCount gives it with its sign.
  EXPECT_EQ(1, object.RefCount());
  EXPECT_EQ(2u, object.AddRef());
  EXPECT_EQ(1u, object.Release());
  EXPECT_EQ(0u, object.Release());
  EXPECT_EQ(static_cast<ULONG>(-1), object.Release());  // below zero: nothing happens
  EXPECT_EQ(-1, object.RefCount());
  BSTR text = nullptr;
  EXPECT_EQ(S_OK, object.get_TypeString(&text));  // still a working object
  SysFreeString(text);

  UINT count = 0;
  EXPECT_EQ(S_OK, object.GetTypeInfoCount(&count));
  EXPECT_EQ(1u, count);
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  // Index 0 is the only type information there is. The marker put into info shows that a bad index
  // also sets the out pointer to null.
  EXPECT_EQ(DISP_E_BADINDEX, object.GetTypeInfo(1, 0, &info));
  EXPECT_EQ(nullptr, info);
  ASSERT_EQ(S_OK, object.GetTypeInfo(0, 0, &info));
  ASSERT_NE(nullptr, info);
  EXPECT_EQ(CString(L"ISTEPTypeDesc"), info->GetInterface().name);
  info->Release();
}

TEST_F(Frame, AnObjectOfAnInterfaceTheTableLacksFailsItsLateBindingCleanly) {
  const IID foreign{0x0BADF00Du, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // Implements the members of ISTEPTypeDesc but announces an IID that the type library doesn't
  // hold, so each late-binding call fails when it looks up the interface.
  class Stray : public Testing::RecordingBase<ISTEPTypeDesc> {
   public:
    explicit Stray(REFIID iid) : RecordingBase(iid) {}
    HRESULT get_Name(BSTR*) override { return S_OK; }
    HRESULT get_Type(ATTRTYPE*) override { return S_OK; }
    HRESULT get_TypeString(BSTR*) override { return S_OK; }
  } stray(foreign);
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_TRUE(FAILED(stray.GetTypeInfo(0, 0, &info)));
  EXPECT_EQ(nullptr, info);
  OLECHAR name[] = L"Name";
  OLECHAR* names[] = {name};
  // Any value other than DISPID_UNKNOWN will do, so that the failing lookup is seen to overwrite
  // it.
  DISPID id = 5;
  EXPECT_TRUE(FAILED(stray.GetIDsOfNames(IID_NULL, names, 1, 0, &id)));
  EXPECT_EQ(DISPID_UNKNOWN, id);
  VARIANT result;
  EXPECT_TRUE(FAILED(stray.Invoke(0x60020000, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &result, nullptr, nullptr)));
  // The failed call must leave the result empty and not half filled.
  EXPECT_EQ(VT_EMPTY, result.vt);
}

TEST_F(Frame, EveryKindOfErrorIsPrintedSetAsErrorObjectAndAnsweredEFail) {
  struct Case {
    const char* kind;
    std::function<HRESULT()> work;
    const wchar_t* message;
  };
  // Each entry throws a different type, because the guard has to find a readable sentence for
  // each: the exception's own message, a sentence built from the failed check when an assertion
  // has no message, the system's text for an HRESULT, a thrown CString as it stands, and a fixed
  // sentence for a type it doesn't know, such as an int.
  const std::vector<Case> cases{
      {"program error", []() -> HRESULT { throw GE3D::Exception(L"Entity not found."); }, L"Entity not found."},
      // A failed assertion in words: its message alone, or the check that did not hold, never the routine's frame.
      {"failed assertion",
       []() -> HRESULT { throw EXCEPTION::ExceptionAssert(L"a == b", L"", L"F", L"file", 1, L"d", L"t"); },
       L"The call was not carried out: the program's check \"a == b\" did not hold."},
      {"failed assertion with a message",
       []() -> HRESULT {
         throw EXCEPTION::ExceptionAssert(L"attr2", L"The attribute \"GlobalId\" [text] is not of the expected type.",
                                          L"F", L"file", 1, L"d", L"t");
       },
       L"The attribute \"GlobalId\" [text] is not of the expected type."},
      {"automation value", []() -> HRESULT { throw PLATFORM::ComError(DISP_E_TYPEMISMATCH); }, L"Type mismatch."},
      {"range error", []() -> HRESULT { throw std::out_of_range("Index out of range"); }, L"Index out of range"},
      {"system variable's range", []() -> HRESULT { throw CString(L"The value 11 is not in [1, 10]."); },
       L"The value 11 is not in [1, 10]."},
      {"anything else", []() -> HRESULT { throw 42; }, L"An unexpected error occurred."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    m_pane.lines.clear();
    EXPECT_EQ(E_FAIL, ComGuard(IID_IRheaDocument, c.work));
    // Exactly one line per failure. This is an ASSERT because the checks below index the first
    // line.
    ASSERT_EQ(1u, m_pane.lines.size());
    if (c.message) {
      EXPECT_EQ(CString(c.message), m_pane.lines[0]);
    }
    EXPECT_FALSE(m_pane.lines[0].IsEmpty());
    const std::optional<ComErrorInfo> info = GetComErrorInfo();
    ASSERT_TRUE(info.has_value());
    // The error object carries the IID passed to ComGuard, which tells the client which interface
    // failed.
    EXPECT_EQ(IID_IRheaDocument, info->guid);
    EXPECT_EQ(m_pane.lines[0], info->description);
    EXPECT_EQ(CString(L"Kestrel"), info->source);
    EXPECT_EQ(0u, info->helpContext);
    EXPECT_FALSE(GetComErrorInfo().has_value());  // handed out once
  }
  m_pane.lines.clear();
  // A success code other than S_OK passes through unchanged, with nothing printed and no error
  // object set.
  EXPECT_EQ(S_FALSE, ComGuard(IID_IRheaDocument, [] { return S_FALSE; }));
  EXPECT_TRUE(m_pane.lines.empty());
  EXPECT_FALSE(GetComErrorInfo().has_value());
}

// Name guards itself and Type lets its exception escape, yet a late-bound caller can't tell them
// apart: both arrive as DISP_E_EXCEPTION with the details in EXCEPINFO.
TEST_F(Frame, AMemberThatFailsReachesItsLateBoundCallerAsAnException) {
  FailingTypeDesc object;
  struct Case {
    const wchar_t* member;
    const wchar_t* message;
  };
  for (const Case& c : {Case{L"Name", L"No such type."}, Case{L"Type", L"index out of range"}}) {
    SCOPED_TRACE(CStringA(c.member).GetString());
    m_pane.lines.clear();
    // GetIDsOfNames takes pointers to writable text, so the literal is copied into a buffer of its
    // own.
    OLECHAR name[16];
    wcscpy(name, c.member);
    OLECHAR* names[] = {name};
    DISPID id = 0;
    ASSERT_EQ(S_OK, object.GetIDsOfNames(IID_NULL, names, 1, 0, &id));
    VARIANT result;
    EXCEPINFO exception;
    EXPECT_EQ(DISP_E_EXCEPTION,
              object.Invoke(id, IID_NULL, 0, DISPATCH_PROPERTYGET, nullptr, &result, &exception, nullptr));
    EXPECT_EQ(E_FAIL, exception.scode);
    EXPECT_EQ(CString(c.message), CString(exception.bstrDescription));
    EXPECT_EQ(CString(L"Kestrel"), CString(exception.bstrSource));
    // The caller owns the strings that Invoke puts into EXCEPINFO and has to free them.
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    // Printed once, even for Name, where both the member's guard and the dispatch handle the same
    // failure.
    EXPECT_EQ(std::vector<CString>{CString(c.message)}, m_pane.lines);
    const std::optional<ComErrorInfo> info = GetComErrorInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(IID_ISTEPTypeDesc, info->guid);
  }
}

// Arguments for every parameter but the out-retval: a sample in value of the declared type, for an out a
// reference to a variant of its own.
struct Arguments {
  std::vector<VARIANT> values;    // in the member's order
  std::vector<VARIANT> expected;  // what the member should record, in order
  // Held by unique_ptr because the by-reference variants in values point at them. Their addresses
  // stay the same while the vector grows and when the struct is returned.
  std::vector<std::unique_ptr<VARIANT>> outs;
};

// Strips all trailing asterisks, so "BSTR*" becomes "BSTR" and a double pointer to an interface
// becomes the interface's plain name, the form the library lookups are given.
CString Bare(CString type) {
  while (!type.IsEmpty() && type[type.GetLength() - 1] == L'*') type = type.Left(type.GetLength() - 1);
  return type;
}

// Makes one recording object per interface on first request and hands out the same one after that.
// It owns them, so it has to outlive the arguments that refer to them.
class Recorders {
 public:
  IDispatch* Of(REFIID iid) {
    std::unique_ptr<RecordingLog>& made = m_made[iid];
    if (!made) made = MakeRecording(iid);
    return made->Dispatch();
  }

 private:
  std::map<IID, std::unique_ptr<RecordingLog>> m_made;
};

Arguments ArgumentsFor(const TypeMember& member, Recorders& recorders) {
  Arguments args;
  for (const TypeParam& param : member.params) {
    // The return value travels through Invoke's result, not through the argument list, so it takes
    // no place here.
    if (param.dir == ParamDir::OutRetval) continue;
    if (param.dir == ParamDir::Out) {
      args.outs.push_back(std::make_unique<VARIANT>());
      VARIANT ref;
      ref.vt = VT_BYREF | VT_VARIANT;
      ref.pvarVal = args.outs.back().get();
      args.values.push_back(ref);
      // An out gets an argument but no expected entry; the test checks what was written through
      // the reference instead.
      continue;
    }
    const CString bare = Bare(param.type);
    VARIANT value;
    VARIANT expected;
    if (bare == L"BSTR") {
      value = Text(L"text");
      expected = value;
    } else if (bare == L"long" || bare == L"int" || Library().FindEnum(bare)) {
      // Enums are passed as a plain long, so they share this branch. The text "3" has to reach the
      // member as the long 3, which shows that the dispatch converts to the declared type before
      // the call.
      value = Text(L"3");  // converted to the declared type
      expected = Long(3);
    } else if (bare == L"double") {
      value = Long(2);
      expected.vt = VT_R8;
      expected.dblVal = 2.0;
    } else if (bare == L"VARIANT_BOOL") {
      value.vt = VT_BOOL;
      value.boolVal = VARIANT_TRUE;
      expected = value;
    } else if (bare == L"VARIANT") {
      value = Long(7);
      expected = value;
    } else {
      // A parameter may be declared by a class name as well as by an interface name. A class is
      // resolved to its default interface first, so the recorder made is one that the member
      // accepts.
      const TypeCoClass* coclass = Library().FindCoClass(bare);
      const TypeInterface* declared = Library().FindInterface(coclass ? coclass->defaultInterface : bare);
      IDispatch* object = recorders.Of(declared->iid);
      value = DispatchVariant(object);
      expected = value;
    }
    args.values.push_back(value);
    args.expected.push_back(expected);
  }
  return args;
}

// What the recording member leaves in an out of that type.
std::string FilledOut(const CString& type, int slot) {
  // The text and the numbers are derived from the member's slot, so a call that landed on another
  // member would leave different values and be noticed. Booleans come back as VARIANT_TRUE, which
  // is -1, and objects as null.
  const CString bare = Bare(type);
  if (bare == L"BSTR") return Describe(Text(RecordingLog::TextOf(slot).GetString()));
  if (bare == L"long" || bare == L"int" || bare == L"VARIANT" || Library().FindEnum(bare))
    return Describe(Long(RecordingLog::NumberOf(slot)));
  if (bare == L"double") return "double " + std::to_string(RecordingLog::RealOf(slot));
  if (bare == L"VARIANT_BOOL") return "bool -1";
  if (bare == L"IUnknown") return "unknown 0";
  return "object 0";
}

TEST_F(Frame, ANameAndItsDispidReachTheSameMemberForEveryMemberOfEveryInterface) {
  Recorders recorders;
  size_t members = 0;
  for (const TypeInterface& iface : Library().m_interfaces) {
    const std::unique_ptr<RecordingLog> log = MakeRecording(iface.iid);
    ASSERT_NE(nullptr, log) << CStringA(iface.name).GetString();
    IDispatch* object = log->Dispatch();
    // Walks the interface together with its bases, so inherited members are also called through
    // each derived object and not just through the interface that declares them.
    for (const TypeInterface* owner : Library().Lineage(iface)) {
      for (const TypeMember& member : owner->members) {
        ++members;
        std::string method = std::string(CStringA(member.name).GetString());
        WORD flags = DISPATCH_METHOD;
        if (member.kind == MemberKind::PropertyGet) {
          // A get and a put can share one name, so the recorded name has a prefix. The flags tell
          // the dispatch which of the two is meant.
          method = "get_" + method;
          flags = DISPATCH_PROPERTYGET;
        } else if (member.kind == MemberKind::PropertyPut) {
          method = "put_" + method;
          flags = DISPATCH_PROPERTYPUT;
        }
        SCOPED_TRACE(std::string(CStringA(iface.name).GetString()) + "::" + method);

        // By name, in another letter case.
        CString lower = member.name;
        lower.MakeLower();
        // One element longer than the text, to take in its terminating zero.
        std::vector<OLECHAR> name(lower.GetString(), lower.GetString() + lower.GetLength() + 1);
        OLECHAR* names[] = {name.data()};
        DISPID id = DISPID_UNKNOWN;
        ASSERT_EQ(S_OK, object->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
        EXPECT_EQ(member.dispid, id);

        Arguments args = ArgumentsFor(member, recorders);
        // DISPPARAMS lists arguments from last to first: a call f(a, b) is passed as {b, a}.
        std::vector<VARIANT> reversed(args.values.rbegin(), args.values.rend());
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params;
        params.rgvarg = reversed.data();
        params.cArgs = static_cast<UINT>(reversed.size());
        // By the automation convention, a property put has to mark the new value as a named
        // argument with DISPID_PROPERTYPUT. The value is the member's last parameter, so after the
        // reversal it comes first, where the single named argument belongs.
        if (member.kind == MemberKind::PropertyPut) {
          params.rgdispidNamedArgs = &named;
          params.cNamedArgs = 1;
        }
        VARIANT result;
        log->calls.clear();
        ASSERT_EQ(S_OK, object->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr));
        // The whole list is compared, so the member must have been called exactly once and no
        // other with it.
        ASSERT_EQ(std::vector<std::string>{method}, log->calls);
        ASSERT_EQ(args.expected.size(), log->args.size());
        for (size_t i = 0; i < args.expected.size(); ++i)
          EXPECT_EQ(Describe(args.expected[i]), Describe(log->args[i])) << "argument " << i;
        // Some members return their value directly instead of an HRESULT with an out parameter.
        // The dispatch has to place that value in the result just the same.
        if (!member.directReturn.IsEmpty()) {
          EXPECT_EQ("bool -1", Describe(result));
        } else if (const TypeParam* retval = member.Retval()) {
          EXPECT_EQ(FilledOut(retval->type, member.slot), Describe(result));
        } else {
          EXPECT_EQ(VT_EMPTY, result.vt);
        }
        // Counts the outs alone, in the order in which ArgumentsFor created them, so each
        // parameter is matched with its own variant.
        size_t out = 0;
        for (const TypeParam& param : member.params) {
          if (param.dir == ParamDir::Out) {
            EXPECT_EQ(FilledOut(param.type, member.slot), Describe(*args.outs[out++]));
          }
        }
      }
    }
  }
  EXPECT_GT(members, 216u);  // the bases' members counted again for each derived interface
}

TEST_F(Frame, TheDispatchRefusesUnknownNamesAndMembersWrongCountsAndValuesThatDoNotConvert) {
  Recorders recorders;
  const std::unique_ptr<RecordingLog> log = MakeRecording(IID_ISTEPInstances);
  IDispatch* instances = log->Dispatch();
  OLECHAR unknown[] = L"NoSuchMember";
  OLECHAR* names[] = {unknown};
  DISPID id = 0;
  EXPECT_EQ(DISP_E_UNKNOWNNAME, instances->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
  EXPECT_EQ(DISPID_UNKNOWN, id);

  const TypeInterface& iface = *Library().FindInterface(IID_ISTEPInstances);
  // A method with an object parameter (DeleteInstance), one with a text first (FindInstances), and the dispatch's
  // answers to wrong calls of them.
  const TypeMember* withObject = nullptr;
  const TypeMember* withText = nullptr;
  // The members are looked up by name and their DISPIDs and parameter counts taken from the
  // library, so the cases below hold no numbers that depend on the order of the interface.
  for (const TypeMember& member : iface.members) {
    if (member.name == L"DeleteInstance") withObject = &member;
    if (member.name == L"FindInstances") withText = &member;
  }
  ASSERT_NE(nullptr, withText);
  ASSERT_NE(nullptr, withObject);
  struct Case {
    const char* what;
    DISPID dispid;
    WORD flags;
    std::vector<VARIANT> args;
    HRESULT expected;
  };
  std::vector<Case> cases{
      {"no such DISPID", 0x6002FFFF, DISPATCH_METHOD, {}, DISP_E_MEMBERNOTFOUND},
      {"a put of a method", withText->dispid, DISPATCH_PROPERTYPUT, {}, DISP_E_MEMBERNOTFOUND},
      {"too few arguments", withText->dispid, DISPATCH_METHOD, {}, DISP_E_BADPARAMCOUNT},
  };
  // One more than all parameters, the return value included, so it is too many however the return
  // value is counted. A member with three parameters gets four arguments.
  std::vector<VARIANT> tooMany(withText->params.size() + 1, Text(L"x"));
  cases.push_back({"too many arguments", withText->dispid, DISPATCH_METHOD, tooMany, DISP_E_BADPARAMCOUNT});
  // Exactly as many arguments as the member takes, without its return value, so the count is right
  // and the refusal can come only from the type of an argument.
  std::vector<VARIANT> args(withObject->params.size() - (withObject->Retval() ? 1 : 0));
  args[0] = Long(5);  // a number where an object belongs
  cases.push_back({"a number for an object", withObject->dispid, DISPATCH_METHOD, args, DISP_E_TYPEMISMATCH});
  args[0] = DispatchVariant(recorders.Of(IID_IRheaApplication));  // an object of another interface
  cases.push_back({"a foreign object", withObject->dispid, DISPATCH_METHOD, args, DISP_E_TYPEMISMATCH});
  args = std::vector<VARIANT>(withText->params.size() - (withText->Retval() ? 1 : 0));
  args[0] = Text(L"IFCWALL");
  args[1] = Text(L"neither");  // a text that is no boolean
  cases.push_back({"a text for a boolean", withText->dispid, DISPATCH_METHOD, args, DISP_E_TYPEMISMATCH});
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, as the check below is that a refused call never reaches the member.
    log->calls.clear();
    std::vector<VARIANT> reversed(c.args.rbegin(), c.args.rend());
    DISPPARAMS params;
    params.rgvarg = reversed.data();
    params.cArgs = static_cast<UINT>(reversed.size());
    UINT argError = 99;
    VARIANT result;
    EXPECT_EQ(c.expected, instances->Invoke(c.dispid, IID_NULL, 0, c.flags, &params, &result, nullptr, &argError));
    EXPECT_TRUE(log->calls.empty());
    // The error index counts within the reversed array: with n arguments, the first stands at n -
    // 1 and the second at n - 2. For three arguments that gives 2 and 1. Here the first argument
    // is valid, so the second must be the one blamed.
    if (c.what == std::string("a text for a boolean")) {
      EXPECT_EQ(reversed.size() - 2, argError);  // the second argument, counted from the last
    } else if (c.expected == DISP_E_TYPEMISMATCH) {
      EXPECT_EQ(reversed.size() - 1, argError);
    }
  }
}

TEST(ComHandles, AHandleFindsItsObjectWhileItLivesAndNeverAnother) {
  // Taken as a base because other objects may be registered already; the checks look at the
  // difference, not at an absolute number.
  const size_t before = CountComObjects();
  auto first = MakeRecording(IID_ISTEPInstance);
  const ComHandle firstHandle = first->Handle();
  EXPECT_EQ(first->Dispatch(), FindComObject(firstHandle));
  EXPECT_EQ(before + 1, CountComObjects());
  // Destroying the object is what takes it out of the table. Its handle must then find nothing,
  // and the count must fall back.
  first.reset();
  EXPECT_EQ(nullptr, FindComObject(firstHandle));
  EXPECT_EQ(before, CountComObjects());
  // The slot goes to the next object, under a new generation: the old handle still finds nothing.
  auto second = MakeRecording(IID_ISTEPInstance);
  const ComHandle secondHandle = second->Handle();
  // The slot is reused, so the slot number alone can't identify an object. The generation is what
  // separates the old handle from the new one.
  EXPECT_EQ(firstHandle.slot, secondHandle.slot);
  EXPECT_NE(firstHandle.generation, secondHandle.generation);
  EXPECT_EQ(nullptr, FindComObject(firstHandle));
  EXPECT_EQ(second->Dispatch(), FindComObject(secondHandle));
  EXPECT_EQ(nullptr, FindComObject(ComHandle{}));
  // A slot of 1073741824 lies far beyond the table and has to be answered with null, not used as
  // an index.
  EXPECT_EQ(nullptr, FindComObject(ComHandle{1u << 30, 1}));
}

}  // namespace
