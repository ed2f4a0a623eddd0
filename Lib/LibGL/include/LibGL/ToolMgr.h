// The on-screen tools of a view (the axis gizmo, the section planes' handles): their shared part model and
// their list. The tools themselves come with their own step; until then the list stays empty.
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"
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

// A tool: its part meshes in the tool model. Drawn by every port after the model.
class Tool {
 public:
  virtual ~Tool() = default;
  virtual void Draw(void* port, bool pickPass) = 0;
  std::vector<MeshA*> m_parts;  // in the tool model; not owned
};

class ToolMgr {
 public:
  explicit ToolMgr(ToolMgrIF* owner) : m_pOwner(owner) {}
  virtual ~ToolMgr();
  ToolMgr(const ToolMgr&) = delete;
  ToolMgr& operator=(const ToolMgr&) = delete;

  // Adds a tool of the kind (0 the axis gizmo, 1 a user handle); nothing until the tools are built: null.
  Tool* AddTool(int kind);

  ToolMgrIF* m_pOwner;         // not owned
  std::vector<Tool*> m_tools;  // owned, in drawing order
};

}  // namespace GL3D
