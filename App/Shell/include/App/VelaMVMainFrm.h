// The application's main window: the OpenGL main frame with the ribbon, the message bar, the properties, tree
// and command panes, the application's command manager and the way every command by name is run, the keys of
// the frame, the selection shown in every view of a model and in the properties pane, the context menu of an
// instance, files dropped on the window, and the errors of the libraries reported.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "App/PropertyGridSubIF.h"
#include "App/VelaCommandMgr.h"
#include "App/VelaExport.h"
#include "LibCommand/CommandMgrIFDoc.h"
#include "LibCommand/CommandMgrIFFrm.h"
#include "LibCommand/CommandMgrIFView.h"
#include "LibMVGL/MVGLMainFrm.h"
#include "LibMfc/DocPanePropertiesIF.h"
#include "LibMfc/DocPaneTreeIF.h"
#include "LibMfc/MFCMainFrameMDIIF.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/STPHelperIF.h"

class CommandInputWx;
class VelaFrameKeys;
class VelaFramePropertiesPane;
class VelaFrameSelection;
class VelaMVDoc;
class wxImageList;
class wxMenu;

namespace MFC {
class DocPaneProperties;
class MFCDoc;
}  // namespace MFC
namespace PSET {
class Property;
}
namespace STPIF {
class Instance;
}

class VelaMVViewIF;

class VELA_EXPORT VelaMVMainFrm : public MVGL::MVGLMainFrm,
                                  public MFC::MFCMainFrameMDIIF,
                                  public MFC::DocPanePropertiesIF,
                                  public MFC::DocPaneTreeIF,
                                  public COMMAND::CommandMgrIFFrm,
                                  public COMMAND::CommandMgrIFDoc,
                                  public COMMAND::CommandMgrIFView,
                                  public PropertyGridSubIF,
                                  public STPIF::STPHelperIF {
 public:
  // Shows a popup menu over the frame at the cursor and returns the chosen id, or wxID_NONE when it was dismissed
  // (tests answer it instead of a user).
  using MenuPopup = std::function<int(wxMenu& menu)>;

  // Control and command ids of the frame's own windows and keys.
  static constexpr int kIdMessageBar = 20038;
  static constexpr int kIdMessageBarButton = 285;
  static constexpr int kIdSelectAll = 20146;
  static constexpr int kIdDelete = 20148;
  static constexpr int kIdCopy = 57634;
  static constexpr int kIdCut = 57635;
  static constexpr int kIdPaste = 57637;
  static constexpr int kIdUndo = 57643;
  static constexpr int kIdRedo = 57644;
  static constexpr int kIdWindowList = 226;
  // The resource ids of the tree's pictures, in the order of the tree's image list.
  static constexpr int kTreeIconIds[] = {359, 360, 358, 330, 331, 329, 328, 319, 315, 311, 310, 312, 313, 314, 408,
                                         376, 316, 318, 321, 320, 353, 355, 357, 361, 362, 363, 364, 365, 366, 367,
                                         368, 370, 372, 374, 378, 323, 322, 388, 389, 390, 391, 392, 393, 394, 396,
                                         397, 398, 399, 400, 401, 402, 403, 404, 405, 406, 407, 409, 395};

  // The command manager over the program's command table, with this frame as its three hosts and the wait of
  // the program as its input; the ribbon comes from the application's GUI definition.
  VelaMVMainFrm();
  // The settings exit batch begins (UTIL::RegHelper::BeginExitBatch: the program ends with its window), the command
  // manager goes first (no command runs any more), then the windows.
  ~VelaMVMainFrm() override;

  // The base's windows, the message bar under the ribbon, the frame's keys, then files dropped on the frame are
  // accepted.
  int OnCreate() override;
  VelaCommandMgr* GetCommandMgr() override { return m_pCommandMgr.get(); }
  // How a running command waits for its answers in the program.
  CommandInputWx& GetCommandInput() { return *m_pCommandInput; }

  // Every command by name: the command manager; a document command without an active document prints its
  // message and ends; a name the manager has no class for is one of the frame's built-in commands (under the
  // name, or the table's name or an alias of it), else the add-ins'; when none takes it, the manager's
  // VelaNotFoundCommand is thrown on ("There's no <name>."). The parameters stay the caller's. A line typed into
  // the command pane is run with VelaCommandMgr::Echo::kAlreadyPrinted: the pane printed it when it was entered.
  // An operation the user starts (a command from any source, an open, an Apply) begins without the Cancel of an
  // earlier one; a command or open that another command's action runs keeps the flag, so that a Cancel pressed
  // during that action still ends it. Returns false when the command did not run to its end (it was cancelled, or
  // refused without a document), else true. However the command ends (done, cancelled, refused, thrown), the status
  // bar shows "Ready" once the outermost operation has ended (UTIL::ProgressOperation).
  virtual bool RunCommand(const CString& name, std::vector<PSET::Property*>& params,
                          VelaCommandMgr::Echo echo = VelaCommandMgr::Echo::kPrint);
  void RunCommand(const CString& name) override;
  // Clears the Cancel flag unless a command's action is running (see RunCommand).
  void ClearCancelOfNewOperation();
  // "Ready" in the current language: what the status bar shows once an operation has ended.
  CString GetIdleStatusText() const override;

  // How the document windows are arranged (system variable "WindowStyle", read when the frame is made): 1, the
  // plain tabbed client; 2, tabbed groups with a close button on the active tab and the tabs' list button. In
  // both a right click on a tab offers the list of the open windows (command kIdWindowList) and the active
  // window's document is named before the program's title.
  void ApplyWindowStyle(int style);
  int GetWindowStyle() const { return m_windowStyle; }
  // The open document windows as a menu; the one chosen becomes active (also offered by a right click on a tab).
  void ShowWindowList();
  // The program's title, after the active window's document name (with its modified mark) when there is one.
  void UpdateFrameTitle();

  // The message bar: one line under the ribbon, the prompt of the current query while a command runs.
  void SetMessageBarText(const CString& text);
  CString GetMessageBarText() const;
  bool IsMessageBarShown() const;
  // Shows the message bar when it is hidden and hides it when it is shown.
  void ToggleMessageBar();

  // The instances selected with the state in every view of the active document but the source view, then the
  // properties pane follows (ShowSelectionProperties): a selection shows the instances given, a deselection what is
  // still selected in the active document.
  void BroadcastSelection(VelaMVViewIF* source, const std::vector<STPIF::Instance*>& instances, int state);
  // What the properties pane shows for a selection: nothing for none, the one instance's properties, or how many
  // elements are selected ("MSG_ELEMENTS_SELECTED").
  void ShowSelectionProperties(const std::vector<STPIF::Instance*>& selected);
  // The attribute set of the instance, then its IFC property sets, in the properties pane; null empties the
  // pane. Errors are reported and the pane keeps what it showed.
  void ShowInstanceProperties(STPIF::Instance* instance);
  // The properties pane made again from fresh sets of the objects it shows (after undo and redo).
  void UpdatePropertiesPane();
  // The properties pane's edits not applied of the document's model (null: any), and the one gate before a road
  // leaves them (see VelaAppContextIF::HasPaneEditsNotApplied and SettlePaneEdits).
  bool HasPaneEditsNotApplied(const VelaMVDoc* doc) const;
  bool SettlePaneEdits(const VelaMVDoc* doc);
  // Those edits of the document's model dropped without a question (its close was asked about already).
  void DropPaneEdits(const VelaMVDoc* doc);
  // A document closes: the properties pane lets go of what it shows (see VelaAppContextIF::LetPaneGoOf).
  void LetPaneGoOf(const VelaMVDoc* doc);
  // A window of another model became active: the properties pane follows it. It keeps an instance of that model;
  // otherwise it shows the model's selection (ShowSelectionProperties).
  void OnDocumentActivated(MFC::MFCDoc* doc) override;
  // The context menu of the instance at the cursor: for every entry of the IFC context-menu table whose entity
  // type the instance is or derives from, its items, each run with the parameter "id" (the instance's file id).
  // The menu's command ids are given back once the menu has closed and its choice has run.
  void ShowInstanceContextMenu(STPIF::Instance* instance);
  // The (caption, command) items of the instance's context menu, in menu order.
  std::vector<std::pair<CString, CString>> GetInstanceMenuItems(const STPIF::Instance* instance) const;
  // One item of a context menu: its caption, its command and the parameters it runs with.
  struct MenuCommand {
    CString caption;
    CString command;
    std::vector<std::unique_ptr<PSET::Property>> params;
  };
  // The items of a property grid's context menu for the selected row (none without one), by what the row and
  // the row above it stand for (a reference, a list, an element of a list, an instance, a select), always
  // ending with the two copy items. Each item's parameters end with "wnd", the owner window.
  std::vector<MenuCommand> GetPropertyGridMenuItems(wxWindow* owner, wxPGProperty* selected) const;
  void SetMenuPopup(MenuPopup popup) { m_menuPopup = std::move(popup); }
  // While a menu is shown: the dialog it belongs to (the explorer's), null for this frame's own.
  wxWindow* GetMenuWindow() const { return m_pMenuWindow; }

  // Runs the entry of a command id (a ribbon button or combo box, a menu item) with copies of its parameters, in
  // the error ladder; a combo box's command takes the index chosen ("_CmdViewChange" below 9, "_CmdViewDiv"
  // below 5, asserted). Then the status is "Ready". An id without an entry shows "GMSG_NOT_FOUND_COMMMAND".
  void RunCommandId(unsigned id);
  void OnCommandRange(unsigned id) override { RunCommandId(id); }
  // The lowest command id that no command of the frame holds, or 0 when the range is used up.
  unsigned TakeFreeCommandId() const;

  // A line typed in the command pane: the answer of the current query when it takes the line, otherwise a
  // command by name (a blank line does nothing); errors go to the error ladder.
  void CommandPromptWndIF_OnEnter(const CString& line) override;

  // COMMAND::CommandMgrIFFrm: the message bar shows the prompt of each query and is blanked at the command's
  // end; messages and prompts are lines of the command pane.
  void OnCommandStart(COMMAND::CommandA*) override {}
  void OnCommandEnd(COMMAND::CommandA* command) override;
  void OnQueryStart(COMMAND::Query* query) override;
  void OnQueryEnd(COMMAND::Query*) override {}
  void PrintMessage(const CString& text) override;
  void PrintPrompt(const CString& text) override;

  // COMMAND::CommandMgrIFDoc: the active document's answers; no selection and no effect without one.
  std::vector<ABSTRUCT::OBJECT*> GetSelection(int arg1, int arg2, int mode) override;
  void ReservedOp2(const std::vector<ABSTRUCT::OBJECT*>& objects) override;
  void ReservedOp3(const std::vector<ABSTRUCT::OBJECT*>& objects) override;
  void ReservedOp4(const std::vector<ABSTRUCT::OBJECT*>& objects) override;

  // COMMAND::CommandMgrIFView: the display engine of the active 3D view; nothing (false, 0) without one.
  void SetRubberBands(const std::vector<const GE3D::Curve3d*>& curves) override;
  void AddRubberBand(const GE3D::Curve3d* curve) override;
  void ZoomToPoints(const GE3D::Point3d& pt1, const GE3D::Point3d& pt2) override;
  bool IsWindowRect(const GE3D::Point3d& pt1, const GE3D::Point3d& pt2) override;
  int ReservedOp5(const GE3D::Matrix3d& matrix, int value) override;
  void ReservedOp6(int value) override;

  // MFC::MFCMainFrameMDIIF.
  void MFCMainFrameMDIIF_ShowException(GE3D::Exception error) override;

  // MFC::DocPanePropertiesIF. A row's description is its instance's entity name or its attribute's type text.
  // Every change is kept until Apply, which checks the edited rows (a refused edit is reported and nothing is
  // written), then as one step to undo writes them into the model, meshes the products they touch again (those
  // selected stay selected), refreshes the tree's captions and the views, marks the document modified and shows
  // the sets made again (captions renamed by the edit included). Apply is refused with a message, writing nothing,
  // when the instance shown is not of the active model. After undo or redo the sets of the instances shown are
  // made again.
  // The context menu of a grid's selected row (GetPropertyGridMenuItems); the owner is the dialog that holds the
  // grid, else this frame.
  bool DocPanePropertiesIF_OnContextMenu(wxWindow* window, const wxPoint& screenPoint, wxPGProperty* selected) override;
  CString DocPanePropertiesIF_GetDescription(wxPGProperty* item) override;
  bool DocPanePropertiesIF_OnPropertyChanged(wxPGProperty* item) override;
  void DocPanePropertiesIF_Apply(const std::vector<wxPGProperty*>& items) override;
  std::vector<PSET::PropertySet*> DocPanePropertiesIF_GetPropertySets(
      const std::vector<PSET::PropertySet*>& current) override;
  // The instance whose attributes the properties pane shows, or null.
  STPIF::Instance* GetShownInstance() const;

  // PropertyGridSubIF: the properties pane's grid for the commands of its context menu.
  int PropertyGridSubIF_GetStartForExpand() override;
  wxPropertyGrid* PropertyGridSubIF_GetPropertyGridCtrl() override;
  void PropertyGridSubIF_ShowInstance(STPIF::Instance* instance) override;
  void PropertyGridSubIF_Redraw() override;

  // MFC::DocPaneTreeIF: the active document's undo manager; a tree menu's command run with the parameters its
  // name asks for ("id" of the node's instance, "title" of the node, "Expand"); a selected instance node shows
  // the instance's properties and selects its meshes (deselects them with Shift held), a view node brings its
  // view forward.
  UTIL::DocUndoMgr* DocPaneTreeIF_GetUndoMgr() override;
  void DocPaneTreeIF_OnCommand(const CString& command, UTIL::TreeNode* node) override;
  // The tree's pictures, 16 x 16, in the order nodes name them by (kTreeIconIds).
  wxImageList* DocPaneTreeIF_GetImageList() override { return m_pTreeImages.get(); }
  void DocPaneTreeIF_OnSelChanged(UTIL::TreeNode* node) override;
  // The parameters of a tree menu's command for the node (a new list the caller owns); a command that needs
  // an instance on a node without one fails the assertion "instNode".
  static std::vector<PSET::Property*> TreeCommandParams(const CString& command, UTIL::TreeNode* node);

  // STPIF::STPHelperIF: a deleted instance loses its meshes in the views of the active document and its tree
  // nodes; a created or changed instance updates the tree.
  void STPHelperIF_OnInstanceDeleted(STPIF::Instance* instance) override;
  void STPHelperIF_OnInstanceCreated(STPIF::Instance* instance) override;
  void STPHelperIF_OnAttrChanged(STPIF::Attr* attr) override;

 private:
  // Shows the items as a menu at the cursor and runs the chosen one; their ids are given back once the menu has
  // closed and its choice has run. False when there was nothing to show. A dialog (the instance explorer, whose
  // grid asked, with this frame disabled while it runs) shows the menu and runs the choice through its own menu
  // handler; the frame does otherwise.
  bool PopupCommands(std::vector<MenuCommand>& items, wxWindow* dialog = nullptr);
  void OnDropFiles(wxDropFilesEvent& event);
  void OnClose(wxCloseEvent& event);
  // The ribbon's view-direction box shows the direction the active 3D view looks from (none when it looks from
  // another one, as after a turn with the mouse; not while it moves), so that every direction can be chosen
  // again; it is left as it is without an active 3D view. Checked whenever the program is idle.
  void FollowViewDirection();
  // The display engine of the active view when it is a 3D view, else null.
  COMMAND::CommandMgrIFView* ActiveViewEngine() const;
  // The active document's answers to the command manager, or null.
  COMMAND::CommandMgrIFDoc* ActiveDocument() const;

  MenuPopup m_menuPopup;
  wxWindow* m_pMenuWindow = nullptr;  // the window the menu shown now belongs to (null: this frame)
  int m_windowStyle = 1;
  long m_plainTabStyle = -1;  // the tabbed client's style as the base made it
  std::unique_ptr<wxImageList> m_pTreeImages;
  std::unique_ptr<CommandInputWx> m_pCommandInput;
  std::unique_ptr<VelaCommandMgr> m_pCommandMgr;
  // The frame's jobs apart from running commands: the properties pane, the selection with the model listener,
  // the keys with the message bar. Each operation of the frame named for them is a forwarder to one of them.
  std::unique_ptr<VelaFramePropertiesPane> m_pProperties;
  std::unique_ptr<VelaFrameSelection> m_pSelection;
  std::unique_ptr<VelaFrameKeys> m_pKeys;
};
