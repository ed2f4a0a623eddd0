// Tests of the XML element tree: parsing, text and attributes, searches, and what a DOCTYPE may not do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/Environment.h"
#include "Lib3d/XmlIFXml/XmlIF.h"

namespace {

namespace fs = std::filesystem;
using XMLIF::Element;

// Feeds small documents to ReadFromXmlStr and checks the trees that come back, then works on
// elements directly for attribute order, cloning and searching. Failures are checked through
// AssertionOf, which returns the text of the assertion exception, in which the tests look for the
// failed expression. The DOCTYPE tests write real files to a temporary folder, so that reading
// them would leave a trace in the tree or the message. The search tests run a table of cases over
// one fixed tree.
std::unique_ptr<Element> Parse(const std::string& text) { return XMLIF::ReadFromXmlStr(text.c_str()); }

// The assertion text of a failing call, or "no exception".
template <class F>
CString AssertionOf(F f) {
  // Other exception types pass through and fail the test. The text returned for a call that
  // succeeds contains no "Expression=", so the callers' searches fail on it too.
  try {
    f();
  } catch (const EXCEPTION::ExceptionAssert& e) {
    return e.m_msg;
  }
  return L"no exception";
}

TEST(XmlReadTest, BuildsTagsTextAttributesAndChildren) {
  const auto root = Parse(
      "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
      "<Root>\n  <Msg Name=\"MSG_CANCELED\" Jap=\"*キャンセル*\" Eng=\"*Cancel*\"/>\n"
      "  <Group Name=\"G\"><Item>  value  </Item></Group>\n</Root>\n");
  ASSERT_TRUE(root);
  EXPECT_EQ(root->GetTag(), CString(L"Root"));
  // Root's own text is only the line breaks and indents between its children, which trim to
  // nothing.
  EXPECT_EQ(root->GetText(), CString());
  EXPECT_EQ(root->GetParent(), nullptr);
  ASSERT_EQ(root->GetChildren().size(), 2u);
  const Element* msg = root->GetChildren()[0].get();
  EXPECT_EQ(msg->GetParent(), root.get());
  // The order of the parser's attribute map, which sorts by name.
  EXPECT_EQ(msg->GetAttrOrder(), (std::vector<CString>{L"Eng", L"Jap", L"Name"}));
  EXPECT_EQ(msg->GetAttr(L"Jap"), CString(L"*キャンセル*"));
  const Element* item = root->FindElement(L"Group")->FindElement(L"Item");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetText(), CString(L"value"));
}

TEST(XmlReadTest, TextOutsideTheBasicPlaneSurvives) {
  const auto root = Parse("<Root Eng=\"Project\" Jap=\"プロジェクト\" Mark=\"&#x1F600;\">日本語</Root>");
  EXPECT_EQ(root->GetAttr(L"Jap"), CString(L"プロジェクト"));
  // U+1F600 lies above U+FFFF, so the parser holds it as two UTF-16 units, which the conversion
  // has to join into the same wide text as the literal.
  EXPECT_EQ(root->GetAttr(L"Mark"), CString(L"\U0001F600"));
  EXPECT_EQ(root->GetText(), CString(L"日本語"));
}

TEST(XmlReadTest, OnlyEmptyChildGivesEmptyTextAndOneChild) {
  const auto root = Parse("<Root>\r\n   <Empty/>\r\n  </Root>");
  EXPECT_EQ(root->GetText(), CString());
  EXPECT_EQ(root->GetChildren().size(), 1u);
}

TEST(XmlReadTest, ReferencesAreReplaced) {
  // The line break is written as character references because a literal one in an attribute value
  // would be normalized to a space.
  const auto root = Parse("<Root Text=\"First&#xD;&#xA;Second\" Caption=\"New(&amp;N)\">&lt;a&gt;</Root>");
  EXPECT_EQ(root->GetAttr(L"Text"), CString(L"First\r\nSecond"));
  EXPECT_EQ(root->GetAttr(L"Caption"), CString(L"New(&N)"));
  EXPECT_EQ(root->GetText(), CString(L"<a>"));
}

TEST(XmlReadTest, DirectTextPiecesAreJoinedAndTrimmed) {
  const auto root = Parse("<Root> one <!-- comment --> two <Child> inner </Child> three <![CDATA[cdata]]></Root>");
  // The pieces " one ", " two " and " three " are joined before trimming, so the double blanks
  // inside remain. Comment and CDATA nodes are not text nodes and add nothing, and "inner" belongs
  // to Child.
  EXPECT_EQ(root->GetText(), CString(L"one  two  three"));
}

TEST(XmlReadTest, NamespacePrefixStaysInTheTag) {
  // With namespaces off the prefix is just part of the name, so a search without it finds nothing.
  const auto root = Parse("<a:Root xmlns:a=\"urn:x\"><a:Child/></a:Root>");
  EXPECT_EQ(root->GetTag(), CString(L"a:Root"));
  EXPECT_NE(root->FindElement(L"a:Child"), nullptr);
  EXPECT_EQ(root->FindElement(L"Child"), nullptr);
}

class MalformedXml : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedXml, FailsTheAssertion) {
  const CString text = AssertionOf([] { Parse(GetParam()); });
  EXPECT_NE(text.Find(L"Expression=[FALSE]"), -1) << PLATFORM::WideToUtf8(text.View());
  // The reason is given.
  EXPECT_EQ(text.Find(L"Message=[]"), -1) << PLATFORM::WideToUtf8(text.View());
}

INSTANTIATE_TEST_SUITE_P(Texts, MalformedXml,
                         ::testing::Values("<Root><Open></Root>", "", "no xml at all", "<Root>", "<Root/><Second/>",
                                           "<Root a=\"1\" a=\"2\"/>", "<Root>&undefined;</Root>"));

TEST(XmlReadTest, DeepNestingIsRefused) {
  std::string text;
  // This document is well-formed, so the refusal comes from building the tree and not from the
  // parser. The root has depth 0 and the limit is 256, so the 258th nested element, at depth 257,
  // is the first to fail.
  for (int i = 0; i < 1000; ++i) text += "<a>";
  for (int i = 0; i < 1000; ++i) text += "</a>";
  EXPECT_NE(AssertionOf([&] { Parse(text); }).Find(L"Expression=[FALSE]"), -1);
}

TEST(XmlReadTest, NestedInitializeAndTerminate) {
  XMLIF::Initialize();
  XMLIF::Initialize();
  EXPECT_TRUE(Parse("<Root/>"));
  XMLIF::Terminate();
  // One Initialize is still open here. The parse adds and removes a use of its own, which must not
  // shut the platform down for the outer one.
  EXPECT_TRUE(Parse("<Root/>"));
  XMLIF::Terminate();
  // No Initialize is open any more, so this parse has to start the platform by itself.
  EXPECT_TRUE(Parse("<Root/>"));
}

// A DOCTYPE may name files; the parser never reads them.
class XmlDoctypeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern is a writable string and
    // afterwards holds the name of the folder.
    std::string pattern = PLATFORM::ToNativePath(PLATFORM::GetTempFolder()) + "kestrel-xml-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
    // Read, this DTD would give Root an attribute; read, the entity file would put its text into the tree.
    std::ofstream(m_dir / "defaults.dtd") << "<!ATTLIST Root injected CDATA \"from the DTD\">\n";
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before any test parses.
    std::ofstream(m_dir / "secret.txt") << "SECRET";
  }
  void TearDown() override { fs::remove_all(m_dir); }
  std::string Url(const char* name) const { return "file://" + (m_dir / name).string(); }
  fs::path m_dir;
};

TEST_F(XmlDoctypeTest, ExternalDtdIsNotRead) {
  // The DTD is named once as a plain path and once as a file URL, since a parser may resolve the
  // two differently.
  for (const std::string& system : {(m_dir / "defaults.dtd").string(), Url("defaults.dtd")}) {
    const auto root = Parse("<?xml version=\"1.0\"?>\n<!DOCTYPE Root SYSTEM \"" + system + "\">\n<Root Name=\"x\"/>");
    ASSERT_TRUE(root) << system;
    EXPECT_FALSE(root->HasAttr(L"injected")) << system;
    EXPECT_EQ(root->GetAttrOrder(), std::vector<CString>{L"Name"});
  }
}

TEST_F(XmlDoctypeTest, ExternalParameterEntityIsNotRead) {
  // The DTD is pulled in by a parameter entity inside the internal subset. It resolves to empty
  // text, so the document still parses and Root gets no default attribute.
  const auto root = Parse("<!DOCTYPE Root [<!ENTITY % p SYSTEM \"" + Url("defaults.dtd") + "\"> %p;]><Root/>");
  ASSERT_TRUE(root);
  EXPECT_FALSE(root->HasAttr(L"injected"));
}

TEST_F(XmlDoctypeTest, DeclaredEntitiesAreNotExpanded) {
  const std::string external = "<!DOCTYPE Root [<!ENTITY e SYSTEM \"" + Url("secret.txt") + "\">]><Root>&e;</Root>";
  const CString text = AssertionOf([&] { Parse(external); });
  EXPECT_NE(text.Find(L"Expression=[FALSE]"), -1);
  // The failure message carries the parser's reason, which must not quote the content of the file
  // either.
  EXPECT_EQ(text.Find(L"SECRET"), -1);
  // Entity b refers to a ten times and a holds ten letters, so one &b; would expand to 100
  // letters. It is used in an attribute value and in the content, and the first reference already
  // fails the parse.
  const std::string laughs =
      "<!DOCTYPE Root [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
      "<Root v=\"&b;\">&b;</Root>";
  EXPECT_NE(AssertionOf([&] { Parse(laughs); }).Find(L"Expression=[FALSE]"), -1);
}

TEST_F(XmlDoctypeTest, DeclaredButUnusedEntitiesAreHarmless) {
  // Predefined entities and character references are not declared entities, so the expansion limit
  // of zero leaves them alone; &#x41; is the letter A.
  const auto root = Parse("<!DOCTYPE Root [<!ENTITY e \"text\">]><Root>&amp;&#x41;</Root>");
  EXPECT_EQ(root->GetText(), CString(L"&A"));
}

TEST(XmlElementTest, FindElementWantsAtMostOne) {
  const auto root = Parse("<Root><A/><B/><B/></Root>");
  EXPECT_EQ(root->FindElement(L"C"), nullptr);
  EXPECT_EQ(root->FindElement(L"a"), nullptr);
  EXPECT_NE(root->FindElement(L"A"), nullptr);
  EXPECT_EQ(root->FindElements(L"B").size(), 2u);
  EXPECT_NE(AssertionOf([&] { root->FindElement(L"B"); }).Find(L"Expression=[eles.size() == 0 || eles.size() == 1]"),
            -1);
}

TEST(XmlElementTest, GetAttrOfAMissingNameFails) {
  const auto root = Parse("<Root Name=\"x\"/>");
  EXPECT_FALSE(root->HasAttr(L"name"));
  EXPECT_NE(AssertionOf([&] { root->GetAttr(L"name"); }).Find(L"Expression=[HasAttr(name)]"), -1);
}

TEST(XmlElementTest, SetAttrOfAnExistingNameKeepsItsPlace) {
  // Without a parent nobody else owns the element, so it can live on the stack.
  Element e(nullptr, L"E", L"");
  e.SetAttr(L"B", L"1");
  e.SetAttr(L"A", L"2");
  e.SetAttr(L"B", L"3");
  EXPECT_EQ(e.GetAttrOrder(), (std::vector<CString>{L"B", L"A"}));
  EXPECT_EQ(e.GetAttr(L"B"), CString(L"3"));
  EXPECT_EQ(e.GetAttrs().size(), 2u);
}

TEST(XmlElementTest, CloneCopiesTheWholeSubtree) {
  const auto root =
      Parse("<Root><Group Name=\"G\" Eng=\"g\"><Item Name=\"1\">t</Item><Item Name=\"2\"/></Group></Root>");
  const Element* group = root->FindElement(L"Group");
  // This overload hands ownership to the caller, whereas the one taking a parent, used below,
  // returns a plain pointer to an element that the parent owns.
  const auto copy = group->Clone();
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_EQ(copy->GetAttrOrder(), group->GetAttrOrder());
  ASSERT_EQ(copy->GetChildren().size(), 2u);
  EXPECT_EQ(copy->GetChildren()[0]->GetText(), CString(L"t"));
  // The back pointers must lead into the copy; one still pointing at group would dangle once the
  // original tree is gone.
  EXPECT_EQ(copy->GetChildren()[0]->GetParent(), copy.get());

  Element gathered(nullptr, L"Gathered", L"");
  Element* attached = group->Clone(gathered);
  EXPECT_EQ(attached->GetParent(), &gathered);
  ASSERT_EQ(gathered.GetChildren().size(), 1u);
  EXPECT_EQ(gathered.GetChildren()[0].get(), attached);
  // The original is untouched.
  EXPECT_EQ(group->GetParent(), root.get());
  EXPECT_EQ(root->GetChildren().size(), 1u);
}

// Searches over one tree:
// <Root Name="r">                       level 0
//   <Msg Name="A" Kind="x"/>            level 1
//   <Group Name="G">                    level 1
//     <Msg Name="a" Kind="X"/>          level 2
//     <Sub><Msg Name="A" Kind="y"/></Sub>  level 3
//   </Group>
// </Root>
struct SearchCase {
  const char* what;
  // Lowered by one on each step down; an element is tested once the value is below 1.
  int startLevel;
  // Levels to go down from the starting element: 0 stays on it, and a negative value never reaches
  // 0, so the search has no limit.
  int depth;
  const wchar_t* tag;
  XMLIF::AttrList attrs;
  int mode;
  std::vector<const wchar_t*> names;  // of the found elements, in order
};

void PrintTo(const SearchCase& c, std::ostream* os) { *os << c.what; }

class FindElementsByAttrTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(FindElementsByAttrTest, FindsTheRightElements) {
  const auto root = Parse(
      "<Root Name=\"r\"><Msg Name=\"A\" Kind=\"x\"/><Group Name=\"G\"><Msg Name=\"a\" Kind=\"X\"/>"
      "<Sub><Msg Name=\"A\" Kind=\"y\"/></Sub></Group></Root>");
  const SearchCase& c = GetParam();
  std::vector<CString> names;
  for (const Element* e : XMLIF::FindElementsByAttr(root.get(), c.startLevel, c.depth, c.tag, c.attrs, c.mode)) {
    // Name alone is ambiguous, as two Msg elements are called "A", so the parent's tag is added. A
    // case may therefore match only elements that have both a Name and a parent, which excludes
    // Root.
    names.push_back(e->GetAttr(L"Name") + L"/" + e->GetParent()->GetTag() + L"");
  }
  std::vector<CString> expected(c.names.begin(), c.names.end());
  EXPECT_EQ(names, expected) << c.what;
}

// With start level 2, Root has 2, its children 1 and the next level 0, so testing begins at level
// 2. With start level 1 and depth 1, Root is skipped, its children are tested and the search ends
// there. In the case with two pairs, the Msg under Sub matches Name but fails on Kind "y".
INSTANTIATE_TEST_SUITE_P(
    Cases, FindElementsByAttrTest,
    ::testing::Values(
        SearchCase{"every Msg", 0, -1, L"Msg", {}, 1, {L"A/Root", L"a/Group", L"A/Sub"}},
        SearchCase{"direct children only", 1, 1, L"Msg", {}, 1, {L"A/Root"}},
        SearchCase{"down to level 2", 0, 2, L"Msg", {}, 1, {L"A/Root", L"a/Group"}},
        SearchCase{"from level 2", 2, -2, L"Msg", {}, 1, {L"a/Group", L"A/Sub"}},
        SearchCase{"exact values", 0, -2, L"Msg", {{L"Name", L"A"}}, 1, {L"A/Root", L"A/Sub"}},
        SearchCase{"values ignoring case", 0, -2, L"Msg", {{L"Name", L"A"}}, 0, {L"A/Root", L"a/Group", L"A/Sub"}},
        SearchCase{
            "every pair must match", 0, -2, L"Msg", {{L"Name", L"a"}, {L"Kind", L"x"}}, 0, {L"A/Root", L"a/Group"}},
        SearchCase{"attribute names are exact", 0, -2, L"Msg", {{L"name", L"A"}}, 0, {}},
        SearchCase{"tags are exact", 0, -2, L"msg", {}, 0, {}},
        SearchCase{"depth 0 tests the element alone", 1, 0, L"Msg", {}, 1, {}}));

TEST(FindElementsByAttrCases, TheElementItselfCanMatch) {
  const auto root = Parse("<Root><Msg Name=\"x\"><Msg Name=\"y\"/></Msg></Root>");
  Element* msg = root->FindElement(L"Msg");
  const auto found = XMLIF::FindElementsByAttr(msg, 0, -2, L"Msg", {}, 1);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], msg);
  // Start level 1 leaves out msg itself, the only element named "x", and the inner one is named
  // "y", so nothing is found.
  EXPECT_TRUE(XMLIF::FindElementsByAttr(msg, 1, -2, L"Msg", {{L"Name", L"x"}}, 1).empty());
}

}  // namespace
