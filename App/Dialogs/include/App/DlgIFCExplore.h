// The IFC instance explorer: every live instance of the current model by entity type, their attributes in a
// property grid whose edits, context menus and descriptions go to the owner (the main frame's properties-pane
// interface), the commands of the owner's context menu, and new instances through the add-instance dialog. The
// instance picker DlgIFCExploreSelect is the same dialog over given types, without owner, choosing one instance.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "App/DlgVelaA.h"
#include "App/PropertyGridSubIF.h"
#include "App/StepExploreSub.h"
#include "App/VelaExport.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibMfc/CommandRecord.h"

class wxButton;
class wxChoice;
class wxGauge;
class wxPGProperty;
class wxPanel;
class wxPropertyGridManager;
class wxTextCtrl;

namespace MFC {
class DocPanePropertiesIF;
}

class VELA_EXPORT DlgIFCExplore : public DlgVelaResizeableA, public UTIL::ProgressBarIF1, public PropertyGridSubIF {
 public:
  static constexpr int kId = 20143;
  static constexpr int kIdFileLabel = 20144;
  static constexpr int kIdFileName = 20147;
  static constexpr int kIdEntitiesLabel = 20149;
  static constexpr int kIdEntities = 20145;
  static constexpr int kIdProgress = 20152;
  static constexpr int kIdPlaceholder = 20151;
  static constexpr int kIdApply = 20154;
  static constexpr int kIdAddInstance = 20156;
  static constexpr int kIdGrid = 1000;
  // The items of the explorer's menu, a row of buttons at the top.
  static constexpr int kIdExpandAll = 20065;
  static constexpr int kIdCollapseAll = 20155;
  static constexpr int kIdCloseAll = 20066;
  static constexpr int kIdOption = 20069;
  static constexpr int kIdAbout = 20067;
  static constexpr int kIdHelp = 20140;
  // How much smaller than the client area the grid is, in pixels.
  static constexpr int kGridMarginWidth = 50;
  static constexpr int kGridMarginHeight = 150;

  // owner: not owned; null for the picker.
  explicit DlgIFCExplore(MFC::DocPanePropertiesIF* owner);
  ~DlgIFCExplore() override;

  // The base's start, the captions, the font, the grid, then Reload. What Reload throws (no IFC model) reaches
  // the opener and the dialog does not show. An explorer (not the picker) that started is open until it hides
  // (its end) or goes.
  bool OnInitDialog() override;
  bool Show(bool show = true) override;
  // The open explorer that is the window, compared by identity only (whatever else the pointer points at, or
  // whether it still points at anything, is never looked at); null for any other window.
  static DlgIFCExplore* FindOpen(const void* window);
  // The current model's file name, a new listing, the type list (the picker's types only) in the chooser, the
  // first type shown.
  virtual void Reload();
  // A row of the grid became selected (null: none).
  virtual void OnGridSelectionChanged(wxPGProperty* selected);
  // Shows the type of the chooser's entry: one top-level group named after the entry, its instance rows collapsed.
  void ShowType(int index);
  // Apply (and Enter): the modified rows below the first top-level row to the owner, then the button's state.
  virtual void Apply();
  // Apply enabled when some row below the first top-level row carries the modified mark.
  void UpdateApplyButton();
  // Whether the keyboard focus is in the editor of a cell of the grid.
  bool IsEditingACell() const;
  // Whether some row below the first top-level row carries the modified mark (never in the picker).
  bool HasPendingEdits() const;
  // Close (also Escape outside a cell's editor, and the close box): with edits not applied, "MSG_APPLY?" asks
  // first: Yes applies them (an edit the model refuses keeps the explorer open), No drops them, Cancel stays.
  // Then the explorer ends with wxID_CANCEL.
  void CloseAsking();
  // A command of the owner's context menu: the current type remembered, then the command of the id run with a
  // copy of its parameters. An id the table does not hold does nothing; a cancel prints the cancel message and
  // other errors are reported; the explorer stays open.
  void RunContextCommand(unsigned id);
  // Add Instance: the add-instance dialog (count shown), then Reload; a cancel prints the cancel message, other
  // errors are reported, the explorer stays open.
  void AddInstance();
  // The explorer's menu items.
  void ExpandAll(bool expand);
  void CloseAll();
  void OnMenuCommand(int id);

  // The type name of the chooser's entry: the entry up to "(" (assertion "strs.size() == 2"); empty for none.
  CString GetTypeNameFromComboBox() const;
  // The text before "(" of a text that has one (assertion "strs.size() == 2"), else the text.
  static CString StripSize(const CString& entry);
  const std::vector<CString>& GetEntityTypeList() const { return m_entries; }
  const CString& GetRememberedType() const { return m_rememberedType; }

  // The table of the context menu's command ids (null: the main frame's).
  void SetContextCommands(std::map<unsigned, MFC::CommandRecord>* commands) { m_contextCommands = commands; }

  wxPropertyGridManager* GetManager() const { return m_manager; }
  wxChoice* GetChooser() const { return m_chooser; }
  wxButton* GetApplyButton() const { return m_apply; }
  wxButton* GetAddInstanceButton() const { return m_addInstance; }
  wxButton* GetCloseButton() const { return m_close; }
  wxTextCtrl* GetFileNameEdit() const { return m_fileName; }
  wxGauge* GetProgressBar() const { return m_progress; }
  // The first top-level row, or null.
  wxPGProperty* GetTopRow() const;

  // UTIL::ProgressBarIF1: the bar at fraction x 100; messages and the cancel flag are not used.
  void ProgressBarIF1_SetPos(double& fraction) override;
  void ProgressBarIF1_SetMessage(const CString&) override {}
  bool ProgressBarIF1_IsFlagSet() override { return false; }
  void ProgressBarIF1_SetFlag() override {}

  // PropertyGridSubIF.
  int PropertyGridSubIF_GetStartForExpand() override;
  wxPropertyGrid* PropertyGridSubIF_GetPropertyGridCtrl() override;
  // Reload, then the remembered type shown again when the list still has it.
  void PropertyGridSubIF_ShowInstance(STPIF::Instance* instance) override;
  void PropertyGridSubIF_Redraw() override;

 protected:
  void BuildControls() override;
  // The types the chooser lists: every type of the model here, the given ones in the picker.
  virtual std::vector<CString> GetTypeFilter() const { return {}; }
  virtual bool IsPicker() const { return false; }
  void OnSize(wxSizeEvent& event) override;
  void OnContextMenu(wxContextMenuEvent& event);

  MFC::DocPanePropertiesIF* m_owner;

 private:
  void BindEvents();
  void SizeGrid();

  wxPropertyGridManager* m_manager = nullptr;
  bool m_initialized = false;
  std::unique_ptr<StepExploreSub> m_sub;
  STPIF::STPHelper* m_helper = nullptr;
  wxGauge* m_progress = nullptr;
  wxChoice* m_chooser = nullptr;
  wxTextCtrl* m_fileName = nullptr;
  wxButton* m_apply = nullptr;
  wxButton* m_addInstance = nullptr;
  wxButton* m_close = nullptr;  // wxID_CANCEL
  wxPanel* m_placeholder = nullptr;
  std::vector<CString> m_entries;
  // The type that was current when a context-menu command was last chosen in this explorer.
  CString m_rememberedType;
  std::map<unsigned, MFC::CommandRecord>* m_contextCommands = nullptr;
};

class VELA_EXPORT DlgIFCExploreSelect : public DlgIFCExplore {
 public:
  explicit DlgIFCExploreSelect(std::vector<CString> typeNames);

  // The base's start; Apply becomes "Select" (disabled until an instance row is chosen), Add Instance is disabled.
  bool OnInitDialog() override;
  // An instance row of the group chooses its instance and enables Select; any other row chooses none.
  void OnGridSelectionChanged(wxPGProperty* selected) override;
  // Select (and Enter): ends the dialog with OK when an instance is chosen; otherwise nothing.
  void Apply() override;

  STPIF::Instance* GetChosenInstance() const { return m_chosen; }

 protected:
  std::vector<CString> GetTypeFilter() const override { return m_typeNames; }
  bool IsPicker() const override { return true; }

 private:
  std::vector<CString> m_typeNames;
  STPIF::Instance* m_chosen = nullptr;
};
