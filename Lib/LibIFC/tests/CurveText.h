// Short texts of converted curves for the tests: the class and the values that show where it lies.
#pragma once

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Lib3d/Ge3d/Arc2d.h"
#include "Lib3d/Ge3d/Circle2d.h"
#include "Lib3d/Ge3d/CompositeCurve2d.h"
#include "Lib3d/Ge3d/CompositeCurve3d.h"
#include "Lib3d/Ge3d/Ellipse2d.h"
#include "Lib3d/Ge3d/Line2d.h"
#include "Lib3d/Ge3d/Line3d.h"
#include "Lib3d/Ge3d/LineSegments2d.h"
#include "Lib3d/Ge3d/LineSegments3d.h"
#include "Lib3d/Ge3d/PlanerCurve3d.h"
#include "Lib3d/Ge3d/Rect2d.h"

namespace LIBIFCTEST {

// Rounded to 1e-6; no negative zero.
inline std::string Num(double value) {
  double rounded = std::round(value * 1e6) / 1e6;
  if (rounded == 0.0) rounded = 0.0;
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", rounded);
  return text;
}

inline std::string Pt(const GE3D::Point2d& p) { return Num(p.x) + "," + Num(p.y); }
inline std::string Pt(const GE3D::Point3d& p) { return Num(p.x) + "," + Num(p.y) + "," + Num(p.z); }

// Circle(cx,cy;r), Arc(cx,cy;r;start..end;ccw|cw), Rect(cx,cy;angle;w,h), Ellipse(c;major;minor),
// Line(p1 p2), Polyline(p p ...), Composite[members], members of a composite as L(start) or A(centre;r;sense).
inline std::string Text(const GE3D::Curve2d* curve) {
  if (curve == nullptr) return "null";
  if (const auto* arc = dynamic_cast<const GE3D::Arc2d*>(curve)) {
    return "Arc(" + Pt(arc->m_pt) + ";" + Num(arc->m_rad) + ";" + Num(arc->m_startAngle) + ".." + Num(arc->m_endAngle) +
           ";" + (arc->m_bSense ? "ccw" : "cw") + ")";
  }
  if (const auto* circle = dynamic_cast<const GE3D::Circle2d*>(curve)) {
    return "Circle(" + Pt(circle->m_pt) + ";" + Num(circle->m_rad) + ")";
  }
  if (const auto* rect = dynamic_cast<const GE3D::Rect2d*>(curve)) {
    return "Rect(" + Pt(rect->m_center) + ";" + Num(rect->m_angle) + ";" + Num(rect->GetWidth()) + "," +
           Num(rect->GetHeight()) + ")";
  }
  if (const auto* ellipse = dynamic_cast<const GE3D::Ellipse2d*>(curve)) {
    return "Ellipse(" + Pt(ellipse->m_Org) + ";" + Pt(GE3D::Point2d() + ellipse->m_AxisMajor) + ";" +
           Pt(GE3D::Point2d() + ellipse->m_AxisMinor) + ")";
  }
  if (const auto* line = dynamic_cast<const GE3D::Line2d*>(curve)) {
    return "Line(" + Pt(line->m_pt1) + " " + Pt(line->m_pt2) + ")";
  }
  if (const auto* polyline = dynamic_cast<const GE3D::LineSegments2d*>(curve)) {
    std::string text = "Polyline(";
    for (const GE3D::Point2d& p : polyline->GetPtsRef()) text += (text.back() == '(' ? "" : " ") + Pt(p);
    return text + ")";
  }
  if (const auto* composite = dynamic_cast<const GE3D::CompositeCurve2d*>(curve)) {
    std::string text = "Composite[";
    for (const GE3D::Curve2d* member : composite->GetCurves()) {
      if (text.back() != '[') text += " ";
      if (const auto* arc = dynamic_cast<const GE3D::Arc2d*>(member)) {
        text += "A(" + Pt(arc->m_pt) + ";" + Num(arc->m_rad) + ";" + (arc->m_bSense ? "ccw" : "cw") + ")";
      } else if (const auto* line = dynamic_cast<const GE3D::Line2d*>(member)) {
        text += "L(" + Pt(line->m_pt1) + ")";
      } else {
        text += Text(member);
      }
    }
    return text + "]";
  }
  return "unexpected class " + std::to_string(curve->GetType());
}

inline std::string Text(const std::vector<GE3D::Curve2d*>& curves) {
  std::string text;
  for (const GE3D::Curve2d* curve : curves) text += (text.empty() ? "" : " | ") + Text(curve);
  return text;
}

// Line3d(p1 p2), Polyline3d(p p ...), Planar(origin;x axis;z axis;2D curve), Composite3d[members].
inline std::string Text(const GE3D::Curve3d* curve) {
  if (curve == nullptr) return "null";
  if (const auto* line = dynamic_cast<const GE3D::Line3d*>(curve)) {
    return "Line3d(" + Pt(line->m_pt1) + " " + Pt(line->m_pt2) + ")";
  }
  if (const auto* polyline = dynamic_cast<const GE3D::LineSegments3d*>(curve)) {
    std::string text = "Polyline3d(";
    for (const GE3D::Point3d& p : polyline->GetPtsRef()) text += (text.back() == '(' ? "" : " ") + Pt(p);
    return text + ")";
  }
  if (const auto* planar = dynamic_cast<const GE3D::PlanerCurve3d*>(curve)) {
    GE3D::Point3d origin;
    GE3D::Vector3d x, y, z;
    planar->m_mat3d.getCoordSystem(origin, x, y, z);
    return "Planar(" + Pt(origin) + ";" + Pt(GE3D::Point3d() + x) + ";" + Pt(GE3D::Point3d() + z) + ";" +
           Text(planar->GetCurve2d()) + ")";
  }
  if (const auto* composite = dynamic_cast<const GE3D::CompositeCurve3d*>(curve)) {
    std::string text = "Composite3d[";
    for (const GE3D::Curve3d* member : composite->GetCurves()) text += (text.back() == '[' ? "" : " ") + Text(member);
    return text + "]";
  }
  return "unexpected class " + std::to_string(curve->GetType());
}

// Owns what a conversion hands out.
struct Curves2d {
  explicit Curves2d(std::vector<GE3D::Curve2d*> curves) {
    for (GE3D::Curve2d* curve : curves) owned.emplace_back(curve);
  }
  std::vector<GE3D::Curve2d*> Get() const {
    std::vector<GE3D::Curve2d*> curves;
    for (const auto& curve : owned) curves.push_back(curve.get());
    return curves;
  }
  std::vector<std::unique_ptr<GE3D::Curve2d>> owned;
};

}  // namespace LIBIFCTEST
