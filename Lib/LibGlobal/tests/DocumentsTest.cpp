// The embedded definition documents: each parses, and together they are consistent (icons that exist,
// names that are unique where a lookup needs them unique, every text in both languages).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "GetAppResources.h"
#include "GlobalFixture.h"
#include "LibGlobal/LibraryResources.h"

namespace {

using XMLIF::Element;

// Pairs the resource id of an embedded text with the label that failure messages print beside it.
struct Doc {
  int id;
  const char* what;
};
// Drives the parse test and the two-language test. A further definition document gets those two
// checks once its id is listed here.
const Doc kDocs[] = {{299, "application GUI"},   {4004, "library GUI"},    {300, "application messages"},
                     {4001, "library messages"}, {4005, "document types"}, {301, "application variables"},
                     {4002, "library variables"}};

// Holds no state between tests: each test parses its own tree through Read. The element pointers
// used in the tests point into that tree, so the unique_ptr from Read has to stay in scope as long
// as they do.
class Documents : public ::testing::Test {
 protected:
  // Registers both sets before the first lookup by id. googletest calls this once per suite, and
  // DocumentParses inherits it, so the registration runs again for that suite.
  static void SetUpTestSuite() {
    GLOBAL::RegisterLibraryResources();
    GLOBALTEST::RegisterAppResources();
  }
  static std::unique_ptr<Element> Read(int id) { return XMLIF::ReadFromXmlStr(UTIL::GetText(id).GetString()); }
  // Searches below the direct children as well, unlike FindElements on one element: buttons are
  // found from the document root although they sit inside panels.
  static std::vector<Element*> All(Element* root, const wchar_t* tag) {
    return XMLIF::FindElementsByAttr(root, 0, -1, tag, {}, 1);
  }
};

class DocumentParses : public Documents, public ::testing::WithParamInterface<Doc> {};
TEST_P(DocumentParses, WithItsDeclarationAndRoot) {
  const std::string text(UTIL::GetText(GetParam().id).GetString());
  // Position 0 means nothing may precede the declaration, not even a blank or a byte order mark.
  EXPECT_EQ(0u, text.find(R"(<?xml version="1.0" encoding="utf-8" standalone="no"?>)")) << GetParam().what;
  const auto root = Read(GetParam().id);
  // Fatal, because the next check reads through the pointer.
  ASSERT_NE(nullptr, root) << GetParam().what;
  EXPECT_EQ(CString(L"Root"), root->GetTag()) << GetParam().what;
}
INSTANTIATE_TEST_SUITE_P(All, DocumentParses, ::testing::ValuesIn(kDocs));

// Walks each tree with an explicit stack. The visiting order does not matter, since each element
// is judged by its own attributes.
TEST_F(Documents, EveryTextHasBothLanguages) {
  for (const Doc& d : kDocs) {
    const auto root = Read(d.id);
    std::vector<Element*> stack{root.get()};
    while (!stack.empty()) {
      Element* e = stack.back();
      stack.pop_back();
      // Children are pushed before the skip below, so an element without texts still has its
      // subtree checked.
      for (const auto& c : e->GetChildren()) stack.push_back(c.get());
      if (!e->HasAttr(L"Eng") && !e->HasAttr(L"Jap")) continue;
      const CString where = e->GetTag() + L" " + (e->HasAttr(L"Name") ? e->GetAttr(L"Name") : CString());
      // Having one language without the other ends the test at once. The comparison after it then
      // reads two attributes that exist.
      ASSERT_TRUE(e->HasAttr(L"Eng") && e->HasAttr(L"Jap")) << d.what << ": " << where.GetString();
      // A text given in English is given in Japanese too (empty only where both are empty: untitled dialogs).
      EXPECT_EQ(e->GetAttr(L"Eng").IsEmpty(), e->GetAttr(L"Jap").IsEmpty()) << d.what << ": " << where.GetString();
      // A system variable carries a second pair of texts, and that pair is required even where
      // both are empty.
      if (e->GetTag() == L"SysVal") {
        EXPECT_TRUE(e->HasAttr(L"EngExp") && e->HasAttr(L"JapExp")) << where.GetString();
        EXPECT_EQ(e->GetAttr(L"EngExp").IsEmpty(), e->GetAttr(L"JapExp").IsEmpty()) << where.GetString();
      }
    }
  }
}

// Works in two passes: the icon list is first collected and checked against the embedded pictures,
// then each button's icon names are looked up in that collection.
TEST_F(Documents, RibbonAndMenusNameIconsThatExist) {
  const auto gui = Read(299);
  std::map<CString, std::pair<int, int>> icons;  // name -> (id, size)
  std::set<int> ids;
  for (Element* icon : gui->FindElement(L"Icons")->FindElements(L"Icon")) {
    const CString name = icon->GetAttr(L"Name");
    const int id = std::stoi(PLATFORM::WideToUtf8(icon->GetAttr(L"ID").View()));
    // "0" selects 16 pixels and any other value 32. The size is compared with the picture below
    // and with the button slot later.
    const int size = icon->GetAttr(L"Large") == L"0" ? 16 : 32;
    // emplace refuses a name already present and keeps the first entry, so its bool result reports
    // the duplicate.
    EXPECT_TRUE(icons.emplace(name, std::make_pair(id, size)).second) << "icon named twice: " << name.GetString();
    EXPECT_TRUE(ids.insert(id).second) << "icon id twice: " << id;
    EXPECT_EQ(CString(L"0"), icon->GetAttr(L"FromFile"));
    // Its picture is embedded as a PNG of the listed size.
    const auto bytes = UTIL::FindResource(L"BITMAP", id);
    ASSERT_TRUE(bytes.has_value()) << name.GetString();
    // The PNG signature, the first chunk's length and type, and the width and height take 8 + 4 +
    // 4 + 4 + 4 = 24 bytes. The last read below touches byte 23.
    ASSERT_GE(bytes->size(), 24u);
    // Starts at byte 1 because the signature's first byte is not a letter.
    EXPECT_EQ(0, bytes->compare(1, 3, "PNG"));
    // PNG stores numbers with the high byte first: 00 00 00 20 gives 32. The cast to unsigned char
    // keeps a byte of 0x80 or more from being sign-extended and spoiling the other bits.
    const auto be32 = [&](size_t at) {
      return (static_cast<unsigned char>((*bytes)[at]) << 24) | (static_cast<unsigned char>((*bytes)[at + 1]) << 16) |
             (static_cast<unsigned char>((*bytes)[at + 2]) << 8) | static_cast<unsigned char>((*bytes)[at + 3]);
    };
    EXPECT_EQ(size, be32(16)) << name.GetString();
    EXPECT_EQ(size, be32(20)) << name.GetString();
  }
  EXPECT_EQ(137u, icons.size());
  // The set is sorted, so its two ends are the lowest and highest id. Adding or removing an icon
  // means updating the count, and these limits when it lies at an end.
  EXPECT_EQ(3005, *ids.begin());
  EXPECT_EQ(3257, *ids.rbegin());
  EXPECT_TRUE(UTIL::FindResource(L"BITMAP", 7007).has_value());  // the application button's image

  size_t buttons = 0;
  for (Element* button : All(gui.get(), L"Button")) {
    ++buttons;
    for (const wchar_t* attr : {L"IconSmall", L"IconLarge"}) {
      const CString icon = button->GetAttr(attr);
      // An empty name or "-1" stands for no icon in this slot, so there is nothing to look up.
      if (icon.IsEmpty() || icon == L"-1") continue;
      const auto it = icons.find(icon);
      ASSERT_NE(icons.end(), it) << button->GetAttr(L"Name").GetString() << " " << icon.GetString();
      // The CString makes this a comparison of text, not of pointers. A small slot needs a
      // 16-pixel icon and a large slot a 32-pixel one.
      EXPECT_EQ(CString(attr) == L"IconSmall" ? 16 : 32, it->second.second) << icon.GetString();
    }
  }
  // Keeps the loop from passing without having checked anything, should the search find no
  // buttons.
  EXPECT_GT(buttons, 50u);
}

// Looks at the direct children of each panel; what lies deeper inside an entry is not judged here.
TEST_F(Documents, PanelsHoldOnlyButtonsSeparatorsAndComboBoxes) {
  const auto gui = Read(299);
  for (Element* panel : All(gui.get(), L"Panel"))
    for (const auto& entry : panel->GetChildren())
      EXPECT_TRUE(entry->GetTag() == L"Button" || entry->GetTag() == L"Separator" || entry->GetTag() == L"ComboBox")
          << entry->GetTag().GetString();
}

TEST_F(Documents, DialogControlAndMessageNamesAreUnique) {
  for (int id : {299, 4004}) {
    const auto gui = Read(id);
    // Fresh for each document, so the library and the application may both have a dialog of the
    // same name.
    std::set<CString> dialogs;
    for (Element* dlg : All(gui.get(), L"Dlg")) {
      EXPECT_TRUE(dialogs.insert(dlg->GetAttr(L"Name")).second) << id << " " << dlg->GetAttr(L"Name").GetString();
      for (const wchar_t* tag : {L"Ctrl", L"Msg"}) {
        // Fresh for each dialog and tag: a control and a message of one dialog may share a name,
        // and so may controls of two dialogs.
        std::set<CString> names;
        for (Element* e : All(dlg, tag))
          EXPECT_TRUE(names.insert(e->GetAttr(L"Name")).second) << dlg->GetAttr(L"Name").GetString();
      }
    }
  }
}

TEST_F(Documents, MessageNamesAreUniqueAcrossLibraryAndApplication) {
  // One set spans both documents, so an application message may not repeat the name of a library
  // message.
  std::set<CString> names;
  size_t library = 0, all = 0;
  for (int id : {4001, 300}) {
    const auto root = Read(id);
    for (const auto& msg : root->GetChildren()) {
      ++all;
      EXPECT_EQ(CString(L"Msg"), msg->GetTag());
      EXPECT_TRUE(names.insert(msg->GetAttr(L"Name")).second) << msg->GetAttr(L"Name").GetString();
      if (id == 4001) {
        ++library;
        // Find gives the position of the match, so 0 demands the prefix at the start of the name.
        EXPECT_EQ(0, msg->GetAttr(L"Name").Find(L"GMSG_"));
      }
    }
  }
  EXPECT_EQ(111u, library);
  EXPECT_EQ(all, names.size());
  EXPECT_GT(all, library) << "the application has messages of its own";
}

TEST_F(Documents, MessagesGiveNameJapaneseAndEnglishInThatOrder) {
  // The parser does not keep the attribute order, so the text is read.
  for (int id : {4001, 300}) {
    const std::string text(UTIL::GetText(id).GetString());
    size_t lines = 0;
    // The blank after the tag name keeps longer tag names that begin the same way from matching.
    for (size_t at = text.find("<Msg "); at != std::string::npos; at = text.find("<Msg ", at + 1)) {
      ++lines;
      // Cuts out the element up to and including its first '>'. A literal '>' within an attribute
      // text would end the piece early.
      const std::string line = text.substr(at, text.find('>', at) - at + 1);
      // "<Msg" is four characters long, so Name has to follow at position 4. The leading blank in
      // each pattern prevents a match on the tail of a longer attribute name.
      const size_t name = line.find(" Name=\""), jap = line.find(" Jap=\""), eng = line.find(" Eng=\"");
      EXPECT_TRUE(name == 4 && jap != std::string::npos && eng != std::string::npos && name < jap && jap < eng) << line;
    }
    // Every message of the text is one the parser read.
    EXPECT_EQ(Read(id)->GetChildren().size(), lines);
  }
}

TEST_F(Documents, SystemVariableNamesAreUniqueAcrossDocuments) {
  std::set<CString> names;
  std::map<int, size_t> counts;
  for (int id : {4002, 301}) {
    const auto root = Read(id);
    for (Element* v : All(root.get(), L"SysVal")) {
      // The map creates a missing count as zero, so a document without variables shows up as 0 in
      // the checks after the loop.
      ++counts[id];
      EXPECT_TRUE(names.insert(v->GetAttr(L"Name")).second) << v->GetAttr(L"Name").GetString();
      EXPECT_EQ(CString(L"System"), v->GetAttr(L"ExistenceRange"));
      // The definition reader accepts Filter and LeftRange, as the variables of SysValTest show,
      // but the embedded documents do not use them.
      EXPECT_FALSE(v->HasAttr(L"Command") || v->HasAttr(L"Filter") || v->HasAttr(L"LeftRange"));
    }
  }
  EXPECT_EQ(95u, counts[4002]);
  EXPECT_EQ(33u, counts[301]);
}

TEST_F(Documents, DocumentTypes) {
  const auto root = Read(4005);
  const auto types = root->FindElements(L"TYPE");
  // Fatal, like the count of docs below, because the elements are then read by index.
  ASSERT_EQ(1u, types.size());
  EXPECT_EQ(CString(L"PROJECT"), types[0]->GetAttr(L"Name"));
  const auto docs = types[0]->FindElements(L"Doc");
  ASSERT_EQ(2u, docs.size());
  EXPECT_EQ(CString(L"ifc"), docs[0]->GetAttr(L"Ext"));
  EXPECT_EQ(2u, All(docs[0], L"Menue").size());
  EXPECT_EQ(CString(L"CmdBuildingFLSetting"), All(docs[0], L"Menue")[0]->GetAttr(L"Command"));
}

}  // namespace
