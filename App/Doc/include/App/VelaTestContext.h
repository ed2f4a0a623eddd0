// The application context of tests: a private settings folder, the process's definitions with the application's
// own, the managers, documents without windows, the tree pane without a window and a scripted prompt; what the
// command pane would show is recorded. It installs itself for its lifetime.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "App/VelaAppContextIF.h"
#include "App/VelaTreePaneModel.h"
#include "LibPlatform/Prompt.h"

namespace GLOBAL {
class Global;
}

class VelaDbDocument;

class VELA_EXPORT VelaTestContext : public VelaAppContextIF {
 public:
  // With the built-in add-in loaded unless withBuiltInAddIn is false.
  explicit VelaTestContext(bool withBuiltInAddIn = true);
  // Deletes the documents, then the add-ins, the windowless documents and the definitions (which store their
  // values in the private folder), then restores the context and the folders of before.
  ~VelaTestContext() override;
  VelaTestContext(const VelaTestContext&) = delete;
  VelaTestContext& operator=(const VelaTestContext&) = delete;

  VelaDbDocumentMgr* GetVelaDbDocumentMgr() override;
  VelaAddInMgr* GetVelaAddInMgr() override;
  VelaMVDoc* GetActiveVelaMVDoc() override { return m_activeDoc; }
  // The documents made and not closed, in the order they were made.
  std::vector<VelaMVDoc*> GetVelaMVDocs() override;
  VelaMVViewIF* GetVelaMVView3DMain() override { return m_view3DMain; }
  wxView* GetActiveMVView() override { return m_activeView; }
  // The template of m_templates under the key, or null.
  wxDocTemplate* FindDoctemplate(int key) override;
  void PrintToCommandPane(const CString& text) override { m_commandPane.push_back(text); }
  UTIL::ProgressBarIF1* GetProgressBar() override { return m_progressBar; }
  STPIF::STPHelperIF* GetModelListener() override { return m_modelListener; }
  VelaTreePaneIF* GetTreePane() override { return m_treePane.get(); }
  void ShowInstanceProperties(STPIF::Instance* instance) override { m_propertiesShown.push_back(instance); }
  // Records the command and its parameters' count, then calls the handler when there is one.
  bool RunCommandWithParams(const CString& name, std::vector<PSET::Property*>& params) override;
  VelaCommandMgr* GetVelaCommandMgr() override { return m_commandMgr; }
  bool IsPropertyBeingEdited() override { return m_propertyBeingEdited; }
  bool IsCommandRunning() override { return m_commandRunning; }
  const VelaContextMenus& GetContextMenus() override { return m_contextMenus; }
  // Table views without windows: a table opened through m_openTable (none without it) is found by its name
  // until the context ends.
  VelaMVViewIF* FindTableView(VelaMVDoc* doc, const CString& name) override;
  VelaMVViewIF* OpenTableView(VelaMVDoc* doc, const CString& name, const std::vector<std::pair<CString, int>>& columns,
                              const std::vector<std::vector<PSET::Property*>>& rows,
                              const std::vector<std::int64_t>& keys) override;

  // Records the id, then calls the handler when there is one.
  void SendFrameCommand(int id) override;
  void SetPendingOpenPath(const CString& path) override { m_pendingOpenPath = path; }
  void ArrangeChildWindows(WindowArrangement arrangement) override { m_arrangements.push_back(arrangement); }
  // CloseDocument.
  void CloseVelaMVDoc(VelaMVDoc* doc) override { CloseDocument(doc); }
  void ApplyPaneFonts() override { ++m_paneFontsApplied; }

  // A table view without a window in the document, found by its name until the context ends (one of the same
  // name goes); it shows the texts (the captions, then the rows). Returned as the view a test makes active.
  wxView* AddTableView(VelaMVDoc* doc, const CString& name, std::vector<std::vector<CString>> texts);

  // A new framework document without windows, owned by the context, made the active one.
  VelaMVDoc* NewDocument();
  void SetActiveDocument(VelaMVDoc* doc) { m_activeDoc = doc; }
  // Closes the framework document as its last window would (the object stays, closed, until the context ends,
  // and its application document is deleted); no document is active afterwards.
  void CloseDocument(VelaMVDoc* doc);
  // Deletes the closed framework documents (with their table views), as the program's document manager deletes
  // a document once its last window went.
  void DeleteClosedDocuments();
  // Opens the file as the application does: a new framework document that remembers the file's stamp, the
  // application document for it through the document manager (null when that failed; the failure is reported).
  VelaDbDocument* OpenDocument(const CString& path);

  // The lines printed to the command pane, in order; and all of them joined by "\n".
  const std::vector<CString>& GetCommandPane() const { return m_commandPane; }
  CString GetCommandPaneText() const;
  void ClearCommandPane() { m_commandPane.clear(); }

  VelaTreePaneModel& GetTreePaneModel() { return *m_treePane; }
  PLATFORM::ScriptedPrompt& GetPrompt() { return *m_prompt; }
  GLOBAL::Global& GetGlobal() { return *m_global; }
  // The private folder that $XDG_CONFIG_HOME and $XDG_STATE_HOME point into.
  const CString& GetFolder() const { return m_folder; }

  // What the context answers for the frame's services that tests may set.
  VelaMVViewIF* m_view3DMain = nullptr;
  wxView* m_activeView = nullptr;
  std::map<int, wxDocTemplate*> m_templates;  // not owned
  UTIL::ProgressBarIF1* m_progressBar = nullptr;
  STPIF::STPHelperIF* m_modelListener = nullptr;
  std::function<void(const CString& name, std::vector<PSET::Property*>& params)> m_commandHandler;
  std::vector<CString> m_commandsRun;
  VelaCommandMgr* m_commandMgr = nullptr;  // not owned
  bool m_propertyBeingEdited = false;
  bool m_commandRunning = false;  // what IsCommandRunning answers
  // The frame commands sent, in order, and who answers them; the pending open path as it is now; the
  // arrangements of the child windows asked, in order.
  std::vector<int> m_frameCommands;
  std::function<void(int id)> m_frameCommandHandler;
  CString m_pendingOpenPath;
  std::vector<WindowArrangement> m_arrangements;
  int m_paneFontsApplied = 0;
  // What the properties pane was asked to show, in order (null: cleared).
  std::vector<STPIF::Instance*> m_propertiesShown;
  // Called for every table opened, with what the table view would show; the cells are the caller's and live only
  // for the call.
  std::function<void(const CString& name, const std::vector<std::pair<CString, int>>& columns,
                     const std::vector<std::vector<PSET::Property*>>& rows, const std::vector<std::int64_t>& keys)>
      m_openTable;

 private:
  class PrivateFolders;

  std::unique_ptr<PrivateFolders> m_folders;
  CString m_folder;
  std::unique_ptr<GLOBAL::Global> m_global;
  std::unique_ptr<PLATFORM::ScriptedPrompt> m_prompt;
  VelaContextMenus m_contextMenus;
  std::unique_ptr<VelaTreePaneModel> m_treePane;
  std::vector<std::unique_ptr<VelaMVDoc>> m_docs;
  VelaMVDoc* m_activeDoc = nullptr;
  std::unique_ptr<VelaAddInMgr> m_addInMgr;
  std::unique_ptr<VelaDbDocumentMgr> m_documentMgr;
  std::vector<CString> m_commandPane;
  std::map<std::pair<VelaMVDoc*, std::wstring>, std::unique_ptr<VelaMVViewIF>> m_tableViews;
  VelaAppContextIF* m_previous = nullptr;
};
