// The query chain: linking, deletion of the rest of the chain, the first unanswered query, and the keyword
// query's options.
#include "LibCommand/Query.h"

#include "Lib3d/Base/Assert.h"
#include "LibCommand/CommandA.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/CommandMgrIFFrm.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/QueryOption.h"

namespace COMMAND {

Query::Query(CommandA* owner, Query* previous, const CString& prompt)
    : m_pOwner(owner), m_pPrevious(previous), m_prompt(prompt) {
  const bool sel = dynamic_cast<QueryOption*>(previous) != nullptr;
  GE3D_ASSERT(!sel);
  if (previous != nullptr) previous->SetNext(this);
}

Query::~Query() { delete m_pNext; }

Query* Query::FindFirstUnanswered(Query* query) {
  while (query != nullptr && query->IsAnswered()) query = query->GetNext();
  return query;
}

CString QueryBool::GetPrompt() const { return m_prompt + L"0 is false, non-zero is true"; }

QueryOption::~QueryOption() {
  // The chosen follow-up is linked as next but owned by its option.
  m_pNext = nullptr;
}

void QueryOption::AddOption(const CString& keyword, std::unique_ptr<Query> followUp) {
  m_options.push_back(Option{keyword, std::move(followUp)});
}

int QueryOption::SetKeyword(const CString& word) {
  for (Option& option : m_options) {
    if (option.keyword.CompareNoCase(word) != 0) continue;
    if (!option.followUp) break;
    Query* followUp = option.followUp.get();
    followUp->SetPrevious(this);
    SetNext(followUp);
    m_keyword = word;
    m_bAnswered = true;
    return 1;
  }
  if (m_pOwner != nullptr && m_pOwner->GetCommandMgr() != nullptr) {
    m_pOwner->GetCommandMgr()->GetFrame()->PrintMessage(L"There'are no option.");
  }
  return 0;
}

}  // namespace COMMAND
