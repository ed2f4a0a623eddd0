// The rules every edit of an IFC model keeps, over the STEP layer's instances, whoever makes the edit (the
// properties pane, a command, an automation object): a direction's components, the two directions of a 3D
// placement, and the products whose meshes depend on a changed instance. What the schema itself asks of a value
// written (a reference of the declared type, no unset value where one is mandatory, a list within its bounds, a text
// within its width) is the STEP layer's STPIF::WriteRefusal (LibStepcode/WriteCheck.h), which the properties pane's
// adapter (PropertyAdoptDataSource::Imp::Check), its structural edits and the automation objects ask alike.
#pragma once

#include <memory>
#include <vector>

namespace GE3D {
class Vector3d;
}
namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

namespace LIBIFC {

class Building;

// The components of an IfcDirection made one long, in place. Refused with LIBIFC::Exception: a count other than
// two or three ("The count of the vector components must be two or three."), a direction nearly zero long ("The
// length of the direction vector is nearly zero.").
void NormaliseDirection(std::vector<double>& components);

// Refuses with LIBIFC::Exception "The Axis and the RefDirection are parallel in the <entity>." the two directions
// of an IfcAxis2Placement3D whose cross product is nearly zero. A placement of another type (a 2D placement has
// one direction) is never refused.
void CheckAxisPair(const STPIF::Instance& placement, const GE3D::Vector3d& axis, const GE3D::Vector3d& refDirection);

// True when the placement is the other one or the other's chain of PlacementRelTo reaches it (a chain that comes
// back to a placement already passed ends there: false); false when either is null.
bool IsPlacedRelativeTo(const STPIF::Instance* placement, const STPIF::Instance* other);

// True when writes of STRING attributes of these instances change no mesh: each is an IfcRoot, whose strings are
// names, descriptions, tags, object types and ids, which no shape reads (the strings that choose a shape, such as
// a representation's identifier, belong to instances that are no IfcRoot). False for no instance.
bool StringsOfTheseShapeNothing(const std::vector<STPIF::Instance*>& instances);

// The products whose meshes depend on an instance of one model, over the model's buildings, storeys and their
// products as they were when the object was made.
class DependentProducts {
 public:
  explicit DependentProducts(STPIF::STPHelper* model);
  ~DependentProducts();
  DependentProducts(const DependentProducts&) = delete;
  DependentProducts& operator=(const DependentProducts&) = delete;

  // An element or a grid: itself; a storey: its products; a local placement: the products of the storeys placed
  // relative to it, then the products placed relative to it; a part of a shape (a representation item such as a
  // solid, a point or a direction, a profile, a representation or a representation map): the products whose
  // Representation uses it and the products of the local placements made of it, found by walking the references
  // up; any other instance: none. Each product once.
  std::vector<STPIF::Instance*> Of(STPIF::Instance* instance) const;
  // The products of every instance of the list, each once, in the list's order (the parts of shapes walked up
  // together, after the others).
  std::vector<STPIF::Instance*> Of(const std::vector<STPIF::Instance*>& instances) const;
  // The products of the first record of the storey; none when no building holds it.
  const std::vector<STPIF::Instance*>& OfStorey(const STPIF::Instance* storey) const;
  // The products of the storeys placed relative to the placement, then the products placed relative to it, each
  // once.
  std::vector<STPIF::Instance*> OfPlacement(const STPIF::Instance* placement) const;

 private:
  // The products that use the parts of shapes, walking up one level of referrers per pass over the model.
  void AddUsersOfShapeParts(std::vector<STPIF::Instance*> parts, std::vector<STPIF::Instance*>& products) const;

  STPIF::STPHelper* m_model;
  std::vector<std::unique_ptr<Building>> m_buildings;
};

}  // namespace LIBIFC
