// The system's text type: CString holds wide text (wchar_t), CStringA narrow UTF-8 bytes.
//
// The member set follows the Windows string class that the rest of the system was written against.
// Indices and lengths are int. Construction from the other width converts through UTF-8.
#pragma once

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "LibPlatform/Format.h"
#include "LibPlatform/TextConv.h"

// Wraps one std::basic_string, m_s, in an interface with int indices, where a search that finds
// nothing gives -1. Text of the other width is converted in AssignOther on its way in, so
// everything after that works on a single character type. The editing and trimming methods change
// m_s in place, while Left, Right, Mid, the Span methods and Tokenize return new strings.
// Formatting packs its arguments into an array and leaves the work to FormatText. Callers that
// write through GetBuffer must call ReleaseBuffer afterwards to set the real length.
template <class Ch>
class CStringT {
 public:
  using XCHAR = Ch;
  using YCHAR = std::conditional_t<std::is_same_v<Ch, wchar_t>, char, wchar_t>;
  using StringType = std::basic_string<Ch>;

  CStringT() = default;
  CStringT(const CStringT&) = default;
  CStringT(CStringT&&) noexcept = default;
  CStringT& operator=(const CStringT&) = default;
  CStringT& operator=(CStringT&&) noexcept = default;

  // Null gives an empty string; std::basic_string itself must not be built from a null pointer.
  CStringT(const Ch* text) : m_s(text ? text : Empty_()) {}
  // Exactly length characters are read, NULs included, so text must have that many. A negative
  // length counts as 0.
  CStringT(const Ch* text, int length) : m_s(text ? StringType(text, static_cast<size_t>(std::max(length, 0))) : StringType()) {}
  // Explicit, so a lone character never turns into a string by implicit conversion. A negative
  // repeat gives an empty string.
  explicit CStringT(Ch c, int repeat = 1) : m_s(static_cast<size_t>(std::max(repeat, 0)), c) {}
  CStringT(const StringType& s) : m_s(s) {}
  CStringT(StringType&& s) noexcept : m_s(std::move(s)) {}
  explicit CStringT(std::basic_string_view<Ch> s) : m_s(s) {}
  // Text of the other width, converted (narrow text is UTF-8).
  CStringT(const YCHAR* text) { AssignOther(text ? std::basic_string_view<YCHAR>(text) : std::basic_string_view<YCHAR>()); }
  CStringT(const CStringT<YCHAR>& other) { AssignOther(other.View()); }
  CStringT(const std::basic_string<YCHAR>& other) { AssignOther(other); }

  CStringT& operator=(const Ch* text) {
    m_s = text ? text : Empty_();
    return *this;
  }
  CStringT& operator=(const YCHAR* text) {
    AssignOther(text ? std::basic_string_view<YCHAR>(text) : std::basic_string_view<YCHAR>());
    return *this;
  }
  CStringT& operator=(const CStringT<YCHAR>& other) {
    AssignOther(other.View());
    return *this;
  }
  // The result has length 1 even when c is NUL.
  CStringT& operator=(Ch c) {
    m_s.assign(1, c);
    return *this;
  }

  // Length and access
  int GetLength() const { return static_cast<int>(m_s.size()); }
  bool IsEmpty() const { return m_s.empty(); }
  void Empty() { m_s.clear(); }
  const Ch* GetString() const { return m_s.c_str(); }
  // The pointer holds only until the string is changed or destroyed; one taken from a temporary
  // ends with the full expression.
  operator const Ch*() const { return m_s.c_str(); }
  // at() throws std::out_of_range for an index outside the text. A negative index becomes a huge
  // size_t and throws too, and so does i == GetLength().
  Ch GetAt(int i) const { return m_s.at(static_cast<size_t>(i)); }
  void SetAt(int i, Ch c) { m_s.at(static_cast<size_t>(i)) = c; }
  Ch operator[](int i) const { return GetAt(i); }
  const StringType& Str() const { return m_s; }
  StringType& Str() { return m_s; }
  std::basic_string_view<Ch> View() const { return m_s; }

  // Buffer access: GetBuffer gives at least minLength writable characters; ReleaseBuffer sets the length
  // (to the first NUL when newLength is -1).
  Ch* GetBuffer(int minLength = 0) {
    // Growing changes the length as well: "ab" after GetBuffer(10) has length 10, filled up with
    // NULs, until ReleaseBuffer cuts it back. A smaller minLength never shortens the text.
    if (minLength > GetLength()) m_s.resize(static_cast<size_t>(minLength));
    return m_s.data();
  }
  // Unlike GetBuffer, this also cuts a longer text down to length.
  Ch* GetBufferSetLength(int length) {
    m_s.resize(static_cast<size_t>(std::max(length, 0)));
    return m_s.data();
  }
  void ReleaseBuffer(int newLength = -1) {
    if (newLength < 0) {
      // The scan always ends, because c_str() is NUL-terminated even when the caller filled the
      // whole buffer.
      m_s.resize(std::char_traits<Ch>::length(m_s.c_str()));
    } else {
      m_s.resize(static_cast<size_t>(newLength));
    }
  }

  // Pieces
  CStringT Left(int count) const { return CStringT(m_s.substr(0, static_cast<size_t>(std::clamp(count, 0, GetLength())))); }
  CStringT Right(int count) const {
    const int c = std::clamp(count, 0, GetLength());
    return CStringT(m_s.substr(static_cast<size_t>(GetLength() - c)));
  }
  CStringT Mid(int first) const { return Mid(first, GetLength()); }
  CStringT Mid(int first, int count) const {
    // A negative first moves to 0 without shortening count: Mid(-2, 3) of "abcdef" is "abc".
    first = std::max(first, 0);
    count = std::max(count, 0);
    // substr throws when its start lies past the end, so such a start is answered here with an
    // empty string.
    if (first >= GetLength()) return CStringT();
    return CStringT(m_s.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
  }
  CStringT SpanIncluding(const Ch* set) const {
    // When every character is in the set, n is npos and substr returns the whole text. An empty or
    // null set gives an empty result.
    const size_t n = m_s.find_first_not_of(set ? set : Empty_());
    return CStringT(m_s.substr(0, n));
  }
  CStringT SpanExcluding(const Ch* set) const {
    // With no hit, or with an empty or null set, n is npos and the whole text is returned.
    const size_t n = m_s.find_first_of(set ? set : Empty_());
    return CStringT(m_s.substr(0, n));
  }

  // Searching: indices or -1.
  int Find(Ch c, int start = 0) const {
    if (start < 0 || start > GetLength()) return -1;
    return ToIndex(m_s.find(c, static_cast<size_t>(start)));
  }
  int Find(const Ch* sub, int start = 0) const {
    // start may equal the length: an empty sub is then found there, so Find("", 3) in "abc" gives
    // 3.
    if (!sub || start < 0 || start > GetLength()) return -1;
    return ToIndex(m_s.find(sub, static_cast<size_t>(start)));
  }
  int ReverseFind(Ch c) const { return ToIndex(m_s.rfind(c)); }
  int FindOneOf(const Ch* set) const { return ToIndex(m_s.find_first_of(set ? set : Empty_())); }

  // Editing
  int Replace(Ch oldChar, Ch newChar) {
    int count = 0;
    for (auto& c : m_s)
      if (c == oldChar) c = newChar, ++count;
    return count;
  }
  int Replace(const Ch* oldText, const Ch* newText) {
    // An empty oldText would match at every position without moving pos forward, and the loop
    // below would never end.
    if (!oldText || !*oldText) return 0;
    const StringType from(oldText);
    const StringType to(newText ? newText : Empty_());
    int count = 0;
    // The result is built apart from m_s, so inserted text is not searched again: replacing "a" by
    // "aa" in "aba" gives "aabaa" and returns 2.
    StringType result;
    size_t pos = 0;
    for (;;) {
      const size_t hit = m_s.find(from, pos);
      if (hit == StringType::npos) break;
      result.append(m_s, pos, hit - pos);
      result.append(to);
      pos = hit + from.size();
      ++count;
    }
    if (count == 0) return 0;
    // Copies what follows the last hit.
    result.append(m_s, pos, StringType::npos);
    m_s.swap(result);
    return count;
  }
  int Remove(Ch c) {
    const auto before = m_s.size();
    m_s.erase(std::remove(m_s.begin(), m_s.end(), c), m_s.end());
    return static_cast<int>(before - m_s.size());
  }
  int Insert(int index, Ch c) {
    // The index is clamped, so one past the end appends and a negative one inserts at the front.
    m_s.insert(static_cast<size_t>(std::clamp(index, 0, GetLength())), 1, c);
    return GetLength();
  }
  int Insert(int index, const Ch* text) {
    if (text) m_s.insert(static_cast<size_t>(std::clamp(index, 0, GetLength())), text);
    return GetLength();
  }
  int Delete(int index, int count = 1) {
    index = std::max(index, 0);
    // erase limits count to what is left. A negative index has become 0 by now, so Delete(-1, 2)
    // on "abcd" leaves "cd". The new length is returned whether or not anything was removed.
    if (count > 0 && index < GetLength()) m_s.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
  }
  void Truncate(int length) {
    // Only ever shortens; resize with a larger length would pad the text with NULs.
    if (length >= 0 && length < GetLength()) m_s.resize(static_cast<size_t>(length));
  }

  CStringT& TrimLeft() {
    size_t i = 0;
    while (i < m_s.size() && IsSpace(m_s[i])) ++i;
    m_s.erase(0, i);
    return *this;
  }
  CStringT& TrimRight() {
    size_t n = m_s.size();
    while (n > 0 && IsSpace(m_s[n - 1])) --n;
    m_s.resize(n);
    return *this;
  }
  CStringT& Trim() { return TrimRight().TrimLeft(); }
  CStringT& TrimLeft(Ch c) {
    // The set is NUL-terminated, so a c of 0 makes an empty set and nothing is trimmed.
    const Ch set[2] = {c, 0};
    return TrimLeft(set);
  }
  CStringT& TrimRight(Ch c) {
    const Ch set[2] = {c, 0};
    return TrimRight(set);
  }
  CStringT& Trim(Ch c) { return TrimRight(c).TrimLeft(c); }
  CStringT& TrimLeft(const Ch* set) {
    const size_t i = m_s.find_first_not_of(set ? set : Empty_());
    // npos means that no character outside the set exists, so the whole text goes.
    m_s.erase(0, i == StringType::npos ? m_s.size() : i);
    return *this;
  }
  CStringT& TrimRight(const Ch* set) {
    const size_t i = m_s.find_last_not_of(set ? set : Empty_());
    // i is the last character to keep: "a--" trimmed of "-" has i = 0 and is resized to 1.
    m_s.resize(i == StringType::npos ? 0 : i + 1);
    return *this;
  }
  CStringT& Trim(const Ch* set) { return TrimRight(set).TrimLeft(set); }

  CStringT& MakeUpper() {
    for (auto& c : m_s) c = ToUpper(c);
    return *this;
  }
  CStringT& MakeLower() {
    for (auto& c : m_s) c = ToLower(c);
    return *this;
  }
  CStringT& MakeReverse() {
    std::reverse(m_s.begin(), m_s.end());
    return *this;
  }

  // Comparison: <0, 0 or >0.
  int Compare(const Ch* other) const {
    const int r = m_s.compare(other ? other : Empty_());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
  }
  int CompareNoCase(const Ch* other) const {
    const Ch* a = m_s.c_str();
    const Ch* b = other ? other : Empty_();
    for (;; ++a, ++b) {
      const auto ca = ToLower(*a);
      const auto cb = ToLower(*b);
      if (ca != cb) return ca < cb ? -1 : 1;
      // Both texts ended together. If one ends earlier, its NUL differs from the other's character
      // above: "ab" against "ABC" compares 0 with 'c' and gives -1.
      if (ca == 0) return 0;
    }
  }

  // The next token after start, skipping leading delimiters; start becomes -1 after the last token.
  CStringT Tokenize(const Ch* delimiters, int& start) const {
    // A start of -1 from an earlier call stays -1, so further calls keep returning an empty
    // string.
    if (start < 0) return CStringT();
    const StringType delims(delimiters ? delimiters : Empty_());
    if (start >= GetLength()) {
      start = -1;
      return CStringT();
    }
    size_t p = m_s.find_first_not_of(delims, static_cast<size_t>(start));
    if (p == StringType::npos) {
      start = -1;
      return CStringT();
    }
    size_t e = m_s.find_first_of(delims, p);
    if (e == StringType::npos) e = m_s.size();
    // Steps over the delimiter. For "ab,c" split at ",", start goes to 3 after "ab" and to 5 after
    // "c"; only the next call sets -1 and returns an empty string. Test start after each call,
    // before using the token.
    start = static_cast<int>(e + 1);
    return CStringT(m_s.substr(p, e - p));
  }

  // printf-style formatting (see LibPlatform/Format.h for the conversions).
  template <class... A>
  void Format(const Ch* format, const A&... args) {
    using PLATFORM::MakeFormatArg;
    // The extra element keeps the array from having size zero when there are no arguments; the
    // span below leaves it out.
    const PLATFORM::FormatArg list[] = {MakeFormatArg(args)..., PLATFORM::FormatArg{}};
    // The new text is complete before m_s is assigned, so an argument may be this very string.
    m_s = PLATFORM::FormatText(std::basic_string_view<Ch>(format ? format : Empty_()),
                               std::span<const PLATFORM::FormatArg>(list, sizeof...(A)));
  }
  template <class... A>
  void AppendFormat(const Ch* format, const A&... args) {
    using PLATFORM::MakeFormatArg;
    const PLATFORM::FormatArg list[] = {MakeFormatArg(args)..., PLATFORM::FormatArg{}};
    m_s += PLATFORM::FormatText(std::basic_string_view<Ch>(format ? format : Empty_()),
                                std::span<const PLATFORM::FormatArg>(list, sizeof...(A)));
  }
  // A format from data (a message definition) with an argument list built at run time.
  void FormatV(const Ch* format, std::span<const PLATFORM::FormatArg> args) {
    m_s = PLATFORM::FormatText(std::basic_string_view<Ch>(format ? format : Empty_()), args);
  }

  CStringT& operator+=(const CStringT& other) {
    m_s += other.m_s;
    return *this;
  }
  CStringT& operator+=(const Ch* other) {
    if (other) m_s += other;
    return *this;
  }
  CStringT& operator+=(Ch c) {
    m_s += c;
    return *this;
  }
  CStringT& operator+=(const YCHAR* other) { return *this += CStringT(other); }

  friend CStringT operator+(const CStringT& a, const CStringT& b) {
    CStringT r(a);
    r.m_s += b.m_s;
    return r;
  }
  friend CStringT operator+(const CStringT& a, const Ch* b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(const Ch* a, const CStringT& b) {
    CStringT r(a);
    r += b;
    return r;
  }
  // Without this overload, string + character would convert the string to a pointer and do pointer
  // arithmetic.
  friend CStringT operator+(const CStringT& a, Ch b) {
    CStringT r(a);
    r += b;
    return r;
  }
  friend CStringT operator+(Ch a, const CStringT& b) {
    CStringT r(a);
    r += b;
    return r;
  }

  // Compares the full lengths, embedded NULs included, whereas the pointer overloads read the
  // other text only up to its first NUL.
  friend bool operator==(const CStringT& a, const CStringT& b) { return a.m_s == b.m_s; }
  // Matches a pointer operand exactly; otherwise the implicit conversion to const Ch* would bring
  // in the built-in comparison of addresses as a rival.
  friend bool operator==(const CStringT& a, const Ch* b) { return a.m_s == (b ? b : Empty_()); }
  friend bool operator<(const CStringT& a, const CStringT& b) { return a.m_s < b.m_s; }
  friend bool operator<(const CStringT& a, const Ch* b) { return a.m_s < (b ? b : Empty_()); }
  friend bool operator<(const Ch* a, const CStringT& b) { return (a ? a : Empty_()) < b.m_s; }
  friend bool operator>(const CStringT& a, const CStringT& b) { return b < a; }
  friend bool operator>(const CStringT& a, const Ch* b) { return a.m_s > (b ? b : Empty_()); }
  friend bool operator<=(const CStringT& a, const CStringT& b) { return !(b < a); }
  friend bool operator>=(const CStringT& a, const CStringT& b) { return !(a < b); }

  // Format finds this friend through its argument's type, next to the overloads its
  // using-declaration brings in.
  friend PLATFORM::FormatArg MakeFormatArg(const CStringT& s) { return PLATFORM::MakeFormatArg(s.View()); }

 private:
  // A typed array serves both widths, where a literal would need a different prefix for each.
  static const Ch* Empty_() {
    static const Ch empty[1] = {0};
    return empty;
  }
  static int ToIndex(size_t pos) { return pos == StringType::npos ? -1 : static_cast<int>(pos); }
  // Wide text follows the C locale. Narrow text knows six ASCII characters only, so bytes of a
  // multi-byte UTF-8 character never count as space.
  static bool IsSpace(Ch c) {
    if constexpr (std::is_same_v<Ch, wchar_t>)
      return std::iswspace(static_cast<wint_t>(c)) != 0;
    else
      return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
  }
  // Narrow text changes ASCII letters only and leaves other UTF-8 bytes alone; wide text goes
  // through towupper and the C locale. One unit maps to one unit, so the length stays the same.
  static Ch ToUpper(Ch c) {
    if constexpr (std::is_same_v<Ch, wchar_t>)
      return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    else
      return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  static Ch ToLower(Ch c) {
    if constexpr (std::is_same_v<Ch, wchar_t>)
      return static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
    else
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  void AssignOther(std::basic_string_view<YCHAR> other) {
    if constexpr (std::is_same_v<Ch, wchar_t>)
      m_s = PLATFORM::Utf8ToWide(other);
    else
      m_s = PLATFORM::WideToUtf8(other);
  }

  // May hold embedded NULs. Lengths count units of Ch, so in narrow text they are bytes, not
  // characters.
  StringType m_s;
};

using CString = CStringT<wchar_t>;
using CStringA = CStringT<char>;
using CStringW = CString;

template <class Ch>
struct std::hash<CStringT<Ch>> {
  // Hashes the full view, the same content operator== compares, so equal strings have equal
  // hashes.
  size_t operator()(const CStringT<Ch>& s) const noexcept { return std::hash<std::basic_string_view<Ch>>()(s.View()); }
};
