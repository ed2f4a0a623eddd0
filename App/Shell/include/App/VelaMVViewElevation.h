// The elevation view: a section view square to the vertical plane of a grid axis, with the drawing aids of an
// elevation, each shown in this view only: a level line for every storey with its name and height, the grid
// axes that cross the plane with their tags in circles at both ends, and a facet over all of them whose planar
// solid offers the aids to object snap.
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "App/VelaMVViewSection.h"
#include "Lib3d/Ge3d/Extent2d.h"
#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/Line3d.h"

namespace GL3D {
class Facet;
}
namespace STPIF {
class Instance;
}

// The grid axes that cross the grid axis of the STEP file id in the active model: its grid's "VAxes" for a U axis,
// its "UAxes" for a V axis; none for an axis that no grid lists in either (a W axis, an orphan).
VELA_EXPORT std::vector<STPIF::Instance*> FindOtherGridAxes(int axisId);

class VELA_EXPORT VelaMVViewElevation : public VelaMVViewSection {
 public:
  VelaMVViewElevation();
  ~VelaMVViewElevation() override;

  // The box of the placed triangles of the model's shown facets (not those that views own); empty when none.
  GE3D::Extent3d GetVisibleExtent() const;

  // The aids from nothing: the plane extent emptied, the line list emptied.
  void ResetAids();
  // Per undeleted storey with a placement, in model order: a line at its level reaching
  // "ViewElevationExtendLengthForElevationLines" beyond the model on each side, its name standing on the line's
  // right end and its level in millimetres hanging below it, "ViewElevationTextHeight" high. The lengths set are
  // millimetres, taken in the model's length unit. Nothing when no facet is shown.
  void AddStoreyLevelLines();
  // Per grid axis crossing the plane of the axis of the file id: a line from "ViewElevationExtendLengthForGridLines"
  // above the model to as far below it, stopping at the tag circles drawn at both ends (radius and tag height
  // "IFCMesherSettings_GridCircleRad", a point every "IFCMesherSettings_VectorizeInterval") with the tag in them
  // when the axis has one. The lengths set are millimetres, taken in the model's length unit. An axis or crossing
  // axis whose curve is not one curve fails "curves.size() == 1"; an axis of no grid draws nothing.
  void AddGridLines(int axisId);
  // The facet over the plane extent, the view's own; none when the extent has no width or no height.
  void AddExtentFacet();
  // The planar solid bounded by the lines drawn, the extent facet's source; none without the facet.
  void SetExtentFacetSolid();

  // In the plane's coordinates (x along the plane, y the height).
  const GE3D::Extent2d& GetPlaneExtent() const { return m_planeExtent; }
  const std::vector<GE3D::Line3d>& GetLines() const { return m_lines; }
  GL3D::Facet* GetExtentFacet() const { return m_extentFacet; }
  // The storeys' texts drawn since the view was made (in the engine's overlay model).
  const std::vector<GL3D::MeshA*>& GetTexts() const { return m_texts; }

  // VelaMVViewIF and VelaMVViewSectionIF.
  SectionKind VelaMVViewIF_GetSectionKind() const override { return SectionKind::kElevation; }
  // All the aids anew for the grid axis of the file id, recorded for no undo.
  void VelaMVViewSectionIF_AddAids(int axisId) override;

  static constexpr const wchar_t* kViewName = L"Elevation";

 protected:
  // Square to the first frame's plane: the frame's inverse; without clipping planes square to the work plane (the
  // section matrix's inverse).
  std::optional<GE3D::Matrix3d> PlaneView() const override;

 private:
  // The point of the world in the plane's coordinates, and back.
  GE3D::Point3d ToPlane(const GE3D::Point3d& world) const;
  GE3D::Point3d ToWorld(const GE3D::Point3d& plane) const;

  GE3D::Extent2d m_planeExtent;
  std::vector<GE3D::Line3d> m_lines;
  GL3D::Facet* m_extentFacet = nullptr;  // in the document's model
  std::vector<GL3D::MeshA*> m_texts;

  wxDECLARE_DYNAMIC_CLASS(VelaMVViewElevation);
};
