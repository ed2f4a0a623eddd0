// A face of an OpenCASCADE shape as a solid-model face: its surface and its boundary curves.
#pragma once

#include <TopoDS_Face.hxx>
#include <memory>
#include <vector>

#include "Solid/FaceA.h"

namespace LIBOPENCASCADE {

class OccFace : public LIBSOLIDIF::FaceA {
 public:
  // Asserts "!shape.IsNull()"; builds one OccSurface and a curve for every edge occurrence of the face that
  // CreateCurve3d can express, in explorer order (a seam comes twice).
  explicit OccFace(TopoDS_Face shape);
  ~OccFace() override;

  std::vector<GE3D::Curve3d*> GetCurves() const override;
  std::vector<LIBSOLIDIF::SurfaceA*> GetSurfaces() const override;

  // Whether the face has the same topology and location as this one's; the orientation is not compared.
  bool IsSame(const TopoDS_Face& face) const { return m_face.IsSame(face); }
  const TopoDS_Face& GetFace() const { return m_face; }

 private:
  std::vector<std::unique_ptr<GE3D::Curve3d>> m_curves;
  std::vector<std::unique_ptr<LIBSOLIDIF::SurfaceA>> m_surfaces;
  TopoDS_Face m_face;
};

}  // namespace LIBOPENCASCADE
