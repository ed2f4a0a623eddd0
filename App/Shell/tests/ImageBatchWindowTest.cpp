// The image batch in the running program over a private folder of the bundled batch models, dated 12 March 2025 by
// version 1.2.3: with the main window covered and message boxes off, a picture of each model at its 3D view's size
// showing the model, a name holding "%HOME%" used as it is, a second run replacing the pictures and appending to
// the time log; the same with the main window hidden; a picture that cannot be written ending the batch with
// "DisplayAnimation" written back; a file that is no model ending it.
#include <unistd.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "App/VelaAppContextIF.h"
#include "App/VelaCommandAppUnitTest.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "Lib3d/Base/Exception.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGlobal/SysValHelper.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

constexpr const char* kOutput = "20250312(1.2.3)";

class ImageBatchWindow : public AppWindowTest {
 protected:
  void SetUp() override {
    AppWindowTest::SetUp();
    m_folder = fs::temp_directory_path() / ("kestrel-image-batch-" + std::to_string(::getpid()));
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    const fs::path models = (fs::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "data" / "UnitTest" /
                             "Projects" / "Data" / "IFC" / "TestData" / "ImageBatch")
                                .lexically_normal();
    for (const char* name : {"beam.ifc", "column.ifc", "wall.ifc"}) fs::copy_file(models / name, m_folder / name);
    // A name with a reference to an environment variable, which the batch must not expand.
    fs::copy_file(models / "column.ifc", m_folder / "a%HOME%b.ifc");
    m_date.tm_year = 2025 - 1900;
    m_date.tm_mon = 2;
    m_date.tm_mday = 12;
  }
  void TearDown() override {
    SetMessageBoxSwitch(true);
    fs::remove_all(m_folder);
    AppWindowTest::TearDown();
  }

  CString Batch() { return SaveImageBatch(PLATFORM::FromNativePath(m_folder.string()), m_date, L"1.2.3"); }
  // The same, a failure reported with its message instead of ending the test.
  CString BatchExpectingSuccess() {
    try {
      return Batch();
    } catch (const EXCEPTION::ExceptionA& e) {
      ADD_FAILURE() << e.GetMessage().Str();
    }
    return CString();
  }

  static std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    return read.str();
  }

  // Each open model's picture has its 3D view's client size and shows the model: a good part of it differs
  // from the background of its corner.
  void ExpectAPictureOfEachModel() {
    const std::vector<VelaMVDoc*> docs = ModelDocs();
    ASSERT_EQ(docs.size(), 4u);
    for (VelaMVDoc* doc : docs) {
      const fs::path picture =
          m_folder / kOutput / (fs::path(PLATFORM::ToNativePath(doc->GetPathName())).filename().string() + ".png");
      SCOPED_TRACE(picture.string());
      wxImage image;
      ASSERT_TRUE(image.LoadFile(picture.string(), wxBITMAP_TYPE_PNG));
      const wxSize client = View3DOf(doc)->GetCanvas()->GetClientSize();
      EXPECT_EQ(image.GetWidth(), client.x);
      EXPECT_EQ(image.GetHeight(), client.y);
      const unsigned char* rgb = image.GetData();
      size_t differing = 0;
      const size_t pixels = static_cast<size_t>(image.GetWidth()) * static_cast<size_t>(image.GetHeight());
      for (size_t i = 0; i < pixels; ++i) {
        int distance = 0;
        for (int c = 0; c < 3; ++c) distance = std::max(distance, std::abs(int(rgb[i * 3 + c]) - int(rgb[c])));
        if (distance > 16) ++differing;
      }
      EXPECT_GT(differing, pixels / 100) << "the model is drawn";
    }
  }

  fs::path m_folder;
  std::tm m_date{};
};

TEST_F(ImageBatchWindow, PicturesOfEachModelWithTheWindowCoveredAndASecondRunReplacesThem) {
  // Another window over the whole of the program's.
  VelaMVMainFrm* frame = App().GetMainFrame();
  auto* cover = new wxFrame(nullptr, wxID_ANY, "cover", frame->GetScreenPosition(), frame->GetSize(),
                            wxDEFAULT_FRAME_STYLE | wxSTAY_ON_TOP);
  cover->Show();
  cover->Raise();
  MFCTESTING::Pump(50);
  SetMessageBoxSwitch(false);
  PLATFORM::ScriptedPrompt prompt;
  const CString first = BatchExpectingSuccess();
  EXPECT_TRUE(prompt.GetAsked().empty()) << "nothing shown with message boxes off";
  EXPECT_EQ(Names(m_folder), (std::vector<std::string>{kOutput, "a%HOME%b.ifc", "beam.ifc", "column.ifc", "wall.ifc"}));
  EXPECT_EQ(Names(m_folder / kOutput), (std::vector<std::string>{"a%HOME%b.ifc.png", "beam.ifc.png", "column.ifc.png",
                                                                 "time.log", "wall.ifc.png"}));
  ExpectAPictureOfEachModel();
  EXPECT_EQ(first.Left(17), CString(L"Saved as images.\n"));

  // A second run on the same day writes over the pictures and appends to the log.
  for (const std::string& name : Names(m_folder / kOutput)) {
    if (name.ends_with(".png")) std::ofstream(m_folder / kOutput / name, std::ios::binary) << "stale";
  }
  const CString second = BatchExpectingSuccess();
  EXPECT_TRUE(prompt.GetAsked().empty());
  ExpectAPictureOfEachModel();
  EXPECT_EQ(Read(m_folder / kOutput / "time.log"),
            PLATFORM::WideToUtf8(first.View()) + PLATFORM::WideToUtf8(second.View()));
  cover->Destroy();
}

// The pictures are drawn apart from the screen: with the main window hidden before the models open (their views
// never shown, never painted), each is set up for its picture and the window stays hidden. A file that is no model
// then ends the batch, naming it.
TEST_F(ImageBatchWindow, PicturesOfEachModelWithTheMainWindowHiddenAndAFileThatIsNoModelEndsTheBatch) {
  VelaMVMainFrm* frame = App().GetMainFrame();
  frame->Hide();
  // Shown again however the test ends: the suite's other tests share the program.
  struct ShownAgain {
    VelaMVMainFrm* frame;
    ~ShownAgain() {
      frame->Show();
      MFCTESTING::Pump(50);
    }
  } shownAgain{frame};
  MFCTESTING::Pump(50);
  SetMessageBoxSwitch(false);
  PLATFORM::ScriptedPrompt prompt;
  BatchExpectingSuccess();
  EXPECT_FALSE(frame->IsShown()) << "the main window stays hidden";
  ExpectAPictureOfEachModel();

  std::ofstream(m_folder / "broken.ifc") << "no model at all";
  fs::remove_all(m_folder / kOutput);
  try {
    Batch();
    ADD_FAILURE() << "the batch ended normally";
  } catch (const EXCEPTION::ExceptionA& e) {
    EXPECT_GE(e.GetMessage().Find(L"broken.ifc"), 0) << e.GetMessage().Str();
  }
  EXPECT_FALSE(fs::exists(m_folder / kOutput)) << "no picture and no log";
  EXPECT_TRUE(prompt.GetAsked().empty());
}

TEST_F(ImageBatchWindow, APictureThatCannotBeWrittenEndsTheBatchAndDisplayAnimationIsWrittenBack) {
  // A folder where the column's picture would go.
  fs::create_directories(m_folder / kOutput / "column.ifc.png" / "taken");
  SetMessageBoxSwitch(false);
  for (bool animation : {true, false}) {
    SCOPED_TRACE(animation ? "animation on" : "animation off");
    GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", animation);
    GL3D::Config::ReadSysVal();
    PLATFORM::ScriptedPrompt prompt;
    try {
      Batch();
      ADD_FAILURE() << "the batch ended normally";
    } catch (const EXCEPTION::ExceptionA& e) {
      EXPECT_GE(e.GetMessage().Find(L"column.ifc.png"), 0) << e.GetMessage().Str();
    }
    EXPECT_EQ(GLOBAL::SysValHelper::GetBool(L"DisplayAnimation"), animation);
    EXPECT_EQ(GL3D::GetConfig().m_pView->m_Displays[GL3D::Config::ViewConfig::kDisplayAnimation], animation)
        << "the display settings read again";
    EXPECT_FALSE(fs::exists(m_folder / kOutput / "time.log")) << "the batch ended before its log";
    EXPECT_TRUE(fs::is_directory(m_folder / kOutput / "column.ifc.png" / "taken"));
  }
  GLOBAL::SysValHelper::SetBool(L"DisplayAnimation", true);
  GL3D::Config::ReadSysVal();
}

}  // namespace
}  // namespace SHELLTEST
