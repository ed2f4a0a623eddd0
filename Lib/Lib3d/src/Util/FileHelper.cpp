// File and path operations used throughout the system.
#include "Lib3d/Util/FileHelper.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cwctype>
#include <fstream>

#include "Lib3d/Base/Assert.h"
#include "LibPlatform/Application.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"

namespace UTIL {

using PLATFORM::ToNativePath;

CString FileHelper::FileHelperExceptionDeleteFile::GetMessageText() const {
  CString text;
  text.Format(L"failed to delete [%s]", m_path);
  return text;
}

bool FileHelper::IsFileExist(const CString& path) {
  if (::access(ToNativePath(path).c_str(), F_OK) == 0) return true;
  return errno != ENOENT && errno != ENOTDIR;
}

bool FileHelper::CheckFileExist(const CString& path) {
  if (IsFileExist(path)) return true;
  CString text;
  text.Format(L"There is no file or folder such as '1%s'.", path);
  throw text;
}

void FileHelper::Copy(const CString& fileNameOrg, const CString& target, bool overwrite) {
  GE3D_ASSERT(FileHelper::IsFileExist(fileNameOrg));
  if (!overwrite && IsFileExist(target)) {
    CString text;
    text.Format(L"File exists already and can not overrite it.[%s]", target);
    throw GE3D::Exception(text);
  }
  try {
    // Never waits on a pipe named where the file was: only a regular file is copied.
    const int in = PLATFORM::OpenRegularFileToRead(fileNameOrg);
    struct Closer {
      int fd;
      ~Closer() { ::close(fd); }
    } closer{in};
    struct stat source {};
    if (::fstat(in, &source) != 0)
      throw PLATFORM::PlatformError(PLATFORM::DescribeSystemError(L"Cannot read", fileNameOrg, errno));
    PLATFORM::AtomicFileWriter writer(target);
    // A copy that may not replace a file never does, also when one is made while it is written.
    if (!overwrite) writer.Expect(PLATFORM::FileStamp{});
    // A copy (a backup above all) is as private as the file it copies, whatever the umask would give a new file,
    // and belongs to the same user and group where this process may say so.
    writer.SetMode(source.st_mode & 07777);
    writer.SetOwner(source.st_uid, source.st_gid);
    std::vector<char> buffer(1 << 16);
    for (;;) {
      const ssize_t n = ::read(in, buffer.data(), buffer.size());
      if (n < 0) {
        if (errno == EINTR) continue;
        throw PLATFORM::PlatformError(PLATFORM::DescribeSystemError(L"Cannot read", fileNameOrg, errno));
      }
      if (n == 0) break;
      writer.Write(std::string_view(buffer.data(), static_cast<size_t>(n)));
    }
    writer.Commit();
  } catch (const PLATFORM::PlatformError& e) {
    throw GE3D::Exception(e.Message());
  }
}

void FileHelper::DeleteFile(const CString& path) {
  if (::unlink(ToNativePath(path).c_str()) != 0) throw new FileHelperExceptionDeleteFile(path);
}

void FileHelper::ReadAll(const CString& fileName, std::vector<CStringA>& lines) {
  GE3D_ASSERT(FileHelper::IsFileExist(fileName));
  std::ifstream in(ToNativePath(fileName), std::ios::binary);
  if (!in) {
    CString text;
    text.Format(L"Cannot open the file.[%s]", fileName);
    throw GE3D::Exception(text);
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.emplace_back(std::move(line));
  }
  if (in.bad()) {
    CString text;
    text.Format(L"Cannot read the file.[%s]", fileName);
    throw GE3D::Exception(text);
  }
}

CString FileHelper::GetTempFileName() {
  try {
    // The temporary-file prefix keeps its first three letters, as it always has ("MyT").
    return PLATFORM::MakeTempFile(PLATFORM::GetTempFolder(), L"MyT");
  } catch (const PLATFORM::PlatformError& e) {
    throw GE3D::Exception(e.Message());
  }
}

CString FileHelper::GetModuleFileName() { return PLATFORM::GetModulePath(); }

CString FileHelper::GetModuleFolder() { return GetFolder(GetModuleFileName()); }

namespace {
// Splits path into folder (with its trailing '/'), title and extension (with its dot).
void SplitPath(const CString& path, CString* folder, CString* title, CString* ext) {
  const int slash = path.ReverseFind(L'/');
  const CString name = path.Mid(slash + 1);
  const int dot = name.ReverseFind(L'.');
  if (folder) *folder = path.Left(slash + 1);
  if (title) *title = dot < 0 ? name : name.Left(dot);
  if (ext) *ext = dot < 0 ? CString() : name.Mid(dot);
}
}  // namespace

CString FileHelper::GetExt(const CString& path) {
  CString ext;
  SplitPath(path, nullptr, nullptr, &ext);
  return ext;
}

CString FileHelper::GetFileTitle(const CString& path) {
  CString title;
  SplitPath(path, nullptr, &title, nullptr);
  return title;
}

CString FileHelper::GetFileName(const CString& path) { return GetFileTitle(path) + GetExt(path); }

CString FileHelper::GetFolder(const CString& path) {
  CString folder;
  SplitPath(path, &folder, nullptr, nullptr);
  return folder;
}

std::vector<CString> FileHelper::FindFiles(const CString& pattern) {
  std::vector<CString> found;
  const CString folder = GetFolder(pattern);
  CString namePattern = GetFileName(pattern);
  if (namePattern == L"*.*") namePattern = L"*";  // every name, with or without a dot
  const std::string nativePattern = ToNativePath(namePattern);
  DIR* dir = ::opendir(folder.IsEmpty() ? "." : ToNativePath(folder).c_str());
  if (!dir) return found;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    if (::fnmatch(nativePattern.c_str(), entry->d_name, 0) == 0) names.emplace_back(entry->d_name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  found.reserve(names.size());
  for (const auto& name : names) found.push_back(folder + PLATFORM::FromNativePath(name));
  return found;
}

namespace {

// The name of a file's backup copy number n: "<name>.<n>~". A name too long for a folder entry with that ending
// (NAME_MAX, 255 bytes) is fitted (PLATFORM::FitName): its start, cut where a UTF-8 letter begins, with a mark of
// the whole name, so that a file of any name that can be saved can also keep its backups, and two long names that
// differ only at their end ("...ifc" and "...IFC") keep backups of their own.
CString BackupName(const CString& name, int number) {
  std::string ending = ".";  // appended in place: GCC 12 takes "." + text + "~" for an overlapping copy
  ending += std::to_string(number);
  ending += '~';
  return PLATFORM::FitName(name, ending.size()) + PLATFORM::FromNativePath(ending);
}

}  // namespace

std::map<int, CString> FileHelper::GetBackupFiles(const CString& path) {
  std::map<int, CString> backups;
  CString file = path;
  try {
    file = PLATFORM::ResolveLinks(path);
  } catch (const PLATFORM::PlatformError&) {
    return backups;  // a loop of links names no file
  }
  const CString folder = GetFolder(file);
  const CString name = GetFileName(file);
  if (name.IsEmpty()) return backups;
  for (const CString& entry : FindFiles(folder + L"*.*")) {
    const CString entryName = GetFileName(entry);
    // Only "<name>.<digits>~" is a backup copy (with the name fitted as BackupName fits it): anything else beside
    // the file is the user's, or, for a long name, another file's.
    if (entryName.GetLength() < 3 || entryName[entryName.GetLength() - 1] != L'~') continue;
    const int dot = entryName.ReverseFind(L'.');
    if (dot < 0) continue;
    const CString digits = entryName.Mid(dot + 1, entryName.GetLength() - dot - 2);
    if (digits.IsEmpty() || digits.GetLength() > 9) continue;
    if (!std::all_of(digits.Str().begin(), digits.Str().end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
      continue;
    const int number = static_cast<int>(std::wcstol(digits.GetString(), nullptr, 10));
    if (entryName != BackupName(name, number)) continue;
    backups.emplace(number, entry);  // the first entry with a number keeps it
  }
  return backups;
}

CString FileHelper::MakeBackup(const CString& path, std::map<int, CString>* older) {
  std::map<int, CString> backups = GetBackupFiles(path);
  const int number = backups.empty() ? 1 : backups.rbegin()->first + 1;
  CString file = path;
  try {
    file = PLATFORM::ResolveLinks(path);
  } catch (const PLATFORM::PlatformError& e) {
    throw GE3D::Exception(e.Message());
  }
  // A backup of that number made meanwhile (another window saving the same file) is never replaced: the copy takes
  // the next number.
  constexpr int kAttempts = 8;
  for (int attempt = 0;; ++attempt) {
    const CString backup = GetFolder(file) + BackupName(GetFileName(file), number + attempt);
    const bool taken = IsFileExist(backup);  // a file of that name already there fails the backup as it is
    // A second name of the file: made at once and in one step, however large the file (the save that replaces the
    // file then leaves it the old content); a copy where the file system makes no second names.
    const int linked = PLATFORM::LinkFile(file, backup);
    if (linked == EEXIST) {
      if (!taken && attempt + 1 < kAttempts) continue;
      CString text;
      text.Format(L"File exists already and can not overrite it.[%s]", backup.GetString());
      throw GE3D::Exception(text);
    }
    if (linked != 0) {
      try {
        Copy(path, backup, false);
      } catch (const GE3D::Exception&) {
        if (!taken && attempt + 1 < kAttempts && IsFileExist(backup)) continue;
        throw;
      }
    }
    if (older) *older = std::move(backups);
    return backup;
  }
}

bool FileHelper::CreateFolders(const CString& path) {
  if (path.IsEmpty()) return false;
  CString full = path;
  full.TrimRight(L'/');
  full += L'/';
  // Each '/' after the first character ends a prefix of the path: create the ones that are missing.
  for (int i = 1; i < full.GetLength(); ++i) {
    if (full[i] != L'/') continue;
    const std::string prefix = ToNativePath(full.Left(i));
    struct stat st {};
    if (::stat(prefix.c_str(), &st) != 0) ::mkdir(prefix.c_str(), 0777);
  }
  struct stat st {};
  return ::stat(ToNativePath(full).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

CString FileHelper::GetIniFilePath() {
  return PLATFORM::GetApplicationConfigFolder() + L"/" + GetFileTitle(GetModuleFileName()) + L".ini";
}

CString FormatTime(long long time) {
  const time_t t = static_cast<time_t>(time);
  struct tm local {};
  if (::localtime_r(&t, &local) == nullptr) throw GE3D::Exception(L"The parameter is incorrect.");
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  char buf[128];
  const size_t n = ::strftime_l(buf, sizeof buf, "%a %b %d %H:%M:%S %Y", &local, cLocale);
  if (n == 0) return CString();
  return CString(std::string(buf, n));
}

}  // namespace UTIL
