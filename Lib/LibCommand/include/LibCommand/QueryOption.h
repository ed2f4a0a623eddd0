// The keyword query: the user chooses one of the offered keywords, and the keyword's follow-up query becomes
// the next query of the chain.
#pragma once

#include <memory>
#include <vector>

#include "LibCommand/Query.h"

namespace COMMAND {

class QueryOption : public Query {
 public:
  using Query::Query;
  // The follow-ups belong to the option list; the chosen one is linked as next without being owned twice.
  ~QueryOption() override;

  // Offers a keyword; the option takes the follow-up query (and so the chain behind it). A keyword without a
  // follow-up is listed but can never be chosen.
  void AddOption(const CString& keyword, std::unique_ptr<Query> followUp);

  // Compares the word with the keywords in order, ignoring case. At the first equal keyword that has a
  // follow-up: the follow-up becomes the next query, the word is stored as typed, the query is answered and
  // the result is 1. Otherwise the frame prints "There'are no option." and the result is 0, nothing changed.
  int SetKeyword(const CString& word);
  // The chosen keyword in the letter case it was given.
  const CString& GetKeyword() const { return m_keyword; }

 private:
  struct Option {
    CString keyword;
    std::unique_ptr<Query> followUp;
  };
  std::vector<Option> m_options;
  CString m_keyword;
};

}  // namespace COMMAND
