// The self-test command _CmdUnitTest typed in the running program over a private copy of the bundled self-test data
// folder (KESTREL_UNITTEST_ROOT points at the copy, so the source tree is never written): every step runs to the
// end, none refused, no assertion failure reported, and each step that writes leaves its files in the copy: the
// image batch's pictures and time log, the delete self-tests' saved copies (with their backups, in the self-tests'
// own folder), the STEP drivers' files, the take-off
// batch's CSV files and the add-instance self-test's copy.
#include <wx/image.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "App/VelaMVMainFrm.h"
#include "Lib3d/Base/Exception.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/TextConv.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

namespace fs = std::filesystem;

class SelfTestSequence : public AppWindowTest {
 protected:
  SelfTestSequence() {
    m_root = fs::temp_directory_path() / ("kestrel-selftest-sequence-" + std::to_string(::getpid()));
    fs::remove_all(m_root);
    CopyInputs(SourceData(), m_root);
    m_saved = PLATFORM::GetEnv(L"KESTREL_UNITTEST_ROOT");
    PLATFORM::SetEnv(L"KESTREL_UNITTEST_ROOT", PLATFORM::FromNativePath(m_root.string()));
  }
  ~SelfTestSequence() override {
    if (m_saved) {
      PLATFORM::SetEnv(L"KESTREL_UNITTEST_ROOT", *m_saved);
    } else {
      PLATFORM::UnsetEnv(L"KESTREL_UNITTEST_ROOT");
    }
    fs::remove_all(m_root);
  }

  // Whether the entry is something the self-tests write (the outputs .gitignore names): a person's run of them on
  // the checkout's own folder leaves these behind, and a copy of them would mix with this run's.
  static bool IsSelfTestOutput(const fs::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    if (entry.is_directory())
      return name == "SelfTestCopies" || (name.find('(') != std::string::npos && name.ends_with(")"));
    for (const char* prefix : {"cmdDelete_", "STPHelper_Write_", "CmdIFCAddInstance_"}) {
      if (name.starts_with(prefix) && name.ends_with(".ifc")) return true;
    }
    return name == "UnitTestOut.stp";
  }
  // The bundled data folder without what earlier runs of the self-tests wrote into it.
  static void CopyInputs(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
      if (IsSelfTestOutput(entry)) continue;
      if (entry.is_directory()) {
        CopyInputs(entry.path(), to / entry.path().filename());
      } else {
        fs::copy_file(entry.path(), to / entry.path().filename());
      }
    }
  }

  fs::path TestData() const { return m_root / "Projects" / "Data" / "IFC" / "TestData"; }

  // The one dated output folder "<date>(<version>)" the run made below the folder, or an empty path.
  fs::path DatedOutput(const fs::path& folder) {
    const std::string suffix = "(" + PLATFORM::WideToUtf8(App().GetProductVersion().View()) + ")";
    std::vector<fs::path> found;
    if (fs::is_directory(folder)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name.size() == 8 + suffix.size() && name.ends_with(suffix)) {
          found.push_back(entry.path());
        }
      }
    }
    EXPECT_EQ(1u, found.size()) << folder;
    return found.size() == 1 ? found[0] : fs::path();
  }

  static std::vector<std::string> FilesOf(const fs::path& folder) {
    std::vector<std::string> names;
    if (!folder.empty() && fs::is_directory(folder)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
      }
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  // Every path below the bundled data folder of the source tree.
  static std::vector<std::string> SourceTreeFiles() {
    std::vector<std::string> paths;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(SourceData())) {
      paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }
  static fs::path SourceData() {
    return (fs::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / ".." / "data" / "UnitTest").lexically_normal();
  }

  fs::path m_root;
  std::optional<CString> m_saved;
};

TEST_F(SelfTestSequence, EveryStepPassesInTheProgramOnACopyOfTheDataFolder) {
  // The image batch's questions are the run's only ones: "Saved as[...]" for each picture, then its closing message.
  const std::vector<std::string> sourceBefore = SourceTreeFiles();
  PLATFORM::ScriptedPrompt prompt;
  for (int i = 0; i < 4; ++i) prompt.Answer(IDOK);
  CString error;
  try {
    App().GetMainFrame()->RunCommand(L"_CmdUnitTest");
  } catch (const EXCEPTION::ExceptionA& e) {
    error = e.GetMessage();
  } catch (const std::exception& e) {
    error = PLATFORM::Utf8ToWide(e.what()).c_str();
  }
  MFCTESTING::Pump(50);
  EXPECT_EQ(CString(), error) << PLATFORM::WideToUtf8(error.View());
  for (const CString& line : Printed()) {
    EXPECT_LT(line.Find(L"Assertion Error"), 0) << PLATFORM::WideToUtf8(line.View());
    EXPECT_LT(line.Find(L"is not in this program"), 0) << PLATFORM::WideToUtf8(line.View());
  }
  EXPECT_TRUE(PrintedStartsWith(L"CSV files are Saved in [")) << "the take-off batch's closing line";
  EXPECT_EQ(sourceBefore, SourceTreeFiles()) << "nothing is written into the source tree";
  ASSERT_EQ(4u, prompt.GetAsked().size());
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(0, prompt.GetAsked()[i].text.Find(L"Saved as["))
        << PLATFORM::WideToUtf8(prompt.GetAsked()[i].text.View());
  }
  EXPECT_GE(prompt.GetAsked()[3].text.Find(L"]ms"), 0) << PLATFORM::WideToUtf8(prompt.GetAsked()[3].text.View());

  // The image batch: a picture of each of its models, and the time log.
  const fs::path pictures = DatedOutput(TestData() / "ImageBatch");
  EXPECT_EQ((std::vector<std::string>{"beam.ifc.png", "column.ifc.png", "time.log", "wall.ifc.png"}),
            FilesOf(pictures));
  for (const char* name : {"beam.ifc.png", "column.ifc.png", "wall.ifc.png"}) {
    wxImage picture;
    EXPECT_TRUE(fs::exists(pictures / name) && picture.LoadFile((pictures / name).string(), wxBITMAP_TYPE_PNG) &&
                picture.GetWidth() > 0 && picture.GetHeight() > 0)
        << name;
  }

  // The files the delete self-tests, the STEP drivers and the add-instance self-test save; the models a self-test
  // edits and saves are copies in the self-tests' own folder, and so are the backups of their saves: none lies
  // beside the models it was given (nor anywhere else in the data folder).
  const fs::path copies = TestData() / "SelfTestCopies";
  for (const fs::path& file :
       {copies / "cmdDelete_column.ifc", copies / "cmdDelete_window.ifc", copies / "cmdDelete_door.ifc",
        copies / "cmdDelete_wall.ifc", copies / "cmdDelete_beam.ifc", copies / "cmdDelete_beam2.ifc",
        copies / "cmdDelete_beam3.ifc", copies / "cmdDelete_many_columns.ifc",
        TestData() / "STPHelper_Write_IFC3Test.ifc", TestData() / "STPHelper_Write_IFC4Test.ifc",
        m_root / "Projects" / "Data" / "STP" / "UnitTestOut.stp", copies / "CmdIFCAddInstance_column.ifc"}) {
    EXPECT_TRUE(fs::is_regular_file(file) && fs::file_size(file) > 0) << file;
  }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(m_root)) {
    const std::string name = entry.path().filename().string();
    if (name.ends_with("~") || name.starts_with("cmdDelete_") || name.starts_with("CmdIFCAddInstance_")) {
      EXPECT_EQ(entry.path().parent_path(), copies) << entry.path();
    }
  }

  // The take-off batch: nine tables of each of its three models, each as a CSV file.
  const std::vector<std::string> csv = FilesOf(DatedOutput(TestData() / "TakeOff"));
  EXPECT_EQ(27u, csv.size());
  for (const char* model : {"rebar.ifc", "rebar_ifc4.ifc", "takeoff.ifc"}) {
    for (const char* table :
         {"Beam", "Column", "Door", "Footing", "ReinforcingBar", "Slab", "Space", "Wall", "Window"}) {
      const std::string name = std::string(model) + "(" + table + ").csv";
      EXPECT_TRUE(std::binary_search(csv.begin(), csv.end(), name)) << name;
    }
  }
}

}  // namespace
}  // namespace SHELLTEST
