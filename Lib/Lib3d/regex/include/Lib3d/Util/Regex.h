// Regular expressions (Perl syntax) over wide texts, compiled once and searched many times. Matching is bounded:
// neither a long text nor a pattern that backtracks without end can overflow the stack or run for ever; a search
// that reaches the bound fails with RegexLimitReached instead of answering.
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/CString.h"

namespace UTIL {

// A search gave up at the bound of its work or memory; the text says which pattern.
class RegexLimitReached : public GE3D::Exception {
 public:
  explicit RegexLimitReached(CString message) : GE3D::Exception(std::move(message)) {}
};

class Regex {
 public:
  // Compiles the pattern; caseless matches letters without regard to case (the pattern and the texts are used as
  // they are). A pattern that does not compile throws a CString "[<pattern>]\r\n<reason>".
  explicit Regex(const CString& pattern, bool caseless = false);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  // The first match anywhere in the text: the whole match, then each capture group (empty for a group that took
  // no part); no match gives an empty list. Throws RegexLimitReached at the bound.
  std::vector<CString> Match(const CString& text) const;
  // Whether the pattern matches anywhere in the text; throws RegexLimitReached at the bound.
  bool Search(const CString& text) const;
  const CString& GetPattern() const { return m_pattern; }

 private:
  struct Imp;
  std::unique_ptr<Imp> m_imp;
  CString m_pattern;
};

// Regex(pattern, caseless).Match(text).
std::vector<CString> RegexMatch(const CString& text, const CString& pattern, bool caseless = false);

}  // namespace UTIL
