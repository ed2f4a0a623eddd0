// The application context of tests.
#include "App/VelaTestContext.h"

#include <stdlib.h>
#include <wx/docview.h>

#include <filesystem>
#include <optional>

#include "App/VelaAddInMgr.h"
#include "App/VelaAppDefinitions.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibGlobal/Global.h"
#include "LibPlatform/Environment.h"

// $XDG_CONFIG_HOME and $XDG_STATE_HOME point into a fresh private folder, removed at the end, so that nothing
// a test stores reaches the user's settings.
class VelaTestContext::PrivateFolders {
 public:
  PrivateFolders() {
    // mkdtemp writes the name it chose over the six X characters, so the pattern is a string of
    // its own that can be changed, and it is read back as the path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-app-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw GE3D::Exception(L"No private folder for the test context.");
    m_path = pattern;
    // Both old values are read before either variable is set. An empty optional records that the
    // variable did not exist.
    m_config = PLATFORM::GetEnv(L"XDG_CONFIG_HOME");
    m_state = PLATFORM::GetEnv(L"XDG_STATE_HOME");
    PLATFORM::SetEnv(L"XDG_CONFIG_HOME", PLATFORM::FromNativePath((m_path / "config").string()));
    PLATFORM::SetEnv(L"XDG_STATE_HOME", PLATFORM::FromNativePath((m_path / "state").string()));
  }
  // The variables go back before the folder is deleted, so they never name a folder that is gone.
  // The error code overload keeps a failed removal from throwing out of the destructor.
  ~PrivateFolders() {
    Restore(L"XDG_CONFIG_HOME", m_config);
    Restore(L"XDG_STATE_HOME", m_state);
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  PrivateFolders(const PrivateFolders&) = delete;
  PrivateFolders& operator=(const PrivateFolders&) = delete;

  CString Path() const { return PLATFORM::FromNativePath(m_path.string()); }

 private:
  static void Restore(const wchar_t* name, const std::optional<CString>& value) {
    if (value) {
      PLATFORM::SetEnv(name, *value);
    } else {
      // A variable that was missing is removed again, not left behind as an empty one.
      PLATFORM::UnsetEnv(name);
    }
  }

  std::filesystem::path m_path;
  std::optional<CString> m_config;
  std::optional<CString> m_state;
};

// The private folders come first, in the initializer list, so everything created in the body
// already runs with the redirected variables. The context registers itself once its managers
// exist, and the built-in add-in loads after that.
VelaTestContext::VelaTestContext(bool withBuiltInAddIn) : m_folders(std::make_unique<PrivateFolders>()) {
  m_folder = m_folders->Path();
  UTIL::RegHelper::s_bClearAll = false;
  m_global = std::make_unique<GLOBAL::Global>();
  m_global->Initialize({});
  AddVelaAppDefinitions(*m_global);
  m_prompt = std::make_unique<PLATFORM::ScriptedPrompt>();
  m_contextMenus = ReadContextMenus();
  // The pane asks for the undo manager at each insertion or removal, so a step goes to the
  // document active at that moment. With no active document it gets null and records nothing.
  m_treePane = std::make_unique<VelaTreePaneModel>(
      [this]() -> UTIL::DocUndoMgr* { return m_activeDoc ? m_activeDoc->GetUndoMgr() : nullptr; });
  m_addInMgr = std::make_unique<VelaAddInMgr>();
  m_documentMgr = std::make_unique<VelaDbDocumentMgr>();
  m_previous = SetVelaAppContext(this);
  if (withBuiltInAddIn) m_addInMgr->LoadBuiltIn();
}

VelaTestContext::~VelaTestContext() {
  // As the program ends: the windows' documents close (their undo histories go), then the application's
  // documents, then the add-ins; the definitions last.
  for (const auto& doc : m_docs) doc->GetUndoMgr()->Clear();
  m_documentMgr.reset();
  m_addInMgr.reset();
  m_docs.clear();
  m_activeDoc = nullptr;
  // The undo units of tree items point to this pane, so it goes after the histories and the
  // documents that held them.
  m_treePane.reset();
  SetVelaAppContext(m_previous);
  m_prompt.reset();
  m_global.reset();
  UTIL::RegHelper::s_bClearAll = false;
  // Last, so that the teardown above still runs with the redirected variables.
  m_folders.reset();
}

VelaDbDocumentMgr* VelaTestContext::GetVelaDbDocumentMgr() { return m_documentMgr.get(); }
VelaAddInMgr* VelaTestContext::GetVelaAddInMgr() { return m_addInMgr.get(); }

// The name is noted before the handler runs, so a handler already finds its own command in the
// list. The result is true even when no handler is set.
bool VelaTestContext::RunCommandWithParams(const CString& name, std::vector<PSET::Property*>& params) {
  m_commandsRun.push_back(name);
  if (m_commandHandler) m_commandHandler(name, params);
  return true;
}

std::vector<VelaMVDoc*> VelaTestContext::GetVelaMVDocs() {
  std::vector<VelaMVDoc*> docs;
  // A closed document stays in the list until DeleteClosedDocuments, so it is skipped here.
  for (const auto& doc : m_docs) {
    if (!doc->IsClosed()) docs.push_back(doc.get());
  }
  return docs;
}

void VelaTestContext::SendFrameCommand(int id) {
  m_frameCommands.push_back(id);
  if (m_frameCommandHandler) m_frameCommandHandler(id);
}

// The document is only closed: the object stays owned by the list and pointers to it stay valid
// until DeleteClosedDocuments. No other document becomes active in its place.
void VelaTestContext::CloseDocument(VelaMVDoc* doc) {
  doc->OnCloseDocument();
  if (m_activeDoc == doc) m_activeDoc = nullptr;
}

void VelaTestContext::DeleteClosedDocuments() {
  // The views go first, because their keys hold plain document pointers that this test follows.
  std::erase_if(m_tableViews, [](const auto& entry) { return entry.first.first->IsClosed(); });
  std::erase_if(m_docs, [](const std::unique_ptr<VelaMVDoc>& doc) { return doc->IsClosed(); });
}

wxDocTemplate* VelaTestContext::FindDoctemplate(int key) {
  const auto found = m_templates.find(key);
  return found == m_templates.end() ? nullptr : found->second;
}

VelaMVDoc* VelaTestContext::NewDocument() {
  // The list holds pointers, so a document keeps its address when the list grows.
  m_docs.push_back(std::make_unique<VelaMVDoc>());
  m_activeDoc = m_docs.back().get();
  return m_activeDoc;
}

VelaDbDocument* VelaTestContext::OpenDocument(const CString& path) {
  VelaMVDoc* doc = NewDocument();
  doc->SetPathName(path);
  // An empty path gives a document that counts as not yet saved.
  doc->SetDocumentSaved(!path.IsEmpty());
  // As the program's open does before the model is read: a later change on disk is seen by a save.
  if (!path.IsEmpty()) doc->RememberFileStamp();
  return m_documentMgr->CreateNewDocument(doc, path);
}

CString VelaTestContext::GetCommandPaneText() const {
  CString text;
  for (const CString& line : m_commandPane) text += text.IsEmpty() ? line : L"\n" + line;
  return text;
}

namespace {

// A table view without a window: its name and the texts it was given.
class TestTableView : public wxView, public VelaMVViewIF {
 public:
  TestTableView(CString name, std::vector<std::vector<CString>> texts)
      : m_name(std::move(name)), m_texts(std::move(texts)) {}
  void OnDraw(wxDC*) override {}
  void VelaMVViewIF_SetSelectStateAll(int) override {}
  void VelaMVViewIF_SetSelectState(std::vector<STPIF::Instance*>, int) override {}
  void VelaMVViewIF_ActivateFrame(bool) override {}
  CString VelaMVViewIF_GetTableName() const override { return m_name; }
  std::vector<std::vector<CString>> VelaMVViewIF_GetTableText() const override { return m_texts; }

 private:
  CString m_name;
  std::vector<std::vector<CString>> m_texts;
};

}  // namespace

wxView* VelaTestContext::AddTableView(VelaMVDoc* doc, const CString& name, std::vector<std::vector<CString>> texts) {
  // A second table of the same document and name replaces the first and deletes it, so a pointer
  // returned earlier is no longer valid.
  std::unique_ptr<VelaMVViewIF>& view = m_tableViews[{doc, name.Str()}];
  auto table = std::make_unique<TestTableView>(name, std::move(texts));
  // Taken while the concrete type is known: the map keeps the view by its other base class.
  wxView* added = table.get();
  view = std::move(table);
  return added;
}

VelaMVViewIF* VelaTestContext::FindTableView(VelaMVDoc* doc, const CString& name) {
  // A lookup with find adds no empty entry for an unknown name.
  const auto found = m_tableViews.find({doc, name.Str()});
  return found == m_tableViews.end() ? nullptr : found->second.get();
}

VelaMVViewIF* VelaTestContext::OpenTableView(VelaMVDoc* doc, const CString& name,
                                             const std::vector<std::pair<CString, int>>& columns,
                                             const std::vector<std::vector<PSET::Property*>>& rows,
                                             const std::vector<std::int64_t>& keys) {
  // Without a handler no table can be opened and the caller gets null. Otherwise the handler
  // receives the columns, rows and keys, and the view stored afterwards has the name but no texts.
  if (!m_openTable) return nullptr;
  m_openTable(name, columns, rows, keys);
  std::unique_ptr<VelaMVViewIF>& view = m_tableViews[{doc, name.Str()}];
  view = std::make_unique<TestTableView>(name, std::vector<std::vector<CString>>{});
  return view.get();
}
