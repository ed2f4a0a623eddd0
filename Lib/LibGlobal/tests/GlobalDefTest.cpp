// Tests of the definition holders: registration per application, find, remove, sort, and the libraries'
// documents read by the holders' constructors.
#include <gtest/gtest.h>

#include "Lib3d/Base/Exception.h"
#include "GetLibGlobalResources.h"
#include "LibGlobal/GlobalAppInterface.h"
#include "LibGlobal/GlobalDocDef.h"
#include "LibGlobal/GlobalGuiDef.h"
#include "LibGlobal/GlobalMsgDef.h"
#include "Lib3d/Util/MemoryResources.h"
#include "Lib3d/XmlIFXml/XmlIF.h"

namespace {

using GLOBAL::GlobalDefA;
using XMLIF::Element;

// Application objects stand in as keys; only their addresses matter.
const int kApp1 = 1;
const int kApp2 = 2;
const GlobalDefA::App app1 = &kApp1;
const GlobalDefA::App app2 = &kApp2;

// An element that counts its destruction, to see which roots a holder deletes.
int g_deleted = 0;
// The holder destroys the roots it owns, so a test cannot ask them afterwards. A global count
// still tells how many are gone, and SetUp resets it for each test.
class CountedElement : public Element {
 public:
  explicit CountedElement(const wchar_t* tag) : Element(nullptr, tag, L"") {}
  ~CountedElement() override { ++g_deleted; }
};
std::unique_ptr<Element> Root(const wchar_t* tag) { return std::make_unique<CountedElement>(tag); }

// The libraries' message document of the tests: one message.
class GlobalDefTest : public ::testing::Test {
 protected:
  // Has to run before a test creates a GlobalMsgDef, whose constructor reads this text. The
  // holders built as plain GlobalDefA start empty and get their library set by hand.
  void SetUp() override {
    g_deleted = 0;
    m_resources.AddText(GLOBAL::GlobalMsgDef::kLibraryResourceId,
                        "<Root><Msg Name=\"GMSG_A\" Eng=\"a\" Jap=\"あ\"/></Root>");
  }

  // The tags of the roots, in the holder's order.
  static std::vector<CString> Order(const GlobalDefA& holder) {
    std::vector<CString> tags;
    for (const auto& [app, root] : holder.GetXmlDefs()) tags.push_back(root->GetTag());
    return tags;
  }

  // Turns an assertion into its message text. When nothing is thrown the fixed text comes back, a
  // search in it for the expected expression gives -1, and the test fails. Exceptions of other
  // types pass through.
  template <class F>
  static CString AssertionOf(F f) {
    try {
      f();
    } catch (const EXCEPTION::ExceptionAssert& e) {
      return e.m_msg;
    }
    return L"no exception";
  }

  UTIL::MemoryResources m_resources;
};

TEST_F(GlobalDefTest, ConstructorRegistersTheLibrariesDocumentUnderNull) {
  GLOBAL::GlobalMsgDef holder;
  ASSERT_EQ(holder.GetXmlDefs().size(), 1u);
  EXPECT_EQ(holder.GetXmlDefs()[0].first, nullptr);
  Element* root = holder.FindXmlDef(nullptr);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->FindElement(L"Msg")->GetAttr(L"Jap"), CString(L"あ"));
  // A lookup for an unregistered application does not fall back to the libraries' set.
  EXPECT_EQ(holder.FindXmlDef(app1), nullptr);
}

// Sets are kept in the order of registration, and the libraries' set comes first because the
// constructor adds it.
TEST_F(GlobalDefTest, ApplicationSetsFollowTheLibrariesSet) {
  GLOBAL::GlobalMsgDef holder;
  holder.AddXmlDef(app1, Root(L"App1"));
  holder.AddXmlDef(app2, Root(L"App2"));
  EXPECT_EQ(Order(holder), (std::vector<CString>{L"Root", L"App1", L"App2"}));
  EXPECT_EQ(holder.FindXmlDef(app2)->GetTag(), CString(L"App2"));
}

TEST_F(GlobalDefTest, RegistrationErrorsLeaveTheHolderAsItWas) {
  GLOBAL::GlobalMsgDef holder;
  holder.AddXmlDef(app1, Root(L"App1"));
  // The message quotes the source text of the asserted condition, so renaming a variable in the
  // holder changes what these checks have to look for.
  EXPECT_NE(AssertionOf([&] { holder.AddXmlDef(app1, Root(L"Again")); }).Find(L"Expression=[!FindXmlDef(app)]"), -1);
  EXPECT_NE(AssertionOf([&] { holder.AddXmlDef(app2, nullptr); }).Find(L"Expression=[e]"), -1);
  EXPECT_NE(AssertionOf([&] { holder.RemoveXmlDef(app2); }).Find(L"Expression=[FindXmlDef(app)]"), -1);
  EXPECT_EQ(Order(holder), (std::vector<CString>{L"Root", L"App1"}));
  // The refused root was not kept.
  EXPECT_EQ(g_deleted, 1);
}

TEST_F(GlobalDefTest, RemoveDeletesTheSetAndKeepsTheOthersInOrder) {
  GlobalDefA holder;
  holder.AddXmlDef(nullptr, Root(L"Lib"));
  holder.AddXmlDef(app1, Root(L"App1"));
  holder.AddXmlDef(app2, Root(L"App2"));
  holder.RemoveXmlDef(nullptr);
  EXPECT_EQ(g_deleted, 1);
  EXPECT_EQ(Order(holder), (std::vector<CString>{L"App1", L"App2"}));
  EXPECT_EQ(holder.FindXmlDef(nullptr), nullptr);
  // A removed application can register again.
  holder.AddXmlDef(nullptr, Root(L"Lib"));
  // The set registered again goes to the end and does not return to its former first place.
  EXPECT_EQ(Order(holder), (std::vector<CString>{L"App1", L"App2", L"Lib"}));
}

// The inner block ends the holder's life before the count is read.
TEST_F(GlobalDefTest, DestructorDeletesEveryRoot) {
  {
    GlobalDefA holder;
    holder.AddXmlDef(nullptr, Root(L"Lib"));
    holder.AddXmlDef(app1, Root(L"App1"));
    holder.AddXmlDef(app2, Root(L"App2"));
  }
  EXPECT_EQ(g_deleted, 3);
}

// One sorting request: the applications passed to SortByApp, and the root tags expected
// afterwards.
struct SortCase {
  const char* what;
  std::vector<GlobalDefA::App> apps;
  std::vector<const wchar_t*> order;
};

// googletest finds this function by argument type and prints the label in place of the raw bytes
// of the case.
void PrintTo(const SortCase& c, std::ostream* os) { *os << c.what; }

class SortByAppTest : public GlobalDefTest, public ::testing::WithParamInterface<SortCase> {};

TEST_P(SortByAppTest, PutsTheGivenApplicationsFirst) {
  GlobalDefA holder;
  holder.AddXmlDef(nullptr, Root(L"Lib"));
  holder.AddXmlDef(app1, Root(L"App1"));
  holder.AddXmlDef(app2, Root(L"App2"));
  // The given applications move to the front in the given order and the others keep their relative
  // order: {app2} turns Lib, App1, App2 into App2, Lib, App1.
  holder.SortByApp(GetParam().apps);
  // The expected tags are converted to CString so that the vectors compare text and not pointers.
  EXPECT_EQ(Order(holder), std::vector<CString>(GetParam().order.begin(), GetParam().order.end()));
  // Sorting moves the roots and destroys none, so element pointers taken earlier still refer to
  // live elements.
  EXPECT_EQ(g_deleted, 0);
}

// Null is a valid key here, since it names the libraries' set. The second and third cases end in
// the same order because Lib already stood before App1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortByAppTest,
    ::testing::Values(SortCase{"empty list keeps the order", {}, {L"Lib", L"App1", L"App2"}},
                      SortCase{"the application first", {app2}, {L"App2", L"Lib", L"App1"}},
                      SortCase{"several in the given order", {app2, nullptr}, {L"App2", L"Lib", L"App1"}},
                      SortCase{"all", {app2, app1, nullptr}, {L"App2", L"App1", L"Lib"}}));

// The two refusals come from different checks. app2 is not registered, so its lookup fails. The
// repeated app1 passes each lookup and is caught when the number of sorted entries is compared
// with the number held. The order is unchanged after both.
TEST_F(GlobalDefTest, SortByAppRefusesUnknownAndRepeatedApplications) {
  GlobalDefA holder;
  holder.AddXmlDef(nullptr, Root(L"Lib"));
  holder.AddXmlDef(app1, Root(L"App1"));
  EXPECT_NE(AssertionOf([&] { holder.SortByApp({app1, app2}); }).Find(L"Expression=[e]"), -1);
  EXPECT_NE(AssertionOf([&] {
              holder.SortByApp({app1, app1});
            }).Find(L"Expression=[m_elms.size() == elms.size()]"),
            -1);
  EXPECT_EQ(Order(holder), (std::vector<CString>{L"Lib", L"App1"}));
}

TEST_F(GlobalDefTest, LookupOverAnApplicationWithoutDefinitionsSkipsIt) {
  GlobalDefA holder;
  holder.AddXmlDef(nullptr, Root(L"Lib"));
  holder.AddXmlDef(app1, Root(L"App1"));
  const auto roots = holder.FindXmlDefs({nullptr, app2});
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->GetTag(), CString(L"Lib"));
  // A key given twice yields its set once.
  EXPECT_EQ(holder.FindXmlDefs({nullptr, nullptr}).size(), 1u);
  EXPECT_EQ(holder.FindXmlDefs({app1, nullptr}).size(), 2u);
  EXPECT_TRUE(GlobalDefA().FindXmlDefs({nullptr, app1}).empty());
}

// Covers two separate failures: a document that cannot be found, and one that is found but does
// not parse because TYPE is never closed.
TEST_F(GlobalDefTest, MissingOrMalformedLibraryDocumentStopsTheHolder) {
  m_resources.Hide(L"XML", GLOBAL::GlobalGuiDef::kLibraryResourceId);
  EXPECT_NE(AssertionOf([] { GLOBAL::GlobalGuiDef holder; }).Find(L"Expression=[hRs]"), -1);
  m_resources.AddText(GLOBAL::GlobalDocDef::kLibraryResourceId, "<Root><TYPE></Root>");
  EXPECT_NE(AssertionOf([] { GLOBAL::GlobalDocDef holder; }).Find(L"Expression=[FALSE]"), -1);
}

TEST(GlobalAppInterfaceTest, HoldsThePrintFunction) {
  GLOBAL::GlobalAppInterface none(nullptr);
  // A null function leaves the member testable as false, so a caller can check it before printing.
  EXPECT_FALSE(none.m_pPrint);
  CString printed;
  GLOBAL::GlobalAppInterface app([&](const CString& text) { printed = text; });
  app.m_pPrint(L"Ready");
  EXPECT_EQ(printed, CString(L"Ready"));
}

// The documents embedded into the libraries parse, and each holder finds its own.
TEST(LibraryDocumentsTest, EveryHolderReadsItsEmbeddedDocument) {
  // Uses no fixture, so no in-memory text takes the place of the embedded documents.
  UTIL::RegisterResources(GLOBAL::GetLibGlobalResources());
  GLOBAL::GlobalGuiDef gui;
  GLOBAL::GlobalMsgDef msg;
  GLOBAL::GlobalDocDef doc;
  EXPECT_EQ(gui.FindXmlDef(nullptr)->GetTag(), CString(L"Root"));
  EXPECT_FALSE(gui.FindXmlDef(nullptr)->FindElements(L"Dlg").empty());
  EXPECT_FALSE(msg.FindXmlDef(nullptr)->FindElements(L"Msg").empty());
  EXPECT_NE(doc.FindXmlDef(nullptr)->FindElement(L"TYPE"), nullptr);
}

}  // namespace
