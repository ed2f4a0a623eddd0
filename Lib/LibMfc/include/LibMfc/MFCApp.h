// The base of the application object, the one wxWidgets application of the process. It installs the user
// interface's services (message boxes, timers, picture decoding), names the settings after the program's
// version block, keeps the recent-file list, lists the open documents and is the application context of the
// user-interface libraries. Every event handler of the process runs inside the event boundary.
#pragma once

#include <wx/app.h>

#include <memory>
#include <vector>

#include "LibMfc/AppContextIF.h"
#include "LibMfc/VersionBlock.h"
#include "LibPlatform/CString.h"

namespace UTIL {
class TreeNode;
}

namespace MFC {

class MFCDocManager;

class MFCApp : public wxApp, public AppContextIF {
 public:
  // Settings of the recent-file list: section, and keys "File1" to "File4", newest first.
  static constexpr const wchar_t* kRecentFileSection = L"Recent File List";

  // Creates the application's root tree node; the version texts stay empty until InitVersionInfo.
  MFCApp();
  ~MFCApp() override;
  MFCApp(const MFCApp&) = delete;
  MFCApp& operator=(const MFCApp&) = delete;

  // Installs the services, then InitVersionInfo, then reads the recent-file list.
  bool OnInit() override;
  // Writes the recent-file list, closes the documents, deletes the document manager and removes the services.
  int OnExit() override;
  // Every handler of an event table runs inside the event boundary.
  void HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const override;

  // Puts the path at the top of the recent-file list.
  virtual void AddToRecentFileList(const CString& path);
  // The arguments after the program name, each trimmed of surrounding blanks, empty ones dropped.
  virtual std::vector<CString> GetCommandLineArgs();
  // The root node of the application's trees: no parent, name "APP", no menu entries, icon -1.
  virtual UTIL::TreeNode* GetRootTreeNode();
  virtual CString GetProductVersion();
  virtual CString GetProductName();
  // "<product name> <product version>".
  virtual CString GetProductNameAndVersion();
  virtual CString GetCompanyName();

  // Takes the texts of the version block and names the settings after them: the company is the registry key
  // and "<product name> <product version>" the profile (UTIL::SetRegistryKey). A text the block lacks leaves
  // its field as it was. The names never become part of a path.
  void InitVersionInfo();
  // The version block InitVersionInfo reads; the build's unless a derived application gives another.
  virtual VersionBlock GetVersionBlock() const;

  // Every open document: templates in registration order, each template's documents in their order.
  std::vector<wxDocument*> GetDocuments() const;
  // The recent-file list from the settings (OnInit), and into them (OnExit). The save writes only what this
  // process changed in the list since it read or last wrote it, merged into the list as it is on disk then
  // (MergeRecentFiles), so that another instance's entries stay.
  void LoadRecentFiles();
  void SaveRecentFiles();
  // The list to store: the entries put on top of the known list (as it was read or last written) and those taken
  // out of it, as the current list shows them, applied to the list on disk; at most count entries, newest first.
  // Entries that fell off the end of a full current list are not taken out.
  static std::vector<CString> MergeRecentFiles(const std::vector<CString>& known, const std::vector<CString>& current,
                                               const std::vector<CString>& onDisk, size_t count);
  // The document manager, made by CreateDocManager at its first use; null after OnExit.
  MFCDocManager* GetDocManager() const;

  // The arguments of a command line after the program name (argv[0]), trimmed, empty ones dropped.
  static std::vector<CString> CommandLineArgs(int argc, const wchar_t* const* argv);

  // AppContextIF
  MFCMainFrameMDI* AppContextIF_GetMainFrame() override;
  COMMAND::CommandMgr* AppContextIF_GetCommandMgr() override;
  MFCView* AppContextIF_GetActiveView() override;
  void AppContextIF_AddToRecentFileList(const CString& path) override;
  std::vector<CString> AppContextIF_GetRecentFiles() override;
  std::vector<wxDocument*> AppContextIF_GetDocuments() override;

 protected:
  // The document manager of the application, with this application as its context.
  virtual MFCDocManager* CreateDocManager();

  CString m_productName;
  CString m_productVersion;
  CString m_companyName;

 private:
  struct Imp;
  std::unique_ptr<Imp> m_pImp;
};

}  // namespace MFC
