// The automation server on a private session bus: a Python client (python3-dbus) creates the application object
// through its class object and calls it by name and by DISPID, with the value table both ways, the errors and
// ObjectGone; the objects it made go when it leaves, and so do the enumerators handed to it (those of a client still
// on the bus stay and walk on). Then the addresses: the starter's first, tcp: refused, none
// without launching a bus, and the name held by another program.
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

#include "../../tests/RegistryEnvironment.h"
#include "../../tests/generated/RecordingObjects.h"
#include "LibComServer/Collection.h"
#include "LibComServer/ComBus.h"
#include "LibComServer/ComRegistry.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/PrivateBus.h"

namespace {

using namespace LibComServer;
using LIBUNITTEST::EnvironmentScope;
using LIBUNITTEST::PrivateBus;

std::map<std::wstring, VARTYPE> g_storedTypes;  // what each SetVariable received, by name
int g_calls = 0;                                // calls that reached the hook

// Three documents in a collection with the library's enumerator.
class TestDocuments final : public TCoClass<IRheaDocuments> {
 public:
  TestDocuments() : TCoClass(IID_IRheaDocuments) {
    for (auto& document : m_documents) document = new Testing::RecordingIRheaDocument();
  }
  ~TestDocuments() override {
    for (auto* document : m_documents) delete document;
  }
  const char* GetCoClassName() override { return "RheaDocuments"; }

  HRESULT get_Count(LONG* count) override {
    *count = static_cast<LONG>(m_documents.size());
    return S_OK;
  }
  HRESULT get__NewEnum(IUnknown** enumerator) override {
    return NewCollectionEnum<IRheaDocuments, IRheaDocument>(Handle(), enumerator);
  }
  HRESULT Item(const VARIANT& index, IRheaDocument** item) override {
    *item = nullptr;
    LONG position = 0;
    const HRESULT hr = CollectionPosition(index, static_cast<LONG>(m_documents.size()), &position);
    if (FAILED(hr)) return hr;
    return m_documents[static_cast<size_t>(position - 1)]->QueryInterface(IID_IRheaDocument,
                                                                          reinterpret_cast<void**>(item));
  }
  HRESULT Open(BSTR, IRheaDocument**) override { return E_NOTIMPL; }
  HRESULT Add(IRheaDocument**) override { return E_NOTIMPL; }
  HRESULT Close() override { return E_NOTIMPL; }

 private:
  std::array<Testing::RecordingIRheaDocument*, 3> m_documents{};
};

// An application object that keeps variables, fails for an unknown one and destroys its document on Quit.
class TestApplication final : public TCoClass<IRheaApplication> {
 public:
  TestApplication() : TCoClass(IID_IRheaApplication), m_document(new Testing::RecordingIRheaDocument()) {}
  ~TestApplication() override { delete m_document; }
  const char* GetCoClassName() override { return "RheaApplication"; }

  HRESULT get_Documents(IRheaDocuments** documents) override {
    *documents = &m_documents;  // held: no reference added
    return S_OK;
  }
  HRESULT get_ActiveDocument(IRheaDocument** document) override {
    *document = nullptr;
    return m_document ? m_document->QueryInterface(IID_IRheaDocument, reinterpret_cast<void**>(document)) : S_OK;
  }
  HRESULT GetVariable(BSTR name, VARIANT* value) override {
    return Guard([&] {
      const auto found = m_values.find(name);
      if (found == m_values.end())
        throw GE3D::Exception(CString(L"The system variable \"") + CString(name) + L"\" does not exist.");
      return VariantCopy(value, &found->second);
    });
  }
  HRESULT SetVariable(BSTR name, const VARIANT& value) override {
    g_storedTypes[name] = value.vt;
    m_values[name] = value;
    return S_OK;
  }
  HRESULT IsExistVariable(BSTR name, VARIANT_BOOL* exists) override {
    *exists = m_values.count(name) ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  HRESULT Quit() override {
    delete m_document;
    m_document = nullptr;
    return S_OK;
  }

 private:
  Testing::RecordingIRheaDocument* m_document;
  TestDocuments m_documents;
  std::map<std::wstring, VARIANT> m_values;
};

IDispatch* MakeApplication() { return new TestApplication(); }

void Pump(const std::function<bool()>& until, int milliseconds = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!until() && std::chrono::steady_clock::now() < end) {
    if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// What a shell command writes to its standard output.
std::string RunShellCommand(const std::string& command) {
  std::string output;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) output.append(buffer.data(), n);
    ::pclose(pipe);
  }
  return output;
}

// Runs a command while the main loop serves the bus; its output and error output.
std::string RunServed(const std::string& command) {
  std::atomic<bool> done{false};
  std::string output;
  std::thread runner([&] {
    output = RunShellCommand(command + " 2>&1");
    done = true;
  });
  Pump([&] { return done.load(); }, 60000);
  runner.join();
  return output;
}

// A private bus whose address the process has while the fixture lives; the class objects published, the
// application's maker installed, and all of it undone on every exit path.
class Bus : public ::testing::Test {
 protected:
  void SetUp() override {
    KESTREL_REQUIRE(m_bus.Started(), "dbus-daemon (package dbus, scripts/setup)");
    m_env.Set("DBUS_STARTER_BUS_TYPE", nullptr);
    m_env.Set("DBUS_STARTER_ADDRESS", nullptr);
    m_env.Set("DBUS_SESSION_BUS_ADDRESS", m_bus.Address().c_str());
    SetComClassMaker(CString(L"RheaApplication"), &MakeApplication);
    CoEXEInitialize();
  }
  void TearDown() override {
    DetachComBus();
    SetComBusCallHook(nullptr);
    CoEXEUninitialize();
    SetComClassMaker(CString(L"RheaApplication"), nullptr);
  }

  PrivateBus m_bus;
  EnvironmentScope m_env;
};

TEST_F(Bus, PythonClientReachesTheApplicationObjectByNameAndByDispid) {
  KESTREL_REQUIRE(std::system("/usr/bin/python3 -c 'import dbus' >/dev/null 2>&1") == 0,
                  "python3-dbus for /usr/bin/python3 (scripts/setup)");
  CString message;
  ASSERT_TRUE(AttachComBus(message)) << message.GetString();
  SetComBusCallHook([] { ++g_calls; });
  const size_t before = CountComObjects();
  g_storedTypes.clear();
  g_calls = 0;

  const std::string output = RunServed("/usr/bin/python3 '" + std::string(KESTREL_TEST_DATA_DIR) + "/bus_client.py'");
  const std::string expected = R"(classes True
created True
interfaces True True True True
coclass RheaApplication
value i2 Int16 -7
value i4 Int32 123456
value r8 Double 2.5
value bstr String Wand ä€😀
value bool Boolean True
value ui1 Byte 200
value object ObjectPath /Kestrel/Object/SELF
value null_object ObjectPath /
value empty Struct[String VT_EMPTY]
value null Struct[String VT_NULL]
value ints Array[Int32 1, Int32 2, Int32 3]
value texts Array[String a, String b]
value variants Array[Int32 1, String x]
value matrix Array[Array[Double 1, Double 2, Double 3], Array[Double 4, Double 5, Double 6]]
exists True False
invoke 0x60020002 Int32 123456 0
invoke put no error Int32 9
error Kestrel.Error.E_FAIL: The system variable "missing" does not exist.
errorinfo {230C4ECC-F0D8-4A1E-8875-219771F7484B} The system variable "missing" does not exist. Kestrel 0
errorinfo again    0
error Kestrel.Error.DISP_E_UNKNOWNNAME: The object has no member "NoSuchMember".
error Kestrel.Error.DISP_E_MEMBERNOTFOUND: The object has no such member.
error Kestrel.Error.DISP_E_BADPARAMCOUNT: IRheaApplication.GetVariable failed: The number of arguments is wrong.
error Kestrel.Error.DISP_E_TYPEMISMATCH: A value of the type "t" cannot be passed.
error Kestrel.Error.DISP_E_TYPEMISMATCH: The rows of a two-dimensional array differ in length.
error Kestrel.Error.E_NOINTERFACE: The object does not offer that interface.
query True True
document True True
document path slot 11
gone Kestrel.Error.ObjectGone: The object no longer exists: its owner has destroyed it.
gone Kestrel.Error.ObjectGone: The object no longer exists: its owner has destroyed it.
gone Kestrel.Error.ObjectGone: The object no longer exists: its owner has destroyed it.
)";
  // The application object's own path stands as SELF.
  std::string seen = output;
  const size_t self = seen.find("value object ObjectPath /Kestrel/Object/");
  if (self != std::string::npos) {
    const size_t begin = self + std::string("value object ObjectPath /Kestrel/Object/").size();
    seen.replace(begin, seen.find('\n', begin) - begin, "SELF");
  }
  const size_t unknown = seen.find("unknown ");
  EXPECT_EQ(expected, seen.substr(0, unknown)) << output;
  EXPECT_NE(std::string::npos, unknown) << output;

  // What the server received for each value.
  const std::map<std::wstring, VARTYPE> types = {{L"i2", VT_I2},
                                                 {L"i4", VT_I4},
                                                 {L"r8", VT_R8},
                                                 {L"bstr", VT_BSTR},
                                                 {L"bool", VT_BOOL},
                                                 {L"ui1", VT_UI1},
                                                 {L"object", VT_DISPATCH},
                                                 {L"null_object", VT_DISPATCH},
                                                 {L"empty", VT_EMPTY},
                                                 {L"null", VT_NULL},
                                                 {L"ints", VT_ARRAY | VT_I4},
                                                 {L"texts", VT_ARRAY | VT_BSTR},
                                                 {L"variants", VT_ARRAY | VT_VARIANT},
                                                 {L"matrix", VT_ARRAY | VT_R8},
                                                 {L"viaInvoke", VT_I4}};
  for (const auto& [name, vt] : types) EXPECT_EQ(vt, g_storedTypes[name]) << std::string(name.begin(), name.end());
  EXPECT_GT(g_calls, 20);

  // The client has left: the application object it made is gone with it.
  Pump([] { return CountComBusClientObjects() == 0; });
  EXPECT_EQ(0u, CountComBusClientObjects());
  EXPECT_EQ(before, CountComObjects());
}

TEST_F(Bus, EnumeratorsGoWithTheClientTheyWereHandedTo) {
  KESTREL_REQUIRE(std::system("/usr/bin/python3 -c 'import dbus' >/dev/null 2>&1") == 0,
                  "python3-dbus for /usr/bin/python3 (scripts/setup)");
  CString message;
  ASSERT_TRUE(AttachComBus(message)) << message.GetString();
  char pattern[] = "/tmp/kestrel-enumerators-XXXXXX";
  ASSERT_NE(nullptr, ::mkdtemp(pattern));
  const std::filesystem::path folder = pattern;
  const size_t before = CountLiveEnumerators();

  std::atomic<bool> done{false};
  std::string output;
  std::thread client([&] {
    output = RunShellCommand("/usr/bin/python3 '" + std::string(KESTREL_TEST_DATA_DIR) + "/enum_client.py' '" +
                             folder.string() + "' 2>&1");
    done = true;
  });
  const auto go = [&](const char* name) { std::ofstream(folder / name) << "go"; };

  // The leaving client's enumerator, its clone and the clone's clone, and the staying client's one.
  Pump([&] { return done || CountComBusEnumerators() == 4; }, 60000);
  EXPECT_EQ(4u, CountComBusEnumerators());
  EXPECT_EQ(before + 4, CountLiveEnumerators());
  go("made");
  // The first client has left: its three are released and deleted; the other client's one still walks.
  Pump([&] { return done || CountComBusEnumerators() == 1; }, 60000);
  EXPECT_EQ(1u, CountComBusEnumerators());
  EXPECT_EQ(before + 1, CountLiveEnumerators());
  go("left");
  Pump([&] { return done.load(); }, 60000);
  client.join();
  EXPECT_EQ("leaving next 2 0\nclone next 1 1\nstaying next 1 0\ngo made True\ngo left True\nstaying after 2 1\n",
            output);
  Pump([] { return CountComBusEnumerators() == 0; });
  EXPECT_EQ(0u, CountComBusEnumerators());
  EXPECT_EQ(before, CountLiveEnumerators());
  std::error_code error;
  std::filesystem::remove_all(folder, error);
}

TEST_F(Bus, AddressesTheProgramConnectsTo) {
  const struct {
    const char* starterType;
    const char* starter;
    const char* session;
    bool attaches;
    const wchar_t* message;  // part of the line when it does not
  } cases[] = {
      {nullptr, nullptr, "BUS", true, L""},
      {"session", "BUS", "tcp:host=127.0.0.1,port=1", true, L""},  // the bus that started the program
      {"system", "tcp:host=127.0.0.1,port=1", "BUS", true, L""},
      {nullptr, nullptr, "tcp:host=127.0.0.1,port=1", false, L"\"tcp:host=127.0.0.1,port=1\" is not local"},
      {nullptr, nullptr, "unix:path=/nonexistent/x;nonce-tcp:host=localhost", false, L"\"nonce-tcp:host=localhost\""},
      {nullptr, nullptr, nullptr, false, L"no session bus (DBUS_SESSION_BUS_ADDRESS is not set)"},
      {nullptr, nullptr, "", false, L"no session bus"},
      {nullptr, nullptr, "unix:path=/nonexistent/bus", false, L"the session bus cannot be reached"},
  };
  for (const auto& c : cases) {
    EnvironmentScope env;
    const auto value = [&](const char* text) {
      return text && std::string(text) == "BUS" ? m_bus.Address().c_str() : text;
    };
    env.Set("DBUS_STARTER_BUS_TYPE", c.starterType);
    env.Set("DBUS_STARTER_ADDRESS", value(c.starter));
    env.Set("DBUS_SESSION_BUS_ADDRESS", value(c.session));
    CString message;
    EXPECT_EQ(c.attaches, AttachComBus(message)) << (c.session ? c.session : "(unset)");
    EXPECT_EQ(c.attaches, IsComBusAttached());
    if (!c.attaches) {
      EXPECT_NE(-1, message.Find(c.message)) << message.GetString();
      EXPECT_EQ(-1, message.Find(L"\n"));  // one line
    }
    DetachComBus();
    // Never a bus of its own: the variable stays as it was.
    EXPECT_EQ(c.session == nullptr, std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr);
  }
}

TEST_F(Bus, NameHeldByAnotherProgramLeavesNothingAttached) {
  GError* error = nullptr;
  GDBusConnection* other = g_dbus_connection_new_for_address_sync(
      m_bus.Address().c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  ASSERT_NE(nullptr, other) << (error ? error->message : "");
  const guint owner = g_bus_own_name_on_connection(other, "Kestrel.Automation", G_BUS_NAME_OWNER_FLAGS_NONE, nullptr,
                                                   nullptr, nullptr, nullptr);
  GVariant* reply = g_dbus_connection_call_sync(
      other, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "GetNameOwner",
      g_variant_new("(s)", "Kestrel.Automation"), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
  ASSERT_NE(nullptr, reply);  // the other program owns the name now
  g_variant_unref(reply);

  CString message;
  EXPECT_FALSE(AttachComBus(message));
  EXPECT_FALSE(IsComBusAttached());
  EXPECT_NE(-1, message.Find(L"another Kestrel holds the bus name Kestrel.Automation")) << message.GetString();

  g_bus_unown_name(owner);
  g_dbus_connection_close_sync(other, nullptr, nullptr);
  g_object_unref(other);
  Pump([] { return false; }, 50);
  EXPECT_TRUE(AttachComBus(message)) << message.GetString();
}

}  // namespace
