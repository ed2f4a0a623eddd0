// The object-snap search: candidates of the snap geometry under the cursor and of the guides, and the choice
// of one by the precedence of kinds and the distance in pixels.
#include "LibGL/SnapSearch.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/Plane.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Ray2d.h"
#include "Lib3d/Ge3d/Rect2d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLView3dIF.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/GLViewPortAIF.h"
#include "Solid/FaceA.h"
#include "Solid/SolidA.h"
#include "Solid/SurfaceA.h"

namespace GL3D {
namespace {

using SnapList = std::vector<SnapMgr::Snap*>;
using SnapPtr = std::unique_ptr<SnapMgr::Snap>;
// One turn in radians. The loops stop before reaching it, so direction 0 is not tried twice: a
// step of 1.0 gives the seven rays 0, 1, ... 6.
constexpr double kFullTurn = 6.283185307179586;

// Owns a list of candidates until the search ends.
struct OwnedSnaps {
  SnapList m_list;
  OwnedSnaps() = default;
  // Two owners of one list would delete the same snaps twice, so copying is ruled out. Moving
  // leaves the source list empty, which lets HitRecord live in a vector.
  OwnedSnaps(const OwnedSnaps&) = delete;
  OwnedSnaps& operator=(const OwnedSnaps&) = delete;
  OwnedSnaps(OwnedSnaps&& other) noexcept : m_list(std::move(other.m_list)) {}
  ~OwnedSnaps() {
    for (SnapMgr::Snap* s : m_list) delete s;
  }
};

// The ray curve of the plane direction of angle a (radians) from the plane point of origin, placed by m.
std::unique_ptr<GE3D::PlanerCurve3d> MakeRayCurve(const GE3D::Point3d& origin, double angle, const GE3D::Matrix3d& m) {
  // The x axis turned about z: an angle of a quarter turn gives (0, 1). Only x and y of origin are
  // used, so it must already be in the coordinates of the plane that m places.
  GE3D::Vector3d d(1.0, 0.0, 0.0);
  d.rotateBy(angle, GE3D::Vector3d(0.0, 0.0, 1.0));
  return std::make_unique<GE3D::PlanerCurve3d>(
      new GE3D::Ray2d(GE3D::Point2d(origin.x, origin.y), GE3D::UnitVector2d(d.x, d.y)), m, 1);
}

// The one foot of p on a ray curve.
GE3D::Point3d OneFoot(const GE3D::Curve3d& ray, const GE3D::Point3d& p, const wchar_t* expression,
                      const wchar_t* function) {
  std::vector<GE3D::Point3d> feet;
  ray.GetPerpPt(p, feet);
  // front() below relies on there being exactly one foot. The caller passes the expression and
  // function name that the assertion reports.
  GE3D_ASSERT_AT(feet.size() == 1, expression, L"", function);
  return feet.front();
}

// Candidate records of the tracking steps; each owns its ray curve.
struct STPOLAR {
  // m_foot is computed from m_ray, because the parameter has been moved from by then. Members are
  // initialised in the order of their declaration, so m_ray must stay declared before m_foot.
  STPOLAR(std::unique_ptr<GE3D::PlanerCurve3d> ray, double angle, const GE3D::Point3d& p)
      : m_ray(std::move(ray)), m_angle(angle), m_foot(OneFoot(*m_ray, p, L"ptPerps.size() == 1", L"STPOLAR")) {
    m_distance = m_foot.distanceTo(p);
  }
  std::unique_ptr<GE3D::PlanerCurve3d> m_ray;
  double m_distance = 0.0;
  double m_angle;
  GE3D::Point3d m_foot;
};

// Holds no foot: AddTracking works that out only for the nearest ray, after sorting.
struct STOTRACK {
  std::unique_ptr<GE3D::PlanerCurve3d> m_ray;
  SnapMgr::Snap* m_tracked;  // not owned
  double m_distance;
};

struct STINT {
  std::unique_ptr<GE3D::PlanerCurve3d> m_ray;
  SnapMgr::Snap* m_guide;  // not owned
};

// p projected onto the plane of a planar curve; p itself for any other curve.
GE3D::Point3d OntoCurvePlane(const GE3D::Curve3d* curve, const GE3D::Point3d& p) {
  const auto* planar = dynamic_cast<const GE3D::PlanerCurve3d*>(curve);
  if (!planar) return p;
  const GE3D::Vector3d n = planar->m_plane.normal;
  const GE3D::Point3d o = planar->m_mat3d.getOrigin();
  // Takes away the height of p over the plane, measured along n, which works for a normal of
  // length 1. With o at the origin and n = (0, 0, 1), the point (2, 3, 5) becomes (2, 3, 0).
  return p - n * (p - o).dotProduct(n);
}

// The new snaps belong to the list; in this search an OwnedSnaps deletes them.
void AddPoints(SnapList& out, int kind, const std::vector<GE3D::Point3d>& points, GLViewPortA* port) {
  for (const GE3D::Point3d& pt : points) out.push_back(new SnapMgr::Snap(kind, pt, port));
}

// The polar candidate: the nearest foot ahead of the base on the rays of every step angle in the work plane.
void AddPolar(SnapList& out, GLViewPortA* port, const GE3D::Matrix3d& m, const GE3D::Matrix3d& inverse,
              const GE3D::Point3d& base, const GE3D::Point3d& p, double step) {
  // MakeRayCurve takes its origin in plane coordinates, so the base is brought there with the
  // inverse of m.
  GE3D::Point3d local = base;
  local.transformBy(inverse);
  std::vector<std::unique_ptr<STPOLAR>> kept;
  for (double a = 0.0; a < kFullTurn; a += step) {
    std::unique_ptr<GE3D::PlanerCurve3d> ray = MakeRayCurve(local, a, m);
    const GE3D::Point3d foot = OneFoot(*ray, p, L"pts.size() == 1", L"MakeSnapSub");
    // Keeps only rays on which the foot lies strictly ahead of the base. With m the identity, the
    // base at the origin, p = (3, 1) and quarter-turn steps, the feet (3, 0) and (0, 1) remain, at
    // distances 1 and 3, and (3, 0) is chosen.
    if (ray->GetParamByPt(foot) > 0) kept.push_back(std::make_unique<STPOLAR>(std::move(ray), a, p));
  }
  if (kept.empty()) return;
  // Stable, so of two rays equally near the one with the smaller angle wins.
  std::stable_sort(kept.begin(), kept.end(),
                   [](const auto& l, const auto& r) { return l->m_distance < r->m_distance; });
  const STPOLAR& best = *kept.front();
  // The ray's start goes in as the second point, which AddGuideIntersections later reads to
  // rebuild the line.
  out.push_back(new SnapMgr::Snap(kSnapPolar, best.m_foot, port, best.m_ray->GetPtByParam(0), best.m_angle));
}

// The tracking candidate: the foot on the nearest ray through an acquired point.
void AddTracking(SnapList& out, GLViewPortA* port, const GE3D::Matrix3d& m, const GE3D::Matrix3d& inverse,
                 const GE3D::Point3d& p, double step) {
  // The rays of every acquired point compete in one list, so a single tracking snap comes out
  // however many points there are.
  std::vector<STOTRACK> rays;
  for (SnapMgr::Snap* tracked : port->GetSnapMgr()->GetTrackingPoints()) {
    GE3D::Point3d local = tracked->m_model;
    local.transformBy(inverse);
    for (double a = 0.0; a < kFullTurn; a += step) {
      std::unique_ptr<GE3D::PlanerCurve3d> ray = MakeRayCurve(local, a, m);
      const double distance = ray->GetDistanceTo(p);
      // Unlike in AddPolar, no ray is dropped for the parameter of its foot; only the distance
      // ranks them.
      rays.push_back(STOTRACK{std::move(ray), tracked, distance});
    }
  }
  if (rays.empty()) return;
  std::stable_sort(rays.begin(), rays.end(), [](const auto& l, const auto& r) { return l.m_distance < r.m_distance; });
  const STOTRACK& best = rays.front();
  const GE3D::Point3d foot = OneFoot(*best.m_ray, p, L"ptPerps.size() == 1", L"MakeSnapSub");
  // The acquired point goes along with the snap, so the snap tells which point its line runs
  // through.
  out.push_back(new SnapMgr::Snap(kSnapOTrack, foot, port, best.m_ray->GetPtByParam(0), 0.0, best.m_tracked));
}

// Crossings of the two boundary curves whose feet from p lie nearest.
void AddCurveIntersections(SnapList& out, GLViewPortA* port, const std::vector<GE3D::Curve3d*>& curves,
                           const GE3D::Point3d& p) {
  std::vector<std::pair<double, const GE3D::Curve3d*>> ranked;
  for (const GE3D::Curve3d* c : curves) {
    std::vector<GE3D::Point3d> feet;
    c->GetPerpPt(p, feet);
    // A curve without a foot from p has no distance to rank by and takes no part.
    if (!feet.empty()) ranked.emplace_back(p.distanceTo(feet.front()), c);
  }
  if (ranked.size() < 2) return;
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
  std::vector<GE3D::Point3d> crossings;
  // Only the first two of the ranking are intersected: with distances 5, 2 and 9 these are the
  // curves at 2 and 5, and the third is not looked at.
  ranked[0].second->GetIntPt(ranked[1].second, crossings);
  AddPoints(out, kSnapIntCurves, crossings, port);
}

// Crossings of the lines of the listed polar and tracking snaps, each ordered pair once.
void AddGuideIntersections(SnapList& out, GLViewPortA* port, const GE3D::Matrix3d& m, const GE3D::Matrix3d& inverse) {
  std::vector<STINT> lines;
  {
    // The inner block ends the life of this object once the lines are built, before the crossings
    // are computed.
    GTOL::ScopedTol keep;
    GTOL::SetSclTol(1e-4);
    for (SnapMgr::Snap* guide : port->GetSnapMgr()->GetSnapsOfKinds(kSnapPolar, kSnapOTrack)) {
      GE3D::Point3d a = guide->m_model2;
      GE3D::Point3d b = guide->m_model;
      a.transformBy(inverse);
      b.transformBy(inverse);
      const GE3D::Vector2d d(b.x - a.x, b.y - a.y);
      // Two points that coincide in the work plane give no direction to normalise, so such a guide
      // has no line.
      if (d.length() < GTOL::kDefault.GetPtTol()) continue;
      lines.push_back(STINT{
          std::make_unique<GE3D::PlanerCurve3d>(new GE3D::Ray2d(GE3D::Point2d(a.x, a.y), GE3D::UnitVector2d(d)), m, 1),
          guide});
    }
  }
  for (const STINT& u : lines) {
    for (const STINT& v : lines) {
      // Both loops run over the same vector, so comparing addresses is enough to skip a line
      // paired with itself. Three lines make six tests.
      if (&u == &v) continue;
      std::vector<GE3D::Point3d> crossings;
      u.m_ray->GetIntPt(v.m_ray.get(), crossings);
      if (!crossings.empty()) {
        // A crossing has neither a second point nor an angle, so defaults fill those places; the
        // two guides that made it are recorded instead.
        out.push_back(
            new SnapMgr::Snap(kSnapIntGuides, crossings.front(), port, GE3D::Point3d(), 0.0, u.m_guide, v.m_guide));
      }
    }
  }
}

// The centres of the circles and ellipses among a plane curve (and its composite segments), placed by m.
void AddCenters2d(const GE3D::Curve2d* curve, const GE3D::Matrix3d& m, std::vector<GE3D::Point3d>& points) {
  // Plane curves have no z, so the centre is taken at height 0 and then moved into space by m.
  const auto place = [&](const GE3D::Point2d& c) {
    GE3D::Point3d pt(c.x, c.y, 0.0);
    pt.transformBy(m);
    points.push_back(pt);
  };
  if (const auto* circle = dynamic_cast<const GE3D::Circle2d*>(curve)) {
    place(circle->m_pt);
  } else if (const auto* ellipse = dynamic_cast<const GE3D::Ellipse2d*>(curve)) {
    place(ellipse->m_Org);
  } else if (const auto* composite = dynamic_cast<const GE3D::CompositeCurve2d*>(curve)) {
    // The segments share the matrix of the whole curve, and a composite inside a composite is
    // handled by the same recursion. Other kinds of curve add nothing.
    for (const GE3D::Curve2d* segment : composite->GetCurves()) AddCenters2d(segment, m, points);
  }
}

// One hit of the sight line with the object: its face's candidates and where it lies in the window.
struct HitRecord {
  // Owns the snaps of this hit, so whatever is to outlast the search must be copied out.
  OwnedSnaps m_candidates;
  GE3D::Point3d m_window;
};

}  // namespace

GE3D::Matrix3d SnapWorkPlane(const GE3D::Matrix3d& ucs, const GE3D::Point3d& point, const GE3D::Vector3d& normal) {
  GE3D::Point3d origin;
  GE3D::Vector3d ux, uy, uz;
  ucs.getCoordSystem(origin, ux, uy, uz);
  GE3D::Matrix3d m;
  // The cross product vanishes for a normal along the UCS z axis and for one against it. In both
  // cases the UCS axes are kept and only the origin moves, so polar angles still count from the
  // UCS x axis.
  if (uz.crossProduct(normal).length() < GTOL::kDefault.GetSclTol()) {
    m.setCoordSystem(point, ux, uy, uz);
  } else {
    // x is at right angles to both normals, so it also lies in the UCS plane. For normal (1, 0, 0)
    // and uz (0, 0, 1), x is (0, -1, 0) and the second axis (0, 0, -1); their cross product is the
    // normal again, so the system is right-handed.
    const GE3D::Vector3d x = normal.crossProduct(uz).normalized();
    m.setCoordSystem(point, x, normal.crossProduct(x), normal);
  }
  return m;
}

// Adds to points without clearing it. The segments of a space composite are visited one by one,
// each planar one with its own matrix.
void GetCenterPts(const GE3D::Curve3d* curve, std::vector<GE3D::Point3d>& points) {
  if (const auto* planar = dynamic_cast<const GE3D::PlanerCurve3d*>(curve)) {
    AddCenters2d(planar->GetCurve2d(), planar->m_mat3d, points);
  } else if (const auto* composite = dynamic_cast<const GE3D::CompositeCurve3d*>(curve)) {
    for (const GE3D::Curve3d* segment : composite->GetCurves()) GetCenterPts(segment, points);
  }
}

// Sorts a copy by kind and cuts it where the kind changes: kinds 4, 1, 4 become the groups {1} and
// {4, 4}. No group is empty, so front() can be read, and candidates of a kind keep their order.
// The pointers are shared; ownership stays where it was.
std::vector<SnapList> GroupSnapsByKind(const SnapList& candidates) {
  SnapList sorted = candidates;
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto* l, const auto* r) { return l->m_kind < r->m_kind; });
  std::vector<SnapList> groups;
  for (SnapMgr::Snap* s : sorted) {
    if (groups.empty() || groups.back().front()->m_kind != s->m_kind) groups.emplace_back();
    groups.back().push_back(s);
  }
  return groups;
}

// Collects the candidates for one hit p on the work plane m without judging their distance;
// MakeSnapOnObject does that. A null face just means no curves and no surfaces, while the guides
// are still searched.
void MakeSnapSub(GLViewPortA* port, SnapList& candidates, const LIBSOLIDIF::FaceA* face, const GE3D::Ray3d&,
                 const GE3D::Matrix3d& m, const GE3D::Point3d& p) {
  const Config& config = GetConfig();
  const Config::SnapConfig& snap = *config.m_pSnap;
  const GE3D::Matrix3d inverse = m.inverse();
  GE3D::Point3d base;
  // base holds a usable point only when this is true, so each step that starts from it tests
  // hasBase first.
  const bool hasBase = port->m_pWnd->GLView3dIF_GetBasePoint(base);
  const std::vector<GE3D::Curve3d*> curves = face ? face->GetCurves() : std::vector<GE3D::Curve3d*>{};

  // This switch covers the snaps of curves and surfaces. The two intersection kinds at the end do
  // not depend on it.
  if (snap.m_bSnapFuncs[0]) {
    for (const GE3D::Curve3d* c : curves) {
      std::vector<GE3D::Point3d> points;
      if (snap.m_bSnaps[kSnapEnd]) {
        c->GetEndPt(points);
        AddPoints(candidates, kSnapEnd, points, port);
      }
      if (snap.m_bSnaps[kSnapMid]) {
        // Emptied between kinds, or the end points would be entered a second time as midpoints.
        points.clear();
        c->GetMidPt(points);
        AddPoints(candidates, kSnapMid, points, port);
      }
      if (snap.m_bSnaps[kSnapCen]) {
        points.clear();
        GetCenterPts(c, points);
        AddPoints(candidates, kSnapCen, points, port);
      }
      if (snap.m_bSnaps[kSnapNear]) {
        points.clear();
        // The hit may lie off the plane of the curve, so it is first dropped onto that plane and
        // the foot is sought from there.
        c->GetPerpPt(OntoCurvePlane(c, p), points);
        AddPoints(candidates, kSnapNear, points, port);
      }
      if ((snap.m_bSnaps[kSnapTan] || snap.m_bSnaps[kSnapPerp]) && hasBase) {
        const GE3D::Point3d q = OntoCurvePlane(c, base);
        if (snap.m_bSnaps[kSnapTan]) {
          points.clear();
          c->GetTanPt(q, points);
          AddPoints(candidates, kSnapTan, points, port);
        }
        if (snap.m_bSnaps[kSnapPerp]) {
          points.clear();
          c->GetPerpPt(q, points);
          AddPoints(candidates, kSnapPerp, points, port);
        }
      }
    }
    // This is the hit itself, so its distance in the window is 0 and it is within any reach of 0
    // or more.
    if (snap.m_bSnaps[kSnapSurfaceOn]) candidates.push_back(new SnapMgr::Snap(kSnapSurfaceOn, p, port));
    const std::vector<LIBSOLIDIF::SurfaceA*> surfaces =
        face ? face->GetSurfaces() : std::vector<LIBSOLIDIF::SurfaceA*>{};
    if (snap.m_bSnaps[kSnapSurfaceCen]) {
      for (const LIBSOLIDIF::SurfaceA* s : surfaces)
        candidates.push_back(new SnapMgr::Snap(kSnapSurfaceCen, s->GetPoint(), port));
    }
    if (snap.m_bSnaps[kSnapSurfacePerp] && hasBase) {
      for (const LIBSOLIDIF::SurfaceA* s : surfaces)
        AddPoints(candidates, kSnapSurfacePerp, s->GetClosestPoints(base), port);
    }
  }

  // A step of 0 or less would never end the loops (the settings replace a bad stored angle, but not before
  // their first refresh).
  const double step = config.m_pSnap->m_pPolar->m_angle;
  if ((snap.m_bSnapFuncs[1] || snap.m_bSnapFuncs[2]) && step > 0.0) {
    // MakeRayCurve drops the height over the plane, so a base off the plane would give rays from a
    // shifted point; it is left out instead.
    if (snap.m_bSnapFuncs[1] && hasBase && GE3D::Plane(m).IsOn(base))
      AddPolar(candidates, port, m, inverse, base, p, step);
    if (snap.m_bSnapFuncs[2]) AddTracking(candidates, port, m, inverse, p, step);
  }
  if (snap.m_bSnaps[kSnapIntCurves]) AddCurveIntersections(candidates, port, curves, p);
  // Works on the snaps already listed in the manager, not on the polar and tracking candidates
  // added just above.
  if (snap.m_bSnaps[kSnapIntGuides]) AddGuideIntersections(candidates, port, m, inverse);
}

// First gathers the candidates of every hit, then picks one by group, hit, kind and distance, in
// that order. The result is a new snap that the caller owns, or null when nothing lies within
// reach.
SnapMgr::Snap* MakeSnapOnObject(const SnapSearchContext& context, LIBSOLIDIF::SolidA* object, bool surfaces) {
  const GLTransform& t = *context.m_transform;
  const GE3D::Matrix3d& ucs = GetConfig().m_pUCS->m_matUCS;
  std::vector<HitRecord> hits;
  for (const LIBSOLIDIF::SolidA::RayHit& hit : object->GetIntRay(context.m_ray)) {
    HitRecord record;
    // Distances are compared in window coordinates, so reach does not depend on the zoom.
    record.m_window = t._ObjectToWindow(hit.point);
    const GE3D::Matrix3d m = SnapWorkPlane(ucs, hit.point, hit.normal);
    MakeSnapSub(context.m_port, record.m_candidates.m_list, hit.face, context.m_ray, m, hit.point);
    hits.push_back(std::move(record));
  }

  // The order within a list is the precedence: the first kind with a candidate in reach wins,
  // however near a later kind lies. With a reach of 10, kind 1 at distance 9 beats kind 3 at
  // distance 2.
  static constexpr std::array<int, 14> kCurveKinds = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16};
  static constexpr std::array<int, 4> kSurfaceKinds = {10, 11, 12, 13};
  static constexpr std::array<int, 1> kSurfaceOnKind = {10};
  std::vector<std::vector<int>> groups = {{kCurveKinds.begin(), kCurveKinds.end()}};
  if (surfaces) {
    groups.emplace_back(kSurfaceKinds.begin(), kSurfaceKinds.end());
    groups.emplace_back(kSurfaceOnKind.begin(), kSurfaceOnKind.end());
  }
  const double reach = static_cast<double>(GetConfig().m_pSnap->m_SnapDist);
  // The group is the outer loop, so a kind of the first list found at a later hit goes before a
  // surface kind at the first hit.
  for (const std::vector<int>& group : groups) {
    for (const HitRecord& hit : hits) {
      const std::vector<SnapList> byKind = GroupSnapsByKind(hit.m_candidates.m_list);
      for (const int kind : group) {
        const auto sameKind = std::find_if(byKind.begin(), byKind.end(),
                                           [kind](const SnapList& list) { return list.front()->m_kind == kind; });
        if (sameKind == byKind.end()) continue;
        const SnapMgr::Snap* winner = nullptr;
        double best = 0.0;
        for (const SnapMgr::Snap* c : *sameKind) {
          const double d = t._ObjectToWindow(c->m_model).distanceTo(hit.m_window);
          if (d > reach) continue;
          // The strict comparison keeps the earlier of two equals: with a reach of 10, the
          // distances 12, 5, 5 choose the second candidate.
          if (!winner || d < best) {
            winner = c;
            best = d;
          }
        }
        if (winner) {
          // The candidates are deleted together with hits on return, so the winner is copied, and
          // the copy also records the object it was found on.
          auto* copy = new SnapMgr::Snap(*winner);
          copy->m_objects.push_back(object);
          return copy;
        }
      }
    }
  }
  return nullptr;
}

// Guide curves are tried before the geometry under the cursor. Null means no point is being asked
// for, the cursor is outside the port, or nothing was found; otherwise the caller must delete the
// snap.
SnapMgr::Snap* MakeSnap(GLViewPortA* port, ClientPoint cursor) {
  GLView3dIF* wnd = port->m_pWnd;
  // The query first: every mouse move asks, and without a point query the port's outline is never built.
  if (!wnd->GLView3dIF_IsQueryPoint3d()) return nullptr;
  const GE3D::Point2d w = GLTransform::ClientToWindow(wnd->GLView3dIF_GetWnd(), cursor);
  int x, y, width, height;
  port->GetDim(x, y, width, height);
  // The rectangle is given by its centre. Dividing by 2.0 keeps the half pixel: x = 0 and width =
  // 5 put it at 2.5.
  const GE3D::Rect2d rect(GE3D::Point2d(x + width / 2.0, y + height / 2.0), 0.0, width, height);
  if (!rect.IsContain(w, GE3D::BORDER_INCLUDE)) return nullptr;

  const GLTransform t(port);
  // Window depth 0 is the near plane and 1 the far one, so the ray starts at the near plane and
  // runs into the scene under the cursor.
  const GE3D::Point3d nearPt = t._WindowToObject(GE3D::Point3d(w.x, w.y, 0.0));
  const GE3D::Point3d farPt = t._WindowToObject(GE3D::Point3d(w.x, w.y, 1.0));
  const SnapSearchContext context{GE3D::Ray3d(nearPt, GE3D::UnitVector3d(farPt - nearPt)), &t, port};

  const auto snapGeometry = [&]() {
    std::vector<LIBSOLIDIF::SolidA*> solids;
    if (MeshA* mesh = port->m_pEngine->GLViewPortAIF_GetMeshByPick(cursor)) {
      for (ABSTRUCT::OBJECT* o : wnd->GLView3dIF_GetSnapGeometry(mesh)) {
        // Objects that are not solids cannot be intersected with the ray and are passed over.
        if (auto* solid = dynamic_cast<LIBSOLIDIF::SolidA*>(o)) solids.push_back(solid);
      }
    }
    return solids;
  };
  const std::vector<LIBSOLIDIF::SolidA*> underCursor = snapGeometry();

  // A guide snap counts only where the geometry under the cursor does not hide it: the line from the eye
  // through the snap crosses a solid twice, the second time no nearer than the snap.
  for (ABSTRUCT::OBJECT* guideObject : wnd->GLView3dIF_GetGuideCurves()) {
    auto* guide = dynamic_cast<LIBSOLIDIF::SolidA*>(guideObject);
    if (!guide) continue;
    // With surfaces false only the first list of kinds counts for a guide. The smart pointer
    // deletes the snap if no solid lets it through.
    SnapPtr s(MakeSnapOnObject(context, guide, false));
    if (!s) continue;
    const double depth = t._ObjectToWindow(s->m_model).z;
    for (LIBSOLIDIF::SolidA* solid : underCursor) {
      const GE3D::Ray3d sight(context.m_ray.m_pt, GE3D::UnitVector3d(s->m_model - context.m_ray.m_pt));
      std::vector<GE3D::Point3d> windows;
      for (const LIBSOLIDIF::SolidA::RayHit& hit : solid->GetIntRay(sight))
        windows.push_back(t._ObjectToWindow(hit.point));
      std::stable_sort(windows.begin(), windows.end(), [](const auto& l, const auto& r) { return l.z < r.z; });
      // After the sort windows[1] is the far crossing. For a snap at depth 0.5, crossings at 0.3
      // and 0.7 let it through, while 0.2 and 0.4 do not. The small margin admits a snap lying on
      // the far side itself.
      if (windows.size() == 2 && windows[1].z > depth - 1e-9) return s.release();
    }
  }

  // Reached only when no guide snap was returned. The first solid that yields a snap decides; the
  // solids are not compared with each other.
  for (LIBSOLIDIF::SolidA* solid : snapGeometry()) {
    if (SnapMgr::Snap* s = MakeSnapOnObject(context, solid, true)) return s;
  }
  return nullptr;
}

}  // namespace GL3D
