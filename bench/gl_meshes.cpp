// Meshes of an office25-sized scene: built with CreateFacetFromTriangles, uploaded in the offscreen context;
// prints facets, triangles, create_ms, upload_ms, rss_mb and bytes_per_triangle (the growth of resident memory
// per triangle after the upload) as one JSON line.
#include <GL/glew.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "BenchClock.h"
#include "GLBenchScene.h"
#include "LibGL/OffscreenContext.h"

int main() {
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  try {
    GL3D::OffscreenContext context(64, 64);
    const std::int64_t before = BENCH::CurrentRssBytes();
    GL3D::Model model(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const std::int64_t triangles = BENCH::BuildScene(model);
    const auto t1 = std::chrono::steady_clock::now();
    for (GL3D::Facet* f : model.m_facets) {
      f->m_vboVertex.Bind();
      f->m_vboNormal.Bind();
    }
    glFinish();
    const auto t2 = std::chrono::steady_clock::now();
    const std::int64_t after = BENCH::CurrentRssBytes();
    std::printf(
        "{\"bench\":\"gl_meshes\",\"facets\":%zu,\"triangles\":%lld,\"create_ms\":%.1f,\"upload_ms\":%.1f,"
        "\"rss_mb\":%.1f,\"bytes_per_triangle\":%.1f,\"target_bytes_per_triangle\":%.1f}\n",
        model.m_facets.size(), static_cast<long long>(triangles), BENCH::Ms(t0, t1), BENCH::Ms(t1, t2),
        after / 1048576.0, static_cast<double>(after - before) / static_cast<double>(triangles), 1.3 * 216);
  } catch (const EXCEPTION::ExceptionA& e) {
    std::fprintf(stderr, "gl_meshes: %ls\n", e.m_msg.GetString());
    return 1;
  }
  return 0;
}
