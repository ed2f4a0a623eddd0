// The file dialog of model files that the application and add-ins use: the kinds of file it offers, the folder
// and kind it remembers under a key of the caller's, and the extension it adds when the user typed none. The
// dialog's logic is the dialog library's (DLG::DlgFile), which this exported wrapper owns.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "App/VelaExport.h"
#include "LibDlg/DlgFile.h"
#include "LibPlatform/CString.h"

class VELA_EXPORT VelaDlgFile {
 public:
  // The kinds of file, those of the dialog library's file dialog; each offers the filter of its message
  // "GMSG_FILTER_<kind>".
  using FILE_ = DLG::DlgFile::FILE_;
  using enum DLG::DlgFile::FILE_;

  // The key names the settings ("<key>DefFilter", "<key>Folder" in the section "DlgFileFileFilter"); firstKind is
  // offered first while nothing is remembered under the key.
  VelaDlgFile(std::vector<FILE_> kinds, const CString& key, FILE_ firstKind = FILE_ALL);
  virtual ~VelaDlgFile();
  VelaDlgFile(const VelaDlgFile&) = delete;
  VelaDlgFile& operator=(const VelaDlgFile&) = delete;

  // On entry the path holds the name to propose; true and the chosen full path when the user confirmed, false
  // (path unchanged) when cancelled. The kind remembered last comes first, the dialog starts in the folder
  // remembered last; a save name typed without extension gets the selected filter's, and the user confirms before
  // it replaces a file. Through the prompt service.
  bool GetOpenFileNameW(CString& path);
  bool GetSaveFileNameW(CString& path);
  // The other files a save under the chosen name also writes: asked about before they are replaced, as the
  // chosen file is (DLG::DlgFile::SetCompanions).
  void SetCompanions(std::function<std::vector<CString>(const CString& path)> companions) {
    m_dialog->SetCompanions(std::move(companions));
  }

  // The kind whose extensions include the path's (ignoring case); FILE_ALL for any other.
  static FILE_ KindOfPath(const CString& path);
  // The extension a name of the kind gets (".stl").
  static CString TableExtension(int kind) { return DLG::DlgFile::TableExtension(kind); }

 private:
  std::unique_ptr<DLG::DlgFile> m_dialog;
};
