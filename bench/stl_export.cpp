// The STL writers against minimal writers of the same triangles. Opens and meshes a model, collects the
// triangles as the STL export does (every element counted as shown: each item's meshes placed once per pair of
// element and item, at the first placement recorded), then times, three times each and taking the median, the
// binary and the ASCII writer and two baselines: 50 packed bytes a triangle through fwrite, and fprintf with the
// same formats in the C locale, both flushed, synced and closed. Prints one JSON line: file, triangles,
// bin_bytes, ascii_bytes, mesh_ms, bin_mb_s, base_bin_mb_s, ascii_mb_s, base_ascii_mb_s, rss_mb.
//   stl_export FILE [OUT_FOLDER]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "BenchClock.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "Lib3d/Util/Logger.h"
#include "LibFile3d/FileStl.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/ProcessGlobal.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "Solid/SolidA.h"

namespace {

using Results = std::vector<LIBIFC::MesherIfcStepcodeResultA*>;

// The mesher's error lines: counted, not printed.
class Lines : public UTIL::LoggerIF {
 public:
  void LoggerIF_Log(const CString&) override { ++m_count; }
  std::size_t m_count = 0;
};

// Works in three steps: group the vertex arrays by item, choose one placement for each pair of
// element and item, then write out the placed points. Three consecutive points of the result form
// one triangle, which is what both baselines rely on.
std::vector<GE3D::Point3d> Collect(const Results& results) {
  // Holds pointers into the results, so these must stay alive until the points are built. An item
  // can have several meshes.
  std::unordered_map<const STPIF::Instance*, std::vector<const std::vector<float>*>> meshes;
  for (const auto* r : results) {
    if (const auto* m = dynamic_cast<const LIBIFC::MesherIfcStepcodeResultMesh*>(r); m && !m->vertices.empty()) {
      meshes[m->IfcShapeRepresentationItem].push_back(&m->vertices);
    }
  }
  // Ordered by the two ids, so the order of the pairs does not depend on the order in which the
  // mesher delivered the placements.
  std::map<std::pair<std::int64_t, std::int64_t>, const LIBIFC::MesherIfcStepcodeResultInstance*> pairs;
  for (const auto* r : results) {
    if (const auto* p = dynamic_cast<const LIBIFC::MesherIfcStepcodeResultInstance*>(r)) {
      // Placements of items without a mesh are dropped here, so the lookup by item further down
      // always finds an entry.
      if (meshes.count(p->IfcShapeRepresentationItem)) {
        // try_emplace leaves an existing entry alone: if element 10 is recorded twice with item 5,
        // the first placement stays and the second is ignored.
        pairs.try_emplace({p->IfcElement->GetId(), p->IfcShapeRepresentationItem->GetId()}, p);
      }
    }
  }
  std::vector<GE3D::Point3d> points;
  for (const auto& [key, p] : pairs) {
    for (const std::vector<float>* v : meshes[p->IfcShapeRepresentationItem]) {
      // Nine floats make one triangle, with i at 0, 3 and 6. The bound i + 2 drops an incomplete
      // last point.
      for (std::size_t i = 0; i + 2 < v->size(); i += 3) {
        GE3D::Point3d pt((*v)[i], (*v)[i + 1], (*v)[i + 2]);
        points.push_back(pt.transformBy(p->mat3d));
      }
    }
  }
  return points;
}

// The order matters: fflush hands the buffered bytes to the system, fsync waits for them to reach
// the storage device, and both need the file still open. The timed baselines thus include the cost
// of the disk.
void Close(FILE* f) {
  std::fflush(f);
  ::fsync(fileno(f));
  std::fclose(f);
}

void BaselineBinary(const std::string& path, const std::vector<GE3D::Point3d>& v) {
  FILE* f = std::fopen(path.c_str(), "wb");
  // A binary STL file starts with 80 header bytes, left zero here, followed by the 32-bit triangle
  // count at offset 80. With 50 bytes a triangle, 1000 triangles make 84 + 50,000 = 50,084 bytes.
  char header[84] = {};
  const std::uint32_t n = static_cast<std::uint32_t>(v.size() / 3);
  std::memcpy(header + 80, &n, 4);
  std::fwrite(header, 1, 84, f);
  // The 12 floats fill 48 bytes. The last two, the attribute field of the format, are never
  // written to and stay zero for every triangle.
  char record[50] = {};
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    // The normal comes from the two edges leaving the first corner, so its direction follows the
    // order of the corners.
    const GE3D::Vector3d nrm = (v[i + 1] - v[i]).crossProduct(v[i + 2] - v[i]).normalize();
    const float values[12] = {float(nrm.x),      float(nrm.y),      float(nrm.z),      float(v[i].x),
                              float(v[i].y),     float(v[i].z),     float(v[i + 1].x), float(v[i + 1].y),
                              float(v[i + 1].z), float(v[i + 2].x), float(v[i + 2].y), float(v[i + 2].z)};
    std::memcpy(record, values, 48);
    std::fwrite(record, 1, 50, f);
  }
  Close(f);
}

void BaselineAscii(const std::string& path, const std::vector<GE3D::Point3d>& v) {
  // Binary mode keeps the line ends exactly as the formats spell them, with \r\n written out.
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fprintf(f, "solid %s\r\n", "TEST");
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const GE3D::Vector3d n = (v[i + 1] - v[i]).crossProduct(v[i + 2] - v[i]).normalize();
    std::fprintf(f, "  facet normal %e %e %e\r\n    outer loop\r\n", n.x, n.y, n.z);
    for (int c = 0; c < 3; ++c) std::fprintf(f, "      vertex %f %f %f\r\n", v[i + c].x, v[i + c].y, v[i + c].z);
    std::fprintf(f, "    endloop\r\n  endfacet\r\n");
  }
  std::fprintf(f, "endsolid");
  Close(f);
}

// The median of three timed runs, in MB/s of the file written.
template <class Write>
double MedianMbs(const std::string& path, Write write, std::uintmax_t& bytes) {
  std::vector<double> rates;
  for (int run = 0; run < 3; ++run) {
    // Removing the file first makes each run create a new one instead of truncating the last, and
    // keeps the removal outside the timed span. The write callback must write to this same path,
    // or file_size below throws.
    std::filesystem::remove(path);
    const auto t0 = std::chrono::steady_clock::now();
    write();
    const auto t1 = std::chrono::steady_clock::now();
    bytes = std::filesystem::file_size(path);
    // 10,000,000 bytes in 50 ms give 10 / 0.05 = 200 MB/s. The caller's bytes keep the size from
    // the last run.
    rates.push_back(static_cast<double>(bytes) / 1e6 / (BENCH::Ms(t0, t1) / 1000.0));
  }
  std::sort(rates.begin(), rates.end());
  std::filesystem::remove(path);
  // With three sorted rates, index 1 is the median.
  return rates[1];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: stl_export FILE [OUT_FOLDER]\n");
    return 2;
  }
  // Fixes the decimal point for the fprintf baseline and for the JSON line.
  std::setlocale(LC_ALL, "C");
  GLOBAL::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  // Declared before the model, so the scope ends only after the model has been destroyed.
  UTIL::GlobalObjectsScope globals;
  GLOBAL::GetProcessGlobal().Initialize({});
  const std::string file = argv[1];
  const std::string folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path().string();
  std::unique_ptr<STPIF::STPHelper> model;
  try {
    model.reset(STPIF::STPHelper::Open(CString(file.c_str()), nullptr, nullptr, nullptr));
  } catch (const CString& message) {
    std::fprintf(stderr, "stl_export: %s\n", CStringA(message).GetString());
    return 1;
  }
  const auto t0 = std::chrono::steady_clock::now();
  Results results;
  Lines lines;
  {
    // The inner block destroys the mesher before t1 is taken, so mesh_ms includes its teardown.
    // The results outlive it and are released separately below.
    LIBIFC::MesherIfcStepcode mesher(model.get(), true, &lines, nullptr);
    results = mesher.CreateMeshInstances({});
  }
  const auto t1 = std::chrono::steady_clock::now();
  // Collecting happens after t1 and is not part of mesh_ms. The points are copies, which is why
  // the mesher's results can be deleted on the next line.
  const STL::Solid solid(L"TEST", Collect(results));
  LIBIFC::DeleteMesherResults(results);
  // The baselines read the solid's own vertices, so all four writers work on the same triangles.
  const std::vector<GE3D::Point3d>& v = solid.m_vertices;
  // One path serves all four measurements in turn, since MedianMbs removes the file when it is
  // done.
  const std::string bin = folder + "/stl_export_bench.stl";
  std::uintmax_t binBytes = 0, asciiBytes = 0, ignored = 0;
  const double binRate = MedianMbs(
      bin, [&] { STL::FileReadWriterStlBinary::Write(CString(bin.c_str()), &solid, nullptr); }, binBytes);
  // The baseline's rate is computed from the size of its own file; that size is not reported.
  const double baseBinRate = MedianMbs(
      bin, [&] { BaselineBinary(bin, v); }, ignored);
  const double asciiRate = MedianMbs(
      bin, [&] { STL::FileReadWriterStlAscii::Write(CString(bin.c_str()), &solid, nullptr); }, asciiBytes);
  const double baseAsciiRate = MedianMbs(
      bin, [&] { BaselineAscii(bin, v); }, ignored);
  std::printf(
      "{\"tool\":\"stl_export\",\"file\":\"%s\",\"triangles\":%zu,\"bin_bytes\":%ju,\"ascii_bytes\":%ju,"
      "\"mesh_ms\":%.1f,\"bin_mb_s\":%.1f,\"base_bin_mb_s\":%.1f,\"ascii_mb_s\":%.1f,\"base_ascii_mb_s\":%.1f,"
      "\"rss_mb\":%ld}\n",
      file.c_str(), solid.TriangleCount(), binBytes, asciiBytes, BENCH::Ms(t0, t1), binRate, baseBinRate, asciiRate,
      baseAsciiRate, BENCH::PeakRssMb());
  return 0;
}
