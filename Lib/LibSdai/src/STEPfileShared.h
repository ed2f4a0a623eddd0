// What the reader and the writer of exchange files share: the threshold of their threads, their clock and the
// summary of their problems.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "LibSdai/ErrorDescriptor.h"
#include "LibSdai/ReadIssue.h"

namespace SDAI {

// A mandatory attribute of a standard header entity that files commonly leave unset ("$") and that the writer writes
// back unset when the model's header leaves it so: FILE_NAME's authorization. The reader does not report it; every
// other mandatory header attribute written "$" is a read problem. entity in capitals, attribute as the schema names it.
inline bool HeaderValueMayStayUnset(std::string_view entity, std::string_view attribute) {
  return entity == "FILE_NAME" && attribute == "authorization";
}

// Below this many instances a model is merged, resolved and written on the calling thread alone.
constexpr std::size_t kParallelInstances = 50000;

inline double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Problems met while reading or writing, kept with their severities.
constexpr std::size_t kKeptIssues = 200;

inline std::string IssueLine(const ReadIssue& issue) {
  std::string line;
  if (issue.line != 0) line += std::string("Line ") + std::to_string(issue.line);
  if (issue.id != 0) line += (line.empty() ? "#" : ", #") + std::to_string(issue.id);
  if (!issue.headerEntity.empty()) line += (line.empty() ? "" : ", ") + issue.headerEntity;
  if (!line.empty()) line += ": ";
  return line + issue.message;
}

inline void Summarize(const IssueList& issues, ErrorDescriptor& error, const std::string& what) {
  error.severity(static_cast<Severity>(std::min<int>(issues.Worst(), error.severity())));
  if (issues.Empty()) return;
  std::string detail;
  for (const ReadIssue& issue : issues.Items()) detail += IssueLine(issue) + "\n";
  if (issues.Count() > issues.Items().size()) {
    detail += std::string("... and ") + std::to_string(issues.Count() - issues.Items().size()) + " more problems\n";
  }
  error.AppendToDetailMsg(detail);
  if (error.UserMsg().empty()) {
    error.UserMsg(what + std::string(": ") + std::to_string(issues.Count()) +
                  (issues.Count() == 1 ? " problem" : " problems") +
                  "; the first: " + IssueLine(issues.Items().front()));
  }
}

}  // namespace SDAI
