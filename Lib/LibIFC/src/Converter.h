// The walk behind one conversion of the IFC converter: the per-kind converters of profiles and curves, with
// the instances on the way so that a profile or curve that contains itself is refused.
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Curve2d.h"
#include "Lib3d/Ge3d/Curve3d.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/Instance.h"

namespace LIBIFC {

// Made on the stack for one call of a public conversion; it keeps no state beyond that call.
class IfcGe3dInterop::Converter {
 public:
  using Curve2dPtr = std::unique_ptr<GE3D::Curve2d>;
  using Curve3dPtr = std::unique_ptr<GE3D::Curve3d>;

  // The poll, when given, must outlive the converter.
  explicit Converter(const IfcGe3dInterop& interop, const Poll* poll = nullptr)
      : m_interop(interop), m_common(*interop.m_common), m_poll(poll) {}

  std::vector<Curve2dPtr> Curves2d(const STPIF::Instance* p);
  Curve2dPtr Curve2dSub(const STPIF::Instance* p);
  Curve2dPtr Trimmed2d(const STPIF::Instance* p);
  Curve2dPtr LShape(const STPIF::Instance* p) const;
  Curve2dPtr CShape(const STPIF::Instance* p) const;
  Curve2dPtr IShape(const STPIF::Instance* p) const;
  Curve2dPtr HollowRectangle(const STPIF::Instance* p) const;
  Curve3dPtr Curve3d(const STPIF::Instance* c);
  Curve3dPtr Trimmed3d(const STPIF::Instance* c) const;
  std::vector<GE3D::Point3d> PolylinePoints(const STPIF::Instance* p) const;
  // A polyline of the points in the plane; repeated neighbours are dropped when they would make it refuse itself.
  static Curve2dPtr Polyline2d(const std::vector<GE3D::Point3d>& points);
  // The outline of an arbitrary closed profile: an open polyline closed on its first point, any other curve as it is.
  static Curve2dPtr Closed(Curve2dPtr curve);

 private:
  // Puts an instance on the walk for its scope; an instance already on it, or a walk too deep, throws Error.
  class Visit {
   public:
    Visit(Converter& converter, const STPIF::Instance* instance);
    ~Visit() { m_converter.m_path.pop_back(); }
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

   private:
    Converter& m_converter;
  };

  // A trimming value: a curve parameter or a cartesian point.
  struct Trim {
    bool isPoint = false;
    double parameter = 0.0;
    const STPIF::Instance* point = nullptr;
  };

  // What both trimmed-curve converters read: the basis curve, the two trimming values and the sense.
  struct Trimmed {
    const STPIF::Instance* basis = nullptr;
    Trim trim1;
    Trim trim2;
    bool sense = true;
  };

  bool Is(const STPIF::Instance* p, const wchar_t* entityName) const { return m_common.IsEntity(p, entityName); }
  // The matrix of the instance's Position; the identity when it is unset.
  GE3D::Matrix2d Position2d(const STPIF::Instance* p) const;
  GE3D::Point2d Point2d(const STPIF::Instance* point) const;
  GE3D::Vector2d Vector2d(const STPIF::Instance* vector) const;
  // What one unit of an IfcLine's parameter moves along it: its Dir's orientation made unit, times Dir's
  // Magnitude (a parameter counts in lengths of the vector, not in model units). A Dir of no length or not
  // finite throws Error.
  GE3D::Vector2d LineStep2d(const STPIF::Instance* line) const;
  GE3D::Vector3d LineStep3d(const STPIF::Instance* line) const;
  // A circle's trim parameter as an angle in radians.
  double ParameterToAngle(double parameter) const;
  Trim ReadTrim(const STPIF::Instance* trimmed, const wchar_t* attrName) const;
  Trimmed ReadTrimmed(const STPIF::Instance* trimmed) const;
  Curve2dPtr Composite2d(const STPIF::Instance* p);
  Curve3dPtr Composite3d(const STPIF::Instance* c);

  const IfcGe3dInterop& m_interop;
  const LIBIFCCommon& m_common;
  const Poll* m_poll;                          // null or empty when the caller does not ask
  std::vector<const STPIF::Instance*> m_path;  // the profiles and curves being converted, outermost first
};

// "No support[<id>][<entity>]" for the instance.
CString NoSupportMessage(const STPIF::Instance* instance);

// The segments of a composite curve as one curve: a single segment is itself; several must meet within 0.001
// (exporters leave small gaps at the joints), checked and chained with the calling thread's tolerances
// loosened for that time only. Otherwise Error "Composite curve segment's points doesn't coincident each
// other [<id>][<entity>]" naming the composite, and the segments are dropped.
template <class CompositeT, class CurveT>
std::unique_ptr<CurveT> JoinSegments(std::vector<std::unique_ptr<CurveT>> members, const STPIF::Instance* composite) {
  if (members.size() == 1) return std::move(members.front());
  const GTOL::ScopedTol scope(GTOL(0.001, 0.0001));
  std::vector<CurveT*> curves;
  curves.reserve(members.size());
  for (const auto& member : members) curves.push_back(member.get());
  if (!CompositeT::SanityCheck(curves)) {
    CString message;
    message.Format(L"Composite curve segment's points doesn't coincident each other [%d][%s]", composite->GetId(),
                   composite->GetEntName());
    throw IfcGe3dInterop::Error(message, composite);
  }
  auto chain = std::make_unique<CompositeT>(curves);
  for (auto& member : members) member.release();
  return chain;
}

}  // namespace LIBIFC
