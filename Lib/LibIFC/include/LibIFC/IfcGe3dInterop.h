// The converter of IFC profiles and curves into the geometry library's curves: profile definitions and planar
// curves into 2D outlines, trimmed curves, sweep directrices and other space curves into 3D curves, with the
// angle unit of the model.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Vector2d.h"
#include "LibPlatform/CString.h"

namespace GE3D {
class CompositeCurve2d;
class Curve2d;
class Curve3d;
}  // namespace GE3D

namespace STPIF {
class Instance;
}

namespace LIBIFC {

class LIBIFCCommon;

// Lengths are model units as stored, angles radians. A conversion changes no state of this object, so one
// object may serve several threads at once (while the model does not change); the tolerances loosened for the
// joint check of a composite curve are those of the converting thread only. Every curve returned is new and
// belongs to the caller. Walks through composite profiles and composite curves stop with an Error at an
// instance that contains itself, directly or through others.
class IfcGe3dInterop {
 public:
  // The error of a conversion: "[<entity name>][#<STEP id>]<message>" (FormatErrorMessage).
  class Error : public GE3D::Exception {
   public:
    Error(const CString& message, const STPIF::Instance* instance);
  };

  // One move of a parametric profile's outline. A centre step moves from an arc's start point to its centre;
  // the step after it moves from the centre to the arc's end point.
  struct OutlineStep {
    GE3D::Vector2d delta;           // relative move in profile coordinates, before placement
    bool toArcCentre = false;       // this step goes to an arc's centre
    bool counterClockwise = false;  // the arc's direction, for a centre step
  };

  // Called now and then while a long list is read (once every kPollPoints points of a polyline), so that the
  // caller can stop a conversion by throwing from it; what it throws leaves the conversion as it is.
  using Poll = std::function<void()>;
  static constexpr std::size_t kPollPoints = 1024;

  // The query object must outlive the converter. The angle factor starts at 1.
  explicit IfcGe3dInterop(LIBIFCCommon* common);
  virtual ~IfcGe3dInterop();
  IfcGe3dInterop(const IfcGe3dInterop&) = delete;
  IfcGe3dInterop& operator=(const IfcGe3dInterop&) = delete;

  // Reads the units of the model's project (the first live IfcProject in model order): the angle factor is
  // the conversion factor of the last conversion-based unit whose UnitType is PLANEANGLEUNIT; without one
  // it stays as it was. A model without a project or without units changes nothing. A unit that cannot be
  // read is left out and noted (GetUnitProblems); units that cannot be found at all leave the default units.
  // Never throws for a malformed model.
  void ReadUnits();
  // A unit (or unit assignment) ReadUnits could not read, and what it did instead.
  struct UnitProblem {
    STPIF::Instance* instance = nullptr;
    CString message;
  };
  const std::vector<UnitProblem>& GetUnitProblems() const { return m_unitProblems; }
  // The factor that turns a circle's trim parameter (one not above 2 pi) into radians.
  double GetAngleFactor() const { return m_angleFactor; }
  // The project's IfcUnitAssignment found by ReadUnits, or null.
  STPIF::Instance* GetUnitsInContext() const { return m_unitsInContext; }
  LIBIFCCommon* GetCommon() const { return m_common; }

  // The curves of a profile definition or planar curve: a composite profile gives the curves of all its
  // profiles in order; a hollow circle its outer and inner circle; a profile with voids its outer curve, then
  // its inner curves; any other kind one curve (GetGeometory2dSub). The first curve of a profile is its outer
  // boundary, the others are its voids. An unsupported kind throws Error "No support[<id>][<entity>]".
  std::vector<GE3D::Curve2d*> GetGeometory2d(const STPIF::Instance* instance, const Poll& poll = {}) const;
  // The one curve of a profile definition or planar curve: circles, rectangles (GE3D::Rect2d), closed
  // outlines of arbitrary profiles, the parametric I, L, C and hollow rectangle outlines, ellipses, lines (as
  // long as their vector), polylines, trimmed curves and composite curves, whose segments must meet within
  // 0.001 ("Composite curve segment's points doesn't coincident each other [<id>][<entity>]"). A profile
  // whose Position is unset is placed at the origin.
  GE3D::Curve2d* GetGeometory2dSub(const STPIF::Instance* instance) const;
  // A trimmed circle as a GE3D::Circle2d or GE3D::Arc2d, a trimmed line as a GE3D::Line2d. A trimming
  // parameter above 2 pi is an angle in degrees, others are multiplied by the angle factor; the master
  // representation chooses between a parameter and a point. Any other basis curve throws Error
  // "No support class.".
  GE3D::Curve2d* GetGeometory2d_IfcTrimmedCurve(const STPIF::Instance* instance) const;
  // The outline of an L shape and of a C shape (sharp corners; unset dimensions read as 0, an unset Width
  // of the L shape as its Depth).
  GE3D::Curve2d* GetGeometory2d_IfcLShapeProfileDef(const STPIF::Instance* instance) const;
  GE3D::Curve2d* GetGeometory2d_IfcCShapeProfileDef(const STPIF::Instance* instance) const;

  // The points of an IfcPolyline (or a subtype; otherwise the assertion fails), two coordinates giving z = 0.
  std::vector<GE3D::Point3d> GetPolylinePoints(const STPIF::Instance* instance, const Poll& poll = {}) const;
  // The outline GetGeometory2d gives for an IfcArbitraryClosedProfileDef whose OuterCurve is an IfcPolyline, made
  // from that polyline's points as GetPolylinePoints read them (so that a long polyline is read once): the points
  // in the plane, repeated neighbours dropped when they would make the polyline refuse itself, closed on the first.
  GE3D::Curve2d* GetClosedPolylineOutline(const std::vector<GE3D::Point3d>& points) const;
  // A space curve: a polyline (points closer than the point tolerance to the one before dropped), a line as
  // long as its vector, a circle placed by its Position (the xy plane without one), a trimmed circle or line,
  // a composite curve (segments meeting within 0.001); null for any other kind. A composite segment of a kind
  // that gives null fails the whole composite with Error "No support[<id>][<entity>]" naming that curve.
  GE3D::Curve3d* GetGeometory3d(const STPIF::Instance* instance, const Poll& poll = {}) const;

  // The value of a REAL attribute, 0 when it is unset.
  static double GetRealOrZero(const STPIF::Instance* instance, const CString& attrName);
  // Appends one outline step.
  static void AddOutlineStep(std::vector<OutlineStep>& steps, double dx, double dy, bool toArcCentre,
                             bool counterClockwise);
  // The closed outline of the steps: the points are the running sums of the deltas less the reference
  // point, placed by the matrix; a centre step and the step after it make an arc (none for a zero radius),
  // every other non-zero move a line.
  static GE3D::CompositeCurve2d* CreateOutlineFromSteps(const std::vector<OutlineStep>& steps,
                                                        const GE3D::Point2d& reference, const GE3D::Matrix2d& mat);

 private:
  class Converter;

  LIBIFCCommon* m_common;                       // not owned
  double m_angleFactor = 1.0;                   // set by ReadUnits
  STPIF::Instance* m_unitsInContext = nullptr;  // set by ReadUnits; not owned
  std::vector<UnitProblem> m_unitProblems;      // set by ReadUnits
};

}  // namespace LIBIFC
