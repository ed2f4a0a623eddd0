// Tests of the per-user settings file: text form, case rules, atomic private writes and outside changes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/SettingsFile.h"
#include "LibUnitTest/FifoFixture.h"

// Strings built from short literals, which GCC 12 reports falsely (GCC bug 105329).
#include "LibUnitTest/Gcc12StringCopiesBegin.h"

namespace {

namespace fs = std::filesystem;
using PLATFORM::SettingsFile;

class SettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = PLATFORM::ToNativePath(PLATFORM::GetTempFolder()) + "settingsfile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    m_dir = pattern;
  }
  void TearDown() override { fs::remove_all(m_dir); }

  CString PathOf(const std::string& name) const { return PLATFORM::FromNativePath((m_dir / name).string()); }
  static std::string ReadAll(const CString& path) {
    std::ifstream in(PLATFORM::ToNativePath(path), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void WriteAll(const CString& path, const std::string& text) {
    std::ofstream(PLATFORM::ToNativePath(path), std::ios::binary) << text;
  }

  fs::path m_dir;
};

struct TextCase {
  const wchar_t* section;
  const wchar_t* key;
  const wchar_t* value;
};

// Control characters shown as their codes, so that test names stay on one line.
std::string Visible(const wchar_t* text) {
  std::string out;
  for (const wchar_t* p = text; *p; ++p) {
    if (*p < 0x20) {
      // Appended in place: GCC 12 takes "<" + text + ">" for an overlapping copy.
      out += '<';
      out += std::to_string(static_cast<int>(*p));
      out += '>';
    } else {
      out += PLATFORM::WideToUtf8(std::wstring_view(p, 1));
    }
  }
  return out;
}

void PrintTo(const TextCase& c, std::ostream* os) {
  *os << "[" << Visible(c.section) << "] " << Visible(c.key) << "=" << Visible(c.value);
}

class SettingsFileRoundTrip : public SettingsFileTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(SettingsFileRoundTrip, KeepsEveryCharacter) {
  const TextCase& c = GetParam();
  const CString path = PathOf("a.ini");
  {
    SettingsFile file(path);
    file.Set(c.section, c.key, c.value);
  }
  SettingsFile again(path);
  const auto value = again.Get(c.section, c.key);
  ASSERT_TRUE(value.has_value()) << PLATFORM::WideToUtf8(c.value);
  EXPECT_EQ(*value, CString(c.value)) << ReadAll(path);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SettingsFileRoundTrip,
    ::testing::Values(TextCase{L"Main", L"Key", L"plain text"}, TextCase{L"Main", L"Key", L""},
                      TextCase{L"Main", L"Key", L"  blanks around  "}, TextCase{L"Main", L"Key", L"line1\r\nline2"},
                      TextCase{L"Main", L"Key", L"C:\\Apps\\Viewer.exe"}, TextCase{L"Main", L"Key", L"a=b=c"},
                      TextCase{L"Main", L"Key", L"\ttab\t"}, TextCase{L"Main", L"a=b", L"key with equals"},
                      TextCase{L"Main", L"[NotASection]", L"x"}, TextCase{L"Main", L";NotAComment", L"x"},
                      TextCase{L"Sec]tion", L"Key", L"x"}, TextCase{L"表示", L"色", L"プロジェクト"},
                      TextCase{L"Main", L" Key ", L"x"}, TextCase{L"Main", L"Key", L"trailing backslash\\"}));

TEST_F(SettingsFileTest, NamesCompareIgnoringCaseAndKeepTheFirstSpelling) {
  const CString path = PathOf("a.ini");
  SettingsFile file(path);
  file.Set(L"ViewConfig", L"ColorLine", L"1");
  file.Set(L"VIEWCONFIG", L"colorline", L"2");
  EXPECT_EQ(file.Get(L"viewconfig", L"COLORLINE").value(), CString(L"2"));
  EXPECT_EQ(ReadAll(path), "[ViewConfig]\nColorLine=2\n");
}

TEST_F(SettingsFileTest, MissingSectionOrKeyIsAbsent) {
  SettingsFile file(PathOf("none.ini"));
  EXPECT_FALSE(file.Get(L"S", L"K").has_value());
  file.Set(L"S", L"K", L"v");
  EXPECT_FALSE(file.Get(L"S", L"Other").has_value());
  EXPECT_FALSE(file.Get(L"Other", L"K").has_value());
}

TEST_F(SettingsFileTest, CommentsAndForeignLinesSurviveAWrite) {
  const CString path = PathOf("a.ini");
  WriteAll(path, "; written by hand\r\n[A]\r\nx=1\r\nnot a key line\r\n\r\n# note\r\n[B]\r\ny=2\r\n");
  SettingsFile file(path);
  EXPECT_EQ(file.Get(L"A", L"x").value(), CString(L"1"));
  file.Set(L"A", L"z", L"3");
  file.Set(L"B", L"y", L"4");
  EXPECT_EQ(ReadAll(path), "; written by hand\n[A]\nx=1\nz=3\nnot a key line\n\n# note\n[B]\ny=4\n");
}

TEST_F(SettingsFileTest, NewFileIsPrivateAndAnExistingOneBecomesPrivate) {
  const CString fresh = PathOf("sub/dir/fresh.ini");
  SettingsFile file(fresh);
  file.Set(L"S", L"K", L"v");
  struct stat st {};
  ASSERT_EQ(::stat(PLATFORM::ToNativePath(fresh).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat((m_dir / "sub").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);

  const CString open = PathOf("open.ini");
  WriteAll(open, "[S]\nK=v\n");
  ::chmod(PLATFORM::ToNativePath(open).c_str(), 0644);
  SettingsFile existing(open);
  existing.Set(L"S", L"K", L"w");
  ASSERT_EQ(::stat(PLATFORM::ToNativePath(open).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(SettingsFileTest, AChangeOnDiskIsSeenByTheNextCall) {
  const CString path = PathOf("a.ini");
  SettingsFile file(path);
  file.Set(L"S", L"Mine", L"1");
  // Another process rewrites the file (a different size, so the change shows whatever the clock).
  WriteAll(path, "[S]\nMine=1\nTheirs=22\n");
  EXPECT_EQ(file.Get(L"S", L"Theirs").value(), CString(L"22"));
  file.Set(L"S", L"Mine", L"3");
  EXPECT_EQ(ReadAll(path), "[S]\nMine=3\nTheirs=22\n");
}

// Only this process's changes go into the file, on top of it as it is on disk when it is written: what another
// process stored meanwhile stays, also when it was stored while this one held its changes back (the exit's batch)
// or at the very moment of the write.
TEST_F(SettingsFileTest, AWriteKeepsWhatAnotherProcessStoredMeanwhile) {
  struct Case {
    const char* name;
    bool deferred;
    bool atTheRename;  // the other process writes just before this one's rename
  };
  for (const Case& c : {Case{"a plain write", false, false}, Case{"a deferred write", true, false},
                        Case{"another write at the moment of the rename", false, true}}) {
    SCOPED_TRACE(c.name);
    const CString path = PathOf("Kestrel.ini");
    WriteAll(path, "[S]\nCount=5\n");
    SettingsFile file(path);
    EXPECT_EQ(file.Get(L"S", L"Count").value_or(L"<none>"), CString(L"5"));
    SettingsFile other(path);  // the other process
    bool written = false;
    PLATFORM::BeforeReplaceHook previous;
    if (c.atTheRename) {
      previous = PLATFORM::SetBeforeReplaceHook([&](const CString&) {
        if (written) return;
        written = true;
        other.Set(L"S", L"Count", L"3");
      });
    } else {
      if (c.deferred) file.BeginDefer();
      file.Set(L"S", L"Mine", L"1");
      other.Set(L"S", L"Count", L"3");
    }
    if (c.atTheRename) {
      file.Set(L"S", L"Mine", L"1");
      PLATFORM::SetBeforeReplaceHook(previous);
    } else {
      if (c.deferred) file.EndDefer();
    }
    EXPECT_EQ(ReadAll(path), "[S]\nCount=3\nMine=1\n");
    EXPECT_EQ(file.Get(L"S", L"Count").value_or(L"<none>"), CString(L"3"));
    fs::remove(m_dir / "Kestrel.ini");
  }
}

TEST_F(SettingsFileTest, UnreadableFileIsNeverOverwritten) {
  // A folder where the file should be: it cannot be read as a settings file.
  const CString path = PathOf("folder.ini");
  fs::create_directory(m_dir / "folder.ini");
  fs::create_directory(m_dir / "folder.ini" / "keep");
  SettingsFile file(path);
  EXPECT_FALSE(file.Get(L"S", L"K").has_value());
  EXPECT_EQ(file.TakeWarnings().size(), 1u);
  EXPECT_THROW(file.Set(L"S", L"K", L"v"), PLATFORM::PlatformError);
  EXPECT_TRUE(fs::is_directory(m_dir / "folder.ini" / "keep"));
  // The value is kept for the rest of the run.
  EXPECT_EQ(file.Get(L"S", L"K").value(), CString(L"v"));
}

TEST_F(SettingsFileTest, APipeWhereTheFileBelongsIsRefusedWithoutWaiting) {
  // Nothing writes into the pipe: a reader that opened it as a file would wait for ever at the program's start.
  LIBUNITTEST::FifoFixture fifo(m_dir / "Kestrel.ini");
  SettingsFile file(PathOf("Kestrel.ini"));
  std::optional<CString> value;
  ASSERT_TRUE(fifo.ReturnsWithin([&] { value = file.Get(L"S", L"K"); })) << "the read waited on the pipe";
  EXPECT_FALSE(value.has_value());
  const std::vector<CString> warnings = file.TakeWarnings();
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].Find(L"pipe"), -1) << warnings[0].GetString();
  EXPECT_NE(warnings[0].Find(PathOf("Kestrel.ini")), -1) << warnings[0].GetString();
  // Never replaced by a write either.
  EXPECT_THROW(file.Set(L"S", L"K", L"v"), PLATFORM::PlatformError);
  EXPECT_TRUE(fs::is_fifo(m_dir / "Kestrel.ini"));
}

// A file that is no settings text (binary data, text of another encoding) is moved aside under a name of its own,
// with its bytes, and said so; the settings start afresh and the next change writes a new file. Text in UTF-8 is
// read as settings, whatever it holds.
struct AsideCase {
  const char* name;
  std::string bytes;
  bool keptAside;
};

class SettingsFileAside : public SettingsFileTest, public ::testing::WithParamInterface<AsideCase> {};

TEST_P(SettingsFileAside, KeepsAFileOfNoSettingsUnderANameOfItsOwn) {
  const AsideCase& c = GetParam();
  const CString path = PathOf("Kestrel.ini");
  WriteAll(path, c.bytes);
  WriteAll(PathOf("Kestrel.ini.unreadable-1"), "an earlier one");  // taken: the next number is used
  SettingsFile file(path);
  const std::optional<CString> value = file.Get(L"S", L"K");
  const std::vector<CString> warnings = file.TakeWarnings();
  EXPECT_EQ(ReadAll(PathOf("Kestrel.ini.unreadable-1")), "an earlier one");
  if (!c.keptAside) {
    EXPECT_TRUE(warnings.empty());
    EXPECT_EQ(value.value_or(L"<none>"), CString(L"v"));
    EXPECT_FALSE(fs::exists(m_dir / "Kestrel.ini.unreadable-2"));
    return;
  }
  EXPECT_FALSE(value.has_value());
  EXPECT_FALSE(fs::exists(m_dir / "Kestrel.ini"));
  EXPECT_EQ(ReadAll(PathOf("Kestrel.ini.unreadable-2")), c.bytes);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].Find(path + L"]"), -1) << warnings[0].GetString();
  EXPECT_NE(warnings[0].Find(PathOf("Kestrel.ini.unreadable-2")), -1) << warnings[0].GetString();
  file.Set(L"S", L"K", L"new");
  EXPECT_EQ(ReadAll(path), "[S]\nK=new\n");
  EXPECT_EQ(ReadAll(PathOf("Kestrel.ini.unreadable-2")), c.bytes);
}

std::string Garbage() {
  std::string bytes;
  unsigned x = 12345;
  for (int i = 0; i < 4096; ++i) {
    x = x * 1103515245u + 12345u;
    bytes.push_back(static_cast<char>(x >> 16));
  }
  return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Files, SettingsFileAside,
    ::testing::Values(
        AsideCase{"BinaryData", Garbage(), true}, AsideCase{"ANulByteInAValue", std::string("[S]\nK=v\0w\n", 10), true},
        AsideCase{"Utf16", std::string("\xFF\xFE[\0S\0]\0\n\0", 10), true},
        AsideCase{"Latin1", "[S]\nK=v\n; caf\xE9\n", true}, AsideCase{"AUtf8CutShort", "[S]\nK=v\n; caf\xC3", true},
        AsideCase{"Utf8WithAMark", "\xEF\xBB\xBF[S]\nK=v\n; caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80\n", false},
        AsideCase{"ControlCharactersInAValue", "[S]\nK=v\n[T]\nX=a\x01\x1B\x7F\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Once a file stands where the pipe stood, the changes made meanwhile are stored on top of what the file holds.
TEST_F(SettingsFileTest, ChangesMadeWhileThePipeStoodAreStoredOnceAFileIsThere) {
  SettingsFile file(PathOf("Kestrel.ini"));
  {
    LIBUNITTEST::FifoFixture fifo(m_dir / "Kestrel.ini");
    EXPECT_THROW(file.Set(L"S", L"Mine", L"1"), PLATFORM::PlatformError);
    EXPECT_THROW(file.Set(L"S", L"Mine", L"2"), PLATFORM::PlatformError);
  }
  WriteAll(PathOf("Kestrel.ini"), "; kept\n[S]\nTheirs=3\n");
  file.Set(L"T", L"Later", L"4");
  EXPECT_EQ(ReadAll(PathOf("Kestrel.ini")), "; kept\n[S]\nTheirs=3\nMine=2\n[T]\nLater=4\n");
  EXPECT_EQ(file.Get(L"S", L"Theirs").value_or(L"<none>"), CString(L"3"));
}

TEST_F(SettingsFileTest, DeferredChangesAreWrittenOnceAtTheEnd) {
  const CString path = PathOf("a.ini");
  SettingsFile file(path);
  file.BeginDefer();
  file.BeginDefer();
  file.Set(L"S", L"A", L"1");
  file.Set(L"S", L"B", L"2");
  file.EndDefer();
  EXPECT_FALSE(fs::exists(m_dir / "a.ini"));
  file.EndDefer();
  EXPECT_EQ(ReadAll(path), "[S]\nA=1\nB=2\n");
}

TEST_F(SettingsFileTest, ChangesThatEndWhereTheyStartedWriteNothing) {
  // The program's objects store all their values when they end: those that did not change leave the file alone.
  const CString path = PathOf("a.ini");
  SettingsFile file(path);
  file.Set(L"S", L"A", L"1");
  file.Set(L"S", L"B", L"2");
  struct stat before {};
  ASSERT_EQ(::stat(PLATFORM::ToNativePath(path).c_str(), &before), 0);
  file.Set(L"S", L"A", L"1");  // the same value
  file.BeginDefer();           // a value set and set back, a section removed and written again
  file.Set(L"S", L"A", L"9");
  file.Set(L"S", L"A", L"1");
  file.RemoveSection(L"S");
  file.Set(L"S", L"A", L"1");
  file.Set(L"S", L"B", L"2");
  file.EndDefer();
  struct stat after {};
  ASSERT_EQ(::stat(PLATFORM::ToNativePath(path).c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
  // A real change is written.
  file.Set(L"S", L"B", L"3");
  EXPECT_EQ(ReadAll(path), "[S]\nA=1\nB=3\n");
}

TEST_F(SettingsFileTest, RemoveDeletesTheFileAndForgetsTheValues) {
  const CString path = PathOf("a.ini");
  SettingsFile file(path);
  file.Set(L"S", L"A", L"1");
  file.Remove();
  EXPECT_FALSE(fs::exists(m_dir / "a.ini"));
  EXPECT_FALSE(file.Get(L"S", L"A").has_value());
  EXPECT_TRUE(file.GetSections().empty());
}

TEST_F(SettingsFileTest, RemoveKeyAndSection) {
  const CString path = PathOf("a.ini");
  SettingsFile file(path);
  file.Set(L"S", L"A", L"1");
  file.Set(L"S", L"B", L"2");
  file.Set(L"T", L"C", L"3");
  EXPECT_TRUE(file.RemoveKey(L"s", L"a"));
  EXPECT_FALSE(file.RemoveKey(L"S", L"A"));
  EXPECT_TRUE(file.RemoveSection(L"t"));
  EXPECT_FALSE(file.RemoveSection(L"T"));
  EXPECT_EQ(ReadAll(path), "[S]\nB=2\n");
}

TEST(SettingsFileText, InvalidUtf8BecomesReplacementCharacters) {
  const auto sections = SettingsFile::Parse(
      "[S]\nK=a\xFF"
      "b\n");
  ASSERT_EQ(sections.size(), 1u);
  ASSERT_EQ(sections[0].entries.size(), 1u);
  EXPECT_EQ(sections[0].entries[0].value, CString(L"a\uFFFDb"));
}

}  // namespace

#include "LibUnitTest/Gcc12StringCopiesEnd.h"
