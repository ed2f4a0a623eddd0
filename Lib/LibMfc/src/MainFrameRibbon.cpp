// The main frame's ribbon and application menu: building them and routing their commands.
#include <wx/aui/framemanager.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/ribbon/bar.h>

#include "Lib3d/Pset/PropertyKinds.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibMfc/CatchAtEventBoundary.h"
#include "LibMfc/CommandIds.h"
#include "LibMfc/FixedTopPane.h"
#include "LibMfc/MFCMainFrameMDI.h"
#include "LibMfc/RibbonApplicationButton.h"
#include "LibMfc/RibbonBuilder.h"
#include "RibbonWxSink.h"

namespace MFC {

namespace {

// The ribbon shows its page labels and nothing else of the bar's own buttons.
constexpr long kRibbonStyle = wxRIBBON_BAR_FLOW_HORIZONTAL | wxRIBBON_BAR_SHOW_PAGE_LABELS;

}  // namespace

// Without a key, or definitions that hold it, the frame simply gets no ribbon.
void MFCMainFrameMDI::CreateRibbon() {
  GLOBAL::Global* global = GLOBAL::Global::Current();
  if (!m_guiKey || !global || !global->m_pGuiDef || !global->m_pGuiDef->FindXmlDef(*m_guiKey)) return;
  m_pRibbonBar = new wxRibbonBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, kRibbonStyle);
  // The builder is handed m_commands, the map in which OnCommandRange() looks up the id of a
  // clicked button.
  m_pRibbonBuilder = std::make_unique<RibbonBuilder>(m_commands);
  RibbonWxSink sink(m_pRibbonBar);
  m_pRibbonBuilder->Build(*global->m_pGuiDef, *m_guiKey, sink);
  m_pRibbonBar->Realize();
  sink.PlaceApplicationButton();
  // The sink ends with this method, so the button is kept in a member for the menu and for Alt+F.
  m_pApplicationButton = sink.GetApplicationButton();
  if (m_pApplicationButton) {
    m_pApplicationButton->Bind(wxEVT_BUTTON,
                               [this](wxCommandEvent&) { CatchAtEventBoundary(this, [&] { OpenApplicationMenu(); }); });
  }
  const wxSize best = m_pRibbonBar->GetBestSize();
  m_auiManager.AddPane(m_pRibbonBar, FixedTopPane("ribbon", 3, best));
}

void MFCMainFrameMDI::BindRibbonEvents() {
  // A combo box runs its command with the selected index as its parameter.
  Bind(
      wxEVT_CHOICE,
      [this](wxCommandEvent& event) {
        // The index must be stored before the command runs: picking the third entry puts 2 into
        // the first parameter, if that is an integer, and clears its null mark. An id missing from
        // the map still goes on to OnCommandRange(), which reports it to the user.
        CatchAtEventBoundary(this, [&] {
          const unsigned id = static_cast<unsigned>(event.GetId());
          const auto it = m_commands.find(id);
          if (it != m_commands.end() && !it->second.params.empty()) {
            if (auto* index = dynamic_cast<PSET::PropertyInt*>(it->second.params.front())) {
              index->m_value = event.GetSelection();
              index->m_bNull = false;
            }
          }
          OnCommandRange(id);
        });
      },
      kCommandIdFirst, kCommandIdLast);
}

void MFCMainFrameMDI::OpenApplicationMenu() {
  if (!m_pApplicationButton) return;
  wxDocManager* manager = GetDocumentManager();
  std::unique_ptr<wxMenu> menu = m_pApplicationButton->MakeMenu(manager ? manager->GetFileHistory() : nullptr);
  // Relative to the button: one 24 pixels high opens its menu at (0, 24), along its lower edge.
  const wxPoint below(0, m_pApplicationButton->GetSize().y);
  // A popup function set in m_menuPopup replaces the real menu and must likewise return the chosen
  // id, or wxID_NONE for no choice.
  const int id = m_menuPopup ? m_menuPopup(m_pApplicationButton, *menu, below)
                             : m_pApplicationButton->GetPopupMenuSelectionFromUser(*menu, below);
  if (id == wxID_NONE) return;
  // The choice is sent as a menu event of the frame, so it reaches the handlers from BindEvents():
  // ids of the command range go to OnCommandRange(), kIdHelp to ShowHelp().
  wxCommandEvent event(wxEVT_MENU, id);
  event.SetEventObject(this);
  GetEventHandler()->ProcessEvent(event);
}

}  // namespace MFC
