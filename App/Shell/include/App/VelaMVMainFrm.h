// The application's main window: the OpenGL main frame with the properties, tree and command panes, the way
// every command by name is run, the selection shown in every view of a model and in the properties pane, the
// context menu of an instance, files dropped on the window, and the errors of the libraries reported.
#pragma once

#include <functional>
#include <vector>

#include "App/VelaExport.h"
#include "LibMVGL/MVGLMainFrm.h"
#include "LibMfc/DocPanePropertiesIF.h"
#include "LibMfc/DocPaneTreeIF.h"
#include "LibMfc/MFCMainFrameMDIIF.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/STPHelperIF.h"

class wxMenu;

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
                                  public STPIF::STPHelperIF {
 public:
  // Shows a popup menu over the frame at the cursor and returns the chosen id, or wxID_NONE when it was dismissed
  // (tests answer it instead of a user).
  using MenuPopup = std::function<int(wxMenu& menu)>;

  VelaMVMainFrm();
  ~VelaMVMainFrm() override;

  // The process's main frame (null until one is made; the last one made).
  static VelaMVMainFrm* Get();

  // The base's windows, then files dropped on the frame are accepted.
  int OnCreate() override;
  COMMAND::CommandMgr* GetCommandMgr() override;

  // Every command by name: the built-in commands of the frame; a name that is not one of them throws
  // GE3D::ExceptionNotFound. The parameters stay the caller's.
  virtual void RunCommand(const CString& name, std::vector<PSET::Property*>& params);
  void RunCommand(const CString& name) override;

  // The instances selected with the state in every view of the active document but the source view, then the
  // properties of the one instance when exactly one is listed; the properties pane is emptied otherwise.
  void BroadcastSelection(VelaMVViewIF* source, const std::vector<STPIF::Instance*>& instances, int state);
  // The attribute set of the instance in the properties pane; null empties the pane. Errors are reported.
  void ShowInstanceProperties(STPIF::Instance* instance);
  // The context menu of the instance at the cursor: for every entry of the IFC context-menu table whose entity
  // type the instance is or derives from, its items, each run with the parameter "id" (the instance's file id).
  // The menu's command ids are given back once the menu has closed and its choice has run.
  void ShowInstanceContextMenu(STPIF::Instance* instance);
  // The (caption, command) items of the instance's context menu, in menu order.
  std::vector<std::pair<CString, CString>> GetInstanceMenuItems(const STPIF::Instance* instance) const;
  void SetMenuPopup(MenuPopup popup) { m_menuPopup = std::move(popup); }

  // Runs the entry of a command id with its parameters, in the error ladder; then the status is "Ready".
  void RunCommandId(unsigned id);
  // The lowest command id that no command of the frame holds, or 0 when the range is used up.
  unsigned TakeFreeCommandId() const;

  // A line typed in the command pane runs as a command by name (a blank line does nothing); errors go to the
  // error ladder.
  void CommandPromptWndIF_OnEnter(const CString& line) override;

  // MFC::MFCMainFrameMDIIF.
  void MFCMainFrameMDIIF_ShowException(GE3D::Exception error) override;

  // MFC::DocPanePropertiesIF. Values are not edited in place until their validation and undo mark exist: a
  // changed row takes its starting value back and Apply changes nothing. After undo or redo the set of the
  // instance shown is made again.
  bool DocPanePropertiesIF_OnContextMenu(wxWindow* window, const wxPoint& screenPoint, wxPGProperty* selected) override;
  CString DocPanePropertiesIF_GetDescription(wxPGProperty* item) override;
  bool DocPanePropertiesIF_OnPropertyChanged(wxPGProperty* item) override;
  void DocPanePropertiesIF_Apply(const std::vector<wxPGProperty*>& items) override;
  std::vector<PSET::PropertySet*> DocPanePropertiesIF_GetPropertySets(
      const std::vector<PSET::PropertySet*>& current) override;
  // The instance whose attributes the properties pane shows, or null.
  STPIF::Instance* GetShownInstance() const { return m_shownInstance; }

  // MFC::DocPaneTreeIF: the active document's undo manager; a tree menu's command run with the parameters its
  // name asks for ("id" of the node's instance, "title" of the node, "Expand"); a selected instance node shows
  // the instance's properties and selects its meshes (deselects them with Shift held), a view node brings its
  // view forward.
  UTIL::DocUndoMgr* DocPaneTreeIF_GetUndoMgr() override;
  void DocPaneTreeIF_OnCommand(const CString& command, UTIL::TreeNode* node) override;
  wxImageList* DocPaneTreeIF_GetImageList() override;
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
  void OnDropFiles(wxDropFilesEvent& event);

  MenuPopup m_menuPopup;
  STPIF::Instance* m_shownInstance = nullptr;  // not owned
};
