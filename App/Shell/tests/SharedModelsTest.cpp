// Every shared model opened in the running application through its one open routine: IFC models give a document
// with its project tree in the tree pane, meshes, a drawn frame, an element's attributes in the properties pane
// after it is chosen in the tree, and no report but the mesher's; closed, the window goes and the document lets
// go of it. AP214 files are refused with a clear report and leave no window.
#include <wx/propgrid/propgrid.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "App/TreeNodeInst.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaDbDocumentMgr.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVMainFrm.h"
#include "App/VelaMVView3D.h"
#include "App/VelaTreePaneIF.h"
#include "LibGL/Facet.h"
#include "LibGL/Model.h"
#include "LibMfc/DocPaneProperties.h"
#include "LibMfc/Testing/UiTesting.h"
#include "LibPlatform/Environment.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibUnitTest/Prerequisite.h"
#include "ShellTestSupport.h"

namespace SHELLTEST {
namespace {

// The IFC models open twice: "Sampled/SharedModelsOpen" meshes a few light products of each model and runs in
// every build; "Whole/SharedModelsOpen" meshes everything, as the program does, which takes minutes under the
// address sanitizer: it carries the CTest label "release" and scripts/test runs it in its Release leg.
enum class Meshed { kSample, kWholeModel };
constexpr size_t kSampleSize = 6;
constexpr size_t kLightFaces = 40;
constexpr size_t kHeavyFaces = 2000;  // where counting stops

// The faces reachable from the instance through its attributes (faces are not entered), counted up to one past
// the limit.
size_t CountFaces(STPIF::Instance* start, size_t limit) {
  std::unordered_set<const STPIF::Instance*> seen;
  std::vector<STPIF::Instance*> pending;
  size_t faces = 0;
  auto visit = [&](STPIF::Instance* instance) {
    if (!instance || !seen.insert(instance).second) return;
    if (instance->IsDerivedFrom(L"IfcFace")) {
      ++faces;
    } else {
      pending.push_back(instance);
    }
  };
  std::vector<STPIF::Attr*> attrs;
  visit(start);
  while (!pending.empty() && faces <= limit) {
    STPIF::Instance* instance = pending.back();
    pending.pop_back();
    attrs = instance->GetAttrs();
    while (!attrs.empty()) {
      STPIF::Attr* attr = attrs.back();
      attrs.pop_back();
      if (!attr || attr->IsNull()) continue;
      if (attr->GetType() == STPIF::ATTRTYPE_INST) {
        visit(static_cast<STPIF::AttrInst*>(attr)->GetValue());
      } else if (attr->GetType() == STPIF::ATTRTYPE_SELECT) {
        auto* select = static_cast<STPIF::AttrSelect*>(attr);
        if (select->GetCurrentSelectType() == STPIF::ATTRTYPE_INST) visit(select->GetValueAsInst());
      } else if (attr->GetType() == STPIF::ATTRTYPE_AGGR) {
        for (STPIF::Attr* element : static_cast<STPIF::AttrAggr*>(attr)->GetAttrs()) attrs.push_back(element);
      }
    }
  }
  return std::min(faces, limit + 1);
}

// A few light products with a shape spread evenly over the model, or the lightest product with a shape when none
// is light.
std::vector<STPIF::Instance*> LightProducts(STPIF::STPHelper& model) {
  std::vector<STPIF::Instance*> light;
  STPIF::Instance* lightest = nullptr;
  size_t fewest = 0;
  for (const auto& [sdai, instance] : model.GetDataInstMgr()->GetInstances()) {
    if (!instance || instance->IsDeleted() || !instance->IsDerivedFrom(L"IfcProduct")) continue;
    STPIF::Instance* shape = instance->GetInstance(L"Representation");
    if (!shape) continue;
    const size_t faces = CountFaces(shape, kHeavyFaces);
    if (faces <= kLightFaces) light.push_back(instance);
    if (!lightest || faces < fewest) std::tie(lightest, fewest) = std::make_tuple(instance, faces);
  }
  if (light.empty() && lightest) light.push_back(lightest);
  std::vector<STPIF::Instance*> sample;
  for (size_t k = 0; k < kSampleSize && k < light.size(); ++k) sample.push_back(light[k * light.size() / kSampleSize]);
  return sample;
}

// The lines an open prints besides the reports of the model, which start with its path.
constexpr const wchar_t* kOpenLines[] = {L"CreateTreeNode=[", L"The project tree leaves out these relationships: ",
                                         L"The file was opened. [", L"It was opened with ", L"Elapse time=["};

class SharedModels : public AppWindowTest {
 protected:
  void TearDown() override {
    App().SetOpenMeshSampler(nullptr);
    AppWindowTest::TearDown();
  }

  // The first element of the project tree.
  static TreeNodeInst* FirstElementNode(VelaDbDatabaseIfc& database) {
    const std::vector<TreeNodeInst*> elements = database.FindTreeNodeInstByType(L"IfcElement");
    return elements.empty() ? nullptr : elements.front();
  }

  // Opens one IFC model and checks the document, its tree, meshes, frame, properties and reports; then closes it.
  void OpenAndCloseIfc(const std::filesystem::path& file) {
    const CString path = PLATFORM::FromNativePath(std::filesystem::absolute(file).lexically_normal().string());
    m_printedBefore = App().GetPrintedLines().size();
    const auto start = std::chrono::steady_clock::now();
    VelaMVDoc* doc = App().OnFileOpen(path);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(ModelDocs().size(), 1u);
    VelaDbDocument* velaDocument = doc->m_velaDocument;
    ASSERT_NE(velaDocument, nullptr);
    auto* database = dynamic_cast<VelaDbDatabaseIfc*>(velaDocument->FindDatabase());
    ASSERT_NE(database, nullptr);

    // The project tree, shown in the tree pane.
    UTIL::TreeNode* root = database->GetRootNode();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(GetVelaAppContext()->GetTreePane()->GetRoot(doc), root);
    EXPECT_FALSE(database->GetProjectNodes().empty());

    // Meshes and a frame drawn in the 3D view.
    const size_t facets = doc->GetModel()->m_facets.size();
    EXPECT_GT(facets, 0u);
    EXPECT_TRUE(WaitForFrame(View3DOf(doc)));
    EXPECT_TRUE(PrintedStartsWith(L"The file was opened. [" + path + L"]"));
    EXPECT_TRUE(PrintedStartsWith(L"Elapse time=["));

    // An element chosen in the tree: its attributes in the properties pane.
    VelaMVMainFrm* frame = App().GetMainFrame();
    TreeNodeInst* element = FirstElementNode(*database);
    ASSERT_NE(element, nullptr) << "an element in the project tree";
    frame->DocPaneTreeIF_OnSelChanged(element);
    EXPECT_EQ(frame->GetShownInstance(), element->GetInstance());
    EXPECT_GT(frame->GetPropertiesWnd()->GetGrid()->GetRoot()->GetChildCount(), 0u);

    // No report but the mesher's: every line printed is one the open prints, or a report of this model.
    for (const CString& line : Printed()) {
      bool expected = line.Left(path.GetLength()) == path;
      for (const wchar_t* start : kOpenLines) expected = expected || line.Find(start) == 0;
      EXPECT_TRUE(expected) << "unexpected report: " << PLATFORM::WideToUtf8(line.View());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s: %zu facets, %.1f s\n", file.filename().string().c_str(), facets, seconds);

    // Closed: the window goes, the application document (and its model) with it.
    View3DOf(doc)->GetFrame()->Close(true);
    EXPECT_TRUE(MFCTESTING::PumpUntil([this] { return ModelDocs().empty(); }));
    EXPECT_FALSE(IsListed(velaDocument));
  }
};

class SharedModelsOpen : public SharedModels, public ::testing::WithParamInterface<Meshed> {};

TEST_P(SharedModelsOpen, EveryIfcModelOpensInAWindowAndCloses) {
  if (GetParam() == Meshed::kSample) App().SetOpenMeshSampler(LightProducts);
  const std::vector<std::filesystem::path> files = SharedFiles("ifc");
  KESTREL_REQUIRE(!files.empty(), "the shared IFC models in " + (SharedData() / "ifc").string());
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    OpenAndCloseIfc(file);
  }
}

INSTANTIATE_TEST_SUITE_P(Sampled, SharedModelsOpen, ::testing::Values(Meshed::kSample));
INSTANTIATE_TEST_SUITE_P(Whole, SharedModelsOpen, ::testing::Values(Meshed::kWholeModel));

TEST_F(SharedModels, EveryAp214FileIsRefusedClearlyAndLeavesNoWindow) {
  const std::vector<std::filesystem::path> files = SharedFiles("step");
  KESTREL_REQUIRE(!files.empty(), "the shared AP214 files in " + (SharedData() / "step").string());
  for (const std::filesystem::path& file : files) {
    SCOPED_TRACE(file.string());
    const CString path = PLATFORM::FromNativePath(std::filesystem::absolute(file).lexically_normal().string());
    m_printedBefore = App().GetPrintedLines().size();
    SetMessageBoxSwitch(false);
    EXPECT_EQ(App().OnFileOpen(path), nullptr);
    SetMessageBoxSwitch(true);
    MFCTESTING::Pump(20);
    EXPECT_TRUE(ModelDocs().empty());
    EXPECT_EQ(Printed(), (std::vector<CString>{path + L"\r\nunknown file type.\r\n" +
                                               CString(VelaDbDocumentMgr::kStepFileNotOpened) + L"\r\n"}));
  }
}

}  // namespace
}  // namespace SHELLTEST
