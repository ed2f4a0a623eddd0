// The application's automation object over the library's system variables: values read and set by name, the
// refusals with their texts in the error object and the command pane (the old value kept), existence, Quit, and
// the object made through the published class object by the program's factory.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

#include "Lib3d/Util/RegHelper.h"
#include "LibComServer/CoRheaApplication.h"
#include "LibComServer/ComRegistry.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalSysValContainer.h"
#include "LibGlobal/SysValInt.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibUnitTest/TempXdg.h"
#include "PaneApplication.h"
#include "RegistryEnvironment.h"
#include "VariantValues.h"

namespace {

using namespace LibComServer;
using Testing::Long;

// The library's system variables in a private settings folder, and the pane application registered; both as they
// were afterwards.
class Application : public ::testing::Test {
 protected:
  void SetUp() override { m_global.Initialize({}); }

  BSTR Name(const wchar_t* name) {
    m_names.emplace_back();
    m_names.back().vt = VT_BSTR;
    m_names.back().bstrVal = SysAllocString(name);
    return m_names.back().bstrVal;
  }

  LIBUNITTEST::TempXdg m_xdg{"comserver"};
  GLOBAL::Global m_global;
  Testing::PaneApplication m_pane;
  Testing::ComApplicationScope m_scope{&m_pane};
  std::vector<VARIANT> m_names;
  RheaApplication m_app;
};

TEST_F(Application, ReadsAndSetsSystemVariablesByName) {
  VARIANT value;
  ASSERT_EQ(S_OK, m_app.GetVariable(Name(L"UseAsComExeServer"), &value));
  EXPECT_EQ(VT_BOOL, value.vt);
  EXPECT_EQ(VARIANT_TRUE, value.boolVal);

  ASSERT_EQ(S_OK, m_app.SetVariable(Name(L"MakeBackUpFileCount"), Long(7)));
  ASSERT_EQ(S_OK, m_app.GetVariable(Name(L"MakeBackUpFileCount"), &value));
  EXPECT_EQ(VT_I4, value.vt);
  EXPECT_EQ(7, value.lVal);
  // Stored at once, not only at the exit; the same value again writes nothing.
  const std::filesystem::path settings(PLATFORM::ToNativePath(UTIL::GetSettingsFilePath()));
  const auto onDisk = [&] {
    std::ifstream in(settings, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  EXPECT_NE(onDisk().find("\nMakeBackUpFileCount=7.00000000000\n"), std::string::npos) << onDisk();
  struct stat before {};
  ASSERT_EQ(::stat(settings.c_str(), &before), 0);
  ASSERT_EQ(S_OK, m_app.SetVariable(Name(L"MakeBackUpFileCount"), Long(7)));
  struct stat after {};
  ASSERT_EQ(::stat(settings.c_str(), &after), 0);
  EXPECT_EQ(before.st_ino, after.st_ino) << "the file was written again";

  VARIANT_BOOL exists = VARIANT_FALSE;
  EXPECT_EQ(S_OK, m_app.IsExistVariable(Name(L"Font_PropertyWindow"), &exists));
  EXPECT_EQ(VARIANT_TRUE, exists);
  EXPECT_EQ(S_OK, m_app.IsExistVariable(Name(L"NoSuchVariable"), &exists));
  EXPECT_EQ(VARIANT_FALSE, exists);
  EXPECT_TRUE(m_pane.lines.empty());
}

TEST_F(Application, RefusalsReachTheClientAndThePaneAndKeepTheOldValue) {
  VARIANT text;
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(L"x");
  const struct {
    const char* kind;
    std::function<HRESULT()> call;
    const wchar_t* text;  // part of the description
  } cases[] = {
      {"no such name",
       [&] {
         VARIANT v;
         return m_app.GetVariable(Name(L"NoSuchVariable"), &v);
       },
       L"No variables were found with the specified name \"NoSuchVariable\"."},
      {"font",
       [&] {
         VARIANT v;
         return m_app.GetVariable(Name(L"Font_PropertyWindow"), &v);
       },
       L"Font type variable is not supported at this time."},
      {"out of range", [&] { return m_app.SetVariable(Name(L"MakeBackUpFileCount"), Long(11)); }, L"11"},
      {"not an integer", [&] { return m_app.SetVariable(Name(L"MakeBackUpFileCount"), text); },
       L"The input variant parameter is not of integer type."},
      {"not a text", [&] { return m_app.SetVariable(Name(L"AddInExtension"), Long(3)); },
       L"The input variant parameter is not of string type."},
  };
  const LONG kept = GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"MakeBackUpFileCount")->GetValue();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    m_pane.lines.clear();
    EXPECT_EQ(E_FAIL, c.call());
    const std::optional<ComErrorInfo> info = GetComErrorInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_NE(-1, info->description.Find(c.text)) << info->description.GetString();
    EXPECT_EQ(IID_IRheaApplication, info->guid);
    ASSERT_EQ(1u, m_pane.lines.size());
    EXPECT_EQ(info->description, m_pane.lines[0]);
  }
  EXPECT_EQ(kept, GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"MakeBackUpFileCount")->GetValue());
}

// A settings file that cannot be written fails the client's SetVariable with a text that names the failure, as the
// command pane says it; the value holds for the run (as after the options dialog), and a later store that can
// write succeeds.
TEST_F(Application, SetVariableNamesASettingsFileThatCannotBeWritten) {
  namespace fs = std::filesystem;
  const fs::path settings(PLATFORM::ToNativePath(UTIL::GetSettingsFilePath()));
  const struct {
    const char* what;
    std::function<void()> block, unblock;
    const wchar_t* reason;  // part of the description
  } cases[] = {
      {"a read-only file",
       [&] {
         fs::create_directories(settings.parent_path());
         std::ofstream(settings) << "[Other]\nKey=1\n";
         fs::permissions(settings, fs::perms::owner_read);
       },
       [&] { fs::permissions(settings, fs::perms::owner_read | fs::perms::owner_write); }, L"read-only"},
      {"a folder",
       [&] {
         fs::remove(settings);
         fs::create_directories(settings / "inside");
       },
       [&] { fs::remove_all(settings); }, L"could not be read"},
  };
  LONG next = 2;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.block();
    m_pane.lines.clear();
    const LONG value = next++;
    EXPECT_EQ(E_FAIL, m_app.SetVariable(Name(L"MakeBackUpFileCount"), Long(value)));
    const std::optional<ComErrorInfo> info = GetComErrorInfo();
    ASSERT_TRUE(info.has_value());
    EXPECT_NE(-1, info->description.Find(L"The settings could not be saved")) << info->description.GetString();
    EXPECT_NE(-1, info->description.Find(c.reason)) << info->description.GetString();
    EXPECT_NE(-1, info->description.Find(L"MakeBackUpFileCount")) << info->description.GetString();
    EXPECT_EQ(value, GLOBAL::_GetSysVal<GLOBAL::SysValInt>(L"MakeBackUpFileCount")->GetValue());
    c.unblock();
    // Stored once the file can be written again.
    EXPECT_EQ(S_OK, m_app.SetVariable(Name(L"MakeBackUpFileCount"), Long(8)));
    EXPECT_EQ(UTIL::RegHelper::GetStr(GLOBAL::kSysValSection, L"MakeBackUpFileCount", L""), CString(L"8.00000000000"));
  }
}

TEST_F(Application, QuitsThroughTheApplicationAndHandsOutItsOwnDocumentCollection) {
  EXPECT_EQ(S_OK, m_app.Quit());
  EXPECT_EQ(1, m_pane.quits);
  IRheaDocuments* documents = nullptr;
  ASSERT_EQ(S_OK, m_app.get_Documents(&documents));
  ASSERT_NE(nullptr, documents);
  IRheaDocuments* again = nullptr;
  EXPECT_EQ(S_OK, m_app.get_Documents(&again));
  EXPECT_EQ(documents, again);  // held: the same object, no reference added
  LONG count = -1;
  EXPECT_EQ(S_OK, documents->get_Count(&count));
  EXPECT_EQ(0, count);
  EXPECT_EQ(S_OK, documents->Close());  // nothing open: nothing to do
  IRheaDocument* document = reinterpret_cast<IRheaDocument*>(&m_app);
  EXPECT_EQ(S_OK, m_app.get_ActiveDocument(&document));
  EXPECT_EQ(nullptr, document);  // no document is active
}

TEST_F(Application, TheProgramsFactoryMakesEveryKindOnlyWhilePublishedBoundToItsOwner) {
  InstallComClassMakers();
  EXPECT_THROW(MakeComObject(ComObjectKind::RheaApplication, &m_pane), EXCEPTION::ExceptionAssert);
  ASSERT_EQ(S_OK, CoEXEInitialize());
  ComObjectA* made = MakeComObject(ComObjectKind::RheaApplication, &m_pane);
  ASSERT_NE(nullptr, made);
  auto* application = dynamic_cast<RheaApplication*>(made);
  ASSERT_NE(nullptr, application);
  EXPECT_EQ(1, application->RefCount());
  made->Release();  // the holder's reference
  EXPECT_EQ(0, application->RefCount());
  delete made;
  for (const auto& [kind, name] :
       {std::pair{ComObjectKind::RheaDocument, "RheaDocument"}, std::pair{ComObjectKind::Editor, "Editor"},
        std::pair{ComObjectKind::Utility, "Utility"}, std::pair{ComObjectKind::RheaView, "RheaView3D"}}) {
    ComObjectA* object = MakeComObject(kind, nullptr);
    ASSERT_NE(nullptr, object) << name;
    EXPECT_STREQ(name, dynamic_cast<ComObjectLife*>(object)->GetCoClassName());
    object->Release();
    delete object;
  }
  CoEXEUninitialize();
  for (const wchar_t* name :
       {L"RheaApplication", L"RheaDocuments", L"RheaDocument", L"RheaViews", L"RheaView3D", L"Utility", L"Editor"})
    SetComClassMaker(CString(name), nullptr);
}

}  // namespace
