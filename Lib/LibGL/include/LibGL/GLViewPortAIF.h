// What a view port needs of the view engine: models by group, extents, the drawer, the managers, the pick
// buffer, the rubber bands and the frame's statistics.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/Extent3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "LibGL/GLWndIF.h"
#include "LibPlatform/CString.h"

namespace GL3D {

class ClipPlaneMgr;
class DrawA;
class DrawVbo;
class GLColorPickFBO;
class MeshA;
class Model;
class RubberBandA;
class SnapMgr;
class ToolMgr;

// A mesh with a coordinate farther from the origin than this, or one that is not finite, is left out of the
// extent that fits the view and sets its depth range: one product far away would leave every other too small to
// see or outside the depth range.
inline constexpr double kDrawingBound = 1e12;

// Whether the box lies within kDrawingBound on every axis, every bound finite.
inline bool IsWithinDrawingBound(const GE3D::Extent3d& e) {
  for (const double v : {e.m_minX, e.m_maxX, e.m_minY, e.m_maxY, e.m_minZ, e.m_maxZ}) {
    if (!(v >= -kDrawingBound && v <= kDrawingBound)) return false;
  }
  return true;
}

// Model groups: 0 the document's model, 1 the section-plane model, 2 the engine's clipped view model, 3 the
// overlay models (drawn on top, never in the pick pass).
class GLViewPortAIF {
 public:
  virtual ToolMgr* GLViewPortAIF_GetToolMgr() = 0;
  // The current mode of a button (0 left, 1 right, 2 middle).
  virtual int GLViewPortAIF_GetMode(int button) = 0;
  virtual bool GLViewPortAIF_IsOnViewPortBorder(ClientPoint point) = 0;
  virtual std::vector<Model*> GLViewPortAIF_GetModels(int group) = 0;
  // The box of every shown mesh of the four groups within the drawing bound (at least +-0.001 about the origin):
  // the union of the models' boxes, each walked once per change of its model (Model::GetShownExtent), so that the
  // near and far planes of every matrix load, every frame and every mouse move walk no mesh.
  virtual GE3D::Extent3d GLViewPortAIF_GetExtent() = 0;
  virtual GE3D::Extent3d GLViewPortAIF_GetSelectedExtent() = 0;
  virtual DrawA* GLViewPortAIF_GetDrawA() = 0;
  virtual void GLViewPortAIF_DrawModel(Model* model, bool pickPass) = 0;
  virtual void GLViewPortAIF_DrawModels(bool pickPass, int group) = 0;
  virtual void GLViewPortAIF_EnableClipPlanes() = 0;
  virtual DrawVbo* GLViewPortAIF_GetDrawVbo() = 0;
  virtual SnapMgr* GLViewPortAIF_GetSnapMgr() = 0;
  virtual std::vector<RubberBandA*>& GLViewPortAIF_GetRubberBands() = 0;
  virtual GLColorPickFBO* GLViewPortAIF_GetColorPickFBO() = 0;
  // The facet under a client point in the last frame's pick buffer, or null.
  virtual MeshA* GLViewPortAIF_GetMeshByPick(ClientPoint point) = 0;
  virtual ClipPlaneMgr* GLViewPortAIF_GetClipPlaneMgr() = 0;
  virtual CString GLViewPortAIF_GetInfoText() = 0;
  virtual GLWndIF* GLViewPortAIF_GetWnd() = 0;
  virtual ~GLViewPortAIF() = default;
};

}  // namespace GL3D
