// The base of the application's main window: a document frame whose centre is the notebook of the MDI child
// frames, with the ribbon built from the GUI definition above it, the properties, tree and command panes docked
// at its sides (wxAUI) and a status bar with the progress of long operations and their Cancel button. It maps
// command ids to command names, runs its built-in commands by name, remembers its window rectangle, hands
// Escape to the command pane and the active view, and passes errors to its owner.
#pragma once

#include <wx/aui/framemanager.h>  // first: the MDI header tests wxUSE_AUI before it includes anything
#include <wx/aui/tabmdi.h>
#include <wx/docview.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibCtrl/CommandPromptWndIF.h"
#include "LibGlobal/GlobalDefA.h"
#include "LibMfc/CommandRecord.h"
#include "LibPlatform/CString.h"

class wxMenu;
class wxRibbonBar;

namespace MFC {

class AppContextIF;
class BuiltInDialogsIF;
class DocPaneA;
class DocPaneCommand;
class DocPaneProperties;
class DocPanePropertiesIF;
class DocPaneTree;
class DocPaneTreeIF;
class MFCDoc;
class MFCMainFrameMDIIF;
class MFCView;
class RibbonApplicationButton;
class RibbonBuilder;
class RibbonStatusBar;

using MFCMainFrameMDIBase = wxDocParentFrameAny<wxAuiMDIParentFrame>;

class MFCMainFrameMDI : public MFCMainFrameMDIBase, public UTIL::ProgressBarIF1, public CT::CommandPromptWndIF {
 public:
  // What a command id stands for.
  using CommandRecord = MFC::CommandRecord;
  // Shows a popup menu over the window at the point of its client area and returns the chosen id, or
  // wxID_NONE when the menu was dismissed (tests record the menu instead of waiting for a user).
  using MenuPopup = std::function<int(wxWindow* window, wxMenu& menu, const wxPoint& clientPoint)>;

  // Settings names of the window rectangle.
  static constexpr const wchar_t* kSectionName = L"MFCGLMAINFRM";
  static constexpr const wchar_t* kEntryName = L"MFCGLMAINFRM_REGENTRYWINDOWRECT";
  static constexpr const wchar_t* kDefaultSectionName = L"MFCMAINFRAMEMDI";
  static constexpr const wchar_t* kDefaultEntryName = L"MFCMAINFRAMEMDI_REGENTRYWINDOWRECT";

  // No window exists until Create.
  MFCMainFrameMDI(MFCMainFrameMDIIF* owner, bool usePropWnd, bool useTreeWnd, bool useCommandPane,
                  DocPanePropertiesIF* propertiesOwner, DocPaneTreeIF* treeOwner);
  // All three panes, no owners, and the settings names kDefaultSectionName and kDefaultEntryName.
  MFCMainFrameMDI();
  ~MFCMainFrameMDI() override;
  MFCMainFrameMDI(const MFCMainFrameMDI&) = delete;
  MFCMainFrameMDI& operator=(const MFCMainFrameMDI&) = delete;

  // Creates the window over the document manager (an MFCDocManager gives the frame its application
  // context), then runs OnCreate. False when either fails. Without a size the window takes most of the work
  // area of the display under the pointer (nine tenths each way), centred on it without a position; Show then
  // moves it to the rectangle the user last left it at, when there is one.
  bool Create(wxDocManager* manager, const CString& title, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);
  // The frame's own creation, in order: the text output of the global services goes to the command pane; the
  // ribbon, when the application has a GUI definition; the panes that are used (properties, tree, command); the
  // status bar; the docking layout. Returns 0, or -1 on failure.
  virtual int OnCreate();
  // The key under which the application registered its GUI definition; set before Create. Without it (or
  // without a definition under it) the frame has no ribbon.
  void SetGuiDefinitionKey(GLOBAL::GlobalDefA::App app) { m_guiKey = app; }

  // The panes that exist: properties, tree and command pane, in that order.
  virtual std::vector<DocPaneA*> GetDocPanes();
  virtual void CreatePropertiesPane();
  virtual void CreateTreePane();
  virtual void CreateCommandPane();
  // Opens the user manual through the built-in dialogs; a missing manual is shown in a message box.
  virtual void ShowHelp();

  // A view of the document became active, after the tree pane switched to the document's tree: the other panes
  // follow the document too. Nothing in this base.
  virtual void OnDocumentActivated(MFCDoc* /*doc*/) {}

  // The panes; each asserts that the frame uses it.
  DocPaneProperties* GetPropertiesWnd();
  DocPaneTree* GetTreeWnd();
  DocPaneCommand* GetCommandPaneWnd();
  bool UsesPropertiesPane() const { return m_bUsePropWnd; }
  bool UsesTreePane() const { return m_bUseTreeWnd; }
  bool UsesCommandPane() const { return m_bUseCommandPane; }

  // Hands a copy of the error to the owner; without an owner it is shown in a message box.
  void ShowException(GE3D::Exception error);
  // Runs the command name of a command id; an id that is not mapped shows "GMSG_NOT_FOUND_COMMMAND". The
  // cancel flag is cleared first. Ribbon buttons, ribbon combo boxes and menu items of the command-id range
  // all arrive here, so an application frame that runs commands with their parameters overrides it.
  virtual void OnCommandRange(unsigned id);
  // Runs a built-in command by name, compared without regard to case: "ChangeLangage", "Option", "ClearReg",
  // "OpenHelpFile", "FileNew", "FileOpen", "FileClose", "FileSave", "FileSaveAs", "FilePrint". Any other name
  // throws GE3D::ExceptionNotFound. The cancel flag is cleared first.
  virtual void RunCommand(const CString& name);
  // Whether the name (without regard to case) is one of RunCommand's built-in commands.
  static bool IsBuiltInCommand(const CString& name);
  // Clears the flag that Cancel set: every user-level operation (a command, opening a file) starts with it.
  void ClearCancelFlag();
  // A line entered in the command pane; nothing in this base.
  void CommandPromptWndIF_OnEnter(const CString& line) override;

  // The command ids of the ribbon and the application's menus (filled by whoever makes them).
  std::map<unsigned, CommandRecord>& GetCommandMap() { return m_commands; }
  // The ribbon, its builder (icon maps, categories) and the application button; null without a ribbon.
  wxRibbonBar* GetRibbonBar() const { return m_pRibbonBar; }
  RibbonBuilder* GetRibbonBuilder() const { return m_pRibbonBuilder.get(); }
  RibbonApplicationButton* GetApplicationButton() const { return m_pApplicationButton; }
  // Opens the application menu below the application button and runs the entry chosen.
  void OpenApplicationMenu();
  void SetMenuPopup(MenuPopup popup) { m_menuPopup = std::move(popup); }
  // The status bar (null before OnCreate).
  RibbonStatusBar* GetRibbonStatusBar() const { return m_pStatusBar; }
  wxAuiManager& GetAuiManager() { return m_auiManager; }
  // The dialogs of the built-in commands, installed by the application (not owned; null until then).
  void SetBuiltInDialogs(BuiltInDialogsIF* dialogs) { m_pBuiltInDialogs = dialogs; }
  // The application context of the document manager, or null.
  AppContextIF* GetAppContext() const;
  // The view of the active child frame, or null.
  MFCView* GetActiveView() const;
  const CString& GetSectionName() const { return m_sectionName; }
  const CString& GetEntryName() const { return m_entryName; }

  // Showing the frame moves it to the rectangle stored at its last destruction (one lying on no display is
  // not used; under Wayland only its size). Destroying it stores its rectangle.
  bool Show(bool show = true) override;
  bool Destroy() override;

  // Progress of long operations in the status bar, and its cancel flag. User-interface thread only (asserted):
  // workers report through their own atomics.
  void ProgressBarIF1_SetPos(double& fraction) override;
  void ProgressBarIF1_SetMessage(const CString& text) override;
  bool ProgressBarIF1_IsFlagSet() override;
  void ProgressBarIF1_SetFlag() override;
  // Operations are counted; when the outermost one ends the status bar shows the idle text (GetIdleStatusText) at
  // position 0, without gauge or Cancel, whatever the operation left there.
  void ProgressBarIF1_BeginOperation() override;
  void ProgressBarIF1_EndOperation() override;
  // The status text between operations; empty in this base.
  virtual CString GetIdleStatusText() const { return CString(); }
  // How many operations are running, nested ones included.
  int GetOperationDepth() const { return m_operationDepth; }

 protected:
  // Escape, before any window sees it: cancels the command pane's input and goes to the active view.
  virtual void OnEscape();
  // The area of the child windows: an MDIClientWindow.
  wxAuiMDIClientWindow* OnCreateClient() override;

  std::map<unsigned, CommandRecord> m_commands;  // records owned
  MFCMainFrameMDIIF* m_pOwner = nullptr;         // not owned
  std::unique_ptr<DocPaneProperties> m_pPropertiesPane;
  std::unique_ptr<DocPaneTree> m_pTreePane;
  std::unique_ptr<DocPaneCommand> m_pCommandPane;
  DocPanePropertiesIF* m_pPropertiesOwner = nullptr;  // not owned
  DocPaneTreeIF* m_pTreeOwner = nullptr;              // not owned
  bool m_bUsePropWnd = true;
  bool m_bUseTreeWnd = true;
  bool m_bUseCommandPane = true;
  CString m_sectionName;
  CString m_entryName;
  BuiltInDialogsIF* m_pBuiltInDialogs = nullptr;  // not owned
  wxAuiManager m_auiManager;
  std::optional<GLOBAL::GlobalDefA::App> m_guiKey;
  wxRibbonBar* m_pRibbonBar = nullptr;                      // a child window
  std::unique_ptr<RibbonBuilder> m_pRibbonBuilder;          // icon maps, categories, combo-box parameters
  RibbonApplicationButton* m_pApplicationButton = nullptr;  // a child of the ribbon
  RibbonStatusBar* m_pStatusBar = nullptr;                  // a child window
  MenuPopup m_menuPopup;

 private:
  void BindEvents();
  void BindRibbonEvents();
  // Builds the ribbon when the application has a GUI definition.
  void CreateRibbon();
  // The status bar with its progress gauge and Cancel button.
  void CreateRibbonStatusBar();
  void RestoreWindowRect();
  void SaveWindowRect();
  void SendFrameCommand(int id);
  bool m_bTextOutputInstalled = false;
  int m_operationDepth = 0;
};

}  // namespace MFC
