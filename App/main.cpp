// The Kestrel program. Until its main window exists it starts the application's services without windows (the
// process's definitions with the application's own, the add-ins of the program's add-in folder), prints the
// reports of add-ins that could not be loaded, opens the model files named on the command line into documents
// without windows (the command pane's lines go to standard output), and ends.
#include <cstdio>
#include <cstring>
#include <memory>

#include "App/VelaAddInMgr.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaAppDefinitions.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaMVDoc.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/ProcessGlobal.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibUnitTest/UnitTestConfig.h"

namespace {

// The context of the program without windows: the command pane is standard output.
class ConsoleContext : public VelaAppContextIF {
 public:
  ConsoleContext() { m_previous = SetVelaAppContext(this); }
  ~ConsoleContext() override {
    // The documents go before the add-ins whose code their databases hold.
    for (const auto& doc : m_docs) doc->GetUndoMgr()->Clear();
    m_documents.reset();
    m_addIns.reset();
    m_docs.clear();
    SetVelaAppContext(m_previous);
  }
  ConsoleContext(const ConsoleContext&) = delete;
  ConsoleContext& operator=(const ConsoleContext&) = delete;

  VelaDbDocumentMgr* GetVelaDbDocumentMgr() override { return m_documents.get(); }
  VelaAddInMgr* GetVelaAddInMgr() override { return m_addIns.get(); }
  VelaMVDoc* GetActiveVelaMVDoc() override { return nullptr; }
  std::vector<VelaMVDoc*> GetVelaMVDocs() override {
    std::vector<VelaMVDoc*> docs;
    for (const auto& doc : m_docs) docs.push_back(doc.get());
    return docs;
  }
  VelaMVViewIF* GetVelaMVView3DMain() override { return nullptr; }
  void PrintToCommandPane(const CString& text) override {
    std::printf("%s\n", PLATFORM::WideToUtf8(text.View()).c_str());
  }
  UTIL::ProgressBarIF1* GetProgressBar() override { return nullptr; }
  STPIF::STPHelperIF* GetModelListener() override { return nullptr; }
  VelaTreePaneIF* GetTreePane() override { return nullptr; }
  void RunCommandWithParams(const CString& name, std::vector<PSET::Property*>&) override {
    PrintMessage(L"There is no main window to run " + name + L" in.");
  }
  VelaCommandMgr* GetVelaCommandMgr() override { return nullptr; }
  bool IsPropertyBeingEdited() override { return false; }
  const VelaContextMenus& GetContextMenus() override { return m_menus; }

  void Start() {
    m_menus = ReadContextMenus();
    m_addIns->LoadAll();
    for (const CString& report : m_addIns->TakeLoadReports()) PrintMessage(report);
  }

  // A document without windows for the file; false when it could not be made (the failure is reported).
  bool Open(const CString& path) {
    m_docs.push_back(std::make_unique<VelaMVDoc>());
    m_docs.back()->SetPathName(path);
    return m_documents->CreateNewDocument(m_docs.back().get(), path) != nullptr;
  }

 private:
  std::unique_ptr<VelaDbDocumentMgr> m_documents = std::make_unique<VelaDbDocumentMgr>();
  std::unique_ptr<VelaAddInMgr> m_addIns = std::make_unique<VelaAddInMgr>();
  std::vector<std::unique_ptr<VelaMVDoc>> m_docs;
  VelaContextMenus m_menus;
  VelaAppContextIF* m_previous = nullptr;
};

int Run(const std::vector<CString>& paths) {
  GLOBAL::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  LIBUNITTEST::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  UTIL::GlobalObjectsScope globals;
  GLOBAL::Global& global = GLOBAL::GetProcessGlobal();
  global.Initialize({});
  AddVelaAppDefinitions(global);
  ConsoleContext context;
  if (!RunReportingErrors([&] { context.Start(); })) return 1;
  PrintMessage(L"Ready");
  bool opened = true;
  for (const CString& path : paths) opened = context.Open(path) && opened;
  return opened ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("Kestrel %s\n", KESTREL_VERSION);
    return 0;
  }
  std::vector<CString> paths;
  for (int i = 1; i < argc; ++i) paths.push_back(PLATFORM::FromNativePath(argv[i]));
  try {
    return Run(paths);
  } catch (const EXCEPTION::ExceptionA& e) {
    std::fprintf(stderr, "%s\n", PLATFORM::WideToUtf8(e.GetMessage().View()).c_str());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "An unexpected error occurred.\n");
  }
  return 1;
}
