// The file dialog of model files that the application and add-ins use: the kinds of file it offers, the folder
// and kind it remembers under a key of the caller's, and the extension it adds when the user typed none.
#pragma once

#include <memory>
#include <vector>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class VELA_EXPORT VelaDlgFile {
 public:
  // The kinds of file; each offers the filter of its message "GMSG_FILTER_<kind>".
  enum FILE_ {
    FILE_ALL = 0,
    FILE_JPEG,
    FILE_PNG,
    FILE_BMP,
    FILE_ICO,
    FILE_GIF,
    FILE_TIFF,
    FILE_WMF,
    FILE_EMF,
    FILE_X,
    FILE_VRML,
    FILE_STL,
    FILE_OBJ,
    FILE_DXF,
    FILE_DWG,
    FILE_IFC,
    FILE_STEP,
    FILE_MQO,
    FILE_DLL,
    FILE_FBX,
    FILE_CSV,
    FILE_COUNT
  };

  // The key names the settings ("<key>DefFilter", "<key>Folder" in the section "DlgFileFileFilter").
  VelaDlgFile(std::vector<FILE_> kinds, const CString& key);
  virtual ~VelaDlgFile();
  VelaDlgFile(const VelaDlgFile&) = delete;
  VelaDlgFile& operator=(const VelaDlgFile&) = delete;

  // On entry the path holds the name to propose; true and the chosen full path when the user confirmed, false
  // (path unchanged) when cancelled. The kind remembered last comes first, the dialog starts in the folder
  // remembered last; a name without extension gets the only kind's extension. Through the prompt service.
  bool GetOpenFileNameW(CString& path);
  bool GetSaveFileNameW(CString& path);

  // The kind whose extensions include the path's (ignoring case); FILE_ALL for any other.
  static FILE_ KindOfPath(const CString& path);

 private:
  bool GetFileNameSub(bool open, CString& path);

  std::vector<FILE_> m_kinds;
  CString m_key;
};
