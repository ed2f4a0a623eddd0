// The command base: the answer setters, answers from parameters, and the runner that prompts for each query
// and waits for its answer.
#include "LibCommand/CommandA.h"

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Pset/PropertyGeom.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibCommand/CommandInputIF.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/CommandMgrIFDoc.h"
#include "LibCommand/CommandMgrIFFrm.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/QueryOption.h"
#include "LibCommand/QuerySelect.h"

namespace COMMAND {

namespace {

// Answers query with the value of parameter when query is a Q and parameter a P; false when they are not.
template <class Q, class P, class Setter>
bool AnswerIf(Query* query, PSET::Property* parameter, Setter set) {
  auto* typedQuery = dynamic_cast<Q*>(query);
  if (typedQuery == nullptr) return false;
  if (auto* typedParameter = dynamic_cast<P*>(parameter)) set(typedQuery, typedParameter->GetValue());
  return true;  // the query's kind decided, whether or not the parameter fitted it
}

}  // namespace

void CommandA::UpdatePreview(QueryPoint3d*) {}

int CommandA::SetQuerySelect(QuerySelect* query) {
  query->SetObjects(m_pCommandMgr->GetDocument()->GetSelection(query->GetArg1(), query->GetArg2(), query->GetMode()));
  if (query->GetObjects().empty()) return 0;
  query->SetAnswered(true);
  return 1;
}

int CommandA::SetQueryMatrix3d(QueryMatrix3d* query, const GE3D::Matrix3d& value) { return query->SetValue(value); }
int CommandA::SetQueryOption(QueryOption* query, const CString& word) { return query->SetKeyword(word); }
int CommandA::SetQueryStr(QueryStr* query, const CString& value) { return query->SetValue(value); }
int CommandA::SetQueryBool(QueryBool* query, bool value) { return query->SetValue(value); }
int CommandA::SetQueryPtr(QueryPtr* query, void* value) { return query->SetValue(value); }
int CommandA::SetQueryInt(QueryInt* query, int value) {
  if (!query->IsAllowed(value)) {
    if (CommandMgrIFFrm* frame = m_pCommandMgr ? m_pCommandMgr->GetFrame() : nullptr)
      frame->PrintMessage(query->GetRefusal());
    return kRefused;
  }
  return query->SetValue(value);
}
int CommandA::SetQueryReal(QueryReal* query, double value) { return query->SetValue(value); }
int CommandA::SetQueryMatrix3d(QueryHandle* query, const GE3D::Matrix3d& value) { return query->SetValue(value); }
int CommandA::SetQueryMatrix2d(QueryMatrix2d* query, const GE3D::Matrix2d& value) { return query->SetValue(value); }

int CommandA::SetQueryPoint3d(QueryPoint3d* query, const GE3D::Point3d& value, const std::vector<ABSTRUCT::OBJECT*>&) {
  return query->SetValue(value);
}

int CommandA::SetQueryPoint2d(QueryPoint2d* query, const GE3D::Point2d& value, const std::vector<ABSTRUCT::OBJECT*>&) {
  return query->SetValue(value);
}

void CommandA::SetQueriesFromProperties(Query* query, const std::vector<PSET::Property*>& parameters) {
  for (PSET::Property* parameter : parameters) {
    if (query == nullptr) break;
    // Selection and handle queries match none of these and use the parameter up without effect.
    static_cast<void>(
        AnswerIf<QueryInt, PSET::PropertyInt>(query, parameter, [this](QueryInt* q, int v) { SetQueryInt(q, v); }) ||
        AnswerIf<QueryPtr, PSET::PropertyPtr>(query, parameter, [this](QueryPtr* q, void* v) { SetQueryPtr(q, v); }) ||
        AnswerIf<QueryReal, PSET::PropertyReal>(query, parameter,
                                                [this](QueryReal* q, double v) { SetQueryReal(q, v); }) ||
        AnswerIf<QueryStr, PSET::PropertyStr>(query, parameter,
                                              [this](QueryStr* q, const CString& v) { SetQueryStr(q, v); }) ||
        AnswerIf<QueryBool, PSET::PropertyBool>(query, parameter,
                                                [this](QueryBool* q, bool v) { SetQueryBool(q, v); }) ||
        AnswerIf<QueryOption, PSET::PropertyStr>(query, parameter,
                                                 [this](QueryOption* q, const CString& v) { SetQueryOption(q, v); }) ||
        AnswerIf<QueryPoint2d, PSET::PropertyPoint2d>(
            query, parameter, [this](QueryPoint2d* q, const GE3D::Point2d& v) { SetQueryPoint2d(q, v, {}); }) ||
        AnswerIf<QueryPoint3d, PSET::PropertyPoint3d>(
            query, parameter, [this](QueryPoint3d* q, const GE3D::Point3d& v) { SetQueryPoint3d(q, v, {}); }) ||
        AnswerIf<QueryMatrix2d, PSET::PropertyMatrix2d>(
            query, parameter, [this](QueryMatrix2d* q, const GE3D::Matrix2d& v) { SetQueryMatrix2d(q, v); }) ||
        AnswerIf<QueryMatrix3d, PSET::PropertyMatrix3d>(
            query, parameter, [this](QueryMatrix3d* q, const GE3D::Matrix3d& v) { SetQueryMatrix3d(q, v); }));
    // After an option query this is the follow-up its keyword chose.
    query = query->GetNext();
  }
}

int CommandA::Run(std::vector<PSET::Property*> parameters) {
  GE3D_ASSERT(m_pCommandMgr != nullptr);
  CommandMgr& mgr = *m_pCommandMgr;
  CommandMgrIFFrm& frame = *mgr.GetFrame();
  frame.OnCommandStart(this);

  Query* first = GetFirstQuery();
  SetQueriesFromProperties(first, parameters);
  // A command that needs what only its caller gives (an object's address: a menu's window) and was not given it
  // would wait for an answer nobody can type: it is refused at once, before anything is asked.
  for (Query* query = first; query != nullptr; query = query->GetNext()) {
    auto* pointer = dynamic_cast<QueryPtr*>(query);
    if (pointer == nullptr || pointer->IsAnswered()) continue;
    if (pointer->IsNullAllowed()) {
      pointer->SetValue(nullptr);
      continue;
    }
    throw GE3D::Exception(L"The command is not run: it needs \"" + pointer->GetPrompt() +
                          L"\", an object that only the menu or program starting it can give, and was not given "
                          L"it. Start it from its menu.");
  }
  // Leading queries that parameters answered are not asked; a later one is asked even when answered.
  if (first != nullptr && first->IsAnswered()) {
    first = first->GetNext() != nullptr ? Query::FindFirstUnanswered(first->GetNext()) : nullptr;
  }

  mgr.SetCurrentQuery(first);
  while (Query* query = mgr.GetCurrentQuery()) {
    // A selection query that the selection answered as it became current is not asked: its prompt would ask
    // for what is already chosen.
    if (dynamic_cast<QuerySelect*>(query) != nullptr && query->IsAnswered()) {
      mgr.SetCurrentQuery(query->GetNext());
      continue;
    }
    frame.OnQueryStart(query);
    frame.PrintPrompt(query->GetPrompt());
    CommandInputIF* input = mgr.GetCommandInput();
    GE3D_ASSERT(input != nullptr);
    if (input->WaitForAnswer(mgr, *query) != CommandInputIF::kAnswered) {
      // Escape, or a quit request (already posted again): the remaining answers will never come, so the
      // command ends as cancelled rather than acting on unset values.
      m_cancelled = true;
      OnCancel();
      return 1;
    }
    frame.OnQueryEnd(query);
    mgr.SetCurrentQuery(query->GetNext());
  }
  return QueryEnd();
}

}  // namespace COMMAND
