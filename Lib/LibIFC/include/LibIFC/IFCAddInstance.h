// The creator of new IFC instances in an open model: every instance it makes gets the model's owner history
// and a new GlobalId where its entity has them; points, directions, placements, the representation context,
// the two spatial relations, sites, buildings, polylines and grids.
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibPlatform/CString.h"

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

namespace LIBIFC {

class LIBIFCCommon;

// Every instance is made through the STEP layer's instance creation and attribute setters, so each change has
// its undo unit (when the model has an undo manager) and its notice to the model's listener. A failed check
// throws EXCEPTION::ExceptionAssert; what a creator made before the failure stays in the model. Used on the
// user-interface thread; the model must outlive the object. Reports no progress (the sink of the base is null).
class IFCAddInstance : public UTIL::ProgressBar1 {
 public:
  // Finds the model's representation context (the first IfcGeometricRepresentationContext in model order,
  // subtypes included) or makes one ("Plan", precision 1e-09, three dimensions, at the origin), and the owner
  // history (GetOwnerHistory, which makes one when the model has none).
  explicit IFCAddInstance(STPIF::STPHelper* stpHelper);
  ~IFCAddInstance() override;
  IFCAddInstance(const IFCAddInstance&) = delete;
  IFCAddInstance& operator=(const IFCAddInstance&) = delete;

  // A new instance of the entity (an entity the schema lacks fails the assertion "instance"). Its first
  // attribute of the declared type IfcOwnerHistory, when it is an entity reference, is set to GetOwnerHistory();
  // its first of the type IfcGloballyUniqueId, when it is a string, to a new GlobalId.
  STPIF::Instance* AddInstance(const CString& entityName);
  // count new instances by AddInstance, in creation order; a count of 0 fails the assertion "cnt > 0".
  std::vector<STPIF::Instance*> AddInstances(const CString& entityName, unsigned count);

  // The model's owner history with the latest date (LastModifiedDate when set, else CreationDate, else 0; the
  // first in model order among equal dates), found afresh on every call among the owner histories only. A
  // model without one gets a new one with its mandatory attributes: the owning user (an IfcPersonAndOrganization
  // of an IfcPerson named after the login name and an IfcOrganization "Kestrel"), the owning application (an
  // IfcApplication "Kestrel" of this version developed by that organization), ChangeAction ADDED and the
  // CreationDate now (in IFC4, whose rules allow ADDED only with a modification date, LastModifiedDate too).
  // Those instances are made directly through the STEP layer, before the history, so that making them never
  // asks for an owner history.
  STPIF::Instance* GetOwnerHistory();

  // Sets the SELECT attribute of that name (any case; assertion "attrSelect") to reference the value (null
  // makes it unset).
  void SetSelectAttrInst(STPIF::Instance* instance, const CString& attrName, STPIF::Instance* value);

  STPIF::Instance* AddIfcCartesianPoint3d(double x, double y, double z);
  STPIF::Instance* AddIfcCartesianPoint2d(double x, double y);
  // The direction must have unit length within the scale tolerance (assertion
  // "_Equal(Vector3d(x, y, z).length(), 1.0)").
  STPIF::Instance* AddIfcDirection3d(double x, double y, double z);
  // Checks both directions before it makes anything (neither zero: "!IsNan()", axis first; both of unit
  // length), then makes the reference direction, the axis, the location and the placement, in that order.
  STPIF::Instance* AddIfcAxis2Placement3D(double locationX, double locationY, double locationZ, double axisX,
                                          double axisY, double axisZ, double refDirectionX, double refDirectionY,
                                          double refDirectionZ);
  // An IfcAxis2Placement3D over the given instances; a null one leaves its attribute unset.
  STPIF::Instance* AddIfcAxis2Placement3DFromInstances(STPIF::Instance* location, STPIF::Instance* axis,
                                                       STPIF::Instance* refDirection);
  // An IfcLocalPlacement relative to relativeTo (null: to nothing) at the axis placement.
  STPIF::Instance* AddIfcLocalPlacement(STPIF::Instance* relativeTo, STPIF::Instance* axisPlacement);
  STPIF::Instance* AddIfcGeometricRepresentationContext(const CString& contextType, double precision, int dimension,
                                                        STPIF::Instance* worldCoordinateSystem);
  // The relation with the current owner history, the relating object and the related objects in list order.
  STPIF::Instance* AddIfcRelAggregates(STPIF::Instance* relatingObject, const std::vector<STPIF::Instance*>& objects);
  // The relation with the current owner history, the name and the elements in list order; the caller sets
  // RelatingStructure.
  STPIF::Instance* AddIfcRelContainedInSpatialStructure(const CString& name,
                                                        const std::vector<STPIF::Instance*>& elements);

  // A site: name, owner history, placement, CompositionType ELEMENT and RefLatitude, RefLongitude (0, 0, 0).
  STPIF::Instance* AddIfcSite(const CString& name, STPIF::Instance* placement);
  // A building: owner history, the texts (also when empty), placement, CompositionType ELEMENT and the
  // elevation of the reference height.
  STPIF::Instance* AddIfcBuilding(const CString& description, const CString& name, const CString& longName,
                                  STPIF::Instance* placement, double elevationOfRefHeight);
  // New two-dimensional points, then the polyline over them. Neighbouring points closer than the point
  // tolerance fail the assertion "!Common2d::HasShortDistanceSegment(Points)" before anything is made.
  STPIF::Instance* AddIfcPolyline(const std::vector<GE3D::Point2d>& points);
  STPIF::Instance* AddIfcPolylineSegment(const GE3D::Point2d& a, const GE3D::Point2d& b);
  STPIF::Instance* AddIfcPolylineFromPoints(const std::vector<STPIF::Instance*>& points);
  // A grid: owner history, name, the axes in list order, and a new placement at the origin relative to nothing
  // (both schemas require a grid to have one; a caller that wants another sets ObjectPlacement afterwards).
  STPIF::Instance* AddIfcGrid(const CString& name, const std::vector<STPIF::Instance*>& uAxes,
                              const std::vector<STPIF::Instance*>& vAxes);
  // A grid axis along the curve with its tag; SameSense is always true.
  STPIF::Instance* AddIfcGridAxis(const CString& tag, STPIF::Instance* axisCurve);

  STPIF::STPHelper* GetSTPHelper() const { return m_stpHelper; }
  // The context and the owner history the constructor found or made.
  STPIF::Instance* GetContext() const { return m_context; }
  STPIF::Instance* GetConstructionOwnerHistory() const { return m_ownerHistory; }
  LIBIFCCommon* GetCommon() const { return m_common.get(); }

 private:
  STPIF::Instance* CreateOwnerHistory();

  STPIF::STPHelper* m_stpHelper;  // not owned
  STPIF::Instance* m_context = nullptr;
  STPIF::Instance* m_ownerHistory = nullptr;
  std::unique_ptr<LIBIFCCommon> m_common;
};

}  // namespace LIBIFC
