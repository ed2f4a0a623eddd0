// What the application code asks of the running application: its managers, the active document, the panes
// and the context-menu tables. The program installs a context over its main frame; tests install one that
// records what is printed and keeps the tree without a window.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "App/VelaContextMenus.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace MFC {
struct CommandRecord;
class DocPaneA;
class DocPanePropertiesIF;
}  // namespace MFC
namespace PSET {
class Property;
}
namespace STPIF {
class Instance;
class STPHelper;
class STPHelperIF;
}  // namespace STPIF
namespace UTIL {
class ProgressBarIF1;
}

class PropertyGridSubIF;
class VelaAddInMgr;
class VelaCommandMgr;
class VelaDbDocumentMgr;
class VelaMVDoc;
class VelaMVViewIF;
class VelaTreePaneIF;
class wxDocTemplate;
class wxView;
class wxWindow;

// What holds the program when an automation call arrives, the first that holds it in this order: the program is
// ending (a client's quit was taken), a model is being opened, a command runs (it waits for input, or shows its
// dialog), a person's modal window (a message box, the file dialog, a dialog) waits for an answer, a document waits
// to be closed once its command has ended; else idle. The name tells which: the model's path, the command's name,
// the window's title; empty where there is none.
struct VelaProgramState {
  // kCommandWorking: a command's long task works (VelaLongTask), in its dialog or not: nobody is asked anything.
  enum Kind { kIdle, kQuitting, kOpening, kCommandWaiting, kCommandDialog, kCommandWorking, kModalWindow, kClosing };
  Kind kind = kIdle;
  CString name;
};

class VELA_EXPORT VelaAppContextIF {
 public:
  virtual ~VelaAppContextIF() = default;

  // The managers the application owns for the life of the process.
  virtual VelaDbDocumentMgr* GetVelaDbDocumentMgr() = 0;
  virtual VelaAddInMgr* GetVelaAddInMgr() = 0;

  // The framework document of the active window, or null; and the main 3D view of that document, or null.
  virtual VelaMVDoc* GetActiveVelaMVDoc() = 0;
  // Every open framework document of the application that is a VelaMVDoc, in the order of the templates.
  virtual std::vector<VelaMVDoc*> GetVelaMVDocs() = 0;
  virtual VelaMVViewIF* GetVelaMVView3DMain() = 0;
  // The active view of the main frame's active child frame; null when none is active (or there is no frame).
  virtual wxView* GetActiveMVView() { return nullptr; }
  // The document template of the key (0 3D view, 1 plan, 2 elevation, 3 section, 4 table); null when the
  // application has none.
  virtual wxDocTemplate* FindDoctemplate(int /*key*/) { return nullptr; }

  // Appends one line to the command pane; nothing happens when there is no pane.
  virtual void PrintToCommandPane(const CString& text) = 0;
  // The status bar's progress sink and the listener of model changes; null when there is none.
  virtual UTIL::ProgressBarIF1* GetProgressBar() = 0;
  virtual STPIF::STPHelperIF* GetModelListener() = 0;
  // The tree pane; null when there is none.
  virtual VelaTreePaneIF* GetTreePane() = 0;

  // The properties pane shows the instance's attributes and property sets; null clears it. Nothing happens
  // without a pane.
  virtual void ShowInstanceProperties(STPIF::Instance* /*instance*/) {}
  // The properties pane shows a selection: nothing for none, the one instance, or how many elements are selected
  // for several. Here (without a pane that says counts) the one instance, else nothing.
  virtual void ShowSelectionProperties(const std::vector<STPIF::Instance*>& selected) {
    ShowInstanceProperties(selected.size() == 1 ? selected.front() : nullptr);
  }
  // The properties pane made again from fresh sets of the objects it shows (after undo and redo). Nothing happens
  // without a pane.
  virtual void UpdatePropertiesPane() {}
  // Who answers the properties pane's rows (descriptions, context menus, Apply): the owner a grid of a dialog
  // hands its rows to as the pane does; null without one.
  virtual MFC::DocPanePropertiesIF* GetPropertiesPaneOwner() { return nullptr; }
  // The main frame as the window its properties pane's context menu names, and the grid that pane offers the
  // menu's commands; null without a frame.
  virtual wxWindow* GetMainFrameWindow() { return nullptr; }
  virtual PropertyGridSubIF* GetPropertiesPaneGrid() { return nullptr; }
  // The table views of the document (document template 4): the one of the name, or null; and a new one of the
  // name, showing the columns (caption and width each) and the rows (the properties stay the caller's) keyed by
  // STEP id, or null when none could be made. A context without windows has none.
  virtual VelaMVViewIF* FindTableView(VelaMVDoc* /*doc*/, const CString& /*name*/) { return nullptr; }
  virtual VelaMVViewIF* OpenTableView(VelaMVDoc* /*doc*/, const CString& /*name*/,
                                      const std::vector<std::pair<CString, int>>& /*columns*/,
                                      const std::vector<std::vector<PSET::Property*>>& /*rows*/,
                                      const std::vector<std::int64_t>& /*keys*/) {
    return nullptr;
  }
  // The model is about to be deleted: the panes let go of what they show of it.
  virtual void OnModelDeleting(const STPIF::STPHelper* /*model*/) {}
  // True while a command runs (also while it waits for input): a model it may use must not be deleted then.
  virtual bool IsCommandRunning() { return false; }
  // The name of the command that runs (the innermost); empty when none does or its name is not known.
  virtual CString GetRunningCommandName() { return CString(); }
  // The program's state as an automation call meets it (see VelaProgramState); without windows only a command
  // that runs holds it: working while a long task of it runs (VelaLongTask), else waiting.
  virtual VelaProgramState GetProgramState();
  // Runs the action once no command works on the documents any more: at once when no command waits for input
  // and no command's dialog is open; else the waiting command is cancelled (as Escape cancels it) and the
  // command's dialogs end as cancelled, for the reason given (noted for the command's caller), and the action
  // runs once the command has ended. Without windows: at once.
  virtual void RunWhenNoCommandWorks(const std::function<void()>& action, const CString& /*reason*/) { action(); }
  // True while a command waits for input or a modal window is open (what RunWhenNoCommandWorks waits for).
  virtual bool CommandWorks() { return false; }

  // Runs a command by name with its parameters; the parameters stay the caller's. False when the command did not
  // run to its end (cancelled, or not run at all), else true.
  virtual bool RunCommandWithParams(const CString& name, std::vector<PSET::Property*>& params) = 0;
  // The command manager of the main frame, which commands are built for; null while there is none.
  virtual VelaCommandMgr* GetVelaCommandMgr() = 0;
  // The main frame's command ids with the command and parameters each runs (ribbon, menus, context menus while
  // they are shown); null while there is no frame.
  virtual std::map<unsigned, MFC::CommandRecord>* GetCommandMap() { return nullptr; }
  // True while a property of the properties pane is open for in-place editing; no command runs then.
  virtual bool IsPropertyBeingEdited() = 0;
  // Edits typed into the properties pane and not applied (a value being typed counts), of the document's model
  // (null: of any model). They mark the document's window as modified.
  virtual bool HasPaneEditsNotApplied(const VelaMVDoc* /*doc*/) { return false; }
  // The one gate before a road leaves such edits of the document's model (null: of any model): a save, a close of
  // its windows, Close All, the exit. The pane asks (Yes applies them, No drops them, Cancel: false, the road
  // stops); while a program's call is served (PLATFORM::IsUnattended) nobody is asked and a VelaException names
  // them. True without such edits.
  virtual bool SettlePaneEdits(const VelaMVDoc* /*doc*/) { return true; }
  // Such edits of the document's model dropped without a question (the document is taken as unmodified).
  virtual void DropPaneEdits(const VelaMVDoc* /*doc*/) {}
  // The document closes, its model still there: the properties pane lets go of what it shows (rows, instance, a
  // count), except an edit not applied of another document's instance, which waits on with its rows.
  virtual void LetPaneGoOf(const VelaMVDoc* /*doc*/) {}

  // The context-menu tables, read from the GUI definition once, when the context was made.
  virtual const VelaContextMenus& GetContextMenus() = 0;

  // The main frame's window and file operations; nothing happens without a frame.
  // The framework command of the id (the file commands of LibMfc/CommandIds.h) sent to the main frame and handled
  // before the call returns.
  virtual void SendFrameCommand(int /*id*/) {}
  // The file the application's open-file command opens next without asking (empty: it asks).
  virtual void SetPendingOpenPath(const CString& /*path*/) {}
  // The child windows arranged: one tab group (cascade), or split one above the other (horizontal) or side by side
  // (vertical).
  enum class WindowArrangement { kCascade, kTileHorizontal, kTileVertical };
  virtual void ArrangeChildWindows(WindowArrangement /*arrangement*/) {}
  // Closes every window of the document as it is: what it holds unsaved is dropped (the caller asked first).
  virtual void CloseVelaMVDoc(VelaMVDoc* /*doc*/) {}
  // The panes take the fonts of their system variables: the properties pane's grid "Font_PropertyWindow", the
  // tree pane's trees "Font_TreeWindow", the command pane "Font_ComamndPane" (each only when the frame has it).
  virtual void ApplyPaneFonts() {}
  // The frame's docking panes, each by the name of its caption in the panes dialog: the properties pane "prop", the
  // command pane "command" and the tree pane "proj", in that order, those the frame has; none without a frame.
  virtual std::vector<std::pair<CString, MFC::DocPaneA*>> GetDockingPanes() { return {}; }
};

// Installs the context (null: none) and returns the one installed before.
VELA_EXPORT VelaAppContextIF* SetVelaAppContext(VelaAppContextIF* context);
// The installed context, or null.
VELA_EXPORT VelaAppContextIF* GetVelaAppContext();

// The message-box switch: on from start-up; while it is off the application's message boxes are not shown and
// their texts are dropped (a batch run turns it off for its length).
VELA_EXPORT void SetMessageBoxSwitch(bool on);
VELA_EXPORT bool GetMessageBoxSwitch();
// Shows the text in a message box with the buttons of type when the switch is on and returns the answer;
// returns IDOK without asking when it is off.
VELA_EXPORT int VelaMessageBox(const CString& text, unsigned type);
