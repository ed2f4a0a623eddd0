// The application context of the running program: the managers of the application object, the documents and
// views of its main frame, the command pane, the status bar, the tree pane and commands by name.
#pragma once

#include <memory>
#include <vector>

#include "App/VelaAppContextIF.h"
#include "App/VelaExport.h"

class VelaApp;

class VELA_EXPORT VelaAppContextGui : public VelaAppContextIF {
 public:
  // Installs itself as the context and reads the context-menu tables (the definitions must be loaded).
  explicit VelaAppContextGui(VelaApp& app);
  // Puts the context of before back.
  ~VelaAppContextGui() override;
  VelaAppContextGui(const VelaAppContextGui&) = delete;
  VelaAppContextGui& operator=(const VelaAppContextGui&) = delete;

  VelaDbDocumentMgr* GetVelaDbDocumentMgr() override;
  VelaAddInMgr* GetVelaAddInMgr() override;
  VelaMVDoc* GetActiveVelaMVDoc() override;
  std::vector<VelaMVDoc*> GetVelaMVDocs() override;
  VelaMVViewIF* GetVelaMVView3DMain() override;
  wxView* GetActiveMVView() override;
  // VelaApp::FindDoctemplate.
  wxDocTemplate* FindDoctemplate(int key) override;
  // The line goes to the command pane and is kept (GetPrintedLines); with the environment variable
  // KESTREL_ECHO_COMMAND_PANE set it is also written to the standard output.
  void PrintToCommandPane(const CString& text) override;
  UTIL::ProgressBarIF1* GetProgressBar() override;
  STPIF::STPHelperIF* GetModelListener() override;
  VelaTreePaneIF* GetTreePane() override;
  // The main frame's properties pane.
  void ShowInstanceProperties(STPIF::Instance* instance) override;
  void ShowSelectionProperties(const std::vector<STPIF::Instance*>& selected) override;
  void UpdatePropertiesPane() override;
  MFC::DocPanePropertiesIF* GetPropertiesPaneOwner() override;
  wxWindow* GetMainFrameWindow() override;
  PropertyGridSubIF* GetPropertiesPaneGrid() override;
  VelaMVViewIF* FindTableView(VelaMVDoc* doc, const CString& name) override;
  VelaMVViewIF* OpenTableView(VelaMVDoc* doc, const CString& name, const std::vector<std::pair<CString, int>>& columns,
                              const std::vector<std::vector<PSET::Property*>>& rows,
                              const std::vector<std::int64_t>& keys) override;
  void OnModelDeleting(const STPIF::STPHelper* model) override;
  bool IsCommandRunning() override;
  CString GetRunningCommandName() override;
  VelaProgramState GetProgramState() override;
  void RunWhenNoCommandWorks(const std::function<void()>& action, const CString& reason) override;
  bool CommandWorks() override;
  bool RunCommandWithParams(const CString& name, std::vector<PSET::Property*>& params) override;
  const VelaContextMenus& GetContextMenus() override { return m_menus; }
  // The main frame's command manager (null without a frame).
  VelaCommandMgr* GetVelaCommandMgr() override;
  std::map<unsigned, MFC::CommandRecord>* GetCommandMap() override;
  // True while the editor of a row of the properties pane has the keyboard focus.
  bool IsPropertyBeingEdited() override;
  bool HasPaneEditsNotApplied(const VelaMVDoc* doc) override;
  bool SettlePaneEdits(const VelaMVDoc* doc) override;
  void DropPaneEdits(const VelaMVDoc* doc) override;
  void LetPaneGoOf(const VelaMVDoc* doc) override;

  // The framework command sent to the main frame's handlers.
  void SendFrameCommand(int id) override;
  // VelaApp::SetPendingOpenPath.
  void SetPendingOpenPath(const CString& path) override;
  // Over the main frame's tab notebook of child windows: cascade gathers every window into one tab group; the
  // tiles give each window a group of its own, one above the other or side by side.
  void ArrangeChildWindows(WindowArrangement arrangement) override;
  // Closes the document's windows through the document manager, its changes dropped.
  void CloseVelaMVDoc(VelaMVDoc* doc) override;
  void ApplyPaneFonts() override;
  std::vector<std::pair<CString, MFC::DocPaneA*>> GetDockingPanes() override;

  const std::vector<CString>& GetPrintedLines() const { return m_printed; }

 private:
  class TreePane;

  VelaApp& m_app;
  VelaContextMenus m_menus;
  std::unique_ptr<TreePane> m_treePane;
  std::vector<CString> m_printed;
  bool m_bEcho = false;
  VelaAppContextIF* m_previous = nullptr;
};
