// One cycle of edits on a meshed model, each through its command as the application runs it: deleting one wall
// (delete_ms), undoing that (undo_ms), creating one column (create_ms), against a whole regeneration of the
// display (regen_ms), in the same run. An edit rebuilds only what it changed, so each should take a small part of
// the regeneration. Prints one JSON line: file, instances, products, facets, wall (the deleted wall's file id),
// delete_ms, undo_ms, create_ms, regen_ms, the ratios delete_over_regen, undo_over_regen, create_over_regen, rss_mb.
//   edit_cycle FILE

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaViewAccess.h"
#include "BenchClock.h"
#include "BenchCommands.h"
#include "BenchDocument.h"
#include "Lib3d/Pset/PropertyGeom.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "LibGL/Facet.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPHelperIF.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// What the main frame does when an instance is deleted: its meshes go, its tree node follows.
class FrameListener : public STPIF::STPHelperIF {
 public:
  void STPHelperIF_OnInstanceDeleted(STPIF::Instance* instance) override {
    if (VelaMVDoc* doc = GetActiveVelaMVDoc()) doc->GetModel()->DeleteMeshes({instance});
    if (VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc()) database->TreeNodeUpdate({instance});
  }
  void STPHelperIF_OnInstanceCreated(STPIF::Instance*) override {}
  void STPHelperIF_OnAttrChanged(STPIF::Attr*) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "edit_cycle FILE\n");
    return 2;
  }
  const std::string file = std::filesystem::absolute(argv[1]).lexically_normal().string();
  if (!std::filesystem::exists(file)) {
    std::fprintf(stderr, "edit_cycle: no %s\n", file.c_str());
    return 2;
  }
  FrameListener listener;
  BENCH::MeshedDocument document("edit_cycle", file, &listener);
  if (!document.GetModel()) return 1;
  VelaTestContext& context = document.GetContext();
  BENCH::BenchCommands commands(context);
  auto run = [&](const wchar_t* name, std::vector<PSET::Property*> params = {}) {
    const auto start = std::chrono::steady_clock::now();
    commands.Run(name, std::move(params));
    return BENCH::Ms(start, std::chrono::steady_clock::now());
  };

  STPIF::STPHelper* model = GetSTPHelper();
  std::size_t instances = 0;
  for (const auto& [sdai, instance] : model->GetDataInstMgr()->GetInstances()) instances += instance ? 1 : 0;
  const std::vector<STPIF::Instance*> walls = model->GetDataInstMgr()->FindInstances(L"IfcWall", true);
  if (walls.empty()) {
    std::fprintf(stderr, "edit_cycle: %s holds no wall\n", file.c_str());
    return 1;
  }
  // A wall from the middle of the model, as the main view's selection.
  STPIF::Instance* wall = walls[walls.size() / 2];
  commands.Selection() = {wall};
  const double deleteMs = run(L"_CmdDelete");
  const bool deleted = wall->IsDeleted();
  const double undoMs = run(L"_CmdUndo");
  const bool restored = !wall->IsDeleted();
  PSET::PropertyReal x(nullptr, L"", 400.0), y(nullptr, L"", 400.0), height(nullptr, L"", 3000.0);
  PSET::PropertyPoint3d at(nullptr, L"", GE3D::Point3d(0, 0, 0));
  const std::size_t columns = model->GetDataInstMgr()->FindInstances(L"IfcColumn", true).size();
  const double createMs = run(L"_CmdCreateColumn", {&x, &y, &height, &at});
  const bool created = model->GetDataInstMgr()->FindInstances(L"IfcColumn", true).size() == columns + 1;
  const double regenMs = run(L"_CmdRegen");
  if (!deleted || !restored || !created) {
    std::fprintf(stderr, "edit_cycle: an edit did not happen (deleted %d, restored %d, created %d)\n", deleted,
                 restored, created);
    return 1;
  }
  std::size_t facets = 0;
  for (const GL3D::Facet* facet : document.GetModel()->m_facets) facets += facet->IsShown() ? 1 : 0;
  std::printf(
      "{\"file\":\"%s\",\"instances\":%zu,\"walls\":%zu,\"facets\":%zu,\"wall\":%lld,\"delete_ms\":%.2f,"
      "\"undo_ms\":%.2f,\"create_ms\":%.2f,\"regen_ms\":%.2f,\"delete_over_regen\":%.4f,\"undo_over_regen\":%.4f,"
      "\"create_over_regen\":%.4f,\"rss_mb\":%ld}\n",
      std::filesystem::path(file).filename().string().c_str(), instances, walls.size(), facets,
      static_cast<long long>(wall->GetId()), deleteMs, undoMs, createMs, regenMs, deleteMs / regenMs, undoMs / regenMs,
      createMs / regenMs, BENCH::PeakRssMb());
  return 0;
}
