// File and path helpers: path parts, copies, deletion, reading, folder walks, backups and folders.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"

namespace fs = std::filesystem;
using UTIL::FileHelper;

namespace {

// Tests the file helpers against real files. The fixture gives each test an empty folder of its
// own below the system's temporary folder and removes it afterwards; Touch and Read work on names
// inside it, while Path and Folder turn these into the CString paths that the helpers take. Tests
// that need no such folder stand outside the fixture, and those that change an environment
// variable put it back themselves.
class FileHelperDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time apart; remove_all
    // takes away what an earlier run left under the same name.
    m_dir = fs::temp_directory_path() / ("kestrel-fh-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override { fs::remove_all(m_dir); }
  CString Path(const std::string& name) const { return PLATFORM::FromNativePath((m_dir / name).string()); }
  CString Folder() const { return PLATFORM::FromNativePath(m_dir.string()) + L"/"; }
  // Binary mode keeps "\r\n" as written, which the test of ReadAll needs. A file that exists is
  // emptied first.
  void Touch(const std::string& name, const std::string& content = "") const {
    std::ofstream(m_dir / name, std::ios::binary) << content;
  }
  std::string Read(const std::string& name) const {
    std::ifstream in(m_dir / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path m_dir;
};

TEST(FileHelperPaths, PartsOfAPath) {
  struct Case {
    const wchar_t* path;
    const wchar_t* ext;
    const wchar_t* title;
    const wchar_t* name;
    const wchar_t* folder;
  };
  // The extension begins at the last dot of the file name, so the dot in "/x.d/" does not count
  // and "archive.tar.gz" keeps "archive.tar" as its title. Title and extension join to the name,
  // and a path that ends in a slash is all folder.
  const Case cases[] = {
      {L"/x/model.ifc", L".ifc", L"model", L"model.ifc", L"/x/"},
      {L"/x/archive.tar.gz", L".gz", L"archive.tar", L"archive.tar.gz", L"/x/"},
      {L"/x/README", L"", L"README", L"README", L"/x/"},
      {L"/x.d/README", L"", L"README", L"README", L"/x.d/"},
      {L"model.ifc", L".ifc", L"model", L"model.ifc", L""},
      {L"/x/y/", L"", L"", L"", L"/x/y/"},
      {L"", L"", L"", L"", L""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CString(c.ext), FileHelper::GetExt(c.path)) << c.path;
    EXPECT_EQ(CString(c.title), FileHelper::GetFileTitle(c.path)) << c.path;
    EXPECT_EQ(CString(c.name), FileHelper::GetFileName(c.path)) << c.path;
    EXPECT_EQ(CString(c.folder), FileHelper::GetFolder(c.path)) << c.path;
  }
}

TEST(FileHelperPaths, ModuleAndSettingsFile) {
  const CString exe = FileHelper::GetModuleFileName();
  EXPECT_EQ(FileHelper::GetFolder(exe), FileHelper::GetModuleFolder());
  EXPECT_EQ(L'/', FileHelper::GetModuleFolder().Right(1)[0]);
  // The settings file is the user's, under the configuration folder, never beside the executable.
  const auto old = PLATFORM::GetEnv(L"XDG_CONFIG_HOME");
  PLATFORM::SetEnv(L"XDG_CONFIG_HOME", L"/home/u/.cfg");
  EXPECT_EQ(CString(L"/home/u/.cfg/Kestrel/Lib3dTests.ini"), FileHelper::GetIniFilePath());
  // The variable belongs to the whole process, so later tests must find it as it was, unset
  // included.
  if (old)
    PLATFORM::SetEnv(L"XDG_CONFIG_HOME", *old);
  else
    PLATFORM::UnsetEnv(L"XDG_CONFIG_HOME");
}

TEST_F(FileHelperDir, ExistenceChecks) {
  Touch("a.ifc");
  EXPECT_TRUE(FileHelper::IsFileExist(Path("a.ifc")));
  EXPECT_TRUE(FileHelper::IsFileExist(Folder()));
  EXPECT_FALSE(FileHelper::IsFileExist(Path("missing.ifc")));
  EXPECT_TRUE(FileHelper::CheckFileExist(Path("a.ifc")));
  // CheckFileExist returns true or throws; what it throws is a CString by value, so a handler for
  // exception classes would miss it.
  try {
    FileHelper::CheckFileExist(Path("missing.ifc"));
    FAIL() << "not thrown";
  } catch (const CString& text) {
    EXPECT_EQ(CString(L"There is no file or folder such as '1") + Path("missing.ifc") + L"'.", text);
  }
}

TEST_F(FileHelperDir, CopyRespectsOverwrite) {
  Touch("src.ifc", "source");
  Touch("dst.ifc", "target");
  try {
    FileHelper::Copy(Path("src.ifc"), Path("dst.ifc"), false);
    FAIL() << "not thrown";
  } catch (const GE3D::Exception& e) {
    EXPECT_EQ(CString(L"File exists already and can not overrite it.[") + Path("dst.ifc") + L"]", e.m_msg);
  }
  EXPECT_EQ("target", Read("dst.ifc"));
  FileHelper::Copy(Path("src.ifc"), Path("dst.ifc"), true);
  EXPECT_EQ("source", Read("dst.ifc"));
  // Without leave to overwrite, a copy to a new name still works.
  FileHelper::Copy(Path("src.ifc"), Path("new.ifc"), false);
  EXPECT_EQ("source", Read("new.ifc"));
}

TEST_F(FileHelperDir, CopyFailuresAreReported) {
  Touch("src.ifc", "source");
  // A missing source is a failed assertion, but a target that cannot be written is a
  // GE3D::Exception, so one handler for the latter does not cover both.
  EXPECT_THROW(FileHelper::Copy(Path("missing.ifc"), Path("x.ifc"), true), EXCEPTION::ExceptionAssert);
  EXPECT_THROW(FileHelper::Copy(Path("src.ifc"), Path("no/such/folder.ifc"), true), GE3D::Exception);
}

TEST_F(FileHelperDir, DeleteThrowsAPointer) {
  Touch("a.ifc");
  FileHelper::DeleteFile(Path("a.ifc"));
  EXPECT_FALSE(FileHelper::IsFileExist(Path("a.ifc")));
  // The exception is thrown as a pointer: a handler for the class itself would not catch it, and
  // the one that does has to delete it.
  try {
    FileHelper::DeleteFile(Path("a.ifc"));
    FAIL() << "not thrown";
  } catch (FileHelper::FileHelperExceptionA* e) {
    EXPECT_EQ(Path("a.ifc"), e->m_path);
    auto* del = dynamic_cast<FileHelper::FileHelperExceptionDeleteFile*>(e);
    ASSERT_NE(nullptr, del);
    EXPECT_EQ(CString(L"failed to delete [") + Path("a.ifc") + L"]", del->GetMessageText());
    delete e;
  }
}

TEST_F(FileHelperDir, ReadAllAppendsLinesWithoutEnds) {
  Touch("t.txt", "one\r\ntwo\nthree");
  // The list starts with one entry because ReadAll adds behind what is there. Both "\r\n" and "\n"
  // end a line, and the last line counts without an end.
  std::vector<CStringA> lines{"zero"};
  FileHelper::ReadAll(Path("t.txt"), lines);
  ASSERT_EQ(4u, lines.size());
  EXPECT_EQ(CStringA("one"), lines[1]);
  EXPECT_EQ(CStringA("two"), lines[2]);
  EXPECT_EQ(CStringA("three"), lines[3]);
  EXPECT_THROW(FileHelper::ReadAll(Path("missing.txt"), lines), EXCEPTION::ExceptionAssert);
}

TEST_F(FileHelperDir, FindFilesListsEveryEntry) {
  Touch("a.ifc");
  Touch("b.txt");
  Touch("noext");
  fs::create_directory(m_dir / "sub");
  // The pattern "*.*" also takes names without a dot and the entries "." and "..". The lists are
  // compared in order, so the entries must come in the order given here.
  const auto all = FileHelper::FindFiles(Folder() + L"*.*");
  std::vector<CString> expected{Folder() + L".",     Folder() + L"..",    Folder() + L"a.ifc",
                                Folder() + L"b.txt", Folder() + L"noext", Folder() + L"sub"};
  EXPECT_EQ(expected, all);
  const auto ifc = FileHelper::FindFiles(Folder() + L"*.ifc");
  ASSERT_EQ(1u, ifc.size());
  EXPECT_EQ(Folder() + L"a.ifc", ifc[0]);
  EXPECT_TRUE(FileHelper::FindFiles(Folder() + L"*.xyz").empty());
  // A missing folder gives an empty list, not an exception.
  EXPECT_TRUE(FileHelper::FindFiles(Folder() + L"missing/*.*").empty());
}

TEST_F(FileHelperDir, BackupsAreOnlyNumberedTildeCopies) {
  // A backup is the file's name, a dot, digits and a final "~": "x" and "-5" are not digits alone,
  // "xa.ifc.4~" belongs to another file, and "a.ifc.3~.old" goes on after the "~". The map is
  // ordered by number, so 10 comes after 2.
  for (const char* name : {"a.ifc", "a.ifc.1~", "a.ifc.2~", "a.ifc.10~", "b.ifc.1~", "a.ifc.bak", "a.ifc.7", "a.ifc.x~",
                           "a.ifc.~", "xa.ifc.4~", "a.ifc.3~.old", "a.ifc.-5~"})
    Touch(name);
  const auto backups = FileHelper::GetBackupFiles(Path("a.ifc"));
  std::map<int, CString> expected{{1, Path("a.ifc.1~")}, {2, Path("a.ifc.2~")}, {10, Path("a.ifc.10~")}};
  EXPECT_EQ(expected, backups);
}

// A name too long for "<name>.<n>~" keeps its backups under the name cut to fit (at a letter's start) with a mark
// of the whole name ("~" and eight hexadecimal digits), and they are found again as its backups; a shorter name
// keeps the plain form.
TEST_F(FileHelperDir, BackupsOfANameOfUpTo255BytesFitTheFolder) {
  struct Case {
    std::string name;
    std::string first;  // the first backup's name, or, cut, what it begins with before the mark
    bool cut;
  };
  const std::string long255 = std::string(251, 'n') + ".ifc";
  const std::string wide254 = "ab" + [] {  // 2 + 84 * 3 bytes: letters of three bytes, one across byte 243
    // The letters start at bytes 2, 5 and so on to 242 and 245, so a cut at 243 would keep one
    // byte of the letter that starts at 242.
    std::string letters;
    for (int i = 0; i < 84; ++i) letters += "\xE5\xAE\xB6";
    return letters;
  }();
  const Case cases[] = {
      {"short.ifc", "short.ifc.1~", false},
      {std::string(248, 's') + ".ifc", std::string(248, 's') + ".ifc.1~", false},  // 252 + 3 bytes: fits
      {long255, long255.substr(0, 243), true},
      {wide254, wide254.substr(0, 242), true},  // 243 would cut a letter: cut before it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    Touch(c.name, "v1");
    const CString first = FileHelper::MakeBackup(Path(c.name));
    const std::string firstName = PLATFORM::ToNativePath(FileHelper::GetFileName(first));
    if (c.cut) {
      // The mark takes 9 bytes and ".1~" takes 3: 243 + 9 + 3 = 255, the usual limit for a name on
      // Linux file systems. The name cut at 242 comes to 254.
      ASSERT_EQ(firstName.size(), c.first.size() + 9 + 3) << firstName;
      EXPECT_EQ(firstName.substr(0, c.first.size() + 1), c.first + "~");
      EXPECT_EQ(firstName.substr(firstName.size() - 3), ".1~");
    } else {
      EXPECT_EQ(firstName, c.first);
    }
    EXPECT_EQ("v1", Read(firstName));
    const CString second = FileHelper::MakeBackup(Path(c.name));
    EXPECT_LE(PLATFORM::ToNativePath(FileHelper::GetFileName(second)).size(), 255u);
    const auto backups = FileHelper::GetBackupFiles(Path(c.name));
    EXPECT_EQ((std::map<int, CString>{{1, first}, {2, second}}), backups);
  }
}

// Two names of 255 bytes that differ only in ".ifc" and ".IFC": each keeps backups of its own, so that the saves of
// one (which take away its oldest backups) never take the other's.
TEST_F(FileHelperDir, LongNamesThatDifferOnlyAtTheirEndKeepBackupsOfTheirOwn) {
  const std::string stem(251, 'n');
  const std::string lower = stem + ".ifc";
  const std::string upper = stem + ".IFC";
  Touch(lower, "lower");
  Touch(upper, "upper");
  // Both names are cut to the same 243 letters, so only the mark of the whole name tells their
  // backups apart.
  const CString upperBackup = FileHelper::MakeBackup(Path(upper));
  std::vector<CString> lowerBackups;
  for (int save = 0; save < 4; ++save) lowerBackups.push_back(FileHelper::MakeBackup(Path(lower)));
  EXPECT_EQ(FileHelper::GetBackupFiles(Path(upper)), (std::map<int, CString>{{1, upperBackup}}));
  const auto lowers = FileHelper::GetBackupFiles(Path(lower));
  ASSERT_EQ(lowers.size(), 4u);
  for (const auto& [number, path] : lowers) {
    // Numbers start at 1 and the list at 0: backup 3 is lowerBackups[2].
    EXPECT_EQ(path, lowerBackups[static_cast<size_t>(number - 1)]);
    EXPECT_NE(path, upperBackup);
    EXPECT_EQ(Read(PLATFORM::ToNativePath(FileHelper::GetFileName(path))), "lower");
  }
  EXPECT_EQ(Read(PLATFORM::ToNativePath(FileHelper::GetFileName(upperBackup))), "upper");
}

// Two backups of one file made at the same moment (two windows saving it) never take one name: the later copy
// takes the next number.
TEST_F(FileHelperDir, ABackupNameTakenWhileTheCopyIsWrittenGoesToTheNextNumber) {
  Touch("a.ifc", "now");
  bool made = false;
  // The hook plays the other window: when the copy is about to take the name "a.ifc.1~", it puts a
  // file there. The flag lets it write that file only once.
  PLATFORM::BeforeReplaceHook previous = PLATFORM::SetBeforeReplaceHook([&](const CString& target) {
    if (made || target != Path("a.ifc.1~")) return;
    made = true;
    Touch("a.ifc.1~", "the other window's");
  });
  const CString backup = FileHelper::MakeBackup(Path("a.ifc"));
  // The hook refers to locals of this test, so it must be taken out before they end.
  PLATFORM::SetBeforeReplaceHook(previous);
  EXPECT_EQ(backup, Path("a.ifc.2~"));
  EXPECT_EQ(Read("a.ifc.1~"), "the other window's");
  EXPECT_EQ(Read("a.ifc.2~"), "now");
}

TEST_F(FileHelperDir, CreateFoldersMakesTheChain) {
  const CString deep = Folder() + L"a/b/c";
  EXPECT_TRUE(FileHelper::CreateFolders(deep));
  EXPECT_TRUE(fs::is_directory(m_dir / "a/b/c"));
  EXPECT_TRUE(FileHelper::CreateFolders(deep + L"//"));  // existing, trailing slashes
  EXPECT_FALSE(FileHelper::CreateFolders(L""));
  Touch("file");
  // A file where the chain needs a folder makes the call return false.
  EXPECT_FALSE(FileHelper::CreateFolders(Folder() + L"file/sub"));
}

TEST(FileHelperTemp, TempFilesArePrivateAndUnique) {
  const CString a = FileHelper::GetTempFileName();
  const CString b = FileHelper::GetTempFileName();
  EXPECT_NE(a, b);
  EXPECT_EQ(CString(L"MyT"), FileHelper::GetFileName(a).Left(3));
  // The file already exists when its name is returned, so stat finds it; 0600 lets only its owner
  // read and write it.
  struct stat st {};
  ASSERT_EQ(0, ::stat(PLATFORM::ToNativePath(a).c_str(), &st));
  EXPECT_EQ(0600u, st.st_mode & 0777);
  FileHelper::DeleteFile(a);
  FileHelper::DeleteFile(b);
}

TEST(FileHelperTime, FormatsLocalTimeInEnglish) {
  const auto oldTz = PLATFORM::GetEnv(L"TZ");
  PLATFORM::SetEnv(L"TZ", L"UTC");
  // tzset makes the C library read TZ again, so it follows both the change and the restoring.
  tzset();
  EXPECT_EQ(CString(L"Thu Jan 01 00:00:00 1970"), UTIL::FormatTime(0));
  // 1797163200 seconds are 20800.5 days, hence noon; 20800 = 7 * 2971 + 3, and three days after a
  // Thursday is a Sunday.
  EXPECT_EQ(CString(L"Sun Dec 13 12:00:00 2026"), UTIL::FormatTime(1797163200));
  if (oldTz)
    PLATFORM::SetEnv(L"TZ", *oldTz);
  else
    PLATFORM::UnsetEnv(L"TZ");
  tzset();
}

}  // namespace
