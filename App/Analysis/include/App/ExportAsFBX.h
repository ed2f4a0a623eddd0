// The FBX export: the shown elements written by the OBJ export into a private temporary folder, then converted by
// our own FBX writer into a binary or ASCII FBX file. The conversion keeps the steps, failures and diagnostic lines
// (on standard output) of a converter over an FBX library: import of the OBJ file, the writer looked up by its
// description, the exporter opened on the target, the export.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "App/ExportAsOBJ.h"
#include "LibFile3d/FileObj.h"

// Converts the OBJ file (with the material files it names) into the FBX file: the binary writer ("FBX binary
// (*.fbx)") or the ASCII one ("FBX ascii (*.fbx)"). Failures: GE3D::Exception "Call to LoadScene() failed.\n",
// "<description>:\tCall to FbxExporter::Initialize() failed.\n" (followed by the system's reason) or "Call to
// FbxExporter::Export() failed.\n"; a cancel through the sink (every 500 triangles) is VelaExceptionCanceled. The
// target is replaced only when the whole file is written.
VELA_EXPORT void ConvertObjToFbx(const CString& objPath, const CString& fbxPath, bool binary,
                                 UTIL::ProgressBarIF1* progress = nullptr);

// Reads the OBJ file at the path (UTF-8) into the scene; false, with the reader's error on standard output, when
// the file cannot be read.
VELA_EXPORT bool LoadScene(OBJ2::ObjScene& scene, const std::string& path);

// Makes the OBJ export that writes the temporary OBJ file at the given path.
using MakeObjExport = std::function<std::unique_ptr<ExportAsOBJ>(const CString& objPath)>;

// The whole FBX export to fbxPath: a private folder (mkdtemp under tempRoot, or else $XDG_RUNTIME_DIR, $TMPDIR or
// /tmp) takes the OBJ export's files, the conversion writes the FBX file, and the folder is removed however it
// ends (success, failure, cancel). Without make, a plain ExportAsOBJ.
VELA_EXPORT void ExportAsFBX(const CString& fbxPath, bool binary, const MakeObjExport& make = {},
                             const CString& tempRoot = CString());
