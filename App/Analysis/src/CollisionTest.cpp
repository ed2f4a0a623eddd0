// The clash test on placed triangles: a sort-and-sweep over the elements' extents, then the exact test of each
// candidate pair by probe points.
//
// The exact test asks whether some point of one element lies inside the other deeper than the tolerance
// (farther than it from every triangle of the other and with a winding number of the other's mesh of at least
// one half). The points asked are, for each direction of the pair: the vertices of the one element, the centroid
// of its vertices (kept only when it lies inside its own mesh too), and for every triangle of it that meets the
// other's surface the centroid of the crossing segments on that triangle and the midpoints between any two of
// them. A region of a triangle inside the other element is bounded by those segments, so the points land inside
// that region wherever it is convex: an overlap slab, a beam through a column, an end of a wall inside another.
// Coplanar triangles give no segment: faces lying on each other are touching, not crossing.
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <utility>

#include "App/CollisionDetection.h"
#include "Lib3d/Util/Parallel.h"

namespace CLASH {
namespace {

using V = std::array<double, 3>;

V Sub(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V Add(const V& a, const V& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V Mul(const V& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
double Dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V Cross(const V& a, const V& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Length(const V& a) { return std::sqrt(Dot(a, a)); }

struct Box {
  V min{HUGE_VAL, HUGE_VAL, HUGE_VAL};
  V max{-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  void Add(const V& p) {
    for (int k = 0; k < 3; ++k) {
      min[k] = std::min(min[k], p[k]);
      max[k] = std::max(max[k], p[k]);
    }
  }
  bool IsValid() const { return min[0] <= max[0]; }
  // Overlap with a positive measure in every axis (touching boxes do not overlap).
  bool Overlaps(const Box& other) const {
    for (int k = 0; k < 3; ++k) {
      if (!(min[k] < other.max[k] && other.min[k] < max[k])) return false;
    }
    return true;
  }
  // Overlap or touch, within the margin.
  bool Meets(const Box& other, double margin) const {
    for (int k = 0; k < 3; ++k) {
      if (min[k] > other.max[k] + margin || other.min[k] > max[k] + margin) return false;
    }
    return true;
  }
  // Strictly inside the box shrunk by the margin.
  bool HoldsDeep(const V& p, double margin) const {
    for (int k = 0; k < 3; ++k) {
      if (!(p[k] > min[k] + margin && p[k] < max[k] - margin)) return false;
    }
    return true;
  }
};

struct Triangle {
  V p[3];
  V normal;  // unit; zero for a degenerate triangle
  double offset = 0;
  Box box;
};

// An element ready for the test: its triangles, extent and vertex centroid.
struct Mesh {
  std::int64_t id = 0;
  std::vector<Triangle> triangles;
  Box box;
  V centroid{0, 0, 0};
};

Mesh MakeMesh(const Element& element) {
  Mesh mesh;
  mesh.id = element.id;
  V sum{0, 0, 0};
  std::size_t count = 0;
  for (std::size_t i = 0; i + 2 < element.triangles.size(); i += 3) {
    Triangle t;
    bool finite = true;
    for (int k = 0; k < 3; ++k) {
      const GE3D::Point3d& q = element.triangles[i + k];
      t.p[k] = {q.x, q.y, q.z};
      finite = finite && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
    }
    if (!finite) continue;
    const V n = Cross(Sub(t.p[1], t.p[0]), Sub(t.p[2], t.p[0]));
    const double length = Length(n);
    t.normal = length > 0 ? Mul(n, 1.0 / length) : V{0, 0, 0};
    t.offset = Dot(t.normal, t.p[0]);
    for (const V& q : t.p) {
      t.box.Add(q);
      mesh.box.Add(q);
      sum = CLASH::Add(sum, q);
      ++count;
    }
    mesh.triangles.push_back(t);
  }
  if (count) mesh.centroid = Mul(sum, 1.0 / static_cast<double>(count));
  return mesh;
}

// The squared distance from the point to the triangle (closest point by regions, after Ericson).
double DistanceSquared(const V& p, const Triangle& t) {
  const V& a = t.p[0];
  const V& b = t.p[1];
  const V& c = t.p[2];
  const V ab = Sub(b, a), ac = Sub(c, a), ap = Sub(p, a);
  const double d1 = Dot(ab, ap), d2 = Dot(ac, ap);
  auto sq = [&](const V& q) {
    const V d = Sub(p, q);
    return Dot(d, d);
  };
  if (d1 <= 0 && d2 <= 0) return sq(a);
  const V bp = Sub(p, b);
  const double d3 = Dot(ab, bp), d4 = Dot(ac, bp);
  if (d3 >= 0 && d4 <= d3) return sq(b);
  const double vc = d1 * d4 - d3 * d2;
  if (vc <= 0 && d1 >= 0 && d3 <= 0) return sq(Add(a, Mul(ab, d1 / (d1 - d3))));
  const V cp = Sub(p, c);
  const double d5 = Dot(ab, cp), d6 = Dot(ac, cp);
  if (d6 >= 0 && d5 <= d6) return sq(c);
  const double vb = d5 * d2 - d1 * d6;
  if (vb <= 0 && d2 >= 0 && d6 <= 0) return sq(Add(a, Mul(ac, d2 / (d2 - d6))));
  const double va = d3 * d6 - d5 * d4;
  if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) {
    return sq(Add(b, Mul(Sub(c, b), (d4 - d3) / ((d4 - d3) + (d5 - d6)))));
  }
  const double denom = 1.0 / (va + vb + vc);
  return sq(Add(a, Add(Mul(ab, vb * denom), Mul(ac, vc * denom))));
}

// The winding number of the mesh around the point: the sum of the solid angles of its triangles over 4 pi
// (Van Oosterom and Strackee); about +-1 inside a closed mesh, 0 outside, whichever way it is oriented.
double WindingNumber(const Mesh& mesh, const V& p) {
  double sum = 0;
  for (const Triangle& t : mesh.triangles) {
    const V a = Sub(t.p[0], p), b = Sub(t.p[1], p), c = Sub(t.p[2], p);
    const double la = Length(a), lb = Length(b), lc = Length(c);
    const double numerator = Dot(a, Cross(b, c));
    const double denominator = la * lb * lc + Dot(a, b) * lc + Dot(a, c) * lb + Dot(b, c) * la;
    sum += 2.0 * std::atan2(numerator, denominator);
  }
  return sum / (4.0 * M_PI);
}

bool Inside(const Mesh& mesh, const V& p) { return std::abs(WindingNumber(mesh, p)) >= 0.5; }

// Whether the point lies inside the mesh farther than the tolerance from each of its triangles.
bool DeepInside(const Mesh& mesh, const V& p, double tolerance) {
  if (!mesh.box.HoldsDeep(p, tolerance)) return false;
  const double limit = tolerance * tolerance;
  for (const Triangle& t : mesh.triangles) {
    if (DistanceSquared(p, t) <= limit) return false;
  }
  return Inside(mesh, p);
}

// The part of triangle t that lies on the plane of triangle u: up to two points (a vertex on the plane, or where
// an edge crosses it). False when t lies wholly on one side or in the plane.
bool PartOnPlane(const Triangle& t, const Triangle& u, double eps, V out[2], int& count) {
  double d[3];
  int positive = 0, negative = 0;
  for (int k = 0; k < 3; ++k) {
    d[k] = Dot(u.normal, t.p[k]) - u.offset;
    if (std::abs(d[k]) <= eps) d[k] = 0;
    positive += d[k] > 0;
    negative += d[k] < 0;
  }
  if (positive == 3 || negative == 3 || (positive == 0 && negative == 0)) return false;
  count = 0;
  for (int k = 0; k < 3 && count < 2; ++k) {
    if (d[k] == 0) out[count++] = t.p[k];
  }
  for (int k = 0; k < 3 && count < 2; ++k) {
    const int l = (k + 1) % 3;
    if ((d[k] > 0 && d[l] < 0) || (d[k] < 0 && d[l] > 0)) {
      out[count++] = Add(t.p[k], Mul(Sub(t.p[l], t.p[k]), d[k] / (d[k] - d[l])));
    }
  }
  if (count == 1) out[count++] = out[0];
  return count == 2;
}

// The segment where two triangles that are not coplanar meet (a point is a segment of length 0).
bool Meet(const Triangle& t, const Triangle& u, double eps, V segment[2]) {
  if (Length(t.normal) == 0 || Length(u.normal) == 0) return false;
  V onU[2], onT[2];
  int nu = 0, nt = 0;
  if (!PartOnPlane(t, u, eps, onU, nu) || !PartOnPlane(u, t, eps, onT, nt)) return false;
  const V direction = Cross(t.normal, u.normal);
  if (Length(direction) < 1e-12) return false;
  double s0 = Dot(direction, onU[0]), s1 = Dot(direction, onU[1]);
  double r0 = Dot(direction, onT[0]), r1 = Dot(direction, onT[1]);
  if (s0 > s1) {
    std::swap(s0, s1);
    std::swap(onU[0], onU[1]);
  }
  if (r0 > r1) std::swap(r0, r1);
  const double lo = std::max(s0, r0), hi = std::min(s1, r1);
  const double slack = eps * Length(direction);
  if (lo > hi + slack) return false;
  auto at = [&](double s) {
    if (s1 - s0 <= 0) return onU[0];
    const double f = std::clamp((s - s0) / (s1 - s0), 0.0, 1.0);
    return Add(onU[0], Mul(Sub(onU[1], onU[0]), f));
  };
  segment[0] = at(lo);
  segment[1] = at(std::max(lo, hi));
  return true;
}

// Whether a point of `inner` lies deeper than the tolerance inside `outer`.
bool Penetrates(const Mesh& inner, const Mesh& outer, double tolerance) {
  const double eps = tolerance * 1e-3;
  for (const Triangle& t : inner.triangles) {
    for (const V& p : t.p) {
      if (DeepInside(outer, p, tolerance)) return true;
    }
  }
  if (DeepInside(outer, inner.centroid, tolerance) && Inside(inner, inner.centroid)) return true;
  // The regions of the inner element's triangles that cross the outer element's surface.
  constexpr std::size_t kPairedSegments = 16;
  std::vector<std::array<V, 2>> segments;
  for (const Triangle& t : inner.triangles) {
    if (!t.box.Meets(outer.box, eps)) continue;
    segments.clear();
    for (const Triangle& u : outer.triangles) {
      if (!t.box.Meets(u.box, eps)) continue;
      V segment[2];
      if (Meet(t, u, eps, segment)) segments.push_back({segment[0], segment[1]});
    }
    if (segments.empty()) continue;
    V sum{0, 0, 0};
    std::vector<V> middles;
    middles.reserve(segments.size());
    for (const auto& s : segments) {
      sum = Add(sum, Add(s[0], s[1]));
      middles.push_back(Mul(Add(s[0], s[1]), 0.5));
    }
    if (DeepInside(outer, Mul(sum, 0.5 / static_cast<double>(segments.size())), tolerance)) return true;
    const std::size_t paired = std::min(middles.size(), kPairedSegments);
    for (std::size_t i = 0; i < paired; ++i) {
      for (std::size_t j = i + 1; j < paired; ++j) {
        if (DeepInside(outer, Mul(Add(middles[i], middles[j]), 0.5), tolerance)) return true;
      }
    }
  }
  return false;
}

bool Collide(const Mesh& a, const Mesh& b, double tolerance) {
  if (a.triangles.empty() || b.triangles.empty() || !a.box.Overlaps(b.box)) return false;
  return Penetrates(a, b, tolerance) || Penetrates(b, a, tolerance);
}

}  // namespace

bool Collide(const Element& a, const Element& b, double tolerance) {
  return Collide(MakeMesh(a), MakeMesh(b), tolerance);
}

std::vector<Collision> FindCollisions(const std::vector<Element>& group1, const std::vector<Element>& group2,
                                      double tolerance, bool parallel, Figures* figures,
                                      UTIL::ProgressBarIF1* progress) {
  std::vector<Mesh> meshes1, meshes2;
  meshes1.reserve(group1.size());
  meshes2.reserve(group2.size());
  for (const Element& element : group1) meshes1.push_back(MakeMesh(element));
  for (const Element& element : group2) meshes2.push_back(MakeMesh(element));
  std::vector<std::int64_t> ids1, ids2;
  for (const Mesh& mesh : meshes1) ids1.push_back(mesh.id);
  for (const Mesh& mesh : meshes2) ids2.push_back(mesh.id);
  std::sort(ids1.begin(), ids1.end());
  std::sort(ids2.begin(), ids2.end());
  auto inBoth = [&](std::int64_t id) {
    return std::binary_search(ids1.begin(), ids1.end(), id) && std::binary_search(ids2.begin(), ids2.end(), id);
  };

  // Sort-and-sweep along x over the elements of both groups with geometry: a pair is a candidate when its
  // extents overlap in every axis.
  struct Entry {
    double minX;
    int group;
    std::size_t index;
  };
  std::vector<Entry> entries;
  for (std::size_t i = 0; i < meshes1.size(); ++i) {
    if (meshes1[i].box.IsValid()) entries.push_back({meshes1[i].box.min[0], 1, i});
  }
  for (std::size_t i = 0; i < meshes2.size(); ++i) {
    if (meshes2[i].box.IsValid()) entries.push_back({meshes2[i].box.min[0], 2, i});
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& l, const Entry& r) { return l.minX < r.minX; });
  auto meshOf = [&](const Entry& e) -> const Mesh& { return e.group == 1 ? meshes1[e.index] : meshes2[e.index]; };
  std::vector<std::pair<std::size_t, std::size_t>> candidates;  // (index in group 1, index in group 2)
  std::vector<Entry> active;
  for (const Entry& entry : entries) {
    const Mesh& mesh = meshOf(entry);
    active.erase(std::remove_if(active.begin(), active.end(),
                                [&](const Entry& e) { return meshOf(e).box.max[0] <= entry.minX; }),
                 active.end());
    for (const Entry& other : active) {
      if (other.group == entry.group) continue;
      const Entry& first = entry.group == 1 ? entry : other;
      const Entry& second = entry.group == 1 ? other : entry;
      const Mesh& m1 = meshes1[first.index];
      const Mesh& m2 = meshes2[second.index];
      if (m1.id == m2.id) continue;
      if (m1.id > m2.id && inBoth(m1.id) && inBoth(m2.id)) continue;
      if (!mesh.box.Overlaps(meshOf(other).box)) continue;
      candidates.emplace_back(first.index, second.index);
    }
    active.push_back(entry);
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  if (figures) figures->candidatePairs = candidates.size();

  std::vector<char> hits(candidates.size(), 0);
  std::vector<std::size_t> order(candidates.size());
  std::iota(order.begin(), order.end(), 0);
  UTIL::Parallel<std::size_t> loop(parallel, progress);
  loop.m_bStopOnCancel = true;
  loop.Run(order, [&](std::size_t k) {
    hits[k] = Collide(meshes1[candidates[k].first], meshes2[candidates[k].second], tolerance) ? 1 : 0;
  });
  std::vector<Collision> collisions;
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    if (hits[k]) collisions.emplace_back(meshes1[candidates[k].first].id, meshes2[candidates[k].second].id);
  }
  std::sort(collisions.begin(), collisions.end(), [](const Collision& l, const Collision& r) {
    return std::make_pair(l.m_id1, l.m_id2) < std::make_pair(r.m_id1, r.m_id2);
  });
  collisions.erase(std::unique(collisions.begin(), collisions.end()), collisions.end());
  return collisions;
}

}  // namespace CLASH
