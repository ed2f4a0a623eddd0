// Straight prisms over plane polygons with holes, built face by face from their corners, and the polygon
// difference that takes through-openings out of a prism's base.
#include "MesherIfcStepcode/PrismSolid.h"

#include <BRep_Builder.hxx>
#include <Geom_Line.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>
// Boost.Geometry's rescaling policy reads a factor that optimised builds cannot prove is set; Debian's Boost
// 1.74 includes a header of its own it has marked deprecated.
#define BOOST_ALLOW_DEPRECATED_HEADERS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/geometry.hpp>
#pragma GCC diagnostic pop
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace LIBIFC {

namespace {

namespace bg = boost::geometry;
using BoostPoint = bg::model::d2::point_xy<double>;
// Counter-clockwise outer rings, clockwise holes, rings not closed by a repeated corner: as the loops here.
using BoostPolygon = bg::model::polygon<BoostPoint, false, false>;
using BoostPolygons = bg::model::multi_polygon<BoostPolygon>;

// Areas with more corners than this compare each edge only with the edges near it (a grid of cells over the
// area); smaller ones compare every corner with every edge.
constexpr std::size_t kGridCorners = 4000;
// Checking an area and making a prism ask their range after this many corners.
constexpr std::size_t kCornersPerBreakCheck = 1024;

double SignedArea(const PrismSolid::Loop& loop) {
  double twice = 0.0;
  for (std::size_t k = 0; k < loop.size(); ++k) {
    const gp_XY& a = loop[k];
    const gp_XY& b = loop[(k + 1) % loop.size()];
    twice += a.X() * b.Y() - b.X() * a.Y();
  }
  return twice / 2.0;
}

double DistanceToSegment(const gp_XY& p, const gp_XY& a, const gp_XY& b) {
  const gp_XY ab = b - a;
  const double length2 = ab.SquareModulus();
  double t = length2 > 0.0 ? (p - a).Dot(ab) / length2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return (p - (a + ab * t)).Modulus();
}

// The sign of the turn a -> b -> c: positive counter-clockwise.
double Turn(const gp_XY& a, const gp_XY& b, const gp_XY& c) { return (b - a).Crossed(c - a); }

bool SegmentsCross(const gp_XY& a, const gp_XY& b, const gp_XY& c, const gp_XY& d) {
  const double abc = Turn(a, b, c);
  const double abd = Turn(a, b, d);
  const double cda = Turn(c, d, a);
  const double cdb = Turn(c, d, b);
  return ((abc > 0.0 && abd < 0.0) || (abc < 0.0 && abd > 0.0)) &&
         ((cda > 0.0 && cdb < 0.0) || (cda < 0.0 && cdb > 0.0));
}

// Whether the point lies inside the loop (even-odd rule); points on its edges are kept apart by the clearance.
bool Inside(const gp_XY& p, const PrismSolid::Loop& loop) {
  bool inside = false;
  for (std::size_t k = 0, j = loop.size() - 1; k < loop.size(); j = k++) {
    const gp_XY& a = loop[k];
    const gp_XY& b = loop[j];
    if ((a.Y() > p.Y()) != (b.Y() > p.Y()) && p.X() < (b.X() - a.X()) * (p.Y() - a.Y()) / (b.Y() - a.Y()) + a.X()) {
      inside = !inside;
    }
  }
  return inside;
}

TopoDS_Vertex MakeVertex(const BRep_Builder& builder, const gp_Pnt& point, double tolerance) {
  TopoDS_Vertex vertex;
  builder.MakeVertex(vertex, point, tolerance);
  return vertex;
}

// A straight edge from the first vertex to the second, parametrised by length. Its curves in the parameters of
// its two planes are not stored: OpenCASCADE projects an edge onto a plane when asked, and a stored pair costs
// more memory per edge than the edge itself. Nor are the vertices' parameters on it: OpenCASCADE reads the
// parameter of an edge's forward or reversed vertex from the edge's range.
TopoDS_Edge MakeLineEdge(const BRep_Builder& builder, const TopoDS_Vertex& first, const gp_Pnt& from,
                         const TopoDS_Vertex& last, const gp_Pnt& to, double tolerance) {
  const gp_Vec direction(from, to);
  const double length = direction.Magnitude();
  TopoDS_Edge edge;
  builder.MakeEdge(edge, new Geom_Line(from, gp_Dir(direction)), tolerance);
  builder.Add(edge, first.Oriented(TopAbs_FORWARD));
  builder.Add(edge, last.Oriented(TopAbs_REVERSED));
  builder.Range(edge, 0.0, length);
  return edge;
}

TopoDS_Face MakePlaneFace(const BRep_Builder& builder, const Handle(Geom_Plane) & plane, double tolerance) {
  TopoDS_Face face;
  builder.MakeFace(face, plane, tolerance);
  return face;
}

BoostPolygon ToBoost(const PrismSolid::Area& area) {
  BoostPolygon polygon;
  for (const gp_XY& p : area.front()) bg::append(polygon.outer(), BoostPoint(p.X(), p.Y()));
  for (std::size_t k = 1; k < area.size(); ++k) {
    polygon.inners().emplace_back();
    for (const gp_XY& p : area[k]) bg::append(polygon.inners().back(), BoostPoint(p.X(), p.Y()));
  }
  bg::correct(polygon);
  return polygon;
}

template <class Ring>
PrismSolid::Loop FromBoost(const Ring& ring) {
  PrismSolid::Loop loop;
  loop.reserve(ring.size());
  for (const BoostPoint& p : ring) loop.emplace_back(p.x(), p.y());
  // An open ring may still repeat its first corner at its end.
  if (loop.size() > 1 && (loop.back() - loop.front()).Modulus() == 0.0) loop.pop_back();
  return loop;
}

// Whether no edge of the area clashes with an edge near it: each edge is entered in the cells of a grid over the
// area that its box (widened by the clearance) meets, and compared with the edges of those cells only. Linear for
// the outlines of real profiles (a circle of 100,000 corners); false, for the general builders, when the edges
// would fill far more cells than there are edges (long edges across a fine grid), or when the range asks to break
// off.
template <class Clash>
bool GridFindsNoClash(const PrismSolid::Area& area, double clearance, std::size_t corners, const Clash& clash,
                      const Message_ProgressRange& range) {
  double minX = std::numeric_limits<double>::max();
  double minY = minX;
  double maxX = -minX;
  double maxY = -minX;
  for (const PrismSolid::Loop& loop : area) {
    for (const gp_XY& p : loop) {
      minX = std::min(minX, p.X());
      minY = std::min(minY, p.Y());
      maxX = std::max(maxX, p.X());
      maxY = std::max(maxY, p.Y());
    }
  }
  const std::size_t side = static_cast<std::size_t>(std::ceil(std::sqrt(static_cast<double>(corners))));
  const double width = std::max((maxX - minX) / static_cast<double>(side), clearance);
  const double height = std::max((maxY - minY) / static_cast<double>(side), clearance);
  const auto cellOf = [&](double v, double low, double size) {
    const double cell = std::floor((v - low) / size);
    return static_cast<std::size_t>(std::clamp(cell, 0.0, static_cast<double>(side - 1)));
  };
  struct EdgeRef {
    std::size_t loop;
    std::size_t index;
  };
  std::vector<std::vector<EdgeRef>> cells(side * side);
  std::size_t entries = 0;
  const auto forCells = [&](std::size_t i, std::size_t k, auto&& visit) {
    const PrismSolid::Loop& loop = area[i];
    const gp_XY& a = loop[k];
    const gp_XY& b = loop[(k + 1) % loop.size()];
    const std::size_t x0 = cellOf(std::min(a.X(), b.X()) - clearance, minX, width);
    const std::size_t x1 = cellOf(std::max(a.X(), b.X()) + clearance, minX, width);
    const std::size_t y0 = cellOf(std::min(a.Y(), b.Y()) - clearance, minY, height);
    const std::size_t y1 = cellOf(std::max(a.Y(), b.Y()) + clearance, minY, height);
    for (std::size_t y = y0; y <= y1; ++y) {
      for (std::size_t x = x0; x <= x1; ++x) {
        if (!visit(cells[y * side + x])) return false;
      }
    }
    return true;
  };
  std::size_t done = 0;
  const auto breakOff = [&] { return ++done % kCornersPerBreakCheck == 0 && range.UserBreak(); };
  for (std::size_t i = 0; i < area.size(); ++i) {
    for (std::size_t k = 0; k < area[i].size(); ++k) {
      if (breakOff()) return false;
      const bool entered = forCells(i, k, [&](std::vector<EdgeRef>& cell) {
        cell.push_back({i, k});
        return ++entries <= 64 * corners;
      });
      if (!entered) return false;
    }
  }
  for (std::size_t i = 0; i < area.size(); ++i) {
    for (std::size_t k = 0; k < area[i].size(); ++k) {
      if (breakOff()) return false;
      const bool clear = forCells(i, k, [&](std::vector<EdgeRef>& cell) {
        for (const EdgeRef& other : cell) {
          if (clash(i, k, other.loop, other.index)) return false;
        }
        return true;
      });
      if (!clear) return false;
    }
  }
  return true;
}

}  // namespace

bool PrismSolid::IsSimpleArea(const Area& area, double clearance, const Message_ProgressRange& range) {
  if (area.empty()) return false;
  std::size_t corners = 0;
  for (const Loop& loop : area) {
    if (loop.size() < 3) return false;
    corners += loop.size();
  }
  if (std::abs(SignedArea(area.front())) <= clearance * clearance) return false;
  // Edge (i, k) against edge (j, m): the corner m too near it, or the two crossing.
  const auto clash = [&](std::size_t i, std::size_t k, std::size_t j, std::size_t m) {
    const Loop& loop = area[i];
    const Loop& other = area[j];
    // The corners of the edge itself are its ends.
    if (j == i && (m == k || m == (k + 1) % loop.size())) return false;
    const gp_XY& a = loop[k];
    const gp_XY& b = loop[(k + 1) % loop.size()];
    if (DistanceToSegment(other[m], a, b) < clearance) return true;
    const gp_XY& c = other[m];
    const gp_XY& d = other[(m + 1) % other.size()];
    const bool adjacent = j == i && (m == (k + 1) % loop.size() || (m + 1) % other.size() == k);
    return !(j == i && m == k) && !adjacent && SegmentsCross(a, b, c, d);
  };
  for (const Loop& loop : area) {
    for (std::size_t k = 0; k < loop.size(); ++k) {
      if ((loop[(k + 1) % loop.size()] - loop[k]).Modulus() < clearance) return false;
    }
  }
  if (corners <= kGridCorners) {
    for (std::size_t i = 0; i < area.size(); ++i) {
      for (std::size_t k = 0; k < area[i].size(); ++k) {
        if (k % 64 == 63 && range.UserBreak()) return false;
        for (std::size_t j = 0; j < area.size(); ++j) {
          for (std::size_t m = 0; m < area[j].size(); ++m) {
            if (clash(i, k, j, m)) return false;
          }
        }
      }
    }
  } else if (!GridFindsNoClash(area, clearance, corners, clash, range)) {
    return false;
  }
  for (std::size_t i = 1; i < area.size(); ++i) {
    if (!Inside(area[i].front(), area.front())) return false;
    for (std::size_t j = 1; j < area.size(); ++j) {
      if (j != i && Inside(area[i].front(), area[j])) return false;
    }
  }
  return true;
}

bool PrismSolid::LoopCrossesItself(const Loop& loop) {
  if (loop.size() < 4) return false;
  bool crossing = false;
  // Edge k against edge m: neither the same nor neighbours, and crossing.
  const auto cross = [&](std::size_t, std::size_t k, std::size_t, std::size_t m) {
    const std::size_t n = loop.size();
    if (m == k || m == (k + 1) % n || k == (m + 1) % n) return false;
    crossing = SegmentsCross(loop[k], loop[(k + 1) % n], loop[m], loop[(m + 1) % n]);
    return crossing;
  };
  if (loop.size() <= kGridCorners) {
    for (std::size_t k = 0; k < loop.size(); ++k) {
      for (std::size_t m = k + 1; m < loop.size(); ++m) {
        if (cross(0, k, 0, m)) return true;
      }
    }
    return false;
  }
  // The least clearance that keeps the grid's cells of a loop along one axis from having no width.
  GridFindsNoClash(Area{loop}, std::numeric_limits<double>::min(), loop.size(), cross, Message_ProgressRange());
  return crossing;
}

void PrismSolid::Orient(Area& area) {
  for (std::size_t k = 0; k < area.size(); ++k) {
    const bool counterClockwise = SignedArea(area[k]) > 0.0;
    if (counterClockwise != (k == 0)) std::reverse(area[k].begin(), area[k].end());
  }
}

double PrismSolid::Measure(const Area& area) {
  double enclosed = 0.0;
  for (std::size_t k = 0; k < area.size(); ++k) enclosed += (k == 0 ? 1.0 : -1.0) * std::abs(SignedArea(area[k]));
  return enclosed;
}

double PrismSolid::Perimeter(const Area& area) {
  double length = 0.0;
  for (const Loop& loop : area) {
    for (std::size_t k = 0; k < loop.size(); ++k) length += (loop[(k + 1) % loop.size()] - loop[k]).Modulus();
  }
  return length;
}

TopoDS_Solid PrismSolid::Make(const Frame& frame, const Area& given, double tolerance,
                              const Message_ProgressRange& range) {
  gp_Vec w = frame.w;
  gp_Vec normal = frame.u.Crossed(w);
  const double lift = normal.Dot(frame.sweep);
  if (std::abs(lift) <= Precision::Confusion() * frame.sweep.Magnitude()) {
    throw Standard_Failure("The sweep of the prism lies in its base plane.");
  }
  Area area = given;
  // With the base plane's normal along the sweep, the outer loop counter-clockwise about it bounds the far face
  // the right way round and every side face's outward normal is its edge x the sweep.
  if (lift < 0.0) {
    w.Reverse();
    normal.Reverse();
    for (Loop& loop : area) {
      for (gp_XY& p : loop) p.SetY(-p.Y());
    }
  }
  Orient(area);

  const BRep_Builder builder;
  const gp_Dir up(normal);
  const gp_Dir across(frame.u);
  const Handle(Geom_Plane) farPlane = new Geom_Plane(gp_Ax3(frame.origin.Translated(frame.sweep), up, across));
  const Handle(Geom_Plane) basePlane = new Geom_Plane(gp_Ax3(frame.origin, up.Reversed(), across));
  TopoDS_Face farFace = MakePlaneFace(builder, farPlane, tolerance);
  TopoDS_Face baseFace = MakePlaneFace(builder, basePlane, tolerance);
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  std::size_t done = 0;
  const auto breakOff = [&] { return ++done % kCornersPerBreakCheck == 0 && range.UserBreak(); };

  for (const Loop& loop : area) {
    const std::size_t n = loop.size();
    std::vector<gp_Pnt> low(n);
    std::vector<gp_Pnt> high(n);
    std::vector<TopoDS_Vertex> lowVertices(n);
    std::vector<TopoDS_Vertex> highVertices(n);
    for (std::size_t k = 0; k < n; ++k) {
      if (breakOff()) return {};
      low[k] = frame.origin.Translated(frame.u * loop[k].X() + w * loop[k].Y());
      high[k] = low[k].Translated(frame.sweep);
      lowVertices[k] = MakeVertex(builder, low[k], tolerance);
      highVertices[k] = MakeVertex(builder, high[k], tolerance);
    }
    std::vector<TopoDS_Edge> lowEdges(n);
    std::vector<TopoDS_Edge> highEdges(n);
    std::vector<TopoDS_Edge> rising(n);
    for (std::size_t k = 0; k < n; ++k) {
      if (breakOff()) return {};
      const std::size_t next = (k + 1) % n;
      lowEdges[k] = MakeLineEdge(builder, lowVertices[k], low[k], lowVertices[next], low[next], tolerance);
      highEdges[k] = MakeLineEdge(builder, highVertices[k], high[k], highVertices[next], high[next], tolerance);
      rising[k] = MakeLineEdge(builder, lowVertices[k], low[k], highVertices[k], high[k], tolerance);
    }
    // The far face runs the loop forward; the base face, seen from the other side, backward.
    TopoDS_Wire farWire;
    TopoDS_Wire baseWire;
    builder.MakeWire(farWire);
    builder.MakeWire(baseWire);
    for (std::size_t k = 0; k < n; ++k) {
      builder.Add(farWire, highEdges[k].Oriented(TopAbs_FORWARD));
      builder.Add(baseWire, lowEdges[n - 1 - k].Oriented(TopAbs_REVERSED));
    }
    farWire.Closed(Standard_True);
    baseWire.Closed(Standard_True);
    builder.Add(farFace, farWire);
    builder.Add(baseFace, baseWire);
    // One side face per edge: up the edge's start, along the far edge backward, down its end.
    for (std::size_t k = 0; k < n; ++k) {
      if (breakOff()) return {};
      const std::size_t next = (k + 1) % n;
      const gp_Vec along(low[k], low[next]);
      const Handle(Geom_Plane) plane =
          new Geom_Plane(gp_Ax3(low[k], gp_Dir(along.Crossed(frame.sweep)), gp_Dir(along)));
      TopoDS_Wire wire;
      builder.MakeWire(wire);
      builder.Add(wire, lowEdges[k].Oriented(TopAbs_FORWARD));
      builder.Add(wire, rising[next].Oriented(TopAbs_FORWARD));
      builder.Add(wire, highEdges[k].Oriented(TopAbs_REVERSED));
      builder.Add(wire, rising[k].Oriented(TopAbs_REVERSED));
      wire.Closed(Standard_True);
      TopoDS_Face side = MakePlaneFace(builder, plane, tolerance);
      builder.Add(side, wire);
      builder.Add(shell, side);
    }
  }
  builder.Add(shell, baseFace);
  builder.Add(shell, farFace);
  shell.Closed(Standard_True);
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shell);
  return solid;
}

bool PrismSolid::FrameOfLoops(const std::vector<std::vector<gp_Pnt>>& loops, const gp_Vec& sweep, double tolerance,
                              Frame& frame, Area& area) {
  if (loops.empty() || loops.front().size() < 3) return false;
  const std::vector<gp_Pnt>& outer = loops.front();
  // Newell's normal of the outer loop.
  gp_XYZ newell(0.0, 0.0, 0.0);
  for (std::size_t k = 0; k < outer.size(); ++k) {
    const gp_XYZ& a = outer[k].XYZ();
    const gp_XYZ& b = outer[(k + 1) % outer.size()].XYZ();
    newell +=
        gp_XYZ((a.Y() - b.Y()) * (a.Z() + b.Z()), (a.Z() - b.Z()) * (a.X() + b.X()), (a.X() - b.X()) * (a.Y() + b.Y()));
  }
  if (newell.Modulus() <= Precision::Confusion() * Precision::Confusion()) return false;
  const gp_Vec normal = gp_Vec(newell).Normalized();
  gp_Vec u(outer[0], outer[1]);
  u -= normal * u.Dot(normal);
  if (u.Magnitude() <= Precision::Confusion()) return false;
  u.Normalize();
  if (std::abs(normal.Dot(sweep)) <= tolerance) return false;
  frame = Frame{outer[0], u, normal.Crossed(u), sweep};
  area.clear();
  for (const std::vector<gp_Pnt>& points : loops) {
    Loop loop;
    loop.reserve(points.size());
    for (const gp_Pnt& p : points) {
      const gp_Vec d(frame.origin, p);
      if (std::abs(d.Dot(normal)) > tolerance) return false;
      loop.emplace_back(d.Dot(frame.u), d.Dot(frame.w));
    }
    area.push_back(std::move(loop));
  }
  return true;
}

bool PrismSolid::Subtract(const Area& area, const std::vector<Area>& cuts, double clearance,
                          std::vector<Area>& pieces) {
  pieces.clear();
  if (!IsSimpleArea(area, clearance)) return false;
  BoostPolygons rest{ToBoost(area)};
  for (const Area& cut : cuts) {
    if (!IsSimpleArea(cut, clearance)) return false;
    BoostPolygons next;
    bg::difference(rest, ToBoost(cut), next);
    rest = std::move(next);
  }
  for (const BoostPolygon& polygon : rest) {
    Area piece{FromBoost(polygon.outer())};
    for (const auto& inner : polygon.inners()) piece.push_back(FromBoost(inner));
    if (!IsSimpleArea(piece, clearance)) return false;
    Orient(piece);
    pieces.push_back(std::move(piece));
  }
  return true;
}

}  // namespace LIBIFC
