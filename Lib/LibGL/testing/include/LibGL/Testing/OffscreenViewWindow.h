// A view window without any window system for the engine's tests: GL3D::GLView3dIF and GL3D::GLWndIF over the
// tests' offscreen context, with a document model and its undo manager, a client size and cursor the test
// sets, a progress sink and a capping answer the test may set, and counters of what the engine asked.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Lib3d/Util/DocUndoMgr.h"
#include "LibGL/GLView3dIF.h"
#include "LibGL/GLWndIF.h"
#include "LibGL/Model.h"
#include "LibGL/OffscreenContext.h"

namespace GL3D {

class OffscreenViewWindow : public GLView3dIF, public GLWndIF, public UTIL::ModifiedFlagIF {
 public:
  // The context must outlive the window; its pbuffer is resized to the client size by SetClientSize.
  OffscreenViewWindow(OffscreenContext* context, int width, int height);
  ~OffscreenViewWindow();

  // Resizes the client area (and the context's framebuffer 0).
  void SetClientSize(int width, int height);
  void SetCursor(ClientPoint client) { m_cursor = client; }

  // GLWndIF.
  CRect GLWndIF_GetClientRect() override { return CRect(0, 0, m_width, m_height); }
  ClientPoint GLWndIF_ScreenToClient(ClientPoint screen) override { return screen; }  // the window is the screen
  ClientPoint GLWndIF_GetCursorPos() override { return m_cursor; }

  // ModelIF and GLView3dIF.
  UTIL::DocUndoMgr* ModelIF_GetUndoMgr() override { return &m_undo; }
  bool GLView3dIF_IsQueryPoint3d() override { return m_bQueryPoint3d; }
  void GLView3dIF_UpdatePreview(const GE3D::Point3d& point) override { m_previews.push_back(point); }
  bool GLView3dIF_GetBasePoint(GE3D::Point3d& point) override {
    if (m_basePoint) point = *m_basePoint;
    return m_basePoint.has_value();
  }
  void GLView3dIF_SetQueryPoint3d(const GE3D::Point3d& point, const std::vector<ABSTRUCT::OBJECT*>& objects) override {
    m_answers.push_back(point);
    m_answerObjects.push_back(objects);
  }
  int GLView3dIF_SetQuerySelectFromPick() override {
    ++m_selectAnswers;
    return 0;
  }
  void GLView3dIF_SetCursorKind(int kind) override { m_cursorKind = kind; }
  void GLView3dIF_TraceMessage(const CString& text) override { m_trace.push_back(text); }
  GLWndIF* GLView3dIF_GetWnd() override { return this; }
  Model* GLView3dIF_GetModel() override { return m_model.get(); }
  void GLView3dIF_Redraw() override { ++m_redraws; }
  void GLView3dIF_SetCapture() override { ++m_captures; }
  void GLView3dIF_ReleaseCapture() override { ++m_releases; }
  void GLView3dIF_GetClientRect(double& left, double& top, double& width, double& height) override;
  void GLView3dIF_OpenGLInitPixelFormat() override {}
  BOOL GLView3dIF_MakeCurrent() override { return m_context->MakeCurrent() ? TRUE : FALSE; }
  void GLView3dIF_SwapBuffers() override;
  UTIL::ProgressBarIF1* GLView3dIF_GetProgressBarIF() override { return m_pProgress; }
  // m_capping's answer when set; else none.
  std::vector<MeshA*>& GLView3dIF_CreateCappingMeshes(std::vector<MeshA*>& out, const std::vector<Facet*>& uncapped,
                                                      Model* target, const GE3D::Matrix3d& plane) override {
    if (m_capping) m_capping(out, uncapped, target, plane);
    return out;
  }
  std::vector<ABSTRUCT::OBJECT*> GLView3dIF_GetGuideCurves() override { return m_guides; }
  // The snap geometry of every mesh is m_snapGeometry; counts the calls.
  std::vector<ABSTRUCT::OBJECT*> GLView3dIF_GetSnapGeometry(MeshA*) override {
    ++m_snapGeometryCalls;
    return m_snapGeometry;
  }

  // UTIL::ModifiedFlagIF: the document's modified flag.
  void SetModifiedFlag(BOOL modified) override { m_modified = modified != FALSE; }

  OffscreenContext* m_context;  // not owned
  int m_width;
  int m_height;
  ClientPoint m_cursor;
  bool m_bQueryPoint3d = false;
  int m_cursorKind = 0;
  int m_redraws = 0;
  int m_captures = 0;
  int m_releases = 0;
  int m_swaps = 0;
  int m_selectAnswers = 0;                        // selection queries ended (SetQuerySelectFromPick)
  std::optional<GE3D::Point3d> m_basePoint;       // the running command's base point, when it has one
  std::vector<ABSTRUCT::OBJECT*> m_guides;        // not owned
  std::vector<ABSTRUCT::OBJECT*> m_snapGeometry;  // not owned
  int m_snapGeometryCalls = 0;
  bool m_modified = false;
  std::vector<CString> m_trace;
  std::vector<GE3D::Point3d> m_previews;
  std::vector<GE3D::Point3d> m_answers;
  std::vector<std::vector<ABSTRUCT::OBJECT*>> m_answerObjects;
  UTIL::ProgressBarIF1* m_pProgress = nullptr;  // not owned
  // The window's capping of the facets the engine left (the application's views cut their solids there).
  std::function<void(std::vector<MeshA*>& out, const std::vector<Facet*>& uncapped, Model* target,
                     const GE3D::Matrix3d& plane)>
      m_capping;
  UTIL::DocUndoMgr m_undo{this};
  // The document's model; declared after the undo manager, so that it goes first and the units it recorded
  // find no model (they do nothing then).
  std::unique_ptr<Model> m_model;
};

}  // namespace GL3D
