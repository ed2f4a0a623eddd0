// The application's own texts by their numbers.
#include "App/VelaAppTexts.h"

#include <iterator>

#include "Lib3d/Base/Assert.h"

namespace VelaAppTexts {

namespace {

struct Text {
  int id;
  const wchar_t* text;
};

constexpr Text kTexts[] = {
    {kFrameTitle, L"KESTREL"},
    {kTemplate, L"\nVela\nVela\n\n\nVela.Document\nVela.Document"},
    {kWindowList, L"ウィンドウ(&W)..."},
    {kMessageBarButtonTip, L"Click here to display other options"},
    {kMessageBarText, L"This is caption bar to notifiy messages"},
    {kMessageBarImageTipTitle, L"important"},
    {kMessageBarImageTip, L"Mesages will be displayed here"},
    {kEditMenu, L"編集"},
    {kSaveAsTitle, L"名前を付けて保存"},
    {kSaveCopyTitle, L"コピーの保存"},
    {kNewDocumentFailed, L"空のドキュメントの作成に失敗しました。"},
};

}  // namespace

// Searches the table from the top, so the first entry with the id wins. An id without an entry
// fails the assertion; the empty text is only the fallback after it.
CString Get(int id) {
  for (const Text& text : kTexts) {
    if (text.id == id) return text.text;
  }
  const bool bNameValid = false;
  GE3D_ASSERT(bNameValid);
  return CString();
}

// Fields are split at newlines and counted from 0. The template begins with a newline, so field 0
// is empty, 1 and 2 are "Vela", 3 and 4 are empty, and 5 and 6 are "Vela.Document"; from 7 on the
// result is empty.
CString TemplateField(int n) {
  const CString all = Get(kTemplate);
  int start = 0;
  for (int field = 0; field < n; ++field) {
    start = all.Find(L'\n', start);
    if (start < 0) return CString();
    ++start;
  }
  const int end = all.Find(L'\n', start);
  // The last field has no newline after it and runs to the end of the text.
  return end < 0 ? all.Mid(start) : all.Mid(start, end - start);
}

}  // namespace VelaAppTexts
