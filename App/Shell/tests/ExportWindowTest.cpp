// The STL export in the running application: a model opened in its window with one element hidden, the
// save dialog answered by the test, and the file read back by numpy-stl (Debian's python3-stl).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "App/ExportAsSTL.h"
#include "App/VelaApp.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVView3D.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "LibFile3d/StlSolid.h"
#include "LibGL/Facet.h"
#include "LibGL/Model.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/Instance.h"
#include "LibUnitTest/Prerequisite.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

using ExportWindow = AppWindowTest;

std::string RunPeer(const std::string& file) {
  const std::string command =
      "/usr/bin/python3 -c \"import sys, numpy; from stl import mesh; m = mesh.Mesh.from_file(sys.argv[1]); "
      "v = m.vectors.reshape(-1, 3); print(len(m.vectors), *v.min(axis=0), *v.max(axis=0))\" '" +
      file + "' 2>/dev/null";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof(buf), pipe)) out += buf;
    ::pclose(pipe);
  }
  return out;
}

TEST_F(ExportWindow, TheShownElementsOfAModelReadBackInNumpyStl) {
  KESTREL_REQUIRE(std::system("/usr/bin/python3 -c 'import stl' >/dev/null 2>&1") == 0,
                  "python3-stl for /usr/bin/python3 (scripts/setup)");
  // A small model: the whole model is meshed under the sanitizers too (duplex.ifc takes minutes there).
  const CString model = PLATFORM::FromNativePath(
      (std::filesystem::path(KESTREL_TEST_DATA_DIR) / ".." / ".." / ".." / "Analysis" / "tests" / "data" / "export.ifc")
          .lexically_normal()
          .string());
  VelaMVDoc* doc = App().OnFileOpen(model);
  ASSERT_NE(doc, nullptr);
  ASSERT_TRUE(WaitForFrame(View3DOf(doc)));
  GL3D::Model* display = doc->GetModel();
  ASSERT_FALSE(display->m_facets.empty()) << "the model was not meshed";

  // The placed copies hang from their element. The chair placed twice (#80) is hidden: its second copy of the same
  // item is written once by the export, so the copies shown are then exactly what the file must hold.
  const ABSTRUCT::OBJECT* hidden = nullptr;
  for (GL3D::Facet* facet : display->m_facets) {
    const auto* element = dynamic_cast<const STPIF::Instance*>(facet->m_parent);
    if (element && element->GetId() == 80) {
      hidden = facet->m_parent;
      facet->m_bVisible = false;
    }
  }
  ASSERT_TRUE(hidden);
  std::size_t expected = 0;
  GE3D::Extent3d extent;
  for (const GL3D::Facet* facet : display->m_facets) {
    const auto* element = dynamic_cast<const STPIF::Instance*>(facet->m_parent);
    if (!element || !facet->IsShown() || !element->IsDerivedFrom(L"IfcProduct")) continue;
    for (const GL3D::Triangle& t : facet->GetPlacedTriangles()) {
      if (!STL::Solid::IsSoundTriangle(t[0], t[1], t[2])) continue;
      ++expected;
      for (const GE3D::Point3d& p : t) extent.Add(p);
    }
  }

  const std::filesystem::path out = std::filesystem::temp_directory_path() / "kestrel-export-window.stl";
  std::filesystem::remove(out);
  PLATFORM::ScriptedPrompt prompt;
  prompt.AnswerFileName(PLATFORM::FromNativePath(out.string()));
  ExportAsSTL exporter;
  exporter.Execute();
  EXPECT_EQ(PLATFORM::FromNativePath(out.string()), exporter.m_fileName);
  ASSERT_EQ(1u, prompt.GetFileQuestions().size());

  std::istringstream peer(RunPeer(out.string()));
  std::size_t count = 0;
  double min[3] = {}, max[3] = {};
  ASSERT_TRUE(peer >> count >> min[0] >> min[1] >> min[2] >> max[0] >> max[1] >> max[2]) << "numpy-stl read nothing";
  EXPECT_EQ(expected, count);
  const double expectedMin[3] = {extent.m_minX, extent.m_minY, extent.m_minZ};
  const double expectedMax[3] = {extent.m_maxX, extent.m_maxY, extent.m_maxZ};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(expectedMin[i], min[i], 1e-4 * (1 + std::abs(expectedMin[i])));
    EXPECT_NEAR(expectedMax[i], max[i], 1e-4 * (1 + std::abs(expectedMax[i])));
  }
  std::filesystem::remove(out);
}

}  // namespace
}  // namespace SHELLTEST
