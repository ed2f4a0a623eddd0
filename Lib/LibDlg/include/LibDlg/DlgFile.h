// The one file dialog of the program: a caller names the kinds of file it takes and a key of its own; the dialog
// offers their filters in the current language, starts in the folder and with the kind last used under that key,
// completes a save name typed without extension as the selected filter gives it (asking before an existing file of
// the completed name is replaced), and remembers folder and kind for the next time.
#pragma once

#include <functional>
#include <vector>

#include "LibPlatform/CString.h"
#include "LibPlatform/Prompt.h"

namespace DLG {

class DlgFile {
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

  // The key (null: empty) names the remembered values "<key>DefFilter" and "<key>Folder" of the settings section
  // "DlgFileFileFilter". A kind outside 0 to 20 fails the assertion "FALSE" when the dialog is asked for.
  // firstKind is the kind offered first while nothing is remembered under the key: All files unless the caller
  // (an export of one kind of file) names its own.
  DlgFile(std::vector<int> kinds, const wchar_t* key, int firstKind = FILE_ALL);
  virtual ~DlgFile();
  DlgFile(const DlgFile&) = delete;
  DlgFile& operator=(const DlgFile&) = delete;

  // On entry the path holds the name to propose (a name with a folder starts there); true and the chosen full
  // path when the user confirmed, false (path and remembered values unchanged) when cancelled. Through the
  // prompt service (PLATFORM::AskFileName).
  bool GetFileNameSub(bool open, CString& path);
  // The other files a save under a name also writes (an OBJ file's material file). The save dialog treats them as
  // the name itself: a read-only one keeps the question open, an existing one is replaced only when the user says
  // so (No keeps the question open too).
  void SetCompanions(std::function<std::vector<CString>(const CString& path)> companions) {
    m_companions = std::move(companions);
  }

  // The kinds in their present order: the remembered kind first after a use.
  const std::vector<int>& GetKinds() const { return m_kinds; }
  // The kind whose extensions include the path's (ignoring case); FILE_ALL for any other or none.
  static FILE_ KindOfPath(const CString& path);
  // The extension a name of the kind gets (".ifc"; ".all" for FILE_ALL, never used).
  static CString TableExtension(int kind);
  // The extension (without its dot) that the filter of the given index gives a save name typed without one: the
  // filter's first pattern "*.ext"; empty for "*.*", an index outside the filter, or none (kNoFilter).
  static CString ExtensionOfFilter(const CString& filter, int index);
  // The extension (without its dot) a confirmed save name gets, decided in one place for every save dialog: none
  // when the name has one of its own; else the selected filter's (filterIndex, or PLATFORM::FileNameQuestion::
  // kNoFilter when the dialog had none selected), or the question's default extension when that filter gives none
  // or no filter was selected. Empty: the name stays as it is.
  static CString ExtensionOfSaveName(const CString& path, int filterIndex, const PLATFORM::FileNameQuestion& question);

 private:
  // Completes a save name typed without extension and asks before an existing completed file is replaced. A name
  // that can be no save's target (MFC::MFCDoc::DescribeUnfitTarget: an extension alone, a folder) is refused with
  // a message naming it, and the question stays open.
  bool AcceptSaveName(CString& path, int filterIndex, const PLATFORM::FileNameQuestion& question) const;

  std::vector<int> m_kinds;
  CString m_key;
  int m_firstKind;
  std::function<std::vector<CString>(const CString& path)> m_companions;
};

}  // namespace DLG
