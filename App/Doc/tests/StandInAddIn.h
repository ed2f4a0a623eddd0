// An add-in of the tests, inside the test program: it accepts one extension and makes databases whose opening
// does what the test says; the databases count their deletions.
#pragma once

#include <functional>

#include "App/VelaAddInIF.h"
#include "App/VelaAddInMgr.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaTestContext.h"

namespace APPTEST {

// An IFC database whose Open runs the test's work instead of reading a file (no model unless the work makes one).
class StandInDatabase : public VelaDbDatabaseIfc {
 public:
  StandInDatabase(std::function<void()> open, int* deleted) : m_open(std::move(open)), m_deleted(deleted) {}
  ~StandInDatabase() override {
    if (m_deleted) ++*m_deleted;
  }
  void Open(const CString&) override {
    if (m_open) m_open();
  }

 private:
  std::function<void()> m_open;
  int* m_deleted;
};

class StandInAddIn : public VelaAddInIF {
 public:
  explicit StandInAddIn(CString extension) : m_extension(std::move(extension)) {}
  bool IsMyFile(const wchar_t* extension) override { return m_extension.CompareNoCase(extension) == 0; }
  VelaDbDatabaseA* CreateDatabase() override { return new StandInDatabase(m_open, &m_deleted); }
  void Terminate(GLOBAL::Global*) override { delete this; }
  void ShowInfo() override {}
  bool RunCommand(const CString&) override { return false; }
  const void* GetApp() override { return this; }
  void Initialize(GLOBAL::Global*) override {}
  CString GetName() override { return L"stand-in"; }
  CString GetDescription() override { return CString(); }
  CString GetAuthor() override { return CString(); }

  CString m_extension;
  std::function<void()> m_open;  // what the databases' Open does
  int m_deleted = 0;             // databases deleted
};

// Appends a stand-in that takes the extension to the context's add-ins and returns it (the manager owns it).
inline StandInAddIn* AddStandIn(VelaTestContext& context, const wchar_t* extension) {
  auto* addIn = new StandInAddIn(extension);
  context.GetVelaAddInMgr()->m_addIns.push_back(new VelaAddIn(addIn, nullptr, L"/x/standin.ruvane"));
  return addIn;
}

}  // namespace APPTEST
