// Temporary files, files replaced in one step and files opened to read.
#include "LibPlatform/Files.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "LibPlatform/Environment.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/TextConv.h"

namespace PLATFORM {

CString DescribeSystemError(const CString& what, const CString& path, int err) {
  char buf[256];
  const char* text = ::strerror_r(err, buf, sizeof buf);
  CString message;
  message.Format(L"%s [%s]: %s", what, path, text);
  return message;
}

CString AbsolutePath(const CString& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(ToNativePath(path), error);
  if (error) return path;
  return FromNativePath(absolute.lexically_normal().string());
}

namespace {
// The longest name a folder entry may have on the file systems the program writes to (NAME_MAX).
constexpr size_t kNameMax = 255;

// The first bytes of a name, at most limit of them, cut where a UTF-8 letter begins so that it stays readable.
std::string CutName(std::string name, size_t limit) {
  if (name.size() <= limit) return name;
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  name.resize(cut);
  return name;
}

// FNV-1a: a hash of the bytes that is the same on every machine and in every run.
std::uint32_t NameHash(std::string_view bytes) {
  std::uint32_t hash = 2166136261u;
  for (const char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}
}  // namespace

CString FitName(const CString& name, size_t room) {
  const std::string native = ToNativePath(name);
  if (native.size() + room <= kNameMax) return name;
  constexpr size_t kMark = 9;  // "~" and eight digits
  char mark[kMark + 1];
  std::snprintf(mark, sizeof mark, "~%08x", static_cast<unsigned>(NameHash(native)));
  const size_t limit = kNameMax > room + kMark ? kNameMax - room - kMark : 0;
  return FromNativePath(CutName(native, limit) + mark);
}

CString MakeTempFile(const CString& folder, const CString& prefix) {
  CString dir = folder;
  if (!dir.IsEmpty() && dir[dir.GetLength() - 1] != L'/') dir += L'/';
  // A prefix too long for a name with the six unique letters gives up its end.
  std::string pattern = ToNativePath(dir) + CutName(ToNativePath(prefix), kNameMax - 6) + "XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd < 0) throw PlatformError(DescribeSystemError(L"Cannot create a temporary file", dir, errno));
  ::close(fd);
  return FromNativePath(buf.data());
}

namespace {
CString FolderOf(const CString& path) {
  const int slash = path.ReverseFind(L'/');
  return slash < 0 ? CString(L"./") : path.Left(slash + 1);
}
CString NameOf(const CString& path) {
  const int slash = path.ReverseFind(L'/');
  return slash < 0 ? path : path.Mid(slash + 1);
}

// When this process started, as far as its files can tell: taken while the program's static objects are made, on
// the coarse clock that the file system stamps files with (the fine clock runs up to a tick ahead of it, so that a
// file made right after the start could look older than the start).
const timespec g_processStart = [] {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
  return now;
}();

struct NoteSinkState {
  std::mutex mutex;
  FileNoteSink sink;
};
NoteSinkState& NoteSink() {
  static NoteSinkState* state = new NoteSinkState();  // never destroyed: files are written while statics go away
  return *state;
}

void Note(const CString& text) {
  FileNoteSink sink;
  {
    const std::lock_guard<std::mutex> lock(NoteSink().mutex);
    sink = NoteSink().sink;
  }
  if (sink) {
    sink(text);
  } else {
    std::fprintf(stderr, "%s\n", WideToUtf8(text.View()).c_str());
  }
}

// What marks the temporary file of an atomic write: ".<name>" before it, six letters or digits (mkostemp's) after.
constexpr std::string_view kTempMark = ".kestrel-tmp-";
constexpr size_t kTempUnique = 6;
constexpr size_t kTempAround = 1 + kTempMark.size() + kTempUnique;

// The pattern of a temporary file for the named file, beside it: ".<name>.kestrel-tmp-XXXXXX", the name fitted
// (FitName) so that the pattern stays within the limit; mkostemp's six letters keep it unique.
std::string TempPattern(const CString& folder, const CString& name) {
  return ToNativePath(folder) + "." + ToNativePath(FitName(name, kTempAround)) + std::string(kTempMark) + "XXXXXX";
}

int MakeTempIn(const CString& folder, const CString& name, CString& path) {
  const std::string pattern = TempPattern(folder, name);
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  const int fd = ::mkostemp(buf.data(), O_CLOEXEC);
  if (fd >= 0) path = FromNativePath(buf.data());
  return fd;
}

bool Before(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

// Whether some process holds the file open: a write that is still going on (in this process or another, however
// long it has been since its last byte) keeps its temporary file open; a killed one does not.
bool IsOpenInSomeProcess(dev_t device, ino_t inode) {
  DIR* processes = ::opendir("/proc");
  if (!processes) return true;  // cannot tell: leave the file alone
  bool open = false;
  while (!open) {
    const dirent* process = ::readdir(processes);
    if (!process) break;
    if (process->d_name[0] < '0' || process->d_name[0] > '9') continue;
    const std::string fdFolder = std::string("/proc/") + process->d_name + "/fd";
    DIR* fds = ::opendir(fdFolder.c_str());
    if (!fds) continue;
    while (const dirent* fd = ::readdir(fds)) {
      struct stat st {};
      if (fd->d_name[0] == '.' || ::fstatat(::dirfd(fds), fd->d_name, &st, 0) != 0) continue;
      if (st.st_dev == device && st.st_ino == inode) {
        open = true;
        break;
      }
    }
    ::closedir(fds);
  }
  ::closedir(processes);
  return open;
}

bool InGroup(gid_t group) {
  if (group == ::getegid()) return true;
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<size_t>(count));
  const int got = ::getgroups(count, groups.data());
  for (int k = 0; k < got; ++k)
    if (groups[static_cast<size_t>(k)] == group) return true;
  return false;
}

}  // namespace

const wchar_t* DescribeNotRegularFile(unsigned mode) {
  if (S_ISDIR(mode)) return L"it is a folder, not a file";
  if (S_ISFIFO(mode)) return L"it is a pipe (FIFO), not a regular file";
  if (S_ISSOCK(mode)) return L"it is a socket, not a regular file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return L"it is a device, not a regular file";
  return L"it is not a regular file";
}

FileStamp StampOfFile(const CString& path) {
  FileStamp stamp;
  struct stat st {};
  if (::stat(ToNativePath(path).c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = st.st_size;
  stamp.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return stamp;
}

int OpenRegularFileToRead(const CString& path) {
  const int fd = ::open(ToNativePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int err = errno;
    // A socket cannot be opened at all: say what it is rather than the system's "No such device or address".
    struct stat st {};
    if (::stat(ToNativePath(path).c_str(), &st) == 0 && !S_ISREG(st.st_mode))
      throw PlatformError(CString(L"Cannot open [") + path + L"]: " + DescribeNotRegularFile(st.st_mode));
    throw PlatformError(DescribeSystemError(L"Cannot open", path, err));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    const int err = errno;
    ::close(fd);
    throw PlatformError(DescribeSystemError(L"Cannot read", path, err));
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    throw PlatformError(CString(L"Cannot open [") + path + L"]: " + DescribeNotRegularFile(st.st_mode));
  }
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    const int err = errno;
    ::close(fd);
    throw PlatformError(DescribeSystemError(L"Cannot read", path, err));
  }
  return fd;
}

CString ResolveLinks(const CString& path) {
  // As the system does when it opens a path: at most 40 links in a row.
  constexpr int kMaxLinks = 40;
  std::filesystem::path current = ToNativePath(path);
  for (int k = 0; k <= kMaxLinks; ++k) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return FromNativePath(current.string());
    std::error_code error;
    const std::filesystem::path link = std::filesystem::read_symlink(current, error);
    if (error) throw PlatformError(DescribeSystemError(L"Cannot follow the link", path, error.value()));
    current = link.is_absolute() ? link : current.parent_path() / link;
  }
  throw PlatformError(DescribeSystemError(L"Cannot follow the link", path, ELOOP));
}

bool IsReadOnlyFile(const CString& path) {
  const std::string native = ToNativePath(path);
  struct stat st {};
  if (::stat(native.c_str(), &st) != 0) return false;
  const uid_t user = ::geteuid();
  mode_t writeBits = S_IWOTH;
  if (user == 0) {
    writeBits = S_IWUSR | S_IWGRP | S_IWOTH;
  } else if (st.st_uid == user) {
    writeBits = S_IWUSR;
  } else if (InGroup(st.st_gid)) {
    writeBits = S_IWGRP;
  }
  if ((st.st_mode & writeBits) == 0) return true;
  return ::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT;
}

FileNoteSink SetFileNoteSink(FileNoteSink sink) {
  const std::lock_guard<std::mutex> lock(NoteSink().mutex);
  FileNoteSink previous = std::move(NoteSink().sink);
  NoteSink().sink = std::move(sink);
  return previous;
}

bool IsTempFileOf(const CString& name, std::string_view entry) {
  // Appended piece by piece: GCC 12 takes '"." + std::string' for an overlapping copy (-Wrestrict).
  std::string prefix(1, '.');
  prefix += ToNativePath(FitName(name, kTempAround));
  prefix += kTempMark;
  if (entry.size() != prefix.size() + kTempUnique || entry.substr(0, prefix.size()) != prefix) return false;
  for (const char c : entry.substr(prefix.size())) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

std::vector<CString> RemoveStaleTempFiles(const CString& target) {
  std::vector<CString> removed;
  const CString dir = FolderOf(target);
  const CString name = NameOf(target);
  if (name.IsEmpty()) return removed;
  DIR* listing = ::opendir(ToNativePath(dir).c_str());
  if (!listing) return removed;
  const uid_t user = ::geteuid();
  while (const dirent* entry = ::readdir(listing)) {
    if (!IsTempFileOf(name, entry->d_name)) continue;
    struct stat st {};
    if (::fstatat(::dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != user || !Before(st.st_mtim, g_processStart)) continue;
    // A second name of a live file (a commit of several files holds the files it replaces so) is no leftover.
    if (st.st_nlink != 1) continue;
    if (IsOpenInSomeProcess(st.st_dev, st.st_ino)) continue;
    if (::unlinkat(::dirfd(listing), entry->d_name, 0) != 0) continue;
    const CString path = dir + FromNativePath(entry->d_name);
    removed.push_back(path);
    Note(L"Removed the temporary file of a save that did not finish [" + path + L"]");
  }
  ::closedir(listing);
  return removed;
}

namespace {
thread_local ReplaceExpectation* t_expectation = nullptr;

std::mutex& HookMutex() {
  static std::mutex* mutex = new std::mutex();
  return *mutex;
}
BeforeReplaceHook& Hook() {
  static BeforeReplaceHook* hook = new BeforeReplaceHook();
  return *hook;
}

// The file a path names, as one spelling: its links followed, absolute.
CString FileNamed(const CString& path) {
  try {
    return AbsolutePath(ResolveLinks(path));
  } catch (const PlatformError&) {
    return AbsolutePath(path);
  }
}
}  // namespace

ReplaceExpectation::ReplaceExpectation(const CString& target, const FileStamp& expected)
    : m_file(FileNamed(target)), m_expected(expected), m_previous(t_expectation) {
  t_expectation = this;
}

ReplaceExpectation::~ReplaceExpectation() {
  // Scopes end in the order they began; one that ends out of order takes only itself away.
  if (t_expectation == this) t_expectation = m_previous;
}

void ReplaceExpectation::MakeBackupOf(const CString& file) {
  if (!m_backup) return;
  const BackupMaker maker = std::exchange(m_backup, BackupMaker());
  struct stat st {};
  if (::stat(ToNativePath(file).c_str(), &st) == 0) maker(file);
}

ReplaceExpectation* ReplaceExpectation::For(const CString& file) {
  if (!t_expectation) return nullptr;
  const CString named = FileNamed(file);
  for (ReplaceExpectation* e = t_expectation; e; e = e->m_previous)
    if (e->m_file == named) return e;
  return nullptr;
}

BeforeReplaceHook SetBeforeReplaceHook(BeforeReplaceHook hook) {
  const std::lock_guard<std::mutex> lock(HookMutex());
  BeforeReplaceHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

namespace {
void RefuseNonRegularTarget(const CString& path) {
  struct stat st {};
  if (::stat(ToNativePath(path).c_str(), &st) != 0) return;  // a new file, or a path the write itself refuses
  if (S_ISREG(st.st_mode)) return;
  throw PlatformError(CString(L"Cannot save [") + path + L"]: " + DescribeNotRegularFile(st.st_mode));
}
}  // namespace

AtomicFileWriter::AtomicFileWriter(const CString& target) : m_target(ResolveLinks(target)) {
  // Only a regular file is replaced: a rename over a device, a pipe or a socket would put the data in place of
  // the node, and a folder cannot take it.
  RefuseNonRegularTarget(target);
  if (IsReadOnlyFile(m_target))
    throw PlatformError(CString(L"Cannot save [") + target +
                        L"]: the file is read-only (its permissions allow no writing)");
  if (ReplaceExpectation* expectation = ReplaceExpectation::For(m_target)) {
    m_expectation = expectation;
    m_expected = expectation->Expected();
  }
  const CString folder = FolderOf(m_target);
  RemoveStaleTempFiles(m_target);
  // The temporary file lives beside the file replaced (the links followed) so that the final rename never
  // crosses file systems.
  m_fd = MakeTempIn(folder, NameOf(m_target), m_tempPath);
  if (m_fd < 0) throw PlatformError(DescribeSystemError(L"Cannot create a file in the folder of", m_target, errno));
}

AtomicFileWriter::~AtomicFileWriter() {
  if (!m_committed) Discard();
}

void AtomicFileWriter::Discard() noexcept {
  if (m_fd >= 0) {
    ::close(m_fd);
    m_fd = -1;
  }
  if (m_holdFd >= 0) {
    ::close(m_holdFd);
    m_holdFd = -1;
  }
  if (!m_tempPath.IsEmpty()) {
    ::unlink(ToNativePath(m_tempPath).c_str());
    m_tempPath.Empty();
  }
}

void AtomicFileWriter::Write(std::string_view bytes) {
  if (m_fd < 0) throw PlatformError(CString(L"The file is closed [") + m_target + L"]");
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(m_fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int err = errno;
      Discard();
      throw PlatformError(DescribeSystemError(L"Cannot write", m_target, err));
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void AtomicFileWriter::Finish() {
  if (m_fd < 0) throw PlatformError(CString(L"The file is closed [") + m_target + L"]");
  const std::string target = ToNativePath(m_target);
  struct stat st {};
  const bool replaces = ::stat(target.c_str(), &st) == 0;
  mode_t mode = 0;
  if (m_mode >= 0) {
    mode = static_cast<mode_t>(m_mode);
  } else if (replaces) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  // The file keeps its owner and group (a copy those of the file it copies) where this process may give them:
  // the superuser any, another user a group of its own. What cannot be given stays this process's own.
  uid_t owner = static_cast<uid_t>(-1);
  gid_t group = static_cast<gid_t>(-1);
  if (m_owner) {
    owner = static_cast<uid_t>(m_owner->first);
    group = static_cast<gid_t>(m_owner->second);
  } else if (replaces) {
    owner = st.st_uid;
    group = st.st_gid;
  }
  if (owner != static_cast<uid_t>(-1) && ::fchown(m_fd, owner, group) != 0)
    ::fchown(m_fd, static_cast<uid_t>(-1), group);
  int err = 0;
  // After the owner: changing it takes the set-user and set-group bits away.
  if (::fchmod(m_fd, mode) != 0) err = errno;
  if (!err && ::fsync(m_fd) != 0) err = errno;
  // The complete file stays open in this process until it is renamed: a file open in some process is no leftover
  // of a killed write, so another instance's removal of stale temporary files leaves it alone meanwhile.
  if (!err) m_holdFd = ::dup(m_fd);
  if (::close(m_fd) != 0 && !err) err = errno;
  m_fd = -1;
  if (err) {
    Discard();
    throw PlatformError(DescribeSystemError(L"Cannot save", m_target, err));
  }
}

void AtomicFileWriter::Rename() {
  BeforeReplaceHook hook;
  {
    const std::lock_guard<std::mutex> lock(HookMutex());
    hook = Hook();
  }
  if (hook) hook(m_target);
  // The backup of the file replaced, now that the new content is complete: a save interrupted before this point
  // adds none. Made before the folder's lock is taken (a copy is itself an atomic write in that folder).
  if (m_expectation) {
    try {
      m_expectation->MakeBackupOf(m_target);
    } catch (...) {
      Discard();
      throw;
    }
  }
  const std::string temp = ToNativePath(m_tempPath);
  const std::string target = ToNativePath(m_target);
  // A write that expects a file checks it and renames under the folder's lock, so that no other such write comes
  // between the check and the rename.
  int lockFd = -1;
  FileStamp written;
  if (m_expected) {
    lockFd = ::open(ToNativePath(FolderOf(m_target)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lockFd >= 0) {
      while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
    if (StampOfFile(m_target) != *m_expected) {
      if (lockFd >= 0) ::close(lockFd);
      Discard();
      if (m_expectation) m_expectation->SetRefused();
      throw PlatformError(CString(L"Cannot save [") + m_target +
                          L"]: the file was changed on disk while it was being saved; it is left as it is");
    }
    written = StampOfFile(m_tempPath);
  }
  int result = 0;
  if (m_expected && !m_expected->exists) {
    // No file expected: a file made in the meantime by anyone stays.
    result = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
    if (result != 0 && (errno == EINVAL || errno == ENOSYS)) result = ::rename(temp.c_str(), target.c_str());
  } else {
    result = ::rename(temp.c_str(), target.c_str());
  }
  const int err = result != 0 ? errno : 0;
  if (lockFd >= 0) ::close(lockFd);
  if (result != 0) {
    Discard();
    if (err == EEXIST) {
      if (m_expectation) m_expectation->SetRefused();
      throw PlatformError(CString(L"Cannot save [") + m_target +
                          L"]: the file was made on disk while it was being saved; it is left as it is");
    }
    throw PlatformError(DescribeSystemError(L"Cannot save", m_target, err));
  }
  m_tempPath.Empty();
  m_committed = true;
  if (m_holdFd >= 0) {
    ::close(m_holdFd);
    m_holdFd = -1;
  }
  if (m_expectation) m_expectation->SetWritten(written);
  // Make the rename itself durable.
  const int dirFd = ::open(ToNativePath(FolderOf(m_target)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

int LinkFile(const CString& file, const CString& name) {
  BeforeReplaceHook hook;
  {
    const std::lock_guard<std::mutex> lock(HookMutex());
    hook = Hook();
  }
  if (hook) hook(name);
  if (::linkat(AT_FDCWD, ToNativePath(file).c_str(), AT_FDCWD, ToNativePath(name).c_str(), AT_SYMLINK_FOLLOW) == 0)
    return 0;
  return errno;
}

void AtomicFileWriter::Commit() {
  Finish();
  Rename();
}

namespace {
// The file a commit of several files replaces, held under a temporary name (a second link to it) until every
// file of the commit is in place, so that a rename that fails can put the earlier ones back.
struct HeldFile {
  CString target;
  bool existed = false;
  CString hold;  // empty: the target did not exist, or no second link could be made
};

CString HoldName(const CString& target) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    CString hold;
    const int fd = MakeTempIn(FolderOf(target), NameOf(target), hold);
    if (fd < 0) return CString();
    ::close(fd);
    ::unlink(ToNativePath(hold).c_str());
    if (::link(ToNativePath(target).c_str(), ToNativePath(hold).c_str()) == 0) return hold;
    if (errno != EEXIST) return CString();
  }
  return CString();
}
HeldFile HoldFile(const CString& target) {
  HeldFile file{target, false, CString()};
  struct stat st {};
  if (::stat(ToNativePath(target).c_str(), &st) != 0) return file;
  file.existed = true;
  file.hold = HoldName(target);
  return file;
}

}  // namespace

void CommitTogether(const std::vector<AtomicFileWriter*>& writers) {
  // First every file complete on disk: a failure here leaves every target as it was.
  try {
    for (AtomicFileWriter* writer : writers) writer->Finish();
  } catch (...) {
    for (AtomicFileWriter* writer : writers) writer->Discard();
    throw;
  }
  std::vector<HeldFile> held;
  for (AtomicFileWriter* writer : writers) held.push_back(HoldFile(writer->Target()));
  size_t done = 0;
  try {
    for (; done < writers.size(); ++done) writers[done]->Rename();
  } catch (...) {
    // Put back the files already replaced, then drop what is left of the new ones.
    for (size_t k = 0; k < done; ++k) {
      if (!held[k].existed) {
        ::unlink(ToNativePath(held[k].target).c_str());
      } else if (!held[k].hold.IsEmpty()) {
        ::rename(ToNativePath(held[k].hold).c_str(), ToNativePath(held[k].target).c_str());
        held[k].hold.Empty();
      }
    }
    for (AtomicFileWriter* writer : writers) writer->Discard();
    for (const HeldFile& file : held)
      if (!file.hold.IsEmpty()) ::unlink(ToNativePath(file.hold).c_str());
    throw;
  }
  for (const HeldFile& file : held)
    if (!file.hold.IsEmpty()) ::unlink(ToNativePath(file.hold).c_str());
}

void WriteFileAtomically(const CString& target, std::string_view bytes) {
  AtomicFileWriter writer(target);
  writer.Write(bytes);
  writer.Commit();
}

}  // namespace PLATFORM
