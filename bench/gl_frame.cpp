// One frame of the office25-sized scene at 1280 x 1024 in the offscreen context, against the least a frame must
// do, and a pick against a bare one-pixel read. Prints frame_ms (visible DrawModel into framebuffer 0, pick
// DrawModel into the pick buffer, glFinish), minimal_ms (the same frame in the same GL state by a bare loop: bind,
// pointers and glDrawArrays per facet into both buffers, with the per-facet state without which the frame would
// not be the same: the facet's colour where it changes in the visible pass, the facet's id colour in the pick
// pass), draws_ms (the bare loop without any per-facet state: one colour for every facet in both buffers, a frame
// that shows no colours and whose pick buffer names no facet; kept to show what the per-facet state costs the
// renderer), fps, pick_us (GetMeshByPick after a finished frame, median over 1,000 pixels), read_us (a bare
// one-pixel glReadPixels of that buffer) and ondraw_ms (the engine's whole OnDraw of its one perspective port, the
// tools included: the axis gizmo and six user handles shown over the grid; tools and tool_px, the pixels they
// change in the frame),
// rect_ms (a window-wide crossing rectangle selection) and project_ms (a loop that only projects every placed
// corner with the same matrices), move_us (the engine's OnMouseMove without a point query, median over 1,000
// positions) and reads_us (the one-pixel reads a move needs at the same positions: a colour pixel of the pick
// buffer, two depth pixels) as one JSON line. Each frame time also has its processor time (_cpu_ms: every thread
// of the process, the renderer's included), which a shared machine disturbs far less than the wall clock.
#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <vector>

#include "BenchClock.h"
#include "GLBenchScene.h"
#include "LibGL/Config.h"
#include "LibGL/GLColorPick.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLSelection.h"
#include "LibGL/GLTransform.h"
#include "LibGL/GLView3d.h"
#include "LibGL/GLView3dImp.h"
#include "LibGL/GLViewPortA.h"
#include "LibGL/OffscreenContext.h"
#include "LibGL/Testing/OffscreenViewWindow.h"
#include "LibGL/ToolMgr.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/LibraryResources.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kRuns = 15;  // interleaved rounds; the fastest of each kind counts

// With perFacetState, the visible pass sets each facet's colour where it changes and the pick pass each facet's
// id colour, as the frame must; without, one unchanging colour in both (which the renderer skips).
void BareFacets(const GL3D::Model& model, bool pick, int location, bool perFacetState) {
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  const DRAWING::Color* last = nullptr;
  for (const GL3D::Facet* f : model.m_facets) {
    f->m_vboVertex.Bind();
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    f->m_vboNormal.Bind();
    glNormalPointer(GL_FLOAT, 0, nullptr);
    if (pick && perFacetState) {
      float r, g, b, a;
      GL3D::IdToColor(f->m_id, r, g, b, a);
      glUniform4f(location, r, g, b, a);
    } else if (pick) {
      glUniform4f(location, 0.5f, 0.5f, 0.5f, 1.0f);
    } else if (perFacetState && (!last || !(f->m_color == *last))) {
      const GLfloat rgba[4] = {f->m_color.m_red, f->m_color.m_green, f->m_color.m_blue, f->m_color.m_alpha};
      glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, rgba);
      last = &f->m_color;
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f->m_nVertexCount / 3));
  }
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, 0);
}

// Processor time of the whole process (the renderer's threads included), milliseconds.
double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// Wall and processor times of runs of one kind of frame.
struct Timings {
  std::vector<double> wall;
  std::vector<double> cpu;
  template <class F>
  void Time(F&& run) {
    const double c0 = CpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    run();
    const auto t1 = std::chrono::steady_clock::now();
    cpu.push_back(CpuMs() - c0);
    wall.push_back(BENCH::Ms(t0, t1));
  }
};

}  // namespace

int main() {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  // A settings folder of its own: a benchmark leaves the user's settings alone.
  char folder[] = "/tmp/kestrel-gl-frame-XXXXXX";
  if (!mkdtemp(folder)) return 1;
  setenv("XDG_CONFIG_HOME", folder, 1);
  setenv("XDG_STATE_HOME", folder, 1);
  try {
    GLOBAL::RegisterLibraryResources();
    GLOBAL::Global global;
    global.Initialize({});
    UTIL::GlobalObjects list;
    GL3D::JoinGlobalObjects(list);
    UTIL::GlobalObjectsScope globals(list);

    GL3D::OffscreenContext context(kWidth, kHeight);
    GL3D::OffscreenViewWindow wnd(&context, kWidth, kHeight);
    BENCH::BuildScene(*wnd.m_model);
    GL3D::GLView3d engine(&wnd);
    engine.OnInitialUpdate();
    GL3D::GLView3d::Imp& imp = engine.GetImp();
    // Looking straight down at the grid's centre from far enough to see all of it.
    GE3D::Matrix3d view;
    view.setOrigin(GE3D::Point3d(-710.0, -710.0, -1600.0));
    engine.SetViewMatrix(view);
    // The tools a section view shows besides the gizmo: six user handles spread over the grid, as many as planes.
    std::vector<GL3D::ToolUserHandle*> handles;
    for (int i = 0; i < 6; ++i) {
      auto* handle = dynamic_cast<GL3D::ToolUserHandle*>(imp.GLViewPortAIF_GetToolMgr()->AddTool(1));
      if (!handle) {
        std::fprintf(stderr, "gl_frame: the tool manager made no user handle\n");
        std::filesystem::remove_all(folder);
        return 1;
      }
      handle->m_position = GE3D::Point3d(310.0 + (i % 3) * 400.0, 410.0 + (i / 3) * 600.0, 2.0);
      handle->m_bShown = true;
      handles.push_back(handle);
    }
    GL3D::GLViewPortA& port = *imp.m_currentViewPort;
    GL3D::DrawVbo& draw = *imp.GLViewPortAIF_GetDrawVbo();
    GL3D::GLColorPickFBO& fbo = *imp.GLViewPortAIF_GetColorPickFBO();
    GL3D::Model& model = *wnd.m_model;
    const GLuint program = GL3D::GetColorPickShader().m_program;
    const int location = GL3D::GetColorPickShader().m_location;

    const auto frame = [&] {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      port.SetFrameState();
      imp.SetFaceDepthRange();
      draw.DrawModel(&model, nullptr);
      glUseProgram(program);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo.m_fbo);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      port.SetFrameState();
      draw.DrawModel(&model, &fbo);
      glUseProgram(0);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glFinish();
    };
    const auto bare = [&](bool perFacetState) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      port.SetFrameState();
      glEnable(GL_LIGHTING);
      BareFacets(model, false, location, perFacetState);
      glUseProgram(program);
      glBindFramebuffer(GL_FRAMEBUFFER, fbo.m_fbo);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      port.SetFrameState();
      glDisable(GL_LIGHTING);
      glDisable(GL_BLEND);
      BareFacets(model, true, location, perFacetState);
      glUseProgram(0);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glFinish();
    };
    frame();  // uploads the buffers
    bare(false);
    // Each kind of frame in turn, so that all see the same machine.
    Timings frames;
    Timings minimals;
    Timings draws;
    Timings ondraws;
    for (int i = 0; i < kRuns; ++i) {
      frames.Time(frame);
      draws.Time([&] { bare(false); });
      ondraws.Time([&] { engine.OnDraw(); });  // the port's whole frame: settings, passes, overlays, cursor depth
      minimals.Time([&] { bare(true); });
    }
    // The baseline must draw the frame the drawer draws: the pixels of both buffers after each, compared.
    const auto readBoth = [&] {
      std::vector<unsigned char> rgba(2 * 4 * kWidth * kHeight);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      glBindFramebuffer(GL_FRAMEBUFFER, fbo.m_fbo);
      glReadBuffer(GL_COLOR_ATTACHMENT0);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data() + 4 * kWidth * kHeight);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      return rgba;
    };
    const auto differingPixels = [](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
      long count = 0;
      for (size_t i = 0; i < a.size(); i += 4) {
        if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++count;
      }
      return count;
    };
    frame();
    const std::vector<unsigned char> framePixels = readBoth();
    bare(true);
    const long minimalDiffers = differingPixels(framePixels, readBoth());
    bare(false);
    const long drawsDiffers = differingPixels(framePixels, readBoth());
    // What the tools add to the frame: the pixels that differ without the gizmo and the handles.
    const auto readFrame = [&] {
      std::vector<unsigned char> rgba(4 * kWidth * kHeight);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
      return rgba;
    };
    engine.OnDraw();
    const std::vector<unsigned char> withTools = readFrame();
    bool& axis = GL3D::GetConfig().m_pView->m_Displays[GL3D::Config::ViewConfig::kDisplayAxis];
    const bool axisShown = axis;
    axis = false;
    for (GL3D::ToolUserHandle* handle : handles) handle->m_bShown = false;
    engine.OnDraw();
    const long toolPixels = differingPixels(withTools, readFrame());
    axis = axisShown;
    for (GL3D::ToolUserHandle* handle : handles) handle->m_bShown = true;
    frame();  // the pick buffer holds this frame's ids

    std::mt19937 random(7);
    std::uniform_int_distribution<int> x(0, kWidth - 1);
    std::uniform_int_distribution<int> y(0, kHeight - 1);
    // Two loops over the same pixels, each in its own steady state: bare reads, then picks.
    std::vector<GL3D::ClientPoint> pixels;
    for (int i = 0; i < 1000; ++i) pixels.push_back({x(random), y(random)});
    std::vector<double> reads;
    for (const GL3D::ClientPoint& p : pixels) {
      auto t0 = std::chrono::steady_clock::now();
      glBindFramebuffer(GL_FRAMEBUFFER, fbo.m_fbo);
      glReadBuffer(GL_COLOR_ATTACHMENT0);
      unsigned char rgba[4];
      glReadPixels(p.x, kHeight - p.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
      auto t1 = std::chrono::steady_clock::now();
      reads.push_back(BENCH::Ms(t0, t1) * 1000.0);
    }
    std::vector<double> picks;
    int hits = 0;
    for (const GL3D::ClientPoint& p : pixels) {
      auto t0 = std::chrono::steady_clock::now();
      if (imp.GLViewPortAIF_GetMeshByPick(p)) ++hits;
      auto t1 = std::chrono::steady_clock::now();
      picks.push_back(BENCH::Ms(t0, t1) * 1000.0);
    }
    // A crossing selection over the whole window, against the least it must do: project every placed corner.
    std::vector<double> rects;
    std::vector<double> projects;
    size_t selected = 0;
    double sink = 0;
    for (int i = 0; i < 5; ++i) {  // interleaved, the bare loop first
      auto t0 = std::chrono::steady_clock::now();
      port.SetGLMatrix();
      const GL3D::GLProjection projection;
      double w[3];
      for (const GL3D::Facet* f : model.m_facets) {
        for (const GL3D::Triangle& tri : f->GetPlacedTriangles()) {
          for (const GE3D::Point3d& p : tri) {
            if (projection.Project(p.x, p.y, p.z, w)) sink += w[0];
          }
        }
      }
      auto t1 = std::chrono::steady_clock::now();
      GL3D::GLSelection selection({&model}, {}, &port);
      selected = selection.SelectFacets(GE3D::Point2d(0, 0), GE3D::Point2d(kWidth, kHeight), true).size();
      auto t2 = std::chrono::steady_clock::now();
      projects.push_back(BENCH::Ms(t0, t1));
      rects.push_back(BENCH::Ms(t1, t2));
    }
    // A mouse move against the reads it cannot avoid, at the same positions, each loop in its own steady state.
    engine.OnDraw();
    std::vector<double> bareReads;
    for (const GL3D::ClientPoint& p : pixels) {
      auto t0 = std::chrono::steady_clock::now();
      unsigned char rgba[4];
      float depth[2];
      glBindFramebuffer(GL_FRAMEBUFFER, fbo.m_fbo);
      glReadBuffer(GL_COLOR_ATTACHMENT0);
      glReadPixels(p.x, kHeight - p.y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glReadPixels(p.x, kHeight - p.y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[0]);
      glReadPixels(p.x, kHeight - p.y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth[1]);
      auto t1 = std::chrono::steady_clock::now();
      bareReads.push_back(BENCH::Ms(t0, t1) * 1000.0);
    }
    std::vector<double> moves;
    for (const GL3D::ClientPoint& p : pixels) {
      auto t0 = std::chrono::steady_clock::now();
      engine.OnMouseMove(0, p);
      auto t1 = std::chrono::steady_clock::now();
      moves.push_back(BENCH::Ms(t0, t1) * 1000.0);
    }
    // The machine may be shared: the fastest run of each is the one least disturbed.
    const auto fastest = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    const double frameMs = fastest(frames.wall);
    const double minimalMs = fastest(minimals.wall);
    const double drawsMs = fastest(draws.wall);
    const double ondrawMs = fastest(ondraws.wall);
    const double frameCpuMs = fastest(frames.cpu);
    const double minimalCpuMs = fastest(minimals.cpu);
    const double drawsCpuMs = fastest(draws.cpu);
    const double rectMs = fastest(rects);
    const double projectMs = fastest(projects);
    std::printf(
        "{\"bench\":\"gl_frame\",\"width\":%d,\"height\":%d,\"facets\":%zu,\"frame_ms\":%.2f,\"minimal_ms\":%.2f,"
        "\"frame_ratio\":%.3f,\"minimal_differing_px\":%ld,\"draws_ms\":%.2f,\"draws_differing_px\":%ld,\"draws_"
        "ratio\":%.3f,\"frame_cpu_ms\":%.2f,\"minimal_cpu_ms\":%.2f,"
        "\"frame_cpu_ratio\":%.3f,\"draws_cpu_ms\":%.2f,\"draws_cpu_ratio\":%.3f,\"fps\":%.1f,\"pick_us\":%.2f,"
        "\"read_us\":%.2f,\"pick_hits\":%d,\"pick_ratio\":%.3f,\"ondraw_ms\":%.2f,\"ondraw_ratio\":%.3f,"
        "\"rect_ms\":%.2f,\"project_ms\":%.2f,\"rect_ratio\":%.3f,\"rect_selected\":%zu,\"project_sink\":%.0f,"
        "\"move_us\":%.2f,\"reads_us\":%.2f,\"move_ratio\":%.3f,\"tools\":%zu,\"tool_px\":%ld}\n",
        kWidth, kHeight, model.m_facets.size(), frameMs, minimalMs, frameMs / minimalMs, minimalDiffers, drawsMs,
        drawsDiffers, frameMs / drawsMs, frameCpuMs, minimalCpuMs, frameCpuMs / minimalCpuMs, drawsCpuMs,
        frameCpuMs / drawsCpuMs, 1000.0 / frameMs, BENCH::Median(picks), BENCH::Median(reads), hits,
        BENCH::Median(picks) / BENCH::Median(reads), ondrawMs, ondrawMs / frameMs, rectMs, projectMs,
        rectMs / projectMs, selected, sink, BENCH::Median(moves), BENCH::Median(bareReads),
        BENCH::Median(moves) / BENCH::Median(bareReads), handles.size() + (axisShown ? 1 : 0), toolPixels);
  } catch (const EXCEPTION::ExceptionA& e) {
    std::fprintf(stderr, "gl_frame: %ls\n", e.m_msg.GetString());
    std::filesystem::remove_all(folder);
    return 1;
  }
  std::filesystem::remove_all(folder);
  return 0;
}
