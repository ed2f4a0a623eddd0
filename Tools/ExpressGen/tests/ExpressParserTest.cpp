// The EXPRESS reader: each construct the schemas use, the parts it skips, and faults with their lines.
#include <gtest/gtest.h>

#include <string>

#include "ExpressGen/ExpressLexer.h"
#include "ExpressGen/ExpressParser.h"

namespace EXPRESSGEN {
namespace {

SchemaDecl Parse(const std::string& body) { return ExpressParser::Parse("SCHEMA S;\n" + body + "\nEND_SCHEMA;\n"); }

TEST(ExpressParser, ReadsDefinedTypes) {
  // Types come back in the order they are declared, so the position of each declaration here is
  // the index used in the checks below; a type inserted in the middle shifts them.
  const SchemaDecl s = Parse(
      "TYPE Guid = STRING(22) FIXED; END_TYPE;\n"
      "TYPE Label = STRING; WHERE WR1 : SELF <> ''; END_TYPE;\n"
      "TYPE Alignment = Label; END_TYPE;\n"
      "TYPE Kind = ENUMERATION OF (A, B, c_d); END_TYPE;\n"
      "TYPE Choice = SELECT (Label, Thing); END_TYPE;\n"
      "TYPE Pair = ARRAY [1:2] OF REAL; END_TYPE;\n"
      "TYPE Grid = LIST [2:?] OF UNIQUE LIST OF OPTIONAL Label; END_TYPE;\n");
  ASSERT_EQ(s.name, "S");
  ASSERT_EQ(s.types.size(), 7u);
  EXPECT_EQ(s.types[0].spec.form, TypeSpec::Form::Builtin);
  EXPECT_EQ(s.types[0].spec.name, "STRING");
  EXPECT_EQ(s.types[0].spec.width, 22);
  EXPECT_TRUE(s.types[0].spec.fixed);
  EXPECT_EQ(s.types[2].spec.form, TypeSpec::Form::Named);
  EXPECT_EQ(s.types[2].spec.name, "Label");
  EXPECT_EQ(s.types[3].spec.items, (std::vector<std::string>{"A", "B", "c_d"}));
  EXPECT_EQ(s.types[4].spec.form, TypeSpec::Form::Select);
  EXPECT_EQ(s.types[4].spec.items, (std::vector<std::string>{"Label", "Thing"}));
  const TypeSpec& pair = s.types[5].spec;
  EXPECT_EQ(pair.aggregate, "ARRAY");
  EXPECT_EQ(pair.bound1, "1");
  EXPECT_EQ(pair.bound2, "2");
  // UNIQUE is written after OF but belongs to the outer list, as OPTIONAL belongs to the inner
  // one. Grid therefore nests in three levels: the outer list [2:?] with unique set, the inner
  // list without bounds and with optional set, then the named type Label.
  const TypeSpec& grid = s.types[6].spec;
  EXPECT_TRUE(grid.unique);
  EXPECT_EQ(grid.bound2, "?");
  ASSERT_TRUE(grid.element);
  EXPECT_FALSE(grid.element->hasBounds);
  EXPECT_TRUE(grid.element->optional);
  EXPECT_EQ(grid.element->element->name, "Label");
}

// The range rules of defined types as the schemas write them; other rules are no ranges.
TEST(ExpressParser, ReadsTheRangeRulesOfDefinedTypes) {
  // The defaults let a row whose rule is no range stop after its second value, since its bounds
  // are never compared.
  struct Case {
    const char* where;
    bool range;
    bool hasLower = false;
    bool lowerOpen = false;
    double lower = 0.0;
    bool hasUpper = false;
    bool upperOpen = false;
    double upper = 0.0;
  };
  // An open bound excludes its number: `SELF > 0.` gives lower 0 with lowerOpen true, `SELF >= 0.`
  // the same number with false. `2 <= SELF` has its operands swapped and must still give a lower
  // bound. The rule on SELF[2] limits one component rather than the value itself, so it yields no
  // range.
  const Case cases[] = {
      {"WR1 : SELF > 0.", true, true, true, 0.0, false, false, 0.0},
      {"NotNegative : SELF >= 0.", true, true, false, 0.0, false, false, 0.0},
      {"WR1 : SELF < 1.5E1", true, false, false, 0.0, true, true, 15.0},
      {"WR1 : 2 <= SELF", true, true, false, 2.0, false, false, 0.0},
      {"WR1 : { 0 < SELF <= 3 }", true, true, true, 0.0, true, false, 3.0},
      {"WR1 : { -360 <= SELF < 360 }", true, true, false, -360.0, true, true, 360.0},
      {"ValidRange : {1 <= SELF <= 31}", true, true, false, 1.0, true, false, 31.0},
      {"WR1 : SELF IN ['a', 'b']", false},
      {"WR1 : SELF <> ''", false},
      {"WR1 : { -60 <= SELF[2] < 60 }", false},
      {"WR1 : control_characters_free(SELF)", false},
  };
  for (const Case& c : cases) {
    // Each rule under test is followed by a second one that is no range. A count of 1 thus shows
    // that the reader took the first and left out the other, and a count of 0 that neither was
    // taken.
    const SchemaDecl s = Parse(std::string("TYPE T = REAL; WHERE ") + c.where + "; Other : SELF <> 7; END_TYPE;");
    ASSERT_EQ(s.types.size(), 1u) << c.where;
    ASSERT_EQ(s.types[0].ranges.size(), c.range ? 1u : 0u) << c.where;
    if (!c.range) continue;
    const RangeRule& r = s.types[0].ranges[0];
    // The expected label is the text before the first blank, "WR1" for `WR1 : SELF > 0.`, so a new
    // row needs a blank between its label and the colon.
    EXPECT_EQ(r.label, std::string(c.where).substr(0, std::string(c.where).find(' '))) << c.where;
    EXPECT_EQ(r.hasLower, c.hasLower) << c.where;
    EXPECT_EQ(r.lowerOpen, c.lowerOpen) << c.where;
    // Exact comparison works because the limits in the table are whole numbers that a double holds
    // exactly, 1.5E1 being 15.
    EXPECT_EQ(r.lower, c.lower) << c.where;
    EXPECT_EQ(r.hasUpper, c.hasUpper) << c.where;
    EXPECT_EQ(r.upperOpen, c.upperOpen) << c.where;
    EXPECT_EQ(r.upper, c.upper) << c.where;
  }
}

TEST(ExpressParser, KeepsABoundGivenAsExpression) {
  const SchemaDecl s = Parse("TYPE Ypr = ARRAY [ypr_index(yaw) : ypr_index(roll)] OF REAL; END_TYPE;");
  // Such a bound is kept as source text and not evaluated. The colon splits the two expressions,
  // and the blanks around it belong to neither.
  EXPECT_EQ(s.types[0].spec.bound1, "ypr_index(yaw)");
  EXPECT_EQ(s.types[0].spec.bound2, "ypr_index(roll)");
}

TEST(ExpressParser, ReadsEntityHeadsAndSections) {
  const SchemaDecl s = Parse(
      "ENTITY Base ABSTRACT SUPERTYPE OF (ONEOF (Left, Right) ANDOR Other);\n"
      "  Name, Tag : OPTIONAL STRING;\n"
      "  Points : LIST [2:?] OF Point;\n"
      " DERIVE\n"
      "  Dim : INTEGER := SIZEOF(Points); -- a remark; with a semicolon\n"
      " INVERSE\n"
      "  UsedBy : SET [0:1] OF User FOR Used;\n"
      "  Owner : Holder FOR Held;\n"
      "  Parts : BAG OF Part FOR Whole;\n"
      " UNIQUE\n"
      "  UR1 : Name;\n"
      " WHERE\n"
      "  WR1 : (* nested (* remark *) *) EXISTS(Name) AND (Dim > 1);\n"
      "END_ENTITY;\n"
      "ENTITY Left SUBTYPE OF (Base, Other);\n"
      "  SELF\\Base.Points : LIST [2:3] OF Point;\n"
      " DERIVE\n"
      "  SELF\\Base.Name : STRING := 'x;y';\n"
      "END_ENTITY;\n");
  ASSERT_EQ(s.entities.size(), 2u);
  const EntityDecl& base = s.entities[0];
  EXPECT_TRUE(base.abstract);
  EXPECT_TRUE(base.supertypes.empty());
  // Name and Tag share one declaration but count as two attributes; Points and the derived Dim
  // make four. Inverses go to their own list, and the UNIQUE and WHERE rules add nothing. The
  // semicolon inside the remark after Dim must not end or start a declaration.
  ASSERT_EQ(base.attrs.size(), 4u);
  EXPECT_EQ(base.attrs[0].name, "Name");
  EXPECT_EQ(base.attrs[1].name, "Tag");
  EXPECT_TRUE(base.attrs[1].optional);
  EXPECT_FALSE(base.attrs[2].optional);
  EXPECT_TRUE(base.attrs[3].derived);
  ASSERT_EQ(base.inverses.size(), 3u);
  EXPECT_EQ(base.inverses[0].aggregate, "SET");
  EXPECT_EQ(base.inverses[0].bound2, "1");
  EXPECT_EQ(base.inverses[0].entity, "User");
  EXPECT_EQ(base.inverses[0].attr, "Used");
  // An inverse without SET or BAG leaves aggregate empty, which tells a single reference from a
  // collection. A BAG without brackets leaves its bounds empty too; no default is filled in.
  EXPECT_EQ(base.inverses[1].aggregate, "");
  EXPECT_EQ(base.inverses[2].aggregate, "BAG");
  EXPECT_TRUE(base.inverses[2].bound1.empty());
  const EntityDecl& left = s.entities[1];
  EXPECT_FALSE(left.abstract);
  EXPECT_EQ(left.supertypes, (std::vector<std::string>{"Base", "Other"}));
  ASSERT_EQ(left.attrs.size(), 2u);
  EXPECT_EQ(left.attrs[0].name, "Points");
  // `SELF\Base.Points` is split: the attribute keeps the bare name Points, and the qualifier Base
  // goes to redeclaredEntity. The second redeclaration also checks that the semicolon within 'x;y'
  // does not cut its expression short.
  EXPECT_EQ(left.attrs[0].redeclaredEntity, "Base");
  EXPECT_FALSE(left.attrs[0].derived);
  EXPECT_EQ(left.attrs[1].redeclaredEntity, "Base");
  EXPECT_TRUE(left.attrs[1].derived);
}

TEST(ExpressParser, SkipsAlgorithmsRulesAndConstants) {
  // Skipping has to match nested ends: the inner function closes with its own END_FUNCTION, and
  // the one inside the string literal is no end at all. Stopping at either would leave the LOCAL
  // block to be read as a schema declaration, before Thing is reached.
  const SchemaDecl s = Parse(
      "CONSTANT dummy : INTEGER := 1; END_CONSTANT;\n"
      "FUNCTION f (a : GENERIC) : BOOLEAN;\n"
      "  FUNCTION inner : INTEGER; RETURN ('END_FUNCTION;'); END_FUNCTION;\n"
      "  LOCAL x : AGGREGATE OF GENERIC; END_LOCAL;\n"
      "  RETURN (TRUE);\n"
      "END_FUNCTION;\n"
      "RULE r FOR (Thing); WHERE WR1 : SIZEOF(Thing) >= 0; END_RULE;\n"
      "ENTITY Thing; END_ENTITY;\n");
  ASSERT_EQ(s.entities.size(), 1u);
  EXPECT_EQ(s.entities[0].name, "Thing");
  EXPECT_TRUE(s.types.empty());
}

TEST(ExpressParser, KeepsTheFirstRemarkForTheAttribution) {
  const SchemaDecl s = ExpressParser::Parse("(* Copyright by: someone *)\nSCHEMA S; END_SCHEMA;");
  // The text between the remark's delimiters is kept as it stands, with its leading and trailing
  // blanks.
  EXPECT_EQ(s.leadingRemark, " Copyright by: someone ");
}

// The label becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores, as GoogleTest demands.
struct FaultCase {
  const char* label;
  const char* source;
  const char* message;  // a part of the error text
};

class ExpressFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(ExpressFault, NamesTheFaultAndItsLine) {
  try {
    ExpressParser::Parse(GetParam().source);
    FAIL() << "no error for " << GetParam().label;
  } catch (const ExpressError& e) {
    // A substring search lets a case leave out the line where only the kind of fault matters, as
    // with the missing END_ keywords.
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, ExpressFault,
    ::testing::Values(
        FaultCase{"OpenRemark", "SCHEMA S;\n(* never closed\nEND_SCHEMA;", "line 2: remark without its end"},
        FaultCase{"OpenString", "SCHEMA S;\nTYPE a = STRING; WHERE W : SELF <> 'x; END_TYPE;",
                  "line 2: string without its closing quote"},
        FaultCase{"NoEndSchema", "SCHEMA S;\nTYPE a = STRING; END_TYPE;\n", "END_SCHEMA missing"},
        FaultCase{"NoSchema", "ENTITY a; END_ENTITY;", "expected SCHEMA"},
        FaultCase{"NoEndEntity", "SCHEMA S;\nENTITY a;\n  b : INTEGER;\nWHERE\n  W : b > 0;\n", "END_ENTITY missing"},
        FaultCase{"BadHead", "SCHEMA S;\nENTITY a FOO;\nEND_ENTITY;\nEND_SCHEMA;", "line 2: unexpected 'FOO'"},
        FaultCase{"NoType", "SCHEMA S;\nENTITY a;\n  b : ;\nEND_ENTITY;\nEND_SCHEMA;", "line 3: expected a name"},
        FaultCase{"NoEndType", "SCHEMA S;\nTYPE a = REAL;\n", "END_TYPE missing"},
        FaultCase{"Stray", "SCHEMA S;\nFOO;\nEND_SCHEMA;", "line 2: unexpected 'FOO'"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace EXPRESSGEN
