// The element creation commands: beam, column, and the point-only footing, slab and wall.
#include "App/VelaCommandIfcElements.h"

#include <cmath>

#include "App/CmdAddInstance.h"
#include "App/VelaException.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "LibCommand/QueryKinds.h"
#include "LibIFC/ModelLengthUnit.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// The first live storey of the model (model order); VelaNotFound for "IfcBuildingStorey" without one.
STPIF::Instance* FirstStorey(STPIF::STPHelper* model) {
  // The search result can still contain deleted storeys, hence the test on each one.
  for (STPIF::Instance* storey : model->GetDataInstMgr()->FindInstances(L"IfcBuildingStorey", true))
    if (!storey->IsDeleted()) return storey;
  // Callers never get null. They call this before creating their first instance, so a model
  // without a storey is left unchanged.
  throw VelaNotFound(L"IfcBuildingStorey");
}

// The ratios are appended in the order x, y and written as given, without scaling to unit length.
STPIF::Instance* Direction2d(CmdAddInsntace& creator, double x, double y) {
  STPIF::Instance* direction = creator.AddInstance(L"IfcDirection");
  STPIF::AttrAggr* ratios = direction->GetAttrAggr(L"DirectionRatios");
  ratios->AddValueAsReal(x);
  ratios->AddValueAsReal(y);
  return direction;
}

// An element of the entity in the storey: placed at the element placement relative to the storey's placement, a
// "Body" representation of one extruded rectangle (the solid placed at solidPosition, extruded along its z by
// depth), contained in the storey.
STPIF::Instance* MakeElement(CmdAddInsntace& creator, STPIF::Instance* storey, const wchar_t* entity,
                             const wchar_t* name, STPIF::Instance* elementPlacement, double xDim, double yDim,
                             STPIF::Instance* solidPosition, double depth) {
  STPIF::Instance* element = creator.AddInstance(entity);
  // The element placement is read in the storey's coordinate system, so moving the storey moves
  // the element with it.
  STPIF::Instance* placement = creator.AddIfcLocalPlacement(storey->GetInstance(L"ObjectPlacement"), elementPlacement);

  STPIF::Instance* profile = creator.AddInstance(L"IfcRectangleProfileDef");
  profile->SetStr(L"ProfileName", L"");
  profile->SetEnum(L"ProfileType", L"AREA");
  profile->SetReal(L"XDim", xDim);
  profile->SetReal(L"YDim", yDim);
  // IFC centres a rectangle profile on its position. With the origin and the x direction (1, 0),
  // XDim runs along the x axis of solidPosition and YDim along its y axis, half to each side.
  STPIF::Instance* profilePosition = creator.AddInstance(L"IfcAxis2Placement2D");
  profilePosition->SetInstance(L"Location", creator.AddIfcCartesianPoint2d(0, 0));
  profilePosition->SetInstance(L"RefDirection", Direction2d(creator, 1, 0));
  profile->SetInstance(L"Position", profilePosition);

  STPIF::Instance* solid = creator.AddInstance(L"IfcExtrudedAreaSolid");
  solid->SetInstance(L"SweptArea", profile);
  solid->SetInstance(L"Position", solidPosition);
  // This direction is relative to solidPosition, not to the storey. For a beam that z axis is the
  // beam's own axis, so depth is the beam's length; for a column it points up and depth is the
  // height.
  solid->SetInstance(L"ExtrudedDirection", creator.AddIfcDirection3d(0, 0, 1));
  solid->SetReal(L"Depth", depth);

  STPIF::Instance* representation = creator.AddInstance(L"IfcShapeRepresentation");
  representation->SetInstance(L"ContextOfItems", creator.GetContext());
  representation->SetStr(L"RepresentationIdentifier", L"Body");
  // The type describes the kind of geometry in Items, so it has to change if the solid is ever
  // made in another way.
  representation->SetStr(L"RepresentationType", L"SweptSolid");
  representation->GetAttrAggr(L"Items")->AddValueAsInst(solid);
  STPIF::Instance* shape = creator.AddInstance(L"IfcProductDefinitionShape");
  shape->SetStr(L"Name", L"");
  shape->SetStr(L"Description", L"");
  shape->GetAttrAggr(L"Representations")->AddValueAsInst(representation);

  element->SetStr(L"Name", name);
  element->SetStr(L"Description", L"Description");
  element->SetStr(L"Tag", L"Tag");
  element->SetStr(L"ObjectType", L"");
  element->SetInstance(L"Representation", shape);
  element->SetInstance(L"ObjectPlacement", placement);
  // A placement relative to the storey does not make the element part of it; the containment has
  // to be recorded separately.
  creator.AddToSpatialStructure(storey, element);
  return element;
}

}  // namespace

// Works out where the beam's solid lies relative to the start point. The section is centred on its
// position, so location is moved down by half the section depth to bring the top face onto the
// line between the points. From (0, 0, 0) to (3000, 0, 0) with depth 400, axis is (1, 0, 0), ref
// (0, 1, 0), up (0, 0, 1), location (0, 0, -200) and the length 3000.
BeamFrame MakeBeamFrame(const GE3D::Point3d& start, const GE3D::Point3d& end, double sectionDepth) {
  const GE3D::Vector3d run = end - start;
  const double length = run.length();
  // Must precede the division by length. Written as a negated comparison, it also rejects a length
  // that is not a number.
  if (!(length > GTOL::kDefault.GetPtTol())) throw VelaException(L"The start point and the end point are the same.");
  const GE3D::Vector3d axis = run * (1.0 / length);
  const double horizontal = std::hypot(axis.x, axis.y);
  // The reference is the horizontal direction at right angles to the axis, which keeps the section
  // upright on a sloping beam. A vertical beam has no such direction and the division would be by
  // almost zero, so x is used instead.
  const GE3D::Vector3d ref = horizontal > GTOL::kDefault.GetSclTol()
                                 ? GE3D::Vector3d(-axis.y / horizontal, axis.x / horizontal, 0.0)
                                 : GE3D::Vector3d(1.0, 0.0, 0.0);
  const GE3D::Vector3d up = axis.crossProduct(ref);
  return {axis, ref, up * (-0.5 * sectionDepth), length};
}

VelaCommandIfcElementA::~VelaCommandIfcElementA() = default;

// Chains the queries in the order of the calls: each new one is given the one before it, and
// m_head keeps the first. The point preview relies on this link to find the start of its line.
template <class Q>
Q* VelaCommandIfcElementA::Ask(const wchar_t* prompt) {
  auto* query = new Q(this, m_last, prompt);
  if (!m_head) m_head.reset(query);
  m_last = query;
  return query;
}

// Members are initialised in the order the class declares them, not as listed here, so m_start has
// to be declared before m_end for the questions to come in this order.
VelaCommandIfcCreateBeam::VelaCommandIfcCreateBeam()
    : m_start(Ask<COMMAND::QueryPoint3d>(L"Input start point.")),
      m_end(Ask<COMMAND::QueryPoint3d>(L"Input end point.")) {}

std::vector<STPIF::Instance*> VelaCommandIfcCreateBeam::Execute() {
  const GE3D::Point3d& s = m_start->GetValue();
  const LIBIFC::ModelLengthUnit unit = LIBIFC::GetModelLengthUnit(m_pSTPHelper);
  // The section sizes are constants in millimetres, while the picked points are used as they are,
  // so the sizes are converted to the model's length unit.
  const double xDim = unit.FromMillimetres(kXDim), yDim = unit.FromMillimetres(kYDim);
  const BeamFrame frame = MakeBeamFrame(s, m_end->GetValue(), yDim);
  STPIF::Instance* storey = FirstStorey(m_pSTPHelper);
  CmdAddInsntace creator;
  STPIF::Instance* solidPosition =
      creator.AddIfcAxis2Placement3D(frame.location.x, frame.location.y, frame.location.z, frame.axis.x, frame.axis.y,
                                     frame.axis.z, frame.refDirection.x, frame.refDirection.y, frame.refDirection.z);
  // The beam itself is placed at the start point with unrotated axes; the slope is held by
  // solidPosition alone, which is relative to that point.
  STPIF::Instance* beam = MakeElement(creator, storey, L"IfcBeam", L"New Beam",
                                      creator.AddIfcAxis2Placement3D(s.x, s.y, s.z, 0, 0, 1, 1, 0, 0), xDim, yDim,
                                      solidPosition, frame.depth);
  return {beam};
}

VelaCommandIfcCreateColumn::VelaCommandIfcCreateColumn()
    : m_x(Ask<COMMAND::QueryReal>(L"Input the x dimention.")),
      m_y(Ask<COMMAND::QueryReal>(L"Input the y dimention.")),
      m_height(Ask<COMMAND::QueryReal>(L"Input the height.")),
      m_point(Ask<COMMAND::QueryPoint3d>(L"Input the point.")) {}

std::vector<STPIF::Instance*> VelaCommandIfcCreateColumn::Execute() {
  const double x = m_x->GetValue(), y = m_y->GetValue(), height = m_height->GetValue();
  // The negated comparisons also refuse values that are not numbers, and they run before anything
  // is created.
  if (!(x > 0.0) || !(y > 0.0) || !(height > 0.0))
    throw VelaException(L"The dimensions and the height of a column must be greater than 0.");
  const GE3D::Point3d& p = m_point->GetValue();
  STPIF::Instance* storey = FirstStorey(m_pSTPHelper);
  CmdAddInsntace creator;
  // Here the element placement is the storey's origin and the picked point goes into the solid's
  // position, the other way round from the beam.
  STPIF::Instance* column = MakeElement(creator, storey, L"IfcColumn", L"New Column",
                                        creator.AddIfcAxis2Placement3D(0, 0, 0, 0, 0, 1, 1, 0, 0), x, y,
                                        creator.AddIfcAxis2Placement3D(p.x, p.y, p.z, 0, 0, 1, 1, 0, 0), height);
  return {column};
}

// The returned pointer can be dropped because Ask has already stored the query in m_head and
// m_last.
VelaCommandIfcCreatePointOnly::VelaCommandIfcCreatePointOnly() { Ask<COMMAND::QueryPoint3d>(L"Input point."); }
