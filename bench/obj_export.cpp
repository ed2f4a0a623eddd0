// The OBJ export against a minimal writer of the same lines, and the FBX conversions of its files. Opens a model as
// the application does (a document without windows), runs the OBJ export once with every element counted as
// shown (the model meshed whole, the triangles, normals and colours collected), then times, three times each and
// taking the median: the export's writing of the OBJ file and its MTL file; a baseline writing the same lines with
// fprintf in the C locale (each file flushed, synced and closed); and the conversion of the OBJ file into a binary
// and an ASCII FBX file. The rates count the bytes of both files. Prints one JSON line: file, triangles, obj_bytes
// (the OBJ file alone), obj_mb_s, base_mb_s, fbx_bin_ms, fbx_ascii_ms, rss_mb.
//   obj_export FILE [OUT_FOLDER]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "App/ExportAsFBX.h"
#include "App/ExportAsOBJ.h"
#include "App/VelaException.h"
#include "App/VelaTestContext.h"
#include "BenchClock.h"
#include "Lib3d/Base/Exception.h"
#include "LibFile3d/FileObj.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/TextConv.h"

namespace {

namespace fs = std::filesystem;

// The export with every element shown and a fixed header; its writing timed on demand.
class BenchExport : public ExportAsOBJ {
 public:
  explicit BenchExport(const CString& path) : ExportAsOBJ(path) {}
  bool IsShownInMainView(STPIF::Instance*) override { return true; }
  std::string GetHeader() override { return "# obj_export\n#\n"; }
};

void Close(FILE* f) {
  std::fflush(f);
  ::fsync(fileno(f));
  std::fclose(f);
}

// The lines the export wrote, read back, written again with fprintf: the OBJ file, then its material file.
void Baseline(const std::string& objPath, const std::string& mtlPath, const OBJ2::ObjScene& scene) {
  FILE* f = std::fopen(objPath.c_str(), "wb");
  std::fprintf(f, "# obj_export\r\n#\r\n#\r\n");
  for (const std::string& lib : scene.mtllibs) std::fprintf(f, "mtllib %s \r\n", lib.c_str());
  std::fprintf(f, "g \r\n");
  for (std::size_t i = 0; i + 2 < scene.v.size(); i += 3)
    std::fprintf(f, "%s %f %f %f\r\n", "v", scene.v[i], scene.v[i + 1], scene.v[i + 2]);
  for (std::size_t i = 0; i + 2 < scene.vn.size(); i += 3)
    std::fprintf(f, "%s %f %f %f\r\n", "vn", scene.vn[i], scene.vn[i + 1], scene.vn[i + 2]);
  for (const OBJ2::ObjScene::Group& g : scene.groups) {
    std::fprintf(f, "g %s\r\n", g.name.c_str());
    if (!g.material.empty()) std::fprintf(f, "usemtl %s\r\n", g.material.c_str());
    for (std::size_t j = 0; j + 2 < g.vIdx.size(); j += 3) {
      std::fprintf(f, "f %d//%d %d//%d %d//%d\r\n", g.vIdx[j] + 1, g.vnIdx[j] + 1, g.vIdx[j + 1] + 1,
                   g.vnIdx[j + 1] + 1, g.vIdx[j + 2] + 1, g.vnIdx[j + 2] + 1);
    }
  }
  Close(f);
  FILE* m = std::fopen(mtlPath.c_str(), "wb");
  std::fprintf(m, "# obj_export\r\n#\r\n");
  for (const OBJ2::MtlMaterial& material : scene.materials) {
    std::fprintf(m, "newmtl %s\r\n", PLATFORM::WideToUtf8(material.m_name.View()).c_str());
    std::fprintf(m, "Kd %f %f %f\r\n", material.m_red, material.m_green, material.m_blue);
    if (material.m_alpha < 0.99) std::fprintf(m, "d %f\r\n", material.m_alpha);
  }
  Close(m);
}

// The median of three timed runs, in milliseconds.
double MedianMs(const std::function<void()>& run) {
  std::vector<double> times;
  for (int i = 0; i < 3; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    run();
    times.push_back(BENCH::Ms(t0, std::chrono::steady_clock::now()));
  }
  std::sort(times.begin(), times.end());
  return times[1];
}

double MbPerS(std::uintmax_t bytes, double ms) { return ms > 0 ? static_cast<double>(bytes) / 1e6 / (ms / 1000.0) : 0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: obj_export FILE [OUT_FOLDER]\n");
    return 2;
  }
  const std::string file = fs::absolute(argv[1]).lexically_normal().string();
  const fs::path folder = fs::absolute(argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path());
  const std::string obj = (folder / "obj_export_bench.obj").string();
  const std::string mtl = (folder / "obj_export_bench.mtl").string();
  const std::string fbx = (folder / "obj_export_bench.fbx").string();
  VelaTestContext app;
  std::setlocale(LC_ALL, "C");  // the baseline's numbers; the export writes the C locale's whatever the locale
  if (!app.OpenDocument(PLATFORM::FromNativePath(file))) {
    std::fprintf(stderr, "obj_export: cannot open %s\n", file.c_str());
    return 1;
  }
  int status = 0;
  try {
    BenchExport exporter(PLATFORM::FromNativePath(obj));
    exporter.Execute();  // meshes, collects and writes once
    const double objMs = MedianMs([&] { exporter.WriteExportFile(); });
    const std::uintmax_t objBytes = fs::file_size(obj);
    const std::uintmax_t bytes = objBytes + fs::file_size(mtl);
    const OBJ2::ObjScene scene = OBJ2::ReadObjScene(PLATFORM::FromNativePath(obj));
    std::size_t triangles = 0;
    for (const OBJ2::ObjScene::Group& g : scene.groups) triangles += g.vIdx.size() / 3;
    const double baseMs = MedianMs([&] { Baseline(obj, mtl, scene); });
    const std::uintmax_t baseBytes = fs::file_size(obj) + fs::file_size(mtl);
    if (baseBytes != bytes) {
      std::fprintf(stderr, "obj_export: the baseline wrote %ju bytes, the export %ju\n", baseBytes, bytes);
      status = 1;
    }
    exporter.WriteExportFile();  // the export's own files for the conversions
    // The conversions print their diagnostic lines on standard output: kept off the JSON line.
    std::fflush(stdout);
    const int saved = ::dup(fileno(stdout));
    if (FILE* sink = std::fopen("/dev/null", "w")) {
      ::dup2(fileno(sink), fileno(stdout));
      std::fclose(sink);
    }
    const double binMs =
        MedianMs([&] { ConvertObjToFbx(PLATFORM::FromNativePath(obj), PLATFORM::FromNativePath(fbx), true); });
    const double asciiMs =
        MedianMs([&] { ConvertObjToFbx(PLATFORM::FromNativePath(obj), PLATFORM::FromNativePath(fbx), false); });
    std::fflush(stdout);
    if (saved >= 0) {
      ::dup2(saved, fileno(stdout));
      ::close(saved);
    }
    std::printf(
        "{\"tool\":\"obj_export\",\"file\":\"%s\",\"triangles\":%zu,\"obj_bytes\":%ju,\"obj_mb_s\":%.1f,"
        "\"base_mb_s\":%.1f,\"fbx_bin_ms\":%.1f,\"fbx_ascii_ms\":%.1f,\"rss_mb\":%ld}\n",
        file.c_str(), triangles, objBytes, MbPerS(bytes, objMs), MbPerS(baseBytes, baseMs), binMs, asciiMs,
        BENCH::PeakRssMb());
  } catch (const EXCEPTION::ExceptionA& e) {
    std::fprintf(stderr, "obj_export: %s\n", PLATFORM::WideToUtf8(e.GetMessage().View()).c_str());
    status = 1;
  }
  for (const std::string& path : {obj, mtl, fbx}) fs::remove(path);
  std::fflush(stdout);
  return status;
}
