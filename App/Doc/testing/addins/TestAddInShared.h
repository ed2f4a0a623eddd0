// The test add-in: an add-in object, and a database of its own kind, that print what happens to them.
#pragma once

#include "App/VelaAddInIF.h"
#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseA.h"
#include "TestAddInNames.h"

namespace TESTADDIN {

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
