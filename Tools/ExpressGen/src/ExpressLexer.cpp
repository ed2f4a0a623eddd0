// EXPRESS tokenizer: "(* *)" remarks (nested) and "--" tail remarks are dropped; the first remark is kept for
// the attribution of generated files.
#include "ExpressGen/ExpressLexer.h"

#include <cctype>

namespace EXPRESSGEN {

namespace {

// Turns EXPRESS source into a token list in a single pass, choosing the kind of each token by its
// first character. Blanks and remarks are consumed before a token is started, while the line count
// is kept up for tokens and errors. The character tests cast to unsigned char, because the ctype
// functions are undefined for negative values.
bool IsWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

}  // namespace

std::vector<Token> ExpressLexer::Tokenize(std::string_view src, std::string* leadingRemark) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  int line = 1;
  bool firstRemark = true;
  const std::size_t n = src.size();
  // Reads past the end give '\0', so the lookaheads below need no bounds checks.
  auto at = [&](std::size_t k) { return k < n ? src[k] : '\0'; };
  while (i < n) {
    const char c = src[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    if (c == '(' && at(i + 1) == '*') {
      const int startLine = line;
      const std::size_t start = i + 2;
      int depth = 1;
      i += 2;
      while (i < n && depth > 0) {
        if (src[i] == '(' && at(i + 1) == '*') {
          ++depth;
          i += 2;
        } else if (src[i] == '*' && at(i + 1) == ')') {
          --depth;
          i += 2;
        } else {
          if (src[i] == '\n') ++line;
          ++i;
        }
      }
      if (depth > 0) throw ExpressError("remark without its end", startLine);
      // Kept only when no token came before it; otherwise the caller's string stays as it was. For
      // "(* a *)" start is 2 and i ends at 7, which leaves the 3 characters " a ".
      if (firstRemark && tokens.empty() && leadingRemark != nullptr) {
        *leadingRemark = std::string(src.substr(start, i - 2 - start));
      }
      firstRemark = false;
      continue;
    }
    // Stops at the newline without consuming it, so that the main loop counts the line.
    if (c == '-' && at(i + 1) == '-') {
      while (i < n && src[i] != '\n') ++i;
      continue;
    }
    Token t;
    t.line = line;
    if (IsWordStart(c)) {
      const std::size_t start = i;
      while (i < n && IsWordChar(src[i])) ++i;
      t.kind = Token::Kind::Word;
      t.text = std::string(src.substr(start, i - start));
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      const std::size_t start = i;
      while (i < n && std::isdigit(static_cast<unsigned char>(src[i]))) ++i;
      if (at(i) == '.' && std::isdigit(static_cast<unsigned char>(at(i + 1)))) {
        ++i;
        while (i < n && std::isdigit(static_cast<unsigned char>(src[i]))) ++i;
      } else if (at(i) == '.' && (at(i + 1) == 'E' || at(i + 1) == 'e' || !IsWordStart(at(i + 1)))) {
        ++i;  // "1." and "1.E-5"
      }
      // The E belongs to the number only if digits follow, with or without a sign; "2E5" is one
      // token, "2Ex" is 2 and the word Ex.
      if ((at(i) == 'E' || at(i) == 'e') &&
          (std::isdigit(static_cast<unsigned char>(at(i + 1))) ||
           ((at(i + 1) == '-' || at(i + 1) == '+') && std::isdigit(static_cast<unsigned char>(at(i + 2)))))) {
        i += 2;
        while (i < n && std::isdigit(static_cast<unsigned char>(src[i]))) ++i;
      }
      t.kind = Token::Kind::Number;
      t.text = std::string(src.substr(start, i - start));
    } else if (c == '\'') {
      ++i;
      std::string text;
      for (;;) {
        if (i >= n) throw ExpressError("string without its closing quote", t.line);
        if (src[i] == '\'') {
          // A doubled quote stands for one quote: 'it''s' gives it's.
          if (at(i + 1) == '\'') {
            text += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        if (src[i] == '\n') ++line;
        text += src[i++];
      }
      t.kind = Token::Kind::String;
      t.text = std::move(text);
    } else if (c == '"') {
      // The text between the quotes is kept as written, not decoded.
      const std::size_t start = ++i;
      while (i < n && src[i] != '"') ++i;
      if (i >= n) throw ExpressError("encoded string without its closing quote", t.line);
      t.kind = Token::Kind::String;
      t.text = std::string(src.substr(start, i - start));
      ++i;
    } else if (c == '%') {
      // The percent sign stays in the text, so "%101" remains distinct from the number 101.
      const std::size_t start = i++;
      while (i < n && (src[i] == '0' || src[i] == '1')) ++i;
      t.kind = Token::Kind::Number;
      t.text = std::string(src.substr(start, i - start));
    } else {
      // The first match wins, so longer symbols must precede their prefixes: with ":=" ahead of
      // ":=:", the latter would split in two.
      static const char* const kLong[] = {":<>:", ":=:", ":=", "<*", "<=", ">=", "<>", "||", "**"};
      t.kind = Token::Kind::Symbol;
      for (const char* s : kLong) {
        if (src.substr(i).starts_with(s)) {
          t.text = s;
          break;
        }
      }
      // Any other character becomes a symbol of its own, not an error.
      if (t.text.empty()) t.text = std::string(1, c);
      i += t.text.size();
    }
    tokens.push_back(std::move(t));
  }
  // The list closes with an End token carrying the last line, so it is never empty, even for empty
  // source.
  Token end;
  end.line = line;
  tokens.push_back(end);
  return tokens;
}

}  // namespace EXPRESSGEN
