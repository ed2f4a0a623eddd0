// Reader of the ISO 10303-21 text form: tokens, whitespace, comments and whole instances.
#include "P21Scanner.h"

#include <charconv>
#include <cstring>

#include "LibSdai/PackedNumbers.h"

namespace SDAI {

namespace {

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }
inline bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
// The hyphen counts only after the first character: ReadKeyword starts a word with a letter, an
// underscore or '!'. ScanEnum does not use this test, so a hyphen ends an enumeration name.
inline bool IsKeywordChar(char c) { return IsLetter(c) || IsDigit(c) || c == '-'; }
inline bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Makes a character printable for a message: 'a' is shown between apostrophes, a byte such as C3
// as 0xC3. The casts to unsigned matter where char is signed, since bytes from 0x80 up would be
// negative and pass the first comparison for the wrong reason.
std::string Quote(char c) {
  if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) {
    char buf[8];
    static const char* const kHex = "0123456789ABCDEF";
    buf[0] = '0';
    buf[1] = 'x';
    buf[2] = kHex[(static_cast<unsigned char>(c) >> 4) & 15];
    buf[3] = kHex[static_cast<unsigned char>(c) & 15];
    return std::string(buf, 4);
  }
  return std::string("'") + c + "'";
}

// The end of the number that begins at p (a sign, digits, a decimal point and digits, an exponent with digits);
// null when no digit follows the sign. real tells whether it is a real number.
const char* NumberEnd(const char* p, const char* end, bool& real) {
  if (p < end && (*p == '+' || *p == '-')) ++p;
  const char* digits = p;
  while (p < end && IsDigit(*p)) ++p;
  // Only the digits before the point count here, so ".5" and "-.5" are no numbers. real is left
  // untouched on this path.
  if (p == digits) return nullptr;
  real = false;
  if (p < end && *p == '.') {
    real = true;
    ++p;
    while (p < end && IsDigit(*p)) ++p;
  }
  if (p < end && (*p == 'E' || *p == 'e')) {
    // The exponent is taken only when a digit follows it. In "2E3" the end moves past the 3 and
    // the number is real; in "2E+" the end stays after the 2, the number stays an integer, and the
    // caller meets the "E+" as the next text.
    const char* e = p + 1;
    if (e < end && (*e == '+' || *e == '-')) ++e;
    if (e < end && IsDigit(*e)) {
      real = true;
      while (e < end && IsDigit(*e)) ++e;
      p = e;
    }
  }
  return p;
}

}  // namespace

// A pos beyond the text is clamped to its end, so the first read finds nothing instead of pointing
// outside. The text is not copied: names, strings and numbers handed out mostly point into it, so
// it has to outlive them.
P21Scanner::P21Scanner(std::string_view text, std::size_t pos, Arena& scratch, IssueList& issues)
    : m_begin(text.data()),
      m_p(text.data() + (pos < text.size() ? pos : text.size())),
      m_end(text.data() + text.size()),
      m_scratch(scratch),
      m_issues(issues) {
  m_values.reserve(256);
  // ParseList refuses to open a frame once kMaxDepth are open, so this vector does not grow again
  // while lists are parsed.
  m_frames.reserve(kMaxDepth + 1);
}

// Reports why the current instance cannot be read. It does not move the position: callers return
// false or Skipped, and the instance readers then call SkipStatement. ReadInstance,
// NextHeaderEntity and ReadValue clear m_failed when they start.
void P21Scanner::Fail(std::string message) {
  if (m_failed) return;  // one message per instance: the first is the cause, the rest follow from it
  m_failed = true;
  m_issues.Add(IssueSeverity::kInputError, m_currentId, m_lines + 1, std::move(message));
}

// Reports without setting m_failed, so the instance is still delivered and a later Fail is still
// heard.
void P21Scanner::Note(int severity, std::string message) {
  m_issues.Add(severity, m_currentId, m_lines + 1, std::move(message));
}

// Passes blanks, comments and control characters before a token. Line breaks are counted here and
// wherever else text is consumed, because m_lines + 1 is the line number given in messages.
void P21Scanner::SkipSpace() {
  const char* p = m_p;
  while (p < m_end) {
    const char c = *p;
    if (c == ' ' || c == '\t' || c == '\r') {
      ++p;
    } else if (c == '\n') {
      ++m_lines;
      ++p;
    } else if (c == '/' && p + 1 < m_end && p[1] == '*') {
      const std::uint64_t startLine = m_lines;
      p += 2;
      for (;;) {
        if (p + 1 >= m_end) {
          if (p < m_end && *p == '\n') ++m_lines;
          p = m_end;
          m_issues.Add(IssueSeverity::kInputError, m_currentId, startLine + 1, "A comment is not closed with '*/'");
          break;
        }
        if (*p == '*' && p[1] == '/') {
          p += 2;
          break;
        }
        if (*p == '\n') ++m_lines;
        ++p;
      }
    } else if (c == '\0') {
      // No exchange file holds NUL bytes: a file cut short by a crash, or overwritten with zeros, shows them. They
      // are passed over as blanks, and each run of them is reported once.
      while (p < m_end && *p == '\0') ++p;
      m_issues.Add(IssueSeverity::kWarning, m_currentId, m_lines + 1, "NUL bytes stand in the file (passed over)");
    } else if (static_cast<unsigned char>(c) < 0x20) {
      ++p;  // other control characters count as blanks
    } else {
      break;
    }
  }
  m_p = p;
}

// Blanks before c are passed even when the answer is false, so a caller's next look at the
// position is at a token or the end.
bool P21Scanner::Accept(char c) {
  SkipSpace();
  if (m_p < m_end && *m_p == c) {
    ++m_p;
    return true;
  }
  return false;
}

// Does not skip blanks first. When no word starts here the result is empty and the position is
// unchanged, which callers use to tell a word from other text. The view points into the input
// text.
std::string_view P21Scanner::ReadKeyword() {
  const char* start = m_p;
  if (m_p < m_end && (IsLetter(*m_p) || *m_p == '!')) {
    ++m_p;
    while (m_p < m_end && IsKeywordChar(*m_p)) ++m_p;
  }
  return {start, static_cast<std::size_t>(m_p - start)};
}

// Recovery after a failed instance: moves past the next ';' so that reading can resume with what
// follows. Semicolons in strings and comments do not count; in "'a;b');" the one after the
// parenthesis ends the statement. It reports nothing, and without a closing ';' it goes to the end
// of the text.
void P21Scanner::SkipStatement() {
  const char* p = m_p;
  while (p < m_end) {
    const char c = *p;
    if (c == ';') {
      m_p = p + 1;
      return;
    }
    if (c == '\n') {
      ++m_lines;
      ++p;
    } else if (c == '\'') {
      ++p;
      while (p < m_end) {
        if (*p == '\'') {
          // A doubled apostrophe is one apostrophe of the text and does not end the string.
          if (p + 1 < m_end && p[1] == '\'') {
            p += 2;
            continue;
          }
          break;
        }
        if (*p == '\n') ++m_lines;
        ++p;
      }
      if (p < m_end) ++p;
    } else if (c == '/' && p + 1 < m_end && p[1] == '*') {
      p += 2;
      while (p + 1 < m_end && !(*p == '*' && p[1] == '/')) {
        if (*p == '\n') ++m_lines;
        ++p;
      }
      p = p + 1 < m_end ? p + 2 : m_end;
    } else {
      ++p;
    }
  }
  m_p = m_end;
}

bool P21Scanner::ScanId(std::uint64_t& id) {
  // At '#'.
  const char* start = ++m_p;
  std::uint64_t value = 0;
  while (m_p < m_end && IsDigit(*m_p)) {
    const std::uint64_t digit = static_cast<std::uint64_t>(*m_p - '0');
    // Tests before multiplying, so value cannot pass INT64_MAX, the limit because ids are kept as
    // signed numbers elsewhere. With value 922337203685477580 a next digit 7 is accepted and gives
    // exactly INT64_MAX; with 8 the quotient is one lower and the id is refused. The remaining
    // digits are then passed so that the message shows the whole id.
    if (value > (static_cast<std::uint64_t>(INT64_MAX) - digit) / 10) {
      while (m_p < m_end && IsDigit(*m_p)) ++m_p;
      Fail(std::string("The instance id #") + std::string(start, m_p) + " is too large");
      return false;
    }
    value = value * 10 + digit;
    ++m_p;
  }
  if (m_p == start) {
    Fail("A '#' is not followed by the digits of an instance id");
    return false;
  }
  id = value;
  return true;
}

// Finds the end of the string and checks its escapes without decoding them. In 'it''s' the doubled
// apostrophe is stepped over as a pair and the last one ends the string, giving a size of 7 with
// the outer apostrophes.
bool P21Scanner::ScanString(RawValue& out) {
  // At the opening apostrophe. The text keeps both apostrophes and every escape as written.
  const char* start = m_p;
  const std::uint64_t startLine = m_lines;
  const char* p = m_p + 1;
  bool badEscape = false;
  std::size_t nuls = 0;
  for (;;) {
    if (p >= m_end) {
      m_p = m_end;
      // Added directly, not through Fail, so that the issue names the line where the string opens:
      // m_lines has already moved on to the end of the text. m_failed is set by hand to keep later
      // messages for this instance quiet.
      m_issues.Add(IssueSeverity::kInputError, m_currentId, startLine + 1, "A string is not closed with an apostrophe");
      m_failed = true;
      return false;
    }
    const char c = *p;
    if (c == '\'') {
      if (p + 1 < m_end && p[1] == '\'') {
        p += 2;
        continue;
      }
      break;
    }
    if (c == '\n') {
      ++m_lines;
    } else if (c == '\0') {
      // Only counted here; the text is copied without them below, once its full length is known.
      ++nuls;
    } else if (c == '\\' && p + 1 < m_end && p[1] == '\\') {
      p += 2;  // a backslash of the text itself: what follows it is no escape
      continue;
    } else if (c == '\\' && p + 3 < m_end && p[1] == 'X' && p[2] == '2' && p[3] == '\\') {
      // A run of UTF-16 code units: groups of four hex digits, closed by \X0\ .
      const char* q = p + 4;
      while (q + 3 < m_end && IsHexDigit(q[0]) && IsHexDigit(q[1]) && IsHexDigit(q[2]) && IsHexDigit(q[3])) q += 4;
      if (q + 3 < m_end && q[0] == '\\' && q[1] == 'X' && q[2] == '0' && q[3] == '\\') {
        p = q + 4;
        continue;
      }
      badEscape = true;
      // Scanning goes on at the first character that does not fit the run. It may be the closing
      // apostrophe, so it must not be skipped. The characters jumped over are hex digits, so no
      // line break or apostrophe is missed.
      p = q;
      continue;
    } else if (c == '\\' && p + 3 < m_end && p[1] == 'X' && p[2] == '4' && p[3] == '\\') {
      // The same for groups of eight hex digits, one code point each, also closed by \X0\.
      const char* q = p + 4;
      while (q + 7 < m_end && IsHexDigit(q[0]) && IsHexDigit(q[1]) && IsHexDigit(q[2]) && IsHexDigit(q[3]) &&
             IsHexDigit(q[4]) && IsHexDigit(q[5]) && IsHexDigit(q[6]) && IsHexDigit(q[7]))
        q += 8;
      if (q + 3 < m_end && q[0] == '\\' && q[1] == 'X' && q[2] == '0' && q[3] == '\\') {
        p = q + 4;
        continue;
      }
      badEscape = true;
      p = q;
      continue;
    }
    ++p;
  }
  m_p = p + 1;
  const std::size_t length = static_cast<std::size_t>(m_p - start);
  if (length > UINT32_MAX) {
    Fail("A string is longer than 4 GB");
    return false;
  }
  if (badEscape)
    Note(IssueSeverity::kNote, "A string holds a \\X2\\ or \\X4\\ run without its closing \\X0\\; kept as written");
  out.kind = RawKind::String;
  // Without NUL bytes the value points straight into the input; only a string that holds some is
  // copied to the scratch arena.
  out.text = start;
  out.size = static_cast<std::uint32_t>(length);
  if (nuls != 0) {
    // NUL bytes inside a string are no characters of the text any more than between instances: passed over and
    // reported as there, so that the model never holds them and no write gives them back.
    Note(IssueSeverity::kWarning, "NUL bytes stand in the file (passed over)");
    char* kept = static_cast<char*>(m_scratch.Allocate(length - nuls, 1));
    std::size_t k = 0;
    for (const char* q = start; q < m_p; ++q) {
      if (*q != '\0') kept[k++] = *q;
    }
    out.text = kept;
    out.size = static_cast<std::uint32_t>(k);
  }
  return true;
}

bool P21Scanner::ScanBinary(RawValue& out) {
  const char* start = ++m_p;
  while (m_p < m_end && IsHexDigit(*m_p)) ++m_p;
  if (m_p >= m_end || *m_p != '"') {
    Fail(m_p >= m_end ? "A binary value is not closed with '\"'" : "A binary value holds " + Quote(*m_p));
    return false;
  }
  const std::size_t length = static_cast<std::size_t>(m_p - start);
  ++m_p;
  // The length test comes first because an empty value has no first digit to check. Every hex
  // digit above '3', letters included, compares greater than '3' in ASCII. The text kept has no
  // quotes: "0FF" is stored with size 3, its first digit being the unused-bit count.
  if (length == 0 || *start > '3' || length > UINT32_MAX) {
    Fail("A binary value does not begin with the count of its unused bits (0 to 3)");
    return false;
  }
  out.kind = RawKind::Binary;
  out.text = start;
  out.size = static_cast<std::uint32_t>(length);
  return true;
}

// Keeps the name without its dots, so .T. gives the text T with size 1. The name must begin with a
// letter or underscore; "..", ".1." and a name without its second dot fail.
bool P21Scanner::ScanEnum(RawValue& out) {
  const char* start = ++m_p;
  if (m_p < m_end && IsLetter(*m_p)) {
    ++m_p;
    while (m_p < m_end && (IsLetter(*m_p) || IsDigit(*m_p))) ++m_p;
  }
  if (m_p == start || m_p >= m_end || *m_p != '.') {
    Fail("An enumeration value is not written as .NAME.");
    return false;
  }
  out.kind = RawKind::Enum;
  out.text = start;
  out.size = static_cast<std::uint32_t>(m_p - start);
  ++m_p;
  return true;
}

bool P21Scanner::ScanNumber(RawValue& out) {
  const char* start = m_p;
  bool real = false;
  const char* p = NumberEnd(start, m_end, real);
  if (p == nullptr) {
    // ParseScalar comes here only at a digit or a sign, so a missing number means a sign with no
    // digit after it. The position is put behind that sign.
    m_p = start + ((*start == '+' || *start == '-') ? 1 : 0);
    Fail("A sign is not followed by digits");
    return false;
  }
  m_p = p;
  // std::from_chars does not accept a leading '+', though the file form does; a '-' is left for it
  // to read.
  const char* first = *start == '+' ? start + 1 : start;
  out.text = start;
  out.size = static_cast<std::uint32_t>(p - start);
  if (real) {
    double value = 0;
    const auto r = std::from_chars(first, p, value);
    // Both tests are needed: ec catches values outside the type's range, such as 1E400 for a
    // double, and ptr makes sure the whole token was used. The integer branch does the same for 64
    // bits.
    if (r.ec != std::errc() || r.ptr != p) {
      Fail(std::string("The real number ") + std::string(start, p) + " is out of range");
      return false;
    }
    out.kind = RawKind::Real;
    out.real = value;
  } else {
    std::int64_t value = 0;
    const auto r = std::from_chars(first, p, value);
    if (r.ec != std::errc() || r.ptr != p) {
      Fail(std::string("The integer ") + std::string(start, p) + " is out of range");
      return false;
    }
    out.kind = RawKind::Integer;
    out.integer = value;
  }
  return true;
}

// Reads a value that opens no list. The caller has passed the blanks and checked that a character
// is left, since the first one is read unconditionally.
bool P21Scanner::ParseScalar(RawValue& out) {
  const char c = *m_p;
  switch (c) {
    case '$':
      ++m_p;
      out.kind = RawKind::Null;
      return true;
    case '*':
      ++m_p;
      out.kind = RawKind::Derived;
      return true;
    case '#': {
      std::uint64_t id = 0;
      if (!ScanId(id)) return false;
      out.kind = RawKind::Ref;
      out.ref = id;
      return true;
    }
    case '\'':
      return ScanString(out);
    case '"':
      return ScanBinary(out);
    case '.':
      return ScanEnum(out);
    default:
      if (IsDigit(c) || c == '+' || c == '-') return ScanNumber(out);
      Fail("Unexpected " + Quote(c) + " where a value should stand");
      return false;
  }
}

// Closes a list or typed value: its elements, those in m_values from frame.base on, move to the
// scratch arena and leave the stack. For a typed value size holds the length of the name, so the
// element count is not stored; ParseList has checked that it is one. An empty list gets null
// items.
RawValue P21Scanner::FinishFrame(const Frame& frame) {
  const std::size_t n = m_values.size() - frame.base;
  RawValue value;
  RawValue* items = nullptr;
  if (n > 0) {
    items = static_cast<RawValue*>(m_scratch.Allocate(n * sizeof(RawValue), alignof(RawValue)));
    std::memcpy(static_cast<void*>(items), m_values.data() + frame.base, n * sizeof(RawValue));
  }
  m_values.resize(frame.base);
  if (frame.typed) {
    value.kind = RawKind::Typed;
    value.text = frame.name;
    value.size = frame.nameLength;
  } else {
    value.kind = RawKind::List;
    value.size = static_cast<std::uint32_t>(n);
  }
  value.items = items;
  return value;
}

// Reads a long list of numbers, or a list of such lists, into one block instead of one RawValue
// per number. It works in two passes, since the block needs the counts of numbers and rows first.
// m_p and m_lines change only on success, so after false ParseList can read the same '(' in the
// general way.
bool P21Scanner::TryPackedList(RawValue& out) {
  // First the shape: blanks, numbers, commas and at most one level of inner lists, counted.
  const char* p = m_p + 1;
  std::uint64_t lines = 0;
  std::uint64_t count = 0;
  std::uint64_t rows = 0;
  int depth = 1;
  bool inner = false;  // the outer list holds lists
  bool flat = false;   // the outer list holds numbers
  bool reals = false;
  bool integers = false;
  bool expectValue = true;
  bool opened = true;  // just after '(': ')' may follow
  for (;;) {
    while (p < m_end && static_cast<unsigned char>(*p) <= ' ') {
      if (*p == '\n') ++lines;
      ++p;
    }
    if (p >= m_end) return false;
    const char c = *p;
    // A ')' is taken after a value or directly after '(', so an empty list passes but "(1,)" does
    // not. There the ')' is tried as a number below and the list is left to the general parser,
    // which reports it.
    if (c == ')' && (!expectValue || opened)) {
      ++p;
      if (depth == 1) break;
      ++rows;
      depth = 1;
      expectValue = false;
      opened = false;
      continue;
    }
    if (!expectValue) {
      if (c != ',') return false;
      ++p;
      expectValue = true;
      continue;
    }
    opened = false;
    if (c == '(') {
      // A third level, or a list after plain numbers, does not fit the block. The test on inner
      // below refuses the reverse order, a number after an inner list.
      if (depth != 1 || flat) return false;
      inner = true;
      depth = 2;
      opened = true;
      ++p;
      continue;
    }
    if (depth == 1) {
      if (inner) return false;
      flat = true;
    }
    bool real = false;
    const char* e = NumberEnd(p, m_end, real);
    if (e == nullptr) return false;
    (real ? reals : integers) = true;
    ++count;
    p = e;
    expectValue = false;
  }
  // A block holds one kind of number, so a list that mixes 1 and 2.5 is read the general way, as
  // are lists too short to be worth a block.
  if ((reals && integers) || count < kPackedMinimum || count > UINT32_MAX || rows > UINT32_MAX) return false;

  // Then the numbers.
  PackedNumbers* block =
      PackedNumbers::Make(static_cast<std::uint32_t>(rows), static_cast<std::uint32_t>(count), integers,
                          m_lasting != nullptr ? m_lasting : &m_scratch, m_lasting != nullptr);
  std::uint32_t k = 0;
  std::uint32_t r = 0;
  int level = 0;
  for (const char* q = m_p; q < p;) {
    const char c = *q;
    if (c == '(') {
      ++level;
      ++q;
    } else if (c == ')') {
      // Each row is stored as the count of numbers up to its end: ((1,2),(3,4,5)) gives the row
      // ends 2 and 5. Level 2 is reached only inside an inner list, so a flat list writes no row
      // ends.
      if (level == 2) block->RowEnds()[r++] = k;
      --level;
      ++q;
    } else if (IsDigit(c) || c == '+' || c == '-') {
      bool real = false;
      // The first pass has already accepted every number here, so the end found is not null.
      const char* e = NumberEnd(q, p, real);
      const char* first = c == '+' ? q + 1 : q;
      const auto result =
          integers ? std::from_chars(first, e, block->Ints()[k]) : std::from_chars(first, e, block->Reals()[k]);
      if (result.ec != std::errc() || result.ptr != e) return false;  // out of range: the general parser says so
      ++k;
      q = e;
    } else {
      ++q;
    }
  }
  m_p = p;
  m_lines += lines;
  out = RawValue();
  out.kind = RawKind::Packed;
  out.size = block->Elements();
  out.packed = block;
  return true;
}

// Works with its own stack instead of recursion. Reading (1,(A,...)) style nesting, m_values holds
// the elements of all open lists in a row and each frame remembers where its own begin. For
// (1,(2,3),4), when (2,3) is not packed, the inner frame has base 1; at its ')' the values 2 and 3
// are replaced by one list, and 4 follows it.
bool P21Scanner::ParseList(RawValue& out) {
  // At '('. The lists and typed values that are open are kept in m_frames, their finished elements in m_values.
  m_frames.clear();
  m_values.clear();
  // The outermost '(' gets its frame here without a try at packing, so the result is always a
  // plain List. ReadValue depends on this when it takes the single element out, and entity
  // parameters stay separate values.
  m_frames.push_back(Frame{0, nullptr, 0, false});
  ++m_p;
  bool needValue = false;  // after ','
  bool haveValue = false;  // a value was just read
  for (;;) {
    SkipSpace();
    if (m_p >= m_end) {
      Fail("The file ends inside a list of parameters");
      return false;
    }
    const char c = *m_p;
    if (c == ')') {
      const Frame frame = m_frames.back();
      // Tells "(1,)" from "()": only a comma sets needValue, so an empty list is allowed and a
      // trailing comma is not.
      if (needValue) {
        Fail("A ',' is followed by ')' instead of a value");
        return false;
      }
      // Counts only the elements of this frame, so A() and A(1,2) both fail, while A((1,2)) is
      // fine because the inner list is already one element.
      if (frame.typed && m_values.size() - frame.base != 1) {
        Fail(std::string("The typed value ") + std::string(frame.name, frame.nameLength) +
             "(...) does not hold exactly one value");
        return false;
      }
      ++m_p;
      RawValue value = FinishFrame(frame);
      m_frames.pop_back();
      if (m_frames.empty()) {
        out = value;
        return true;
      }
      // The closed list becomes one element of the list around it, and haveValue then demands a
      // ',' or ')' next.
      m_values.push_back(value);
      haveValue = true;
      continue;
    }
    if (c == ',') {
      if (!haveValue) {
        Fail("A ',' stands where a value should");
        return false;
      }
      ++m_p;
      needValue = true;
      haveValue = false;
      continue;
    }
    if (haveValue) {
      Fail("Two values are not separated by ','");
      return false;
    }
    needValue = false;
    if (c == '(') {
      RawValue packed;
      if (TryPackedList(packed)) {
        m_values.push_back(packed);
        haveValue = true;
        continue;
      }
    }
    if (c == '(' || IsLetter(c) || c == '!') {
      // The base is taken before any element of the new list is read. haveValue is false here, so
      // the new frame starts as if just after '('.
      Frame frame{m_values.size(), nullptr, 0, false};
      if (c != '(') {
        const std::string_view name = ReadKeyword();
        if (!Accept('(')) {
          Fail(std::string("The type name ") + std::string(name) + " is not followed by '('");
          return false;
        }
        frame.name = name.data();
        frame.nameLength = static_cast<std::uint32_t>(name.size());
        frame.typed = true;
      } else {
        ++m_p;
      }
      if (m_frames.size() >= kMaxDepth) {
        Fail(std::string("Lists are nested more than ") + std::to_string(kMaxDepth) + " deep");
        return false;
      }
      m_frames.push_back(frame);
      continue;
    }
    RawValue value;
    if (!ParseScalar(value)) return false;
    m_values.push_back(value);
    haveValue = true;
  }
}

// Reads a single value outside an instance. It stops right behind the value, and whatever follows
// is left to the caller.
bool P21Scanner::ReadValue(RawValue& out) {
  m_failed = false;
  SkipSpace();
  if (m_p >= m_end) {
    Fail("No value is given");
    return false;
  }
  const char c = *m_p;
  if (c == '(' || IsLetter(c) || c == '!') {
    if (c == '(') return ParseList(out);
    // A typed value: read it as the only element of a list and take it out again.
    const std::string_view name = ReadKeyword();
    SkipSpace();
    if (m_p >= m_end || *m_p != '(') {
      Fail(std::string("The type name ") + std::string(name) + " is not followed by '('");
      return false;
    }
    RawValue inner;
    if (!ParseList(inner)) return false;
    if (inner.size != 1) {
      Fail(std::string("The typed value ") + std::string(name) + "(...) does not hold exactly one value");
      return false;
    }
    out.kind = RawKind::Typed;
    out.text = name.data();
    out.size = static_cast<std::uint32_t>(name.size());
    // The element array of the inner list has exactly one entry, so it can serve as the content of
    // the typed value without a copy.
    out.items = inner.items;
    return true;
  }
  return ParseScalar(out);
}

// Reads "NAME(...)" for simple instances and partial entities. The caller must have passed the
// blanks and checked that text is left, because the message for a missing name shows the current
// character. what and named are the wordings for the two failures.
bool P21Scanner::ReadNamedList(std::string_view& name, RawValue& params, const char* what, const char* named) {
  name = ReadKeyword();
  if (name.empty()) {
    Fail("Unexpected " + Quote(*m_p) + " where " + what + " should stand");
    return false;
  }
  SkipSpace();
  if (m_p >= m_end || *m_p != '(') {
    Fail(std::string(named) + std::string(name) + " is not followed by '('");
    return false;
  }
  return ParseList(params);
}

P21Scanner::Result P21Scanner::ReadEntityBody(RawInstance& out, bool header) {
  // At the entity name or, for a complex instance, at its '('.
  SkipSpace();
  if (m_p >= m_end) {
    Fail("The file ends inside an instance");
    return Result::Skipped;
  }
  // Header entities cannot be complex, so a '(' there goes on to ReadNamedList and is reported as
  // a missing name.
  if (*m_p == '(' && !header) {
    // Complex instance: a list of partial entities "NAME(params)" without separators.
    ++m_p;
    // A vector of its own, because ParseList clears m_values for each partial entity.
    std::vector<RawValue> parts;
    for (;;) {
      SkipSpace();
      if (m_p >= m_end) {
        Fail("The file ends inside a complex instance");
        return Result::Skipped;
      }
      if (*m_p == ')') {
        ++m_p;
        break;
      }
      std::string_view name;
      RawValue params;
      if (!ReadNamedList(name, params, "the name of a partial entity", "The partial entity ")) return Result::Skipped;
      // params is local to this turn of the loop, so the part needs a copy in the arena to point
      // to. The result is a List of Typed values, each holding one List of parameters; the
      // instance's own name stays empty.
      RawValue* inner = m_scratch.New<RawValue>(params);
      RawValue part;
      part.kind = RawKind::Typed;
      part.text = name.data();
      part.size = static_cast<std::uint32_t>(name.size());
      part.items = inner;
      parts.push_back(part);
    }
    if (parts.empty()) {
      Fail("A complex instance names no entity");
      return Result::Skipped;
    }
    auto* items = static_cast<RawValue*>(m_scratch.Allocate(parts.size() * sizeof(RawValue), alignof(RawValue)));
    std::memcpy(static_cast<void*>(items), parts.data(), parts.size() * sizeof(RawValue));
    out.complex = true;
    out.name = {};
    out.params = RawValue();
    out.params.kind = RawKind::List;
    out.params.size = static_cast<std::uint32_t>(parts.size());
    out.params.items = items;
  } else {
    out.complex = false;
    if (!ReadNamedList(out.name, out.params, "an entity name", "The entity name ")) return Result::Skipped;
  }
  SkipSpace();
  if (m_p < m_end && *m_p == ';') {
    ++m_p;
  } else {
    // The instance itself is whole: keep it and go on with what follows.
    Note(IssueSeverity::kWarning, "An instance is not closed with ';'");
  }
  return Result::Instance;
}

// The id stays set while the instance is read, so that all its messages carry it, and is cleared
// on every way out.
P21Scanner::Result P21Scanner::NextInstance(RawInstance& out) {
  const Result r = ReadInstance(out);
  m_currentId = 0;  // what follows the instance is no longer its business
  return r;
}

P21Scanner::Result P21Scanner::ReadInstance(RawInstance& out) {
  m_failed = false;
  m_currentId = 0;
  SkipSpace();
  if (m_p >= m_end) return Result::End;
  // Taken after the blanks, so offset and line name the start of the instance and not the end of
  // the one before.
  out.offset = Pos();
  out.line = m_lines + 1;
  m_currentLine = m_lines;
  const char c = *m_p;
  if (c == '#') {
    std::uint64_t id = 0;
    if (!ScanId(id)) {
      SkipStatement();
      return Result::Skipped;
    }
    // Set before the checks that follow, so that their messages name the instance.
    m_currentId = id;
    out.id = id;
    if (id == 0) {
      // Ids start at #1; #0 stands for no instance wherever an id is kept, so such an instance cannot be held.
      Fail("The instance id #0 is not allowed (ids start at #1): the instance is left out");
      SkipStatement();
      return Result::Skipped;
    }
    if (!Accept('=')) {
      Fail("The instance id is not followed by '='");
      SkipStatement();
      return Result::Skipped;
    }
    const Result r = ReadEntityBody(out, false);
    // A failed body leaves the position somewhere inside the statement; this moves past its end so
    // the next call starts at a new one.
    if (r == Result::Skipped) SkipStatement();
    return r;
  }
  const char* save = m_p;
  const std::string_view word = ReadKeyword();
  if (word == "ENDSEC") {
    if (!Accept(';')) Note(IssueSeverity::kWarning, "ENDSEC is not followed by ';'");
    return Result::EndSec;
  }
  m_p = save;
  Fail(word.empty() ? "Unexpected " + Quote(c) + " where an instance '#n=' should begin"
                    : std::string("Unexpected ") + std::string(word) + " where an instance '#n=' should begin");
  SkipStatement();
  return Result::Skipped;
}

// The header counterpart of ReadInstance: entities have no "#n=" before the name, so id is 0 and
// messages carry no id.
P21Scanner::Result P21Scanner::NextHeaderEntity(RawInstance& out) {
  m_failed = false;
  m_currentId = 0;
  SkipSpace();
  if (m_p >= m_end) return Result::End;
  out.offset = Pos();
  out.line = m_lines + 1;
  out.id = 0;
  const char* save = m_p;
  const std::string_view word = ReadKeyword();
  if (word == "ENDSEC") {
    if (!Accept(';')) Note(IssueSeverity::kWarning, "ENDSEC is not followed by ';'");
    return Result::EndSec;
  }
  // ReadKeyword has consumed the entity name while looking for ENDSEC; ReadEntityBody has to read
  // it again.
  m_p = save;
  const Result r = ReadEntityBody(out, true);
  if (r == Result::Skipped) SkipStatement();
  return r;
}

}  // namespace SDAI
