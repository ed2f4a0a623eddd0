// The application's own texts by number, the fields of the document templates' string, and a number without a
// text.
#include <gtest/gtest.h>

#include "App/VelaAppTexts.h"
#include "Lib3d/Base/Exception.h"

namespace {

TEST(AppTexts, EachNumberGivesItsText) {
  // The table pairs numbers with exact texts, including their misspellings, so correcting a text
  // in the application means changing it here too.
  const struct {
    int id;
    const wchar_t* text;
  } cases[] = {{209, L"KESTREL"},
               {226, L"ウィンドウ(&W)..."},
               {289, L"Click here to display other options"},
               {290, L"This is caption bar to notifiy messages"},
               {291, L"important"},
               {292, L"Mesages will be displayed here"},
               {297, L"編集"},
               {61700, L"空のドキュメントの作成に失敗しました。"}};
  for (const auto& c : cases) EXPECT_EQ(VelaAppTexts::Get(c.id), CString(c.text)) << c.id;
  // The two titles are only required to exist, so their wording can change without breaking this
  // test.
  EXPECT_FALSE(VelaAppTexts::Get(VelaAppTexts::kSaveAsTitle).IsEmpty());
  EXPECT_FALSE(VelaAppTexts::Get(VelaAppTexts::kSaveCopyTitle).IsEmpty());
}

TEST(AppTexts, TheTemplatesStringNamesTheDocumentAndItsFileType) {
  const wchar_t* fields[] = {L"", L"Vela", L"Vela", L"", L"", L"Vela.Document", L"Vela.Document", L""};
  // The bound of 8 must match the array above, where the index is the field number and an empty
  // entry means an empty field.
  for (int n = 0; n < 8; ++n) EXPECT_EQ(VelaAppTexts::TemplateField(n), CString(fields[n])) << n;
}

// An unknown number raises an assertion instead of giving an empty text.
TEST(AppTexts, ANumberWithoutATextFailsTheAssertion) {
  try {
    VelaAppTexts::Get(12345);
    FAIL() << "no assertion";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(e.GetMessage().Find(L"bNameValid"), -1) << CStringA(e.GetMessage()).GetString();
  }
}

}  // namespace
