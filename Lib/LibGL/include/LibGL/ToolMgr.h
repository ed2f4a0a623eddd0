// The on-screen tools of a view (the axis gizmo, the section planes' handles): their manager, the tool base,
// the drag handle with its pose and the two concrete handles. The tools' meshes live in one tool model of the
// view; every port draws the tools after its model, each tool with only its own meshes shown.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Quaternion.h"
#include "LibGL/EventHandlerIF.h"
#include "LibGL/GLViewPortIF.h"
#include "LibGL/Model.h"

namespace GL3D {

class GLViewPortA;
class MeshA;
class Tool;
class ToolMgr;

// The parts of a drag handle: the centre cube, the three arrows, the three rings (lying in those planes of the
// handle's own frame).
enum HandlePart : int {
  PART_HANDLE_CENTER = 0,
  PART_HANDLE_X = 1,
  PART_HANDLE_Y = 2,
  PART_HANDLE_Z = 3,
  PART_HANDLE_XY = 4,
  PART_HANDLE_YZ = 5,
  PART_HANDLE_ZX = 6,
};

// What tools need of their view. The view engine answers the current port's matrices (the port that draws
// its tools while it does); what it does not support fails "FALSE".
class ToolMgrIF {
 public:
  virtual Model* ToolMgrIF_GetToolModel() = 0;
  virtual GE3D::Matrix3d* ToolMgrIF_GetViewMatrix() = 0;
  virtual GE3D::Matrix3d* ToolMgrIF_GetDragStartMatrix() = 0;
  virtual double ToolMgrIF_GetNear() = 0;
  // The frame in which handle positions and orientations are given.
  virtual GE3D::Matrix3d ToolMgrIF_GetBaseMatrix() = 0;
  virtual void ToolMgrIF_Set3DView() = 0;
  virtual GLSelectionIF* ToolMgrIF_GetViewSelectionIF() = 0;
  virtual GLTransformIF* ToolMgrIF_GetViewGLTransformIF() = 0;
  // Loads the port's projection.
  virtual void ToolMgrIF_SetProjection() = 0;
  virtual GLViewPortA* ToolMgrIF_GetCurrentViewPort() = 0;
  // Draws the model's visible meshes, shaded, into the pick pass when asked.
  virtual void ToolMgrIF_DrawToolModel(Model* model, bool pickPass) = 0;
  // A client point as a GL window point.
  virtual GE3D::Point2d ToolMgrIF_WinScreenToGLWindow2d(ClientPoint point) = 0;
  virtual MeshA* ToolMgrIF_GetMeshByPick(ClientPoint point) = 0;

 protected:
  ~ToolMgrIF() = default;
};

// A tool: its part meshes in the tool model and the receivers of its events. Its selection and transform
// interfaces load its own matrices in the current port.
class Tool : public GLSelectionIF, public GLTransformIF {
 public:
  explicit Tool(ToolMgr* mgr) : m_pMgr(mgr) {}
  // Marks the part meshes deleted; the children are not deleted.
  virtual ~Tool();
  Tool(const Tool&) = delete;
  Tool& operator=(const Tool&) = delete;

  virtual bool IsPickable() const = 0;
  virtual bool IsDragging() const = 0;
  // Loads projection, model-view matrix and viewport for drawing the tool in the port.
  virtual void SetMatrices(GLViewPortA* port) = 0;
  virtual void Draw(GLViewPortA* port, bool pickPass) = 0;
  virtual bool IsActive() const = 0;
  virtual GLSelectionIF* GetViewSelectionIF();
  virtual GLTransformIF* GetViewGLTransformIF();
  virtual void SetProjection();

  // Each event reaches every child in list order.
  virtual void OnMouseWheel(unsigned flags, short delta, ClientPoint point);
  virtual void OnLButtonDown(unsigned flags, ClientPoint point);
  virtual void OnLButtonUp(unsigned flags, ClientPoint point);
  virtual void OnRButtonDown(unsigned flags, ClientPoint point);
  virtual void OnRButtonUp(unsigned flags, ClientPoint point);
  virtual void OnMButtonDown(unsigned flags, ClientPoint point);
  virtual void OnMButtonUp(unsigned flags, ClientPoint point);
  virtual void OnLButtonDblClk(unsigned flags, ClientPoint point);
  virtual void OnRButtonDblClk(unsigned flags, ClientPoint point);
  virtual void OnMouseMove(unsigned flags, ClientPoint point);

  void GLSelectionIF_SetMatrices() override;
  void GLTransformIF_SetMatrices() override;
  // The manager's interface (asserts "m_IF").
  ToolMgrIF* GetIF() const;

  std::vector<std::pair<int, MeshA*>> m_parts;     // (part, mesh) in the tool model; not owned; null entries skipped
  Model* m_pModel = nullptr;                       // the view's tool model; not owned
  ToolMgr* m_pMgr;                                 // not owned; may be null for a tool outside any view
  int m_order = 0;                                 // the manager's sort key: user handles -1, the axis gizmo 0
  std::vector<EVENT::EventHandlerIF*> m_children;  // not owned
};

// A tool with a pose that its owners read back and that a drag changes: position and orientation in the tools'
// base frame. A press on one of its parts starts a drag: the centre moves in the screen plane, an arrow along
// its axis, a ring turns the handle about the ring's axis, always from the pose at the press.
class ToolHandle : public Tool {
 public:
  explicit ToolHandle(ToolMgr* mgr) : Tool(mgr) { m_order = -1; }

  bool IsDragging() const override { return m_bDragging; }
  bool IsActive() const override { return m_bDragging; }
  // A press on one of this tool's parts (the mesh the view picks there) starts a drag and reaches the children;
  // a press elsewhere does nothing. A mesh listed more than once fails "vec.size() == 1".
  void OnLButtonDown(unsigned flags, ClientPoint point) override;
  // Ends the drag; every mesh of the tool model goes back to state normal.
  void OnLButtonUp(unsigned flags, ClientPoint point) override;
  // After a press on the x or y arrow: the handle's z turns to that axis (children get OnChanged); otherwise
  // nothing.
  void OnRButtonDown(unsigned flags, ClientPoint point) override;
  // During a drag: the pose from the start pose and the cursor's way since the press; then the children.
  void OnMouseMove(unsigned flags, ClientPoint point) override;

  bool m_bDepthClear = false;  // the depth buffer is cleared before the handle is drawn
  bool m_bDragging = false;
  GE3D::Point3d m_position;
  GE3D::Quaternion m_orientation;
  GE3D::Point3d m_startPosition;
  GE3D::Quaternion m_startOrientation;
  GE3D::Point3d m_pressPoint;  // GL window point of the press (z unused)
  int m_pickedPart = -1;       // the part of the last press; -1 before any
  bool m_bShown = true;        // the handle is drawn
};

// The axis gizmo: cube and arrows in the lower-left corner of every port, turning with the view, one handle
// unit a pixel. Drawn while "DisplayAxis" is on.
class ToolMainAxis final : public ToolHandle {
 public:
  explicit ToolMainAxis(ToolMgr* mgr) : ToolHandle(mgr) {}
  bool IsPickable() const override { return false; }
  bool IsDragging() const override { return false; }
  void SetMatrices(GLViewPortA* port) override;
  void Draw(GLViewPortA* port, bool pickPass) override;
  virtual bool Reserved() { return true; }
};

// The handle a section plane puts into the scene: cube, arrows and rings at its position, of constant size on
// screen in both projections.
class ToolUserHandle final : public ToolHandle {
 public:
  explicit ToolUserHandle(ToolMgr* mgr) : ToolHandle(mgr) {}
  bool IsPickable() const override { return true; }
  void SetMatrices(GLViewPortA* port) override;
  // Nothing while not shown; in a perspective port only when visible there (IsVisibleInPerspective).
  void Draw(GLViewPortA* port, bool pickPass) override;
  virtual void Reserved() {}
  // One handle unit is one pixel at any zoom.
  void SetMatricesOrtho(GLViewPortA* port);
  // Drawn 1500 units from the eye on the sight line to the position: its size on screen never changes.
  void SetMatricesPerspective(GLViewPortA* port);
  // In front of the eye and farther than the near distance.
  bool IsVisibleInPerspective();

 private:
  // The pose in the base frame; the depth buffer cleared when the flag says so, normals normalised.
  void BeginPlacement(GE3D::Point3d& position, GE3D::Quaternion& orientation);
};

class ToolMgr {
 public:
  explicit ToolMgr(ToolMgrIF* owner) : m_IF(owner) {}
  // Deletes the tools in list order (not their children).
  virtual ~ToolMgr();
  ToolMgr(const ToolMgr&) = delete;
  ToolMgr& operator=(const ToolMgr&) = delete;

  // Asserts "m_IF".
  ToolMgrIF* GetToolMgrIF() const;
  // A new tool of the kind, its meshes made in the tool model, kept in the list sorted by order key (stable):
  // 0 the axis gizmo (key 0), 1 a user handle (key -1). Any other kind fails "FALSE" and adds nothing.
  Tool* AddTool(int kind);

  // Each event to every tool in list order; nothing stops the broadcast.
  virtual void OnMouseWheel(unsigned flags, short delta, ClientPoint point);
  virtual void OnLButtonDown(unsigned flags, ClientPoint point);
  virtual void OnLButtonUp(unsigned flags, ClientPoint point);
  virtual void OnRButtonDown(unsigned flags, ClientPoint point);
  virtual void OnRButtonUp(unsigned flags, ClientPoint point);
  virtual void OnMButtonDown(unsigned flags, ClientPoint point);
  virtual void OnMButtonUp(unsigned flags, ClientPoint point);
  virtual void OnLButtonDblClk(unsigned flags, ClientPoint point);
  virtual void OnRButtonDblClk(unsigned flags, ClientPoint point);
  virtual void OnMouseMove(unsigned flags, ClientPoint point);

  ToolMgrIF* m_IF;                        // not owned
  std::vector<Tool*> m_tools;             // owned, in drawing order
  GLViewPortA* m_pDrawingPort = nullptr;  // the port drawing the tools now; null between frames
};

}  // namespace GL3D
