// The automation type library: reading the embedded table, computing slots and dispatch identifiers, and the
// C++ declarations made from it.
#include "LibComServer/TypeLibrary.h"

#include <algorithm>
#include <cwchar>
#include <functional>
#include <map>
#include <set>
#include <string_view>

#include "GetLibComServerResources.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/Resources.h"
#include "Lib3d/XmlIFXml/XmlIF.h"

namespace LibComServer {

namespace {

constexpr int kResourceId = 1;
constexpr int kFirstOwnSlotOfIDispatchChild = 7;  // IUnknown 0-2, IDispatch 3-6
constexpr DISPID kDispidBaseOfLevel0 = 0x60010000;

// The types a parameter may have besides the library's own interfaces, coclasses and enumerations.
const std::set<CString>& ScalarTypes() {
  static const std::set<CString> types{L"BSTR", L"long", L"int", L"double", L"VARIANT_BOOL", L"VARIANT", L"IUnknown"};
  return types;
}

CString Attr(const XMLIF::Element& element, const wchar_t* name) {
  return element.HasAttr(name) ? element.GetAttr(name) : CString();
}

// A required attribute; its absence fails an assertion naming the element and the attribute.
CString Required(const XMLIF::Element& element, const wchar_t* name) {
  CString message;
  message.Format(L"The type table's %s has no %s.", element.GetTag().GetString(), name);
  GE3D_ASSERT_IMPL(element.HasAttr(name), L"element.HasAttr(name)", message);
  return element.GetAttr(name);
}

long Number(const CString& text, const CString& what) {
  wchar_t* end = nullptr;
  const long value = std::wcstol(text.GetString(), &end, 0);
  GE3D_ASSERT_IMPL(!text.IsEmpty() && end && *end == L'\0', L"IsNumber(text)", L"Not a number: " + what);
  return value;
}

GUID Guid(const CString& text, const CString& what) {
  GUID guid;
  GE3D_ASSERT_IMPL(SUCCEEDED(IIDFromString(text.GetString(), &guid)), L"SUCCEEDED(IIDFromString(text, &guid))",
                   L"Not a GUID: " + what);
  return guid;
}

MemberKind KindOf(const CString& text, const CString& what) {
  if (text == L"get") return MemberKind::PropertyGet;
  if (text == L"put") return MemberKind::PropertyPut;
  GE3D_ASSERT_IMPL(text == L"method", L"text == L\"method\"", L"Unknown member kind: " + what);
  return MemberKind::Method;
}

// The type without its trailing pointers.
CString BareType(const CString& type) {
  CString bare = type;
  while (!bare.IsEmpty() && bare[bare.GetLength() - 1] == L'*') bare = bare.Left(bare.GetLength() - 1);
  return bare;
}

void Check(bool condition, const wchar_t* expression, const CString& message) {
  GE3D_ASSERT_IMPL(condition, expression, message);
}

// Dispatch identifiers and slots of one interface, its base already done.
void Number(TypeInterface& iface, const TypeInterface* base) {
  iface.level = base ? base->level + 1 : 1;
  iface.firstSlot = base ? base->firstSlot + static_cast<int>(base->members.size()) : kFirstOwnSlotOfIDispatchChild;
  iface.dispidBase = kDispidBaseOfLevel0 + 0x10000 * iface.level;
}

void NumberMembers(TypeInterface& iface, const std::vector<std::optional<DISPID>>& explicitIds) {
  for (size_t i = 0; i < iface.members.size(); ++i) {
    TypeMember& member = iface.members[i];
    member.slot = iface.firstSlot + static_cast<int>(i);
    if (explicitIds[i]) {
      member.dispid = *explicitIds[i];
    } else if (member.kind == MemberKind::PropertyPut) {
      const TypeMember* get = i > 0 ? &iface.members[i - 1] : nullptr;
      Check(get && get->kind == MemberKind::PropertyGet && get->name == member.name, L"IsAfterItsGet(member)",
            L"The put of " + iface.name + L"." + member.name + L" does not follow its get.");
      member.dispid = get->dispid;
    } else {
      member.dispid = iface.dispidBase + static_cast<DISPID>(i);
    }
  }
}

}  // namespace

const TypeParam* TypeMember::Retval() const {
  return !params.empty() && params.back().dir == ParamDir::OutRetval ? &params.back() : nullptr;
}

CString GuidText(REFGUID guid) {
  OLECHAR text[40] = {};
  StringFromGUID2(guid, text, 40);
  return CString(text);
}

std::unique_ptr<TypeLibrary> TypeLibrary::Read(const char* xml) {
  const std::unique_ptr<XMLIF::Element> root = XMLIF::ReadFromXmlStr(xml);
  Check(root->GetTag() == L"TypeLibrary", L"root->GetTag() == L\"TypeLibrary\"", L"Not a type table.");
  auto library = std::make_unique<TypeLibrary>();
  library->m_name = Required(*root, L"Name");
  library->m_libid = Guid(Required(*root, L"LibId"), L"LibId");
  library->m_major = static_cast<WORD>(Number(Required(*root, L"Major"), L"Major"));
  library->m_minor = static_cast<WORD>(Number(Required(*root, L"Minor"), L"Minor"));
  library->m_lcid = static_cast<LCID>(Number(Required(*root, L"Lcid"), L"Lcid"));

  std::set<CString> names;
  std::set<GUID> ids{library->m_libid};
  const auto unique = [&](const CString& name, const GUID* id) {
    Check(names.insert(name).second, L"names.insert(name).second", L"The type table names " + name + L" twice.");
    if (id) Check(ids.insert(*id).second, L"ids.insert(id).second", L"The identifier of " + name + L" is not unique.");
  };

  for (const XMLIF::Element* element : root->FindElements(L"Enum")) {
    TypeEnum type;
    type.name = Required(*element, L"Name");
    unique(type.name, nullptr);
    for (const XMLIF::Element* value : element->FindElements(L"Value")) {
      const CString name = Required(*value, L"Name");
      type.values.push_back({name, static_cast<LONG>(Number(Required(*value, L"Value"), name))});
    }
    library->m_enums.push_back(std::move(type));
  }

  std::vector<std::vector<std::optional<DISPID>>> explicitIdsOf;
  for (const XMLIF::Element* element : root->FindElements(L"Interface")) {
    TypeInterface iface;
    iface.name = Required(*element, L"Name");
    iface.iid = Guid(Required(*element, L"Iid"), iface.name);
    iface.base = Required(*element, L"Base");
    unique(iface.name, &iface.iid);
    std::vector<std::optional<DISPID>> explicitIds;
    for (const XMLIF::Element* m : element->FindElements(L"Member")) {
      TypeMember member;
      member.name = Required(*m, L"Name");
      const CString what = iface.name + L"." + member.name;
      member.kind = KindOf(Required(*m, L"Kind"), what);
      member.restricted = Attr(*m, L"Restricted") == L"1";
      member.uiDefault = Attr(*m, L"UiDefault") == L"1";
      member.directReturn = Attr(*m, L"Returns");
      explicitIds.push_back(m->HasAttr(L"DispId") ? std::optional<DISPID>(Number(m->GetAttr(L"DispId"), what))
                                                  : std::nullopt);
      for (const XMLIF::Element* p : m->FindElements(L"Param")) {
        const CString dir = Required(*p, L"Dir");
        Check(dir == L"in" || dir == L"out", L"dir == L\"in\" || dir == L\"out\"", L"Unknown direction in " + what);
        member.params.push_back(
            {Attr(*p, L"Name"), dir == L"in" ? ParamDir::In : ParamDir::Out, Required(*p, L"Type")});
      }
      if (const XMLIF::Element* r = m->FindElement(L"Result")) {
        member.params.push_back({Required(*r, L"Name"), ParamDir::OutRetval, Required(*r, L"Type")});
      }
      iface.members.push_back(std::move(member));
    }
    library->m_interfaces.push_back(std::move(iface));
    explicitIdsOf.push_back(std::move(explicitIds));
  }
  // Slots and identifiers follow the bases, which may come later in the library's order.
  std::vector<int> state(library->m_interfaces.size(), 0);  // 0 new, 1 in progress, 2 numbered
  std::function<void(size_t)> numberOne = [&](size_t index) {
    TypeInterface& iface = library->m_interfaces[index];
    Check(state[index] != 1, L"state[index] != 1", L"The bases of " + iface.name + L" go round in a circle.");
    if (state[index] == 2) return;
    state[index] = 1;
    const TypeInterface* base = nullptr;
    if (iface.base != L"IDispatch") {
      base = library->FindInterface(iface.base);
      Check(base != nullptr, L"base != nullptr", L"The base of " + iface.name + L" is not in the type table.");
      numberOne(static_cast<size_t>(base - library->m_interfaces.data()));
    }
    Number(iface, base);
    NumberMembers(iface, explicitIdsOf[index]);
    state[index] = 2;
  };
  for (size_t i = 0; i < library->m_interfaces.size(); ++i) numberOne(i);

  for (const XMLIF::Element* element : root->FindElements(L"CoClass")) {
    TypeCoClass coclass;
    coclass.name = Required(*element, L"Name");
    coclass.clsid = Guid(Required(*element, L"ClsId"), coclass.name);
    coclass.defaultInterface = Required(*element, L"Default");
    coclass.classFactory = Required(*element, L"ClassFactory") == L"1";
    coclass.help = Attr(*element, L"Help");
    unique(coclass.name, &coclass.clsid);
    Check(library->FindInterface(coclass.defaultInterface) != nullptr, L"FindInterface(coclass.defaultInterface)",
          L"The default interface of " + coclass.name + L" is not in the type table.");
    library->m_coclasses.push_back(std::move(coclass));
  }

  // Every parameter type is a scalar of automation or a type of the library, with its pointers.
  for (const TypeInterface& iface : library->m_interfaces) {
    for (const TypeMember& member : iface.members) {
      for (const TypeParam& param : member.params) {
        const CString bare = BareType(param.type);
        Check(ScalarTypes().count(bare) || library->FindInterface(bare) || library->FindCoClass(bare) ||
                  library->FindEnum(bare),
              L"IsKnownType(param.type)", L"Unknown type " + param.type + L" in " + iface.name + L"." + member.name);
      }
    }
  }
  return library;
}

const TypeLibrary& TypeLibrary::Get() {
  static const std::unique_ptr<TypeLibrary> library = [] {
    UTIL::RegisterResources(GetLibComServerResources());
    const std::optional<std::string_view> bytes =
        UTIL::GetEmbeddedResources().ResourceSourceIF_Find(L"TYPELIB", kResourceId);
    GE3D_ASSERT_IMPL(bytes.has_value(), L"bytes.has_value()", L"The type library is not embedded.");
    return Read(std::string(*bytes).c_str());
  }();
  return *library;
}

const TypeInterface* TypeLibrary::FindInterface(const CString& name) const {
  for (const TypeInterface& iface : m_interfaces)
    if (iface.name == name) return &iface;
  return nullptr;
}

const TypeInterface* TypeLibrary::FindInterface(REFIID iid) const {
  for (const TypeInterface& iface : m_interfaces)
    if (iface.iid == iid) return &iface;
  return nullptr;
}

const TypeCoClass* TypeLibrary::FindCoClass(const CString& name) const {
  for (const TypeCoClass& coclass : m_coclasses)
    if (coclass.name == name) return &coclass;
  return nullptr;
}

const TypeEnum* TypeLibrary::FindEnum(const CString& name) const {
  for (const TypeEnum& type : m_enums)
    if (type.name == name) return &type;
  return nullptr;
}

std::vector<const TypeInterface*> TypeLibrary::Lineage(const TypeInterface& iface) const {
  std::vector<const TypeInterface*> lineage;
  for (const TypeInterface* i = &iface; i; i = i->base == L"IDispatch" ? nullptr : FindInterface(i->base))
    lineage.insert(lineage.begin(), i);
  return lineage;
}

// ---- The C++ declarations ------------------------------------------------------------------------------------

namespace {

std::string Narrow(const CString& text) { return std::string(CStringA(text).GetString()); }

std::string Hex(unsigned long value, int digits) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*lX", digits, value);
  return text;
}

std::string GuidInitializer(REFGUID g) {
  std::string text = "{" + Hex(g.Data1, 8) + "u, " + Hex(g.Data2, 4) + ", " + Hex(g.Data3, 4) + ", {";
  for (int i = 0; i < 8; ++i) text += (i ? ", " : "") + Hex(g.Data4[i], 2);
  return text + "}}";
}

// The C++ type of a library type: scalars by their automation names, a coclass by its default interface.
std::string CppType(const TypeLibrary& library, const CString& type) {
  const CString bare = BareType(type);
  const std::string pointers(static_cast<size_t>(type.GetLength() - bare.GetLength()), '*');
  static const std::map<CString, std::string> scalars{{L"long", "LONG"}, {L"int", "INT"}, {L"double", "DOUBLE"}};
  if (const auto s = scalars.find(bare); s != scalars.end()) return s->second + pointers;
  if (const TypeCoClass* coclass = library.FindCoClass(bare)) return Narrow(coclass->defaultInterface) + pointers;
  return Narrow(bare) + pointers;
}

std::string Declaration(const TypeLibrary& library, const TypeMember& member) {
  std::string name = Narrow(member.name);
  if (member.kind == MemberKind::PropertyGet) name = "get_" + name;
  if (member.kind == MemberKind::PropertyPut) name = "put_" + name;
  std::string params;
  for (const TypeParam& param : member.params) {
    if (!params.empty()) params += ", ";
    if (param.dir == ParamDir::OutRetval) {
      params += CppType(library, param.type) + "* " + Narrow(param.name);
    } else if (param.dir == ParamDir::In && param.type == L"VARIANT") {
      params += "const VARIANT& " + (param.name.IsEmpty() ? std::string("value") : Narrow(param.name));
    } else {
      params += CppType(library, param.type) + " " + (param.name.IsEmpty() ? std::string("value") : Narrow(param.name));
    }
  }
  const std::string result = member.directReturn.IsEmpty() ? "HRESULT" : Narrow(member.directReturn);
  return "  virtual " + result + " " + name + "(" + params + ") = 0;";
}

// How the generated call passes a parameter of the type: the DispCall accessor after In/Out, or empty for an
// object of the library.
std::string AccessorOf(const TypeLibrary& library, const CString& type) {
  const CString bare = BareType(type);
  static const std::map<CString, std::string> scalars{
      {L"BSTR", "Bstr"},         {L"long", "Long"},       {L"int", "Int"},         {L"double", "Double"},
      {L"VARIANT_BOOL", "Bool"}, {L"VARIANT", "Variant"}, {L"IUnknown", "Unknown"}};
  if (const auto s = scalars.find(bare); s != scalars.end()) return s->second;
  if (library.FindEnum(bare)) return "Enum";
  return "";
}

// The statements that call one member through a DispCall.
void CallStatements(const TypeLibrary& library, const TypeMember& member, const std::string& indent, std::string& out) {
  std::string name = Narrow(member.name);
  if (member.kind == MemberKind::PropertyGet) name = "get_" + name;
  if (member.kind == MemberKind::PropertyPut) name = "put_" + name;
  std::string args;
  std::string outs;
  for (size_t i = 0; i < member.params.size(); ++i) {
    const TypeParam& param = member.params[i];
    const std::string index = std::to_string(i);
    const std::string accessor = AccessorOf(library, param.type);
    if (!args.empty()) args += ", ";
    if (param.dir == ParamDir::In) {
      if (accessor == "Enum") {
        args += "static_cast<" + CppType(library, param.type) + ">(call.InLong(" + index + "))";
      } else if (accessor.empty() || accessor == "Unknown") {
        args += "static_cast<" + CppType(library, param.type) + ">(call.InObject(" + index + "))";
      } else {
        args += "call.In" + accessor + "(" + index + ")";
      }
      continue;
    }
    // An out: a local of the pointed-at type, handed to the DispCall after the call.
    std::string type = CppType(library, param.type);
    if (param.dir == ParamDir::Out) type.pop_back();
    out += indent + type + " a" + index + "{};\n";
    args += "&a" + index;
    if (accessor == "Enum" || accessor == "Int" || accessor == "Long") {
      outs += indent + "call.OutLong(" + index + ", static_cast<LONG>(a" + index + "));\n";
    } else if (accessor.empty()) {
      outs += indent + "call.OutObject(" + index + ", a" + index + ");\n";
    } else {
      outs += indent + "call.Out" + accessor + "(" + index + ", a" + index + ");\n";
    }
  }
  if (!member.directReturn.IsEmpty()) {
    out += indent + "call.SetDirectResult(object->" + name + "(" + args + "));\n";
    out += indent + "return S_OK;\n";
    return;
  }
  out += indent + "const HRESULT hr = object->" + name + "(" + args + ");\n";
  out += outs;
  out += indent + "return hr;\n";
}

}  // namespace

std::string GenerateDispatchSource(const TypeLibrary& library) {
  std::string out;
  const auto line = [&](const std::string& text) { out += text + "\n"; };
  line("// The late-bound calls of the type library \"" + Narrow(library.m_name) +
       "\": per interface, the member of each vtable slot");
  line("// (its bases' included) called with the arguments of a DispCall. Generated from res/Kestrel.typelib.xml by");
  line("// Tools/ComTypeGen (target LibComServerRegenerate): do not edit; a test fails when this file and the table");
  line("// differ.");
  line("#include \"LibComServer/Dispatch.h\"");
  line("#include \"LibComServer/generated/Interfaces.h\"");
  line("");
  line("namespace LibComServer {");
  line("");
  line("namespace {");
  for (const TypeInterface& iface : library.m_interfaces) {
    const std::string name = Narrow(iface.name);
    line("");
    line("HRESULT Call" + name + "(void* instance, int slot, DispCall& call) {");
    line("  " + name + "* const object = static_cast<" + name + "*>(instance);");
    line("  switch (slot) {");
    for (const TypeInterface* owner : library.Lineage(iface)) {
      for (const TypeMember& member : owner->members) {
        line("    case " + std::to_string(member.slot) + ": {");
        CallStatements(library, member, "      ", out);
        line("    }");
      }
    }
    line("    default:");
    line("      break;");
    line("  }");
    line("  (void)object;");
    line("  (void)call;");
    line("  return DISP_E_MEMBERNOTFOUND;");
    line("}");
  }
  line("");
  line("}  // namespace");
  line("");
  line("MemberCaller FindMemberCaller(REFIID iid) {");
  line("  struct Entry {");
  line("    const IID* iid;");
  line("    MemberCaller caller;");
  line("  };");
  line("  static const Entry entries[] = {");
  for (const TypeInterface& iface : library.m_interfaces)
    line("      {&IID_" + Narrow(iface.name) + ", &Call" + Narrow(iface.name) + "},");
  line("  };");
  line("  for (const Entry& entry : entries)");
  line("    if (*entry.iid == iid) return entry.caller;");
  line("  return nullptr;");
  line("}");
  line("");
  line("}  // namespace LibComServer");
  return out;
}

std::string GenerateRecordingHeader(const TypeLibrary& library) {
  std::string out;
  const auto line = [&](const std::string& text) { out += text + "\n"; };
  line("// Recording objects of every interface of the type library \"" + Narrow(library.m_name) +
       "\" for the tests of late binding: each member");
  line("// records its name and in values and fills its outs from its slot (RecordingBase, RecordingObject.h).");
  line("// Generated from res/Kestrel.typelib.xml by Tools/ComTypeGen (target LibComServerRegenerate): do not edit;");
  line("// a test fails when this file and the table differ.");
  line("#pragma once");
  line("");
  line("#include <memory>");
  line("");
  line("#include \"../RecordingObject.h\"");
  line("");
  line("namespace LibComServer::Testing {");
  for (const TypeInterface& iface : library.m_interfaces) {
    const std::string name = Narrow(iface.name);
    line("");
    line("class Recording" + name + " final : public RecordingBase<" + name + "> {");
    line(" public:");
    line("  Recording" + name + "() : RecordingBase(IID_" + name + ") {}");
    for (const TypeInterface* owner : library.Lineage(iface)) {
      for (const TypeMember& member : owner->members) {
        std::string declaration = Declaration(library, member);
        declaration = declaration.substr(0, declaration.size() - std::string(" = 0;").size()) + " override {";
        line(declaration);
        std::string method = Narrow(member.name);
        if (member.kind == MemberKind::PropertyGet) method = "get_" + method;
        if (member.kind == MemberKind::PropertyPut) method = "put_" + method;
        std::string ins;
        std::vector<std::string> outs;
        for (size_t i = 0; i < member.params.size(); ++i) {
          const TypeParam& param = member.params[i];
          const std::string pname = param.name.IsEmpty() ? std::string("value") : Narrow(param.name);
          if (param.dir == ParamDir::In) {
            ins += ", " + pname;
          } else {
            outs.push_back("    Fill(" + std::to_string(member.slot) + ", " + pname + ");");
          }
        }
        line("    Record(\"" + method + "\"" + ins + ");");
        for (const std::string& fill : outs) line(fill);
        line(member.directReturn.IsEmpty() ? "    return S_OK;" : "    return VARIANT_TRUE;");
        line("  }");
      }
    }
    line("};");
  }
  line("");
  line("// A recording object of the interface; null for an interface the table lacks.");
  line("inline std::unique_ptr<RecordingLog> MakeRecording(REFIID iid) {");
  for (const TypeInterface& iface : library.m_interfaces) {
    const std::string name = Narrow(iface.name);
    line("  if (iid == IID_" + name + ") return std::make_unique<Recording" + name + ">();");
  }
  line("  return nullptr;");
  line("}");
  line("");
  line("}  // namespace LibComServer::Testing");
  return out;
}

std::string GenerateInterfaceHeader(const TypeLibrary& library) {
  std::string out;
  const auto line = [&](const std::string& text) { out += text + "\n"; };
  line("// The automation interfaces of the type library \"" + Narrow(library.m_name) +
       "\": enumerations, identifiers and one");
  line("// abstract class per interface, members in vtable order (get_/put_ for property accessors, the out-retval");
  line("// last). Generated from res/Kestrel.typelib.xml by Tools/ComTypeGen (target LibComServerRegenerate): do not");
  line("// edit; a test fails when this file and the table differ.");
  line("#pragma once");
  line("");
  line("#include \"LibPlatform/Variant.h\"");
  line("");
  line("namespace LibComServer {");
  line("");
  line("inline constexpr GUID LIBID_" + Narrow(library.m_name) + GuidInitializer(library.m_libid) + ";");
  for (const TypeEnum& type : library.m_enums) {
    line("");
    line("enum " + Narrow(type.name) + " : LONG {");
    for (const TypeEnumValue& value : type.values)
      line("  " + Narrow(value.name) + " = " + std::to_string(value.value) + ",");
    line("};");
  }
  line("");
  for (const TypeInterface& iface : library.m_interfaces) line("class " + Narrow(iface.name) + ";");
  // The library's order, each base declared before the interfaces that derive from it.
  std::vector<const TypeInterface*> order;
  std::function<void(const TypeInterface&)> add = [&](const TypeInterface& iface) {
    if (std::find(order.begin(), order.end(), &iface) != order.end()) return;
    if (const TypeInterface* base = library.FindInterface(iface.base)) add(*base);
    order.push_back(&iface);
  };
  for (const TypeInterface& iface : library.m_interfaces) add(iface);
  for (const TypeInterface* declared : order) {
    const TypeInterface& iface = *declared;
    const std::string name = Narrow(iface.name);
    line("");
    line("// First slot " + std::to_string(iface.firstSlot) + ", DISPIDs from " +
         Hex(static_cast<ULONG>(iface.dispidBase), 8) + ".");
    line("inline constexpr IID IID_" + name + GuidInitializer(iface.iid) + ";");
    line("class " + name + " : public " + Narrow(iface.base) + " {");
    if (!iface.members.empty()) {
      line(" public:");
      for (const TypeMember& member : iface.members) line(Declaration(library, member));
      line("");
    }
    line(" protected:");
    line("  ~" + name + "() = default;");
    line("};");
  }
  line("");
  for (const TypeCoClass& coclass : library.m_coclasses)
    line("inline constexpr CLSID CLSID_" + Narrow(coclass.name) + GuidInitializer(coclass.clsid) + ";");
  line("");
  line("}  // namespace LibComServer");
  return out;
}

}  // namespace LibComServer
