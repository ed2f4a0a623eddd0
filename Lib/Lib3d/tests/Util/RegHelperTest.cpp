// Tests of the settings store: text form of every kind of value, unreadable values, clear-all and the
// place of the settings file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cfloat>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Lib3d/Util/FileHelper.h"
#include "Lib3d/Util/RegHelper.h"
#include "LibPlatform/Application.h"
#include "LibPlatform/SettingsFile.h"
#include "TempConfigHome.h"

namespace {

namespace fs = std::filesystem;
using UTIL::RegHelper;

// Exercises the settings store against a real file in a temporary configuration folder. Values go
// in through the static setters or through an object bound to one section, and come back through
// the matching readers. Where the disk itself matters, a separate settings file object is opened
// on the same path, which shows the stored text and also plays a second process. Warnings gathered
// by the base fixture tell a silent default, given for an absent key, from the default given for a
// text that could not be read.
class RegHelperTest : public TempConfigHome {
 protected:
  // The text stored under the key, read past the store.
  static CString Stored(const CString& section, const CString& key) {
    // The marker default tells a key that is not stored from one stored with an empty text.
    return RegHelper::GetStr(section, key, L"<absent>");
  }
};

// Numbers are stored in fixed notation with 11 decimals, integers too.
struct StoredTextCase {
  const char* what;
  // A plain function pointer is enough because the lambdas in the table capture nothing.
  void (*write)();
  // The key to read back, which is not always the key written: a rectangle written as Main is
  // stored under names such as Main_TOP.
  const wchar_t* key;
  const wchar_t* text;
};

// One third shows the rounding to eleven decimals. CRect(1, 2, 3, 4) takes left, top, right,
// bottom, so Main_TOP holds 2 and Main_RIGHT holds 3.
const StoredTextCase kStoredTexts[] = {
    {"int 5", [] { RegHelper::SetInt(L"S", L"K", 5); }, L"K", L"5.00000000000"},
    {"int -1", [] { RegHelper::SetInt(L"S", L"K", -1); }, L"K", L"-1.00000000000"},
    {"real 0.5", [] { RegHelper::SetReal(L"S", L"K", 0.5); }, L"K", L"0.50000000000"},
    {"real 400", [] { RegHelper::SetReal(L"S", L"K", 400); }, L"K", L"400.00000000000"},
    {"real rounds", [] { RegHelper::SetReal(L"S", L"K", 1.0 / 3.0); }, L"K", L"0.33333333333"},
    {"string", [] { RegHelper::SetStr(L"S", L"K", L"C:\\Apps\\Viewer"); }, L"K", L"C:\\Apps\\Viewer"},
    {"point",
     [] {
       RegHelper(L"S").WriteReals(L"K", std::vector<double>{1, 2, 3});
     },
     L"K", L"1.00000000000,2.00000000000,3.00000000000"},
    {"rect top", [] { RegHelper::SetRect(L"S", L"Main", CRect(1, 2, 3, 4)); }, L"Main_TOP", L"2.00000000000"},
    {"rect right", [] { RegHelper::SetRect(L"S", L"Main", CRect(1, 2, 3, 4)); }, L"Main_RIGHT", L"3.00000000000"},
};

void PrintTo(const StoredTextCase& c, std::ostream* os) { *os << c.what; }

class StoredText : public RegHelperTest, public ::testing::WithParamInterface<StoredTextCase> {};

TEST_P(StoredText, IsTheSharedFormat) {
  // The write runs here and not while the table is built, so that it lands in the temporary folder
  // made by SetUp.
  GetParam().write();
  EXPECT_EQ(Stored(L"S", GetParam().key), CString(GetParam().text)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Kinds, StoredText, ::testing::ValuesIn(kStoredTexts));

TEST_F(RegHelperTest, EveryKindReadsBackWhatWasWritten) {
  RegHelper reg(L"Kinds");
  // Characters beyond ASCII and a line break have to survive the line-based settings file.
  reg.Write(L"Str", L"プロジェクト\r\nline two");
  reg.WriteReal(L"Real", -1234.5);
  reg.WriteInt(L"Int", -42);
  reg.WriteRect(L"Rect", CRect(-10, 20, 300, 400));
  reg.WriteReals(L"Pt3d", std::vector<double>{1.5, -2.25, 1e6});
  std::vector<double> matrix(16);
  // Multiples of 0.125 need at most three decimals, so they pass through the eleven-decimal text
  // unchanged and can be compared exactly.
  for (int i = 0; i < 16; ++i) matrix[i] = i * 0.125;
  reg.WriteReals(L"Matrix3d", matrix);

  // The section and the key "str" below are spelled in another case than when written: lookup
  // ignores case.
  RegHelper again(L"kinds");
  EXPECT_EQ(again.Read(L"str", L""), CString(L"プロジェクト\r\nline two"));
  EXPECT_DOUBLE_EQ(again.ReadReal(L"Real", 0), -1234.5);
  EXPECT_EQ(again.ReadInt(L"Int", 0), -42);
  EXPECT_EQ(again.ReadRect(L"Rect", CRect()), CRect(-10, 20, 300, 400));
  EXPECT_EQ(again.ReadReals(L"Pt3d", {0, 0, 0}), (std::vector<double>{1.5, -2.25, 1e6}));
  EXPECT_EQ(again.ReadReals(L"Matrix3d", std::vector<double>(16)), matrix);
  EXPECT_TRUE(m_warnings.empty());
}

TEST_F(RegHelperTest, PointsAndMatricesReadBackWhatWasWritten) {
  GE3D::Matrix3d m3;
  GE3D::Matrix2d m2;
  for (int i = 0; i < 16; ++i) m3.entry[i / 4][i % 4] = i * 0.125 - 1;
  // The first entry is minus zero, which the comparison below takes as equal to zero.
  for (int i = 0; i < 9; ++i) m2.entry[i / 3][i % 3] = i * -0.5;
  RegHelper reg(L"GLCONFIG_UCSConfig");
  reg.WritePt2d(L"Pt2d", GE3D::Point2d(1.5, -2));
  reg.WritePt3d(L"Pt3d", GE3D::Point3d(1, 2, 3));
  reg.WriteMatrix2d(L"Matrix2d", m2);
  reg.WriteMatrix3d(L"matUCS", m3);
  // A point has the same comma-separated form as a list of three reals.
  EXPECT_EQ(reg.Read(L"Pt3d", L""), CString(L"1.00000000000,2.00000000000,3.00000000000"));

  RegHelper again(L"GLCONFIG_UCSConfig");
  const GE3D::Point2d p2 = again.GetPt2d(L"Pt2d", GE3D::Point2d());
  EXPECT_EQ(p2.x, 1.5);
  EXPECT_EQ(p2.y, -2);
  const GE3D::Point3d p3 = again.GetPt3d(L"Pt3d", GE3D::Point3d());
  EXPECT_EQ(std::vector<double>({p3.x, p3.y, p3.z}), (std::vector<double>{1, 2, 3}));
  const GE3D::Matrix2d r2 = again.GetMatrix2d(L"Matrix2d", GE3D::Matrix2d());
  for (int i = 0; i < 9; ++i) EXPECT_EQ(r2.entry[i / 3][i % 3], m2.entry[i / 3][i % 3]) << i;
  GE3D::Matrix3d r3;
  // This overload hands the matrix out through its second argument; the third is the default.
  again.Read(L"matUCS", r3, GE3D::Matrix3d());
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r3.entry[i / 4][i % 4], m3.entry[i / 4][i % 4]) << i;
  EXPECT_TRUE(again.GetMatrix3d(L"matUCS", GE3D::Matrix3d()).isEqualTo(m3));
  EXPECT_TRUE(m_warnings.empty());
}

TEST_F(RegHelperTest, PointOrMatrixWithTheWrongCountGivesTheDefault) {
  RegHelper reg(L"S");
  reg.Write(L"Pt3d", L"1,2");
  // Fifteen numbers, one short of a 4 by 4 matrix.
  reg.Write(L"matUCS", L"1,0,0,0,0,1,0,0,0,0,1,0,0,0,0");
  const GE3D::Point3d p = reg.GetPt3d(L"Pt3d", GE3D::Point3d(7, 8, 9));
  EXPECT_EQ(std::vector<double>({p.x, p.y, p.z}), (std::vector<double>{7, 8, 9}));
  GE3D::Matrix3d def;
  // The 5 identifies the default: the stored text has 0 at this place, so a partly read matrix
  // would show.
  def.entry[0][3] = 5;
  GE3D::Matrix3d m;
  reg.Read(L"matUCS", m, def);
  EXPECT_EQ(m.entry[0][3], 5);
  // One warning for each of the two refused values, not one for each number in them.
  EXPECT_EQ(m_warnings.size(), 2u);
}

TEST_F(RegHelperTest, AbsentPointGivesTheDefaultUnrounded) {
  const GE3D::Point3d p = RegHelper(L"S").GetPt3d(L"Absent", GE3D::Point3d(1.23456789, 0, 0));
  EXPECT_EQ(p.x, 1.23456789);
}

TEST_F(RegHelperTest, IntegersAreTruncatedTowardZero) {
  RegHelper::SetStr(L"S", L"Up", L"7.9");
  // Rounding down would give -8 here; dropping the fraction gives -7.
  RegHelper::SetStr(L"S", L"Down", L"-7.9");
  EXPECT_EQ(RegHelper::GetInt(L"S", L"Up", 0), 7);
  EXPECT_EQ(RegHelper::GetInt(L"S", L"Down", 0), -7);
}

TEST_F(RegHelperTest, AbsentKeyGivesTheDefaultExactly) {
  RegHelper reg(L"Empty");
  // With eleven decimals 1e-12 would turn into zero, so getting it back shows that a default does
  // not pass through the text form.
  EXPECT_EQ(reg.ReadReal(L"Tiny", 1e-12), 1e-12);
  EXPECT_EQ(reg.ReadReal(L"Huge", DBL_MAX), DBL_MAX);
  EXPECT_EQ(reg.ReadReals(L"Pt3d", {1.23456789, 0, 0}), (std::vector<double>{1.23456789, 0, 0}));
  EXPECT_EQ(reg.ReadRect(L"Rect", CRect(1, 2, 3, 4)), CRect(1, 2, 3, 4));
  EXPECT_EQ(RegHelper::GetInt(L"Empty", L"Int", 99), 99);
  EXPECT_EQ(RegHelper::GetStr(L"Empty", L"Str", L"dflt"), CString(L"dflt"));
  EXPECT_TRUE(m_warnings.empty());
}

// A stored text that cannot be read gives the default and one warning naming the key.
struct UnreadableCase {
  const wchar_t* stored;
  int count;  // 0: read as an int; 1: as a real; more: as a list of that many numbers
};

void PrintTo(const UnreadableCase& c, std::ostream* os) {
  *os << "\"" << PLATFORM::WideToUtf8(c.stored) << "\" as " << c.count;
}

class UnreadableValue : public RegHelperTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableValue, FallsBackToTheDefaultWithAWarning) {
  const UnreadableCase& c = GetParam();
  RegHelper reg(L"Bad");
  reg.Write(L"Value", c.stored);
  if (c.count == 0) {
    EXPECT_EQ(reg.ReadInt(L"Value", 17), 17);
  } else if (c.count == 1) {
    EXPECT_EQ(reg.ReadReal(L"Value", 2.5), 2.5);
  } else {
    // The length of the default tells the reader how many numbers to expect, so a stored "1,2" is
    // refused when the default has three.
    const std::vector<double> def(static_cast<size_t>(c.count), 0.25);
    EXPECT_EQ(reg.ReadReals(L"Value", def), def);
  }
  ASSERT_EQ(m_warnings.size(), 1u) << PLATFORM::WideToUtf8(c.stored);
  // Find gives -1 when the text is not found; the key has to appear in the warning in quotes.
  EXPECT_NE(m_warnings[0].Find(L"\"Value\""), -1) << PLATFORM::WideToUtf8(m_warnings[0].View());
}

// The refused texts include trailing characters, numbers too large for a double, nan and inf. 5e10
// and -3000000000 are fine as reals but do not fit an int. In lists an empty piece, a wrong count
// and blanks in place of commas are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableValue,
    ::testing::Values(UnreadableCase{L"abc", 1}, UnreadableCase{L"", 1}, UnreadableCase{L"7.9abc", 1},
                      UnreadableCase{L"1e999", 1}, UnreadableCase{L"nan", 1}, UnreadableCase{L"inf", 1},
                      UnreadableCase{L"abc", 0}, UnreadableCase{L"5e10", 0}, UnreadableCase{L"-3000000000", 0},
                      UnreadableCase{L"1,2", 3}, UnreadableCase{L"1,2,3,4", 3}, UnreadableCase{L"1,,3", 3},
                      UnreadableCase{L"1,x,3", 3}, UnreadableCase{L"1 2 3", 3}, UnreadableCase{L"", 2}));

TEST_F(RegHelperTest, BlanksAroundNumbersAreAllowed) {
  RegHelper reg(L"S");
  // Blanks may surround each number of a list, not just the whole text; compare "1 2 3" above,
  // where they replace the commas and are refused.
  reg.Write(L"Pt2d", L" 1.5 , -2 ");
  reg.Write(L"Real", L"\t+3.25 ");
  EXPECT_EQ(reg.ReadReals(L"Pt2d", {0, 0}), (std::vector<double>{1.5, -2}));
  EXPECT_EQ(reg.ReadReal(L"Real", 0), 3.25);
  EXPECT_TRUE(m_warnings.empty());
}

TEST_F(RegHelperTest, RectangleKeysAreWrittenInTheirOrder) {
  RegHelper::SetRect(L"Window", L"Main", CRect(10, 20, 30, 40));
  // Opened directly on the path because the order of the keys is asked of the file; it is top,
  // left, bottom, right, unlike the argument order of CRect.
  PLATFORM::SettingsFile file(UTIL::GetSettingsFilePath());
  EXPECT_EQ(file.GetKeys(L"Window"), (std::vector<CString>{L"Main_TOP", L"Main_LEFT", L"Main_BOTTOM", L"Main_RIGHT"}));
}

TEST_F(RegHelperTest, ClearAllDropsWritesButKeepsReads) {
  RegHelper::SetStr(L"S", L"K", L"before");
  // The flag is static and would silence the writes of later tests, so the fixture resets it in
  // SetUp and in TearDown.
  RegHelper::s_bClearAll = true;
  RegHelper::SetStr(L"S", L"K", L"after");
  // A key that did not exist before is dropped as well as a change to an existing one.
  RegHelper::SetStr(L"S", L"New", L"x");
  EXPECT_EQ(RegHelper::GetStr(L"S", L"K", L""), CString(L"before"));
  EXPECT_EQ(RegHelper::GetStr(L"S", L"New", L"absent"), CString(L"absent"));
}

class SettingsMode : public RegHelperTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    // The base comes first so that the temporary home is in place before the mode is switched; its
    // TearDown resets the registry key.
    RegHelperTest::SetUp();
    if (GetParam()) UTIL::SetRegistryKey(L"Company", L"Product 1.0");
  }
};

TEST_P(SettingsMode, FileLivesInTheApplicationsConfigFolderOnly) {
  EXPECT_EQ(UTIL::IsRegistryMode(), GetParam());
  RegHelper::SetStr(L"S", L"K", L"v");
  // The folder is the same in both modes: neither the company nor the product given to
  // SetRegistryKey appears in it.
  const fs::path folder = m_home / "Kestrel";
  const fs::path path = PLATFORM::ToNativePath(UTIL::GetSettingsFilePath());
  EXPECT_EQ(path.parent_path(), folder);
  EXPECT_EQ(path.extension(), ".ini");
  ASSERT_TRUE(fs::is_regular_file(path));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // The mask keeps the permission bits and drops the file type; 0600 lets the owner read and write
  // and gives nobody else access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Nothing but the settings file was created, and nothing beside the executable.
  EXPECT_EQ(std::distance(fs::directory_iterator(m_home), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  for (const auto& entry : fs::directory_iterator(PLATFORM::ToNativePath(UTIL::FileHelper::GetModuleFolder()))) {
    EXPECT_NE(entry.path().extension(), ".ini") << entry.path();
  }
}

TEST_P(SettingsMode, DeleteApplicationKeysAllRemovesEverySetting) {
  RegHelper::SetStr(L"A", L"K", L"1");
  RegHelper::SetInt(L"B", L"K", 2);
  const fs::path path = PLATFORM::ToNativePath(UTIL::GetSettingsFilePath());
  // Without this check the test of the deletion below would also pass if no file had ever been
  // written.
  ASSERT_TRUE(fs::exists(path));
  EXPECT_TRUE(UTIL::DeleteApplicationKeysAll());
  EXPECT_FALSE(fs::exists(path));
  // The defaults come back, so the values held in memory are gone too, not just the file.
  EXPECT_EQ(RegHelper::GetStr(L"A", L"K", L"default"), CString(L"default"));
  EXPECT_EQ(RegHelper::GetInt(L"B", L"K", 7), 7);
}

// The generator gives the two runs readable names in place of an index.
INSTANTIATE_TEST_SUITE_P(Modes, SettingsMode, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Registry" : "File"; });

TEST_F(RegHelperTest, ModesUseTheirOwnFiles) {
  RegHelper::SetStr(L"S", L"K", L"file mode");
  UTIL::SetRegistryKey(L"Company", L"Product");
  // The value written before the switch is not seen after it: the modes share the folder but not
  // the file.
  EXPECT_EQ(RegHelper::GetStr(L"S", L"K", L"absent"), CString(L"absent"));
  EXPECT_EQ(PLATFORM::ToNativePath(UTIL::GetSettingsFilePath()), (m_home / "Kestrel" / "Kestrel.ini").string());
}

TEST_F(RegHelperTest, DeleteWithNothingStoredSucceeds) { EXPECT_TRUE(UTIL::DeleteApplicationKeysAll()); }

TEST_F(RegHelperTest, UnwritableFolderIsReportedAndNeverThrows) {
  // A file where the application's folder should be: nothing can be saved.
  std::ofstream(m_home / "Kestrel") << "in the way";
  // A failed save is reported through the warning handler and does not reach the caller as an
  // exception.
  EXPECT_NO_THROW(RegHelper::SetStr(L"S", L"K", L"v"));
  ASSERT_FALSE(m_warnings.empty());
  EXPECT_NE(m_warnings[0].Find(L"could not be saved"), -1);
  // The value is still there for the rest of the run.
  EXPECT_EQ(RegHelper::GetStr(L"S", L"K", L""), CString(L"v"));
  // The file in the way is left as it is, not replaced by a folder.
  EXPECT_TRUE(fs::is_regular_file(m_home / "Kestrel"));
}

TEST_F(RegHelperTest, BatchWritesTheFileOnceAtTheEnd) {
  const fs::path path = PLATFORM::ToNativePath(UTIL::GetSettingsFilePath());
  {
    // While the batch lives, changes stay in memory; the file is written when it is destroyed at
    // the end of the block.
    RegHelper::Batch batch;
    RegHelper::SetInt(L"S", L"A", 1);
    RegHelper::SetInt(L"S", L"B", 2);
    EXPECT_FALSE(fs::exists(path));
    // Reads inside the batch already see the pending values.
    EXPECT_EQ(RegHelper::GetInt(L"S", L"A", 0), 1);
  }
  EXPECT_TRUE(fs::exists(path));
  // A new object reads the file from disk, so this checks what was saved and not what the store
  // remembers.
  PLATFORM::SettingsFile file(UTIL::GetSettingsFilePath());
  EXPECT_EQ(file.Get(L"S", L"B").value(), CString(L"2.00000000000"));
}

// The program's exit stores the recent files, the add-ins' and the process's system variables, each through
// batches of their own: inside the exit batch none of them reaches the disk until the exit batch ends, once.
TEST_F(RegHelperTest, ExitBatchWritesTheFileOnceAfterEverythingTheExitStores) {
  const fs::path path = PLATFORM::ToNativePath(UTIL::GetSettingsFilePath());
  RegHelper::BeginExitBatch();
  RegHelper::BeginExitBatch();  // a second begin does nothing
  RegHelper::SetStr(L"Recent", L"File1", L"a.ifc");
  {
    // This inner batch ends while the exit batch is still open, so its end must not write; the
    // check after the block would find the file otherwise.
    RegHelper::Batch variables;
    RegHelper::SetInt(L"SysVal", L"A", 1);
    RegHelper::SetInt(L"SysVal", L"B", 2);
  }
  EXPECT_FALSE(fs::exists(path)) << "written before the exit ended";
  RegHelper::EndExitBatch();
  ASSERT_TRUE(fs::exists(path));
  // Kept to show that the second end below leaves the file untouched.
  const auto written = fs::last_write_time(path);
  RegHelper::EndExitBatch();  // a second end does nothing
  EXPECT_EQ(fs::last_write_time(path), written);
  PLATFORM::SettingsFile file(UTIL::GetSettingsFilePath());
  EXPECT_EQ(file.Get(L"Recent", L"File1").value(), CString(L"a.ifc"));
  EXPECT_EQ(file.Get(L"SysVal", L"B").value(), CString(L"2.00000000000"));
  // After the exit batch every change is written at once again.
  RegHelper::SetInt(L"SysVal", L"C", 3);
  // A fresh object again, with no batch open: the change must be on disk as soon as the setter
  // returns.
  EXPECT_EQ(PLATFORM::SettingsFile(UTIL::GetSettingsFilePath()).Get(L"SysVal", L"C").value(),
            CString(L"3.00000000000"));
}

// Code that writes its values whole (the display settings at the exit) writes only what this process changed: a
// value written back as it was read, or as its default when it was not stored, leaves what another process (or a
// person) stored meanwhile; a changed value is written, merged into the file as it is on disk.
TEST_F(RegHelperTest, AValueWrittenBackAsReadKeepsWhatAnotherProcessStoredMeanwhile) {
  using Meanwhile = std::function<void()>;
  struct Case {
    const char* what;
    const wchar_t* stored;  // the text on disk when the value is read; null: not stored
    // Reads the value, lets the other process write, writes the value back (changed or not).
    std::function<void(RegHelper&, bool change, const Meanwhile&)> run;
  };
  // Each function reads, lets the other process write, then writes back. The order matters: the
  // store has to remember what this process read, because by the time of the write the disk
  // already holds a different text.
  const std::vector<Case> cases{
      {"text", L"mine",
       [](RegHelper& r, bool change, const Meanwhile& meanwhile) {
         const CString v = r.Read(L"K", L"def");
         meanwhile();
         r.Write(L"K", change ? CString(L"changed") : v);
       }},
      {"text not stored", nullptr,
       [](RegHelper& r, bool change, const Meanwhile& meanwhile) {
         const CString v = r.Read(L"K", L"def");
         meanwhile();
         r.Write(L"K", change ? CString(L"changed") : v);
       }},
      {"real", L"0.39269908170",
       [](RegHelper& r, bool change, const Meanwhile& meanwhile) {
         const double v = r.ReadReal(L"K", 1.0);
         meanwhile();
         r.WriteReal(L"K", v + (change ? 1 : 0));
       }},
      {"real stored short", L"750",
       [](RegHelper& r, bool change, const Meanwhile& meanwhile) {
         // The stored 750 would be written as 750.00000000000. That difference in spelling must
         // not count as a change, so the comparison cannot be one of raw texts.
         const double v = r.ReadReal(L"K", 1.0);
         meanwhile();
         r.WriteReal(L"K", v + (change ? 1 : 0));
       }},
      {"real not stored", nullptr,
       [](RegHelper& r, bool change, const Meanwhile& meanwhile) {
         // Here the default itself is written back; since the key was absent when read, this
         // counts as unchanged.
         const double v = r.ReadReal(L"K", 0.1);
         meanwhile();
         r.WriteReal(L"K", v + (change ? 1 : 0));
       }},
      {"int", L"7.9",
       [](RegHelper& r, bool change, const Meanwhile& meanwhile) {
         // The stored 7.9 reads as 7. Writing 7 back is no change although the text would differ;
         // the changed run writes 8.
         const int v = r.ReadInt(L"K", 3);
         meanwhile();
         r.WriteInt(L"K", v + (change ? 1 : 0));
       }},
      {"int not stored", nullptr,
       [](RegHelper& r, bool change, const Meanwhile& meanwhile) {
         const int v = r.ReadInt(L"K", 3);
         meanwhile();
         r.WriteInt(L"K", v + (change ? 1 : 0));
       }},
      {"point", L"1,2",
       [](RegHelper& r, bool change, const Meanwhile& meanwhile) {
         GE3D::Point2d p = r.GetPt2d(L"K", GE3D::Point2d(5, 6));
         meanwhile();
         if (change) p.x += 1;
         r.WritePt2d(L"K", p);
       }},
      {"matrix not stored", nullptr,
       [](RegHelper& r, bool change, const Meanwhile& meanwhile) {
         GE3D::Matrix3d m = r.GetMatrix3d(L"K", GE3D::Matrix3d::kIdentity);
         meanwhile();
         // One entry out of sixteen is enough to make the whole matrix a change.
         if (change) m.entry[0][3] = 5;
         r.WriteMatrix3d(L"K", m);
       }},
  };
  for (const Case& c : cases) {
    for (const bool change : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (change ? ", changed" : ", unchanged"));
      // Each run has a section of its own, such as "S text changed", so nothing carries over from
      // the run before.
      const CString section = CString(L"S ") + CString(c.what) + (change ? L" changed" : L"");
      PLATFORM::SettingsFile other(UTIL::GetSettingsFilePath());  // another process on the same file
      // Stored before the value is read below, so this text is what the process starts from.
      if (c.stored) other.Set(section, L"K", c.stored);
      RegHelper reg(section);
      // The callback stores "theirs" between the read and the write back.
      c.run(reg, change, [&] { other.Set(section, L"K", L"theirs"); });
      if (change) {
        EXPECT_NE(Stored(section, L"K"), CString(L"theirs")) << "this process's change is written";
      } else {
        // The read goes through the store and still finds the other process's text, so the store
        // picks up changes made on disk.
        EXPECT_EQ(Stored(section, L"K"), CString(L"theirs")) << "the other process's value stays";
      }
    }
  }
}

// A stored text that cannot be read is written over by the value written back (the default the reader used), so
// that the warning does not come again at every start.
TEST_F(RegHelperTest, AnUnreadableStoredTextIsWrittenOver) {
  PLATFORM::SettingsFile(UTIL::GetSettingsFilePath()).Set(L"S", L"K", L"not a number");
  RegHelper reg(L"S");
  // The written 2.0 equals the default the reader returned. For an absent key that would be
  // skipped; here a bad text is stored, so the write must go through.
  reg.WriteReal(L"K", reg.ReadReal(L"K", 2.0));
  EXPECT_EQ(Stored(L"S", L"K"), CString(L"2.00000000000"));
}

}  // namespace
