// The root of the typed inputs a command asks for: a prompt, an answered flag and the links of the chain.
#pragma once

#include "LibPlatform/CString.h"

namespace COMMAND {

class CommandA;

// A command asks its inputs through a linear chain of queries. A query owns the query after it, so the
// command owns the head and deleting the head deletes the chain; the previous link is not owned. A chain is
// built head first: the head with no previous query, then each further query with the one before it.
class Query {
 public:
  // Links this query behind previous (when given). A query cannot follow an option query, whose next query
  // is chosen by its keyword: previous being a QueryOption fails the assertion "!sel".
  Query(CommandA* owner, Query* previous, const CString& prompt);
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  // Called when the query becomes the manager's current query, and when it stops being current.
  virtual void OnActivate() {}
  virtual void OnDeactivate() {}
  virtual CString GetPrompt() const { return m_prompt; }
  virtual bool IsAnswered() const { return m_bAnswered; }
  virtual Query* GetPrevious() const { return m_pPrevious; }
  virtual Query* GetNext() const { return m_pNext; }
  // Only relinks: neither deletes the query linked before nor takes more than the link.
  virtual void SetPrevious(Query* previous) { m_pPrevious = previous; }
  virtual void SetNext(Query* next) { m_pNext = next; }
  // Deletes the rest of the chain.
  virtual ~Query();

  // The query itself when unanswered, else the first unanswered query after it, else null.
  static Query* FindFirstUnanswered(Query* query);

  CommandA* GetOwner() const { return m_pOwner; }
  // The view clears the flag when a pick brought no object for a selection query.
  void SetAnswered(bool answered) { m_bAnswered = answered; }

 protected:
  CommandA* m_pOwner;        // the command that asks; not owned
  Query* m_pPrevious;        // not owned
  Query* m_pNext = nullptr;  // owned (an option query's chosen follow-up is owned by its option list)
  CString m_prompt;
  bool m_bAnswered = false;
};

}  // namespace COMMAND
