// File and path operations used throughout the system. Paths are '/'-separated; a folder text ends in '/'.
#pragma once

#include <map>
#include <vector>

#include "LibPlatform/CString.h"

namespace UTIL {

class FileHelper {
 public:
  // The path of a file operation that failed.
  class FileHelperExceptionA {
   public:
    explicit FileHelperExceptionA(CString path) : m_path(std::move(path)) {}
    virtual ~FileHelperExceptionA() = default;
    CString m_path;
  };
  // Thrown as a pointer by DeleteFile; the catcher deletes it.
  class FileHelperExceptionDeleteFile : public FileHelperExceptionA {
   public:
    using FileHelperExceptionA::FileHelperExceptionA;
    virtual CString GetMessageText() const;
  };

  // True unless the path does not exist (a path that exists but cannot be read counts as existing).
  static bool IsFileExist(const CString& path);
  // True when the path exists; otherwise throws the CString "There is no file or folder such as '1%s'.".
  static bool CheckFileExist(const CString& path);
  // Copies source to target. The source must exist (assertion); an existing target without overwrite throws
  // GE3D::Exception. The target is replaced in one step and gets the permissions, owner and group of the source
  // (a backup of a private file stays private and its user's), and a copy that fails throws GE3D::Exception, as
  // does a source that is no regular file (a pipe is never waited on).
  static void Copy(const CString& source, const CString& target, bool overwrite);
  // Deletes a file; a failure throws a new FileHelperExceptionDeleteFile by pointer.
  static void DeleteFile(const CString& path);
  // Appends the file's lines (line ends dropped) to lines. The file must exist (assertion).
  static void ReadAll(const CString& path, std::vector<CStringA>& lines);
  // Creates a new, empty, private temporary file with a unique name and returns its path.
  static CString GetTempFileName();
  static CString GetModuleFileName();
  static CString GetModuleFolder();
  static CString GetExt(const CString& path);
  static CString GetFileTitle(const CString& path);
  static CString GetFileName(const CString& path);
  static CString GetFolder(const CString& path);
  // Entries of the pattern's folder that match its name part ('*' and '?'; "*.*" matches every name,
  // "." and ".." included), as folder + name, sorted by name.
  static std::vector<CString> FindFiles(const CString& pattern);
  // The numbered backup copies "<name>.<number>~" beside the file path names (its links followed), by number; a
  // name too long for that is fitted (PLATFORM::FitName: its start and a mark of the whole name).
  static std::map<int, CString> GetBackupFiles(const CString& path);
  // Keeps the file path names (its links followed) as the next numbered backup "<file>.<number>~" beside it, one
  // above the highest there, with the file's permissions, owner and group: a second name of the file (made at once,
  // PLATFORM::LinkFile), or a copy where the file system makes none; returns the backup's path and gives the
  // backups that were there before in older. Throws GE3D::Exception when no backup could be made.
  static CString MakeBackup(const CString& path, std::map<int, CString>* older = nullptr);
  // Creates every missing folder of the chain; true when the whole path is a folder afterwards.
  static bool CreateFolders(const CString& path);
  // The settings file used when the settings are kept in a file: in the application's configuration folder,
  // named after the executable.
  static CString GetIniFilePath();
};

// Local time as "%a %b %d %H:%M:%S %Y" (English names), from seconds since 1970.
CString FormatTime(long long time);

}  // namespace UTIL
