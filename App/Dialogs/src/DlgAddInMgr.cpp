// The add-in manager dialog.
#include "App/DlgAddInMgr.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "App/VelaAddInIF.h"
#include "App/VelaAddInMgr.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/FileHelper.h"
#include "Lib3d/Util/MessageHelper.h"
#include "LibCtrl/CListBox2.h"
#include "LibDlg/DlgFile.h"
#include "LibGlobal/Global.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"

namespace {

// Lists the add-ins of a VelaAddInMgr and lets the user reorder, load and unload them. The
// manager's vector is the one source: row i stands for GetAddIns()[i], and Move, AddFile and
// Remove change the manager first and then call Refresh to rebuild the rows. ShowSelected copies
// the texts of the selected add-in to the labels; code that sets a selection has to call it
// itself, because wxWidgets sends no event for that. A new order is stored at once, and the
// destructor shows one message if there was any.
CString LibraryMessage(const wchar_t* name) { return GLOBAL::Global::GetMsgOfLibrary(name); }

// Whether the file lies directly in the folder, both taken with their links and "." and ".." resolved.
bool LiesIn(const CString& file, const CString& folder) {
  std::error_code error;
  // The error_code forms report a path that cannot be resolved instead of throwing, and either
  // failure counts as not lying in the folder.
  const std::filesystem::path parent =
      std::filesystem::weakly_canonical(std::filesystem::path(PLATFORM::ToNativePath(file)).parent_path(), error);
  if (error) return false;
  const std::filesystem::path wanted =
      std::filesystem::weakly_canonical(std::filesystem::path(PLATFORM::ToNativePath(folder)), error);
  if (error) return false;
  // Only direct children match: for the folder /a/addins, /a/addins/x.so does and
  // /a/addins/sub/x.so does not. An empty parent never matches.
  return !parent.empty() && parent == wanted;
}

// The managed add-in of that file name, or null.
VelaAddIn* FindByFileName(const VelaAddInMgr& manager, const CString& fileName) {
  const std::vector<VelaAddIn*>& addIns = manager.GetAddIns();
  const auto found = std::find_if(addIns.begin(), addIns.end(),
                                  [&](const VelaAddIn* addIn) { return addIn->GetFileName() == fileName; });
  return found == addIns.end() ? nullptr : *found;
}

}  // namespace

DlgAddInMgr::DlgAddInMgr(VelaAddInMgr& manager) : DlgVelaA(kId), m_manager(manager) {}

DlgAddInMgr::~DlgAddInMgr() {
  // Only a completed Move sets the flag, so the message comes once however many moves were made,
  // and not at all after a look at the list.
  if (!m_orderChanged) return;
  // The dialog goes: nothing may leave the destructor.
  try {
    UTIL::Information(GetVelaMsg(L"MSG_RIBBON_RESET"));
  } catch (...) {
  }
}

void DlgAddInMgr::BuildControls() {
  m_list = new CT::CListBox2(this, kIdList, wxDefaultPosition, ConvertDialogToPixels(wxSize(200, 120)), 0, nullptr,
                             wxLB_SINGLE);
  m_list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ShowSelected(); });
  auto* buttons = new wxBoxSizer(wxVERTICAL);
  const auto button = [&](int id, const char* text, bool shown, std::function<void()> action) {
    auto* b = new wxButton(this, id, text);
    // The handler keeps its own action, because the parameter ends with this call while the button
    // lives on.
    b->Bind(wxEVT_BUTTON, [this, action = std::move(action)](wxCommandEvent&) { RunEndingOnError(action); });
    b->Show(shown);
    buttons->Add(b, 0, wxEXPAND | wxBOTTOM, 4);
  };
  button(kIdUp, "Up", true, [this] { MoveUp(); });
  button(kIdDown, "Down", true, [this] { MoveDown(); });
  // Hidden, as the template has them.
  button(kIdAdd, "Add", false, [this] { Add(); });
  button(kIdRemove, "Remove", false, [this] { Remove(); });

  auto* top = new wxBoxSizer(wxHORIZONTAL);
  top->Add(m_list, 1, wxEXPAND | wxRIGHT, 8);
  top->Add(buttons, 0);

  auto* texts = new wxFlexGridSizer(2, wxSize(8, 4));
  texts->AddGrowableCol(1);
  const auto text = [&](const char* caption, int id) {
    texts->Add(new wxStaticText(this, wxID_ANY, caption));
    // Without wxST_NO_AUTORESIZE the label would resize itself to each new text; so it keeps its
    // width whatever the add-in's description is.
    auto* value = new wxStaticText(this, id, wxString(), wxDefaultPosition, ConvertDialogToPixels(wxSize(240, -1)),
                                   wxST_NO_AUTORESIZE);
    texts->Add(value, 1, wxEXPAND);
    return value;
  };
  m_name = text("NAME:", kIdName);
  m_author = text("AUTHOR:", kIdAuthor);
  m_description = text("DESCRIPTION:", kIdDescription);

  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(top, 1, wxEXPAND | wxALL, 10);
  sizer->Add(texts, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  sizer->Add(ok, 0, wxALIGN_RIGHT | wxALL, 10);
  SetSizerAndFit(sizer);
  // There is no Cancel button, and moves are already stored when they are made, so Escape has
  // nothing to take back and ends the dialog as OK does.
  SetEscapeId(wxID_OK);
}

bool DlgAddInMgr::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  // The template's title (the dialog has no entry in the GUI definition).
  SetTitle("AddIn Manager");
  Refresh();
  // The first add-in (the built-in one) is chosen, so that its texts show without a click.
  if (m_list->GetCount() > 0) {
    m_list->SetSelection(0);
    ShowSelected();
  }
  return true;
}

// Answers an empty text when the add-in has neither a file name nor an interface object.
CString DlgAddInMgr::RowText(VelaAddIn& addIn) {
  // The built-in add-in has no file: its row shows its name.
  const CString fileName = addIn.GetFileName();
  if (!fileName.IsEmpty()) return fileName;
  VelaAddInIF* face = addIn.GetAddIn();
  return face ? face->GetName() : CString();
}

void DlgAddInMgr::Refresh() {
  // Clearing drops the selection, so the ShowSelected below blanks the three labels. Callers that
  // want a row selected must select it after Refresh.
  m_list->Clear();
  for (VelaAddIn* addIn : m_manager.GetAddIns()) m_list->Append(MFC::ToWx(RowText(*addIn)));
  ShowSelected();
}

VelaAddIn* DlgAddInMgr::SelectedAddIn() const {
  const int row = m_list->GetSelection();
  const std::vector<VelaAddIn*>& addIns = m_manager.GetAddIns();
  // The list's row is used as an index into the manager's vector, so it is checked against that
  // vector and not against the list.
  if (row == wxNOT_FOUND || row >= static_cast<int>(addIns.size())) return nullptr;
  return addIns[static_cast<std::size_t>(row)];
}

void DlgAddInMgr::ShowSelected() {
  CString name, author, description;
  // SelectedAddIn answers null both for no selection and for a row without an add-in. Testing the
  // selection first keeps the two apart: the former blanks the labels, the latter fails the
  // assertion.
  if (m_list->GetSelection() != wxNOT_FOUND) {
    const VelaAddIn* found = SelectedAddIn();
    GE3D_ASSERT_AT(found, L"addin", L"", L"ShowSelected");
    VelaAddInIF* addIn = found->GetAddIn();
    name = addIn->GetName();
    description = addIn->GetDescription();
    author = addIn->GetAuthor();
  }
  m_name->SetLabel(MFC::ToWx(name));
  m_description->SetLabel(MFC::ToWx(description));
  m_author->SetLabel(MFC::ToWx(author));
}

void DlgAddInMgr::Move(int step) {
  const int row = m_list->GetSelection();
  const int target = row + step;
  // From row 0 a step of -1 gives target -1 and nothing happens. The test of row itself is needed
  // too: with no selection row is -1, and a step of 1 would give the valid looking target 0.
  if (row == wxNOT_FOUND || target < 0 || target >= static_cast<int>(m_manager.GetAddIns().size())) return;
  std::vector<VelaAddIn*> order = m_manager.GetAddIns();
  std::swap(order[static_cast<std::size_t>(row)], order[static_cast<std::size_t>(target)]);
  m_manager.GetAddIns() = std::move(order);
  Refresh();
  // Refresh has dropped the selection. Selecting the target keeps the moved add-in chosen, so
  // pressing the button again moves the same one further.
  m_list->SetSelection(target);
  ShowSelected();
  m_manager.StoreOrder();
  m_orderChanged = true;
}

void DlgAddInMgr::Add() {
  DLG::DlgFile file({DLG::DlgFile::FILE_DLL}, L"APP", DLG::DlgFile::FILE_DLL);
  CString path;
  // When no file was chosen, the method ends without a message.
  if (!file.GetFileNameSub(true, path)) return;
  AddFile(path);
}

// The checks run before the manager is touched, and each one that fails tells its reason and
// answers false. True comes only after the load, with the list already rebuilt.
bool DlgAddInMgr::AddFile(const CString& path) {
  const auto tell = [](const CString& text) { VelaMessageBox(text, MB_OK); };
  if (!UTIL::FileHelper::IsFileExist(path)) {
    CString text;
    text.Format(LibraryMessage(L"GMSG_FILE_DOSENT_EXIST").GetString(), path.GetString());
    tell(text);
    return false;
  }
  // Compared by file name alone, without the folder, so a file of the same name elsewhere is also
  // reported as loaded already.
  if (FindByFileName(m_manager, UTIL::FileHelper::GetFileName(path))) {
    tell(LibraryMessage(L"GMSG_DLL_ALREADY_LOADED"));
    return false;
  }
  // Add-ins come only from the program's own add-in folder, as at start-up.
  if (!LiesIn(path, VelaAddInMgr::GetAddInFolder())) {
    tell(LibraryMessage(L"GMSG_FAILT_TO_LOAD_DLL"));
    return false;
  }
  try {
    // Only a load error is turned into a message here; any other exception goes on to the caller,
    // which for the Add button is RunEndingOnError.
    m_manager.Load(path);
  } catch (const VelaAddInMgr::ExceptionLoadError&) {
    tell(LibraryMessage(L"GMSG_FAILT_TO_LOAD_DLL"));
    return false;
  }
  Refresh();
  tell(LibraryMessage(L"GMSG_SUCCESS_TOLOAD_DLL"));
  return true;
}

void DlgAddInMgr::Remove() {
  // No selection is an ordinary case and does nothing, while a selected row without an add-in
  // fails the assertion below.
  if (m_list->GetSelection() == wxNOT_FOUND) return;
  VelaAddIn* found = SelectedAddIn();
  GE3D_ASSERT_AT(found, L"addIn", L"", L"Remove");
  m_manager.UnLoad(found);
  // The rows are read from the manager, so this has to follow UnLoad. It leaves no row selected
  // and the labels blank.
  Refresh();
}
