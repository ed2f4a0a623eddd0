// Commands of a property grid's context menu (the properties pane's, the instance explorer's): expanding or
// collapsing the selected row with every row below it, and copying the row's name or description; and selecting
// every mesh of the active document.
#pragma once

#include "App/VelaCommandFamilies.h"
#include "LibCommand/QueryKinds.h"

class PropertyGridSubIF;

// The grid interface of the window a property-grid menu item names: the instance explorer's or the main frame's.
// Any other window fails the assertion "FALSE".
PropertyGridSubIF* GetPropertyGridSubIF(void* window);

// "_CmdPropertyGridNodesExpand" and "_CmdPropertyGridNodesCollapse": asks "Expand?", then the window that holds
// the grid ("PropertyGridSubIF?"); expands (or collapses) the grid's selected row and every row below it.
class VelaCommandPropertyGridNodesExpand : public VelaCommandPropertyGridA {
 public:
  VelaCommandPropertyGridNodesExpand();
  COMMAND::Query* GetFirstQuery() override { return &m_expand; }
  int QueryEnd() override;

 private:
  COMMAND::QueryBool m_expand;
  COMMAND::QueryPtr* m_window;  // owned by the chain's head
};

// "_CmdPropertyGridGroupPropertyCopyTypeName" ("TypeName?") and "_CmdPropertyGridGroupPropertyCopyDescription"
// ("Description?"): sets an undo mark, puts the text on the clipboard and prints it (an empty text prints nothing).
// The window the menu passes with them is left over.
class VelaCommandAppPropertyGridGroupPropertyCopy : public VelaCommandAppPropertyGridGroupPropertyA {
 public:
  explicit VelaCommandAppPropertyGridGroupPropertyCopy(const wchar_t* prompt);
  COMMAND::Query* GetFirstQuery() override { return &m_text; }
  int QueryEnd() override;

 private:
  COMMAND::QueryStr m_text;
};

// "_CmdEditSelectAll": every mesh of every view of the active document is selected, and the views redraw.
class VelaCommandAppEditSelectAll : public VelaCommandAppEditA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};
