// The query for a set of objects: the document's selection, taken when the query becomes current and again
// each time the user ends a pick.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/AbstructObject.h"
#include "LibCommand/CommandMgrIFDoc.h"
#include "LibCommand/Query.h"

namespace COMMAND {

class QuerySelect : public Query {
 public:
  // The two arguments and the mode are passed unchanged to the document's GetSelection.
  QuerySelect(CommandA* owner, Query* previous, const CString& prompt, int arg1 = 0, int arg2 = 0,
              int mode = CommandMgrIFDoc::kSelectionMainView)
      : Query(owner, previous, prompt), m_arg1(arg1), m_arg2(arg2), m_mode(mode) {}

  std::vector<ABSTRUCT::OBJECT*> GetObjects() const { return m_objects; }
  void SetObjects(std::vector<ABSTRUCT::OBJECT*> objects) { m_objects = std::move(objects); }
  int GetArg1() const { return m_arg1; }
  int GetArg2() const { return m_arg2; }
  int GetMode() const { return m_mode; }

 private:
  std::vector<ABSTRUCT::OBJECT*> m_objects;  // the picked objects; not owned
  int m_arg1;
  int m_arg2;
  int m_mode;
};

}  // namespace COMMAND
