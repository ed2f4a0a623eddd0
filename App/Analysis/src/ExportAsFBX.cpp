// The FBX export: the OBJ export into a private folder, then our own FBX writer.
#include "App/ExportAsFBX.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "App/VelaException.h"
#include "App/VelaLongTask.h"
#include "Lib3d/Base/Exception.h"
#include "LibFile3d/FileFbx.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/TextConv.h"

namespace {

std::string Utf8(const CString& text) { return PLATFORM::WideToUtf8(text.View()); }

// Takes the raw result of getenv, so null and empty are answered with false before stat is called.
// stat follows symbolic links, so a link to a folder counts as one.
bool IsFolder(const char* path) {
  struct stat st {};
  return path && *path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder only this process uses, removed with its content when the export ends.
class PrivateFolder {
 public:
  // A root given by the caller is used without a check that it exists; a bad one shows up as the
  // mkdtemp failure below. With no root, the first of the two variables that names an existing
  // folder wins, then /tmp.
  explicit PrivateFolder(const CString& root) {
    std::string base = root.IsEmpty() ? std::string() : PLATFORM::ToNativePath(root);
    if (base.empty()) {
      for (const char* name : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(name);
        if (IsFolder(value)) {
          base = value;
          break;
        }
      }
    }
    if (base.empty()) base = "/tmp";
    std::string pattern = (std::filesystem::path(base) / "kestrel-fbx-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X characters in place, so the pattern must be a
    // writable string, and it holds the real path only after the call.
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw GE3D::Exception(
          PLATFORM::DescribeSystemError(L"Cannot make a temporary folder in", PLATFORM::FromNativePath(base), errno));
    }
    m_path = pattern;
  }
  ~PrivateFolder() {
    // The error_code overload reports a failed removal without throwing, which matters because
    // this destructor also runs while an exception unwinds.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  // A copy would remove the same folder a second time, possibly while the other object still uses
  // it.
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  CString File(const char* name) const { return PLATFORM::FromNativePath(m_path + "/" + name); }

 private:
  std::string m_path;
};

// Position 0 and the empty message when the conversion ends, whichever way it ends.
struct ClearProgress {
  UTIL::ProgressBar1 bar;
  ~ClearProgress() { bar.Clear(); }
};

}  // namespace

// Turns only GE3D::Exception into false, after printing its message; other exceptions pass through
// to the caller.
bool LoadScene(OBJ2::ObjScene& scene, const std::string& path) {
  try {
    scene = OBJ2::ReadObjScene(PLATFORM::FromNativePath(path));
  } catch (const GE3D::Exception& e) {
    std::printf("Call to FbxImporter::Initialize() failed.\n");
    std::printf("Error returned: %s\n\n", Utf8(e.GetMessage()).c_str());
    return false;
  }
  std::printf("FBX file format version for this FBX SDK is %d.%d.%d\n", 7, 4, 0);
  return true;
}

void ConvertObjToFbx(const CString& objPath, const CString& fbxPath, bool binary, UTIL::ProgressBarIF1* progress) {
  std::printf("%s version %s\n", FBX::kWriterName, FBX::kWriterVersion);
  OBJ2::ObjScene scene;
  if (!LoadScene(scene, PLATFORM::ToNativePath(objPath))) throw GE3D::Exception(L"Call to LoadScene() failed.\n");

  const char* description = binary ? "FBX binary (*.fbx)" : "FBX ascii (*.fbx)";
  FBX::Form form = FBX::Form::Binary;
  FBX::FindWriterByDescription(description, form);
  std::unique_ptr<FBX::SceneWriter> exporter;
  try {
    exporter = std::make_unique<FBX::SceneWriter>(fbxPath, form);
  } catch (const GE3D::Exception& e) {
    CString text;
    text.Format(L"%s:\tCall to FbxExporter::Initialize() failed.\n", CString(description).GetString());
    throw GE3D::Exception(text + e.GetMessage());
  }
  // Declared after the exporter, so on every exit the bar is cleared before the exporter is
  // destroyed.
  ClearProgress clear{UTIL::ProgressBar1(progress)};
  bool written = false;
  try {
    written = exporter->Export(scene, progress);
  } catch (const GE3D::Exception& e) {
    throw GE3D::Exception(CString(L"Call to FbxExporter::Export() failed.\n") + e.GetMessage());
  }
  // Failures arrive as exceptions, so a plain false is taken as the user's cancel.
  if (!written) throw VelaExceptionCanceled();
  std::printf("Program Success!\n");
  std::fflush(stdout);
}

void ExportAsFBX(const CString& fbxPath, bool binary, const MakeObjExport& make, const CString& tempRoot) {
  // The OBJ export and the conversion, one long task: the status bar's Cancel (or the quit's) stops it in either.
  VelaLongTask task(L"export", L"Export: " + fbxPath);
  task.Step(0.0);
  // Must outlive both steps: the conversion reads the OBJ file from here, and the destructor
  // removes it on success, failure or cancel.
  const PrivateFolder folder(tempRoot);
  const CString objPath = folder.File("export.obj");
  // Without a factory the plain exporter is used; its preset file name keeps GetOutputFileName
  // from opening the dialog.
  const std::unique_ptr<ExportAsOBJ> exporter = make ? make(objPath) : std::make_unique<ExportAsOBJ>(objPath);
  exporter->Execute();
  task.Step(0.5);
  ConvertObjToFbx(objPath, fbxPath, binary, exporter->m_pProgressBar);
  task.Step(1.0);
}
