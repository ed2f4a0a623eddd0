// Test support of the STL files: a private folder, file bytes, a scripted progress sink and a few solids.
#pragma once

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibFile3d/StlSolid.h"
#include "LibPlatform/CString.h"

namespace STLTEST {

// A folder made by mkdtemp for the life of the object, removed with its content afterwards.
class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrel-stl-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), pattern);
    m_path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Native(const std::string& name) const { return m_path + "/" + name; }
  CString Path(const std::string& name) const { return CString(Native(name).c_str()); }
  // The names of the folder's entries (a temporary file left behind shows here).
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(m_path)) names.push_back(e.path().filename().string());
    return names;
  }

 private:
  std::string m_path;
};

// What the command writes to its standard output.
inline std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof(buf), pipe)) > 0) out.append(buf, n);
  ::pclose(pipe);
  return out;
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

inline std::string DataFile(const char* name) { return std::string(KESTREL_TEST_DATA_DIR) + "/" + name; }

// Switches the whole process (C and C++ locales) to German, where the decimal separator is a comma.
class GermanLocale {
 public:
  GermanLocale() {
    m_ok = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (m_ok) {
      try {
        m_previous = std::locale::global(std::locale("de_DE.UTF-8"));
      } catch (const std::runtime_error&) {
        m_ok = false;
      }
    }
  }
  ~GermanLocale() {
    std::setlocale(LC_ALL, "C");
    std::locale::global(m_previous);
  }
  bool Ok() const { return m_ok; }

 private:
  bool m_ok = false;
  std::locale m_previous = std::locale::classic();
};

// A sink that records what it is told and sets its flag once the given number of positions was reported.
class ScriptedSink : public UTIL::ProgressBarIF1 {
 public:
  explicit ScriptedSink(int cancelAfter = -1) : m_cancelAfter(cancelAfter) {}
  void ProgressBarIF1_SetPos(double& fraction) override {
    m_positions.push_back(fraction);
    if (m_cancelAfter >= 0 && static_cast<int>(m_positions.size()) > m_cancelAfter) m_flag = true;
  }
  void ProgressBarIF1_SetMessage(const CString& text) override { m_messages.push_back(text); }
  bool ProgressBarIF1_IsFlagSet() override { return m_flag; }
  void ProgressBarIF1_SetFlag() override { m_flag = true; }

  int m_cancelAfter;
  bool m_flag = false;
  std::vector<double> m_positions;
  std::vector<CString> m_messages;
};

// The unit triangle (0,0,0), (1,0,0), (0,1,0): normal (0, 0, 1).
inline std::vector<GE3D::Point3d> UnitTriangle() { return {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}; }

// A closed box from the origin to (a, b, c): 12 triangles, every normal pointing out.
inline std::vector<GE3D::Point3d> Box(double a, double b, double c) {
  const GE3D::Point3d p[8] = {{0, 0, 0}, {a, 0, 0}, {a, b, 0}, {0, b, 0}, {0, 0, c}, {a, 0, c}, {a, b, c}, {0, b, c}};
  const int quads[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  std::vector<GE3D::Point3d> v;
  for (const auto& q : quads) {
    for (int i : {q[0], q[1], q[2], q[0], q[2], q[3]}) v.push_back(p[i]);
  }
  return v;
}

}  // namespace STLTEST
