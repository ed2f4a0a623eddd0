// The command manager: the command table read from its XML definition, the running command with its current
// query, typed text, picks and points turned into answers, and the run of a command object with its clean-up.
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/AbstructObject.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Pset/Property.h"
#include "Lib3d/XmlIFXml/Element.h"
#include "LibPlatform/CString.h"

namespace COMMAND {

class CommandA;
class CommandInputIF;
class CommandMgrIFDoc;
class CommandMgrIFFrm;
class CommandMgrIFView;
class Query;

class CommandMgr {
 public:
  // One Command element of the table: its name, aliases and type.
  class CommandDef {
   public:
    static constexpr int kTypeDocument = 0;     // needs an open document
    static constexpr int kTypeApplication = 1;  // runs without one
    static constexpr int kTypeOther = 2;        // any other Type text

    // Name and Type from the attributes (each required: a missing one fails the element reader's assertion),
    // aliases from the Alias children of the one Aliases child, in document order.
    explicit CommandDef(XMLIF::Element* element);
    virtual ~CommandDef() = default;

    XMLIF::Element* GetElement() const { return m_pElement; }
    const CString& GetName() const { return m_name; }
    const std::vector<CString>& GetAliases() const { return m_aliases; }
    int GetType() const { return m_type; }

   private:
    XMLIF::Element* m_pElement;  // owned by the manager's table
    CString m_name;
    std::vector<CString> m_aliases;
    int m_type;
  };

  // Keeps the table (the document element Root; null for a manager without a table) and reads its
  // definitions. The hosts are not owned and must outlive the manager.
  CommandMgr(std::unique_ptr<XMLIF::Element> table, CommandMgrIFFrm* frame, CommandMgrIFDoc* document,
             CommandMgrIFView* view);
  CommandMgr(const CommandMgr&) = delete;
  CommandMgr& operator=(const CommandMgr&) = delete;
  virtual ~CommandMgr();

  // The definitions of every Command child of every Group of the element's Commands child, sorted by name
  // with a case-sensitive comparison (upper-case letters first); equal names keep their table order.
  static std::vector<std::unique_ptr<CommandDef>> ReadCommandDefs(XMLIF::Element* commandMgr);
  // The first definition whose name or one of whose aliases equals the text ignoring case, or null.
  CommandDef* FindCommandDef(const CString& text) const;
  // The name of the first command of the table, in document order, with an alias equal to the text ignoring
  // case; the text unchanged when none has.
  CString GetNameFromAlias(const CString& text) const;
  const std::vector<std::unique_ptr<CommandDef>>& GetCommandDefs() const { return m_defs; }
  XMLIF::Element* GetTable() const { return m_table.get(); }

  CommandMgrIFFrm* GetFrame() const { return m_pFrame; }
  CommandMgrIFDoc* GetDocument() const { return m_pDocument; }
  CommandMgrIFView* GetView() const { return m_pView; }
  // How a running command waits; not owned. It must be set before a command that waits is run.
  void SetCommandInput(CommandInputIF* input) { m_pInput = input; }
  CommandInputIF* GetCommandInput() const { return m_pInput; }

  Query* GetCurrentQuery() const { return m_pCurrentQuery; }
  CommandA* GetCurrentCommand() const { return m_pCurrentCommand; }
  // How deep the current command runs inside the actions of others: 0 when no command runs (and in a
  // UserOperations scope), 1 for a command started from outside any command's action (a button, a typed line,
  // also one typed while another command waits for an answer), 2 for a command that the action of such a command
  // runs, and so on.
  int GetActionDepth() const { return m_actionDepth; }
  // While it lives, the commands started count as started from outside any command's action (depth 1): a
  // command whose action shows a modal window in which the user starts operations of his own (the instance
  // explorer) runs the window in this scope, so that each of those operations is a step of its own.
  class UserOperations {
   public:
    explicit UserOperations(CommandMgr& mgr) : m_mgr(mgr), m_depth(mgr.m_actionDepth) { mgr.m_actionDepth = 0; }
    ~UserOperations() { m_mgr.m_actionDepth = m_depth; }
    UserOperations(const UserOperations&) = delete;
    UserOperations& operator=(const UserOperations&) = delete;

   private:
    CommandMgr& m_mgr;
    int m_depth;
  };
  // Deactivates the current query, makes query current (null for none), answers a selection query at once
  // from the document's selection, and activates it.
  void SetCurrentQuery(Query* query);

  // Answers the current query from a line typed in the command pane; 1 when answered. 0 when no query is
  // current or the text does not fit its kind: the caller then runs the line as a command. CommandA::kRefused
  // when the text fits but its value was refused with a message (out of the type's range, or not allowed by the
  // asking command): the line is used up and the query stays open.
  int SetQueryValueFromText(const CString& text);
  // Answers a current point query with a picked point through the current command; 0 when none is current.
  int SetQueryPoint3d(const GE3D::Point3d& point, const std::vector<ABSTRUCT::OBJECT*>& picked);
  // Answers a current selection query with the document's selection when the user ends a pick; 0 (and the
  // query unanswered) when nothing is selected or no selection query is current.
  int SetQuerySelectFromPick();
  // Notes a cursor move in a view: a current point query takes the position as its cursor and the current
  // command updates its preview; 0 when no point query is current.
  int SetCursorPoint3d(const GE3D::Point3d& cursor);

  // Runs a command object built for this manager to its end and releases it, however the run ends: the
  // command is current during the run; afterwards the current query and command are cleared, the view's
  // rubber bands cleared, the frame told OnCommandEnd, the application idles once and the command is deleted.
  // A command run while another waits gives the floor back: the waiting command and its query are current
  // again afterwards, and the frame shows that query's prompt again. Exceptions of the run reach the caller
  // after the clean-up. Returns the run's result.
  int RunCommandObject(std::unique_ptr<CommandA> command, const std::vector<PSET::Property*>& parameters);
  // Whether the command that RunCommandObject ran last (to its end, without an exception) was cancelled
  // (CommandA::IsCancelled); false before any run.
  bool IsLastRunCancelled() const { return m_lastRunCancelled; }

 private:
  // The clean-up of RunCommandObject; the first failure of its steps is thrown after all have run.
  void EndRun(std::unique_ptr<CommandA> command, CommandA* outerCommand, Query* outerQuery, int outerDepth);

  Query* m_pCurrentQuery = nullptr;
  CommandA* m_pCurrentCommand = nullptr;
  int m_actionDepth = 0;
  bool m_lastRunCancelled = false;
  std::unique_ptr<XMLIF::Element> m_table;
  std::vector<std::unique_ptr<CommandDef>> m_defs;
  CommandMgrIFFrm* m_pFrame;
  CommandMgrIFDoc* m_pDocument;
  CommandMgrIFView* m_pView;
  CommandInputIF* m_pInput = nullptr;
};

}  // namespace COMMAND
