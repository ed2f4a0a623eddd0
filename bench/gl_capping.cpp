// Section capping of a whole model, as a view's section plane caps it. Opens and meshes the model as the
// application does (the document and its visual data from the mesher's run, without windows), then caps it with a
// horizontal plane at a third of the extent's height and a vertical plane through its centre, each with
// "UseMultiProcesser" off (seq_ms) and on (par_ms). Prints one JSON line per plane: facets, triangles, cut_facets,
// left_for_view, cap_meshes, threads, seq_ms, par_ms (with the processor time of each, every thread), baseline_ms,
// rss_mb. The baseline is the least any capping
// does, in the same run: one bare pass counting the visible triangles that straddle the plane, plus making the same
// caps (outline strips and faces tessellated from this run's outlines).
//   gl_capping [FILE]   (default /tmp/office25.ifc: ../shared/bench/make-big-ifc.py Office_A_20110811.ifc 25
//   /tmp/office25.ifc)

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchClock.h"
#include "BenchDocument.h"
#include "LibGL/ClipPlaneMaker.h"
#include "LibGL/ClipPlaneMgr.h"
#include "LibGL/Config.h"
#include "LibGL/Model.h"
#include "LibGL/ToolMgr.h"
#include "LibGlobal/SysValHelper.h"

namespace {

// The view as the section planes see it: the document's model, handles of its own, no progress, no capping of
// its own.
class BenchView : public GL3D::ClipPlaneMgrIF {
 public:
  explicit BenchView(GL3D::Model* model) : m_model(model) {}
  ~BenchView() {
    for (GL3D::Tool* tool : m_tools) delete tool;
  }
  UTIL::DocUndoMgr* ModelIF_GetUndoMgr() override { return nullptr; }
  GL3D::Model* ClipPlaneMgrIF_GetModel() override { return m_model; }
  GL3D::ToolUserHandle* ClipPlaneMgrIF_AddUserHandle() override {
    auto* handle = new GL3D::ToolUserHandle(nullptr);
    m_tools.push_back(handle);
    return handle;
  }
  void ClipPlaneMgrIF_DeleteTool(GL3D::Tool* tool) override {
    std::erase(m_tools, tool);
    delete tool;
  }
  UTIL::ProgressBarIF1* ClipPlaneMgrIF_GetProgressBarIF() override { return nullptr; }
  std::vector<GL3D::MeshA*>& ClipPlaneMgrIF_CreateCappingMeshes(std::vector<GL3D::MeshA*>& out,
                                                                const std::vector<GL3D::Facet*>&, GL3D::Model*,
                                                                const GE3D::Matrix3d&) override {
    return out;
  }

 private:
  GL3D::Model* m_model;
  std::vector<GL3D::Tool*> m_tools;
};

// The processor time of the process (every thread), in milliseconds.
double CpuMs() {
  rusage ru{};
  getrusage(RUSAGE_SELF, &ru);
  return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1000.0 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1000.0;
}

// The milliseconds of adding the plane (its capping), median of three, and the processor time of that run; the
// caps of the last run.
double TimeUpdate(BenchView& view, const GE3D::Point3d& origin, const GE3D::UnitVector3d& normal, bool parallel,
                  std::size_t& caps, double& cpu) {
  GLOBAL::SysValHelper::SetBool(L"UseMultiProcesser", parallel);
  std::vector<std::pair<double, double>> times;
  for (int run = 0; run < 3; ++run) {
    GL3D::ClipPlaneMgr planes(&view);
    const double c0 = CpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    planes.AddClipPlane(origin, normal, true);
    const auto t1 = std::chrono::steady_clock::now();
    times.emplace_back(BENCH::Ms(t0, t1), CpuMs() - c0);
    caps = planes.GetClipPlanes()[0]->GetCappingMeshes().size();
  }
  std::sort(times.begin(), times.end());
  cpu = times[1].second;
  return times[1].first;
}

void Measure(const char* name, const std::string& file, GL3D::Model& model, const GE3D::Point3d& origin,
             const GE3D::UnitVector3d& normal) {
  BenchView view(&model);
  std::size_t facets = 0, triangles = 0;
  for (const auto& [facet, placed] : model.GetVisibleFacetTriangleRefs()) {
    ++facets;
    triangles += placed->size();
  }
  std::size_t seqCaps = 0, parCaps = 0;
  double seqCpu = 0, parCpu = 0;
  const double seq = TimeUpdate(view, origin, normal, false, seqCaps, seqCpu);
  const double par = TimeUpdate(view, origin, normal, true, parCaps, parCpu);

  // The same cut once more, for its outlines and threads.
  GL3D::Model scratch(nullptr);
  GLOBAL::SysValHelper::SetBool(L"UseMultiProcesser", true);
  // The placement of a plane whose visible side the normal points away from: z the reverse of the normal.
  GE3D::Matrix3d placement = GE3D::Plane(origin, GE3D::UnitVector3d(normal * -1.0)).GetMatrix3d();
  GL3D::ClipPlaneMakerSimple maker(&scratch, &view, placement, true, true);
  std::vector<GL3D::MeshA*> made;
  std::vector<GL3D::Facet*> left;
  maker.Make(made, &model, left);
  scratch.Free(made);
  std::size_t cut = 0;
  for (const GL3D::ClipPlaneMakerSimple::Result& r : maker.GetResults()) cut += r.m_polygons.empty() ? 0 : 1;

  // The baseline: one bare pass over the placed triangles, then the caps of those outlines.
  const GE3D::Plane plane(placement);
  std::vector<double> bases;
  std::size_t straddling = 0;
  for (int run = 0; run < 3; ++run) {
    const auto b0 = std::chrono::steady_clock::now();
    straddling = 0;
    for (const auto& [facet, placed] : model.GetVisibleFacetTriangleRefs()) {
      for (const GL3D::Triangle& t : *placed) {
        double lo = 0, hi = 0;
        for (int k = 0; k < 3; ++k) {
          const double d = plane.normal.x * t[k].x + plane.normal.y * t[k].y + plane.normal.z * t[k].z + plane.d;
          lo = k == 0 ? d : std::min(lo, d);
          hi = k == 0 ? d : std::max(hi, d);
        }
        if (lo <= 0 && hi >= 0) ++straddling;
      }
    }
    std::vector<GL3D::MeshA*> caps;
    for (const GL3D::ClipPlaneMakerSimple::Result& r : maker.GetResults()) {
      if (r.m_polygons.empty()) continue;
      for (const GE3D::Polygon3d& poly : r.m_polygons) {
        std::vector<GE3D::Point3d> strip = poly.m_pts;
        strip.push_back(poly.m_pts.front());
        caps.push_back(scratch.CreateLineSegsFromPolygons(strip));
      }
      caps.push_back(scratch.CreateFacetFromContours(r.m_polygons));
    }
    const auto b1 = std::chrono::steady_clock::now();
    bases.push_back(BENCH::Ms(b0, b1));
    scratch.Free(caps);
  }
  const double base = BENCH::Median(bases);
  std::printf(
      "{\"tool\":\"gl_capping\",\"file\":\"%s\",\"plane\":\"%s\",\"facets\":%zu,\"triangles\":%zu,"
      "\"straddling\":%zu,\"cut_facets\":%zu,\"left_for_view\":%zu,\"cap_meshes\":%zu,\"threads\":%d,"
      "\"seq_ms\":%.1f,\"par_ms\":%.1f,\"seq_cpu_ms\":%.1f,\"par_cpu_ms\":%.1f,\"baseline_ms\":%.1f,\"par_over_base\":%"
      ".2f,\"par_over_seq\":%.2f,"
      "\"same_caps\":%s,\"rss_mb\":%ld}\n",
      file.c_str(), name, facets, triangles, straddling, cut, left.size(), parCaps, maker.ThreadsSeen(), seq, par,
      seqCpu, parCpu, base, base > 0 ? par / base : 0.0, seq > 0 ? par / seq : 0.0,
      seqCaps == parCaps ? "true" : "false", BENCH::PeakRssMb());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string file =
      std::filesystem::absolute(argc > 1 ? argv[1] : "/tmp/office25.ifc").lexically_normal().string();
  if (!std::filesystem::exists(file)) {
    std::fprintf(stderr, "gl_capping: no %s (make it with ../shared/bench/make-big-ifc.py)\n", file.c_str());
    return 2;
  }
  const BENCH::MeshedDocument document("gl_capping", file);
  GL3D::Model* model = document.GetModel();
  int status = 0;
  if (!model) {
    status = 1;
  } else {
    const GE3D::Extent3d extent = document.ShownExtent();
    const double cx = (extent.m_minX + extent.m_maxX) / 2, cy = (extent.m_minY + extent.m_maxY) / 2;
    const double third = extent.m_minZ + (extent.m_maxZ - extent.m_minZ) / 3;
    // Each keeps what lies below or behind: the removed side is the one the normal points into.
    Measure("horizontal", file, *model, GE3D::Point3d(cx, cy, third), GE3D::UnitVector3d(0, 0, 1));
    Measure("vertical", file, *model, GE3D::Point3d(cx, cy, third), GE3D::UnitVector3d(1, 0, 0));
  }
  return status;
}
