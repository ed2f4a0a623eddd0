// Commands of a property grid's context menu (the properties pane's, the instance explorer's): expanding or
// collapsing the selected row with every row below it, and copying the row's name or description; and selecting
// every mesh of the active document.
#pragma once

#include <memory>
#include <vector>

#include "App/VelaCommandFamilies.h"
#include "LibCommand/QueryKinds.h"

class PropertyGridSub;
class PropertyGridSubIF;
namespace STPIF {
class Instance;
}

// The grid interface of the window a property-grid menu item names: the main frame's (the properties pane) or
// that of an instance explorer that is open. The window is compared by identity with those, never followed: any
// other window, or an explorer that has closed, fails the assertion "FALSE".
PropertyGridSubIF* GetPropertyGridSubIF(const void* window);

// The commands of a property grid's group-property menu that edit the model: their edit (Execute) is one change
// of the current model (ChangeModel), so one undo takes the whole command back, and an edit that ends before it
// changed anything (a cancelled dialog or pick, a refused window) leaves no undo step and the modified flag as it
// was; an edit that fails after a change is taken back.
class VelaCommandAppPropertyGridGroupPropertyA : public VelaCommandAppA {
 public:
  int QueryEnd() override;

 protected:
  // The edit; the instances whose attributes it changed.
  virtual std::vector<STPIF::Instance*> Execute() = 0;
};

// "_CmdPropertyGridNodesExpand" and "_CmdPropertyGridNodesCollapse": asks "Expand?", then the window that holds
// the grid ("PropertyGridSubIF?"); expands (or collapses) the grid's selected row and every row below it. Only the
// grid's menu gives the window: started without it (typed, or sent by a program), it is refused before it asks.
class VelaCommandPropertyGridNodesExpand : public VelaCommandPropertyGridA {
 public:
  VelaCommandPropertyGridNodesExpand();
  COMMAND::Query* GetFirstQuery() override { return &m_expand; }
  int QueryEnd() override;

 private:
  COMMAND::QueryBool m_expand;
  COMMAND::QueryPtr* m_window;  // owned by the chain's head
};

// A group-property command that edits the grid's selected row through a PropertyGridSub: its queries in the order
// asked, the window that holds the grid ("PropertyGridSubIF?", GetPropertyGridSubIF) last. The instance whose
// attribute the edit changed is handed on only when the edit recorded a change.
class VelaCommandAppPropertyGridGroupPropertyEditA : public VelaCommandAppPropertyGridGroupPropertyA {
 public:
  COMMAND::Query* GetFirstQuery() override { return m_head.get(); }

 protected:
  // Appends a query to the chain (call in the constructor, in the order asked).
  template <class Kind>
  Kind* Ask(const wchar_t* prompt) {
    auto* query = new Kind(this, m_last, prompt);
    if (!m_head) m_head.reset(query);
    m_last = query;
    return query;
  }
  // Appends the window's query; the last one.
  void AskWindow() { m_window = Ask<COMMAND::QueryPtr>(L"PropertyGridSubIF?"); }
  std::vector<STPIF::Instance*> Execute() override;
  virtual void Edit(PropertyGridSub& sub) = 0;

 private:
  std::unique_ptr<COMMAND::Query> m_head;
  COMMAND::Query* m_last = nullptr;
  COMMAND::QueryPtr* m_window = nullptr;
};

// "_CmdPropertyGridGroupPropertySelect": "BaseTypeName?", "AttrName?", the window; the reference set to an instance
// picked with the instance picker.
class VelaCommandAppPropertyGridGroupPropertySelect : public VelaCommandAppPropertyGridGroupPropertyEditA {
 public:
  VelaCommandAppPropertyGridGroupPropertySelect();

 protected:
  void Edit(PropertyGridSub& sub) override;

 private:
  COMMAND::QueryStr* m_type;
  COMMAND::QueryStr* m_attr;
};

// "_CmdPropertyGridGroupPropertySelectNULL": "AttrName?", the window; the reference (or select) set to null.
class VelaCommandAppPropertyGridGroupPropertySelectNULL : public VelaCommandAppPropertyGridGroupPropertyEditA {
 public:
  VelaCommandAppPropertyGridGroupPropertySelectNULL();

 protected:
  void Edit(PropertyGridSub& sub) override;

 private:
  COMMAND::QueryStr* m_attr;
};

// "_CmdPropertyGridGroupPropertyNew": "BaseTypeName?", "Multi?", the window; a new instance made with the
// add-instance dialog for the reference or the list.
class VelaCommandAppPropertyGridGroupPropertySelectNew : public VelaCommandAppPropertyGridGroupPropertyEditA {
 public:
  VelaCommandAppPropertyGridGroupPropertySelectNew();

 protected:
  void Edit(PropertyGridSub& sub) override;

 private:
  COMMAND::QueryStr* m_type;
  COMMAND::QueryBool* m_multi;
};

// "_CmdPropertyGridGroupPropertyAddPrimitiveToList": the window; a default element appended to the list.
class VelaCommandAppPropertyGridGroupPropertySelectAddPrimitiveToList
    : public VelaCommandAppPropertyGridGroupPropertyEditA {
 public:
  VelaCommandAppPropertyGridGroupPropertySelectAddPrimitiveToList() { AskWindow(); }

 protected:
  void Edit(PropertyGridSub& sub) override;
};

// "_CmdPropertyGridGroupPropertyRemoveFromTheList": the window; the element taken out of its list.
class VelaCommandAppPropertyGridGroupPropertyRemoveFromTheList : public VelaCommandAppPropertyGridGroupPropertyEditA {
 public:
  VelaCommandAppPropertyGridGroupPropertyRemoveFromTheList() { AskWindow(); }

 protected:
  void Edit(PropertyGridSub& sub) override;
};

// "_CmdPropertyGridGroupPropertyDelete": "#id?", the window; the reference cleared and the instance of the STEP
// file id deleted with "_CmdDelete", in the same undo step.
class VelaCommandAppPropertyGridGroupPropertyDelete : public VelaCommandAppPropertyGridGroupPropertyEditA {
 public:
  VelaCommandAppPropertyGridGroupPropertyDelete();

 protected:
  void Edit(PropertyGridSub& sub) override;

 private:
  COMMAND::QueryInt* m_id;
};

// "_CmdPropertyGridGroupPropertyChangeSelectType": "#id?", "name?", the window; the select-type dialog for the
// SELECT attribute of that name of the instance of the STEP file id. OK refills the grid with the edited row
// selected again; any other end is VelaExceptionCanceled, and nothing is left to undo.
class VelaCommandAppPropertyGridGroupPropertyChangeSelectType : public VelaCommandAppPropertyGridGroupPropertyEditA {
 public:
  VelaCommandAppPropertyGridGroupPropertyChangeSelectType();

 protected:
  void Edit(PropertyGridSub& sub) override;

 private:
  COMMAND::QueryInt* m_id;
  COMMAND::QueryStr* m_name;
};

// "_CmdPropertyGridGroupPropertyCopyTypeName" ("TypeName?") and "_CmdPropertyGridGroupPropertyCopyDescription"
// ("Description?"): puts the text on the clipboard and prints it (an empty text prints nothing). They change
// nothing and so set no undo mark. The window the menu passes with them is left over.
class VelaCommandAppPropertyGridGroupPropertyCopy : public VelaCommandAppPropertyGridGroupPropertyA {
 public:
  explicit VelaCommandAppPropertyGridGroupPropertyCopy(const wchar_t* prompt);
  COMMAND::Query* GetFirstQuery() override { return &m_text; }
  int QueryEnd() override;

 protected:
  std::vector<STPIF::Instance*> Execute() override { return {}; }

 private:
  COMMAND::QueryStr m_text;
};

// "_CmdEditSelectAll": every mesh of every view of the active document is selected, and the views redraw.
class VelaCommandAppEditSelectAll : public VelaCommandAppEditA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};
