// The settings store: named texts kept between runs, grouped in sections, in the per-user settings file.
#include "Lib3d/Util/RegHelper.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>

#include "Lib3d/Util/FileHelper.h"
#include "LibPlatform/Application.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/SettingsFile.h"
#include "StoredNumbers.h"

namespace UTIL {

namespace {

using STOREDNUMBERS::ParseError;

struct StoreState {
  std::mutex mutex;
  CString registryKey;
  CString profileName;
  RegHelper::WarningHandler warningHandler;
  std::vector<CString> unhandled;  // warnings given while there was no handler, up to kKeptUnhandled
  // One object per path, alive for the whole process; a path seen once stays in the map.
  std::map<CString, std::unique_ptr<PLATFORM::SettingsFile>> files;
  // By file, section and key (names folded as the file folds them), the text of the value this process last read
  // (as its writer would write it; the default of a key not stored) or wrote: a write of that same text changes
  // nothing this process knows of.
  struct Seen {
    CString text;
    bool absent = false;  // the key was not stored: the text is the reader's default
  };
  std::map<std::tuple<std::wstring, std::wstring, std::wstring>, Seen> seen;
};

StoreState& State() {
  static StoreState* state = new StoreState();  // never destroyed: settings are written while statics go away
  return *state;
}

constexpr std::size_t kKeptUnhandled = 100;

void Warn(const CString& text) {
  RegHelper::WarningHandler handler;
  {
    std::lock_guard lock(State().mutex);
    handler = State().warningHandler;
    if (!handler && State().unhandled.size() < kKeptUnhandled) State().unhandled.push_back(text);
  }
  if (handler) {
    handler(text);
  } else {
    std::fprintf(stderr, "%s: %s\n", PLATFORM::WideToUtf8(PLATFORM::GetApplicationName()).c_str(),
                 PLATFORM::WideToUtf8(text.View()).c_str());
  }
}

CString RegistryModePath() {
  return PLATFORM::GetApplicationConfigFolder() + L"/" + PLATFORM::GetApplicationName() + L".ini";
}

PLATFORM::SettingsFile& FileAt(const CString& path) {
  std::lock_guard lock(State().mutex);
  auto& slot = State().files[path];
  if (!slot) slot = std::make_unique<PLATFORM::SettingsFile>(path);
  return *slot;
}

PLATFORM::SettingsFile& CurrentFile() { return FileAt(GetSettingsFilePath()); }

// The letters A to Z in lower case, as the settings file compares names.
std::wstring Folded(const CString& name) {
  std::wstring text(name.View());
  for (wchar_t& c : text)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return text;
}

std::tuple<std::wstring, std::wstring, std::wstring> SeenKey(const CString& section, const CString& key) {
  return {std::wstring(GetSettingsFilePath().View()), Folded(section), Folded(key)};
}

// Remembers the text of a value as read (nothing for a stored text that could not be read, so that writing the
// value puts a readable one in its place); absent: the key was not stored and the text is the reader's default.
void NoteSeen(const CString& section, const CString& key, const std::optional<CString>& text, bool absent = false) {
  auto where = SeenKey(section, key);
  std::lock_guard lock(State().mutex);
  if (text)
    State().seen[std::move(where)] = StoreState::Seen{*text, absent};
  else
    State().seen.erase(where);
}

// The depth of RegHelper::Following scopes on this thread.
thread_local int t_following = 0;

// What a write of the text is to this process: a change, the value as read, or the default of a key not stored.
// Within a Following scope the text is noted as the value read (a key not stored, or never read, keeps it as its
// default) and is never a change.
enum class WriteKind { kChange, kAsRead, kDefault };
WriteKind KindOfWrite(const CString& section, const CString& key, const CString& text) {
  auto where = SeenKey(section, key);
  std::lock_guard lock(State().mutex);
  const auto it = State().seen.find(where);
  if (t_following > 0) {
    const bool absent = it == State().seen.end() || it->second.absent;
    State().seen[std::move(where)] = StoreState::Seen{text, absent};
    return absent ? WriteKind::kDefault : WriteKind::kAsRead;
  }
  if (it == State().seen.end() || it->second.text != text) return WriteKind::kChange;
  return it->second.absent ? WriteKind::kDefault : WriteKind::kAsRead;
}

void ForwardFileWarnings(PLATFORM::SettingsFile& file) {
  for (const CString& w : file.TakeWarnings()) Warn(w);
}

std::optional<CString> ReadStored(const CString& section, const CString& key) {
  PLATFORM::SettingsFile& file = CurrentFile();
  auto value = file.Get(section, key);
  ForwardFileWarnings(file);
  return value;
}

void WarnUnreadable(const CString& section, const CString& key, const CString& text, ParseError error) {
  CString message;
  message.Format(L"The stored value \"%s\" of \"%s\" in [%s] cannot be read (%s); the default is used.", text, key,
                 section, STOREDNUMBERS::DescribeParseError(error));
  Warn(message);
}

}  // namespace

void SetRegistryKey(const CString& registryKey, const CString& profileName) {
  std::lock_guard lock(State().mutex);
  State().registryKey = registryKey;
  State().profileName = profileName;
}

bool IsRegistryMode() {
  std::lock_guard lock(State().mutex);
  return !State().registryKey.IsEmpty();
}

CString GetSettingsFilePath() { return IsRegistryMode() ? RegistryModePath() : FileHelper::GetIniFilePath(); }

bool DeleteApplicationKeysAll() noexcept {
  bool ok = true;
  try {
    for (const CString& path : {RegistryModePath(), FileHelper::GetIniFilePath()}) {
      try {
        FileAt(path).Remove();
        std::lock_guard lock(State().mutex);
        std::erase_if(State().seen, [&](const auto& entry) { return std::get<0>(entry.first) == path.View(); });
      } catch (const PLATFORM::PlatformError& e) {
        ok = false;
        Warn(e.Message());
      }
    }
  } catch (...) {
    ok = false;
  }
  return ok;
}

RegHelper::RegHelper(const CString& section) : m_section(section) {}

RegHelper::~RegHelper() = default;

CString RegHelper::Read(const CString& key, const CString& def) {
  const auto value = ReadStored(m_section, key);
  NoteSeen(m_section, key, value ? *value : def, !value);
  return value ? *value : def;
}

void RegHelper::Write(const CString& key, const CString& text) {
  if (s_bClearAll) return;
  // Only what this process changed: a value written back as it was read (the display settings and lists that are
  // written whole at the exit) leaves the file alone, so that what another process or a person stored meanwhile
  // stays; a default is written only where the key is still not stored, so that it shows in the file.
  const WriteKind kind = KindOfWrite(m_section, key, text);
  if (kind == WriteKind::kAsRead) return;
  if (kind == WriteKind::kChange) NoteSeen(m_section, key, text);
  PLATFORM::SettingsFile& file = CurrentFile();
  try {
    if (kind == WriteKind::kDefault)
      file.SetIfAbsent(m_section, key, text);
    else
      file.Set(m_section, key, text);
  } catch (const PLATFORM::PlatformError& e) {
    CString message;
    message.Format(L"The setting \"%s\" in [%s] could not be saved: %s", key, m_section, e.Message());
    Warn(message);
  }
  ForwardFileWarnings(file);
}

double RegHelper::ReadReal(const CString& key, double def) {
  const auto text = ReadStored(m_section, key);
  double value = def;
  if (text) {
    const ParseError error = STOREDNUMBERS::ParseReal(*text, value);
    if (error != ParseError::None) {
      WarnUnreadable(m_section, key, *text, error);
      NoteSeen(m_section, key, std::nullopt);
      return def;
    }
  }
  NoteSeen(m_section, key, STOREDNUMBERS::FormatFixed(value, static_cast<unsigned>(m_precision)), !text);
  return value;
}

void RegHelper::WriteReal(const CString& key, double value) {
  Write(key, STOREDNUMBERS::FormatFixed(value, static_cast<unsigned>(m_precision)));
}

int RegHelper::ReadInt(const CString& key, int def) {
  const auto text = ReadStored(m_section, key);
  if (!text) {
    NoteSeen(m_section, key, STOREDNUMBERS::FormatFixed(def, static_cast<unsigned>(m_precision)), true);
    return def;
  }
  double value = 0;
  ParseError error = STOREDNUMBERS::ParseReal(*text, value);
  const double truncated = std::trunc(value);
  // Exact bounds: every int is a double, and a truncated double inside them converts without loss.
  if (error == ParseError::None && (truncated < -2147483648.0 || truncated > 2147483647.0)) {
    error = ParseError::OutOfRange;
  }
  if (error != ParseError::None) {
    WarnUnreadable(m_section, key, *text, error);
    NoteSeen(m_section, key, std::nullopt);
    return def;
  }
  NoteSeen(m_section, key, STOREDNUMBERS::FormatFixed(truncated, static_cast<unsigned>(m_precision)));
  return static_cast<int>(truncated);
}

void RegHelper::WriteInt(const CString& key, int value) { WriteReal(key, static_cast<double>(value)); }

namespace {
CString SideKey(const wchar_t* format, const CString& key) {
  CString text;
  text.Format(format, key);
  return text;
}
}  // namespace

CRect RegHelper::ReadRect(const CString& key, const CRect& def) {
  CRect rect;
  rect.top = ReadInt(SideKey(L"%s_TOP", key), def.top);
  rect.left = ReadInt(SideKey(L"%s_LEFT", key), def.left);
  rect.bottom = ReadInt(SideKey(L"%s_BOTTOM", key), def.bottom);
  rect.right = ReadInt(SideKey(L"%s_RIGHT", key), def.right);
  return rect;
}

void RegHelper::WriteRect(const CString& key, const CRect& rect) {
  Batch batch;
  WriteInt(SideKey(L"%s_TOP", key), rect.top);
  WriteInt(SideKey(L"%s_LEFT", key), rect.left);
  WriteInt(SideKey(L"%s_BOTTOM", key), rect.bottom);
  WriteInt(SideKey(L"%s_RIGHT", key), rect.right);
}

std::vector<double> RegHelper::ReadReals(const CString& key, const std::vector<double>& def) {
  const auto text = ReadStored(m_section, key);
  std::vector<double> values = def;
  if (text) {
    const ParseError error = STOREDNUMBERS::ParseRealList(*text, def.size(), values);
    if (error != ParseError::None) {
      WarnUnreadable(m_section, key, *text, error);
      NoteSeen(m_section, key, std::nullopt);
      return def;
    }
  }
  NoteSeen(m_section, key, STOREDNUMBERS::FormatFixedList(values, static_cast<unsigned>(m_precision)), !text);
  return values;
}

void RegHelper::WriteReals(const CString& key, std::span<const double> values) {
  Write(key, STOREDNUMBERS::FormatFixedList(values, static_cast<unsigned>(m_precision)));
}

namespace {
// The entries of a matrix row by row, and back.
template <size_t N>
std::vector<double> Entries(const double (&entry)[N][N]) {
  std::vector<double> values;
  for (const auto& row : entry) values.insert(values.end(), std::begin(row), std::end(row));
  return values;
}
template <size_t N>
void SetEntries(double (&entry)[N][N], const std::vector<double>& values) {
  for (size_t i = 0; i < N * N; ++i) entry[i / N][i % N] = values[i];
}
}  // namespace

GE3D::Point2d RegHelper::GetPt2d(const CString& key, GE3D::Point2d def) {
  const std::vector<double> v = ReadReals(key, {def.x, def.y});
  return GE3D::Point2d(v[0], v[1]);
}

GE3D::Point3d RegHelper::GetPt3d(const CString& key, GE3D::Point3d def) {
  const std::vector<double> v = ReadReals(key, {def.x, def.y, def.z});
  return GE3D::Point3d(v[0], v[1], v[2]);
}

GE3D::Matrix2d RegHelper::GetMatrix2d(const CString& key, GE3D::Matrix2d def) {
  SetEntries(def.entry, ReadReals(key, Entries(def.entry)));
  return def;
}

GE3D::Matrix3d RegHelper::GetMatrix3d(const CString& key, GE3D::Matrix3d def) {
  SetEntries(def.entry, ReadReals(key, Entries(def.entry)));
  return def;
}

void RegHelper::Read(const CString& key, GE3D::Matrix3d& value, const GE3D::Matrix3d& def) {
  value = GetMatrix3d(key, def);
}

void RegHelper::WritePt2d(const CString& key, const GE3D::Point2d& value) {
  Write(key, value.ToStr(static_cast<int>(m_precision)));
}

void RegHelper::WritePt3d(const CString& key, const GE3D::Point3d& value) {
  Write(key, value.ToStr(static_cast<int>(m_precision)));
}

void RegHelper::WriteMatrix2d(const CString& key, const GE3D::Matrix2d& value) {
  Write(key, value.ToStr(static_cast<int>(m_precision)));
}

void RegHelper::WriteMatrix3d(const CString& key, const GE3D::Matrix3d& value) {
  Write(key, value.ToStr(static_cast<int>(m_precision)));
}

int RegHelper::GetInt(const CString& section, const CString& key, int def) {
  return RegHelper(section).ReadInt(key, def);
}
double RegHelper::GetReal(const CString& section, const CString& key, double def) {
  return RegHelper(section).ReadReal(key, def);
}
CString RegHelper::GetStr(const CString& section, const CString& key, const CString& def) {
  return RegHelper(section).Read(key, def);
}
CRect RegHelper::GetRect(const CString& section, const CString& key, const CRect& def) {
  return RegHelper(section).ReadRect(key, def);
}
void RegHelper::SetInt(const CString& section, const CString& key, int value) {
  RegHelper(section).WriteInt(key, value);
}
void RegHelper::SetReal(const CString& section, const CString& key, double value) {
  RegHelper(section).WriteReal(key, value);
}
void RegHelper::SetStr(const CString& section, const CString& key, const CString& value) {
  RegHelper(section).Write(key, value);
}
void RegHelper::SetRect(const CString& section, const CString& key, const CRect& rect) {
  RegHelper(section).WriteRect(key, rect);
}

void RegHelper::Warn(const CString& text) { UTIL::Warn(text); }

std::vector<CString> RegHelper::TakeUnhandledWarnings() {
  std::lock_guard lock(State().mutex);
  std::vector<CString> warnings;
  warnings.swap(State().unhandled);
  return warnings;
}

RegHelper::WarningHandler RegHelper::SetWarningHandler(WarningHandler handler) {
  std::lock_guard lock(State().mutex);
  WarningHandler previous = std::move(State().warningHandler);
  State().warningHandler = std::move(handler);
  return previous;
}

namespace {
struct ExitBatchState {
  std::mutex mutex;
  std::unique_ptr<RegHelper::Batch> batch;
  bool atExitRegistered = false;
};
ExitBatchState& ExitBatch() {
  static ExitBatchState* state = new ExitBatchState();  // never destroyed: it is ended while statics go away
  return *state;
}
}  // namespace

void RegHelper::BeginExitBatch() {
  std::lock_guard lock(ExitBatch().mutex);
  if (ExitBatch().batch) return;
  ExitBatch().batch = std::make_unique<Batch>();
  if (!ExitBatch().atExitRegistered) {
    ExitBatch().atExitRegistered = true;
    std::atexit([] { EndExitBatch(); });
  }
}

void RegHelper::EndExitBatch() noexcept {
  std::unique_ptr<Batch> batch;
  {
    std::lock_guard lock(ExitBatch().mutex);
    batch = std::move(ExitBatch().batch);
  }
  batch.reset();  // the write, its failure reported to the warning handler
}

RegHelper::Following::Following() { ++t_following; }
RegHelper::Following::~Following() { --t_following; }

RegHelper::Batch::Batch() : m_file(&CurrentFile()) { m_file->BeginDefer(); }

RegHelper::Batch::~Batch() {
  try {
    End();
  } catch (...) {
  }
}

CString RegHelper::Batch::End() {
  if (m_ended) return CString();
  m_ended = true;
  CString failure;
  try {
    m_file->EndDefer();
  } catch (const PLATFORM::PlatformError& e) {
    failure = CString(L"The settings could not be saved: ") + e.Message();
  }
  if (!failure.IsEmpty()) Warn(failure);
  return failure;
}

}  // namespace UTIL
