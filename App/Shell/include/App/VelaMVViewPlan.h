// The plan view: a section view of one storey looked at from above, with the storey's grids drawn at the height
// of its work plane as copies of the grids' own meshes that only this view shows.
#pragma once

#include "App/VelaExport.h"
#include "App/VelaMVViewSection.h"

namespace STPIF {
class Instance;
}

class VELA_EXPORT VelaMVViewPlan : public VelaMVViewSection {
 public:
  VelaMVViewPlan();
  ~VelaMVViewPlan() override;

  // The plan height: the z of the work plane's frame.
  double GetPlanHeight() const { return GetSectionMatrix().entry[2][3]; }
  // The grids of a storey (StoreyGrids) of the STEP file id (nothing for an id that names no storey), each drawn at the
  // plan height: the undeleted meshes whose source is the grid, line meshes first, copied as this view's own, moved up
  // by the plan height less the grid's own height (the z of its placement), shown, and leading to a planar section
  // solid of the grid's axis curves placed as its meshes are (none for a grid without solid). Recorded for no undo.
  // Returns the copies.
  std::vector<GL3D::MeshA*> AddGridLines(int storeyId);
  // The grids of the storey: those it holds, in their order, then those it refers to
  // (IfcRelReferencedInSpatialStructure), then those contained in or referred to by the building and the site
  // the storey is part of (through their aggregations), then every other live grid of the active model whose
  // placement is relative to the storey's (a grid contained elsewhere but placed on the storey); each once.
  static std::vector<STPIF::Instance*> StoreyGrids(const STPIF::Instance* storey);

  // VelaMVViewIF and VelaMVViewSectionIF.
  SectionKind VelaMVViewIF_GetSectionKind() const override { return SectionKind::kPlan; }
  void VelaMVViewSectionIF_AddAids(int storeyId) override { AddGridLines(storeyId); }

  static constexpr const wchar_t* kViewName = L"Plan";

 protected:
  // From the top, whatever the frame's turn, with clipping planes or without.
  std::optional<GE3D::Matrix3d> PlaneView() const override;

 private:
  wxDECLARE_DYNAMIC_CLASS(VelaMVViewPlan);
};
