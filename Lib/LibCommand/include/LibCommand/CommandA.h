// The abstract base of every command: its query chain, the setters through which answers arrive, and the
// runner that answers the chain from parameters, asks for the rest and then carries out the action.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/AbstructObject.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Pset/Property.h"
#include "LibPlatform/CString.h"

namespace COMMAND {

class CommandMgr;
class Query;
class QueryBool;
class QueryHandle;
class QueryInt;
class QueryMatrix2d;
class QueryMatrix3d;
class QueryOption;
class QueryPoint2d;
class QueryPoint3d;
class QueryPtr;
class QueryReal;
class QuerySelect;
class QueryStr;

// A command object lives for one run: the manager builds it, makes it current, runs it and deletes it.
// A subclass holds the head of its query chain (owned) and deletes it with itself.
class CommandA {
 public:
  explicit CommandA(CommandMgr* commandMgr) : m_pCommandMgr(commandMgr) {}
  CommandA(const CommandA&) = default;
  CommandA& operator=(const CommandA&) = default;

  // The head of the query chain, or null when the command asks nothing.
  virtual Query* GetFirstQuery() = 0;
  // A hook without behaviour.
  virtual void ReservedOp2() {}
  // Called by the view on every cursor move while a point query is current (the query's cursor is set).
  virtual void UpdatePreview(QueryPoint3d* query);
  // Replaces the query's objects by the document's selection for the query's arguments and mode; answered
  // and 1 only when at least one object came back, else 0.
  virtual int SetQuerySelect(QuerySelect* query);
  // A setter that refuses a value prints why, in a sentence that says what is allowed, and returns kRefused: the
  // query stays open and is asked again (a refused parameter leaves it to be asked).
  static constexpr int kRefused = -1;
  // The setters below store the answer, mark the query answered and return 1, except SetQueryOption, which
  // answers as QueryOption::SetKeyword does, and SetQueryInt, which refuses a number its query does not allow
  // (QueryInt::SetAllowed).
  virtual int SetQueryMatrix3d(QueryMatrix3d* query, const GE3D::Matrix3d& value);
  virtual int SetQueryOption(QueryOption* query, const CString& word);
  virtual int SetQueryStr(QueryStr* query, const CString& value);
  virtual int SetQueryBool(QueryBool* query, bool value);
  virtual int SetQueryPtr(QueryPtr* query, void* value);
  virtual int SetQueryInt(QueryInt* query, int value);
  virtual int SetQueryReal(QueryReal* query, double value);
  virtual int SetQueryMatrix3d(QueryHandle* query, const GE3D::Matrix3d& value);
  virtual int SetQueryMatrix2d(QueryMatrix2d* query, const GE3D::Matrix2d& value);
  // The objects picked with the point are not kept.
  virtual int SetQueryPoint3d(QueryPoint3d* query, const GE3D::Point3d& value,
                              const std::vector<ABSTRUCT::OBJECT*>& picked);
  virtual int SetQueryPoint2d(QueryPoint2d* query, const GE3D::Point2d& value,
                              const std::vector<ABSTRUCT::OBJECT*>& picked);
  // The point that object snap and polar tracking measure from while a second point is asked; null here.
  virtual const GE3D::Point3d* GetBasePoint() { return nullptr; }
  // Called when Escape or a quit request ends a wait; the action is not carried out.
  virtual void OnCancel() = 0;
  // The command's action, called once after every query of the chain has been asked.
  virtual int QueryEnd() = 0;
  virtual ~CommandA() = default;

  // Answers the chain from the parameters, asks the manager's input for the rest (prompting for each) and
  // returns QueryEnd's result; 1 without QueryEnd when a wait ended by Escape or a quit request. Called by the
  // manager after it made this command current. The parameters stay the caller's.
  int Run(std::vector<PSET::Property*> parameters);

  // Gives the parameters, front first, to the queries from query on: a parameter of the query's own type
  // answers it; every parameter is used up whether or not it fit, each on the next query of the chain
  // (after an option query, the follow-up its keyword chose). Selection and handle queries take no parameter;
  // parameters beyond the last query are ignored.
  void SetQueriesFromProperties(Query* query, const std::vector<PSET::Property*>& parameters);

  CommandMgr* GetCommandMgr() const { return m_pCommandMgr; }
  // True once a wait of Run ended by Escape or a quit request: the command was cancelled, its action not run.
  bool IsCancelled() const { return m_cancelled; }

 protected:
  CommandMgr* m_pCommandMgr;  // the manager that runs the command; not owned

 private:
  bool m_cancelled = false;
};

}  // namespace COMMAND
