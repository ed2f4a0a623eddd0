// Tests of the exchange-file scanner: each construct read into raw values, and each malformed form reported
// with its instance id and line, the reading going on after it.
#include <gtest/gtest.h>

#include <string>

#include "P21Scanner.h"

namespace {

using SDAI::Arena;
using SDAI::IssueList;
using SDAI::P21Scanner;
using SDAI::RawInstance;

// "#id=NAME(params)" or "#id=(A(..)B(..))" with the parameters in their written form.
std::string Render(const RawInstance& inst) {
  std::string out = "#" + std::to_string(inst.id) + "=";
  if (inst.complex) {
    out += "(";
    for (std::size_t i = 0; i < inst.params.size; ++i) {
      out += std::string(inst.params[i].Text());
      SDAI::AppendRawValue(out, inst.params[i].Inner());
    }
    out += ")";
  } else {
    out += std::string(inst.name);
    SDAI::AppendRawValue(out, inst.params);
  }
  return out;
}

// Every instance of the text, rendered, one per line; then the issues as "line #id: message".
std::string ReadAll(const std::string& text) {
  Arena scratch;
  IssueList issues;
  P21Scanner scanner(text, 0, scratch, issues);
  std::string out;
  RawInstance inst;
  for (;;) {
    const auto r = scanner.NextInstance(inst);
    if (r == P21Scanner::Result::End) break;
    if (r == P21Scanner::Result::EndSec) {
      out += "ENDSEC\n";
      continue;
    }
    if (r == P21Scanner::Result::Instance) out += Render(inst) + "\n";
  }
  for (const auto& issue : issues.Items()) {
    out += std::to_string(issue.line) + " #" + std::to_string(issue.id) + ": " + issue.message + "\n";
  }
  return out;
}

struct ReadCase {
  const char* name;
  const char* text;
  const char* expected;
};

std::ostream& operator<<(std::ostream& os, const ReadCase& c) { return os << c.name; }

class ScannerReads : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ScannerReads, GivesInstancesAndIssues) {
  EXPECT_EQ(ReadAll(GetParam().text), GetParam().expected) << GetParam().name;
}

const ReadCase kReadCases[] = {
    {"simple", "#1=IFCDIRECTION((1.,0.,0.));", "#1=IFCDIRECTION((1.,0.,0.))\n"},
    {"blanks and comments everywhere", "  #12 /*a*/ = /*b*/ IfcFoo /*c*/ ( 1 /*d*/ , 'x' ) /*e*/ ;\n",
     "#12=IfcFoo(1,'x')\n"},
    {"every kind of value",
     "#5=E($,*,-7,+3,2.5E-3,0.E+000,'a''b',\"0AF\",.T.,.not_defined.,#9,(),((1,2),(3)),IFCLABEL('l'),T(T2(1)));",
     "#5=E($,*,-7,3,0.0025,0.,'a''b',\"0AF\",.T.,.NOT_DEFINED.,#9,(),((1,2),(3)),IFCLABEL('l'),T(T2(1)))\n"},
    {"complex instance", "#3=(LENGTH_UNIT()NAMED_UNIT(*) SI_UNIT(.MILLI.,.METRE.));",
     "#3=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.))\n"},
    {"string with escapes and semicolons kept raw", "#1=A('x\\X2\\00C4\\X0\\;#2=B();''');",
     "#1=A('x\\X2\\00C4\\X0\\;#2=B();''')\n"},
    {"huge sparse ids", "#9223372036854775807=A(#1);#1=B();", "#9223372036854775807=A(#1)\n#1=B()\n"},
    {"endsec", "#1=A();ENDSEC;", "#1=A()\nENDSEC\n"},
    {"id too large", "#9223372036854775808=A();#2=B();",
     "#2=B()\n1 #0: The instance id #9223372036854775808 is too large\n"},
    {"missing equals", "#1 A();\n#2=B();", "#2=B()\n1 #1: The instance id is not followed by '='\n"},
    {"unterminated string", "#1=A(1);\n#2=B('abc);\n#3=C();",
     "#1=A(1)\n2 #2: A string is not closed with an apostrophe\n"},
    {"unterminated comment", "#1=A(1);\n/* open\n#2=B();", "#1=A(1)\n2 #0: A comment is not closed with '*/'\n"},
    {"a doubled backslash before X2 starts no run", "#1=A('\\\\X2\\\\0041\\\\X0\\\\');",
     "#1=A('\\\\X2\\\\0041\\\\X0\\\\')\n"},
    {"x2 run without its end is kept with a note", "#1=A('\\X2\\00C4 end');",
     "#1=A('\\X2\\00C4 end')\n1 #1: A string holds a \\X2\\ or \\X4\\ run without its closing \\X0\\; kept as "
     "written\n"},
    {"missing comma", "#1=A(1 2);#2=B();", "#2=B()\n1 #1: Two values are not separated by ','\n"},
    {"dangling comma", "#1=A(1,);#2=B();", "#2=B()\n1 #1: A ',' is followed by ')' instead of a value\n"},
    {"leading comma", "#1=A(,1);#2=B();", "#2=B()\n1 #1: A ',' stands where a value should\n"},
    {"typed value with two values", "#1=A(T(1,2));#2=B();",
     "#2=B()\n1 #1: The typed value T(...) does not hold exactly one value\n"},
    {"empty typed value", "#1=A(IFCLOGICAL());#2=B();",
     "#2=B()\n1 #1: The typed value IFCLOGICAL(...) does not hold exactly one value\n"},
    {"bad character", "#1=A(1,?);#2=B();", "#2=B()\n1 #1: Unexpected '?' where a value should stand\n"},
    {"bad enumeration", "#1=A(.T);#2=B();", "#2=B()\n1 #1: An enumeration value is not written as .NAME.\n"},
    {"binary without its count", "#1=A(\"F0\");#2=B();",
     "#2=B()\n1 #1: A binary value does not begin with the count of its unused bits (0 to 3)\n"},
    {"integer out of range", "#1=A(99999999999999999999);#2=B();",
     "#2=B()\n1 #1: The integer 99999999999999999999 is out of range\n"},
    {"real out of range", "#1=A(1.E999);#2=B();", "#2=B()\n1 #1: The real number 1.E999 is out of range\n"},
    {"cut off inside a list", "#1=A((1,2", "1 #1: The file ends inside a list of parameters\n"},
    {"missing semicolon keeps the instance", "#1=A(1)\n#2=B();",
     "#1=A(1)\n#2=B()\n2 #1: An instance is not closed with ';'\n"},
    {"garbage between instances", "#1=A();\nHELLO;\n#2=B();",
     "#1=A()\n#2=B()\n2 #0: Unexpected HELLO where an instance '#n=' should begin\n"},
    {"empty complex instance", "#1=();#2=B();", "#2=B()\n1 #1: A complex instance names no entity\n"},
    {"lines counted through strings and comments", "/*\n\n*/#1=A('\n');\n#2=B(,);",
     "#1=A('\n')\n5 #2: A ',' stands where a value should\n"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ScannerReads, ::testing::ValuesIn(kReadCases), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (!isalnum(static_cast<unsigned char>(c))) c = '_';
  return n;
});

TEST(ScannerDepth, DeepNestingIsRefusedWithoutRecursion) {
  std::string text = "#1=A(";
  text += std::string(200000, '(');
  text += std::string(200000, ')');
  text += ");#2=B();";
  const std::string out = ReadAll(text);
  EXPECT_NE(out.find("#2=B()\n"), std::string::npos);
  EXPECT_NE(out.find("Lists are nested more than 64 deep"), std::string::npos);
}

TEST(ScannerDepth, NestingUpToTheCapIsRead) {
  std::string text = "#1=A(";
  text += std::string(P21Scanner::kMaxDepth - 1, '(');
  text += "1";
  text += std::string(P21Scanner::kMaxDepth - 1, ')');
  text += ");";
  EXPECT_EQ(ReadAll(text),
            "#1=A" + std::string(P21Scanner::kMaxDepth, '(') + "1" + std::string(P21Scanner::kMaxDepth, ')') + "\n");
}

TEST(ScannerHeader, ReadsHeaderEntitiesWithoutIds) {
  const std::string text = "FILE_DESCRIPTION(('a'),'2;1');\nFILE_SCHEMA (('IFC4'));\nENDSEC;";
  Arena scratch;
  IssueList issues;
  P21Scanner scanner(text, 0, scratch, issues);
  RawInstance inst;
  ASSERT_EQ(scanner.NextHeaderEntity(inst), P21Scanner::Result::Instance);
  EXPECT_EQ(inst.name, "FILE_DESCRIPTION");
  ASSERT_EQ(scanner.NextHeaderEntity(inst), P21Scanner::Result::Instance);
  EXPECT_EQ(inst.name, "FILE_SCHEMA");
  EXPECT_EQ(inst.line, 2u);
  std::string params;
  SDAI::AppendRawValue(params, inst.params);
  EXPECT_EQ(params, "(('IFC4'))");
  EXPECT_EQ(scanner.NextHeaderEntity(inst), P21Scanner::Result::EndSec);
  EXPECT_TRUE(issues.Empty());
}

struct ValueCase {
  const char* text;
  bool ok;
  const char* rendered;
};

std::ostream& operator<<(std::ostream& os, const ValueCase& c) { return os << '"' << c.text << '"'; }

class ScannerValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ScannerValue, ReadsOneValue) {
  Arena scratch;
  IssueList issues;
  P21Scanner scanner(GetParam().text, 0, scratch, issues);
  SDAI::RawValue value;
  const bool ok = scanner.ReadValue(value);
  EXPECT_EQ(ok, GetParam().ok) << GetParam().text;
  if (ok) {
    std::string out;
    SDAI::AppendRawValue(out, value);
    EXPECT_EQ(out, GetParam().rendered) << GetParam().text;
  } else {
    EXPECT_FALSE(issues.Empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScannerValue,  // NOLINT
    ::testing::Values(ValueCase{"IFCLABEL('x')", true, "IFCLABEL('x')"}, ValueCase{" #12 ", true, "#12"},
                      ValueCase{"((#1,#2))", true, "((#1,#2))"},
                      ValueCase{"ifccomplexnumber((1.1,2.2))", true, "IFCCOMPLEXNUMBER((1.1,2.2))"},
                      ValueCase{".F.", true, ".F."}, ValueCase{"'abc'", true, "'abc'"}, ValueCase{"", false, ""},
                      ValueCase{"IFCLOGICAL()", false, ""}, ValueCase{"NAME 5", false, ""}));

}  // namespace
