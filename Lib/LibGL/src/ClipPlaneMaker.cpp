// Section capping: the cut of a facet's triangles, the chunked loop over the visible facets, and the meshes.
#include "LibGL/ClipPlaneMaker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <unordered_map>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibGL/ClipPlaneMgr.h"
#include "LibGL/Config.h"
#include "LibGL/Facet.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"

namespace GL3D {
namespace {

bool Near(const GE3D::Point3d& a, const GE3D::Point3d& b, double tol) { return a.distanceTo(b) < tol; }

// Whether triangle b has the edge p -> q reversed: some corner t with b[t] at q and b[t + 1] at p.
bool HasReversedEdge(const Triangle& b, const GE3D::Point3d& p, const GE3D::Point3d& q, double tol) {
  for (int t = 0; t < 3; ++t) {
    if (Near(b[(t + 1) % 3], p, tol) && Near(b[t], q, tol)) return true;
  }
  return false;
}

// Below this many triangles the quadratic search is the quicker one.
constexpr std::size_t kHashFrom = 24;

struct CellKey {
  std::int64_t x, y, z;
  bool operator==(const CellKey&) const = default;
};

struct CellHash {
  std::size_t operator()(const CellKey& k) const {
    std::uint64_t h = static_cast<std::uint64_t>(k.x) * 0x9E3779B97F4A7C15ull;
    h ^= static_cast<std::uint64_t>(k.y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
    h ^= static_cast<std::uint64_t>(k.z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
    return static_cast<std::size_t>(h);
  }
};

}  // namespace

std::vector<CutEdge> FindSharedEdges(const std::vector<Triangle>& triangles) {
  const double tol = GTOL::kDefault.GetPtTol();
  std::vector<CutEdge> edges;
  for (std::size_t a = 0; a < triangles.size(); ++a) {
    const Triangle& A = triangles[a];
    for (int k = 0; k < 3; ++k) {
      const GE3D::Point3d& p = A[k];
      const GE3D::Point3d& q = A[(k + 1) % 3];
      for (std::size_t b = a + 1; b < triangles.size(); ++b) {
        if (HasReversedEdge(triangles[b], p, q, tol)) {
          edges.push_back({p, q, a, b});
          break;
        }
      }
    }
  }
  return edges;
}

std::vector<CutEdge> FindSharedEdgesHashed(const std::vector<Triangle>& triangles) {
  if (triangles.size() < kHashFrom) return FindSharedEdges(triangles);
  const double tol = GTOL::kDefault.GetPtTol();
  // Cells no smaller than the tolerance: a corner within the tolerance of a point lies in the point's cell or
  // in one of its neighbours.
  const double cell = std::max(tol, 1e-12) * 1024.0;
  // Cells are counted in 64-bit integers: coordinates too large for that, or not finite, take the reference.
  for (const Triangle& t : triangles) {
    for (const GE3D::Point3d& p : t) {
      const double m = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
      if (!(m / cell < 1e15)) return FindSharedEdges(triangles);
    }
  }
  const auto keyOf = [cell](const GE3D::Point3d& p) {
    return CellKey{static_cast<std::int64_t>(std::floor(p.x / cell)), static_cast<std::int64_t>(std::floor(p.y / cell)),
                   static_cast<std::int64_t>(std::floor(p.z / cell))};
  };
  // Per cell the triangles with a corner in it (ascending, each once per corner).
  std::unordered_map<CellKey, std::vector<std::size_t>, CellHash> grid;
  grid.reserve(triangles.size() * 2);
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    for (int c = 0; c < 3; ++c) grid[keyOf(triangles[i][c])].push_back(i);
  }
  std::vector<CutEdge> edges;
  for (std::size_t a = 0; a < triangles.size(); ++a) {
    const Triangle& A = triangles[a];
    for (int k = 0; k < 3; ++k) {
      const GE3D::Point3d& p = A[k];
      const GE3D::Point3d& q = A[(k + 1) % 3];
      const CellKey center = keyOf(q);
      std::size_t best = std::numeric_limits<std::size_t>::max();
      for (std::int64_t dx = -1; dx <= 1; ++dx) {
        for (std::int64_t dy = -1; dy <= 1; ++dy) {
          for (std::int64_t dz = -1; dz <= 1; ++dz) {
            const auto it = grid.find(CellKey{center.x + dx, center.y + dy, center.z + dz});
            if (it == grid.end()) continue;
            // Ascending: the first candidate after A that fits is this cell's best.
            for (auto b = std::upper_bound(it->second.begin(), it->second.end(), a); b != it->second.end(); ++b) {
              if (*b >= best) break;
              if (HasReversedEdge(triangles[*b], p, q, tol)) {
                best = *b;
                break;
              }
            }
          }
        }
      }
      if (best != std::numeric_limits<std::size_t>::max()) edges.push_back({p, q, a, best});
    }
  }
  return edges;
}

void CutTriangles(const GE3D::Plane& plane, const std::vector<Triangle>& triangles,
                  std::vector<GE3D::Polygon3d>& polygons, int& cutPoints, bool skipFar) {
  cutPoints = 0;
  const double tol = GTOL::kDefault.GetPtTol();
  const std::vector<Triangle>* source = &triangles;
  std::vector<Triangle> near;
  if (skipFar) {
    // A triangle whose corners all lie clearly on one side has no edge the plane cuts, and every triangle
    // sharing a cut edge keeps both its ends: the edges found and their order stay as they are.
    const double margin = tol * 100.0;
    const auto distance = [&](const GE3D::Point3d& p) {
      return plane.normal.x * p.x + plane.normal.y * p.y + plane.normal.z * p.z + plane.d;
    };
    for (const Triangle& t : triangles) {
      const double d0 = distance(t[0]), d1 = distance(t[1]), d2 = distance(t[2]);
      const double lo = std::min({d0, d1, d2});
      const double hi = std::max({d0, d1, d2});
      if (lo <= margin && hi >= -margin) near.push_back(t);
    }
    if (near.size() < 2) return;  // a cut edge needs two triangles
    source = &near;
  }
  const std::vector<CutEdge> edges = skipFar ? FindSharedEdgesHashed(*source) : FindSharedEdges(*source);

  struct Record {
    bool visited = false;
    const CutEdge* edge;
    GE3D::Point3d point;
  };
  std::vector<Record> records;
  for (const CutEdge& e : edges) {
    // A degenerate edge has no direction to cut along.
    if (e.m_start.distanceTo(e.m_end) < tol) continue;
    GE3D::Point3d point;
    if (plane.GetIntPtWithSegment(e.m_start, e.m_end, point)) records.push_back({false, &e, point});
  }
  cutPoints = static_cast<int>(records.size());
  if (records.size() <= 2) return;

  // The records of each triangle, ascending: the next record of a chain is the first unvisited one sharing a
  // triangle with the current one.
  std::unordered_map<std::size_t, std::vector<std::size_t>> byTriangle;
  for (std::size_t i = 0; i < records.size(); ++i) {
    byTriangle[records[i].edge->m_first].push_back(i);
    if (records[i].edge->m_second != records[i].edge->m_first) byTriangle[records[i].edge->m_second].push_back(i);
  }
  const auto nextOf = [&](std::size_t current) {
    std::size_t best = records.size();
    for (std::size_t tri : {records[current].edge->m_first, records[current].edge->m_second}) {
      for (std::size_t r : byTriangle[tri]) {
        if (r >= best) break;
        if (!records[r].visited) {
          best = r;
          break;
        }
      }
    }
    return best;
  };

  std::size_t firstUnvisited = 0;
  std::vector<GE3D::Point3d> chain;
  while (firstUnvisited < records.size()) {
    std::size_t current = firstUnvisited;
    for (;;) {
      records[current].visited = true;
      chain.push_back(records[current].point);
      const std::size_t next = nextOf(current);
      if (next == records.size()) break;
      current = next;
    }
    if (chain.size() >= 3 && !GE3D::HasAdjacentDuplicatePts(chain) && !Near(chain.front(), chain.back(), tol)) {
      const std::unique_ptr<GE3D::Plane> fitted(GE3D::CreatePlaneFromPts(chain));
      if (fitted) {
        if (fitted->normal.dotProduct(plane.normal) > 0.0) std::reverse(chain.begin(), chain.end());
        polygons.emplace_back(chain);
      }
    }
    chain.clear();
    while (firstUnvisited < records.size() && records[firstUnvisited].visited) ++firstUnvisited;
  }
}

// ----- builders -----

ClipPlaneMakerA::ClipPlaneMakerA(Model* cappingModel, ClipPlaneMgrIF* owner, const GE3D::Matrix3d& placement,
                                 bool capLines, bool capFaces)
    : UTIL::ProgressBar1(owner ? owner->ClipPlaneMgrIF_GetProgressBarIF() : nullptr),
      m_bCappingFaces(capFaces),
      m_bCappingLines(capLines),
      m_pModel(cappingModel),
      m_placement(placement),
      m_pOwner(owner) {
  GE3D_ASSERT_AT(m_bCappingFaces || m_bCappingLines, L"m_bCappingFaces||m_bCappingLines", L"", L"ClipPlaneMakerA");
}

namespace {
bool UseMultiProcesser() { return GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"UseMultiProcesser")->GetValue(); }
}  // namespace

ClipPlaneMakerSimple::ClipPlaneMakerSimple(Model* cappingModel, ClipPlaneMgrIF* owner, const GE3D::Matrix3d& placement,
                                           bool capLines, bool capFaces)
    : ClipPlaneMakerA(cappingModel, owner, placement, capLines, capFaces),
      UTIL::Parallel<std::size_t>(UseMultiProcesser(), m_pProgressBar) {}

void ClipPlaneMakerSimple::Make(std::vector<MeshA*>& out, Model* docModel, std::vector<Facet*>& left) {
  m_plane = GE3D::Plane(m_placement);
  const Config::ViewConfig& view = *GetConfig().m_pView;
  m_bFaces = view.m_Displays[Config::ViewConfig::kDisplayCappingFaces];
  m_bLines = view.m_Displays[Config::ViewConfig::kDisplayCappingEdges];
  m_work = docModel ? docModel->GetVisibleFacetTriangleRefs()
                    : std::vector<std::pair<Facet*, const std::vector<Triangle>*>>{};
  m_results.clear();
  m_results.resize(m_work.size());
  m_threads.clear();
  m_bStopped = false;
  m_cut = 0;
  std::vector<std::size_t> items(m_work.size());
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = i;
  // The sink (the status bar) answers on this thread only: its flag is read here, between the items of the
  // sequential loop and around each chunk of the parallel one; the chunk's progress position before it is where
  // the status bar takes a click on Cancel.
  struct Stopped {};
  UTIL::ProgressBarIF1* const sink = m_pProgressBar;
  const auto checkFlag = [sink] {
    if (sink && sink->ProgressBarIF1_IsFlagSet()) throw Stopped();
  };
  const bool parallel = m_bParallel;
  try {
    Run(
        items,
        [&](std::size_t item) {
          if (!parallel) checkFlag();
          CutFacet(item);
        },
        checkFlag, checkFlag);
  } catch (const Stopped&) {
    // Given up: no caps and no facet left for the view, as of a cut that never ran.
    m_bStopped = true;
    m_results.clear();
    m_work.clear();
    double zero = 0.0;
    if (sink) sink->ProgressBarIF1_SetPos(zero);
    return;
  }
  for (std::size_t i = 0; i < m_work.size(); ++i) {
    if (m_results[i].m_bLeft) left.push_back(m_work[i].first);
  }
  MakeCappingMeshes(out);
}

void ClipPlaneMakerSimple::CutFacet(std::size_t item) {
  {
    const Guard lock(*this);
    ++m_cut;
  }
  Result& result = m_results[item];
  // A facet whose box lies clearly on one side has no triangle the plane reaches.
  const GE3D::Extent3d& box = m_work[item].first->m_extent;
  if (box.IsValid()) {
    const GE3D::UnitVector3d& n = m_plane.normal;
    const double centre = n.x * (box.m_minX + box.m_maxX) / 2 + n.y * (box.m_minY + box.m_maxY) / 2 +
                          n.z * (box.m_minZ + box.m_maxZ) / 2 + m_plane.d;
    const double reach = std::fabs(n.x) * (box.m_maxX - box.m_minX) / 2 +
                         std::fabs(n.y) * (box.m_maxY - box.m_minY) / 2 +
                         std::fabs(n.z) * (box.m_maxZ - box.m_minZ) / 2;
    // The box may come from the float buffers: a margin relative to the coordinates covers their rounding.
    const double scale = std::max({std::fabs(box.m_minX), std::fabs(box.m_maxX), std::fabs(box.m_minY),
                                   std::fabs(box.m_maxY), std::fabs(box.m_minZ), std::fabs(box.m_maxZ)});
    if (std::fabs(centre) > reach + GTOL::kDefault.GetPtTol() * 1000.0 + scale * 1e-6) return;
  }
  int cutPoints = 0;
  CutTriangles(m_plane, *m_work[item].second, result.m_polygons, cutPoints);
  if (result.m_polygons.empty() && cutPoints <= 2) return;
  if (!result.m_polygons.empty() && m_bLines) {
    for (const GE3D::Polygon3d& poly : result.m_polygons) {
      std::vector<GE3D::Point3d> strip = poly.m_pts;
      strip.push_back(poly.m_pts.front());
      result.m_lines.push_back(LineSegs::MakeContents({strip}));
    }
  }
  if (!result.m_polygons.empty() && m_bFaces) {
    std::vector<Triangle> triangles = Model::TesselateContours(result.m_polygons);
    // Every cap faces the removed side, away from the plane's normal.
    for (Triangle& t : triangles) {
      const GE3D::Vector3d n = (t[1] - t[0]).crossProduct(t[2] - t[0]);
      if (n.dotProduct(m_plane.normal) > 0.0) std::swap(t[1], t[2]);
    }
    if (!triangles.empty())
      result.m_face = std::make_unique<Facet::Contents>(Facet::MakeContents(std::move(triangles)));
  }
  const Guard lock(*this);
  result.m_bLeft = result.m_polygons.empty();
  const std::size_t self = std::hash<std::thread::id>{}(std::this_thread::get_id());
  if (std::find(m_threads.begin(), m_threads.end(), self) == m_threads.end()) m_threads.push_back(self);
}

void ClipPlaneMakerSimple::MakeCappingMeshes(std::vector<MeshA*>& out) {
  for (std::size_t i = 0; i < m_work.size(); ++i) {
    Result& result = m_results[i];
    if (result.m_polygons.empty()) continue;
    Facet* cut = m_work[i].first;
    // The contents move into the meshes: the results keep the outlines only.
    std::vector<MeshA*> made;
    for (LineSegs::Contents& lines : result.m_lines)
      made.push_back(m_pModel->CreateLineSegsFromContents(std::move(lines)));
    result.m_lines.clear();
    if (result.m_face) made.push_back(m_pModel->CreateFacetFromContents(std::move(*result.m_face)));
    result.m_face.reset();
    for (MeshA* mesh : made) {
      mesh->m_color = cut->m_color;
      // Pre-selection belongs to the cursor, not to the cut.
      mesh->m_state = cut->m_state == MeshA::kStatePreSelected ? MeshA::kStateNormal : cut->m_state;
      mesh->SetVisible(cut->IsVisible());
      mesh->SetDeleted(cut->IsDeleted());
      mesh->m_parent = cut;
      out.push_back(mesh);
    }
  }
}

void ClipPlaneMakerOss::Make(std::vector<MeshA*>& out, const std::vector<Facet*>& left) {
  if (m_pOwner) m_pOwner->ClipPlaneMgrIF_CreateCappingMeshes(out, left, m_pModel, m_placement);
}

}  // namespace GL3D
