// Temporary files, files replaced in one step, files opened to read, and a path as the file system names it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "LibPlatform/CString.h"

namespace PLATFORM {

// Creates a new empty file with a unique name "<folder><prefix>XXXXXX" (mode 0600) and returns its path; a prefix
// too long for a name of 255 bytes gives up its end. Throws PlatformError when the folder does not take it.
CString MakeTempFile(const CString& folder, const CString& prefix);

// The path as the file system names it: absolute (against the working folder), without "." and ".." steps; the
// path as given when the working folder cannot be read.
CString AbsolutePath(const CString& path);

// What tells whether a file changed: a file replaced in one step gets a new inode, one written in place a new
// modification time or size, a deleted one does not exist. Links are followed.
struct FileStamp {
  bool exists = false;
  unsigned long long device = 0;
  unsigned long long inode = 0;
  long long size = 0;
  long long modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};
FileStamp StampOfFile(const CString& path);

// Opens a file to read without ever waiting on it: the path is opened non-blocking, so a pipe named where a file
// belongs cannot hold the caller, and anything but a regular file (a folder, a pipe, a device, a socket) is
// refused with a text that names the path and says what it is. Returns the descriptor, set back to blocking
// reads; the caller closes it. Throws PlatformError.
int OpenRegularFileToRead(const CString& path);
// What a file of that mode (st_mode) is, said to refuse it as no regular file: "it is a folder, not a file",
// "it is a pipe (FIFO), not a regular file", ...
const wchar_t* DescribeNotRegularFile(unsigned mode);

// The file a path names once its symbolic links are followed (a link to a link, a relative link, a link to a
// file not yet made); the path itself when it is no link. A loop of links throws PlatformError.
CString ResolveLinks(const CString& path);

// Whether the user may replace the file at path, decided as editors do: by the permission bits (the owner's for
// the file's owner, the group's for its group, the others' for anyone else) and, for the superuser, whom no
// permission stops, by whether any write bit is set at all, so that a file made read-only (0444) stays so for
// everyone; then by the system (a read-only file system, access lists). A missing file is not read-only.
bool IsReadOnlyFile(const CString& path);

// Where the file layer's notes go (the stale temporary files it removed). Without a sink installed they go to
// the standard error stream. Returns the sink installed before.
using FileNoteSink = std::function<void(const CString& note)>;
FileNoteSink SetFileNoteSink(FileNoteSink sink);

// The name a folder entry gets for the file named name with room more bytes around it: the name itself when it fits
// the 255 bytes of a name, else its start, cut where a UTF-8 letter begins, followed by "~" and eight hexadecimal
// digits of a hash of the whole name, so that two long names that begin alike still get names of their own.
CString FitName(const CString& name, size_t room);

// The temporary file of an atomic write of the named file (a name, no folder): ".<name>.kestrel-tmp-" followed by six
// letters or digits, the name fitted by FitName. Only the writers of this program make such names.
bool IsTempFileOf(const CString& name, std::string_view entry);

// Removes the temporary files of atomic writes of the file at target that a process killed while writing left
// beside it: entries IsTempFileOf the file's name, owned by the user, regular with one link, last changed before this
// process started and open in no process (so a write still going on in another process is left alone). Files of other
// names, whatever they look like, are never touched. Each removal is noted through the file-note sink. Returns the
// paths removed; a folder that cannot be listed gives none.
std::vector<CString> RemoveStaleTempFiles(const CString& target);

// What a save expects to replace, for the atomic writes of that file made on this thread while the object lives:
// the file is replaced only while it still is the one expected (the same identity, size and modification time;
// expected.exists false: while there is no file). The check is made at the moment of the replacement, under an
// advisory lock (flock) of the file's folder held from the check through the rename, so that of two writes that
// expect the same file at most one replaces it. A write that finds another file is refused (PlatformError): its
// temporary file goes and the file stays as it is.
class ReplaceExpectation {
 public:
  ReplaceExpectation(const CString& target, const FileStamp& expected);
  ~ReplaceExpectation();
  ReplaceExpectation(const ReplaceExpectation&) = delete;
  ReplaceExpectation& operator=(const ReplaceExpectation&) = delete;

  // Whether a write was refused because the file was no longer the one expected.
  bool Refused() const { return m_refused; }
  // The file as the last write made it (taken before its rename, so a write by another process right after it
  // does not count as this one's); exists false while none was made.
  const FileStamp& Written() const { return m_written; }

  // The expectation of this thread for the file (its links followed), or null.
  static ReplaceExpectation* For(const CString& file);
  const FileStamp& Expected() const { return m_expected; }
  void SetRefused() { m_refused = true; }
  void SetWritten(const FileStamp& stamp) { m_written = stamp; }

  // A routine that keeps a copy of the file as it is (a backup), run by the write of that file once its new content is
  // complete on disk, just before the file is replaced, and only while the file exists: a write that does not get
  // that far (it fails, or its process is killed) leaves no copy. What the routine throws (a PlatformError) fails the
  // write before the file is touched; a write refused after it has run leaves the copy to the caller. Runs once.
  using BackupMaker = std::function<void(const CString& file)>;
  void SetBackupMaker(BackupMaker maker) { m_backup = std::move(maker); }
  // Runs the routine, if one is set and has not run yet, for the file.
  void MakeBackupOf(const CString& file);

 private:
  CString m_file;
  FileStamp m_expected;
  FileStamp m_written;
  bool m_refused = false;
  BackupMaker m_backup;
  ReplaceExpectation* m_previous = nullptr;
};

// For tests: a routine every atomic write calls with its target once its temporary file is complete, just before
// the target is replaced (where another process's write may come between). Returns the routine installed before.
using BeforeReplaceHook = std::function<void(const CString& target)>;
BeforeReplaceHook SetBeforeReplaceHook(BeforeReplaceHook hook);

// Writes a file that replaces its target only when the whole content is safely on disk:
// the bytes go into a unique temporary file in the target's folder, which is flushed, synced,
// given the target's permissions, owner and group and renamed over the target. Until Commit succeeds the target
// is untouched; a writer destroyed without Commit removes its temporary file.
// A target that is a symbolic link (or a chain of them) is written through: the file it names is replaced, the
// temporary file made in that file's folder, and the link stays. Only a regular file is replaced: a target that
// is a folder, a pipe, a socket or a device (directly or through links) is refused with what it is ("Cannot save
// [<path>]: it is a device, not a regular file") before anything is written, and so is a read-only target
// (IsReadOnlyFile). The owner and group are kept where the process may set them (the superuser always, another
// user the group when it is one of its own). The temporary name, ".<name>.kestrel-tmp-" and six letters, stays
// within the 255 bytes a name may have (FitName). Before its own temporary file is made, the writer removes the
// stale temporary files a killed write of the same file left beside it (RemoveStaleTempFiles). A write of a file
// that a ReplaceExpectation of this thread names replaces it only while it is the file expected, and the
// expectation's backup of the file is made only once the new content is complete, right before the replacement.
class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(const CString& target);  // throws PlatformError
  ~AtomicFileWriter();
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void Write(std::string_view bytes);  // throws PlatformError
  void Commit();                       // throws PlatformError
  // Permissions of the committed file (for example 0600 for a private file) in place of the target's own.
  void SetMode(unsigned mode) { m_mode = static_cast<int>(mode & 07777); }
  // Owner and group of the committed file (a copy takes those of the file it copies) in place of the target's.
  void SetOwner(unsigned user, unsigned group) { m_owner = std::make_pair(user, group); }
  const CString& TempPath() const { return m_tempPath; }
  // The file replaced: the target with its links followed.
  const CString& Target() const { return m_target; }
  // Replace the target only while it is the file expected (as a ReplaceExpectation does).
  void Expect(const FileStamp& expected) { m_expected = expected; }

 private:
  friend void CommitTogether(const std::vector<AtomicFileWriter*>& writers);
  // Commit in two steps: the temporary file completed (permissions, owner, synced, closed), then renamed.
  void Finish();
  void Rename();
  void Discard() noexcept;

  CString m_target;
  CString m_tempPath;
  int m_fd = -1;
  int m_holdFd = -1;  // the complete temporary file, held open until its rename
  int m_mode = -1;    // -1: keep the target's permissions (or the umask's for a new file)
  std::optional<std::pair<unsigned, unsigned>> m_owner;  // none: keep the target's (or the process's)
  std::optional<FileStamp> m_expected;                   // none: replace whatever is there
  ReplaceExpectation* m_expectation = nullptr;           // the thread's expectation that named the target
  bool m_committed = false;
};

// Commits the writers of files that belong together (an OBJ file and its material file) all or none: every file
// is completed on disk first, and only then are they renamed over their targets; when one cannot be completed
// or renamed, the files already replaced are put back as they were and every temporary file goes.
void CommitTogether(const std::vector<AtomicFileWriter*>& writers);  // throws PlatformError

// Gives the file (its links followed) the new name as a second name of its own (a hard link): a copy of it made at
// once and in one step, with its content, permissions, owner and group, that a later replacement of the file leaves as
// it is. Calls the before-replace routine with the new name first. Returns 0, or the system's error: EEXIST when the
// name is taken, another (EPERM, EOPNOTSUPP, EXDEV, EMLINK) when the file system makes no such name.
int LinkFile(const CString& file, const CString& name);

// One-call form of AtomicFileWriter.
void WriteFileAtomically(const CString& target, std::string_view bytes);

}  // namespace PLATFORM
