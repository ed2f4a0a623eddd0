// The per-user settings file that stands in for the registry: INI-style sections of key=text lines.
//
// The whole file is held in memory and written through: every change replaces the file atomically
// (temporary file in the same folder, fsync, rename) with mode 0600; changes that leave the text as it was on
// disk write nothing. Section and key names compare
// ignoring the case of the letters A to Z, as the registry does; the first spelling written is kept.
// When the file changes on disk (another process wrote it), the next call reads it again, so a change
// is applied on top of what is on disk rather than on a stale copy; a write puts only this process's changes (those
// not yet written) into the file as it is on disk at that moment, so that a deferred write, too, keeps what another
// process stored meanwhile.
//
// Text form, UTF-8, one entry per line (LF written, CRLF accepted):
//   [Section]
//   Key=Text
// In section names, keys and texts a backslash starts an escape: \n \r \t \0 stand for the control
// characters, a backslash before any other character stands for that character (\\ for a backslash,
// \= for '=' in a key, \] for ']' in a section name, "\ " for a blank that would otherwise be trimmed).
// Lines that are neither (comments, blank lines, anything else) are kept as they are and written back.
// A file that is no such text (it holds a NUL byte or is not UTF-8: binary data) is moved aside, to the first free
// name "<file>.unreadable-<n>", with a warning, and the settings start from nothing; when it cannot be moved it is
// left alone and never overwritten, as a file that cannot be read.
#pragma once

#include <sys/types.h>

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LibPlatform/CString.h"
#include "LibPlatform/Files.h"

namespace PLATFORM {

class SettingsFile {
 public:
  // One line of a section: a key with its text, or a line kept verbatim.
  struct Entry {
    bool isValue = false;
    CString key;
    CString value;
    std::string raw;  // the original line when !isValue
  };
  struct Section {
    CString name;  // "" for the lines before the first section header
    std::vector<Entry> entries;
  };

  explicit SettingsFile(CString path);
  SettingsFile(const SettingsFile&) = delete;
  SettingsFile& operator=(const SettingsFile&) = delete;

  const CString& GetPath() const { return m_path; }

  // The stored text of the key, or nothing when the section or the key is absent.
  std::optional<CString> Get(const CString& section, const CString& key);
  // Stores the text and writes the file. Throws PlatformError when the file cannot be written (or could
  // not be read, so writing would lose what it holds); the value is then kept in memory only.
  void Set(const CString& section, const CString& key, const CString& value);
  // Stores the text only where the key holds none, also in the file as it is on disk when the change is written
  // (a value another process stored meanwhile stays): a default written so that the key shows in the file. Write
  // failures throw as Set does.
  void SetIfAbsent(const CString& section, const CString& key, const CString& value);
  // Remove a key or a whole section; false when there was none. Write failures throw as Set does.
  bool RemoveKey(const CString& section, const CString& key);
  bool RemoveSection(const CString& section);
  // Names in file order.
  std::vector<CString> GetSections();
  std::vector<CString> GetKeys(const CString& section);

  // Deletes the file and forgets every value. Throws PlatformError when an existing file cannot be removed.
  void Remove();

  // While deferred (the calls nest), changes stay in memory; the last EndDefer writes them in one go and
  // throws PlatformError when that fails (the changes stay in memory and the next write retries).
  void BeginDefer();
  void EndDefer();

  // What was wrong with the file when it was last read (unreadable, invalid text); emptied by the call.
  std::vector<CString> TakeWarnings();

  // The text form, exposed for tests.
  static std::string Format(const std::vector<Section>& sections);
  static std::vector<Section> Parse(std::string_view text);

 private:
  void RefreshLocked();
  // Makes this process's changes not yet written on the sections as read.
  void ReplayLocked();
  // Reads the file as it stands now (its stamp given).
  void LoadLocked(const FileStamp& now);
  // Stores the text in memory only; false when the key held it already.
  bool PutLocked(const CString& section, const CString& key, const CString& value);
  bool HasKeyLocked(const CString& section, const CString& key);
  // Moves a file that holds no settings out of the way, with a warning.
  void KeepAsideLocked();
  void SaveLocked();
  void ChangedLocked();
  Section* FindSectionLocked(const CString& name);

  CString m_path;
  std::mutex m_mutex;
  std::vector<Section> m_sections;
  bool m_loaded = false;
  bool m_unreadable = false;  // the file exists but could not be read: never overwrite it
  bool m_dirty = false;
  int m_defer = 0;
  FileStamp m_stamp;
  std::string m_diskText;  // the file's text as last read or written (with m_stamp)
  std::vector<CString> m_warnings;
  // This process's changes not yet written, in order.
  struct Change {
    enum Kind { kSet, kSetIfAbsent, kRemoveKey, kRemoveSection } kind;
    CString section;
    CString key;
    CString value;
  };
  std::vector<Change> m_pending;
};

// Equality of section and key names: the letters A to Z match their lower case; nothing else is folded,
// so the result never depends on the process locale.
bool EqualNamesNoCase(std::wstring_view a, std::wstring_view b);

}  // namespace PLATFORM
