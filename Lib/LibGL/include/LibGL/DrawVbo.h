// The drawer: one display model into the current context, its line meshes as line strips and its facets as
// triangles straight from their vertex buffers, in the visible pass (lighting, selection colours,
// translucency, edges) or the pick pass (each facet flat in the colour of its id).
#pragma once

#include "Lib3d/Util/Color.h"
#include "LibGL/GLDrawIF.h"

namespace GL3D {

class Model;
class Facet;
class GLColorPickA;

class DrawA {
 public:
  explicit DrawA(GLDrawIF* colors) : m_pColors(colors) {}
  // The colour source's colour of the index.
  virtual DRAWING::Color GetColor(int index);
  // Asserts "0.0 <= range[0] && range[0] <= 1.0" and keeps the old range when it fails.
  virtual void SetDepthRangeLine(double nearValue, double farValue);
  virtual void SetDepthRangeFace(double nearValue, double farValue);
  virtual void GetDepthRange(double range[2]);
  virtual void GetDepthRangeFace(double range[2]);
  virtual ~DrawA() = default;

  GLDrawIF* m_pColors;  // not owned
  double m_lineRange[2] = {0.0, 1.0};
  double m_faceRange[2] = {0.00001, 1.0};
};

class DrawVbo : public DrawA {
 public:
  using DrawA::DrawA;

  // Lines in the default line colour, then (unless the shade mode is 2) the facets. The pick pass (a picker
  // given) draws facets only, with blending off, so that ids arrive intact; line meshes would take whatever id
  // the uniform last held.
  void DrawModel(Model* model, GLColorPickA* picker);
  void DrawLines(Model* model);
  void DrawFaces(Model* model, GLColorPickA* picker);
  void DrawFacet(Facet& facet, GLColorPickA* picker, int location);

 private:
  DRAWING::Color m_lastMaterial;  // the material DrawFacet set last in this DrawFaces
  bool m_bMaterialSet = false;
};

}  // namespace GL3D
