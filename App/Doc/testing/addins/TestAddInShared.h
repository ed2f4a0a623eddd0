// What the test add-ins share: an add-in object that prints what happens to it, and the names the tests expect.
#pragma once

#include "App/VelaAddInIF.h"
#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseA.h"

namespace TESTADDIN {

// The lines the add-ins print to the command pane.
inline constexpr const wchar_t* kOpened = L"test add-in: database opened";
inline constexpr const wchar_t* kDeleted = L"test add-in: database deleted";
inline constexpr const wchar_t* kTerminated = L"test add-in: terminated";
inline constexpr const wchar_t* kCommandRan = L"test add-in: command ran";
// The one command the add-in knows, and the extension of its files.
inline constexpr const wchar_t* kCommand = L"_CmdTestAddIn";
inline constexpr const wchar_t* kExtension = L".tst";

// A database of the add-in's own kind: its code lives in the add-in's module.
class TestDatabase : public VelaDbDatabaseA {
 public:
  ~TestDatabase() override { PrintMessage(kDeleted); }
  void New() override {}
  void Open(const CString&) override { PrintMessage(kOpened); }
  void CreateAuxData() override {}
  void SaveAs(const CString&) override {}
};

class TestAddIn : public VelaAddInIF {
 public:
  bool IsMyFile(const wchar_t* extension) override { return CString(extension).CompareNoCase(kExtension) == 0; }
  VelaDbDatabaseA* CreateDatabase() override { return new TestDatabase(); }
  void Terminate(GLOBAL::Global*) override {
    PrintMessage(kTerminated);
    delete this;
  }
  void ShowInfo() override {}
  bool RunCommand(const CString& name) override {
    if (name != kCommand) return false;
    PrintMessage(kCommandRan);
    return true;
  }
  const void* GetApp() override { return this; }
  void Initialize(GLOBAL::Global*) override {}
  CString GetName() override { return L"test"; }
  CString GetDescription() override { return L"test add-in"; }
  CString GetAuthor() override { return L"tests"; }
};

}  // namespace TESTADDIN
