// The placement keeper: a dialog's window and control rectangles in the settings.
#include "LibDlg/UtilDlgMan.h"

#include <wx/weakref.h>
#include <wx/window.h>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibDlg/DlgPlacement.h"

namespace DLG {

namespace {

// Controls made without an id of their own get one from the toolkit (negative, other on every run): such a
// control has no name to be kept under.
bool IsKept(const wxWindow& child) { return child.GetId() > 0; }

CString IdName(int id) {
  CString name;
  name.Format(L"%d", id);
  return name;
}

DlgRect ToDlgRect(const wxRect& rect) { return DlgRect{rect.x, rect.y, rect.width, rect.height}; }

}  // namespace

struct UtilDlgMan::Imp {
  Imp(wxWindow* dialog, const CString& key) : window(dialog), section(key) {
    const bool b = Restore();
    GE3D_ASSERT_AT(b, L"b", L"", L"Imp");
  }

  bool Restore() {
    if (!window) return false;
    const std::optional<DlgRect> kept = ReadDlgManRect(section, kDlgManWindow);
    if (!kept) return true;
    window->SetSize(kept->left, kept->top, kept->width, kept->height);
    for (wxWindow* child : window->GetChildren()) {
      if (!IsKept(*child)) continue;
      if (const std::optional<DlgRect> rect = ReadDlgManRect(section, IdName(child->GetId())))
        child->SetSize(rect->left, rect->top, rect->width, rect->height);
    }
    return true;
  }

  bool Save() {
    if (!window) return false;
    // One replacement of the settings file for all the rectangles.
    UTIL::RegHelper::Batch batch;
    WriteDlgManRect(section, kDlgManWindow, ToDlgRect(window->GetRect()));
    for (wxWindow* child : window->GetChildren()) {
      if (IsKept(*child)) WriteDlgManRect(section, IdName(child->GetId()), ToDlgRect(child->GetRect()));
    }
    return true;
  }

  // Cleared when the window goes before the keeper.
  wxWeakRef<wxWindow> window;
  CString section;
};

UtilDlgMan::UtilDlgMan(wxWindow* window, const CString& section) : m_imp(std::make_unique<Imp>(window, section)) {}

UtilDlgMan::~UtilDlgMan() = default;

bool UtilDlgMan::Save() { return m_imp->Save(); }

}  // namespace DLG
