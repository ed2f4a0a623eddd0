// Recursive-descent reader of EXPRESS declarations over the token list.
#include "ExpressGen/ExpressParser.h"

#include <cstdlib>
#include <optional>

#include "ExpressGen/ExpressLexer.h"

namespace EXPRESSGEN {

namespace {

// Turns the token list of an EXPRESS schema into a SchemaDecl. Parse runs the lexer and hands its
// tokens to a Parser, whose methods share one cursor that only moves forward: Peek looks, Next
// consumes, and the Expect methods throw an ExpressError with the line on a mismatch. ParseSchema
// picks a method by the keyword under the cursor; types and entities are kept, while algorithms,
// constants, subtype constraints and interface statements are skipped. Names are stored as written
// and not resolved here. Keywords match in either case, but the word passed for comparison must be
// in capitals.
bool Is(const Token& t, std::string_view word) {
  if (t.kind != Token::Kind::Word || t.text.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(t.text[i])) != word[i]) return false;
  }
  return true;
}

bool IsSymbol(const Token& t, std::string_view s) { return t.kind == Token::Kind::Symbol && t.text == s; }

class Parser {
 public:
  // The list must hold at least one token and close with an End token: Peek subtracts one from the
  // size, and the skipping loops stop only at their target or at End.
  explicit Parser(std::vector<Token> tokens) : m_tokens(std::move(tokens)) {}

  // Each declaration method consumes its own opening keyword, so this loop only peeks. Reading
  // stops at END_SCHEMA, and tokens after it are not looked at.
  SchemaDecl ParseSchema() {
    SchemaDecl schema;
    Expect("SCHEMA");
    schema.name = Name();
    if (IsSymbol(Peek(), ";")) Next();
    for (;;) {
      const Token& t = Peek();
      if (t.kind == Token::Kind::End) throw ExpressError("END_SCHEMA missing", t.line);
      if (Is(t, "END_SCHEMA")) break;
      if (Is(t, "TYPE")) {
        schema.types.push_back(ParseType());
      } else if (Is(t, "ENTITY")) {
        schema.entities.push_back(ParseEntity());
      } else if (Is(t, "FUNCTION") || Is(t, "PROCEDURE") || Is(t, "RULE")) {
        // The cursor must still be on the opening keyword here, because SkipAlgorithm counts it as
        // the first nesting level.
        SkipAlgorithm();
      } else if (Is(t, "CONSTANT")) {
        SkipTo("END_CONSTANT");
      } else if (Is(t, "SUBTYPE_CONSTRAINT")) {
        SkipTo("END_SUBTYPE_CONSTRAINT");
      } else if (Is(t, "USE") || Is(t, "REFERENCE")) {
        SkipStatement();
      } else {
        throw ExpressError("unexpected '" + t.text + "' in the schema", t.line);
      }
    }
    return schema;
  }

 private:
  // Looking past the end gives the last token again: with 5 tokens and m_pos at 4, Peek(1) still
  // returns token 4.
  const Token& Peek(std::size_t ahead = 0) const {
    const std::size_t k = std::min(m_pos + ahead, m_tokens.size() - 1);
    return m_tokens[k];
  }
  // Returns the token that was current before the step. At the last token the cursor stays put, so
  // a loop around Next has to test for End itself or it would spin forever.
  const Token& Next() {
    const Token& t = Peek();
    if (m_pos < m_tokens.size() - 1) ++m_pos;
    return t;
  }
  void Expect(std::string_view word) {
    const Token& t = Next();
    if (!Is(t, word)) throw ExpressError("expected " + std::string(word) + ", found '" + t.text + "'", t.line);
  }
  void ExpectSymbol(std::string_view s) {
    const Token& t = Next();
    if (!IsSymbol(t, s)) throw ExpressError("expected '" + std::string(s) + "', found '" + t.text + "'", t.line);
  }
  // Takes any word, keywords included, and keeps the case of the source; TableWriter ignores case
  // when it looks names up.
  std::string Name() {
    const Token& t = Next();
    if (t.kind != Token::Kind::Word) throw ExpressError("expected a name, found '" + t.text + "'", t.line);
    return t.text;
  }

  // Skips to just after "word ;".
  void SkipTo(std::string_view word) {
    // Nesting is not counted: the first match ends the skip. If the cursor is already on the word,
    // as ParseType may leave it, nothing is skipped before it.
    while (!Is(Peek(), word)) {
      if (Peek().kind == Token::Kind::End) throw ExpressError(std::string(word) + " missing", Peek().line);
      Next();
    }
    Next();
    if (IsSymbol(Peek(), ";")) Next();
  }

  // Skips to just after the next ";" outside parentheses and brackets.
  void SkipStatement() {
    int depth = 0;
    for (;;) {
      const Token& t = Next();
      if (t.kind == Token::Kind::End) throw ExpressError("';' missing", t.line);
      if (IsSymbol(t, "(") || IsSymbol(t, "[")) ++depth;
      if (IsSymbol(t, ")") || IsSymbol(t, "]")) --depth;
      // With <= 0 a closing bracket that has no opener, which takes depth to -1, does not keep the
      // next ";" from ending the statement.
      if (depth <= 0 && IsSymbol(t, ";")) return;
    }
  }

  // FUNCTION, PROCEDURE and RULE blocks, which may hold further functions and procedures.
  void SkipAlgorithm() {
    // Starts at 0 because the first token read is the opening keyword itself. A function holding
    // one inner function runs 1, 2, 1, 0 and returns at the outer END_FUNCTION.
    int depth = 0;
    for (;;) {
      const Token& t = Next();
      if (t.kind == Token::Kind::End) throw ExpressError("end of an algorithm missing", t.line);
      if (Is(t, "FUNCTION") || Is(t, "PROCEDURE") || Is(t, "RULE")) ++depth;
      if (Is(t, "END_FUNCTION") || Is(t, "END_PROCEDURE") || Is(t, "END_RULE")) {
        if (--depth == 0) {
          if (IsSymbol(Peek(), ";")) Next();
          return;
        }
      }
    }
  }

  // Text of one bound, up to ":" or "]" at the outer level.
  std::string BoundText() {
    // The terminator is left unread so that Bounds can check which one it is. The depth count
    // keeps the "]" of an index inside the bound, as in "n[1]", from ending it early.
    std::string text;
    int depth = 0;
    for (;;) {
      const Token& t = Peek();
      if (t.kind == Token::Kind::End) throw ExpressError("bound without its end", t.line);
      if (depth == 0 && (IsSymbol(t, ":") || IsSymbol(t, "]"))) break;
      if (IsSymbol(t, "(") || IsSymbol(t, "[")) ++depth;
      if (IsSymbol(t, ")") || IsSymbol(t, "]")) --depth;
      if (!text.empty() && t.kind == Token::Kind::Word && std::isalnum(static_cast<unsigned char>(text.back())))
        text += ' ';
      text += t.text;
      Next();
    }
    // Reached for "[:5]" or "[1:]", where the terminator comes at once.
    if (text.empty()) throw ExpressError("empty bound", Peek().line);
    return text;
  }

  // Both bounds stay text because they may be expressions or "?"; TableWriter decides which are
  // plain numbers. "[3]" fails at the ":" check, since its first bound ends at "]".
  void Bounds(std::string& b1, std::string& b2) {
    ExpectSymbol("[");
    b1 = BoundText();
    ExpectSymbol(":");
    b2 = BoundText();
    ExpectSymbol("]");
  }

  // The result holds at least one name: "()" and a trailing comma as in "(a, )" both fail in Name,
  // which finds ")" instead of a word.
  std::vector<std::string> NameList() {
    std::vector<std::string> names;
    ExpectSymbol("(");
    for (;;) {
      names.push_back(Name());
      if (IsSymbol(Peek(), ",")) {
        Next();
        continue;
      }
      ExpectSymbol(")");
      return names;
    }
  }

  // Only ParseType passes true. Elsewhere ENUMERATION and SELECT are taken as plain type names,
  // and the caller then fails on the token that follows them.
  TypeSpec ParseTypeSpec(bool declaration) {
    TypeSpec spec;
    const Token& t = Peek();
    static const char* const kBuiltins[] = {"INTEGER", "REAL", "NUMBER", "BOOLEAN", "LOGICAL", "BINARY", "STRING"};
    for (const char* b : kBuiltins) {
      if (!Is(t, b)) continue;
      Next();
      spec.form = TypeSpec::Form::Builtin;
      // The table's capitals are stored instead of the source's spelling, because TableWriter
      // compares built-in names exactly.
      spec.name = b;
      if (IsSymbol(Peek(), "(")) {
        Next();
        const Token& w = Next();
        if (w.kind != Token::Kind::Number) throw ExpressError("width or precision expected", w.line);
        // Only strings and binaries keep the number: STRING(22) gives width 22, while the
        // precision in REAL(6) is read and dropped.
        if (spec.name == "STRING" || spec.name == "BINARY") spec.width = std::stoi(w.text);
        ExpectSymbol(")");
      }
      if (Is(Peek(), "FIXED")) {
        Next();
        spec.fixed = true;
      }
      return spec;
    }
    if (Is(t, "LIST") || Is(t, "SET") || Is(t, "BAG") || Is(t, "ARRAY")) {
      spec.form = TypeSpec::Form::Aggregate;
      spec.aggregate = Next().text;
      // TableWriter compares this word exactly and takes whatever is not ARRAY, BAG or SET as a
      // list, so a lower-case "set" left as it is would turn into a LIST.
      for (char& c : spec.aggregate) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (IsSymbol(Peek(), "[")) {
        // Tells written bounds from absent ones, for which TableWriter sets a flag and uses 0 to
        // infinite.
        spec.hasBounds = true;
        Bounds(spec.bound1, spec.bound2);
      }
      Expect("OF");
      // OPTIONAL and UNIQUE are accepted in either order.
      for (;;) {
        if (Is(Peek(), "OPTIONAL")) {
          Next();
          spec.optional = true;
        } else if (Is(Peek(), "UNIQUE")) {
          Next();
          spec.unique = true;
        } else {
          break;
        }
      }
      // Nested aggregates recurse: LIST [1:?] OF LIST [3:3] OF REAL gives a list whose element is
      // a list whose element is REAL. Copies of a spec share the element.
      spec.element = std::make_shared<TypeSpec>(ParseTypeSpec(false));
      return spec;
    }
    if (declaration && Is(t, "ENUMERATION")) {
      Next();
      Expect("OF");
      spec.form = TypeSpec::Form::Enumeration;
      spec.items = NameList();
      return spec;
    }
    if (declaration && Is(t, "SELECT")) {
      Next();
      spec.form = TypeSpec::Form::Select;
      spec.items = NameList();
      return spec;
    }
    // Whatever is left must be a name. It may refer to something declared further down, so it is
    // looked up only when the tables are written.
    spec.form = TypeSpec::Form::Named;
    spec.name = Name();
    return spec;
  }

  TypeDecl ParseType() {
    Expect("TYPE");
    TypeDecl decl;
    decl.name = Name();
    ExpectSymbol("=");
    decl.spec = ParseTypeSpec(true);
    ExpectSymbol(";");
    if (Is(Peek(), "WHERE")) {
      Next();
      // The End tests only stop the loops; the SkipTo after them then reports the missing
      // END_TYPE.
      while (!Is(Peek(), "END_TYPE") && Peek().kind != Token::Kind::End) {
        std::vector<Token> rule;
        while (!IsSymbol(Peek(), ";") && !Is(Peek(), "END_TYPE") && Peek().kind != Token::Kind::End)
          rule.push_back(Next());
        if (IsSymbol(Peek(), ";")) Next();
        // Rules that are not simple ranges are dropped without an error, so decl.ranges may hold
        // fewer entries than the WHERE clause has rules.
        if (std::optional<RangeRule> range = RangeOf(rule)) decl.ranges.push_back(*range);
      }
    }
    SkipTo("END_TYPE");
    return decl;
  }

  // A rule's tokens ("WR1 : { 0 < SELF <= 3 }") as a range, when the rule is one: "SELF op number",
  // "number op SELF" or "{ number op SELF op number }" with op one of <, <=, >, >= (the braces' ops < or <=).
  static std::optional<RangeRule> RangeOf(std::vector<Token> rule) {
    // The rule comes in by value because the label's two tokens are erased from it below, which
    // lets the patterns count from the first token of the expression.
    RangeRule range;
    if (rule.size() >= 2 && rule[0].kind == Token::Kind::Word && IsSymbol(rule[1], ":")) {
      range.label = rule[0].text;
      rule.erase(rule.begin(), rule.begin() + 2);
    }
    // Signs joined to their numbers.
    std::vector<Token> merged;
    for (std::size_t i = 0; i < rule.size(); ++i) {
      const bool sign = IsSymbol(rule[i], "-") || IsSymbol(rule[i], "+");
      // A sign belongs to the number only at the start or after a symbol. In "SELF >= - 1" the
      // minus follows ">=" and gives "-1"; in "SELF - 1" it follows a word and stays a token of
      // its own.
      const bool operand = merged.empty() || merged.back().kind == Token::Kind::Symbol;
      if (sign && operand && i + 1 < rule.size() && rule[i + 1].kind == Token::Kind::Number) {
        Token number = rule[i + 1];
        if (rule[i].text == "-") number.text = "-" + number.text;
        merged.push_back(number);
        // The number after the sign has been used up with it.
        ++i;
        continue;
      }
      merged.push_back(rule[i]);
    }
    const auto number = [](const Token& t, double& value) {
      // A "%" marks an EXPRESS binary literal, which strtod could not convert and would return as
      // 0.
      if (t.kind != Token::Kind::Number || t.text.find('%') != std::string::npos) return false;
      value = std::strtod(t.text.c_str(), nullptr);
      return true;
    };
    const auto isOp = [](const Token& t) {
      return IsSymbol(t, "<") || IsSymbol(t, "<=") || IsSymbol(t, ">") || IsSymbol(t, ">=");
    };
    // SELF op value: > and >= give a lower bound, < and <= an upper one.
    const auto selfOp = [&](const std::string& op, double value) {
      if (op[0] == '>') {
        range.hasLower = true;
        range.lower = value;
        range.lowerOpen = op == ">";
      } else {
        range.hasUpper = true;
        range.upper = value;
        range.upperOpen = op == "<";
      }
    };
    // Mirrors the operator so that a number on the left can be handled as if SELF came first: "0 <
    // SELF" becomes "SELF > 0".
    const auto flipped = [](const std::string& op) {
      return op == "<"    ? std::string(">")
             : op == "<=" ? std::string(">=")
             : op == ">"  ? std::string("<")
                          : std::string("<=");
    };
    double a = 0.0;
    double b = 0.0;
    // The exact token counts make sure that the pattern is the whole rule; a longer condition such
    // as "SELF > 0 AND SELF < 5" matches none of the forms and gives nullopt.
    if (merged.size() == 3 && Is(merged[0], "SELF") && isOp(merged[1]) && number(merged[2], a)) {
      selfOp(merged[1].text, a);
      return range;
    }
    if (merged.size() == 3 && number(merged[0], a) && isOp(merged[1]) && Is(merged[2], "SELF")) {
      selfOp(flipped(merged[1].text), a);
      return range;
    }
    if (merged.size() == 7 && IsSymbol(merged[0], "{") && number(merged[1], a) && Is(merged[3], "SELF") &&
        number(merged[5], b) && IsSymbol(merged[6], "}") && (IsSymbol(merged[2], "<") || IsSymbol(merged[2], "<=")) &&
        (IsSymbol(merged[4], "<") || IsSymbol(merged[4], "<="))) {
      // For "{ 0 < SELF <= 3 }" the first "<" is flipped to ">" and gives an open lower limit of
      // 0; the "<=" gives an included upper limit of 3.
      selfOp(flipped(merged[2].text), a);
      selfOp(merged[4].text, b);
      return range;
    }
    return std::nullopt;
  }

  // End counts as a section end so that the attribute loops stop there; ParseEntity's section loop
  // then throws on it.
  bool AtSectionEnd() const {
    const Token& t = Peek();
    return Is(t, "DERIVE") || Is(t, "INVERSE") || Is(t, "UNIQUE") || Is(t, "WHERE") || Is(t, "END_ENTITY") ||
           t.kind == Token::Kind::End;
  }

  struct DeclaredName {
    std::string name;
    // Empty for an attribute that the entity declares itself, otherwise the supertype named after
    // "SELF\".
    std::string entity;
  };

  // "a, b" or "SELF\Entity.a" (optionally RENAMED b), up to the ":".
  std::vector<DeclaredName> DeclaredNames() {
    std::vector<DeclaredName> names;
    for (;;) {
      DeclaredName d;
      // Two tokens are checked because only the backslash marks a redeclaration.
      if (Is(Peek(), "SELF") && IsSymbol(Peek(1), "\\")) {
        Next();
        Next();
        d.entity = Name();
        ExpectSymbol(".");
        d.name = Name();
        if (Is(Peek(), "RENAMED")) {
          Next();
          // The new name replaces the old one: "SELF\E.a RENAMED b" gives name b and entity E, and
          // a is not kept.
          d.name = Name();
        }
      } else {
        d.name = Name();
      }
      names.push_back(std::move(d));
      if (!IsSymbol(Peek(), ",")) break;
      Next();
    }
    ExpectSymbol(":");
    return names;
  }

  // Gives each name its own AttrDecl with a copy of the type, in the order written, so "a, b :
  // REAL" adds two attributes.
  static void AddAttrs(EntityDecl& e, const std::vector<DeclaredName>& names, const TypeSpec& type, bool optional,
                       bool derived) {
    for (const DeclaredName& d : names) {
      AttrDecl a;
      a.name = d.name;
      a.redeclaredEntity = d.entity;
      a.optional = optional;
      a.derived = derived;
      a.type = type;
      e.attrs.push_back(std::move(a));
    }
  }

  EntityDecl ParseEntity() {
    Expect("ENTITY");
    EntityDecl e;
    e.name = Name();
    // The head's clauses may come in any order up to the ";". End is none of the known words, so
    // it ends in the throw below.
    while (!IsSymbol(Peek(), ";")) {
      const Token& t = Next();
      if (Is(t, "ABSTRACT")) {
        e.abstract = true;
      } else if (Is(t, "SUPERTYPE")) {
        // OF is optional, as in "ABSTRACT SUPERTYPE;". The subtype expression is skipped because
        // the hierarchy is taken from each subtype's own SUBTYPE OF list.
        if (Is(Peek(), "OF")) {
          Next();
          SkipParenthesised();
        }
      } else if (Is(t, "SUBTYPE")) {
        Expect("OF");
        e.supertypes = NameList();
      } else {
        throw ExpressError("unexpected '" + t.text + "' in the head of " + e.name, t.line);
      }
    }
    Next();
    // Explicit attributes come before any section keyword, so this loop may run zero times.
    while (!AtSectionEnd()) {
      const int line = Peek().line;
      const std::vector<DeclaredName> names = DeclaredNames();
      bool optional = false;
      if (Is(Peek(), "OPTIONAL")) {
        Next();
        optional = true;
      }
      const TypeSpec type = ParseTypeSpec(false);
      ExpectSymbol(";");
      if (names.empty()) throw ExpressError("attribute without a name", line);
      AddAttrs(e, names, type, optional, false);
    }
    for (;;) {
      // This refers into m_tokens, which does not change while parsing, so t still names the
      // section's keyword after Next has moved on; the UNIQUE and WHERE branch relies on that.
      const Token& t = Peek();
      if (Is(t, "END_ENTITY")) {
        Next();
        ExpectSymbol(";");
        return e;
      }
      if (Is(t, "DERIVE")) {
        Next();
        while (!AtSectionEnd()) {
          const std::vector<DeclaredName> names = DeclaredNames();
          const TypeSpec type = ParseTypeSpec(false);
          ExpectSymbol(":=");
          // The expression is not kept, only the type and the fact that the attribute is derived.
          // This also consumes the closing ";".
          SkipStatement();
          AddAttrs(e, names, type, false, true);
        }
      } else if (Is(t, "INVERSE")) {
        Next();
        while (!AtSectionEnd()) {
          const std::vector<DeclaredName> names = DeclaredNames();
          InverseDecl inv;
          // Without SET or BAG the aggregate stays empty, which TableWriter writes as form 0.
          if (Is(Peek(), "SET") || Is(Peek(), "BAG")) {
            inv.aggregate = Next().text;
            for (char& c : inv.aggregate) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (IsSymbol(Peek(), "[")) Bounds(inv.bound1, inv.bound2);
            Expect("OF");
          }
          inv.entity = Name();
          Expect("FOR");
          inv.attr = Name();
          if (IsSymbol(Peek(), ".")) {  // FOR Entity.attribute
            Next();
            // In the qualified form the first name was the entity; it is overwritten by the
            // attribute.
            inv.attr = Name();
          }
          ExpectSymbol(";");
          for (const DeclaredName& d : names) {
            InverseDecl one = inv;
            one.name = d.name;
            e.inverses.push_back(std::move(one));
          }
        }
      } else if (Is(t, "UNIQUE") || Is(t, "WHERE")) {
        Next();
        // UNIQUE rules end at a following WHERE, which the outer loop then handles as its own
        // section; WHERE rules run up to END_ENTITY.
        while (!Is(Peek(), "END_ENTITY") && !(Is(t, "UNIQUE") && Is(Peek(), "WHERE"))) {
          if (Peek().kind == Token::Kind::End) throw ExpressError("END_ENTITY missing for " + e.name, Peek().line);
          SkipStatement();
        }
      } else {
        throw ExpressError("unexpected '" + t.text + "' in entity " + e.name, t.line);
      }
    }
  }

  void SkipParenthesised() {
    ExpectSymbol("(");
    // The opening parenthesis is already consumed, hence 1. "(ONEOF (a, b))" runs 1, 2, 1, 0.
    int depth = 1;
    while (depth > 0) {
      const Token& t = Next();
      if (t.kind == Token::Kind::End) throw ExpressError("')' missing", t.line);
      if (IsSymbol(t, "(")) ++depth;
      if (IsSymbol(t, ")")) --depth;
    }
  }

  // Not changed after construction, which keeps the references handed out by Peek and Next valid.
  std::vector<Token> m_tokens;
  // Index of the next unread token; it never goes past the last one.
  std::size_t m_pos = 0;
};

}  // namespace

SchemaDecl ExpressParser::Parse(std::string_view source) {
  std::string remark;
  Parser parser(ExpressLexer::Tokenize(source, &remark));
  SchemaDecl schema = parser.ParseSchema();
  // ParseSchema creates the SchemaDecl from the tokens alone, so the remark collected by the lexer
  // is added afterwards.
  schema.leadingRemark = std::move(remark);
  return schema;
}

}  // namespace EXPRESSGEN
