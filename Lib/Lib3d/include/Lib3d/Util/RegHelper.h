// The settings store: named texts kept between runs, grouped in sections, in the per-user settings file.
//
// Where the texts live (decided anew on every call):
// - registry mode, once the application has named its registry key (SetRegistryKey): the file
//   $XDG_CONFIG_HOME/Kestrel/Kestrel.ini;
// - file mode, otherwise: FileHelper::GetIniFilePath(), $XDG_CONFIG_HOME/Kestrel/<executable name>.ini.
// Both paths come only from the fixed application name and the executable's own name; no stored value
// can move them. Sections and keys compare ignoring the case of A to Z.
//
// Text form of the values: a number is written in fixed notation with the store's precision (11 decimals,
// integers too: 5 is 5.00000000000); a rectangle is four numbers under "<key>_TOP", "_LEFT", "_BOTTOM" and
// "_RIGHT"; points and matrices are their numbers joined by "," (matrices row by row).
//
// Reading never stops the program: a stored text that cannot be read (not a number, out of range, a wrong
// count of numbers) is reported to the warning handler and the default is returned; a default given for
// a key that is not stored comes back exactly as given.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Rect.h"

namespace PLATFORM {
class SettingsFile;
}

namespace UTIL {

class RegHelper {
 public:
  explicit RegHelper(const CString& section);
  RegHelper(const RegHelper&) = default;
  RegHelper& operator=(const RegHelper&) = default;

  // The stored text of the key, or the default when it is not stored.
  virtual CString Read(const CString& key, const CString& def);
  // Stores the text; does nothing while s_bClearAll is set. A file that cannot be written is reported to
  // the warning handler (the value is kept for the rest of the run and written with the next change).
  // Only what this process changed is written: a text equal to the one this process last read for the key (the
  // readers note the text their value is written as: a number in fixed notation) or last wrote is no change and
  // writes nothing, so that code that writes its values whole (the display settings and the recent files at the
  // exit) keeps what another process or a person stored meanwhile. The default a reader gave for a key not stored,
  // written back, is stored only where the key is still not stored when the file is written
  // (PLATFORM::SettingsFile::SetIfAbsent), so that the key shows in the file. A stored text that could not be read
  // is written over.
  virtual void Write(const CString& key, const CString& text);
  virtual ~RegHelper();

  double ReadReal(const CString& key, double def);
  void WriteReal(const CString& key, double value);
  // A number truncated toward zero; a stored number outside the range of int is unreadable.
  int ReadInt(const CString& key, int def);
  void WriteInt(const CString& key, int value);
  CRect ReadRect(const CString& key, const CRect& def);
  void WriteRect(const CString& key, const CRect& rect);
  // Exactly def.size() comma-separated numbers, or the default.
  std::vector<double> ReadReals(const CString& key, const std::vector<double>& def);
  void WriteReals(const CString& key, std::span<const double> values);

  // Points and matrices: exactly 2, 3, 9 or 16 comma-separated numbers (matrices row by row), or the default.
  GE3D::Point2d GetPt2d(const CString& key, GE3D::Point2d def);
  GE3D::Point3d GetPt3d(const CString& key, GE3D::Point3d def);
  GE3D::Matrix2d GetMatrix2d(const CString& key, GE3D::Matrix2d def);
  GE3D::Matrix3d GetMatrix3d(const CString& key, GE3D::Matrix3d def);
  // GetMatrix3d into a matrix the caller owns (the display settings read their "matUCS" with it).
  void Read(const CString& key, GE3D::Matrix3d& value, const GE3D::Matrix3d& def);
  void WritePt2d(const CString& key, const GE3D::Point2d& value);
  void WritePt3d(const CString& key, const GE3D::Point3d& value);
  void WriteMatrix2d(const CString& key, const GE3D::Matrix2d& value);
  void WriteMatrix3d(const CString& key, const GE3D::Matrix3d& value);

  // The same for a section given per call, through a temporary store.
  static int GetInt(const CString& section, const CString& key, int def);
  static double GetReal(const CString& section, const CString& key, double def);
  static CString GetStr(const CString& section, const CString& key, const CString& def);
  static CRect GetRect(const CString& section, const CString& key, const CRect& def);
  static void SetInt(const CString& section, const CString& key, int value);
  static void SetReal(const CString& section, const CString& key, double value);
  static void SetStr(const CString& section, const CString& key, const CString& value);
  static void SetRect(const CString& section, const CString& key, const CRect& rect);

  // Set by the "reset all settings" command: every later Write is dropped, and the application's settings
  // are deleted when the global definitions are destroyed at the end of the process.
  static inline std::atomic<bool> s_bClearAll{false};

  // Where warnings go (unreadable values, files that cannot be read or written). The default handler
  // writes them to the standard error stream. Returns the previous handler; an empty one restores the default.
  using WarningHandler = std::function<void(const CString& text)>;
  static WarningHandler SetWarningHandler(WarningHandler handler);
  // Reports a settings warning to the handler, for readers that refuse a stored value on grounds of their own.
  static void Warn(const CString& text);
  // The warnings given while no handler was set (the first 100, each also written to the standard error stream),
  // taken: a program shows them once it has where to, as the settings are read before its window is there.
  static std::vector<CString> TakeUnhandledWarnings();

  // Defers the writes of the current settings file to the end of its scope, so that code writing many
  // values (the display settings, the system variables at shutdown) replaces the file once.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    // Ends the batch before its scope does, for a caller that must tell whether the values were stored: the
    // failure's text ("The settings could not be saved: ..."), also reported to the warning handler, or an empty
    // text when the file was written, had nothing to write, or an outer batch still defers the write.
    CString End();

   private:
    PLATFORM::SettingsFile* m_file;
    bool m_ended = false;
  };

  // Within its scope the values written follow another setting this process keeps (the display settings that mirror
  // system variables): each is noted as the value read instead of being written, so that it is never this process's
  // change and writing it again stores nothing; a key that is not stored gets the text as its default (stored where
  // the key is still not stored when the file is written, so that it shows in the file). Per thread; scopes nest.
  class Following {
   public:
    Following();
    ~Following();
    Following(const Following&) = delete;
    Following& operator=(const Following&) = delete;
  };

  // The settings written while the program ends (the application's exit, then the teardown of its global
  // objects, the system variables among them) go to the file in one write: BeginExitBatch when the exit starts,
  // EndExitBatch once the global objects are gone. A second call of either does nothing, and the end of the
  // process ends a batch still open.
  static void BeginExitBatch();
  static void EndExitBatch() noexcept;

  CString m_section;
  uint64_t m_precision = 11;  // decimals of the numbers this store writes
};

// Registry mode: the application's registry key and profile name (the company and the product). An empty
// registry key goes back to file mode. They name the identity; they never become part of a path.
void SetRegistryKey(const CString& registryKey, const CString& profileName);
bool IsRegistryMode();
// The settings file of the current mode.
CString GetSettingsFilePath();

// Deletes every setting of the application: the settings files of both modes, with all their sections.
// Returns false, after reporting to the warning handler, when a file exists and cannot be deleted; never
// throws, so that it can run while the global objects are destroyed.
bool DeleteApplicationKeysAll() noexcept;

}  // namespace UTIL
