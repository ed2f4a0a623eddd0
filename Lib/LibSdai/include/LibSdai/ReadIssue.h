// Problems met while reading an exchange file: each with its severity, the instance id and line it concerns,
// and a message; the list keeps the first ones and counts all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace SDAI {

// Severities on the library's scale (lower is worse), as ErrorDescriptor uses them.
namespace IssueSeverity {
constexpr int kFatal = -3;       // the file cannot be read at all
constexpr int kInputError = -1;  // something of the file could not be taken over: an instance or a value
constexpr int kWarning = 0;      // taken over, but changed: a value set unset, a duplicate left out
constexpr int kIncomplete = 1;
constexpr int kNote = 2;  // kept as it is, worth telling (an entity the schema does not know)
constexpr int kNone = 3;
}  // namespace IssueSeverity

struct ReadIssue {
  int severity = IssueSeverity::kNone;
  std::uint64_t id = 0;    // the instance, 0 when none
  std::uint64_t line = 0;  // 1-based line of the file, 0 when none
  std::string message;
  // A problem of the HEADER section. The writer writes the header anew, so such a problem costs the model nothing
  // and a save does not ask about it.
  bool header = false;
  // The header entity it concerns ("FILE_NAME"), empty when none; header entities have no instance ids.
  std::string headerEntity;
};

class IssueList {
 public:
  static constexpr std::size_t kDefaultKept = 200;

  explicit IssueList(std::size_t kept = kDefaultKept) : m_kept(kept) {}

  void Add(int severity, std::uint64_t id, std::uint64_t line, std::string message);
  // Appends another list (kept items in order, counts and worst severity); lineBase is added to its lines.
  void Append(const IssueList& other, std::uint64_t lineBase = 0);
  void Clear();
  // Orders the kept problems by line; those without a line go last.
  void SortByLine();

  // Makes every problem of the list one of the header's: those of an instance name its entity (entityOf(id))
  // instead of its id.
  template <class EntityOf>
  void MarkAsHeader(const EntityOf& entityOf) {
    for (ReadIssue& issue : m_items) {
      issue.header = true;
      if (issue.id != 0) issue.headerEntity = entityOf(issue.id);
      issue.id = 0;
    }
    m_headerCount = m_count;
  }

  const std::vector<ReadIssue>& Items() const { return m_items; }
  std::size_t Count() const { return m_count; }
  // The problems of the model's data (all but the header's): what the reader could not keep of the model, which a
  // save over the file asks about.
  std::size_t DataCount() const { return m_count - m_headerCount; }
  int Worst() const { return m_worst; }
  bool Empty() const { return m_count == 0; }

 private:
  std::vector<ReadIssue> m_items;
  std::size_t m_count = 0;
  std::size_t m_headerCount = 0;  // of m_count
  std::size_t m_kept;
  int m_worst = IssueSeverity::kNone;
};

}  // namespace SDAI
