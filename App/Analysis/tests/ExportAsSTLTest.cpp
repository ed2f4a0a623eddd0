// The STL export without windows: a fixture model meshed whole, its elements placed as the mesher places them,
// the hidden ones left out, the file in the form the system variable asks for, and every way it can end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "App/ExportAsSTL.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDlgFile.h"
#include "App/VelaException.h"
#include "App/VelaTestContext.h"
#include "ExportTestSupport.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "LibFile3d/FileStl.h"
#include "LibGlobal/SysValHelper.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

using EXPORTTEST::Fixture;
using EXPORTTEST::ReadBytes;
using EXPORTTEST::RecordingSink;
using EXPORTTEST::Utf8;

// The export with its two questions answered by the test: the file name and the elements hidden by STEP id.
class TestExport : public ExportAsSTL {
 public:
  TestExport(CString path, std::set<std::int64_t> hidden, VelaTestContext* context = nullptr)
      : m_path(std::move(path)), m_hidden(std::move(hidden)), m_context(context) {}
  bool IsShownInMainView(STPIF::Instance* product) override { return !m_hidden.count(product->GetId()); }
  CString GetOutputFileName() override { return m_path; }
  void WriteExportFile() override {
    if (m_context) m_linesWhenWriting = m_context->GetCommandPane().size();
    ExportAsSTL::WriteExportFile();
  }

  CString m_path;
  std::set<std::int64_t> m_hidden;
  VelaTestContext* m_context;
  std::size_t m_linesWhenWriting = 0;
};

class ExportAsSTLTest : public ::testing::Test {
 protected:
  void Open(const char* fixture) { ASSERT_NE(nullptr, m_context.OpenDocument(Fixture(fixture))); }
  CString Out(const wchar_t* name) const { return m_context.GetFolder() + name; }

  VelaTestContext m_context;
};

// Which box of the fixture a point lies in: the shown wall (x 9..11), the chair's first placement (x 4..6), the
// chair's second placement in the same element (y 4.5..5.5), the other chair (y 19.5..20.5), the hidden wall
// (y -10.5..-9.5).
std::string Place(const GE3D::Point3d& p) {
  if (p.x >= 9 - 1e-6 && p.x <= 11 + 1e-6 && p.z <= 3 + 1e-6) return "wall";
  if (p.x >= 4 - 1e-6 && p.x <= 6 + 1e-6 && p.z <= 0.5 + 1e-6) return "chair";
  if (p.y >= 4.5 - 1e-6 && p.y <= 5.5 + 1e-6) return "chair again";
  if (p.y >= 19.5 - 1e-6 && p.y <= 20.5 + 1e-6 && p.x >= -1e-6 && p.x <= 2 + 1e-6) return "other chair";
  if (p.y <= -9.5 + 1e-6) return "hidden wall";
  return "elsewhere";
}

TEST_F(ExportAsSTLTest, WritesTheShownElementsEachAtItsPlace) {
  Open("export.ifc");
  TestExport exporter(Out(L"model.stl"), {30}, &m_context);
  const std::size_t before = m_context.GetCommandPane().size();  // opening reports the broken item too
  exporter.Execute();
  const auto solid = STL::FileReadWriterStlBinary::Read(Out(L"model.stl"), nullptr);
  ASSERT_TRUE(solid);
  std::map<std::string, int> points;
  for (const GE3D::Point3d& p : solid->m_vertices) ++points[Place(p)];
  // Every box is 12 triangles; the item used twice by one element is written once, at its first placement.
  EXPECT_EQ((std::map<std::string, int>{{"wall", 36}, {"chair", 36}, {"other chair", 36}}), points);
  // The broken item's line is reported once, after the file was written.
  EXPECT_EQ(before, exporter.m_linesWhenWriting);
  int mentions = 0;
  for (std::size_t k = before; k < m_context.GetCommandPane().size(); ++k) {
    mentions += m_context.GetCommandPane()[k].Find(L"[#120]") >= 0 ? 1 : 0;
  }
  EXPECT_EQ(1, mentions) << Utf8(m_context.GetCommandPaneText());
  EXPECT_EQ(1u, exporter.m_logs.size());
}

TEST_F(ExportAsSTLTest, AsciiWhenTheSystemVariableSaysSo) {
  Open("export.ifc");
  GLOBAL::SysValHelper::SetInt(L"G_STL_FORMAT", 1);
  TestExport exporter(Out(L"model.stl"), {});
  exporter.Execute();
  GLOBAL::SysValHelper::SetInt(L"G_STL_FORMAT", 0);
  const std::string text = ReadBytes(Out(L"model.stl"));
  EXPECT_EQ(0u, text.find("solid TEST\r\n  facet normal ")) << text.substr(0, 40);
  const auto solid = STL::FileReadWriterStlAscii::Read(Out(L"model.stl"), nullptr);
  ASSERT_TRUE(solid);
  EXPECT_EQ(4u * 12u, solid->TriangleCount());  // the hidden wall shown this time
}

TEST_F(ExportAsSTLTest, NothingShownGivesAnEmptyFile) {
  Open("export.ifc");
  TestExport exporter(Out(L"none.stl"), {20, 30, 80, 95, 100});
  exporter.Execute();
  EXPECT_EQ(std::string(84, '\0'), ReadBytes(Out(L"none.stl")));
}

TEST_F(ExportAsSTLTest, NoPlacedItemIsAnErrorAndWritesNothing) {
  Open("export_unplaced.ifc");
  RecordingSink sink;
  m_context.m_progressBar = &sink;
  TestExport exporter(Out(L"none.stl"), {});
  try {
    exporter.Execute();
    ADD_FAILURE() << "exported";
  } catch (const VelaException& e) {
    EXPECT_EQ(CString(L"There are no out put objects."), e.GetMessage());
  }
  EXPECT_FALSE(std::filesystem::exists(PLATFORM::ToNativePath(Out(L"none.stl"))));
  // The progress display is reset also when the export fails.
  EXPECT_EQ(0.0, sink.m_pos);
  EXPECT_EQ(CString(), sink.m_message);
}

TEST_F(ExportAsSTLTest, CancelWhileMeshingIsACancelAndKeepsTheFile) {
  Open("export.ifc");
  std::ofstream(PLATFORM::ToNativePath(Out(L"kept.stl"))) << "the user's file";
  RecordingSink sink;
  sink.m_flag = true;
  m_context.m_progressBar = &sink;
  TestExport exporter(Out(L"kept.stl"), {});
  EXPECT_THROW(exporter.Execute(), VelaExceptionCanceled);
  EXPECT_EQ("the user's file", ReadBytes(Out(L"kept.stl")));
  EXPECT_EQ(CString(), sink.m_message);
}

TEST_F(ExportAsSTLTest, WithoutADocumentTheExportIsNotMade) {
  try {
    TestExport exporter(Out(L"x.stl"), {});
    ADD_FAILURE() << "made";
  } catch (const VelaException& e) {
    EXPECT_EQ(CString(L"Open a ifc file."), e.GetMessage());
  }
}

// The save dialog of an export offers its own kind first and proposes the model's name with its extension; a name
// typed without extension gets it. The next time the kind chosen last comes first, as in every file dialog.
TEST_F(ExportAsSTLTest, TheSaveDialogOffersTheExportsKindFirstAndCompletesTheName) {
  Open("export.ifc");
  struct Case {
    int kind;
    const wchar_t* filter;
    const wchar_t* extension;
  };
  const Case cases[] = {{VelaDlgFile::FILE_STL, L"STL file (*.stl)|*.stl|", L".stl"},
                        {VelaDlgFile::FILE_OBJ, L"OBJ file (*.obj)|*.obj|", L".obj"}};
  PLATFORM::ScriptedPrompt& prompt = m_context.GetPrompt();
  for (const Case& c : cases) {
    SCOPED_TRACE(Utf8(c.extension));
    const CString key = CString(L"EXPORT") + c.extension;
    prompt.AnswerFileName(Out(L"typed"), 0);
    EXPECT_EQ(Out(L"typed") + c.extension, ExportAsSTL::GetExportFileName(c.kind, key));
    const PLATFORM::FileNameQuestion& question = prompt.GetFileQuestions().back();
    EXPECT_EQ(0, question.filter.Find(c.filter)) << Utf8(question.filter);
    EXPECT_NE(-1, question.filter.Find(L"*.*"));
    EXPECT_EQ(CString(L"export") + c.extension, question.proposedName);
    // All files chosen with a name of another kind: that kind comes first next time.
    prompt.AnswerFileName(Out(L"notes.txt"), 1);
    EXPECT_EQ(Out(L"notes.txt"), ExportAsSTL::GetExportFileName(c.kind, key));
    prompt.AnswerFileName(std::nullopt);
    EXPECT_THROW(ExportAsSTL::GetExportFileName(c.kind, key), VelaExceptionCanceled);
    EXPECT_NE(0, prompt.GetFileQuestions().back().filter.Find(c.filter));
  }
}

TEST_F(ExportAsSTLTest, MeshesAreCheckedAndPairsKeepTheirFirstPlacement) {
  Open("export.ifc");
  TestExport exporter(Out(L"x.stl"), {});
  const float triangle[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  EXPECT_THROW(exporter.MesherIfcStepcodeIF_AddFacet(nullptr, 8, triangle, triangle), EXCEPTION::ExceptionAssert);
  STPIF::STPHelper* stp = exporter.m_stp;
  ASSERT_TRUE(stp);
  STPIF::Instance* item = nullptr;
  STPIF::Instance* product = nullptr;
  for (const auto& [sdai, instance] : stp->GetDataInstMgr()->GetInstances()) {
    if (instance && instance->GetId() == 11) item = instance;
    if (instance && instance->GetId() == 20) product = instance;
  }
  ASSERT_TRUE(item && product);
  const float rgba[4] = {1, 1, 1, 1};
  GE3D::Matrix3d first, second;
  first.entry[0][3] = 100;
  second.entry[0][3] = 200;
  exporter.MesherIfcStepcodeIF_AddInstance(product, item, rgba, first);  // no mesh yet: nothing recorded
  EXPECT_TRUE(exporter.m_instances.empty());
  exporter.MesherIfcStepcodeIF_AddFacet(item, 9, triangle, triangle);
  exporter.MesherIfcStepcodeIF_AddFacet(item, 9, triangle, triangle);
  exporter.MesherIfcStepcodeIF_AddInstance(product, item, rgba, first);
  exporter.MesherIfcStepcodeIF_AddInstance(product, item, rgba, second);
  EXPECT_EQ(4u, exporter.m_instances.size());  // one record per mesh of the item
  const std::vector<GE3D::Point3d> points = exporter.CollectShownTriangles();
  ASSERT_EQ(6u, points.size());
  for (const GE3D::Point3d& p : points) EXPECT_GE(p.x, 100.0);
  for (const GE3D::Point3d& p : points) EXPECT_LE(p.x, 101.0);
}

}  // namespace
