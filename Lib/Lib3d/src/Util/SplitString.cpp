// Splitting a narrow text at a separator.
#include "Lib3d/Util/SplitString.h"

#include <string_view>

#include "Lib3d/Base/Assert.h"

namespace {

// White space as the C library's test has it in the C locale, whatever the process locale is.
std::string_view TrimBlanks(std::string_view s) {
  constexpr std::string_view kBlanks = " \t\n\v\f\r";
  const size_t first = s.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(kBlanks);
  return s.substr(first, last - first + 1);
}

}  // namespace

void SplitString(std::vector<CStringA>& out, const CStringA& text, const CStringA& sep, bool dropEmpty) {
  GE3D_ASSERT(!sep.IsEmpty());
  out.clear();
  // With the separator appended, every piece, the last included, ends at a separator.
  const std::string all = text.Str() + sep.Str();
  const std::string_view view(all);
  size_t pos = 0;
  for (;;) {
    const size_t next = view.find(sep.View(), pos);
    if (next == std::string_view::npos) break;
    const std::string_view piece = TrimBlanks(view.substr(pos, next - pos));
    if (!(dropEmpty && piece.empty())) out.emplace_back(std::string(piece));
    pos = next + sep.View().size();
  }
}

std::vector<CStringA> SplitString(const CStringA& text, const CStringA& sep, bool dropEmpty) {
  std::vector<CStringA> out;
  SplitString(out, text, sep, dropEmpty);
  return out;
}
