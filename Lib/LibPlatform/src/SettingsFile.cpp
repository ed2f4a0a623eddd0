// The per-user settings file that stands in for the registry.
#include "LibPlatform/SettingsFile.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"

namespace PLATFORM {

namespace {

// A settings file is small; anything bigger is not ours and is left alone.
constexpr off_t kMaxFileSize = 16 * 1024 * 1024;

wchar_t FoldAscii(wchar_t c) { return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Escapes a name or text for one line of the file. `special` lists the characters that need a backslash
// in this position besides the backslash itself; `leading` those that need one only as the first character.
std::string Escape(std::wstring_view text, std::wstring_view special, std::wstring_view leading) {
  std::wstring out;
  for (size_t i = 0; i < text.size(); ++i) {
    const wchar_t c = text[i];
    switch (c) {
      case L'\\':
        out += L"\\\\";
        continue;
      case L'\n':
        out += L"\\n";
        continue;
      case L'\r':
        out += L"\\r";
        continue;
      case L'\t':
        out += L"\\t";
        continue;
      case L'\0':
        out += L"\\0";
        continue;
      default:
        break;
    }
    const bool edgeBlank = c == L' ' && (i == 0 || i + 1 == text.size());
    const bool escape = edgeBlank || special.find(c) != std::wstring_view::npos ||
                        (i == 0 && leading.find(c) != std::wstring_view::npos);
    if (escape) out += L'\\';
    out += c;
  }
  return WideToUtf8(out);
}

// Undoes Escape and trims the blanks and tabs that were not escaped at both ends. `stop` ends the text at
// the first unescaped occurrence of that character (returned through `end`, npos when not found).
std::wstring Unescape(std::wstring_view text, wchar_t stop, size_t* end) {
  std::wstring out;
  size_t firstKept = std::wstring::npos;  // index in out of the first character that trimming keeps
  size_t lastKept = 0;                    // one past the last character that trimming keeps
  if (end) *end = std::wstring_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    wchar_t c = text[i];
    bool escaped = false;
    if (c == L'\\' && i + 1 < text.size()) {
      escaped = true;
      c = text[++i];
      switch (c) {
        case L'n':
          c = L'\n';
          break;
        case L'r':
          c = L'\r';
          break;
        case L't':
          c = L'\t';
          break;
        case L'0':
          c = L'\0';
          break;
        default:
          break;
      }
    } else if (stop != 0 && c == stop) {
      if (end) *end = i;
      break;
    }
    out += c;
    if (escaped || (c != L' ' && c != L'\t')) {
      if (firstKept == std::wstring::npos) firstKept = out.size() - 1;
      lastKept = out.size();
    }
  }
  if (firstKept == std::wstring::npos) return std::wstring();
  return out.substr(firstKept, lastKept - firstKept);
}

bool IsBlankLine(std::wstring_view line) {
  return std::all_of(line.begin(), line.end(), [](wchar_t c) { return c == L' ' || c == L'\t'; });
}

// Whether the bytes can be a settings file: text in UTF-8 without NUL bytes. The writer never writes anything else
// (a NUL of a value is written as \0, every text as UTF-8), so a file that is not is someone else's, or damaged.
bool IsSettingsText(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0) return false;
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t more = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((c & 0xE0) == 0xC0) {
      more = 1;
      code = c & 0x1F;
      least = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2;
      code = c & 0x0F;
      least = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3;
      code = c & 0x07;
      least = 0x10000;
    } else {
      return false;
    }
    if (i + more >= bytes.size()) return false;
    for (std::size_t k = 1; k <= more; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += more + 1;
  }
  return true;
}

// Creates the missing folders of a path; the ones created are private to the user.
void CreateFoldersPrivate(const std::string& folder) {
  for (size_t pos = 1; pos <= folder.size(); ++pos) {
    if (pos != folder.size() && folder[pos] != '/') continue;
    const std::string part = folder.substr(0, pos);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
      throw PlatformError(DescribeSystemError(L"Cannot create the folder", FromNativePath(part), errno));
    }
  }
}

}  // namespace

bool EqualNamesNoCase(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

SettingsFile::SettingsFile(CString path) : m_path(std::move(path)) {}

// GCC 12's optimiser reports an overlap inside std::string's own copy where a literal is put before a string
// ("'" + text), which cannot happen: a false report of GCC 12 (GCC bug 105329) that the sanitizer build, which
// optimises less, does not give. Off for GCC 12 only, in this function.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
std::string SettingsFile::Format(const std::vector<Section>& sections) {
  std::string text;
  for (const Section& section : sections) {
    const bool header = !section.name.IsEmpty() || &section != &sections.front();
    if (header) text += "[" + Escape(section.name.View(), L"]", L"") + "]\n";
    for (const Entry& e : section.entries) {
      if (e.isValue) {
        text += Escape(e.key.View(), L"=", L"[;#") + "=" + Escape(e.value.View(), L"", L"") + "\n";
      } else {
        text += e.raw + "\n";
      }
    }
  }
  return text;
}
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif

std::vector<SettingsFile::Section> SettingsFile::Parse(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<Section> sections(1);
  while (!text.empty()) {
    size_t eol = text.find('\n');
    std::string_view rawLine = text.substr(0, eol);
    text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
    if (!rawLine.empty() && rawLine.back() == '\r') rawLine.remove_suffix(1);
    const std::wstring line = Utf8ToWide(rawLine);

    size_t first = 0;
    while (first < line.size() && (line[first] == L' ' || line[first] == L'\t')) ++first;
    const std::wstring_view rest = std::wstring_view(line).substr(first);
    if (!rest.empty() && rest[0] == L'[') {
      size_t close = 0;
      const std::wstring name = Unescape(rest.substr(1), L']', &close);
      if (close != std::wstring_view::npos && IsBlankLine(rest.substr(1 + close + 1))) {
        sections.push_back(Section{CString(name), {}});
        continue;
      }
    }
    Entry entry;
    if (!rest.empty() && rest[0] != L';' && rest[0] != L'#' && !IsBlankLine(rest)) {
      size_t eq = 0;
      const std::wstring key = Unescape(rest, L'=', &eq);
      if (eq != std::wstring_view::npos) {
        entry.isValue = true;
        entry.key = CString(key);
        entry.value = CString(Unescape(rest.substr(eq + 1), 0, nullptr));
      }
    }
    if (!entry.isValue) entry.raw = std::string(rawLine);
    sections.back().entries.push_back(std::move(entry));
  }
  if (sections.front().entries.empty() && sections.size() > 1) sections.erase(sections.begin());
  return sections;
}

void SettingsFile::RefreshLocked() {
  const FileStamp now = StampOfFile(m_path);
  if (m_loaded && now == m_stamp) return;
  // Changes not yet written (deferred or failed) are not thrown away by a reload: they are made again on top of the
  // file as it is now, as a write makes them, so that a read inside a deferred write sees what another process
  // stored meanwhile (a list merged with the one on disk is merged with the list that is there). Those made while
  // the file could not be read (a pipe stood there) are put on top of what it holds once it can be read: the run
  // stores again.
  LoadLocked(now);
  ReplayLocked();
}

void SettingsFile::ReplayLocked() {
  for (const Change& change : m_pending) {
    if (change.kind == Change::kSet) {
      PutLocked(change.section, change.key, change.value);
    } else if (change.kind == Change::kSetIfAbsent) {
      if (!HasKeyLocked(change.section, change.key)) PutLocked(change.section, change.key, change.value);
    } else if (change.kind == Change::kRemoveKey) {
      if (Section* s = FindSectionLocked(change.section)) {
        std::erase_if(s->entries,
                      [&](const Entry& e) { return e.isValue && EqualNamesNoCase(e.key.View(), change.key.View()); });
      }
    } else {
      std::erase_if(m_sections,
                    [&](const Section& s) { return EqualNamesNoCase(s.name.View(), change.section.View()); });
    }
  }
}

void SettingsFile::LoadLocked(const FileStamp& now) {
  m_loaded = true;
  m_stamp = now;
  m_sections.clear();
  m_diskText.clear();
  m_unreadable = false;
  if (!now.exists) return;

  // A pipe or a folder under the file's name is refused, never waited on: the program starts all the same.
  int fd = -1;
  try {
    fd = OpenRegularFileToRead(m_path);
  } catch (const PlatformError& e) {
    m_unreadable = true;
    m_warnings.push_back(L"The settings file cannot be read; it is left as it is. " + e.Message());
    return;
  }
  std::string bytes;
  int err = 0;
  {
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
      err = errno;
    } else if (st.st_size > kMaxFileSize) {
      err = EFBIG;
    } else {
      char buffer[8192];
      for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
          if (errno == EINTR) continue;
          err = errno;
          break;
        }
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > static_cast<size_t>(kMaxFileSize)) {
          err = EFBIG;
          break;
        }
      }
    }
    ::close(fd);
  }
  if (err != 0) {
    m_unreadable = true;
    m_warnings.push_back(DescribeSystemError(L"The settings file cannot be read; it is left as it is", m_path, err));
    return;
  }
  if (!IsSettingsText(bytes)) {
    KeepAsideLocked();
    return;
  }
  m_sections = Parse(bytes);
  m_diskText = std::move(bytes);
}

void SettingsFile::KeepAsideLocked() {
  // Under the first free name "<file>.unreadable-<n>", never over another file: the settings then start afresh.
  const std::string from = ToNativePath(m_path);
  int err = 0;
  for (int n = 1; n <= 1000; ++n) {
    const std::string to = from + ".unreadable-" + std::to_string(n);
    bool moved = ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
    if (!moved && errno == EINVAL) {
      // A file system that cannot rename without replacing: a second link, then the first one goes.
      moved = ::link(from.c_str(), to.c_str()) == 0;
      if (moved && ::unlink(from.c_str()) != 0) {
        const int unlinkError = errno;
        ::unlink(to.c_str());
        errno = unlinkError;
        moved = false;
      }
    }
    if (moved) {
      m_stamp = StampOfFile(m_path);
      m_warnings.push_back(CString(L"The settings file [") + m_path +
                           L"] holds no settings (it is not text); it was kept as [" + FromNativePath(to) +
                           L"] and the settings start from their defaults.");
      return;
    }
    err = errno;
    if (err != EEXIST) break;
  }
  m_unreadable = true;
  m_warnings.push_back(DescribeSystemError(
      L"The settings file holds no settings (it is not text) and could not be kept under a name of its own; it is "
      L"left as it is and not overwritten",
      m_path, err));
}

void SettingsFile::SaveLocked() {
  // The changes of this process go into the file as it is on disk now: a file another process wrote since it was
  // read is read again and the changes made on top of it, so that what that process stored stays. The file is
  // replaced only while it is the one just read (checked at the rename), else read and merged again.
  constexpr int kAttempts = 8;
  for (int attempt = 1;; ++attempt) {
    const FileStamp now = StampOfFile(m_path);
    if (!m_loaded || now != m_stamp) {
      LoadLocked(now);
      ReplayLocked();
    }
    if (m_unreadable) {
      throw PlatformError(CString(L"The settings file could not be read, so it is not overwritten [") + m_path + L"]");
    }
    std::string text = Format(m_sections);
    // Changes that end where they started (a value set and set back, a section removed and written again) leave
    // the file as it is: it is written only when its text changes.
    if (m_stamp.exists && text == m_diskText) {
      m_dirty = false;
      m_pending.clear();
      return;
    }
    const int slash = m_path.ReverseFind(L'/');
    if (slash > 0) CreateFoldersPrivate(ToNativePath(m_path.Left(slash)));
    AtomicFileWriter writer(m_path);
    writer.SetMode(0600);
    writer.Expect(m_stamp);
    writer.Write(text);
    try {
      writer.Commit();
    } catch (const PlatformError&) {
      if (attempt < kAttempts && StampOfFile(m_path) != m_stamp) continue;  // written meanwhile: merge again
      throw;
    }
    m_dirty = false;
    m_pending.clear();
    m_stamp = StampOfFile(m_path);
    m_diskText = std::move(text);
    return;
  }
}

void SettingsFile::ChangedLocked() {
  m_dirty = true;
  if (m_defer == 0) SaveLocked();
}

SettingsFile::Section* SettingsFile::FindSectionLocked(const CString& name) {
  for (Section& s : m_sections)
    if (EqualNamesNoCase(s.name.View(), name.View())) return &s;
  return nullptr;
}

std::optional<CString> SettingsFile::Get(const CString& section, const CString& key) {
  std::lock_guard lock(m_mutex);
  RefreshLocked();
  if (Section* s = FindSectionLocked(section)) {
    for (const Entry& e : s->entries)
      if (e.isValue && EqualNamesNoCase(e.key.View(), key.View())) return e.value;
  }
  return std::nullopt;
}

void SettingsFile::Set(const CString& section, const CString& key, const CString& value) {
  std::lock_guard lock(m_mutex);
  RefreshLocked();
  if (PutLocked(section, key, value)) {
    m_pending.push_back(Change{Change::kSet, section, key, value});
    ChangedLocked();
  } else if (m_dirty) {
    ChangedLocked();
  }
}

void SettingsFile::SetIfAbsent(const CString& section, const CString& key, const CString& value) {
  std::lock_guard lock(m_mutex);
  RefreshLocked();
  if (!HasKeyLocked(section, key) && PutLocked(section, key, value)) {
    m_pending.push_back(Change{Change::kSetIfAbsent, section, key, value});
    ChangedLocked();
  } else if (m_dirty) {
    ChangedLocked();
  }
}

bool SettingsFile::HasKeyLocked(const CString& section, const CString& key) {
  const Section* s = FindSectionLocked(section);
  return s && std::any_of(s->entries.begin(), s->entries.end(),
                          [&](const Entry& e) { return e.isValue && EqualNamesNoCase(e.key.View(), key.View()); });
}

bool SettingsFile::PutLocked(const CString& section, const CString& key, const CString& value) {
  Section* s = FindSectionLocked(section);
  if (!s) {
    m_sections.push_back(Section{section, {}});
    s = &m_sections.back();
  }
  auto it = std::find_if(s->entries.begin(), s->entries.end(),
                         [&](const Entry& e) { return e.isValue && EqualNamesNoCase(e.key.View(), key.View()); });
  if (it != s->entries.end()) {
    if (it->value == value) return false;
    it->value = value;
  } else {
    Entry e;
    e.isValue = true;
    e.key = key;
    e.value = value;
    // New keys go after the section's last key, before trailing blank lines and comments.
    auto pos = s->entries.end();
    while (pos != s->entries.begin() && !std::prev(pos)->isValue) --pos;
    if (pos == s->entries.begin()) pos = s->entries.end();
    s->entries.insert(pos, std::move(e));
  }
  return true;
}

bool SettingsFile::RemoveKey(const CString& section, const CString& key) {
  std::lock_guard lock(m_mutex);
  RefreshLocked();
  Section* s = FindSectionLocked(section);
  if (!s) return false;
  auto it = std::find_if(s->entries.begin(), s->entries.end(),
                         [&](const Entry& e) { return e.isValue && EqualNamesNoCase(e.key.View(), key.View()); });
  if (it == s->entries.end()) return false;
  s->entries.erase(it);
  m_pending.push_back(Change{Change::kRemoveKey, section, key, CString()});
  ChangedLocked();
  return true;
}

bool SettingsFile::RemoveSection(const CString& section) {
  std::lock_guard lock(m_mutex);
  RefreshLocked();
  const auto before = m_sections.size();
  std::erase_if(m_sections, [&](const Section& s) { return EqualNamesNoCase(s.name.View(), section.View()); });
  if (m_sections.size() == before) return false;
  m_pending.push_back(Change{Change::kRemoveSection, section, CString(), CString()});
  ChangedLocked();
  return true;
}

std::vector<CString> SettingsFile::GetSections() {
  std::lock_guard lock(m_mutex);
  RefreshLocked();
  std::vector<CString> names;
  for (const Section& s : m_sections) names.push_back(s.name);
  return names;
}

std::vector<CString> SettingsFile::GetKeys(const CString& section) {
  std::lock_guard lock(m_mutex);
  RefreshLocked();
  std::vector<CString> keys;
  if (Section* s = FindSectionLocked(section)) {
    for (const Entry& e : s->entries)
      if (e.isValue) keys.push_back(e.key);
  }
  return keys;
}

void SettingsFile::Remove() {
  std::lock_guard lock(m_mutex);
  m_sections.clear();
  m_pending.clear();
  m_dirty = false;
  m_unreadable = false;
  m_loaded = true;
  if (::unlink(ToNativePath(m_path).c_str()) != 0 && errno != ENOENT) {
    const int err = errno;
    m_stamp = StampOfFile(m_path);
    throw PlatformError(DescribeSystemError(L"Cannot delete the settings file", m_path, err));
  }
  m_stamp = StampOfFile(m_path);
}

void SettingsFile::BeginDefer() {
  std::lock_guard lock(m_mutex);
  ++m_defer;
}

void SettingsFile::EndDefer() {
  std::lock_guard lock(m_mutex);
  if (m_defer > 0) --m_defer;
  if (m_defer == 0 && m_dirty) SaveLocked();
}

std::vector<CString> SettingsFile::TakeWarnings() {
  std::lock_guard lock(m_mutex);
  std::vector<CString> w;
  w.swap(m_warnings);
  return w;
}

}  // namespace PLATFORM
