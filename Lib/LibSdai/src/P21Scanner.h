// Reader of the ISO 10303-21 text form: tokens, whitespace and comments, and whole instances parsed into raw
// values with an explicit stack, so that hostile nesting cannot exhaust the call stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Arena.h"
#include "LibSdai/RawValue.h"
#include "LibSdai/ReadIssue.h"

namespace SDAI {

class P21Scanner {
 public:
  // Lists nested deeper than this are refused (no schema nests more than a few levels).
  static constexpr std::size_t kMaxDepth = 64;
  // A list inside a value that holds at least this many numbers, all integers or all reals, alone or in inner
  // lists, is read as packed numbers (RawKind::Packed). Two numbers packed take 32 bytes, as nodes 48; a point's
  // three take 40 instead of 72.
  static constexpr std::size_t kPackedMinimum = 2;

  enum class Result {
    Instance,  // an instance (or header entity) was read into the output
    Skipped,   // a malformed instance was reported and skipped up to its ';'
    EndSec,    // "ENDSEC;" was read
    End        // the text ended
  };

  // Scans text from position pos. Raw values are built in scratch (texts point into the text); problems go to
  // issues with lines counted from pos.
  P21Scanner(std::string_view text, std::size_t pos, Arena& scratch, IssueList& issues);

  // Data section: "#id=NAME(...);", "#id=(A(...)B(...));" or "ENDSEC;".
  Result NextInstance(RawInstance& out);
  // Header section: "NAME(...);" or "ENDSEC;".
  Result NextHeaderEntity(RawInstance& out);
  // One parameter value alone (the text of an attribute value); false with an issue when malformed.
  bool ReadValue(RawValue& out);

  // Skips whitespace and comments.
  void SkipSpace();
  // Reads the keyword at the position (letters, digits, '_' and '-'); empty when there is none.
  std::string_view ReadKeyword();
  // Skips whitespace, then consumes c when it is next.
  bool Accept(char c);
  // Skips to just after the next ';' outside strings and comments (or to the end).
  void SkipStatement();

  std::size_t Pos() const { return static_cast<std::size_t>(m_p - m_begin); }
  std::uint64_t Lines() const { return m_lines; }
  bool AtEnd() const { return m_p >= m_end; }
  char Peek() const { return m_p < m_end ? *m_p : '\0'; }
  // Moves the position (lines are not recounted).
  void Seek(std::size_t pos) { m_p = m_begin + pos; }
  // Texts of issues that concern no instance are reported with this id (0 by default).
  IssueList& Issues() { return m_issues; }
  // Where packed numbers go instead of scratch: the arena of the model they are read for, which then uses them in
  // place (null: scratch).
  void SetLastingArena(Arena* arena) { m_lasting = arena; }

 private:
  struct Frame {
    std::size_t base;
    const char* name;
    std::uint32_t nameLength;
    bool typed;
  };

  Result ReadInstance(RawInstance& out);
  Result ReadEntityBody(RawInstance& out, bool header);
  // NAME(...): the name, then the list of parameters; what and named word the messages.
  bool ReadNamedList(std::string_view& name, RawValue& params, const char* what, const char* named);
  bool ParseList(RawValue& out);
  // At '(': reads a list of numbers or of lists of numbers as packed numbers; false, with nothing read, when the
  // list has another shape or too few numbers (the general parser then reads it and reports what is wrong).
  bool TryPackedList(RawValue& out);
  bool ParseScalar(RawValue& out);
  bool ScanString(RawValue& out);
  bool ScanBinary(RawValue& out);
  bool ScanEnum(RawValue& out);
  bool ScanNumber(RawValue& out);
  bool ScanId(std::uint64_t& id);
  RawValue FinishFrame(const Frame& frame);
  void Fail(std::string message);
  void Note(int severity, std::string message);

  const char* m_begin;
  const char* m_p;
  const char* m_end;
  std::uint64_t m_lines = 0;
  Arena& m_scratch;
  Arena* m_lasting = nullptr;
  IssueList& m_issues;
  std::vector<RawValue> m_values;
  std::vector<Frame> m_frames;
  // The instance being read, for the texts of issues.
  std::uint64_t m_currentId = 0;
  std::uint64_t m_currentLine = 0;
  bool m_failed = false;
};

}  // namespace SDAI
