// Test support: every kind of path a user or a client may name as the target of a write (a save or an export),
// made in a folder of the test's own, with what a sound write does with each, and a listing of the folder that
// shows whatever else a write left or changed.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace LIBUNITTEST {

// One target: the path given to the write and what becomes of it.
struct WriteTarget {
  std::string name;            // of the case, for the test's trace
  std::filesystem::path path;  // as given to the write
  std::filesystem::path file;  // the file replaced, its links followed (a written case)
  std::string refusal;         // empty: written; else the word the refusal says the target is ("pipe", "device")
};

// The targets, in the folder given (made by the caller, removed by it after this object is gone); each file holds
// "old", mode 0640:
//   "regular file"                      work/plain<ext>
//   "chain of links into another folder" work/chain<ext> -> chain-2<ext> -> ../store/real<ext>
//   "link in a read-only folder"        locked/link<ext> -> ../store/locked<ext>; the folder "locked" is read-only
//                                       (a read-only tmpfs when this process may mount one, so that it holds for
//                                       the superuser too; else its permission bits)
//   "link onto another file system"     work/cross<ext> -> ../other/far<ext>; "other" is a tmpfs when this process
//                                       may mount one, a plain folder otherwise
//   "pipe", "link to a pipe", "socket", "device" (a node like /dev/null, when the process may make one), "folder",
//   "link to a folder"                  refused with what they are
//   names of 250 and 255 bytes and one of 253 bytes in two-byte letters, written
class WriteTargets {
 public:
  WriteTargets(std::filesystem::path folder, const std::string& extension) : m_folder(std::move(folder)) {
    namespace fs = std::filesystem;
    for (const char* sub : {"work", "store", "locked", "other"}) fs::create_directories(m_folder / sub);
    m_otherMounted = ::geteuid() == 0 && ::mount("kestrel-test", Native("other"), "tmpfs", 0, "size=4m") == 0;
    m_lockedMounted = ::geteuid() == 0 && ::mount("kestrel-test", Native("locked"), "tmpfs", 0, "size=64k") == 0;
    const auto file = [&](const std::string& relative) {
      std::ofstream(m_folder / relative, std::ios::binary) << "old";
      fs::permissions(m_folder / relative, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
      return m_folder / relative;
    };
    const auto written = [&](const std::string& name, const std::string& path, const std::string& target) {
      m_cases.push_back({name, m_folder / path, target.empty() ? file(path) : file(target), ""});
    };
    written("regular file", "work/plain" + extension, "");
    fs::create_symlink("../store/real" + extension, m_folder / "work" / ("chain-2" + extension));
    fs::create_symlink("chain-2" + extension, m_folder / "work" / ("chain" + extension));
    written("chain of links into another folder", "work/chain" + extension, "store/real" + extension);
    fs::create_symlink("../store/locked" + extension, m_folder / "locked" / ("link" + extension));
    written("link in a read-only folder", "locked/link" + extension, "store/locked" + extension);
    fs::permissions(m_folder / "locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    if (m_lockedMounted) {
      ::mount(nullptr, Native("locked"), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
    } else if (::geteuid() == 0) {
      m_skipped.push_back("read-only folder (the superuser writes into any folder that is not on a read-only mount)");
    }
    fs::create_symlink("../other/far" + extension, m_folder / "work" / ("cross" + extension));
    written("link onto another file system", "work/cross" + extension, "other/far" + extension);

    const auto refused = [&](const std::string& name, const std::string& path, const std::string& says) {
      m_cases.push_back({name, m_folder / path, {}, says});
    };
    if (::mkfifo(Native("work/pipe" + extension), 0600) == 0) {
      refused("pipe", "work/pipe" + extension, "pipe");
      fs::create_symlink("pipe" + extension, m_folder / "work" / ("pipe-link" + extension));
      refused("link to a pipe", "work/pipe-link" + extension, "pipe");
    }
    if (MakeSocket(Native("work/socket" + extension))) {
      refused("socket", "work/socket" + extension, "socket");
    } else {
      m_skipped.push_back("socket (none could be made in /tmp and moved to the folder)");
    }
    // The node of /dev/null (character device 1, 3): were a write to replace it, it replaced only the test's copy.
    if (::mknod(Native("work/null" + extension), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
      refused("device", "work/null" + extension, "device");
    } else {
      m_skipped.push_back("device (this process may not make a device node)");
    }
    fs::create_directory(m_folder / "work" / ("folder" + extension));
    refused("folder", "work/folder" + extension, "folder");
    fs::create_symlink("folder" + extension, m_folder / "work" / ("folder-link" + extension));
    refused("link to a folder", "work/folder-link" + extension, "folder");

    written("name of 250 bytes", "work/" + std::string(250 - extension.size(), 'n') + extension, "");
    written("name of 255 bytes", "work/" + std::string(255 - extension.size(), 'n') + extension, "");
    std::string letters;
    while (letters.size() + 2 + extension.size() <= 253) letters += "\xc3\xa9";  // e acute
    written("name of 253 bytes in two-byte letters", "work/" + letters + extension, "");
  }
  ~WriteTargets() {
    std::error_code ignored;
    std::filesystem::permissions(m_folder / "locked", std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    if (m_lockedMounted) ::umount2(Native("locked"), MNT_DETACH);
    if (m_otherMounted) ::umount2(Native("other"), MNT_DETACH);
  }
  WriteTargets(const WriteTargets&) = delete;
  WriteTargets& operator=(const WriteTargets&) = delete;

  const std::vector<WriteTarget>& Cases() const { return m_cases; }
  // The cases this process could not make, to say in the test's output.
  const std::vector<std::string>& Skipped() const { return m_skipped; }
  bool OtherFileSystem() const { return m_otherMounted; }
  // Whether the folder "locked" refuses this process's writes (always but for the superuser without a mount).
  bool ReadOnlyFolderHolds() const { return m_lockedMounted || ::geteuid() != 0; }

  // Every entry under the folder, by path relative to it: what it is with its mode and owner, and the content of
  // a file or the text of a link.
  std::map<std::string, std::string> Listing() const {
    std::map<std::string, std::string> entries;
    for (auto it = std::filesystem::recursive_directory_iterator(m_folder);
         it != std::filesystem::recursive_directory_iterator(); ++it) {
      entries[it->path().lexically_relative(m_folder).string()] = Describe(it->path());
    }
    return entries;
  }
  // The entry of the path (relative to the folder, or absolute and under it, its links not followed) in a listing.
  std::string Key(const std::filesystem::path& path) const {
    return path.is_absolute() ? path.lexically_relative(m_folder).string() : path.string();
  }
  // What Listing says of a path.
  static std::string Describe(const std::filesystem::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return "missing";
    std::ostringstream text;
    text << std::oct << (st.st_mode & 07777) << std::dec << ' ' << st.st_uid << ':' << st.st_gid << ' ';
    if (S_ISREG(st.st_mode)) {
      std::ifstream in(path, std::ios::binary);
      text << "file " << in.rdbuf();
    } else if (S_ISLNK(st.st_mode)) {
      text << "link " << std::filesystem::read_symlink(path).string();
    } else if (S_ISDIR(st.st_mode)) {
      text << "folder";
    } else if (S_ISFIFO(st.st_mode)) {
      text << "pipe";
    } else if (S_ISSOCK(st.st_mode)) {
      text << "socket";
    } else {
      text << "device";
    }
    return text.str();
  }
  // A listing's entry of a file with another content, mode and owner kept.
  static std::string WithContent(const std::string& entry, const std::string& content) {
    const std::size_t at = entry.find(" file ");
    return at == std::string::npos ? entry : entry.substr(0, at + 6) + content;
  }

 private:
  const char* Native(const std::string& relative) {
    m_native = (m_folder / relative).string();
    return m_native.c_str();
  }
  // A socket at path: bound where its address fits (a socket address holds about 100 bytes), then moved there.
  static bool MakeSocket(const char* path) {
    char folder[] = "/tmp/kestrel-socket-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return false;
    const std::string bound = std::string(folder) + "/s";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, bound.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    bool made = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (fd >= 0) ::close(fd);
    made = made && ::rename(bound.c_str(), path) == 0;
    ::unlink(bound.c_str());
    ::rmdir(folder);
    return made;
  }

  std::filesystem::path m_folder;
  std::string m_native;
  std::vector<WriteTarget> m_cases;
  std::vector<std::string> m_skipped;
  bool m_otherMounted = false;
  bool m_lockedMounted = false;
};

}  // namespace LIBUNITTEST
