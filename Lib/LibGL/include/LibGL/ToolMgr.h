// The on-screen tools of a view (the axis gizmo, the section planes' handles): their shared part model and
// their list. A section plane's user handle carries the plane's pose; the handles' geometry, drawing and drags
// and the axis gizmo come with their own step.
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Quaternion.h"
#include "LibGL/EventHandlerIF.h"
#include "LibGL/Model.h"

namespace GL3D {

class GLSelectionIF;
class GLTransformIF;
class MeshA;
class Tool;

// What tools need of their view.
class ToolMgrIF {
 public:
  virtual Model* ToolMgrIF_GetToolModel() = 0;
  virtual GE3D::Matrix3d* ToolMgrIF_GetViewMatrix() = 0;
  virtual GE3D::Matrix3d* ToolMgrIF_GetDragStartMatrix() = 0;
  virtual double ToolMgrIF_GetNear() = 0;
  virtual GE3D::Matrix3d ToolMgrIF_GetBaseMatrix() = 0;
  virtual void ToolMgrIF_Set3DView() = 0;
  virtual GLSelectionIF* ToolMgrIF_GetViewSelectionIF() = 0;
  virtual GLTransformIF* ToolMgrIF_GetViewGLTransformIF() = 0;
  virtual void ToolMgrIF_SetProjection() = 0;
  virtual void* ToolMgrIF_GetCurrentViewPort() = 0;
  virtual void ToolMgrIF_DrawToolModel(Model* model, bool pickPass) = 0;
  virtual GE3D::Point2d ToolMgrIF_WinScreenToGLWindow2d() = 0;
  virtual MeshA* ToolMgrIF_GetMeshByPick(ClientPoint point) = 0;

 protected:
  ~ToolMgrIF() = default;
};

// A tool: its part meshes in the tool model and the receivers of its events. Drawn by every port after the
// model.
class Tool {
 public:
  // Marks the part meshes deleted (they stay in the tool model); the children are not deleted.
  virtual ~Tool();
  virtual bool IsDragging() const = 0;
  virtual void Draw(void* port, bool pickPass) = 0;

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

  std::vector<MeshA*> m_parts;                     // in the tool model; not owned
  int m_order = 0;                                 // the manager's sort key: user handles -1, the axis gizmo 0
  std::vector<EVENT::EventHandlerIF*> m_children;  // not owned
};

// A tool with a pose that its owners read back: position and orientation in the tools' base frame (the
// identity in this system).
class ToolHandle : public Tool {
 public:
  bool IsDragging() const override { return m_bDragging; }

  bool m_bDepthClear = false;
  bool m_bDragging = false;
  GE3D::Point3d m_position;
  GE3D::Quaternion m_orientation;
  bool m_bShown = true;  // the handle is drawn
};

// The handle a section plane puts into the scene; its geometry comes with the handles' own step, so it draws
// nothing yet.
class ToolUserHandle final : public ToolHandle {
 public:
  ToolUserHandle() { m_order = -1; }
  void Draw(void*, bool) override {}
};

class ToolMgr {
 public:
  explicit ToolMgr(ToolMgrIF* owner) : m_pOwner(owner) {}
  virtual ~ToolMgr();
  ToolMgr(const ToolMgr&) = delete;
  ToolMgr& operator=(const ToolMgr&) = delete;

  // Adds a tool of the kind, kept in the list sorted by order key (stable): 1 a user handle; 0 the axis gizmo,
  // which comes with the handles' own step (null until then). Any other kind fails "FALSE" and adds nothing.
  Tool* AddTool(int kind);

  ToolMgrIF* m_pOwner;         // not owned
  std::vector<Tool*> m_tools;  // owned, in drawing order
};

}  // namespace GL3D
