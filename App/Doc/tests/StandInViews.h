// Views of the tests: a 3D view over the display engine without a window, a table view, and a child frame,
// each recording what the application asked of it.
#pragma once

#include <memory>
#include <vector>

#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/OffscreenContext.h"
#include "LibGL/Testing/OffscreenViewWindow.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/MFCView.h"

namespace APPTEST {

struct ViewRecord {
  std::vector<int> allStates;
  std::vector<std::pair<std::vector<STPIF::Instance*>, int>> states;
};

// Records what the application asked of a view.
class RecordingView : public VelaMVViewIF {
 public:
  void VelaMVViewIF_SetSelectStateAll(int state) override { m_record.allStates.push_back(state); }
  void VelaMVViewIF_SetSelectState(std::vector<STPIF::Instance*> instances, int state) override {
    m_record.states.emplace_back(std::move(instances), state);
  }
  void VelaMVViewIF_ActivateFrame(bool) override {}
  ViewRecord m_record;
};

// A 3D view: an OpenGL view (its engine, no window) that is one of the application's views. Given the tests'
// offscreen context, its engine draws there at the size given, as a canvas of that size would, and its first
// set-up shows the whole model from the default direction, as the program's 3D view does.
class StandInView3D : public MVGL::MVGLView, public RecordingView {
 public:
  explicit StandInView3D(VelaMVDoc* doc) { SetDocument(doc); }
  StandInView3D(VelaMVDoc* doc, GL3D::OffscreenContext* context, int width, int height)
      : m_offscreen(std::make_unique<GL3D::OffscreenViewWindow>(context, width, height)) {
    SetDocument(doc);
  }
  void VelaMVViewIF_DeleteMeshes(const std::vector<ABSTRUCT::OBJECT*>& sources) override {
    GetEngine()->DeleteMeshes(sources);
  }

  void GLView3dIF_OpenGLInitPixelFormat() override {
    if (!m_offscreen) MVGL::MVGLView::GLView3dIF_OpenGLInitPixelFormat();
  }
  BOOL GLView3dIF_MakeCurrent() override {
    return m_offscreen ? m_offscreen->GLView3dIF_MakeCurrent() : MVGL::MVGLView::GLView3dIF_MakeCurrent();
  }
  GL3D::GLWndIF* GLView3dIF_GetWnd() override {
    return m_offscreen ? m_offscreen.get() : MVGL::MVGLView::GLView3dIF_GetWnd();
  }
  void GLView3dIF_GetClientRect(double& left, double& top, double& width, double& height) override {
    if (m_offscreen) {
      m_offscreen->GLView3dIF_GetClientRect(left, top, width, height);
    } else {
      MVGL::MVGLView::GLView3dIF_GetClientRect(left, top, width, height);
    }
  }
  void GLView3dIF_SwapBuffers() override {
    if (!m_offscreen) MVGL::MVGLView::GLView3dIF_SwapBuffers();
  }

 protected:
  void OnInitialUpdate() override {
    MVGL::MVGLView::OnInitialUpdate();
    if (!m_offscreen) return;
    const int isometric = 1;
    if (GL3D::GLViewPortA* port = GetEngine()->GetCurrentViewPort()) port->CheangeViewDirection(&isometric, true);
  }

 private:
  std::unique_ptr<GL3D::OffscreenViewWindow> m_offscreen;
};

// A table view: one of the application's views, without an engine.
class StandInTableView : public MFC::MFCView, public RecordingView {
 public:
  explicit StandInTableView(VelaMVDoc* doc) { SetDocument(doc); }
};

// A view of the framework that is none of the application's.
class ForeignView : public MFC::MFCView {
 public:
  explicit ForeignView(VelaMVDoc* doc) { SetDocument(doc); }
};

}  // namespace APPTEST
