// The commands that create plan, elevation and section views (_CmdViewPlan, _CmdViewElevation,
// _CmdViewSection) and the workers that their dialogs call back: each worker makes the section-plane frames,
// opens the view over the active document, feeds it and adds its node under its group of the project tree.
// Opening a view is no change of the model: nothing of it is recorded for undo, and a worker that fails after
// it opened its view closes the view again before the error goes on to the dialog.
#pragma once

#include <memory>
#include <vector>

#include "App/DlgAddPlanLogic.h"
#include "App/DlgAddSectionLogic.h"
#include "App/VelaCommandFamilies.h"
#include "App/VelaExport.h"
#include "Lib3d/Ge3d/Matrix3d.h"

namespace LIBIFC {
class IfcGe3dInterop;
class LIBIFCCommon;
}  // namespace LIBIFC

// The offsets the three workers take are millimetres, as their dialogs name them: each is turned into the current
// model's length unit (LIBIFC::LengthUnitScaleFromMillimetres) before it moves a plane.
//
// A plan view cut at a storey: the upper plane (when on) and the lower plane (when on, facing down) at their
// storeys' placements moved by their offsets along the storey's z axis, the work plane likewise; the planes
// must not rise from upper to work to lower (VelaException "Upper clipping plane >= Work plane >= Lower
// clipping plane"). A storey without placement is refused ("IfcBuildingStorey(#n) has no ObjectPlacement.").
class VELA_EXPORT CreatePlanViewAndAddTreeNode : public DlgAddPlanIF {
 public:
  virtual ~CreatePlanViewAndAddTreeNode() = default;
  void DlgAddPlanIF_Execute(const CString& name, bool upperOn, int upperId, double upperOffset, int workId,
                            double workOffset, bool lowerOn, int lowerId, double lowerOffset, bool negate,
                            bool orthographic) override;
};

// An elevation view on the vertical plane of a grid axis.
class VELA_EXPORT CreateElevationViewAndAddTreeNode : public DlgAddPlanIF {
 public:
  // Reads the current model's units for converting the axes' curves.
  CreateElevationViewAndAddTreeNode();
  virtual ~CreateElevationViewAndAddTreeNode();

  // The vertical plane of the axis of the file id moved by the offset along its normal: origin the axis' start
  // (at z 0) plus offset times the normal, x axis its direction at the start, y axis up, z axis (the normal) the
  // x axis turned a quarter to the right; the axis' curve placed by its grid's placement. Negate reverses the
  // direction; a back plane (keep false) faces the other way from the same side. VelaException "There's no
  // curve in the axisCurve of the IfcGridAxis" for an axis without curve.
  GE3D::Matrix3d GetAxisFrame(int axisId, double offset, bool keep, bool negate) const;
  void DlgAddPlanIF_Execute(const CString& name, bool upperOn, int upperId, double upperOffset, int workId,
                            double workOffset, bool lowerOn, int lowerId, double lowerOffset, bool negate,
                            bool orthographic) override;

 private:
  std::unique_ptr<LIBIFC::LIBIFCCommon> m_common;
  std::unique_ptr<LIBIFC::IfcGe3dInterop> m_interop;
};

// A section view on the dialog's work frame: the front plane at the front offset along its z axis, the back plane
// at the back offset facing the other way; with both on the back must lie behind the front (VelaException
// "offsetFront > offsetBack").
class VELA_EXPORT AddSection : public DlgAddSectionIF {
 public:
  virtual ~AddSection() = default;
  void DlgAddSection_Execute(const CString& name, bool frontOn, double frontOffset, bool backOn, double backOffset,
                             const GE3D::Matrix3d& workPlane, bool orthographic, bool negate) override;
};

// "There's no IfcBuildingStorey." without a storey; otherwise the plan dialog.
class VELA_EXPORT VelaCommandViewViewPlan : public VelaCommandViewViewA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "There's no IfcGridAxis." without a grid axis; otherwise the elevation dialog.
class VELA_EXPORT VelaCommandViewViewElevation : public VelaCommandViewViewA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "Open a ifc file." without an active view; otherwise the section dialog.
class VELA_EXPORT VelaCommandViewViewSection : public VelaCommandViewViewA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};

// "_CmdView3D": another 3D view of the active document, titled "3D", with its node under the tree's views group.
// Opening a view is no step of the model: the node is not recorded for undo and the document stays unmodified.
// "Open a ifc file." without an active model.
class VELA_EXPORT VelaCommandViewView3d : public VelaCommandViewViewA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};
