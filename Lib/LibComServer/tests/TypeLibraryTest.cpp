// The automation type library: its attributes and counts, slots and dispatch identifiers by the library's rules,
// the shapes clients rely on, the classes, refusals of malformed tables, and the generated code current.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <type_traits>

#include "Lib3d/Base/Exception.h"
#include "LibComServer/TypeLibrary.h"
#include "LibComServer/generated/Interfaces.h"

namespace {

using namespace LibComServer;

// Checks the type library table that TypeLibrary::Get() supplies against values written out by
// hand, so a change to names, slots, identifiers or signatures that COM clients bind to makes a
// test fail. MemberOf and ParamNames are the lookups the tests share; they read the table and
// change nothing. Some tests also compare the table with the constants and interface declarations
// compiled from the generated header. Two tests go beyond the loaded table: one feeds small broken
// tables to TypeLibrary::Read and expects a given message, the other regenerates the code and
// compares it with the files on disk.
const TypeMember& MemberOf(const wchar_t* iface, const wchar_t* name, MemberKind kind) {
  const TypeInterface* i = TypeLibrary::Get().FindInterface(iface);
  // Throwing lets the function return a reference and callers skip a null check. An uncaught throw
  // fails the running test with the missing name, and EXPECT_NO_THROW can turn a lookup into a
  // check that a name exists.
  if (!i) throw std::runtime_error("no interface " + std::string(CStringA(iface).GetString()));
  // Name alone is not enough, because a property's get and put are separate members with the same
  // name, such as z of IGePoint3d; the kind tells them apart.
  for (const TypeMember& m : i->members)
    if (m.name == name && m.kind == kind) return m;
  throw std::runtime_error("no member " + std::string(CStringA(name).GetString()));
}

// Keeps the declared order, so comparing the result with a vector checks positions as well as
// spelling. An unnamed parameter stays in the list as an empty string.
std::vector<CString> ParamNames(const TypeMember& member) {
  std::vector<CString> names;
  for (const TypeParam& p : member.params) names.push_back(p.name);
  return names;
}

TEST(TypeLibrary, AttributesCountsAndEnumerations) {
  const TypeLibrary& library = TypeLibrary::Get();
  EXPECT_EQ(CString(L"Kestrel"), library.m_name);
  // The text pins the identifier independently of the compiled constant. If table and header
  // changed together, the comparison with LIBID_Kestrel would still pass and this one would fail.
  EXPECT_EQ(CString(L"{96A43BE6-C74D-4C03-AF83-2D16D7279E45}"), GuidText(library.m_libid));
  EXPECT_EQ(LIBID_Kestrel, library.m_libid);
  EXPECT_EQ(1, library.m_major);
  EXPECT_EQ(0, library.m_minor);
  EXPECT_EQ(0u, library.m_lcid);
  EXPECT_EQ(41u, library.m_interfaces.size());
  EXPECT_EQ(41u, library.m_coclasses.size());
  ASSERT_EQ(3u, library.m_enums.size());
  struct Case {
    const wchar_t* type;
    const wchar_t* name;
    LONG value;
  };
  for (const Case& c :
       {Case{L"ATTRTYPE", L"ATTRTYPE_INT", 0}, Case{L"ATTRTYPE", L"ATTRTYPE_BINARY", 6},
        Case{L"ATTRTYPE", L"ATTRTYPE_LOGICAL", 9}, Case{L"ATTRTYPE", L"ATTRTYPE_END", 10},
        Case{L"LOGICAL", L"LOGICAL_FALSE", 0}, Case{L"LOGICAL", L"LOGICAL_UNKNOWN", 3},
        Case{L"SCHEMA", L"SCHEMA_HEADER", 0}, Case{L"SCHEMA", L"SCHEMA_IFC4", 2}, Case{L"SCHEMA", L"SCHEMA_END", 4}}) {
    const TypeEnum* type = library.FindEnum(c.type);
    ASSERT_NE(nullptr, type) << CStringA(c.type).GetString();
    // Without this flag a renamed or removed enumerator would match nothing, and the loop would
    // end without having checked anything.
    bool found = false;
    for (const TypeEnumValue& v : type->values) {
      if (v.name != c.name) continue;
      found = true;
      EXPECT_EQ(c.value, v.value) << CStringA(c.name).GetString();
    }
    EXPECT_TRUE(found) << CStringA(c.name).GetString();
  }
  // The dereferences here rely on the loop above, which covers all three enumerations and leaves
  // the test if one is missing. The END entries count as values: ATTRTYPE runs from 0 to
  // ATTRTYPE_END at 10, hence eleven.
  EXPECT_EQ(11u, library.FindEnum(L"ATTRTYPE")->values.size());
  EXPECT_EQ(4u, library.FindEnum(L"LOGICAL")->values.size());
  EXPECT_EQ(5u, library.FindEnum(L"SCHEMA")->values.size());
  // Checks the compiled enumerators rather than the table, so a mismatch stops the build instead
  // of failing at run time.
  static_assert(ATTRTYPE_AGGR == 8 && LOGICAL_UNSET == 2 && SCHEMA_AP214 == 3);
}

// Every interface in the library's order with its first own slot and DISPID base.
TEST(TypeLibrary, FirstOwnSlotAndDispidBaseOfEveryInterface) {
  struct Case {
    const wchar_t* name;
    int firstSlot;
    DISPID dispidBase;
  };
  // IUnknown and IDispatch fill slots 0 to 6, so an interface directly on IDispatch starts at 7. A
  // deeper one starts after its base's members: IPromptEntityOptions starts at 11 because
  // IPromptOptions adds four slots, 7 to 10. The high word of the DISPID base rises with the depth
  // of inheritance, 0x6002 directly under IDispatch and 0x6003 one level further down.
  const Case cases[] = {
      {L"ISTEPTypeDesc", 7, 0x60020000},
      {L"ISTEPTypeDescs", 7, 0x60020000},
      {L"ISTEPEntity", 7, 0x60020000},
      {L"ISTEPEntities", 7, 0x60020000},
      {L"ISTEPAttribute", 7, 0x60020000},
      {L"ISTEPAttributeBool", 9, 0x60030000},
      {L"ISTEPAttributeInt", 9, 0x60030000},
      {L"ISTEPAttributeLogical", 9, 0x60030000},
      {L"ISTEPAttributeReal", 9, 0x60030000},
      {L"ISTEPAttributeStr", 9, 0x60030000},
      {L"ISTEPAttributeEnum", 9, 0x60030000},
      {L"ISTEPAttributeInst", 9, 0x60030000},
      {L"ISTEPInstance", 7, 0x60020000},
      {L"ISTEPAttributes", 7, 0x60020000},
      {L"ISTEPAttributeBinary", 9, 0x60030000},
      {L"ISTEPAttributeSelect", 9, 0x60030000},
      {L"ISTEPAttributeAggregate", 9, 0x60030000},
      {L"ISTEPInstances", 7, 0x60020000},
      {L"ISTEPDocument", 7, 0x60020000},
      {L"IRheaView", 7, 0x60020000},
      {L"IRheaView3D", 10, 0x60030000},
      {L"IRheaViews", 7, 0x60020000},
      {L"IRheaDocument", 7, 0x60020000},
      {L"IUtility", 7, 0x60020000},
      {L"IEditor", 7, 0x60020000},
      {L"IPromptPointOptions", 11, 0x60030000},
      {L"IPromptOptions", 7, 0x60020000},
      {L"IGePoint3d", 7, 0x60020000},
      {L"IPromptPointResult", 7, 0x60020000},
      {L"IPromptIntegerOptions", 11, 0x60030000},
      {L"IPromptIntegerResult", 9, 0x60030000},
      {L"IPromptResult", 7, 0x60020000},
      {L"IPromptDoubleOptions", 11, 0x60030000},
      {L"IPromptDoubleResult", 9, 0x60030000},
      {L"IPromptStringOptions", 11, 0x60030000},
      {L"IPromptKeywordOptions", 11, 0x60030000},
      {L"IPromptEntityOptions", 11, 0x60030000},
      {L"IPromptEntityResult", 9, 0x60030000},
      {L"IRheaDocuments", 7, 0x60020000},
      {L"IRheaApplication", 7, 0x60020000},
      {L"IGePoint2d", 7, 0x60020000},
  };
  // Must be fatal: the loop indexes the library by the position in cases and would read past its
  // end if the library were shorter.
  ASSERT_EQ(std::size(cases), TypeLibrary::Get().m_interfaces.size());
  for (size_t i = 0; i < std::size(cases); ++i) {
    const TypeInterface& iface = TypeLibrary::Get().m_interfaces[i];
    EXPECT_EQ(CString(cases[i].name), iface.name) << i;
    EXPECT_EQ(cases[i].firstSlot, iface.firstSlot) << CStringA(iface.name).GetString();
    EXPECT_EQ(cases[i].dispidBase, iface.dispidBase) << CStringA(iface.name).GetString();
    // Slots run on without gaps in member order. A put therefore has a slot of its own even though
    // it shares its get's dispatch identifier.
    for (size_t m = 0; m < iface.members.size(); ++m)
      EXPECT_EQ(iface.firstSlot + static_cast<int>(m), iface.members[m].slot);
  }
  // An interface without members of its own still gets a first slot and a DISPID base, as its row
  // above shows. Its lineage lists the base first and leaves out IDispatch, so the length is two.
  EXPECT_TRUE(TypeLibrary::Get().FindInterface(L"IPromptEntityOptions")->members.empty());
  const auto lineage = TypeLibrary::Get().Lineage(*TypeLibrary::Get().FindInterface(L"IPromptEntityOptions"));
  ASSERT_EQ(2u, lineage.size());
  EXPECT_EQ(CString(L"IPromptOptions"), lineage[0]->name);
}

TEST(TypeLibrary, DispatchIdentifiers) {
  const MemberKind get = MemberKind::PropertyGet;
  const MemberKind put = MemberKind::PropertyPut;
  const MemberKind method = MemberKind::Method;
  struct Case {
    const wchar_t* iface;
    const wchar_t* member;
    MemberKind kind;
    DISPID dispid;
  };
  // Unless one is set explicitly, an identifier is the interface's DISPID base plus the member's
  // position among its own members. In ISTEPAttributeBool the get of Value is at position 0 and
  // its put at 1, so TypeDesc gets 0x60030002 although the put itself reports 0x60030000.
  // Inserting or reordering members therefore changes the identifiers of those that come after.
  const Case cases[] = {
      // TypeDesc follows its position.
      {L"ISTEPAttributeBinary", L"TypeDesc", get, 0x60030000},
      {L"ISTEPAttributeSelect", L"TypeDesc", get, 0x60030000},
      {L"ISTEPAttributeAggregate", L"TypeDesc", get, 0x60030000},
      {L"ISTEPAttributeBool", L"TypeDesc", get, 0x60030002},
      {L"ISTEPAttributeInt", L"TypeDesc", get, 0x60030002},
      {L"ISTEPAttributeLogical", L"TypeDesc", get, 0x60030002},
      {L"ISTEPAttributeReal", L"TypeDesc", get, 0x60030002},
      {L"ISTEPAttributeStr", L"TypeDesc", get, 0x60030002},
      {L"ISTEPAttributeEnum", L"TypeDesc", get, 0x60030003},
      {L"ISTEPAttributeInst", L"Entity", get, 0x60030002},
      // A put takes its get's identifier.
      {L"ISTEPAttributeBool", L"Value", put, 0x60030000},
      {L"IGePoint3d", L"z", get, 0x60020004},
      {L"IGePoint3d", L"z", put, 0x60020004},
      {L"IRheaView3D", L"ViewMatrix", put, 0x60030003},
      {L"ISTEPAttributeAggregate", L"values", put, 0x60030004},
      // The explicit ones, and the positions they take up.
      {L"ISTEPTypeDescs", L"_NewEnum", get, DISPID_NEWENUM},
      {L"ISTEPTypeDescs", L"Item", method, 0x60020002},
      {L"IRheaDocuments", L"_NewEnum", get, DISPID_NEWENUM},
      {L"IRheaDocuments", L"Open", method, 0x60020003},
      {L"ISTEPEntity", L"IsDerivedFrom", method, 2},
      {L"ISTEPInstance", L"IsDerivedFrom", method, 2},
      {L"ISTEPInstance", L"HasAttribute", method, 3},
      {L"ISTEPInstance", L"Id", get, 0x60020002},
      {L"ISTEPAttributeAggregate", L"DeleteAll", method, 2},
      {L"ISTEPAttributeAggregate", L"DeleteByIndex", method, 3},
      {L"ISTEPAttributeAggregate", L"DeleteByIndices", method, 4},
      {L"ISTEPDocument", L"Instnaces", get, 0x60020001},
      {L"IRheaApplication", L"Quit", method, 0x60020005},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.dispid, MemberOf(c.iface, c.member, c.kind).dispid)
        << CStringA(c.iface).GetString() << "." << CStringA(c.member).GetString();
  }
  // Gathers the interfaces whose Item is marked uiDefault, to be compared with the full expected
  // list; a collection that lost the mark or another interface that gained it would both show.
  std::set<CString> collections;
  for (const TypeInterface& iface : TypeLibrary::Get().m_interfaces) {
    for (const TypeMember& m : iface.members) {
      // DISPID_VALUE is 0, the identifier Automation reserves for a default member. Item does not
      // use it here: in ISTEPTypeDescs it keeps its positional 0x60020002 and is singled out by
      // the uiDefault mark.
      EXPECT_NE(DISPID_VALUE, m.dispid) << CStringA(iface.name).GetString() << "." << CStringA(m.name).GetString();
      // Compares two conditions, so it fails both when _NewEnum is not restricted and when some
      // other member is.
      EXPECT_EQ(m.name == L"_NewEnum", m.restricted);
      if (m.name == L"_NewEnum") {
        EXPECT_EQ(DISPID_NEWENUM, m.dispid);
      }
      if (m.uiDefault) {
        EXPECT_EQ(CString(L"Item"), m.name);
        collections.insert(iface.name);
      }
    }
  }
  EXPECT_EQ((std::set<CString>{L"ISTEPTypeDescs", L"ISTEPEntities", L"ISTEPAttributes", L"ISTEPInstances",
                               L"IRheaViews", L"IRheaDocuments"}),
            collections);
}

TEST(TypeLibrary, ShapesClientsRelyOn) {
  // Exactly four members return a VARIANT_BOOL in place of HRESULT.
  std::set<CString> direct;
  for (const TypeInterface& iface : TypeLibrary::Get().m_interfaces) {
    for (const TypeMember& m : iface.members) {
      if (m.directReturn.IsEmpty()) continue;
      EXPECT_EQ(CString(L"VARIANT_BOOL"), m.directReturn);
      // The value comes back as the function result itself, so such a member must not also declare
      // a retval parameter.
      EXPECT_EQ(nullptr, m.Retval());
      direct.insert(iface.name + L"." + m.name);
    }
  }
  EXPECT_EQ((std::set<CString>{L"ISTEPEntity.IsDerivedFrom", L"ISTEPInstance.IsDerivedFrom",
                               L"ISTEPInstance.HasAttribute", L"ISTEPAttributeAggregate.DeleteAll"}),
            direct);
  // The type of a member function pointer includes the return type and the parameters. If the
  // generated declaration went back to HRESULT with an out parameter, this would no longer
  // compile.
  static_assert(std::is_same_v<decltype(&ISTEPInstance::IsDerivedFrom), VARIANT_BOOL (ISTEPInstance::*)(BSTR)>);
  static_assert(
      std::is_same_v<decltype(&ISTEPAttributeAggregate::DeleteAll), VARIANT_BOOL (ISTEPAttributeAggregate::*)()>);

  const MemberKind method = MemberKind::Method;
  const TypeMember& binary = MemberOf(L"ISTEPAttributeSelect", L"GetValueAsBinary", method);
  EXPECT_EQ((std::vector<CString>{L"Name", L"byteArray"}), ParamNames(binary));
  // Fatal because the next line dereferences the result. The retval's type is recorded without the
  // pointer, VARIANT, while a plain out parameter such as the one of GetValueAsBool below keeps
  // it, VARIANT_BOOL*.
  ASSERT_NE(nullptr, binary.Retval());
  EXPECT_EQ(CString(L"VARIANT"), binary.Retval()->type);
  const TypeMember& asBool = MemberOf(L"ISTEPAttributeSelect", L"GetValueAsBool", method);
  // The value is delivered through an ordinary out parameter, not a retval, so a caller has to
  // pass a variable for it instead of reading the call's result.
  EXPECT_EQ(nullptr, asBool.Retval());
  EXPECT_EQ(ParamDir::Out, asBool.params.at(1).dir);
  EXPECT_EQ(CString(L"VARIANT_BOOL*"), asBool.params.at(1).type);
  // These four take a single parameter, unlike GetValueAsBinary, whose first parameter is Name.
  // The out type checked next is spelled with the class STEPInstance, not the interface
  // ISTEPInstance.
  for (const wchar_t* name : {L"GetValueAsInst", L"GetValueAsInstAggrs", L"SetValueAsInst", L"SetValueAsInstAggrs"})
    EXPECT_EQ(1u, MemberOf(L"ISTEPAttributeSelect", name, method).params.size()) << CStringA(name).GetString();
  EXPECT_EQ(CString(L"STEPInstance**"), MemberOf(L"ISTEPAttributeSelect", L"GetValueAsInst", method).params[0].type);
  // A put's value carries no name.
  const TypeMember& put = MemberOf(L"IRheaView3D", L"ViewMatrix", MemberKind::PropertyPut);
  ASSERT_EQ(1u, put.params.size());
  EXPECT_TRUE(put.params[0].name.IsEmpty());
  EXPECT_EQ(ParamDir::In, put.params[0].dir);
  // Names as the library spells them.
  EXPECT_NO_THROW(MemberOf(L"ISTEPDocument", L"Instnaces", MemberKind::PropertyGet));
  // Clients that bind by name look up exactly this spelling, so altering a letter or its case in
  // the table has to fail here.
  EXPECT_NO_THROW(MemberOf(L"ISTEPDocument", L"HeaderInstnaces", MemberKind::PropertyGet));
  EXPECT_NO_THROW(MemberOf(L"ISTEPInstance", L"entName", MemberKind::PropertyGet));
  EXPECT_NO_THROW(MemberOf(L"ISTEPAttributeAggregate", L"values", MemberKind::PropertyGet));
  EXPECT_EQ(CString(L"entName"), MemberOf(L"ISTEPEntity", L"IsDerivedFrom", method).params.at(0).name);
}

TEST(TypeLibrary, ClassesAndIdentifiers) {
  const TypeLibrary& library = TypeLibrary::Get();
  std::set<CString> withoutFactory;
  // One set holds the library, class and interface identifiers together. Since insert reports
  // false for a value already present, a clash between two kinds, such as a class and an
  // interface, is caught as well.
  std::set<GUID> ids{library.m_libid};
  for (const TypeCoClass& c : library.m_coclasses) {
    if (!c.classFactory) withoutFactory.insert(c.name);
    EXPECT_NE(nullptr, library.FindInterface(c.defaultInterface));
    EXPECT_TRUE(ids.insert(c.clsid).second);
  }
  for (const TypeInterface& i : library.m_interfaces) {
    EXPECT_TRUE(ids.insert(i.iid).second);
    // Compares addresses: the lookup by identifier must return the library's own entry, not an
    // equal one elsewhere.
    EXPECT_EQ(&i, library.FindInterface(i.iid));
  }
  // The other classes must all have a class factory, since a further name in the set would break
  // the equality.
  EXPECT_EQ((std::set<CString>{L"STEPAttribute", L"RheaView"}), withoutFactory);
  struct Case {
    const wchar_t* name;
    const wchar_t* defaultInterface;
    const wchar_t* help;
  };
  // The help texts are compared word for word and cannot be derived from the class name:
  // STEPAttributeLogical carries the text naming ISTEPAttributeInt.
  for (const Case& c : {Case{L"STEPInstance", L"ISTEPInstance", L"The STEPInstance object"},
                        Case{L"STEPAttributeLogical", L"ISTEPAttributeLogical", L"The ISTEPAttributeInt object"},
                        Case{L"STEPAttributes", L"ISTEPAttributes", L"The ISTEPInstnaces object"},
                        Case{L"RheaView", L"IRheaView", L"RheaView object"},
                        Case{L"PromptDoubleOptions", L"IPromptDoubleOptions", L"IIPromptDoubleOptions object"},
                        Case{L"PromptPointResult", L"IPromptPointResult", L"IPromptPointResult object"}}) {
    const TypeCoClass* coclass = library.FindCoClass(c.name);
    ASSERT_NE(nullptr, coclass) << CStringA(c.name).GetString();
    EXPECT_EQ(CString(c.defaultInterface), coclass->defaultInterface);
    EXPECT_EQ(CString(c.help), coclass->help);
  }
  // Pins both ends of the class order, so a class added before the first or after the last is
  // noticed.
  EXPECT_EQ(CString(L"STEPInstance"), library.m_coclasses.front().name);
  EXPECT_EQ(CString(L"PromptPointResult"), library.m_coclasses.back().name);
  EXPECT_EQ(CString(L"{C2ECF497-1341-495A-B8A3-85BED7CDB821}"), GuidText(library.FindInterface(L"ISTEPDocument")->iid));
  EXPECT_EQ(IID_ISTEPDocument, library.FindInterface(L"ISTEPDocument")->iid);
  EXPECT_EQ(CLSID_RheaApplication, library.FindCoClass(L"RheaApplication")->clsid);
}

TEST(TypeLibrary, MalformedTablesAreRefused) {
  const std::string head =
      "<TypeLibrary Name='T' LibId='{96A43BE6-C74D-4C03-AF83-2D16D7279E45}' Major='1' Minor='0' Lcid='0'>";
  // Left open on purpose, so that a case can add a member to IA or close it at once and continue
  // with another element.
  const std::string iface = "<Interface Name='IA' Base='IDispatch' Iid='{00000000-0000-0000-0000-000000000001}'>";
  struct Case {
    std::string body;
    const wchar_t* message;
  };
  // Each body breaks one rule and keeps the rest valid, so that the expected message is the one
  // raised. The repeated IA has a different Iid, leaving the name as the sole clash, while class A
  // reuses the Iid of IA to show that identifiers must differ across kinds. The last body has no
  // interface at all, so its default IA cannot be found.
  const Case cases[] = {
      {iface + "</Interface><Interface Name='IB' Base='IC' Iid='{00000000-0000-0000-0000-000000000002}'/>",
       L"The base of IB is not in the type table."},
      {iface + "<Member Name='V' Kind='put'><Param Dir='in' Type='int'/></Member></Interface>",
       L"The put of IA.V does not follow its get."},
      {iface + "<Member Name='V' Kind='get'><Result Name='p' Type='float'/></Member></Interface>",
       L"Unknown type float in IA.V"},
      {iface + "</Interface><Interface Name='IA' Base='IDispatch' Iid='{00000000-0000-0000-0000-000000000002}'/>",
       L"The type table names IA twice."},
      {iface + "</Interface><CoClass Name='A' ClsId='{00000000-0000-0000-0000-000000000001}' Default='IA' "
               "ClassFactory='1'/>",
       L"The identifier of A is not unique."},
      {"<CoClass Name='A' ClsId='{00000000-0000-0000-0000-000000000003}' Default='IA' ClassFactory='1'/>",
       L"The default interface of A is not in the type table."},
  };
  for (const Case& c : cases) {
    try {
      TypeLibrary::Read((head + c.body + "</TypeLibrary>").c_str());
      // Reached when Read accepted the broken table. The failure is not fatal, so the remaining
      // cases still run.
      ADD_FAILURE() << c.body;
    } catch (const EXCEPTION::ExceptionAssert& e) {
      // Find gives -1 when the text is absent; searching for a part lets the exception's message
      // contain more than the expected sentence. An exception of another type is not caught here
      // and ends the test as a failure.
      EXPECT_NE(-1, e.m_msg.Find(c.message)) << CStringA(e.m_msg).GetString();
    }
  }
}

TEST(TypeLibrary, GeneratedCodeIsCurrent) {
  struct Case {
    const char* path;
    std::string generated;
  };
  for (const Case& c : {Case{LIBCOMSERVER_INTERFACES_HEADER, GenerateInterfaceHeader(TypeLibrary::Get())},
                        Case{LIBCOMSERVER_DISPATCH_SOURCE, GenerateDispatchSource(TypeLibrary::Get())},
                        Case{LIBCOMSERVER_RECORDING_HEADER, GenerateRecordingHeader(TypeLibrary::Get())}}) {
    // Binary mode keeps line endings as they are on disk, so a file that differs from the
    // generator's output in nothing but CRLF against LF still counts as out of date.
    std::ifstream in(c.path, std::ios::binary);
    // An unreadable file ends the test here, naming the path, rather than being reported as an
    // empty file that differs.
    ASSERT_TRUE(in) << c.path;
    std::ostringstream committed;
    committed << in.rdbuf();
    // Comparing inside EXPECT_TRUE keeps the report to the message below; EXPECT_EQ would print
    // the contents of both texts.
    EXPECT_TRUE(committed.str() == c.generated)
        << c.path << " differs from the table: build the target LibComServerRegenerate";
  }
}

}  // namespace
