// The take-off chooser.
#include "App/DlgQuantity.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>

#include "App/DlgCaptions.h"
#include "App/VelaAppKey.h"
#include "Lib3d/Base/Assert.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibMfc/WxText.h"

namespace {

// Offers a fixed set of keys as a list and keeps the one the user picks. The logic class needs no
// window: Start looks up a caption for each key, and Ok turns a row number back into its key. The
// dialog must call Start before it reads the captions, and appends them in key order, so that a
// row means the same to both.
constexpr const wchar_t* kDlgName = L"VELA_IDD_QUANTITY";

}  // namespace

const std::vector<CString>& DlgQuantityLogic::Keys() {
  // The order here is the order of the rows, and the keys also serve to look up the captions.
  static const std::vector<CString> keys = {L"Window", L"Door",    L"Column",         L"Slab",  L"Wall",
                                            L"Beam",   L"Footing", L"ReinforcingBar", L"Space", L"ALL"};
  return keys;
}

void DlgQuantityLogic::Start() {
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  GE3D_ASSERT(global && global->m_pGuiDef);
  // Clearing first keeps a second Start from doubling the rows.
  m_captions.clear();
  for (const CString& key : Keys()) m_captions.push_back(global->m_pGuiDef->GetDlgMsg(GetVelaAppKey(), kDlgName, key));
}

bool DlgQuantityLogic::Ok(int row) {
  // A list with no selection gives -1, which is refused; with ten keys, rows 0 to 9 pass.
  if (row < 0 || static_cast<std::size_t>(row) >= Keys().size()) return false;
  m_result = Keys()[static_cast<std::size_t>(row)];
  return true;
}

DlgQuantity::DlgQuantity() : DlgVelaA(kId) {}

void DlgQuantity::BuildControls() {
  m_list = new wxListBox(this, kIdList, wxDefaultPosition, ConvertDialogToPixels(wxSize(180, 140)), 0, nullptr,
                         wxLB_SINGLE | wxLB_NEEDED_SB);
  m_list->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) { OnOK(); });
  auto* content = new wxBoxSizer(wxVERTICAL);
  content->Add(m_list, 1, wxEXPAND);
  SetContentWithOkCancel(content, 1, [this] { OnOK(); })->SetDefault();
}

bool DlgQuantity::OnInitDialog() {
  DlgVelaA::OnInitDialog();
  SetDialogCaptions(this, kDlgName, {});
  m_logic.Start();
  for (const CString& caption : m_logic.GetCaptions()) m_list->Append(MFC::ToWx(caption));
  m_list->SetSelection(0);
  return true;
}

void DlgQuantity::OnOK() {
  RunEndingOnError([this] {
    // When Ok refuses the row, the dialog stays open.
    if (m_logic.Ok(m_list->GetSelection())) EndDialog(wxID_OK);
  });
}
