// The automation server on the session bus: connection, name, the class objects' and objects' subtrees, the
// interfaces made from the type library, values both ways, errors, and the objects clients made.
#include "LibComServer/ComBus.h"

#include <gio/gio.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LibComServer/BusService.h"
#include "LibComServer/Collection.h"
#include "LibComServer/ComError.h"
#include "LibComServer/ComRegistry.h"
#include "LibComServer/Dispatch.h"
#include "LibComServer/TypeLibrary.h"
#include "LibPlatform/TextConv.h"
#include "LibPlatform/Unattended.h"

namespace LibComServer {

namespace {

// The three roots are the subtrees AttachComBus registers, and the paths built in PathOf and
// EnumeratorPath must begin with them, since HandleOfPath and GDBus's own dispatch recognize an
// object by its root.
constexpr const char* kObjectRoot = "/Kestrel/Object";
constexpr const char* kClassRoot = "/Kestrel/ClassObject";
constexpr const char* kEnumeratorRoot = "/Kestrel/Enumerator";
constexpr const char* kEnumeratorInterface = "Kestrel.IEnumVARIANT";
constexpr const char* kDispatchInterface = "Kestrel.IDispatch";
constexpr const char* kFactoryInterface = "Kestrel.IClassFactory";

std::string Utf8(const CString& text) { return PLATFORM::WideToUtf8(text.GetString()); }
// SysStringLen gives the length, so a NUL inside the text does not end the conversion here;
// TextToBus cuts there later. A null BSTR counts as an empty text.
std::string Utf8(BSTR text) { return text ? PLATFORM::WideToUtf8(std::wstring_view(text, SysStringLen(text))) : ""; }
std::wstring Wide(const char* text) { return PLATFORM::Utf8ToWide(text ? text : ""); }

// ---- Errors ----

struct CodeText {
  HRESULT hr;
  // Becomes the last part of the D-Bus error's name, so clients compare against it; changing one
  // changes what they can catch.
  const char* name;
  const char* text;
};
// FailureOf searches this list from the top and takes the first row with the code. A code without
// a row still reaches the client, but only as its number.
constexpr CodeText kCodes[] = {
    {E_FAIL, "E_FAIL", "The call failed."},
    {E_NOTIMPL, "E_NOTIMPL", "The member is not implemented."},
    {E_NOINTERFACE, "E_NOINTERFACE", "The object does not offer that interface."},
    {E_POINTER, "E_POINTER", "A required value is missing."},
    {E_INVALIDARG, "E_INVALIDARG", "An argument is not valid."},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "Out of memory."},
    {E_UNEXPECTED, "E_UNEXPECTED", "The object cannot answer this call."},
    {E_ACCESSDENIED, "E_ACCESSDENIED", "Access is denied."},
    {DISP_E_MEMBERNOTFOUND, "DISP_E_MEMBERNOTFOUND", "The object has no such member."},
    {DISP_E_UNKNOWNNAME, "DISP_E_UNKNOWNNAME", "The object has no member of that name."},
    {DISP_E_BADPARAMCOUNT, "DISP_E_BADPARAMCOUNT", "The number of arguments is wrong."},
    {DISP_E_TYPEMISMATCH, "DISP_E_TYPEMISMATCH", "An argument has the wrong type."},
    {DISP_E_BADVARTYPE, "DISP_E_BADVARTYPE", "A value of this type cannot be passed."},
    {DISP_E_OVERFLOW, "DISP_E_OVERFLOW", "A value is out of range."},
    {DISP_E_BADINDEX, "DISP_E_BADINDEX", "An index is out of range."},
    {DISP_E_EXCEPTION, "DISP_E_EXCEPTION", "The member failed."},
    {CLASS_E_NOAGGREGATION, "CLASS_E_NOAGGREGATION", "The class does not support aggregation."},
    {CLASS_E_CLASSNOTAVAILABLE, "CLASS_E_CLASSNOTAVAILABLE", "Objects of this class cannot be created."},
    {REGDB_E_CLASSNOTREG, "REGDB_E_CLASSNOTREG", "The class object is not published."},
    {TYPE_E_ELEMENTNOTFOUND, "TYPE_E_ELEMENTNOTFOUND", "The object has no type information."},
};

// A call that cannot be answered: the D-Bus error's name after "Kestrel.Error." and its message.
struct BusFailure {
  // FailureOf fills it with a name of kCodes or the hexadecimal form; ObjectGone() uses a name of
  // its own that stands for no HRESULT. The struct is thrown by value through the call helpers and
  // caught in OnMethodCall, which turns it into the error reply.
  std::string name;
  std::string message;
};

// A description given by the caller wins over the standard text: E_INVALIDARG with "" gives "An
// argument is not valid.", with "Bad width" it gives "Bad width". A code outside the table, say
// 0x80070002, is named "HRESULT_80070002": 8 characters, 8 digits and the NUL, 17 of the 32 bytes.
BusFailure FailureOf(HRESULT hr, const std::string& description) {
  for (const CodeText& code : kCodes) {
    if (code.hr == hr) return {code.name, description.empty() ? code.text : description};
  }
  char name[32];
  std::snprintf(name, sizeof name, "HRESULT_%08X", static_cast<unsigned>(hr));
  return {name, description.empty() ? "The call failed." : description};
}

// Kept apart from the HRESULT names so that a client can tell a dead path from a member that
// failed.
BusFailure ObjectGone() { return {"ObjectGone", "The object no longer exists: its owner has destroyed it."}; }

// ---- State (user-interface thread only) ----

struct HandleKey {
  uint32_t slot;
  uint32_t generation;
  // Slot first, then generation, so (3, 9) sorts before (4, 1). Both take part, because the same
  // slot under another generation is another object.
  bool operator<(const HandleKey& o) const { return slot != o.slot ? slot < o.slot : generation < o.generation; }
};

// An enumerator handed to a client: one reference of the bus, released when the client leaves.
struct BusEnumerator {
  // The reference comes from the QueryInterface in EnumeratorPath and is given back by
  // ReleaseClientEnumerators alone.
  IEnumVARIANT* enumerator = nullptr;
  std::string client;
};

// Everything that belongs to one attachment. A null connection means that nothing is attached, and
// DetachComBus puts the whole struct back to these defaults.
struct Bus {
  GDBusConnection* connection = nullptr;
  // Owned here. InterfaceInfo lends out pointers into it, so it must outlive the subtree
  // registrations.
  GDBusNodeInfo* node = nullptr;  // every interface offered
  // Registration ids of GDBus; zero means not registered, which is what DetachComBus tests before
  // it undoes each of them.
  guint objectsId = 0;
  guint classesId = 0;
  guint enumeratorsId = 0;
  guint watchId = 0;
  // Set by OnMethodCall before the call is passed on; EnumeratorPath reads it to record whose
  // enumerator it is, so that the helpers that convert values need no sender.
  std::string caller;                                  // the unique name of the client whose call runs
  std::map<unsigned long, BusEnumerator> enumerators;  // by the number of their path
  // Starts at 1 because 0 means "not held yet" in EnumeratorPath and is also what an unreadable
  // node name turns into in CallEnumerator.
  unsigned long nextEnumerator = 1;
  // Holds handles, not pointers, because an object can be destroyed by its owner while the client
  // is still on the bus.
  std::map<std::string, std::vector<ComHandle>> clientObjects;  // by the client's unique name
  std::map<std::string, ComErrorInfo> lastErrors;               // by the client's unique name
  // Entries stay after their object has gone: IntrospectObject needs the interface of a dead
  // object to let its calls in, so that they can be answered with ObjectGone.
  std::map<HandleKey, IID> handedOut;              // every object path handed out, with its object's interface
  // Points to a local of OnMethodCall, which puts the previous value back before that local ends.
  // WithNotes reads the notes of the call from it.
  const PLATFORM::UnattendedCall* call = nullptr;  // the innermost call being served
  // A stack, because a call that runs a nested loop lets further calls in before it returns.
  // OnNameOwnerChanged searches it for a client that left in the middle of its call.
  std::vector<std::string> callers;                // the clients whose calls are being served, the innermost last
};
Bus g_bus;
// The two hooks stand outside the Bus struct, so they survive a detach and a later attach.
std::atomic<ComBusCallHook> g_hook{nullptr};
std::atomic<ComBusCallHook> g_leftHook{nullptr};

// ---- The interfaces, from the type library ----

const char* SignatureOf(const CString& type) {
  // The letter must be the type that TypedToBus makes for the same declared type, because GDBus
  // compares a reply with the introspection data built from it. Object and Unknown both leave the
  // switch for the object path "o".
  switch (ArgKindOf(type)) {
    case ArgKind::Bstr:
      return "s";
    case ArgKind::Long:
      return "i";
    case ArgKind::Double:
      return "d";
    case ArgKind::Bool:
      return "b";
    case ArgKind::Variant:
      return "v";
    case ArgKind::Object:
    case ArgKind::Unknown:
      break;
  }
  return "o";
}

std::string MethodName(const TypeMember& member) {
  // InterfaceXml publishes these names and FindMemberByMethod compares incoming ones with them, so
  // both sides must go through this function. A property "Width" that can be read and written
  // gives two methods, get_Width and put_Width.
  switch (member.kind) {
    case MemberKind::PropertyGet:
      return "get_" + Utf8(member.name);
    case MemberKind::PropertyPut:
      return "put_" + Utf8(member.name);
    case MemberKind::Method:
      break;
  }
  return Utf8(member.name);
}

// The strings go between single quotes as they are, so a name must hold no quote or other
// character that XML treats specially.
std::string Arg(const char* direction, const char* type, const std::string& name) {
  return std::string("<arg direction='") + direction + "' type='" + type + "' name='" + name + "'/>";
}

std::string InterfaceXml(const TypeInterface& iface) {
  std::string xml = "<interface name='Kestrel." + Utf8(iface.name) + "'>";
  std::set<std::string> seen;
  // The levels are walked in the order Lineage returns them, the same order FindMemberByMethod
  // uses; the first member with a name is published and is also the one called.
  for (const TypeInterface* level : TypeLibrary::Get().Lineage(iface)) {
    for (const TypeMember& member : level->members) {
      const std::string name = MethodName(member);
      // A member repeated at a later level is left out, as an interface may declare a method name
      // once only.
      if (!seen.insert(name).second) continue;
      xml += "<method name='" + name + "'>";
      // D-Bus keeps in and out arguments in separate groups, so the in parameters are written
      // first in their declared order. CallTyped reads the message by the same rule.
      for (const TypeParam& param : member.params) {
        if (param.dir == ParamDir::In)
          xml += Arg("in", SignatureOf(param.type), param.name.IsEmpty() ? "value" : Utf8(param.name));
      }
      // Out and out-retval parameters both become out arguments, in declared order.
      for (const TypeParam& param : member.params) {
        if (param.dir != ParamDir::In) xml += Arg("out", SignatureOf(param.type), Utf8(param.name));
      }
      // The direct return comes after the out parameters, and CallTyped appends it to the reply at
      // the same place.
      if (!member.directReturn.IsEmpty()) xml += Arg("out", SignatureOf(member.directReturn), "result");
      xml += "</method>";
    }
  }
  return xml + "</interface>";
}

// These signatures are a contract with the handlers: Invoke's "i", "u" and "av" are what its
// "(iu@av)" unpacks. GDBus turns away a call whose arguments have other types than declared here,
// so the handlers unpack without looking at the type first. Change both sides together.
constexpr const char* kFixedXml =
    "<interface name='Kestrel.IDispatch'>"
    "<method name='GetIDsOfNames'><arg direction='in' type='as' name='names'/>"
    "<arg direction='out' type='ai' name='dispids'/></method>"
    "<method name='Invoke'><arg direction='in' type='i' name='dispid'/><arg direction='in' type='u' name='flags'/>"
    "<arg direction='in' type='av' name='args'/><arg direction='out' type='v' name='result'/>"
    "<arg direction='out' type='av' name='outs'/></method>"
    "<method name='QueryInterface'><arg direction='in' type='s' name='iid'/>"
    "<arg direction='out' type='o' name='object'/></method>"
    "<method name='GetCoClassName'><arg direction='out' type='s' name='name'/></method>"
    "<method name='GetErrorInfo'><arg direction='out' type='s' name='guid'/>"
    "<arg direction='out' type='s' name='description'/><arg direction='out' type='s' name='source'/>"
    "<arg direction='out' type='u' name='helpContext'/></method>"
    "</interface>"
    "<interface name='Kestrel.IEnumVARIANT'>"
    "<method name='Next'><arg direction='in' type='u' name='count'/><arg direction='out' type='av' name='items'/>"
    "<arg direction='out' type='i' name='hr'/></method>"
    "<method name='Skip'><arg direction='in' type='u' name='count'/><arg direction='out' type='i' name='hr'/></method>"
    "<method name='Reset'/>"
    "<method name='Clone'><arg direction='out' type='o' name='enumerator'/></method>"
    "</interface>"
    "<interface name='Kestrel.IClassFactory'>"
    "<method name='CreateInstance'><arg direction='out' type='o' name='object'/></method>"
    "<method name='LockServer'><arg direction='in' type='b' name='lock'/></method>"
    "</interface>";

// One node description serves the objects, the class objects and the enumerators; the subtrees
// pick single interfaces out of it by name. The caller owns the returned reference.
GDBusNodeInfo* MakeNodeInfo() {
  std::string xml = std::string("<node>") + kFixedXml;
  for (const TypeInterface& iface : TypeLibrary::Get().m_interfaces) xml += InterfaceXml(iface);
  xml += "</node>";
  GError* error = nullptr;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml.c_str(), &error);
  if (error) g_error_free(error);
  return node;
}

// The result belongs to g_bus.node and is null for a name it does not hold; Interfaces skips nulls
// and takes references of its own.
GDBusInterfaceInfo* InterfaceInfo(const std::string& name) {
  return g_dbus_node_info_lookup_interface(g_bus.node, name.c_str());
}

// ---- Objects and paths ----

std::optional<ComHandle> HandleOfNode(const char* node) {
  if (node == nullptr) return std::nullopt;
  unsigned long slot = 0;
  unsigned long generation = 0;
  char rest = 0;
  // The trailing %c catches leftovers: "3_7" fills two values and is accepted, "3_7x" fills three
  // and "3" only one, and both are refused.
  if (std::sscanf(node, "%lu_%lu%c", &slot, &generation, &rest) != 2) return std::nullopt;
  return ComHandle{static_cast<uint32_t>(slot), static_cast<uint32_t>(generation)};
}

std::optional<ComHandle> HandleOfPath(const char* path) {
  const size_t root = std::strlen(kObjectRoot);
  // When the prefix matches, the path is at least as long as the root, so reading path[root] stays
  // inside the string. The slash test keeps out names that only begin alike, such as
  // "/Kestrel/ObjectX/3_7".
  if (path == nullptr || std::strncmp(path, kObjectRoot, root) != 0 || path[root] != '/') return std::nullopt;
  return HandleOfNode(path + root + 1);
}

// The path of an enumerator handed to the calling client (the bus holds a reference of its own until the client
// leaves); the same enumerator handed again keeps its path.
std::string EnumeratorPath(IUnknown* object) {
  // A successful QueryInterface brings a reference, and each way out below has to place it: the
  // map keeps it or it is released.
  void* asked = nullptr;
  if (FAILED(object->QueryInterface(IID_IEnumVARIANT, &asked)) || asked == nullptr)
    throw FailureOf(E_UNEXPECTED, "The object cannot be offered on the bus.");
  auto* enumerator = static_cast<IEnumVARIANT*>(asked);
  unsigned long number = 0;
  // Compares the IEnumVARIANT pointers, not the pointer passed in, because QueryInterface may
  // answer with a different address for another interface.
  for (const auto& [n, held] : g_bus.enumerators) {
    if (held.enumerator == enumerator) number = n;
  }
  if (number != 0) {
    // The map already owns a reference to this enumerator, so the one just obtained is surplus.
    enumerator->Release();
  } else {
    number = g_bus.nextEnumerator++;
    // The reference from QueryInterface passes to the map entry here.
    g_bus.enumerators[number] = BusEnumerator{enumerator, g_bus.caller};
  }
  return std::string(kEnumeratorRoot) + "/" + std::to_string(number);
}

// The path of an object ("/" for none); remembered with its interface, so that its path answers ObjectGone after
// the object has gone. An enumerator, which is no automation object of the registry, gets a path of its own.
std::string PathOf(IUnknown* object) {
  // An object path on D-Bus cannot be empty, so "/" stands for a null object; ObjectOfPath reads
  // it back as null.
  if (object == nullptr) return "/";
  ComObjectLife* life = ComObjectOf(object);
  // Throws when the object is no enumerator either. Callers that hold references or builders at
  // this point must be ready for that.
  if (life == nullptr) return EnumeratorPath(object);
  const ComHandle handle = life->Handle();
  // Written again each time the path is handed out; the key is the same, so the entry is only
  // replaced.
  g_bus.handedOut[{handle.slot, handle.generation}] = life->InterfaceId();
  return std::string(kObjectRoot) + "/" + std::to_string(handle.slot) + "_" + std::to_string(handle.generation);
}

// The living object of a path; "/" is no object. A path of a destroyed object: ObjectGone.
IDispatch* ObjectOfPath(const char* path) {
  if (std::strcmp(path, "/") == 0) return nullptr;
  const std::optional<ComHandle> handle = HandleOfPath(path);
  // The path of an enumerator or of a class object ends here as well, because it does not lie
  // under the object root.
  if (!handle) throw FailureOf(DISP_E_TYPEMISMATCH, std::string("\"") + path + "\" is not an automation object.");
  // The pointer is returned without a reference added; FromBus takes one when it puts the object
  // into a VARIANT.
  IDispatch* object = FindComObject(*handle);
  if (object == nullptr) throw ObjectGone();
  return object;
}

// ---- Values ----

// A GVariantBuilder that frees what it holds when it is left without being ended (a value that cannot be sent).
class Builder {
 public:
  explicit Builder(const GVariantType* type) { g_variant_builder_init(&m_builder, type); }
  Builder(const Builder&) = delete;
  Builder& operator=(const Builder&) = delete;
  ~Builder() {
    if (!m_ended) g_variant_builder_clear(&m_builder);
  }
  // The builder takes over a floating value, so what ToBus returns needs no unref by the caller.
  void Add(GVariant* value) { g_variant_builder_add_value(&m_builder, value); }
  // May be called once, as the last use: GLib leaves the builder unusable afterwards, and m_ended
  // keeps the destructor from clearing it again. The result is floating and belongs to whatever
  // takes it next.
  GVariant* End() {
    m_ended = true;
    return g_variant_builder_end(&m_builder);
  }

 private:
  GVariantBuilder m_builder;
  bool m_ended = false;
};

GVariant* ToBus(const VARIANT& value);

// Types without a D-Bus counterpart in use here share a wider one: VT_I1 and VT_UI2 travel as "i",
// VT_R4 and VT_DATE as "d". ToBus also relies on the exception at the end to refuse types that
// cannot be sent.
const char* ElementSignature(VARTYPE vt) {
  switch (vt) {
    case VT_I2:
      return "n";
    case VT_I1:
    case VT_UI2:
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
      return "i";
    case VT_R4:
    case VT_R8:
    case VT_DATE:
      return "d";
    case VT_BSTR:
      return "s";
    case VT_BOOL:
      return "b";
    case VT_UI1:
      return "y";
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return "o";
    case VT_VARIANT:
      return "v";
    default:
      break;
  }
  throw FailureOf(DISP_E_BADVARTYPE, "");
}

GVariant* ElementToBus(const VARIANT& element, VARTYPE vt) {
  // Elements of a VT_VARIANT array are boxed, because each may have its own type while a D-Bus
  // array has a single element type; other elements go in bare.
  return vt == VT_VARIANT ? g_variant_new_variant(ToBus(element)) : ToBus(element);
}

GVariant* ArrayToBus(const SAFEARRAY* array) {
  // Without an array there is no element type to declare, so the empty marker is sent in place of
  // an empty array.
  if (array == nullptr) return g_variant_new("(s)", "VT_EMPTY");
  const std::string element = ElementSignature(array->vt);
  if (array->cDims == 1) {
    // The type is given outright, so that an array of no elements is still typed: no VT_I4
    // elements give an empty "ai". The builder copies the type, so the temporary string may end
    // with the statement.
    Builder builder(G_VARIANT_TYPE(("a" + element).c_str()));
    for (const VARIANT& e : array->elements) builder.Add(ElementToBus(e, array->vt));
    return builder.End();
  }
  if (array->cDims != 2) throw FailureOf(DISP_E_BADVARTYPE, "Arrays of more than two dimensions cannot be passed.");
  // Dimension 1 outside: the elements lie with the last dimension running fastest.
  const size_t rows = array->bounds[0].cElements;
  const size_t columns = array->bounds[1].cElements;
  Builder outer(G_VARIANT_TYPE(("aa" + element).c_str()));
  for (size_t r = 0; r < rows; ++r) {
    Builder inner(G_VARIANT_TYPE(("a" + element).c_str()));
    // With 2 rows and 3 columns, row 1 and column 2 is element 1 * 3 + 2 = 5, the last of the six.
    // If an element cannot be sent, the exception leaves both builders and their destructors free
    // what was collected.
    for (size_t c = 0; c < columns; ++c) inner.Add(ElementToBus(array->elements[r * columns + c], array->vt));
    outer.Add(inner.End());
  }
  return outer.End();
}

// A text as the bus carries it: its UTF-8 (up to a NUL, which a bus string cannot hold) made once, in the buffer the
// value then holds without copying or checking it again, as a text may be as long as a call can carry.
GVariant* TextToBus(BSTR text) {
  // Allocated on the heap because the GVariant keeps pointing into it; the callback below deletes
  // it when GLib drops the data.
  auto* utf8 = new std::string(Utf8(text));
  // Has to happen before the pointer and size are taken. "ab", NUL, "cd" becomes "ab", handed over
  // as 3 bytes, since a serialized GVariant string includes its closing NUL.
  if (const size_t nul = utf8->find('\0'); nul != std::string::npos) utf8->resize(nul);
  return g_variant_new_from_data(
      G_VARIANT_TYPE_STRING, utf8->c_str(), utf8->size() + 1, TRUE,
      [](gpointer made) { delete static_cast<std::string*>(made); }, utf8);
}

VARIANT Converted(const VARIANT& value, VARTYPE vt) {
  VARIANT converted;
  // A conversion that fails ends the whole call with the code VariantChangeType gave, so the
  // client sees that code's name.
  const HRESULT hr = VariantChangeType(&converted, &value, 0, vt);
  if (FAILED(hr)) throw FailureOf(hr, "");
  return converted;
}

// A VARIANT as the bus carries it (the table in the library's README).
GVariant* ToBus(const VARIANT& value) {
  // A reference to a VARIANT is followed to its target, which may again be an array, an object or
  // a reference; a null one is sent as the empty marker.
  if (value.vt == (VT_BYREF | VT_VARIANT)) return value.pvarVal ? ToBus(*value.pvarVal) : ToBus(VARIANT());
  // Tested before the plain by-reference case, because a by-reference array carries both flags.
  if (value.vt & VT_ARRAY) {
    const SAFEARRAY* array = (value.vt & VT_BYREF) ? (value.pparray ? *value.pparray : nullptr) : value.parray;
    return ArrayToBus(array);
  }
  if (value.vt & VT_BYREF) {
    // Objects are read through the pointer and not converted, since their path must be that of the
    // very object referred to.
    if (value.vt == (VT_BYREF | VT_DISPATCH)) return g_variant_new_object_path(PathOf(*value.ppdispVal).c_str());
    if (value.vt == (VT_BYREF | VT_UNKNOWN)) return g_variant_new_object_path(PathOf(*value.ppunkVal).c_str());
    // The converted value no longer has VT_BYREF, so the recursion goes on to the switch below.
    return ToBus(Converted(value, value.vt & VT_TYPEMASK));
  }
  switch (value.vt) {
    case VT_EMPTY:
      // D-Bus has no null value. A struct with one string marks VT_EMPTY and VT_NULL, so a real
      // text "VT_NULL", which travels as a bare "s", cannot be mistaken for the marker.
      return g_variant_new("(s)", "VT_EMPTY");
    case VT_NULL:
      return g_variant_new("(s)", "VT_NULL");
    case VT_I2:
      return g_variant_new_int16(value.iVal);
    case VT_I4:
      return g_variant_new_int32(value.lVal);
    case VT_R8:
      return g_variant_new_double(value.dblVal);
    case VT_BSTR:
      return TextToBus(value.bstrVal);
    case VT_BOOL:
      // Any value but VARIANT_FALSE counts as true; VARIANT_TRUE itself is -1.
      return g_variant_new_boolean(value.boolVal != VARIANT_FALSE);
    case VT_UI1:
      return g_variant_new_byte(value.bVal);
    case VT_DISPATCH:
      return g_variant_new_object_path(PathOf(value.pdispVal).c_str());
    case VT_UNKNOWN:
      return g_variant_new_object_path(PathOf(value.punkVal).c_str());
    default:
      break;
  }
  const std::string element = ElementSignature(value.vt);  // the other numbers, or DISP_E_BADVARTYPE
  // VT_R4 has the signature "d" and is sent as VT_R8, VT_UI2 has "i" and is sent as VT_I4. Both
  // targets have a case above, so the recursion ends after one step.
  return ToBus(Converted(value, element == "d" ? VT_R8 : VT_I4));
}

VARIANT FromBus(GVariant* value);

VARTYPE VartypeOfElement(const GVariantType* type) {
  // The type string is not closed at the end of the element type, as it can point into the string
  // of the type around it, so the length has to be given.
  const std::string text(g_variant_type_peek_string(type), g_variant_type_get_string_length(type));
  if (text == "n") return VT_I2;
  if (text == "i") return VT_I4;
  if (text == "d") return VT_R8;
  if (text == "s") return VT_BSTR;
  if (text == "b") return VT_BOOL;
  if (text == "y") return VT_UI1;
  if (text == "o") return VT_DISPATCH;
  if (text == "v") return VT_VARIANT;
  // Structs, dictionary entries and a third array level end here: for "aaai" the text looked up is
  // "ai".
  throw FailureOf(DISP_E_TYPEMISMATCH, "An array of the type \"a" + text + "\" cannot be passed.");
}

VARIANT ElementFromBus(GVariant* element, VARTYPE vt) {
  if (vt != VT_VARIANT) return FromBus(element);
  GVariant* inner = g_variant_get_variant(element);
  VARIANT converted = FromBus(inner);
  g_variant_unref(inner);
  return converted;
}

VARIANT ArrayFromBus(GVariant* value) {
  const GVariantType* elementType = g_variant_type_element(g_variant_get_type(value));
  const bool twoDimensions = g_variant_type_is_array(elementType);
  // Found from the type alone, before an element is read, so an empty "ai" still becomes a VT_I4
  // array with no elements.
  const VARTYPE vt = VartypeOfElement(twoDimensions ? g_variant_type_element(elementType) : elementType);
  const size_t rows = g_variant_n_children(value);
  size_t columns = 0;
  if (twoDimensions && rows > 0) {
    GVariant* first = g_variant_get_child_value(value, 0);
    // The first row sets the width the later rows must match. With no rows the width stays 0.
    columns = g_variant_n_children(first);
    g_variant_unref(first);
  }
  std::vector<SAFEARRAYBOUND> bounds(twoDimensions ? 2 : 1);
  bounds[0].cElements = static_cast<ULONG>(rows);
  if (twoDimensions) bounds[1].cElements = static_cast<ULONG>(columns);
  VARIANT result;
  result.parray = SafeArrayCreate(vt, static_cast<UINT>(bounds.size()), bounds.data());
  if (result.parray == nullptr) throw FailureOf(E_OUTOFMEMORY, "");
  // Set only once the array exists, so the VARIANT does not claim an array while its pointer is
  // null.
  result.vt = static_cast<VARTYPE>(VT_ARRAY | vt);
  for (size_t r = 0; r < rows; ++r) {
    GVariant* row = g_variant_get_child_value(value, r);
    if (!twoDimensions) {
      result.parray->elements[r] = ElementFromBus(row, vt);
    } else {
      const bool rectangular = g_variant_n_children(row) == columns;
      for (size_t c = 0; rectangular && c < columns; ++c) {
        GVariant* element = g_variant_get_child_value(row, c);
        // Same layout as ArrayToBus, last dimension fastest, so an array sent out and passed back
        // keeps its elements in place.
        result.parray->elements[r * columns + c] = ElementFromBus(element, vt);
        g_variant_unref(element);
      }
      // Checked after the loop, which does nothing for a row of the wrong length, so the row can
      // be unreferenced once before the exception.
      if (!rectangular) {
        g_variant_unref(row);
        throw FailureOf(DISP_E_TYPEMISMATCH, "The rows of a two-dimensional array differ in length.");
      }
    }
    g_variant_unref(row);
  }
  return result;
}

// A value the bus carries, as a VARIANT (the table in the library's README).
VARIANT FromBus(GVariant* value) {
  VARIANT v;
  // Chosen by the exact type string. Numbers without a branch, such as "u" or "x", are refused at
  // the end instead of being narrowed, and so is a variant directly inside a variant.
  const std::string type = g_variant_get_type_string(value);
  if (type == "n") {
    v.vt = VT_I2;
    v.iVal = g_variant_get_int16(value);
  } else if (type == "i") {
    v.vt = VT_I4;
    v.lVal = g_variant_get_int32(value);
  } else if (type == "d") {
    v.vt = VT_R8;
    v.dblVal = g_variant_get_double(value);
  } else if (type == "s") {
    // Decoded straight into the text handed to the member, as a client's text may be as long as a call can carry.
    // The bus's strings are valid UTF-8 of Unicode scalar values (GDBus refuses a message that holds another).
    gsize length = 0;
    const char* text = g_variant_get_string(value, &length);
    const glong characters = g_utf8_strlen(text, static_cast<gssize>(length));
    // Counts characters, not bytes. The largest UINT divided by 8 is 536870911, and a longer text
    // is refused before the cast to UINT below could cut the count.
    if (characters < 0 || static_cast<unsigned long long>(characters) > std::numeric_limits<UINT>::max() / 8)
      throw FailureOf(DISP_E_OVERFLOW, "");
    // Each character takes one OLECHAR, so the count is the exact length: "é" is two bytes on the
    // bus and one element here.
    v.bstrVal = SysAllocStringLen(nullptr, static_cast<UINT>(characters));
    if (v.bstrVal == nullptr) throw FailureOf(E_OUTOFMEMORY, "");
    // Comes after the null check, so that v is never a VT_BSTR with a failed allocation behind it.
    v.vt = VT_BSTR;
    const char* next = text;
    for (glong i = 0; i < characters; ++i, next = g_utf8_next_char(next)) {
      const auto byte = static_cast<unsigned char>(*next);
      // Bytes below 0x80 are whole characters and are copied directly; only longer sequences go
      // through the decoder.
      v.bstrVal[i] = byte < 0x80 ? static_cast<OLECHAR>(byte) : static_cast<OLECHAR>(g_utf8_get_char(next));
    }
  } else if (type == "b") {
    v.vt = VT_BOOL;
    v.boolVal = g_variant_get_boolean(value) ? VARIANT_TRUE : VARIANT_FALSE;
  } else if (type == "y") {
    v.vt = VT_UI1;
    v.bVal = g_variant_get_byte(value);
  } else if (type == "o") {
    IDispatch* object = ObjectOfPath(g_variant_get_string(value, nullptr));
    // ObjectOfPath only lends the pointer, so the VARIANT gets a reference of its own. For "/" the
    // value is a VT_DISPATCH holding null, not VT_EMPTY.
    if (object) object->AddRef();
    v.vt = VT_DISPATCH;
    v.pdispVal = object;
  } else if (type == "(s)") {
    const char* marker = nullptr;
    // "&s" borrows the text from the message, so there is nothing to free.
    g_variant_get(value, "(&s)", &marker);
    // A new VARIANT is already VT_EMPTY, so it is returned as it is.
    if (std::strcmp(marker, "VT_EMPTY") == 0) return v;
    if (std::strcmp(marker, "VT_NULL") != 0)
      throw FailureOf(DISP_E_TYPEMISMATCH, std::string("\"") + marker + "\" is neither VT_EMPTY nor VT_NULL.");
    v.vt = VT_NULL;
  } else if (g_variant_is_of_type(value, G_VARIANT_TYPE_ARRAY)) {
    // The array test also matches dictionaries such as "a{sv}"; VartypeOfElement turns those away.
    return ArrayFromBus(value);
  } else {
    throw FailureOf(DISP_E_TYPEMISMATCH, "A value of the type \"" + type + "\" cannot be passed.");
  }
  return v;
}

// An argument of a member by its declared type.
VARIANT TypedFromBus(GVariant* value, const CString& type) {
  // InterfaceXml declares a Variant parameter as "v", so only that kind arrives boxed and has to
  // be opened first. For the others GDBus has already held the argument's type against the
  // declaration.
  if (ArgKindOf(type) != ArgKind::Variant) return FromBus(value);
  GVariant* inner = g_variant_get_variant(value);
  try {
    VARIANT converted = FromBus(inner);
    g_variant_unref(inner);
    return converted;
  } catch (...) {
    g_variant_unref(inner);
    throw;
  }
}

// A result of a member by its declared type.
GVariant* TypedToBus(const VARIANT& value, const CString& type) {
  // A member may answer with another VARIANT type than it declares. Converting to the declared one
  // keeps the reply in line with the signature that SignatureOf published.
  switch (ArgKindOf(type)) {
    case ArgKind::Bstr:
      // A value that is a BSTR already skips the conversion, which spares a long text one more
      // copy.
      return value.vt == VT_BSTR ? ToBus(value) : ToBus(Converted(value, VT_BSTR));
    case ArgKind::Long:
      return ToBus(Converted(value, VT_I4));
    case ArgKind::Double:
      return ToBus(Converted(value, VT_R8));
    case ArgKind::Bool:
      return ToBus(Converted(value, VT_BOOL));
    case ArgKind::Variant:
      return g_variant_new_variant(ToBus(value));
    case ArgKind::Object:
      // Anything but a VT_DISPATCH counts as no object and is answered as "/"; the next case does
      // the same for VT_UNKNOWN.
      return g_variant_new_object_path(PathOf(value.vt == VT_DISPATCH ? value.pdispVal : nullptr).c_str());
    case ArgKind::Unknown:
      return g_variant_new_object_path(PathOf(value.vt == VT_UNKNOWN ? value.punkVal : nullptr).c_str());
  }
  return nullptr;
}

// ---- Calls ----

// The description of a failure with the texts the program noted for the call meanwhile (the reasons it reported,
// the message boxes nobody was asked), each that the description does not hold yet on a line of its own.
CString WithNotes(CString description) {
  if (g_bus.call == nullptr) return description;
  for (const CString& note : g_bus.call->GetNotes()) {
    // The search runs over the description as it grows, so a note that was recorded twice is added
    // once.
    if (description.Find(note.GetString()) >= 0) continue;
    if (!description.IsEmpty()) description += L"\n";
    description += note;
  }
  return description;
}

// What failed for a client: its error object is kept for its GetErrorInfo. A member that left no words names
// itself and what its code means.
BusFailure MemberFailure(const char* sender, HRESULT hr, REFIID iid, const CString& member) {
  // Reading the error object also takes it away, which is why OnMethodCall reads it once before
  // each call to discard an older one.
  std::optional<ComErrorInfo> info = GetComErrorInfo();
  CString description = WithNotes(info ? info->description : CString());
  if (description.IsEmpty()) {
    const BusFailure plain = FailureOf(hr, "");
    // With E_FAIL and a member Shape.Move this gives "Shape.Move failed: The call failed."
    description = member + L" failed: " + CString(Wide(plain.message.c_str()).c_str());
  }
  if (sender) {
    // Without an error object one is made up from the interface and the source "Kestrel", so that
    // GetErrorInfo has something to tell after such a failure too.
    ComErrorInfo kept = info ? *info : ComErrorInfo{iid, CString(), CString(L"Kestrel"), 0};
    // The stored text includes the notes and so equals the message of the D-Bus error. A later
    // failure of the same client replaces it.
    kept.description = description;
    g_bus.lastErrors[sender] = kept;
  }
  return FailureOf(hr, Utf8(description));
}

WORD FlagsOf(MemberKind kind) {
  switch (kind) {
    case MemberKind::PropertyGet:
      return DISPATCH_PROPERTYGET;
    case MemberKind::PropertyPut:
      return DISPATCH_PROPERTYPUT;
    case MemberKind::Method:
      break;
  }
  return DISPATCH_METHOD;
}

const TypeInterface& InterfaceOf(IDispatch* object) {
  // The type comes from the object itself and not from the interface name in the message. The
  // reference returned belongs to the type library.
  ComObjectLife* life = ComObjectOf(object);
  const TypeInterface* iface = life ? TypeLibrary::Get().FindInterface(life->InterfaceId()) : nullptr;
  if (iface == nullptr) throw FailureOf(TYPE_E_ELEMENTNOTFOUND, "");
  return *iface;
}

// Calls a member on the object; args hold every parameter but the out-retval (outs as placeholders).
void CallMember(const char* sender, IDispatch* object, const TypeInterface& iface, const TypeMember& member,
                std::vector<VARIANT>& args, VARIANT& result) {
  // InvokeMember is given the interface description together with this pointer, so it must be the
  // one for iface.iid and not the IDispatch pointer, which can differ.
  void* instance = nullptr;  // the object as its own interface
  if (FAILED(object->QueryInterface(iface.iid, &instance)) || instance == nullptr) throw FailureOf(E_NOINTERFACE, "");
  // Gives back the reference QueryInterface added. Release does not destroy these objects, so
  // instance stays usable for the call.
  object->Release();
  UINT argError = 0;
  const HRESULT hr = InvokeMember(iface, instance, member.dispid, FlagsOf(member.kind), args, &result, &argError);
  if (FAILED(hr)) throw MemberFailure(sender, hr, iface.iid, iface.name + L"." + member.name);
}

const TypeMember* FindMemberByMethod(const TypeInterface& iface, const char* method) {
  // Must search in the same order as InterfaceXml, or a name declared at two levels could be
  // published with one signature and called with another.
  for (const TypeInterface* level : TypeLibrary::Get().Lineage(iface)) {
    for (const TypeMember& member : level->members)
      if (MethodName(member) == method) return &member;
  }
  return nullptr;
}

GVariant* CallTyped(const char* sender, IDispatch* object, const char* method, GVariant* parameters) {
  const TypeInterface& iface = InterfaceOf(object);
  const TypeMember* member = FindMemberByMethod(iface, method);
  if (member == nullptr) throw FailureOf(DISP_E_MEMBERNOTFOUND, "");
  std::vector<VARIANT> args;
  // Counts in parameters only, as the message holds nothing else. For the parameters (in a, out b,
  // in c) the message is (a, c), and args becomes a, a placeholder, c.
  size_t next = 0;
  for (const TypeParam& param : member->params) {
    if (param.dir == ParamDir::OutRetval) continue;
    if (param.dir == ParamDir::Out) {
      args.emplace_back();
      continue;
    }
    GVariant* arg = g_variant_get_child_value(parameters, next++);
    try {
      args.push_back(TypedFromBus(arg, param.type));
    } catch (...) {
      g_variant_unref(arg);
      throw;
    }
    g_variant_unref(arg);
  }
  VARIANT result;
  CallMember(sender, object, iface, *member, args, result);
  Builder builder(G_VARIANT_TYPE_TUPLE);
  for (size_t i = 0; i < member->params.size(); ++i) {
    // The same index serves params and args, which holds because args leaves out nothing but the
    // out-retval; an out parameter therefore has to stand before it. For (in a, out b, out-retval
    // r) the reply is (b, r).
    const TypeParam& param = member->params[i];
    if (param.dir == ParamDir::Out) builder.Add(TypedToBus(args[i], param.type));
    if (param.dir == ParamDir::OutRetval) builder.Add(TypedToBus(result, param.type));
  }
  if (!member->directReturn.IsEmpty()) builder.Add(TypedToBus(result, member->directReturn));
  // A member with no outputs answers the empty tuple.
  return builder.End();
}

GVariant* Invoke(const char* sender, IDispatch* object, GVariant* parameters) {
  gint32 dispid = 0;
  guint32 flags = 0;
  GVariant* list = nullptr;
  // "@av" returns a new reference to the list, so each way out of the loop below has to drop it.
  g_variant_get(parameters, "(iu@av)", &dispid, &flags, &list);
  std::vector<VARIANT> given;
  try {
    for (size_t i = 0; i < g_variant_n_children(list); ++i) {
      GVariant* boxed = g_variant_get_child_value(list, i);
      GVariant* inner = g_variant_get_variant(boxed);
      g_variant_unref(boxed);
      try {
        given.push_back(FromBus(inner));
      } catch (...) {
        g_variant_unref(inner);
        throw;
      }
      g_variant_unref(inner);
    }
  } catch (...) {
    g_variant_unref(list);
    throw;
  }
  g_variant_unref(list);
  const TypeInterface& iface = InterfaceOf(object);
  // A property's get and put can share a dispid, so the flags decide which is meant. Unlike
  // CallTyped, the member is not looked up by its method name here.
  const TypeMember* member = FindMember(iface, dispid, static_cast<WORD>(flags));
  if (member == nullptr) throw FailureOf(DISP_E_MEMBERNOTFOUND, "");
  // The arguments in the member's order: every parameter but the out-retval, or the in parameters only (the outs
  // are then placeholders).
  std::vector<VARIANT> args;
  size_t ins = 0;
  size_t all = 0;
  for (const TypeParam& param : member->params) {
    if (param.dir != ParamDir::OutRetval) ++all;
    if (param.dir == ParamDir::In) ++ins;
  }
  // For (in, out, out-retval) ins is 1 and all is 2. One argument is spread out with a placeholder
  // behind it; two are taken as complete. Other counts go on unchanged, and InvokeMember has the
  // say on them.
  if (given.size() == ins && ins != all) {
    size_t next = 0;
    for (const TypeParam& param : member->params) {
      if (param.dir == ParamDir::In) args.push_back(std::move(given[next++]));
      if (param.dir == ParamDir::Out) args.emplace_back();
    }
  } else {
    args = std::move(given);
  }
  VARIANT result;
  CallMember(sender, object, iface, *member, args, result);
  Builder outs(G_VARIANT_TYPE("av"));
  // Also bounded by args, because the out-retval has no entry there; its value is in result.
  for (size_t i = 0; i < member->params.size() && i < args.size(); ++i) {
    if (member->params[i].dir == ParamDir::Out) outs.Add(g_variant_new_variant(ToBus(args[i])));
  }
  // Converted before outs is ended: if this throws, the builder still owns the outs and frees
  // them, and nothing after this line converts a value.
  GVariant* resultValue = ToBus(result);
  return g_variant_new("(v@av)", resultValue, outs.End());
}

GVariant* GetIDsOfNames(IDispatch* object, GVariant* parameters) {
  GVariant* list = g_variant_get_child_value(parameters, 0);
  std::vector<std::wstring> names;
  for (size_t i = 0; i < g_variant_n_children(list); ++i) {
    GVariant* name = g_variant_get_child_value(list, i);
    names.push_back(Wide(g_variant_get_string(name, nullptr)));
    g_variant_unref(name);
  }
  g_variant_unref(list);
  if (names.empty()) throw FailureOf(DISP_E_UNKNOWNNAME, "");
  std::vector<OLECHAR*> texts;
  // The pointers lead into the strings of names, so names must not change until the call below has
  // returned.
  for (std::wstring& name : names) texts.push_back(name.data());
  std::vector<DISPID> dispids(names.size(), DISPID_UNKNOWN);
  const HRESULT hr = object->GetIDsOfNames(IID_NULL, texts.data(), static_cast<UINT>(texts.size()), 0, dispids.data());
  if (FAILED(hr))
    throw FailureOf(
        hr, hr == DISP_E_UNKNOWNNAME ? "The object has no member \"" + Utf8(CString(names[0].c_str())) + "\"." : "");
  Builder builder(G_VARIANT_TYPE("ai"));
  for (DISPID dispid : dispids) builder.Add(g_variant_new_int32(dispid));
  return g_variant_new("(@ai)", builder.End());
}

GVariant* QueryInterface(IDispatch* object, GVariant* parameters) {
  const char* text = nullptr;
  g_variant_get(parameters, "(&s)", &text);
  const std::wstring wide = Wide(text);
  IID iid = IID_NULL;
  // Tried as the text of an IID first and only then as a name. "Kestrel.IDispatch" loses its 8
  // leading characters and is looked up as "IDispatch", so a name works with or without the
  // prefix.
  if (FAILED(IIDFromString(wide.c_str(), &iid))) {
    CString name(wide.c_str());
    if (name.Find(L"Kestrel.") == 0) name = name.Mid(8);
    if (name == L"IDispatch") {
      iid = IID_IDispatch;
    } else if (name == L"IUnknown") {
      iid = IID_IUnknown;
    } else if (const TypeInterface* iface = TypeLibrary::Get().FindInterface(name)) {
      iid = iface->iid;
    } else {
      throw FailureOf(E_NOINTERFACE, std::string("\"") + text + "\" is not an interface of the library.");
    }
  }
  void* answered = nullptr;
  const HRESULT hr = object->QueryInterface(iid, &answered);
  if (FAILED(hr) || answered == nullptr) throw FailureOf(FAILED(hr) ? hr : E_NOINTERFACE, "");
  // The query was only a test. An object has one path for all its interfaces, so the reference is
  // dropped and the object's usual path is returned.
  object->Release();
  return g_variant_new("(o)", PathOf(object).c_str());
}

GVariant* GetErrorInfo(const char* sender) {
  const auto found = g_bus.lastErrors.find(sender ? sender : "");
  if (found == g_bus.lastErrors.end()) return g_variant_new("(sssu)", "", "", "", 0u);
  // A copy, because the erase below would leave a reference into the map dangling.
  const ComErrorInfo info = found->second;
  g_bus.lastErrors.erase(found);  // handed out once
  return g_variant_new("(sssu)", Utf8(GuidText(info.guid)).c_str(), Utf8(info.description).c_str(),
                       Utf8(info.source).c_str(), static_cast<guint32>(info.helpContext));
}

GVariant* CallObject(const char* sender, const char* path, const char* interface, const char* method,
                     GVariant* parameters) {
  // Looked up again for each call, so an object destroyed since the last one is noticed here and
  // answered with ObjectGone.
  IDispatch* object = ObjectOfPath(path);
  if (object == nullptr) throw ObjectGone();
  // Any interface but IDispatch goes by the object's own type, as IntrospectObject offers only
  // that one beside it.
  if (std::strcmp(interface, kDispatchInterface) != 0) return CallTyped(sender, object, method, parameters);
  if (std::strcmp(method, "Invoke") == 0) return Invoke(sender, object, parameters);
  if (std::strcmp(method, "GetIDsOfNames") == 0) return GetIDsOfNames(object, parameters);
  if (std::strcmp(method, "QueryInterface") == 0) return QueryInterface(object, parameters);
  if (std::strcmp(method, "GetCoClassName") == 0) return g_variant_new("(s)", ComObjectOf(object)->GetCoClassName());
  if (std::strcmp(method, "GetErrorInfo") == 0) return GetErrorInfo(sender);
  throw FailureOf(DISP_E_MEMBERNOTFOUND, "");
}

// A call on an enumerator handed out earlier: Next(count) -> (items, hr), Skip(count) -> hr, Reset, Clone -> path.
GVariant* CallEnumerator(const char* path, const char* method, GVariant* parameters) {
  const char* node = std::strrchr(path, '/') + 1;
  // A node that is not a number is read as 0, which is no enumerator's number, so it gets the same
  // ObjectGone as one already released.
  const auto found = g_bus.enumerators.find(std::strtoul(node, nullptr, 10));
  if (found == g_bus.enumerators.end()) throw ObjectGone();
  IEnumVARIANT* enumerator = found->second.enumerator;
  if (std::strcmp(method, "Next") == 0) {
    guint32 count = 0;
    g_variant_get(parameters, "(u)", &count);
    // At most what a collection of the program holds at once; a larger count asks for no more than that.
    std::vector<VARIANT> items(std::min<guint32>(count, 100000u));
    ULONG fetched = 0;
    const HRESULT hr = enumerator->Next(static_cast<ULONG>(items.size()), items.data(), &fetched);
    if (FAILED(hr)) throw FailureOf(hr, "");
    Builder builder(G_VARIANT_TYPE("av"));
    for (ULONG i = 0; i < fetched; ++i) builder.Add(g_variant_new_variant(ToBus(items[i])));
    // For a count of 150000 only 100000 are asked for. If all of those arrive the enumerator says
    // S_OK, but the client got fewer than it wanted, which S_FALSE tells it.
    const HRESULT answer = (hr == S_OK && items.size() < count) ? S_FALSE : hr;
    return g_variant_new("(@avi)", builder.End(), static_cast<gint32>(answer));
  }
  if (std::strcmp(method, "Skip") == 0) {
    guint32 count = 0;
    g_variant_get(parameters, "(u)", &count);
    // The code is returned as a value and not raised as an error, so a client can see S_FALSE when
    // fewer items were left.
    return g_variant_new("(i)", static_cast<gint32>(enumerator->Skip(count)));
  }
  if (std::strcmp(method, "Reset") == 0) {
    const HRESULT hr = enumerator->Reset();
    if (FAILED(hr)) throw FailureOf(hr, "");
    // GDBus takes a null reply as the empty tuple.
    return nullptr;
  }
  if (std::strcmp(method, "Clone") == 0) {
    IEnumVARIANT* clone = nullptr;
    const HRESULT hr = enumerator->Clone(&clone);
    if (FAILED(hr) || clone == nullptr) throw FailureOf(FAILED(hr) ? hr : E_UNEXPECTED, "");
    std::string clonePath;
    try {
      // Takes a reference of its own through QueryInterface, so the one from Clone is released
      // here whether this succeeds or throws.
      clonePath = EnumeratorPath(clone);
    } catch (...) {
      clone->Release();
      throw;
    }
    clone->Release();  // the bus's own reference keeps it
    return g_variant_new("(o)", clonePath.c_str());
  }
  throw FailureOf(DISP_E_MEMBERNOTFOUND, "");
}

GVariant* CallClassObject(const char* sender, const char* path, const char* method, GVariant* parameters) {
  // The last part of the path is the class name. It is found in the registry at each call, so a
  // class that is no longer published answers with an error code.
  const char* name = std::strrchr(path, '/') + 1;
  Register* entry = ComRegistry::Get().Find(CString(Wide(name).c_str()));
  IClassFactory* factory = nullptr;
  const HRESULT published =
      entry ? CoGetClassObject(entry->m_clsid, IID_IClassFactory, reinterpret_cast<void**>(&factory))
            : REGDB_E_CLASSNOTREG;
  if (FAILED(published)) throw FailureOf(published, "");
  factory->Release();  // the registry's own reference keeps it
  if (std::strcmp(method, "LockServer") == 0) {
    gboolean lock = FALSE;
    g_variant_get(parameters, "(b)", &lock);
    factory->LockServer(lock ? TRUE : FALSE);
    return nullptr;
  }
  // The interface has two methods and GDBus refuses others, so what is not LockServer is
  // CreateInstance.
  void* made = nullptr;
  const HRESULT hr = factory->CreateInstance(nullptr, IID_IDispatch, &made);
  if (FAILED(hr))
    throw MemberFailure(sender, hr, IID_IClassFactory,
                        L"The class object " + CString(Wide(name).c_str()) + L"'s CreateInstance");
  auto* object = static_cast<IDispatch*>(made);
  object->Release();  // never destroys; the object is the client's until it leaves the bus
  ComObjectLife* life = ComObjectOf(object);
  if (life == nullptr) throw FailureOf(E_UNEXPECTED, "");
  // Recorded under the sender, so that DestroyClientObjects finds it when the client's name leaves
  // the bus.
  g_bus.clientObjects[sender ? sender : ""].push_back(life->Handle());
  return g_variant_new("(o)", PathOf(object).c_str());
}

void OnMethodCall(GDBusConnection*, const char* sender, const char* path, const char* interface, const char* method,
                  GVariant* parameters, GDBusMethodInvocation* invocation, gpointer classObjects) {
  // A program calls: nothing waits for a person's answer meanwhile, and the reasons reported are the call's.
  PLATFORM::UnattendedCall call;
  // Calls can nest, because a member may run a loop that lets the next message in. The outer call
  // is remembered here and is current again when this one ends.
  const PLATFORM::UnattendedCall* const outerCall = std::exchange(g_bus.call, &call);
  g_bus.callers.emplace_back(sender ? sender : "");
  struct RestoreCall {
    const PLATFORM::UnattendedCall* outer;
    ~RestoreCall() {
      // restoreCall is declared after call and so is destroyed before it; g_bus.call therefore
      // does not point to a call that has ended.
      g_bus.call = outer;
      g_bus.callers.pop_back();
    }
  } restoreCall{outerCall};
  try {
    // Inside the try block, so an exception from the hook also becomes an error reply.
    if (const ComBusCallHook hook = g_hook.load()) hook();
    GetComErrorInfo();  // what an earlier call left is not this call's
    g_bus.caller = sender ? sender : "";
    // The user data set by the Dispatch functions tells the subtrees apart: the address of the
    // enumerator map, the address of g_bus, or null for objects. The map is compared first,
    // because the second test accepts any value but null.
    GVariant* reply = classObjects == &g_bus.enumerators ? CallEnumerator(path, method, parameters)
                      : classObjects                     ? CallClassObject(sender, path, method, parameters)
                                                         : CallObject(sender, path, interface, method, parameters);
    // Answering uses up the invocation, and each path through this function answers it once. A
    // floating reply is taken over.
    g_dbus_method_invocation_return_value(invocation, reply);
  } catch (const BusFailure& failure) {
    g_dbus_method_invocation_return_dbus_error(invocation, ("Kestrel.Error." + failure.name).c_str(),
                                               failure.message.c_str());
  } catch (...) {
    // GLib calls this function from C, so no exception may leave it; one that is not a BusFailure
    // is reported as E_FAIL with its own text and the notes.
    const BusFailure failure = FailureOf(E_FAIL, Utf8(WithNotes(CurrentErrorMessage())));
    g_dbus_method_invocation_return_dbus_error(invocation, ("Kestrel.Error." + failure.name).c_str(),
                                               failure.message.c_str());
  }
}

// The property handlers are null because properties are offered as get_ and put_ methods, not as
// D-Bus properties.
const GDBusInterfaceVTable kVTable = {OnMethodCall, nullptr, nullptr, {nullptr}};

GDBusInterfaceInfo** Interfaces(std::initializer_list<GDBusInterfaceInfo*> infos) {
  // One entry more than needed, zeroed, ends the list for GDBus. GDBus frees the array and drops a
  // reference on each entry, hence the references taken here.
  auto** array = g_new0(GDBusInterfaceInfo*, infos.size() + 1);
  size_t n = 0;
  for (GDBusInterfaceInfo* info : infos) {
    if (info) array[n++] = g_dbus_interface_info_ref(info);
  }
  return array;
}

// ---- The subtrees ----

gchar** EnumerateObjects(GDBusConnection*, const char*, const char*, gpointer) { return g_new0(gchar*, 1); }

GDBusInterfaceInfo** IntrospectObject(GDBusConnection*, const char*, const char*, const char* node, gpointer) {
  try {
    const std::optional<ComHandle> handle = HandleOfNode(node);
    // A null node asks about the root, which exists but offers no interface; null is the answer
    // for a name that is no handle and means there is no such node.
    if (!handle) return node ? nullptr : Interfaces({});
    std::optional<IID> iid;
    if (ComObjectLife* life = ComObjectOf(FindComObject(*handle))) {
      iid = life->InterfaceId();
    } else if (const auto found = g_bus.handedOut.find({handle->slot, handle->generation});
               found != g_bus.handedOut.end()) {
      iid = found->second;  // gone: its calls answer ObjectGone
    }
    // A handle that neither lives nor was ever handed out does not exist for the client, in
    // contrast to one whose object has gone.
    if (!iid) return nullptr;
    const TypeInterface* iface = TypeLibrary::Get().FindInterface(*iid);
    return Interfaces(
        {iface ? InterfaceInfo("Kestrel." + Utf8(iface->name)) : nullptr, InterfaceInfo(kDispatchInterface)});
  } catch (...) {
    return nullptr;
  }
}

const GDBusInterfaceVTable* DispatchObject(GDBusConnection*, const char*, const char*, const char*, const char*,
                                           gpointer* userData, gpointer) {
  *userData = nullptr;
  // The null user data set above sends the call to CallObject.
  return &kVTable;
}

gchar** EnumerateClassObjects(GDBusConnection*, const char*, const char*, gpointer) {
  std::vector<gchar*> names;
  if (IsComPublished()) {
    for (const auto& entry : ComRegistry::Get().Entries()) {
      // Copied with g_strdup because GDBus frees the names and the array. Only entries with a
      // cookie are listed, and as this subtree does not dispatch to unlisted nodes, the list also
      // decides which classes can be called.
      if (entry->m_cookie != 0) names.push_back(g_strdup(Utf8(entry->m_factory.CoClassName()).c_str()));
    }
  }
  auto** array = g_new0(gchar*, names.size() + 1);
  std::copy(names.begin(), names.end(), array);
  return array;
}

GDBusInterfaceInfo** IntrospectClassObject(GDBusConnection*, const char*, const char*, const char* node, gpointer) {
  if (node == nullptr) return Interfaces({});
  return Interfaces({InterfaceInfo(kFactoryInterface)});
}

const GDBusInterfaceVTable* DispatchClassObject(GDBusConnection*, const char*, const char*, const char*, const char*,
                                                gpointer* userData, gpointer) {
  *userData = &g_bus;  // marks a class object's call
  return &kVTable;
}

gchar** EnumerateEnumerators(GDBusConnection*, const char*, const char*, gpointer) {
  auto** array = g_new0(gchar*, g_bus.enumerators.size() + 1);
  size_t n = 0;
  // Numbers of released enumerators are missing from this list, yet calls to them still arrive
  // because of the subtree's flag.
  for (const auto& [number, held] : g_bus.enumerators) array[n++] = g_strdup(std::to_string(number).c_str());
  return array;
}

GDBusInterfaceInfo** IntrospectEnumerator(GDBusConnection*, const char*, const char*, const char* node, gpointer) {
  if (node == nullptr) return Interfaces({});
  // Offered for any node, held or not, so that a call on a released enumerator gets as far as
  // CallEnumerator and is answered with ObjectGone.
  return Interfaces({InterfaceInfo(kEnumeratorInterface)});
}

const GDBusInterfaceVTable* DispatchEnumerator(GDBusConnection*, const char*, const char*, const char*, const char*,
                                               gpointer* userData, gpointer) {
  *userData = &g_bus.enumerators;  // marks an enumerator's call
  return &kVTable;
}

const GDBusSubtreeVTable kObjects = {EnumerateObjects, IntrospectObject, DispatchObject, {nullptr}};
const GDBusSubtreeVTable kEnumerators = {EnumerateEnumerators, IntrospectEnumerator, DispatchEnumerator, {nullptr}};
const GDBusSubtreeVTable kClassObjects = {EnumerateClassObjects, IntrospectClassObject, DispatchClassObject, {nullptr}};

// Releases the enumerators handed to the client (every one when the client is null).
void ReleaseClientEnumerators(const std::string* client) {
  std::vector<IEnumVARIANT*> released;
  for (auto it = g_bus.enumerators.begin(); it != g_bus.enumerators.end();) {
    if (client == nullptr || it->second.client == *client) {
      // Collected first and released after the loop: Release runs the enumerator's code, and by
      // then the map no longer holds the entry and is not being walked.
      released.push_back(it->second.enumerator);
      it = g_bus.enumerators.erase(it);
    } else {
      ++it;
    }
  }
  for (IEnumVARIANT* enumerator : released) enumerator->Release();
}

void DestroyClientObjects(const std::string& client) {
  ReleaseClientEnumerators(&client);
  const auto found = g_bus.clientObjects.find(client);
  if (found == g_bus.clientObjects.end()) return;
  // Taken out of the map before anything is destroyed, so that code run by the destruction does
  // not meet a list in use.
  const std::vector<ComHandle> handles = std::move(found->second);
  g_bus.clientObjects.erase(found);
  for (const ComHandle& handle : handles) DestroyComObject(FindComObject(handle));
}

void OnNameOwnerChanged(GDBusConnection*, const char*, const char*, const char*, const char*, GVariant* parameters,
                        gpointer) {
  const char* name = nullptr;
  const char* oldOwner = nullptr;
  const char* newOwner = nullptr;
  g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
  // Unique names begin with a colon, and an empty new owner means the name is gone. ":1.42" with
  // no new owner passes; a client that connects, or a well-known name that changes hands, does
  // not.
  if (name[0] != ':' || newOwner[0] != '\0') return;  // only a unique name that left
  try {
    g_bus.lastErrors.erase(name);
    DestroyClientObjects(name);
    // A call of the client still waits: what it waits for is the program's to end.
    if (std::find(g_bus.callers.begin(), g_bus.callers.end(), name) != g_bus.callers.end()) {
      // Runs after the client's objects and enumerators are gone, and only if one of its calls is
      // still on the stack.
      if (const ComBusCallHook hook = g_leftHook.load()) hook();
    }
  } catch (...) {
  }
}

// The address to connect to, or the reason there is none.
std::optional<std::string> BusAddress(CString& message) {
  const char* starterType = std::getenv("DBUS_STARTER_BUS_TYPE");
  const char* starter = std::getenv("DBUS_STARTER_ADDRESS");
  const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  // The starter's address counts only if it is not empty and the type says "session"; otherwise
  // the session variable is used.
  const bool byStarter = starterType && std::strcmp(starterType, "session") == 0 && starter && *starter;
  const std::string address = byStarter ? starter : (session ? session : "");
  if (address.empty()) {
    message = L"Automation is not offered: no session bus (DBUS_SESSION_BUS_ADDRESS is not set).";
    return std::nullopt;
  }
  size_t begin = 0;
  while (begin <= address.size()) {
    // Without another semicolon find gives npos, and min turns that into the end of the text.
    const size_t end = std::min(address.find(';', begin), address.size());
    const std::string entry = address.substr(begin, end - begin);
    // One entry of another kind refuses the whole address, as GDBus could otherwise connect
    // through it: "unix:path=/a;tcp:host=b" is turned down at its second entry. Empty entries, as
    // after a closing semicolon, are passed over.
    if (!entry.empty() && entry.rfind("unix:", 0) != 0) {
      message = CString(L"Automation is not offered: the session bus address \"") +
                CString(Wide(entry.c_str()).c_str()) + L"\" is not local (only unix: addresses are used).";
      return std::nullopt;
    }
    begin = end + 1;
  }
  return address;
}

}  // namespace

bool AttachComBus(CString& message) {
  // Attaching again changes nothing and counts as success.
  if (IsComBusAttached()) return true;
  const std::optional<std::string> address = BusAddress(message);
  if (!address) return false;
  GError* error = nullptr;
  // A connection of its own, not the shared one that g_bus_get returns, so DetachComBus can close
  // it without touching other users of the bus. The message bus flag makes GDBus say Hello and
  // obtain a unique name.
  GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
      address->c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  if (connection == nullptr) {
    message = CString(L"Automation is not offered: the session bus cannot be reached (") +
              CString(Wide(error ? error->message : "").c_str()) + L").";
    if (error) g_error_free(error);
    return false;
  }
  // Losing the bus must not end the program.
  g_dbus_connection_set_exit_on_close(connection, FALSE);
  // Stored before anything is registered, so that DetachComBus can undo a start that fails
  // halfway.
  g_bus.connection = connection;
  // Needed before the subtrees are registered, because their introspection callbacks look
  // interfaces up in it.
  g_bus.node = MakeNodeInfo();
  g_bus.objectsId = g_dbus_connection_register_subtree(connection, kObjectRoot, &kObjects,
                                                       G_DBUS_SUBTREE_FLAGS_DISPATCH_TO_UNENUMERATED_NODES, nullptr,
                                                       nullptr, nullptr);
  g_bus.classesId = g_dbus_connection_register_subtree(connection, kClassRoot, &kClassObjects,
                                                       G_DBUS_SUBTREE_FLAGS_NONE, nullptr, nullptr, nullptr);
  g_bus.enumeratorsId = g_dbus_connection_register_subtree(connection, kEnumeratorRoot, &kEnumerators,
                                                           G_DBUS_SUBTREE_FLAGS_DISPATCH_TO_UNENUMERATED_NODES, nullptr,
                                                           nullptr, nullptr);
  // No argument filter is set, so the owner changes of all names arrive and OnNameOwnerChanged
  // sorts them.
  g_bus.watchId = g_dbus_connection_signal_subscribe(connection, "org.freedesktop.DBus", "org.freedesktop.DBus",
                                                     "NameOwnerChanged", "/org/freedesktop/DBus", nullptr,
                                                     G_DBUS_SIGNAL_FLAGS_NONE, OnNameOwnerChanged, nullptr, nullptr);
  const std::string name = Utf8(CString(kBusName));
  // The name is claimed last: once a client can see it, the objects are already in place.
  GVariant* reply =
      g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                  "RequestName", g_variant_new("(su)", name.c_str(), 4u /* do not queue */),
                                  G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
  // Stays 0 if the call itself failed, which leads into the same failure branch as a refusal.
  guint32 answer = 0;
  if (reply) {
    g_variant_get(reply, "(u)", &answer);
    g_variant_unref(reply);
  }
  if (answer != 1 && answer != 4) {  // primary owner, or already
    // Answer 3 means the name has another owner; in the other cases the bus's error text, if there
    // is one, is put into the message.
    message = answer == 3 ? CString(L"Automation is not offered: another Kestrel holds the bus name ") +
                                CString(kBusName) + L"."
                          : CString(L"Automation is not offered: the bus name ") + CString(kBusName) +
                                L" cannot be claimed (" + CString(Wide(error ? error->message : "").c_str()) + L").";
    if (error) g_error_free(error);
    DetachComBus();
    return false;
  }
  return true;
}

void DetachComBus() {
  if (g_bus.connection == nullptr) return;
  GDBusConnection* connection = g_bus.connection;
  // If the bus has gone there is nobody left to tell, but the cleanup below is still needed.
  if (!g_dbus_connection_is_closed(connection)) {
    GVariant* reply =
        g_dbus_connection_call_sync(connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "ReleaseName", g_variant_new("(s)", Utf8(CString(kBusName)).c_str()),
                                    G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply) g_variant_unref(reply);
  }
  // The watch and the subtrees go before the objects, so that no new call or signal is taken up
  // for what is being destroyed.
  if (g_bus.watchId) g_dbus_connection_signal_unsubscribe(connection, g_bus.watchId);
  if (g_bus.objectsId) g_dbus_connection_unregister_subtree(connection, g_bus.objectsId);
  if (g_bus.classesId) g_dbus_connection_unregister_subtree(connection, g_bus.classesId);
  if (g_bus.enumeratorsId) g_dbus_connection_unregister_subtree(connection, g_bus.enumeratorsId);
  ReleaseClientEnumerators(nullptr);
  // The names are copied first because DestroyClientObjects erases from the map this would
  // otherwise be walking.
  std::vector<std::string> clients;
  for (const auto& [client, objects] : g_bus.clientObjects) clients.push_back(client);
  for (const std::string& client : clients) DestroyClientObjects(client);
  if (!g_dbus_connection_is_closed(connection)) g_dbus_connection_close_sync(connection, nullptr, nullptr);
  g_object_unref(connection);
  // Only after the subtrees are unregistered, as their callbacks read it.
  if (g_bus.node) g_dbus_node_info_unref(g_bus.node);
  // Clears the ids and the remembered paths too, so a later attach starts afresh, with enumerator
  // numbers from 1.
  g_bus = Bus();
}

bool IsComBusAttached() { return g_bus.connection != nullptr; }

void SetComBusCallHook(ComBusCallHook hook) { g_hook.store(hook); }
void SetComBusCallerLeftHook(ComBusCallHook hook) { g_leftHook.store(hook); }

size_t CountComBusClientObjects() {
  size_t count = 0;
  // Adds up the handles recorded for each client: two clients with 2 and 1 objects give 3. Objects
  // a client only received from members are not among them.
  for (const auto& [client, objects] : g_bus.clientObjects) count += objects.size();
  return count;
}

size_t CountComBusEnumerators() { return g_bus.enumerators.size(); }

}  // namespace LibComServer
