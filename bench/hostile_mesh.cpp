// Hostile geometry, written here and meshed whole, one case per child process: for each case one JSON line with
// case, size, mesh_ms (CreateMeshInstances over the whole model), mesh_cpu_ms (the processor time of all the
// child's threads over the same span: on a loaded machine the figure to compare), rss_mb (the child's peak),
// products, products_meshed, errors and timed_out (the child was stopped after the time limit; its figures are then the
// limit and what the parent knows). Every model is a good wall beside the hostile part.
//   hostile_mesh [--small] [--timeout SECONDS] [--case NAME] [--cancel-after MS]
// --small: sizes for a smoke run (a few seconds in all).
// --cancel-after: the run's cancel flag is set MS after the meshing starts, as the status bar's Cancel sets it
// through the program's progress relay; the line adds cancel_ms (from the flag to the end of the run; null when the
// run ended first) and busy_after_ms (the processor time the child used in the second after the run ended: its
// workers idle, it is near 0).

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BenchClock.h"
#include "Lib3d/Util/GlobalObjects.h"
#include "Lib3d/Util/Logger.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/ProcessGlobal.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibIFC/MesherRunSummary.h"
#include "LibOpenCascade/KernelOutput.h"
#include "LibOpenCascade/ProcessMemory.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/STPHelper.h"

namespace {

// A placement, a context, a rectangle profile (#10) and a good wall (#20) with its body (#11).
constexpr const char* kHead = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION(('hostile'),'2;1');
FILE_NAME('hostile.ifc','2026-01-01T00:00:00',(''),(''),'','','');
FILE_SCHEMA(('IFC2X3'));
ENDSEC;
DATA;
#1=IFCCARTESIANPOINT((0.,0.,0.));
#2=IFCDIRECTION((0.,0.,1.));
#4=IFCAXIS2PLACEMENT3D(#1,$,$);
#5=IFCGEOMETRICREPRESENTATIONCONTEXT($,'Model',3,1.E-05,#4,$);
#7=IFCCARTESIANPOINT((0.,0.));
#8=IFCAXIS2PLACEMENT2D(#7,$);
#10=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,2.,1.);
#11=IFCEXTRUDEDAREASOLID(#10,#4,#2,3.);
#20=IFCWALL('wall1',$,'Good wall',$,$,$,#22,$);
#22=IFCPRODUCTDEFINITIONSHAPE($,$,(#25));
#25=IFCSHAPEREPRESENTATION(#5,'Body','SweptSolid',(#11));
)";
constexpr const char* kTail = "ENDSEC;\nEND-ISO-10303-21;\n";

std::string Id(long n) { return "#" + std::to_string(n); }

// A second wall (#30) whose body lists the items.
std::string WallOf(const std::string& items) {
  return "#30=IFCWALL('wall2',$,'Hostile wall',$,$,$,#32,$);\n#32=IFCPRODUCTDEFINITIONSHAPE($,$,(#33));\n"
         "#33=IFCSHAPEREPRESENTATION(#5,'Body','SweptSolid',(" +
         items + "));\n";
}

std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.9g", value);
  std::string s(text);
  if (s.find_first_of(".eE") == std::string::npos) s += ".";
  return s;
}

// A chain of differences n deep: a long block less a small block at each level.
std::string DeepBooleans(long n) {
  std::string data =
      "#90=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,100000.,1.);\n#91=IFCEXTRUDEDAREASOLID(#90,#4,#2,3.);\n"
      "#92=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,0.5,2.);\n";
  std::string previous = "#91";
  for (long k = 0; k < n; ++k) {
    const long base = 1000 + 4 * k;
    data += Id(base) + "=IFCCARTESIANPOINT((" + Number(-45000.0 + 2.0 * static_cast<double>(k)) + ",0.,-1.));\n" +
            Id(base + 1) + "=IFCAXIS2PLACEMENT3D(" + Id(base) + ",$,$);\n" + Id(base + 2) +
            "=IFCEXTRUDEDAREASOLID(#92," + Id(base + 1) + ",#2,5.);\n" + Id(base + 3) +
            "=IFCBOOLEANRESULT(.DIFFERENCE.," + previous + "," + Id(base + 2) + ");\n";
    previous = Id(base + 3);
  }
  return data + WallOf(previous);
}

// n points on a circle of radius 1000 (2D), as a polyline closed on its first point; ids from first.
std::string CirclePolyline(long n, long first, bool threeD) {
  std::string data;
  std::string list;
  for (long k = 0; k < n; ++k) {
    const double angle = 2.0 * M_PI * static_cast<double>(k) / static_cast<double>(n);
    data += Id(first + k) + "=IFCCARTESIANPOINT((" + Number(1000.0 * std::cos(angle)) + "," +
            Number(1000.0 * std::sin(angle)) + (threeD ? ",0." : "") + "));\n";
    list += (k == 0 ? "" : ",") + Id(first + k);
  }
  data += "#99=IFCPOLYLINE((" + list + "," + Id(first) + "));\n";
  return data;
}

// A profile of n corners extruded.
std::string PolylineProfile(long n) {
  return CirclePolyline(n, 1000, false) +
         "#98=IFCARBITRARYCLOSEDPROFILEDEF(.AREA.,$,#99);\n#97=IFCEXTRUDEDAREASOLID(#98,#4,#2,3.);\n" + WallOf("#97");
}

// A swept disk along a directrix of n points.
std::string PolylineDirectrix(long n) {
  return CirclePolyline(n, 1000, true) + "#97=IFCSWEPTDISKSOLID(#99,10.,$,$,$);\n" + WallOf("#97");
}

// A face listing its one bound n times.
std::string RepeatedBound(long n) {
  std::string bounds;
  for (long k = 0; k < n; ++k) bounds += k == 0 ? "#63" : ",#63";
  return "#51=IFCCARTESIANPOINT((0.,0.,0.));\n#52=IFCCARTESIANPOINT((1.,0.,0.));\n#53=IFCCARTESIANPOINT((1.,1.,0.));\n"
         "#62=IFCPOLYLOOP((#51,#52,#53));\n#63=IFCFACEOUTERBOUND(#62,.T.);\n#64=IFCFACE((" +
         bounds + "));\n#65=IFCCLOSEDSHELL((#64));\n#40=IFCFACETEDBREP(#65);\n" + WallOf("#40");
}

// An opening in the good wall whose body lists items: its one item n times, or n distinct items of one shape.
std::string OpeningItems(long n, bool distinct) {
  std::string data = "#70=IFCRECTANGLEPROFILEDEF(.AREA.,$,#8,0.5,0.5);\n#71=IFCEXTRUDEDAREASOLID(#70,#4,#2,5.);\n";
  std::string items;
  for (long k = 0; k < n; ++k) {
    if (distinct && k > 0) data += Id(1000 + k) + "=IFCEXTRUDEDAREASOLID(#70,#4,#2,5.);\n";
    items += (k == 0 ? "" : ",") + (distinct && k > 0 ? Id(1000 + k) : std::string("#71"));
  }
  return data +
         "#72=IFCOPENINGELEMENT('o',$,'Opening',$,$,$,#73,$);\n#73=IFCPRODUCTDEFINITIONSHAPE($,$,(#74));\n"
         "#74=IFCSHAPEREPRESENTATION(#5,'Body','SweptSolid',(" +
         items + "));\n#75=IFCRELVOIDSELEMENT('r',$,$,$,#20,#72);\n";
}

// A swept disk of the radius along a directrix 20 long.
std::string HugeSweptDisk(long radius) {
  return "#51=IFCCARTESIANPOINT((0.,0.,20.));\n#52=IFCPOLYLINE((#1,#51));\n#40=IFCSWEPTDISKSOLID(#52," +
         Number(static_cast<double>(radius)) + ",$,$,$);\n" + WallOf("#40");
}

struct Case {
  const char* name;
  long size;
  long smallSize;
  std::function<std::string(long)> make;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases{
      {"deep_booleans", 10000, 20, DeepBooleans},
      {"polyline_profile", 100000, 5000, PolylineProfile},
      {"polyline_directrix", 100000, 50, PolylineDirectrix},
      {"repeated_bound", 1000, 1000, RepeatedBound},
      {"repeated_opening_item", 1000, 1000, [](long n) { return OpeningItems(n, false); }},
      {"coincident_opening_items", 1000, 200, [](long n) { return OpeningItems(n, true); }},
      {"huge_swept_disk", 1000000, 1000000, HugeSweptDisk},
  };
  return cases;
}

// A progress sink whose flag a timer sets after the given time (the program's relay hands the status bar's Cancel
// to the mesher's workers as such a flag). Stops its timer when destroyed.
class CancelAfter : public UTIL::ProgressBarIF1 {
 public:
  explicit CancelAfter(double ms)
      : m_timer([this, ms] {
          std::unique_lock<std::mutex> lock(m_mutex);
          if (m_wake.wait_for(lock, std::chrono::duration<double, std::milli>(ms), [this] { return m_stop; })) return;
          m_at = std::chrono::steady_clock::now();
          m_flag = true;
        }) {}
  ~CancelAfter() override {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_stop = true;
    }
    m_wake.notify_all();
    m_timer.join();
  }
  void ProgressBarIF1_SetPos(double&) override {}
  void ProgressBarIF1_SetMessage(const CString&) override {}
  bool ProgressBarIF1_IsFlagSet() override { return m_flag.load(std::memory_order_acquire); }
  void ProgressBarIF1_SetFlag() override { m_flag = true; }
  // When the flag was set by the timer; empty when it was not.
  std::optional<std::chrono::steady_clock::time_point> SetAt() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_flag ? m_at : std::nullopt;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_stop = false;
  std::atomic<bool> m_flag{false};
  std::optional<std::chrono::steady_clock::time_point> m_at;
  std::thread m_timer;
};

// The processor time the process has used, in ms.
double CpuMs() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return 1000.0 * (static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)) +
         (static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec)) / 1000.0;
}

class Lines : public UTIL::LoggerIF {
 public:
  void LoggerIF_Log(const CString& message) override { m_lines.push_back(message); }
  std::vector<CString> m_lines;
};

// The child: writes, opens and meshes the model, prints its line.
[[noreturn]] void RunCase(const Case& c, long size, const std::filesystem::path& file, double cancelAfterMs) {
  LIBOPENCASCADE::SetUpProcessMemory();
  LIBOPENCASCADE::SilenceKernelOutput();
  std::ofstream(file) << kHead << c.make(size) << kTail;
  GLOBAL::JoinGlobalObjects(UTIL::GlobalObjects::Get());
  UTIL::GlobalObjectsScope globals;
  GLOBAL::GetProcessGlobal().Initialize({});
  std::unique_ptr<STPIF::STPHelper> document;
  try {
    document.reset(STPIF::STPHelper::Open(CString(file.c_str()), nullptr, nullptr, nullptr));
  } catch (const CString& message) {
    std::fprintf(stderr, "hostile_mesh: %s: %s\n", c.name, CStringA(message).GetString());
    std::quick_exit(1);
  }
  Lines lines;
  std::optional<CancelAfter> cancel;
  const auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = CpuMs();
  if (cancelAfterMs >= 0.0) cancel.emplace(cancelAfterMs);
  LIBIFC::MesherIfcStepcode mesher(document.get(), true, &lines, cancel ? &*cancel : nullptr);
  std::vector<LIBIFC::MesherIfcStepcodeResultA*> records = mesher.CreateMeshInstances({});
  const auto t1 = std::chrono::steady_clock::now();
  const double meshCpuMs = CpuMs() - cpu0;
  std::string cancelled;
  if (cancel) {
    const std::optional<std::chrono::steady_clock::time_point> at = cancel->SetAt();
    const double before = CpuMs();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    char text[96];
    std::snprintf(text, sizeof text, ",\"cancel_ms\":%s,\"busy_after_ms\":%.0f",
                  at ? std::to_string(static_cast<long>(BENCH::Ms(*at, t1))).c_str() : "null", CpuMs() - before);
    cancelled = text;
  }
  const LIBIFC::MesherRunSummary summary = LIBIFC::SummarizeMesherRun(*document, records, lines.m_lines);
  std::printf(
      "{\"tool\":\"hostile_mesh\",\"case\":\"%s\",\"size\":%ld,\"mesh_ms\":%.1f,\"mesh_cpu_ms\":%.0f,\"rss_mb\":%ld,"
      "\"products\":%zu,\"products_meshed\":%zu,\"errors\":%zu,\"timed_out\":false%s}\n",
      c.name, size, BENCH::Ms(t0, t1), meshCpuMs, BENCH::PeakRssMb(), summary.products, summary.productsMeshed,
      summary.errors, cancelled.c_str());
  std::fflush(stdout);
  std::quick_exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  bool small = false;
  double timeout = 60.0;
  double cancelAfterMs = -1.0;
  const char* only = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--small") == 0) {
      small = true;
    } else if (std::strcmp(argv[i], "--timeout") == 0 && i + 1 < argc) {
      timeout = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--case") == 0 && i + 1 < argc) {
      only = argv[++i];
    } else if (std::strcmp(argv[i], "--cancel-after") == 0 && i + 1 < argc) {
      cancelAfterMs = std::atof(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: hostile_mesh [--small] [--timeout SECONDS] [--case NAME] [--cancel-after MS]\n");
      return 2;
    }
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("kestrel-hostile-mesh-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  int failures = 0;
  for (const Case& c : Cases()) {
    if (only != nullptr && std::strcmp(only, c.name) != 0) continue;
    const long size = small ? c.smallSize : c.size;
    const std::filesystem::path file = folder / (std::string(c.name) + ".ifc");
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child < 0) return 1;
    if (child == 0) RunCase(c, size, file, cancelAfterMs);
    int status = 0;
    bool timedOut = false;
    while (::waitpid(child, &status, WNOHANG) == 0) {
      if (BENCH::Ms(start, std::chrono::steady_clock::now()) > timeout * 1000.0) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        timedOut = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (timedOut) {
      rusage usage{};
      ::getrusage(RUSAGE_CHILDREN, &usage);
      std::printf(
          "{\"tool\":\"hostile_mesh\",\"case\":\"%s\",\"size\":%ld,\"mesh_ms\":%.1f,\"mesh_cpu_ms\":null,\"rss_mb\":%"
          "ld,"
          "\"products\":2,\"products_meshed\":0,\"errors\":0,\"timed_out\":true}\n",
          c.name, size, timeout * 1000.0, usage.ru_maxrss / 1024);
      ++failures;
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "hostile_mesh: the case %s ended with status %d\n", c.name, status);
      ++failures;
    }
    std::filesystem::remove(file);
  }
  std::filesystem::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
