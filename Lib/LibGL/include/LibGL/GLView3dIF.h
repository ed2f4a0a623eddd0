// What the view engine and its view ports need of the view window that owns them. The OpenGL view of the UI
// framework implements it (the application's views override the last three operations); tests use
// GL3D::OffscreenViewWindow.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/AbstructObject.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGL/ModelIF.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/WinTypes.h"

namespace GL3D {

class GLWndIF;
class MeshA;
class Facet;
class Model;

// Operations in slot order after the inherited ModelIF_GetUndoMgr (the undo manager of the window's document).
class GLView3dIF : public ModelIF {
 public:
  // True while the running command waits for a 3-D point: snapping and point picking are on in the ports.
  virtual bool GLView3dIF_IsQueryPoint3d() = 0;
  // The cursor's (or snapped) model point for the waiting point query, so that the command updates its preview.
  virtual void GLView3dIF_UpdatePreview(const GE3D::Point3d& point) = 0;
  // False when the running command has no base point; else fills it.
  virtual bool GLView3dIF_GetBasePoint(GE3D::Point3d& point) = 0;
  // Answers the waiting point query with the point and the objects behind the snap that made it.
  virtual void GLView3dIF_SetQueryPoint3d(const GE3D::Point3d& point,
                                          const std::vector<ABSTRUCT::OBJECT*>& objects) = 0;
  // Ends a waiting selection query with the current selection.
  virtual int GLView3dIF_SetQuerySelectFromPick() = 0;
  // 0 normal, 2 zoom window.
  virtual void GLView3dIF_SetCursorKind(int kind) = 0;
  // Trace lines of the ports' mouse handlers; may be ignored.
  virtual void GLView3dIF_TraceMessage(const CString& text) = 0;
  // The window: client rectangle, screen conversion, cursor position.
  virtual GLWndIF* GLView3dIF_GetWnd() = 0;
  // The document's model (model group 0).
  virtual Model* GLView3dIF_GetModel() = 0;
  // Asks for a frame (the window's paint calls OnDraw).
  virtual void GLView3dIF_Redraw() = 0;
  virtual void GLView3dIF_SetCapture() = 0;
  virtual void GLView3dIF_ReleaseCapture() = 0;
  virtual void GLView3dIF_GetClientRect(double& left, double& top, double& width, double& height) = 0;
  // Creates the rendering context (double-buffered RGBA with depth) when the window has none yet.
  virtual void GLView3dIF_OpenGLInitPixelFormat() = 0;
  virtual BOOL GLView3dIF_MakeCurrent() = 0;
  virtual void GLView3dIF_SwapBuffers() = 0;
  // The progress sink for section capping, or null.
  virtual UTIL::ProgressBarIF1* GLView3dIF_GetProgressBarIF() = 0;
  // Capping meshes that the application builds from its solids for a section plane; the base returns the list
  // as given (empty).
  virtual std::vector<MeshA*>& GLView3dIF_CreateCappingMeshes(std::vector<MeshA*>& out,
                                                              const std::vector<Facet*>& uncapped, Model* target,
                                                              const GE3D::Matrix3d& plane) = 0;
  // Objects offered to object snap as guides and grids, independent of the cursor; empty in the base. The
  // search uses the solids among them (LIBSOLIDIF::SolidA) and only their curve snaps.
  virtual std::vector<ABSTRUCT::OBJECT*> GLView3dIF_GetGuideCurves() = 0;
  // The geometry behind a picked mesh for object snap; empty in the base. The search uses the solids among
  // them (LIBSOLIDIF::SolidA). The objects stay the window's; a snap lists the one it was found on.
  virtual std::vector<ABSTRUCT::OBJECT*> GLView3dIF_GetSnapGeometry(MeshA* mesh) = 0;

 protected:
  ~GLView3dIF() = default;
};

}  // namespace GL3D
