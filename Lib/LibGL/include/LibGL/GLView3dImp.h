// The view engine's implementation: the object the view ports, the drawer and the managers reach the engine
// through (its seven interfaces), with the engine's state.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "LibGL/ClipPlaneMgr.h"
#include "LibGL/DrawVbo.h"
#include "LibGL/GLColorPick.h"
#include "LibGL/GLDrawIF.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLViewPortAIF.h"
#include "LibGL/GLViewPortIF.h"
#include "LibGL/GLViewPortPoint2d.h"
#include "LibGL/RubberBand.h"
#include "LibGL/SnapMgr.h"
#include "LibGL/ToolMgr.h"

namespace GL3D {

class GLViewPortNodeA;
class GLViewPortA;

class GLView3d::Imp : public GLViewPortAIF,
                      public GLDrawIF,
                      public SnapMgrIF,
                      public GLSelectionIF,
                      public ToolMgrIF,
                      public ClipPlaneMgrIF {
 public:
  explicit Imp(GLView3dIF* wnd);
  ~Imp() override;
  Imp(const Imp&) = delete;
  Imp& operator=(const Imp&) = delete;

  // GLViewPortAIF.
  ToolMgr* GLViewPortAIF_GetToolMgr() override { return m_toolMgr.get(); }
  int GLViewPortAIF_GetMode(int button) override { return m_modes[button]; }
  // Near (nearInViewPortPix) the outline of a port but not near the window's outer edge.
  bool GLViewPortAIF_IsOnViewPortBorder(ClientPoint point) override;
  std::vector<Model*> GLViewPortAIF_GetModels(int group) override;
  GE3D::Extent3d GLViewPortAIF_GetExtent() override;
  GE3D::Extent3d GLViewPortAIF_GetSelectedExtent() override;
  DrawA* GLViewPortAIF_GetDrawA() override { return m_draw.get(); }
  void GLViewPortAIF_DrawModel(Model* model, bool pickPass) override;
  void GLViewPortAIF_DrawModels(bool pickPass, int group) override;
  void GLViewPortAIF_EnableClipPlanes() override;
  DrawVbo* GLViewPortAIF_GetDrawVbo() override { return m_draw.get(); }
  SnapMgr* GLViewPortAIF_GetSnapMgr() override { return m_snapMgr.get(); }
  std::vector<RubberBandA*>& GLViewPortAIF_GetRubberBands() override { return m_rubberBands; }
  GLColorPickFBO* GLViewPortAIF_GetColorPickFBO() override { return m_pickFbo.get(); }
  MeshA* GLViewPortAIF_GetMeshByPick(ClientPoint point) override;
  ClipPlaneMgr* GLViewPortAIF_GetClipPlaneMgr() override { return m_clipPlaneMgr.get(); }
  // The overlay's text as the frame being drawn shows it: the rate of the last frame and the counts of the meshes
  // shown now (a deletion or an undo is counted in the very frame that shows it).
  CString GLViewPortAIF_GetInfoText() override { return MakeInfoText(m_lastFrameMs); }
  GLWndIF* GLViewPortAIF_GetWnd() override { return m_pWnd->GLView3dIF_GetWnd(); }

  // GLDrawIF.
  DRAWING::Color GLDrawIF_GetColor(const int* index) override;
  int GLDrawIF_GetShadeMode() override;

  // SnapMgrIF.
  void SnapMgrIF_GetCursorPoint(int& x, int& y) override {
    x = m_cursor.x;
    y = m_cursor.y;
  }

  // GLSelectionIF.
  void GLSelectionIF_SetMatrices() override;

  // ToolMgrIF.
  Model* ToolMgrIF_GetToolModel() override { return m_toolModel.get(); }
  GE3D::Matrix3d* ToolMgrIF_GetViewMatrix() override;
  GE3D::Matrix3d* ToolMgrIF_GetDragStartMatrix() override;
  double ToolMgrIF_GetNear() override;
  GE3D::Matrix3d ToolMgrIF_GetBaseMatrix() override { return GE3D::Matrix3d::kIdentity; }
  void ToolMgrIF_Set3DView() override;
  GLSelectionIF* ToolMgrIF_GetViewSelectionIF() override;
  GLTransformIF* ToolMgrIF_GetViewGLTransformIF() override;
  void ToolMgrIF_SetProjection() override;
  GLViewPortA* ToolMgrIF_GetCurrentViewPort() override;
  void ToolMgrIF_DrawToolModel(Model* model, bool pickPass) override;
  GE3D::Point2d ToolMgrIF_WinScreenToGLWindow2d(ClientPoint point) override;
  // The port whose matrices the tools read: the one drawing its tools while it does, else the current one.
  GLViewPortA* ToolPort() const;
  MeshA* ToolMgrIF_GetMeshByPick(ClientPoint point) override { return GLViewPortAIF_GetMeshByPick(point); }

  // ClipPlaneMgrIF (and the owner of every engine model).
  UTIL::DocUndoMgr* ModelIF_GetUndoMgr() override { return m_pWnd->ModelIF_GetUndoMgr(); }
  Model* ClipPlaneMgrIF_GetModel() override { return m_pWnd->GLView3dIF_GetModel(); }
  ToolUserHandle* ClipPlaneMgrIF_AddUserHandle() override {
    return static_cast<ToolUserHandle*>(m_toolMgr->AddTool(1));
  }
  void ClipPlaneMgrIF_DeleteTool(Tool* tool) override;
  UTIL::ProgressBarIF1* ClipPlaneMgrIF_GetProgressBarIF() override { return m_pWnd->GLView3dIF_GetProgressBarIF(); }
  std::vector<MeshA*>& ClipPlaneMgrIF_CreateCappingMeshes(std::vector<MeshA*>& out, const std::vector<Facet*>& uncapped,
                                                          Model* target, const GE3D::Matrix3d& plane) override {
    return m_pWnd->GLView3dIF_CreateCappingMeshes(out, uncapped, target, plane);
  }

  // The capability check of the process; false (after catching what it threw) when it fails.
  static bool CapabilityOk();
  // A new pick buffer of the client size, or none when that fails.
  void RebuildPickBuffer();
  // Rebuilds the pick buffer unless it already has the client size.
  void RebuildPickBufferIfResized();
  // The statistics text of a frame that took elapsedMs.
  CString MakeInfoText(int elapsedMs) const;
  // The depth range of faces for the current port's projection.
  void SetFaceDepthRange();
  // A port of the kind (0 perspective, 1 orthographic; others fail "FALSE") under the parent.
  GLViewPortA* CreatePort(int kind, GLViewPortNodeA* parent, int splitKind, double ratio);
  // The client point in GL window pixels: (x, client height - y).
  GE3D::Point2d ToGLPoint(ClientPoint point) const;
  // A foot of the point on a side of the node's rectangle lies nearer than nearInViewPortPix.
  bool IsNearOutline(const GLViewPortNodeA& node, const GE3D::Point2d& glPoint) const;
  // The facet of the id in the models of the pick pass (groups 0 to 2), or null.
  Facet* FindPickable(int id);
  // The facets this engine pre-selected and that still are go back to state 0.
  void ResetPreSelection();

  GLView3dIF* m_pWnd;                        // not owned
  GLViewPortNodeA* m_viewPort = nullptr;     // the root, owned
  GLViewPortA* m_currentViewPort = nullptr;  // a leaf; null before the first layout
  bool m_bSplitterDrag = false;
  bool m_bBorderHorizontal = false;
  GLViewPortPoint2d m_pressPoint;
  ModelNoUndo m_toolModelOwner;  // tool meshes are view state: the tool model records no undo
  std::unique_ptr<Model> m_toolModel;
  std::unique_ptr<Model> m_overlayA;
  std::unique_ptr<Model> m_clippedModel;
  std::unique_ptr<Model> m_overlayB;
  std::unique_ptr<DrawVbo> m_draw;
  std::unique_ptr<ToolMgr> m_toolMgr;
  std::unique_ptr<SnapMgr> m_snapMgr;
  std::unique_ptr<ClipPlaneMgr> m_clipPlaneMgr;
  std::unique_ptr<GLColorPickFBO> m_pickFbo;
  bool m_bInitialized = false;
  bool m_bPickFboReported = false;          // an incomplete pick buffer was reported; dropped until the next resize
  int m_pickBuilds = 0;                     // pick buffers built so far
  std::vector<RubberBandA*> m_rubberBands;  // owned
  int m_modes[6] = {2, 1, 0, 2, 1, 0};      // left, right, middle; then their defaults
  ClientPoint m_cursor;
  CString m_infoText;     // the overlay's text after the last frame (empty before the first)
  int m_lastFrameMs = 0;  // how long the last frame took to draw
  // A copy of the last frame OnDraw presented, with the client size and the models' revisions it was drawn at:
  // PresentLastFrame shows it again. Null before the first frame.
  struct LastFrame;
  std::unique_ptr<LastFrame> m_lastFrame;
  // The models of the four groups with their revisions.
  std::vector<std::pair<const Model*, std::uint64_t>> FrameModels();
  // Copies framebuffer 0, just drawn, into m_lastFrame.
  void KeepFrame();
  int m_presents = 0;              // frames shown again by PresentLastFrame
  std::vector<int> m_preSelected;  // ids of the facets the cursor pre-selected
};

// Milliseconds of a monotonic clock: the frame's tick count.
std::int64_t GetTickCountMs();

}  // namespace GL3D
