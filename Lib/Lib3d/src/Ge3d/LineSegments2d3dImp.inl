// The bodies of the polyline implementation shared by the plane and space; included only by the sources that
// instantiate it for one dimension, after the wrapper, segment and ray of that dimension are complete.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Common.h"
#include "Lib3d/Ge3d/LineSegments2d3dImp.h"
#include "Lib3d/Ge3d/PointList.h"
#include "Lib3d/Ge3d/Serialize.h"
#include "Lib3d/Pset/PropertySet.h"

namespace GE3D {

#define GE3D_LINESEGMENTS_TEMPLATE                                                                                \
  template <std::int32_t kType, class Wrapper, class CurveBase, class Line, class Ray, class Extent, class Point, \
            class Vector, class UnitVector, class Matrix>
#define GE3D_LINESEGMENTS_IMP LineSegments2d3dImp<kType, Wrapper, CurveBase, Line, Ray, Extent, Point, Vector, UnitVector, Matrix>

namespace LineSegmentsDetail {

// Owns the segments of one call and deletes them when the call ends, also when an assertion leaves it.
template <class Line>
struct OwnedLines {
  explicit OwnedLines(std::vector<Line*> lines) : m_lines(std::move(lines)) {}
  ~OwnedLines() {
    for (Line* line : m_lines) delete line;
  }
  OwnedLines(const OwnedLines&) = delete;
  OwnedLines& operator=(const OwnedLines&) = delete;
  std::vector<Line*> m_lines;
};

}  // namespace LineSegmentsDetail

GE3D_LINESEGMENTS_TEMPLATE
GE3D_LINESEGMENTS_IMP::LineSegments2d3dImp(const std::vector<Point>& pts) {
  GE3D_ASSERT(SanityCheck(pts));
  m_Pts = pts;
  CalcParams();
}

GE3D_LINESEGMENTS_TEMPLATE
bool GE3D_LINESEGMENTS_IMP::SanityCheck(const std::vector<Point>& pts) {
  if (pts.size() < 2) return false;
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (pts[i - 1].distanceTo(pts[i]) < GTOL::kDefault.GetPtTol()) return false;
  }
  return true;
}

GE3D_LINESEGMENTS_TEMPLATE
void GE3D_LINESEGMENTS_IMP::CalcParams() {
  m_Params.resize(m_Pts.size());
  if (m_Params.empty()) return;
  m_Params[0] = 0.0;
  for (std::size_t i = 1; i < m_Pts.size(); ++i) m_Params[i] = m_Params[i - 1] + m_Pts[i].distanceTo(m_Pts[i - 1]);
}

GE3D_LINESEGMENTS_TEMPLATE
int GE3D_LINESEGMENTS_IMP::GetStartIndexOfSegment(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  const std::size_t n = m_Params.size();
  if (n == 1) return -1;
  const double s = GTOL::kDefault.GetSclTol();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (param > m_Params[i] - s && param < m_Params[i + 1] + s) return static_cast<int>(i);
  }
  return -1;
}

GE3D_LINESEGMENTS_TEMPLATE
std::vector<Line*> GE3D_LINESEGMENTS_IMP::GetLines() const {
  std::vector<Line*> lines;
  lines.reserve(m_Pts.empty() ? 0 : m_Pts.size() - 1);
  try {
    for (std::size_t i = 0; i + 1 < m_Pts.size(); ++i) lines.push_back(new Line(m_Pts[i], m_Pts[i + 1]));
  } catch (...) {
    // A loaded polyline may repeat a vertex, which a segment refuses: nothing made so far leaks.
    for (Line* line : lines) delete line;
    throw;
  }
  return lines;
}

GE3D_LINESEGMENTS_TEMPLATE
void GE3D_LINESEGMENTS_IMP::GetMidParamPt(std::vector<Point>& pts) const {
  const ParamDomain domain = GetParamDomain();
  pts.resize(1);
  pts[0] = GetPtByParam((domain.m_min + domain.m_max) * 0.5);
}

GE3D_LINESEGMENTS_TEMPLATE
std::vector<double> GE3D_LINESEGMENTS_IMP::GetSegmentLengths() const {
  std::vector<double> lengths;
  for (std::size_t i = 1; i < m_Params.size(); ++i) lengths.push_back(std::fabs(m_Params[i] - m_Params[i - 1]));
  return lengths;
}

GE3D_LINESEGMENTS_TEMPLATE
CString GE3D_LINESEGMENTS_IMP::Debug() const {
  GE3D_ASSERT_FALSE();
  return CString();
}

GE3D_LINESEGMENTS_TEMPLATE
void GE3D_LINESEGMENTS_IMP::Serialize(CArchive& ar) {
  SerializeInt(ar, 0);
  SerializeParams(ar, m_Params);
  SerializePts(ar, m_Pts);
}

GE3D_LINESEGMENTS_TEMPLATE
Object* GE3D_LINESEGMENTS_IMP::Copy() const {
  GE3D_ASSERT_FALSE();
  return nullptr;
}

GE3D_LINESEGMENTS_TEMPLATE
PSET::PropertySet* GE3D_LINESEGMENTS_IMP::GetPset() const {
  std::vector<PSET::Property*> children;
  children.reserve(m_Pts.size());
  for (const Point& pt : m_Pts) children.push_back(pt.GetPset());
  // Named like every other set: the type name of a pointer to the constant instance class.
  static const CString name = GetTypeName(typeid(*this)) + L" const*";
  return new PSET::PropertySet(nullptr, name, std::move(children));
}

GE3D_LINESEGMENTS_TEMPLATE
bool GE3D_LINESEGMENTS_IMP::isEqualTo(const Entity* other) const {
  const auto* wrapper = dynamic_cast<const Wrapper*>(other);
  if (!wrapper) return false;
  const auto& imp = *wrapper->m_imp;
  if (m_Pts.size() != imp.m_Pts.size()) return false;
  for (std::size_t i = 0; i < m_Pts.size(); ++i) {
    if (!m_Pts[i].isEqualTo(imp.m_Pts[i])) return false;
  }
  if (m_Params.size() != imp.m_Params.size()) return false;
  for (std::size_t i = 0; i < m_Params.size(); ++i) {
    if (!_Equal(m_Params[i], imp.m_Params[i])) return false;
  }
  return true;
}

GE3D_LINESEGMENTS_TEMPLATE
ParamDomain GE3D_LINESEGMENTS_IMP::GetParamDomain() const {
  GE3D_ASSERT(m_Params.size() > 0);
  return ParamDomain(0.0, m_Params.back(), true);
}

GE3D_LINESEGMENTS_TEMPLATE
double GE3D_LINESEGMENTS_IMP::GetParamByLength(const double& /*len*/) const {
  GE3D_ASSERT_FALSE();
  return DBL_MAX;
}

GE3D_LINESEGMENTS_TEMPLATE
std::vector<double> GE3D_LINESEGMENTS_IMP::GetParamSegments(const ParamDomain& d) const {
  GE3D_ASSERT(GetParamDomain().IsContain(d, BORDER_INCLUDE));
  const double s = GTOL::kDefault.GetSclTol();
  const double lo = d.GetLower();
  const double hi = d.GetUpper();
  std::vector<double> inner;
  for (const double t : m_Params) {
    if (lo <= t && t <= hi && std::fabs(t - d.m_min) >= s && std::fabs(t - d.m_max) >= s) inner.push_back(t);
  }
  // A downward domain lists the vertices downwards too, so that its polygon runs back without zig-zagging.
  if (!d.m_bSense) std::reverse(inner.begin(), inner.end());
  std::vector<double> params;
  params.reserve(inner.size() + 2);
  params.push_back(d.m_min);
  params.insert(params.end(), inner.begin(), inner.end());
  params.push_back(d.m_max);
  return params;
}

GE3D_LINESEGMENTS_TEMPLATE
double GE3D_LINESEGMENTS_IMP::GetLength() const {
  double length = 0.0;
  for (std::size_t i = 1; i < m_Params.size(); ++i) length += std::fabs(m_Params[i] - m_Params[i - 1]);
  return length;
}

GE3D_LINESEGMENTS_TEMPLATE
bool GE3D_LINESEGMENTS_IMP::IsClosed() const {
  return m_Pts.size() >= 3 && m_Pts.front().distanceTo(m_Pts.back()) < GTOL::kDefault.GetPtTol();
}

GE3D_LINESEGMENTS_TEMPLATE
void GE3D_LINESEGMENTS_IMP::Reverse() {
  std::reverse(m_Pts.begin(), m_Pts.end());
  CalcParams();
}

GE3D_LINESEGMENTS_TEMPLATE
double GE3D_LINESEGMENTS_IMP::GetCurvature(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  return 0.0;
}

GE3D_LINESEGMENTS_TEMPLATE
Vector GE3D_LINESEGMENTS_IMP::FirstDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  const int index = GetStartIndexOfSegment(t);
  GE3D_ASSERT(index > -1);
  Vector dir = m_Pts[index + 1] - m_Pts[index];
  dir.normalize();
  return dir;
}

GE3D_LINESEGMENTS_TEMPLATE
Vector GE3D_LINESEGMENTS_IMP::SecondDerivative(const double& t) const {
  GE3D_ASSERT(IsContainParam(t, BORDER_INCLUDE));
  return Vector();
}

GE3D_LINESEGMENTS_TEMPLATE
CurveBase* GE3D_LINESEGMENTS_IMP::CreateSubCurve(const ParamDomain& pd) const {
  GE3D_ASSERT(GetParamDomain().IsContain(pd, BORDER_INCLUDE));
  if (!pd.m_bSense) {
    // Cut the reversed chain upwards: the result runs from the point at pd's start back to pd's end.
    LineSegments2d3dImp reversed;
    reversed.m_Pts.assign(m_Pts.rbegin(), m_Pts.rend());
    reversed.CalcParams();
    const double length = GetParamDomain().m_max;
    return reversed.CreateSubCurve(ParamDomain(length - pd.m_min, length - pd.m_max, true));
  }
  std::vector<double> params = {pd.m_min};
  for (const double t : m_Params) {
    if (t < pd.m_min) continue;
    if (t > pd.m_max) break;
    params.push_back(t);
  }
  params.push_back(pd.m_max);
  RemoveAdjacentDuplicateParams(params);
  std::vector<Point> pts;
  pts.reserve(params.size());
  for (const double t : params) pts.push_back(GetPtByParam(t));
  return new Wrapper(pts);
}

GE3D_LINESEGMENTS_TEMPLATE
double GE3D_LINESEGMENTS_IMP::GetParamByPt(const Point& pt) const {
  const LineSegmentsDetail::OwnedLines<Line> lines(GetLines());
  double sum = 0.0;
  for (const Line* line : lines.m_lines) {
    if (line->IsOn(pt)) return sum + line->GetParamByPt(pt);
    sum += line->GetLength();
  }
  return sum;
}

GE3D_LINESEGMENTS_TEMPLATE
Point GE3D_LINESEGMENTS_IMP::GetPtByParam(const double& param) const {
  GE3D_ASSERT(IsContainParam(param, BORDER_INCLUDE));
  const int index = GetStartIndexOfSegment(param);
  GE3D_ASSERT(index > -1);
  const UnitVector u = GetTanByParam(param);
  return m_Pts[index] + u * (param - m_Params[index]);
}

GE3D_LINESEGMENTS_TEMPLATE
UnitVector GE3D_LINESEGMENTS_IMP::GetTanByParam(const double& param) const {
  return UnitVector(FirstDerivative(param));
}

GE3D_LINESEGMENTS_TEMPLATE
UnitVector GE3D_LINESEGMENTS_IMP::GetNormalByParam(const double& /*param*/) const {
  GE3D_ASSERT_FALSE();
  return UnitVector();
}

GE3D_LINESEGMENTS_TEMPLATE
std::vector<Point> GE3D_LINESEGMENTS_IMP::GetVectorizedPt(const std::vector<double>& /*params*/) const {
  return m_Pts;
}

GE3D_LINESEGMENTS_TEMPLATE
void GE3D_LINESEGMENTS_IMP::GetEndPt(std::vector<Point>& pts) const {
  if (&pts != &m_Pts) pts = m_Pts;
}

GE3D_LINESEGMENTS_TEMPLATE
void GE3D_LINESEGMENTS_IMP::GetMidPt(std::vector<Point>& pts) const {
  pts.clear();
  const LineSegmentsDetail::OwnedLines<Line> lines(GetLines());
  std::vector<Point> mid;
  for (const Line* line : lines.m_lines) {
    mid.clear();
    line->GetMidPt(mid);
    pts.insert(pts.end(), mid.begin(), mid.end());
  }
}

GE3D_LINESEGMENTS_TEMPLATE
void GE3D_LINESEGMENTS_IMP::GetPerpPt(const Point& pt, std::vector<Point>& feet) const {
  feet.clear();
  std::vector<Point> found;
  for (std::size_t i = 0; i + 1 < m_Pts.size(); ++i) {
    const Line line(m_Pts[i], m_Pts[i + 1]);
    found.clear();  // a segment without a foot may leave the list as it was
    line.GetPerpPt(pt, found);
    feet.insert(feet.end(), found.begin(), found.end());
  }
}

GE3D_LINESEGMENTS_TEMPLATE
void GE3D_LINESEGMENTS_IMP::GetIntPt(const CurveBase* ptrOther, std::vector<Point>& pts) const {
  pts.clear();
  const LineSegmentsDetail::OwnedLines<Line> lines(GetLines());
  std::vector<Point> found;
  for (const Line* line : lines.m_lines) {
    found.clear();
    line->GetIntPt(ptrOther, found);
    pts.insert(pts.end(), found.begin(), found.end());
  }
  // A crossing at a shared vertex is found by both of its segments.
  RemoveDuplicatePts(pts);
}

GE3D_LINESEGMENTS_TEMPLATE
double GE3D_LINESEGMENTS_IMP::GetDistanceToRay(const Ray& ray, NEARFAR nf) const {
  double least = DBL_MAX;
  double greatest = -DBL_MAX;
  {
    const LineSegmentsDetail::OwnedLines<Line> lines(GetLines());
    for (const Line* line : lines.m_lines) {
      const double d = line->GetDistanceToRay(ray, nf);
      least = std::min(least, d);
      greatest = std::max(greatest, d);
    }
  }
  if (nf == NEARFAR_NEAR) return least;
  if (nf == NEARFAR_FAR) return greatest;
  GE3D_ASSERT_FALSE();
  return 0.0;
}

GE3D_LINESEGMENTS_TEMPLATE
bool GE3D_LINESEGMENTS_IMP::IsOn(const Point& pt) const {
  const LineSegmentsDetail::OwnedLines<Line> lines(GetLines());
  return std::any_of(lines.m_lines.begin(), lines.m_lines.end(), [&](const Line* line) { return line->IsOn(pt); });
}

GE3D_LINESEGMENTS_TEMPLATE
bool GE3D_LINESEGMENTS_IMP::IsContain(const Point& /*pt*/, const int& /*mode*/) const {
  GE3D_ASSERT_FALSE();
  return false;
}

GE3D_LINESEGMENTS_TEMPLATE
bool GE3D_LINESEGMENTS_IMP::IsContain(const CurveBase* /*other*/, const int& /*mode*/) const {
  GE3D_ASSERT_FALSE();
  return false;
}

GE3D_LINESEGMENTS_TEMPLATE
void GE3D_LINESEGMENTS_IMP::transformBy(const Matrix& mat) {
  for (Point& pt : m_Pts) pt.transformBy(mat);
}

GE3D_LINESEGMENTS_TEMPLATE
void GE3D_LINESEGMENTS_IMP::OffSet(const double& /*dist*/, const bool& /*side*/) { GE3D_ASSERT_FALSE(); }

GE3D_LINESEGMENTS_TEMPLATE
Extent GE3D_LINESEGMENTS_IMP::GetExtent() const {
  return Extent(m_Pts);
}

GE3D_LINESEGMENTS_TEMPLATE
std::vector<CurveBase*> GE3D_LINESEGMENTS_IMP::Split(const double& /*param*/) const {
  GE3D_ASSERT_FALSE();
  return {};
}

#undef GE3D_LINESEGMENTS_IMP
#undef GE3D_LINESEGMENTS_TEMPLATE

}  // namespace GE3D
