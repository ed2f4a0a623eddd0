// The section view: a 3D view of the model cut by section planes of its own (one per frame), looking along the
// first of them in the projection it was given, with the cut spaces labelled by name; the base of the plan and
// elevation views, for which it also keeps planar section solids offered to object snap.
#pragma once

#include <optional>
#include <vector>

#include "App/VelaExport.h"
#include "App/VelaMVView3D.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Util/Color.h"

namespace GE3D {
class Curve3d;
}
namespace LIBSOLIDIF {
class SolidA;
}

class VELA_EXPORT VelaMVViewSection : public VelaMVView3D, public VelaMVViewSectionIF {
 public:
  // The projection before SetProjection: no valid mode.
  static constexpr int kNoProjection = 2;

  VelaMVViewSection();
  // Deletes the section solids.
  ~VelaMVViewSection() override;

  // Takes the shared OpenGL context as every view does; there must be a 3D view of the document to share it with
  // (assertion "view3d").
  void GLView3dIF_OpenGLInitPixelFormat() override;

  void SetSectionMatrix(const GE3D::Matrix3d& matrix) { m_sectionMatrix = matrix; }
  const GE3D::Matrix3d& GetSectionMatrix() const { return m_sectionMatrix; }
  // The frames become the view's section planes (through each frame's origin, normal its z axis), added to those
  // it has; then the spaces are labelled at the first, and the projection is applied again (also without frames:
  // a plan or elevation without clipping planes still looks along its work plane). Asserts "FALSE" before any
  // SetProjection.
  void SetClipPlanes(const std::vector<GE3D::Matrix3d>& frames);
  const std::vector<GE3D::Matrix3d>& GetClipPlaneFrames() const { return m_frames; }
  // Keeps the mode (0 perspective, 1 orthographic; others fail "FALSE" in the engine) and applies it without
  // animation ("DisplayAnimation" keeps its value): the view along the view's plane (PlaneView; as it was without
  // one), fitted to everything the view draws (its own aids included, whatever is selected). A view fed before its
  // window first draws has no view port yet to take it: it is applied again when the view first draws
  // (OnInitialUpdate).
  void SetProjection(int mode);
  int GetProjection() const { return m_projection; }
  // The section planes made anew (their caps follow the document's meshes), then the labels and the projection
  // again when there are frames.
  void RebuildClipPlanes() override;
  // The positions of the labels of the cut spaces at the frame: for each cap of an IfcSpace with a name, in the
  // order of the capping model, the name and the label's frame (the cap's centre 100 mm along the frame's normal).
  struct SpaceLabel {
    CString name;
    GE3D::Matrix3d frame;
  };
  std::vector<SpaceLabel> FindSpaceLabels(const GE3D::Matrix3d& frame) const;
  // The labels of the cut spaces at the frame ("ViewIfcSpaceTextHeight" in millimetres, "ViewIfcSpaceTextColor",
  // outlines or filled by "ViewIfcSpaceTextOutline"), recorded for no undo; those of an earlier call are marked deleted
  // first.
  void LabelIfcSpaces(const GE3D::Matrix3d& frame);
  // The label meshes of the last LabelIfcSpaces.
  const std::vector<GL3D::MeshA*>& GetLabels() const { return m_labels; }
  // A planar solid on the section matrix bounded by the curves (taken over); kept with the view.
  LIBSOLIDIF::SolidA* MakeSectionSolid(const std::vector<GE3D::Curve3d*>& curves);
  // The grids' solids, then the section solids.
  std::vector<ABSTRUCT::OBJECT*> GLView3dIF_GetGuideCurves() override;

  // Closing removes the view's tree node only: the model's other views stay.
  bool OnClose(bool deleteWindow) override;

  // VelaMVViewIF.
  SectionKind VelaMVViewIF_GetSectionKind() const override { return SectionKind::kSection; }
  std::vector<GE3D::Matrix3d> VelaMVViewIF_GetClipPlaneFrames() const override { return m_frames; }
  // VelaMVViewSectionIF.
  void VelaMVViewSectionIF_SetProjection(int mode) override { SetProjection(mode); }
  void VelaMVViewSectionIF_SetSectionMatrix(const GE3D::Matrix3d& matrix) override { SetSectionMatrix(matrix); }
  void VelaMVViewSectionIF_SetClipPlanes(const std::vector<GE3D::Matrix3d>& frames) override { SetClipPlanes(frames); }

  static constexpr const wchar_t* kViewName = L"Section";

 protected:
  // The engine's first set-up, then the projection kept, when there is one, applied to its first view port.
  void OnInitialUpdate() override;
  // One millimetre in the length unit of the view's model: the unit of the lengths the settings give.
  double MillimetreInModel() const;
  // The frame with its axes times the scale, its origin kept: texts made in millimetres (a size under one makes no
  // usable glyphs) and placed by it land in the model's unit when the scale is MillimetreInModel.
  static GE3D::Matrix3d ScaledFrame(GE3D::Matrix3d frame, double scale);
  // The colour of a Color system variable (0x00BBGGRR), opaque.
  static DRAWING::Color TextColor(const wchar_t* variable);
  // The view matrix that SetProjection looks along the view's plane with: the first frame itself; none without
  // frames.
  virtual std::optional<GE3D::Matrix3d> PlaneView() const;

 private:
  GE3D::Matrix3d m_sectionMatrix;
  std::vector<GE3D::Matrix3d> m_frames;
  int m_projection = kNoProjection;
  std::vector<LIBSOLIDIF::SolidA*> m_sectionSolids;  // owned
  std::vector<GL3D::MeshA*> m_labels;                // in the engine's overlay model

  wxDECLARE_DYNAMIC_CLASS(VelaMVViewSection);
};
