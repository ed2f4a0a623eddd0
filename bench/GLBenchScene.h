// The office25-sized scene of the display benchmarks: 25 times what a reader makes of the office sample model,
// 20,075 facets and 1,248,075 triangles, laid out on a grid.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "LibGL/Model.h"

namespace BENCH {

constexpr int kFacets = 20075;
constexpr std::int64_t kTriangles = 1248075;

// The triangles of facet i: a folded strip over one grid cell (cells 10 units apart), 62 or 63 triangles so that
// the scene holds exactly kTriangles.
inline std::vector<GL3D::Triangle> FacetTriangles(int i) {
  const int base = static_cast<int>(kTriangles / kFacets);  // 62
  const int extra = static_cast<int>(kTriangles % kFacets);
  const int count = base + (i < extra ? 1 : 0);
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(kFacets))));
  const double ox = (i % columns) * 10.0;
  const double oy = (i / columns) * 10.0;
  std::vector<GL3D::Triangle> tris;
  tris.reserve(count);
  for (int t = 0; t < count; ++t) {
    const int q = t / 2;
    const double x0 = ox + q * 0.25;
    const double x1 = x0 + 0.25;
    const double z0 = std::sin(q * 0.3);
    const double z1 = std::sin((q + 1) * 0.3);
    if (t % 2 == 0) {
      tris.push_back({GE3D::Point3d(x0, oy, z0), GE3D::Point3d(x1, oy, z1), GE3D::Point3d(x1, oy + 8, z1)});
    } else {
      tris.push_back({GE3D::Point3d(x0, oy, z0), GE3D::Point3d(x1, oy + 8, z1), GE3D::Point3d(x0, oy + 8, z0)});
    }
  }
  return tris;
}

// Builds the scene into the model; returns the triangles made.
inline std::int64_t BuildScene(GL3D::Model& model) {
  std::int64_t triangles = 0;
  for (int i = 0; i < kFacets; ++i) {
    GL3D::Facet* f = model.CreateFacetFromTriangles(FacetTriangles(i));
    f->m_color = DRAWING::Color(0.2f + (i % 7) * 0.1f, 0.5f, 0.8f - (i % 5) * 0.1f, 1.0f);
    triangles += static_cast<std::int64_t>(f->GetTriangles().size());
  }
  return triangles;
}

// The resident memory of the process now, bytes.
inline std::int64_t CurrentRssBytes() {
  long pages = 0;
  long resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<std::int64_t>(resident) * 4096;
}

}  // namespace BENCH
