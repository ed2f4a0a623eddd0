// Splits EXPRESS source into tokens: words, numbers, strings and symbols, with remarks removed.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace EXPRESSGEN {

struct Token {
  enum class Kind { Word, Number, String, Symbol, End };
  Kind kind = Kind::End;
  std::string text;  // words as written; symbols such as "(", ":=", "<*"
  int line = 0;
};

// A fault in the source, with its line.
class ExpressError : public std::runtime_error {
 public:
  ExpressError(const std::string& what, int line) : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

class ExpressLexer {
 public:
  // Tokenizes the whole source; throws ExpressError on an unterminated remark or string.
  static std::vector<Token> Tokenize(std::string_view source, std::string* leadingRemark = nullptr);
};

}  // namespace EXPRESSGEN
