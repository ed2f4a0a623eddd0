// The base of the application object.
#include "LibMfc/MFCApp.h"

#include <wx/docview.h>
#include <wx/filehistory.h>

#include <algorithm>

#include "Lib3d/Util/Bitmap.h"
#include "Lib3d/Util/RegHelper.h"
#include "Lib3d/Util/TreeNode.h"
#include "Lib3d/UtilWx/TimerServiceWx.h"
#include "Lib3d/UtilWx/WxPictureDecoder.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/MFCDocManager.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/MFCView.h"
#include "LibMfc/ToolkitAssertions.h"
#include "LibMfc/WxPrompt.h"
#include "LibMfc/WxText.h"

namespace MFC {

struct MFCApp::Imp {
  std::unique_ptr<UTIL::TreeNode> root =
      std::make_unique<UTIL::TreeNode>(nullptr, L"APP", UTIL::TreeNode::MenuEntries(), -1);
  std::unique_ptr<MFCDocManager> docManager;
  bool exited = false;  // after OnExit no manager is made again
  // The recent-file list as this process last read or wrote it: what it changed since is what a save merges.
  std::vector<CString> recentFilesKnown;

  // The services installed by OnInit, with the ones they replaced.
  WxPrompt prompt;
  PLATFORM::PromptIF* previousPrompt = nullptr;
  UTIL::WxPictureDecoder pictureDecoder;
  UTIL::PictureDecoderIF* previousPictureDecoder = nullptr;
  std::unique_ptr<UTIL::TimerServiceWx> timerService;
  bool servicesInstalled = false;

  void InstallServices() {
    if (servicesInstalled) return;
    // A failed assertion of the toolkit is written to the standard error stream; the program goes on.
    InstallToolkitAssertionReport();
    previousPrompt = PLATFORM::SetPromptService(&prompt);
    previousPictureDecoder = UTIL::SetPictureDecoder(&pictureDecoder);
    timerService = std::make_unique<UTIL::TimerServiceWx>();
    servicesInstalled = true;
  }

  void RemoveServices() {
    if (!servicesInstalled) return;
    timerService.reset();
    UTIL::SetPictureDecoder(previousPictureDecoder);
    PLATFORM::SetPromptService(previousPrompt);
    RemoveToolkitAssertionReport();
    servicesInstalled = false;
  }
};

MFCApp::MFCApp() : m_pImp(std::make_unique<Imp>()) {}

MFCApp::~MFCApp() {
  m_pImp->RemoveServices();
  m_pImp->docManager.reset();
}

bool MFCApp::OnInit() {
  // wxApp::OnInit is not called: it would refuse every argument it does not know, and the arguments are the
  // application's (GetCommandLineArgs).
  m_pImp->InstallServices();
  GetDocManager();
  InitVersionInfo();
  LoadRecentFiles();
  return true;
}

int MFCApp::OnExit() {
  CatchAtEventBoundary(nullptr, [&] { SaveRecentFiles(); });
  m_pImp->docManager.reset();
  m_pImp->exited = true;
  m_pImp->RemoveServices();
  return wxApp::OnExit();
}

void MFCApp::HandleEvent(wxEvtHandler* handler, wxEventFunction func, wxEvent& event) const {
  MFCMainFrameMDI* frame = const_cast<MFCApp*>(this)->AppContextIF_GetMainFrame();
  CatchAtEventBoundary(frame, [&] { wxApp::HandleEvent(handler, func, event); });
}

void MFCApp::AddToRecentFileList(const CString& path) {
  if (MFCDocManager* manager = GetDocManager(); manager && !path.IsEmpty()) manager->AddFileToHistory(ToWx(path));
}

std::vector<CString> MFCApp::GetCommandLineArgs() {
  const wchar_t* const* args = argv;
  return CommandLineArgs(argc, args);
}

std::vector<CString> MFCApp::CommandLineArgs(int argc, const wchar_t* const* argv) {
  std::vector<CString> args;
  for (int i = 1; i < argc && argv; ++i) {
    if (!argv[i]) continue;
    CString arg(argv[i]);
    arg.Trim();
    if (!arg.IsEmpty()) args.push_back(arg);
  }
  return args;
}

UTIL::TreeNode* MFCApp::GetRootTreeNode() { return m_pImp->root.get(); }

CString MFCApp::GetProductVersion() { return m_productVersion; }

CString MFCApp::GetProductName() { return m_productName; }

CString MFCApp::GetProductNameAndVersion() {
  CString text;
  text.Format(L"%s %s", m_productName, m_productVersion);
  return text;
}

CString MFCApp::GetCompanyName() { return m_companyName; }

void MFCApp::InitVersionInfo() {
  const VersionBlock block = GetVersionBlock();
  if (!block.productName.IsEmpty()) m_productName = block.productName;
  if (!block.productVersion.IsEmpty()) m_productVersion = block.productVersion;
  if (!block.companyName.IsEmpty()) m_companyName = block.companyName;
  CString profile;
  profile.Format(L"%s %s", m_productName, m_productVersion);
  UTIL::SetRegistryKey(m_companyName, profile);
}

VersionBlock MFCApp::GetVersionBlock() const { return GetBuildVersionBlock(); }

std::vector<wxDocument*> MFCApp::GetDocuments() const {
  std::vector<wxDocument*> documents;
  MFCDocManager* manager = GetDocManager();
  if (!manager) return documents;
  const wxDocVector all = manager->GetDocumentsVector();
  for (wxDocTemplate* docTemplate : manager->GetTemplatesVector()) {
    for (wxDocument* document : all) {
      if (document->GetDocumentTemplate() == docTemplate) documents.push_back(document);
    }
  }
  return documents;
}

MFCDocManager* MFCApp::GetDocManager() const {
  if (!m_pImp->docManager && !m_pImp->exited) m_pImp->docManager.reset(const_cast<MFCApp*>(this)->CreateDocManager());
  return m_pImp->docManager.get();
}

MFCDocManager* MFCApp::CreateDocManager() { return new MFCDocManager(this); }

namespace {

CString RecentFileKey(int i) {
  CString key;
  key.Format(L"File%d", i);
  return key;
}

std::vector<CString> ReadRecentFiles() {
  UTIL::RegHelper settings(MFCApp::kRecentFileSection);
  std::vector<CString> files;
  for (int i = 1; i <= MFCDocManager::kRecentFileCount; ++i) {
    const CString path = settings.Read(RecentFileKey(i), CString());
    if (!path.IsEmpty() && std::find(files.begin(), files.end(), path) == files.end()) files.push_back(path);
  }
  return files;
}

bool Holds(const std::vector<CString>& list, const CString& path) {
  return std::find(list.begin(), list.end(), path) != list.end();
}

}  // namespace

std::vector<CString> MFCApp::MergeRecentFiles(const std::vector<CString>& known, const std::vector<CString>& current,
                                              const std::vector<CString>& onDisk, size_t count) {
  // The list changes in two ways: an entry put on top (a file opened or saved) and an entry taken out (a file that
  // could not be opened), the last entries falling off as others come on top. What stays of the known list is
  // therefore the longest end of the current list that lies in the known list in the same order; the entries
  // before it were put on top by this process.
  size_t kept = current.size();
  for (size_t k = current.size(); k-- > 0;) {
    auto from = known.begin();
    bool inOrder = true;
    for (size_t i = k; i < current.size() && inOrder; ++i) {
      from = std::find(from, known.end(), current[i]);
      inOrder = from != known.end();
      if (inOrder) ++from;
    }
    if (!inOrder) break;
    kept = k;
  }
  const std::vector<CString> added(current.begin(), current.begin() + static_cast<std::ptrdiff_t>(kept));
  // A known entry missing from the current list was taken out, unless it fell off the end of a full list: only the
  // entries after the last one kept can have.
  size_t fallOffFrom = known.size();
  if (current.size() >= count) {
    fallOffFrom = 0;
    for (size_t i = 0; i < known.size(); ++i)
      if (Holds(current, known[i])) fallOffFrom = i + 1;
  }
  std::vector<CString> removed;
  for (size_t i = 0; i < fallOffFrom && i < known.size(); ++i)
    if (!Holds(current, known[i])) removed.push_back(known[i]);
  std::vector<CString> merged = added;
  for (const CString& path : onDisk) {
    if (merged.size() >= count) break;
    if (!Holds(merged, path) && !Holds(removed, path)) merged.push_back(path);
  }
  if (merged.size() > count) merged.resize(count);
  return merged;
}

void MFCApp::LoadRecentFiles() {
  const std::vector<CString> files = ReadRecentFiles();
  // Oldest first, so that the newest ends on top.
  for (auto it = files.rbegin(); it != files.rend(); ++it) AddToRecentFileList(*it);
  m_pImp->recentFilesKnown = AppContextIF_GetRecentFiles();
}

void MFCApp::SaveRecentFiles() {
  // The entries this process added or took out, merged into the list as it is on disk now: what another instance
  // put in the list meanwhile stays.
  UTIL::RegHelper::Batch batch;
  const std::vector<CString> merged = MergeRecentFiles(m_pImp->recentFilesKnown, AppContextIF_GetRecentFiles(),
                                                       ReadRecentFiles(), MFCDocManager::kRecentFileCount);
  UTIL::RegHelper settings(kRecentFileSection);
  for (int i = 1; i <= MFCDocManager::kRecentFileCount; ++i)
    settings.Write(RecentFileKey(i), i <= static_cast<int>(merged.size()) ? merged[i - 1] : CString());
  m_pImp->recentFilesKnown = merged;
}

MFCMainFrameMDI* MFCApp::AppContextIF_GetMainFrame() { return dynamic_cast<MFCMainFrameMDI*>(GetTopWindow()); }

COMMAND::CommandMgr* MFCApp::AppContextIF_GetCommandMgr() { return nullptr; }

MFCView* MFCApp::AppContextIF_GetActiveView() {
  if (MFCMainFrameMDI* frame = AppContextIF_GetMainFrame()) return frame->GetActiveView();
  return nullptr;
}

void MFCApp::AppContextIF_AddToRecentFileList(const CString& path) { AddToRecentFileList(path); }

std::vector<CString> MFCApp::AppContextIF_GetRecentFiles() {
  std::vector<CString> files;
  MFCDocManager* manager = GetDocManager();
  const wxFileHistory* history = manager ? manager->GetFileHistory() : nullptr;
  if (!history) return files;
  for (size_t i = 0; i < history->GetCount(); ++i) files.push_back(FromWx(history->GetHistoryFile(i)));
  return files;
}

std::vector<wxDocument*> MFCApp::AppContextIF_GetDocuments() { return GetDocuments(); }

}  // namespace MFC
