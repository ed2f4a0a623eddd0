// The commands that create building elements in the first storey of the current model: a beam between two points
// and a column of given section and height standing on a point, each with a rectangular swept solid, contained in
// the storey; the footing, slab and wall commands ask for a point and create nothing. The IFC edit action around
// them makes each one undo step.
#pragma once

#include <memory>
#include <vector>

#include "App/VelaCommandIfcModifyA.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Vector3d.h"

namespace COMMAND {
class QueryPoint3d;
class QueryReal;
}  // namespace COMMAND

// The frame of a beam's solid: the extrusion runs along Axis from the start point; RefDirection is the horizontal
// direction square to it ((1, 0, 0) for a vertical beam); Location lies half the depth below the start point
// along Axis x RefDirection, so that the section's top edge runs through the points.
struct BeamFrame {
  GE3D::Vector3d axis, refDirection, location;
  double depth;  // the distance of the points
};
// The frame from start to end; points closer than the point tolerance: VelaException.
BeamFrame MakeBeamFrame(const GE3D::Point3d& start, const GE3D::Point3d& end, double sectionDepth);

// The element commands' queries, owned as a chain by the command.
class VelaCommandIfcElementA : public VelaCommandIfcCreateA {
 public:
  ~VelaCommandIfcElementA() override;
  COMMAND::Query* GetFirstQuery() override { return m_head.get(); }

 protected:
  template <class Q>
  Q* Ask(const wchar_t* prompt);

 private:
  std::unique_ptr<COMMAND::Query> m_head;
  COMMAND::Query* m_last = nullptr;
};

// _CmdCreateBeam: "Input start point.", "Input end point."; a beam "New Beam" of 150 x 300 millimetres, in the
// model's length unit.
class VelaCommandIfcCreateBeam : public VelaCommandIfcElementA {
 public:
  static constexpr double kXDim = 150.0, kYDim = 300.0;  // millimetres
  VelaCommandIfcCreateBeam();
  std::vector<STPIF::Instance*> Execute() override;

 private:
  COMMAND::QueryPoint3d* m_start;
  COMMAND::QueryPoint3d* m_end;
};

// _CmdCreateColumn: "Input the x dimention.", "Input the y dimention.", "Input the height.", "Input the point.";
// a column "New Column" rising from the point (in the storey's frame), centred on it; the sizes as typed, in the
// model's length unit.
class VelaCommandIfcCreateColumn : public VelaCommandIfcElementA {
 public:
  VelaCommandIfcCreateColumn();
  std::vector<STPIF::Instance*> Execute() override;

 private:
  COMMAND::QueryReal* m_x;
  COMMAND::QueryReal* m_y;
  COMMAND::QueryReal* m_height;
  COMMAND::QueryPoint3d* m_point;
};

// _CmdCreateFooting, _CmdCreateSlab and _CmdCreateWall: "Input point.", then nothing is created (no undo step).
class VelaCommandIfcCreatePointOnly : public VelaCommandIfcElementA {
 public:
  VelaCommandIfcCreatePointOnly();
  std::vector<STPIF::Instance*> Execute() override { return {}; }
};
