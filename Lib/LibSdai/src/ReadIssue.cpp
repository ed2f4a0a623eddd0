// Problems met while reading an exchange file.
#include "LibSdai/ReadIssue.h"

#include <algorithm>

namespace SDAI {

// Keeps the details of problems only up to a limit, while the total count and the worst severity
// also take in those not kept. A smaller severity number is the worse one.
void IssueList::Add(int severity, std::uint64_t id, std::uint64_t line, std::string message) {
  ++m_count;
  if (severity < m_worst) m_worst = severity;
  if (m_items.size() < m_kept)
    m_items.push_back(ReadIssue{severity, id, line, std::move(message), false, std::string()});
}

void IssueList::Append(const IssueList& other, std::uint64_t lineBase) {
  for (const ReadIssue& issue : other.m_items) {
    if (m_items.size() >= m_kept) break;
    ReadIssue copy = issue;
    if (copy.line != 0) copy.line += lineBase;
    m_items.push_back(std::move(copy));
  }
  m_count += other.m_count;
  m_headerCount += other.m_headerCount;
  if (other.m_worst < m_worst) m_worst = other.m_worst;
}

void IssueList::SortByLine() {
  std::stable_sort(m_items.begin(), m_items.end(), [](const ReadIssue& a, const ReadIssue& b) {
    // Issues without a line sort last, in the order they were added.
    const std::uint64_t la = a.line == 0 ? UINT64_MAX : a.line;
    const std::uint64_t lb = b.line == 0 ? UINT64_MAX : b.line;
    return la < lb;
  });
}

void IssueList::Clear() {
  m_items.clear();
  m_count = 0;
  m_headerCount = 0;
  m_worst = IssueSeverity::kNone;
}

}  // namespace SDAI
