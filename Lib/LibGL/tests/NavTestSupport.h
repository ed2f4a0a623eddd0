// The engine over an offscreen window of 400 x 300 whose orthographic port shows one model unit as one pixel
// from its centre, the mouse drags the input tests make through the engine's handlers, and the colour test of a
// box of read pixels.
#pragma once

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "LibGL/Config.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/Testing/GLTestSupport.h"
#include "LibGL/Testing/OffscreenViewWindow.h"
#include "LibGlobal/SysValHelper.h"

namespace GL3D::TESTING {

using GE3D::Point3d;

inline std::vector<GL3D::Triangle> Square(double x0, double y0, double x1, double y1, double z) {
  return {{Point3d(x0, y0, z), Point3d(x1, y0, z), Point3d(x1, y1, z)},
          {Point3d(x0, y0, z), Point3d(x1, y1, z), Point3d(x0, y1, z)}};
}

// The view-space point of a model point under a view matrix (rows 0 to 2, translation included).
inline Point3d ToView(const GE3D::Matrix3d& m, const Point3d& p) {
  return Point3d(m.entry[0][0] * p.x + m.entry[0][1] * p.y + m.entry[0][2] * p.z + m.entry[0][3],
                 m.entry[1][0] * p.x + m.entry[1][1] * p.y + m.entry[1][2] * p.z + m.entry[1][3],
                 m.entry[2][0] * p.x + m.entry[2][1] * p.y + m.entry[2][2] * p.z + m.entry[2][3]);
}

// Whether any pixel of the box (GL window pixels, bottom-up) is within 40 of the colour in each channel.
inline bool AnyPixelNear(const GL3D::TESTING::Pixels& p, int x0, int y0, int x1, int y1, const DRAWING::Color& c) {
  const auto channel = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const GL3D::TESTING::Rgba a = p.At(x, y);
      if (std::abs(a.r - channel(c.m_red)) < 40 && std::abs(a.g - channel(c.m_green)) < 40 &&
          std::abs(a.b - channel(c.m_blue)) < 40) {
        return true;
      }
    }
  }
  return false;
}

class NavTest : public ::testing::Test {
 protected:
  bool Make(int width = 400, int height = 300, int proj = 1) {
    m_context = GL3D::TESTING::GetContext(width, height);
    if (!m_context) return false;
    using GLOBAL::SysValHelper;
    SysValHelper::SetInt(L"ColorBackground", 0x00FF0000);     // blue
    SysValHelper::SetInt(L"ColorSelectedShell", 0x0000FF00);  // green, alpha 0.5
    SysValHelper::SetBool(L"DisplayViewportOutLine", false);
    SysValHelper::SetBool(L"TextOpenGLInfoDisplay", false);
    SysValHelper::SetBool(L"DisplayAnimation", false);  // the frames read the settings again
    GL3D::GetConfig().m_pView->m_PROJ_ = proj;
    m_wnd = std::make_unique<GL3D::OffscreenViewWindow>(m_context, width, height);
    m_wnd->SetCursor({-100, -100});
    m_engine = std::make_unique<GL3D::GLView3d>(m_wnd.get());
    m_engine->OnInitialUpdate();
    m_port = m_engine->GetImp().m_currentViewPort;
    GE3D::Matrix3d view;
    view.entry[3][3] = height / 2.0;  // one unit of the model is one pixel
    m_port->m_viewMatrix = view;
    return true;
  }
  GL3D::TESTING::Pixels Frame() {
    m_engine->OnDraw();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return GL3D::TESTING::ReadFramebuffer();
  }
  // A press at a, a move to b and the release there with the button (0 left, 1 right, 2 middle).
  void Drag(int button, ClientPoint a, ClientPoint b, unsigned flags = 0) {
    m_engine->OnMouseMove(flags, a);
    if (button == 0) m_engine->OnLButtonDown(flags, a);
    if (button == 1) m_engine->OnRButtonDown(flags, a);
    if (button == 2) m_engine->OnMButtonDown(flags, a);
    m_engine->OnMouseMove(flags, b);
    if (button == 0) m_engine->OnLButtonUp(flags, b);
    if (button == 1) m_engine->OnRButtonUp(flags, b);
    if (button == 2) m_engine->OnMButtonUp(flags, b);
  }
  void TearDown() override {
    m_engine.reset();
    m_wnd.reset();
  }

  GL3D::TESTING::EngineGlobals m_globals;
  GL3D::OffscreenContext* m_context = nullptr;
  std::unique_ptr<GL3D::OffscreenViewWindow> m_wnd;
  std::unique_ptr<GL3D::GLView3d> m_engine;
  GL3D::GLViewPortA* m_port = nullptr;
};

}  // namespace GL3D::TESTING
