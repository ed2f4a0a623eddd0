// The passes over a meshed model that the options and the display setting run, against the meshing in the same run:
// the colour pass (recolour_ms: every mesh of the model given its item's colour again, as after the options
// dialog) and a display setting that hides IfcWall with every storey shown (dispsetting_ms: the setting's names
// listed and applied, as after the display-setting dialog). Each walks the display model once, so each should take
// a small part of the meshing. Prints one JSON line: file, meshes, open_ms, mesh_ms, recolour_ms, dispsetting_ms,
// recolour_over_mesh, dispsetting_over_mesh, walls_hidden (meshes hidden by the setting), rss_mb.
//   display_passes FILE

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "App/VelaCommandAppDialogs.h"
#include "App/VelaCommandManageOption.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTestContext.h"
#include "BenchClock.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/MeshA.h"
#include "LibGL/Model.h"
#include "LibPlatform/Environment.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: display_passes FILE\n");
    return 2;
  }
  const std::string file = std::filesystem::absolute(argv[1]).lexically_normal().string();
  if (!std::filesystem::exists(file)) {
    std::fprintf(stderr, "display_passes: no %s\n", file.c_str());
    return 2;
  }
  VelaTestContext app;
  UTIL::GlobalObjects displayObjects;  // the display engine's, so that the item meshes are made
  GL3D::JoinGlobalObjects(displayObjects);
  displayObjects.Build();

  int status = 0;
  const auto t0 = std::chrono::steady_clock::now();
  VelaDbDocument* document = app.OpenDocument(PLATFORM::FromNativePath(file));
  auto* database = document ? dynamic_cast<VelaDbDatabaseIfc*>(document->GetDatabase()) : nullptr;
  if (!database || !database->m_stp) {
    std::fprintf(stderr, "display_passes: cannot open %s\n", file.c_str());
    status = 1;
  } else {
    document->GetVelaDoc()->m_velaDocument = document;
    const auto t1 = std::chrono::steady_clock::now();
    database->CreateVisualData({});
    const auto t2 = std::chrono::steady_clock::now();
    GL3D::Model& display = *document->GetVelaDoc()->GetModel();
    STPIF::STPHelper& model = *database->m_stp;

    RecolourDisplayModel(model, display);
    const auto t3 = std::chrono::steady_clock::now();

    const DisplaySettingNames names = GetDisplaySettingNames(model);
    std::vector<std::pair<CString, bool>> storeys, types;
    for (const CString& name : names.storeys) storeys.emplace_back(name, true);
    for (const CString& name : names.types) types.emplace_back(name, name != CString(L"IfcWall"));
    const auto listed = std::chrono::steady_clock::now();
    std::size_t shownBefore = 0;
    for (const GL3D::MeshA* mesh : display.GetMeshes()) shownBefore += mesh->IsVisible() ? 1 : 0;
    const auto t4 = std::chrono::steady_clock::now();
    ApplyDisplaySetting(model, display, storeys, types);
    const auto t5 = std::chrono::steady_clock::now();
    std::size_t shownAfter = 0, meshes = 0;
    for (const GL3D::MeshA* mesh : display.GetMeshes()) {
      shownAfter += mesh->IsVisible() ? 1 : 0;
      ++meshes;
    }

    const double meshMs = BENCH::Ms(t1, t2);
    const double recolourMs = BENCH::Ms(t2, t3);
    // The listing of the names and the walk, as the command runs them around its dialog.
    const double settingMs = BENCH::Ms(t3, listed) + BENCH::Ms(t4, t5);
    std::printf(
        "{\"tool\":\"display_passes\",\"file\":\"%s\",\"meshes\":%zu,\"open_ms\":%.1f,\"mesh_ms\":%.1f,"
        "\"recolour_ms\":%.1f,\"dispsetting_ms\":%.1f,\"recolour_over_mesh\":%.4f,\"dispsetting_over_mesh\":%.4f,"
        "\"walls_hidden\":%zu,\"rss_mb\":%ld}\n",
        file.c_str(), meshes, BENCH::Ms(t0, t1), meshMs, recolourMs, settingMs, meshMs > 0 ? recolourMs / meshMs : 0.0,
        meshMs > 0 ? settingMs / meshMs : 0.0, shownBefore > shownAfter ? shownBefore - shownAfter : std::size_t{0},
        BENCH::PeakRssMb());
  }
  displayObjects.Release();
  return status;
}
