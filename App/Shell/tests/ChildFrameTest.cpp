// The titles of the child frames: "<file>[<view>]" with the view name the frame keeps, following saves under
// other names, and the name given to a new view surviving its first frame.
#include <stdlib.h>

#include <filesystem>

#include "App/CChildFrame.h"
#include "App/VelaApp.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVView3D.h"
#include "App/VelaViewAccess.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibMfc/WxText.h"
#include "LibPlatform/Environment.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

using ChildFrame = AppWindowTest;

CString TitleOf(wxView* view) {
  auto* frame = dynamic_cast<CChildFrame*>(view->GetFrame());
  return frame ? MFC::FromWx(frame->GetTitle()) : CString(L"<no child frame>");
}

// A private folder for saved copies, removed with the object.
struct TempFolder {
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-frame-XXXXXX").string();
    path = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code error;
    if (!path.empty()) std::filesystem::remove_all(path, error);
  }
  CString File(const char* name) const {
    return PLATFORM::FromNativePath((std::filesystem::path(path) / name).string());
  }
  std::string path;
};

struct TitleCase {
  const char* file;  // the name the model is saved under; empty: the document loses its path
  const wchar_t* title;
};

TEST_F(ChildFrame, TitlesFollowTheFileAndKeepTheViewName) {
  const TitleCase cases[] = {
      {"", L"[3D]"},
      {"other.ifc", L"other.ifc[3D]"},
      {"a[1].ifc", L"a[1].ifc[3D]"},  // a bracket in the file name is no view name
      {"no]close[.ifc", L"no]close[.ifc[3D]"},
  };
  TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  for (const TitleCase& c : cases) {
    SCOPED_TRACE(c.file);
    VelaMVDoc* doc = App().OnFileOpen(SampleHouse());
    ASSERT_NE(doc, nullptr);
    VelaMVView3D* view = View3DOf(doc);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(TitleOf(view), CString(L"SampleHouse.ifc[3D]"));
    if (*c.file == '\0') {
      doc->SetFilename(wxString(), true);
    } else {
      ASSERT_TRUE(doc->OnSaveDocument(MFC::ToWx(folder.File(c.file))));
    }
    EXPECT_EQ(TitleOf(view), CString(c.title));
    // Again: the name is the frame's, not read back from the title.
    UpdateChildFrameTitles();
    ASSERT_TRUE(WaitForFrame(view));
    EXPECT_EQ(TitleOf(view), CString(c.title));
    doc->Modify(false);
    doc->GetDocumentManager()->CloseDocument(doc, true);
    MFCTESTING::Pump(20);
  }
}

TEST_F(ChildFrame, ANewViewKeepsTheNameItWasGiven) {
  VelaMVDoc* doc = App().OnFileOpen(SampleHouse());
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(WaitForFrame(View3DOf(doc)));
  VelaMVViewIF* created = CreateNewView(VelaApp::kTemplate3D, L"Second");
  auto* second = dynamic_cast<VelaMVView3D*>(created);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(doc->GetViewsVector().size(), 2u);
  EXPECT_EQ(TitleOf(second), CString(L"SampleHouse.ifc[Second]"));
  // Its first frame (the initial update) leaves the name.
  ASSERT_TRUE(WaitForFrame(second));
  EXPECT_EQ(TitleOf(second), CString(L"SampleHouse.ifc[Second]"));
  EXPECT_EQ(TitleOf(View3DOf(doc)), CString(L"SampleHouse.ifc[3D]"));
  // Making the view is no step to undo.
  EXPECT_TRUE(doc->GetUndoMgr()->GetUnits().empty());
  EXPECT_TRUE(doc->GetUndoMgr()->IsEnabled());
  // Closing the first 3D view closes the other view of the model with it, and so the model.
  View3DOf(doc)->GetFrame()->Close(true);
  EXPECT_TRUE(MFCTESTING::PumpUntil([this] { return ModelDocs().empty(); }));
}

}  // namespace
}  // namespace SHELLTEST
