// The application's section capping through the elements' solids. Opens and meshes a model as the application
// does (the document and its visual data, without windows), takes a horizontal plane through the middle of the
// model's extent and hands every shown facet whose box the plane crosses to the 3D view's
// GLView3dIF_CreateCappingMeshes, as if the engine had left them all. Prints one JSON line: facets (handed over),
// elements, solids_cut, caps (meshes made), view_ms ("UseMultiProcesser" on) and view_seq_ms (off), and cuts_ms:
// a bare loop calling GetIntWithPlane once per solid of the same elements, in the same run; medians of three.
//   capping FILE

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "App/VelaAux.h"
#include "App/VelaMVView3D.h"
#include "BenchClock.h"
#include "BenchDocument.h"
#include "LibGL/Config.h"
#include "LibGL/Model.h"
#include "LibGlobal/SysValHelper.h"
#include "LibStepcode/Instance.h"
#include "Solid/SolidA.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "capping FILE\n");
    return 2;
  }
  const std::string file = std::filesystem::absolute(argv[1]).lexically_normal().string();
  if (!std::filesystem::exists(file)) {
    std::fprintf(stderr, "capping: no %s\n", file.c_str());
    return 2;
  }
  const BENCH::MeshedDocument document("capping", file);
  GL3D::Model* model = document.GetModel();
  int status = 0;
  if (!model) {
    status = 1;
  } else {
    const GE3D::Extent3d extent = document.ShownExtent();
    const double middle = (extent.m_minZ + extent.m_maxZ) / 2;
    GE3D::Matrix3d plane;
    plane.setOrigin(GE3D::Point3d((extent.m_minX + extent.m_maxX) / 2, (extent.m_minY + extent.m_maxY) / 2, middle));
    std::vector<GL3D::Facet*> crossed;
    for (GL3D::Facet* f : model->m_facets) {
      if (f->IsShown() && f->m_extent.IsValid() && f->m_extent.m_minZ <= middle && middle <= f->m_extent.m_maxZ) {
        crossed.push_back(f);
      }
    }
    // The solids of the same elements, each element once, as the view cuts them.
    std::vector<const LIBSOLIDIF::SolidA*> solids;
    std::unordered_set<const STPIF::Instance*> seen;
    for (GL3D::Facet* f : crossed) {
      auto* element = dynamic_cast<STPIF::Instance*>(f->m_parent);
      auto* aux = element ? dynamic_cast<VelaAuxIfcElement*>(element->GetAuxData()) : nullptr;
      if (!aux || !seen.insert(element).second) continue;
      for (const LIBSOLIDIF::SolidA* solid : aux->m_solids) {
        if (solid) solids.push_back(solid);
      }
    }

    VelaMVView3D view;
    const auto timeView = [&](bool parallel, std::size_t& caps) {
      GLOBAL::SysValHelper::SetBool(L"UseMultiProcesser", parallel);
      std::vector<double> times;
      for (int run = 0; run < 3; ++run) {
        GL3D::Model target(nullptr);
        std::vector<GL3D::MeshA*> out;
        const auto t0 = std::chrono::steady_clock::now();
        view.GLView3dIF_CreateCappingMeshes(out, crossed, &target, plane);
        const auto t1 = std::chrono::steady_clock::now();
        times.push_back(BENCH::Ms(t0, t1));
        caps = out.size();
      }
      return BENCH::Median(times);
    };
    std::size_t caps = 0, seqCaps = 0;
    const double viewMs = timeView(true, caps);
    const double viewSeqMs = timeView(false, seqCaps);

    std::vector<double> cuts;
    std::size_t faces = 0, failed = 0;
    for (int run = 0; run < 3; ++run) {
      faces = failed = 0;
      const auto t0 = std::chrono::steady_clock::now();
      for (const LIBSOLIDIF::SolidA* solid : solids) {
        try {
          faces += solid->GetIntWithPlane(plane).size();
        } catch (...) {
          ++failed;
        }
      }
      const auto t1 = std::chrono::steady_clock::now();
      cuts.push_back(BENCH::Ms(t0, t1));
    }
    const double cutsMs = BENCH::Median(cuts);
    std::printf(
        "{\"tool\":\"capping\",\"file\":\"%s\",\"facets\":%zu,\"elements\":%zu,\"solids_cut\":%zu,\"faces\":%zu,"
        "\"failed_cuts\":%zu,\"caps\":%zu,\"same_caps\":%s,\"view_ms\":%.1f,\"view_seq_ms\":%.1f,\"cuts_ms\":%.1f,"
        "\"view_over_cuts\":%.2f,\"view_seq_over_cuts\":%.2f,\"rss_mb\":%ld}\n",
        file.c_str(), crossed.size(), seen.size(), solids.size(), faces, failed, caps,
        caps == seqCaps ? "true" : "false", viewMs, viewSeqMs, cutsMs, cutsMs > 0 ? viewMs / cutsMs : 0.0,
        cutsMs > 0 ? viewSeqMs / cutsMs : 0.0, BENCH::PeakRssMb());
    std::fflush(stdout);
  }
  return status;
}
