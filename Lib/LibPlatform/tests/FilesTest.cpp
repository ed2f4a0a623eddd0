// Temporary files, files replaced in one step, the environment and the prompt service.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "LibPlatform/Application.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/Prompt.h"
#include "LibUnitTest/FifoFixture.h"
#include "LibUnitTest/Prerequisite.h"
#include "LibUnitTest/WriteTargets.h"

namespace fs = std::filesystem;

namespace {

// Runs the file, environment and prompt services for real and checks what they leave behind: file
// contents, permissions, owners, folder listings, messages and recorded questions. The file tests
// work in a folder of their own that the fixture makes and removes, and they count or list its
// entries to catch leftover temporary files. Note sink, replace hook, prompt service and
// environment variables belong to the whole process, so a test that swaps the sink, the hook or
// the service puts the former one back before it ends.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test an empty folder of its own under the system's temporary folder.
class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process number and test name together keep apart runs that go on at once and tests of one
    // run.
    m_dir = fs::temp_directory_path() / ("kestrel-test-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run with the same process number would upset the exact entry counts.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  void TearDown() override {
    // Entries can be removed only from a folder its owner may write and search, so these rights
    // come back first.
    fs::permissions(m_dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(m_dir);
  }
  // The name may lead into a sub-folder, as "work/model.ifc" does, and need not exist.
  CString Path(const char* name) const { return PLATFORM::FromNativePath((m_dir / name).string()); }
  // Counts hidden entries too, so a forgotten temporary file shows, but does not look into
  // sub-folders.
  size_t EntryCount() const { return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), {})); }
  fs::path m_dir;
};

TEST_F(TempDir, TempFilesAreUniqueAndPrivate) {
  const CString folder = PLATFORM::FromNativePath(m_dir.string());
  const CString a = PLATFORM::MakeTempFile(folder, L"MyT");
  // The same folder with a slash at its end is accepted as well, and the second name must still
  // differ from the first.
  const CString b = PLATFORM::MakeTempFile(folder + L"/", L"MyT");
  EXPECT_NE(a, b);
  struct stat st {};
  ASSERT_EQ(0, ::stat(PLATFORM::ToNativePath(a).c_str(), &st));
  // The file already exists, empty, when the call returns, and only its owner may read or write
  // it.
  EXPECT_EQ(0600u, st.st_mode & 0777);
  EXPECT_EQ(0, st.st_size);
  EXPECT_THROW(PLATFORM::MakeTempFile(folder + L"/missing", L"x"), PLATFORM::PlatformError);
}

TEST_F(TempDir, AtomicWriteReplacesTargetAndKeepsItsPermissions) {
  const CString target = Path("model.ifc");
  { std::ofstream(m_dir / "model.ifc") << "old"; }
  // Mode 0640 is neither the 0600 of a fresh temporary file nor the common 0644, so finding it
  // afterwards shows that it was carried over from the old file.
  fs::permissions(m_dir / "model.ifc", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  PLATFORM::WriteFileAtomically(target, "new content");
  EXPECT_EQ("new content", ReadFile(m_dir / "model.ifc"));
  EXPECT_EQ(fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
            fs::status(m_dir / "model.ifc").permissions() & fs::perms::all);
  EXPECT_EQ(1u, EntryCount());  // no temporary file left behind
}

TEST_F(TempDir, UncommittedWriteLeavesTargetUntouched) {
  { std::ofstream(m_dir / "model.ifc") << "good"; }
  {
    // No Commit follows, so the end of the block destroys the writer with its text still only in
    // the temporary file.
    PLATFORM::AtomicFileWriter writer(Path("model.ifc"));
    writer.Write("half of a new fi");
  }  // abandoned, as after an exception
  EXPECT_EQ("good", ReadFile(m_dir / "model.ifc"));
  EXPECT_EQ(1u, EntryCount());
}

// A folder whose name is a regular file's cannot be written into, by root either (permission bits do not stop root).
TEST_F(TempDir, WriteIntoAFolderThatIsAFileFailsLoudly) {
  { std::ofstream(m_dir / "blocker") << "old"; }
  // The path asks for a file below "blocker", which is no folder, so there is no place for the
  // temporary file either.
  EXPECT_THROW(PLATFORM::WriteFileAtomically(Path("blocker/x.csv"), "a"), PLATFORM::PlatformError);
  EXPECT_EQ("old", ReadFile(m_dir / "blocker"));
  EXPECT_EQ(1u, EntryCount());
}

TEST_F(TempDir, WriteIntoMissingFolderFailsLoudly) {
  EXPECT_THROW(PLATFORM::WriteFileAtomically(Path("missing/x.csv"), "a"), PLATFORM::PlatformError);
}

TEST_F(TempDir, WriteThroughALinkReplacesTheFileItNamesAndKeepsTheLink) {
  // The model lives in another folder; the link beside the user's other files points at it relatively.
  fs::create_directories(m_dir / "store");
  { std::ofstream(m_dir / "store" / "model.ifc") << "old"; }
  fs::permissions(m_dir / "store" / "model.ifc", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_directories(m_dir / "work");
  // A relative link counts from the folder that holds it: from work, ../store/model.ifc is
  // store/model.ifc, whatever the current folder is. The second link reaches the same file in two
  // steps.
  fs::create_symlink("../store/model.ifc", m_dir / "work" / "model.ifc");
  fs::create_symlink("model.ifc", m_dir / "work" / "link-to-link.ifc");
  for (const char* name : {"work/model.ifc", "work/link-to-link.ifc"}) {
    // The link's own name serves as content, so the second round cannot pass on what the first one
    // wrote.
    PLATFORM::WriteFileAtomically(Path(name), name);
    EXPECT_TRUE(fs::is_symlink(m_dir / name)) << name << ": the link stays a link";
    EXPECT_EQ(ReadFile(m_dir / "store" / "model.ifc"), name) << name << ": the file it names is replaced";
    EXPECT_EQ(fs::status(m_dir / "store" / "model.ifc").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write)
        << name;
    // One entry in store and two in work: no temporary file stays on either side of the link, and
    // the link was not turned into a second copy.
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(m_dir / "store"), {})), 1u) << name;
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(m_dir / "work"), {})), 2u) << name;
  }
  // A link to a file not made yet makes it where the link points.
  fs::create_symlink("../store/new.ifc", m_dir / "work" / "new.ifc");
  PLATFORM::WriteFileAtomically(Path("work/new.ifc"), "first");
  EXPECT_TRUE(fs::is_symlink(m_dir / "work" / "new.ifc"));
  EXPECT_EQ(ReadFile(m_dir / "store" / "new.ifc"), "first");
  // A loop of links is refused with the path.
  fs::create_symlink("loop-b", m_dir / "loop-a");
  fs::create_symlink("loop-a", m_dir / "loop-b");
  // loop-a and loop-b name each other, so following them never reaches a file, and the write has
  // to give up with an error instead of going round.
  EXPECT_THROW(PLATFORM::WriteFileAtomically(Path("loop-a"), "x"), PLATFORM::PlatformError);
}

TEST_F(TempDir, EveryKindOfTargetIsReplacedBesideItsFileOrRefusedWithWhatItIs) {
  LIBUNITTEST::WriteTargets targets(m_dir, ".ifc");
  // What could not be tried is printed, so that a pass does not hide it.
  for (const std::string& skipped : targets.Skipped())
    std::printf("[   NOTE   ] not tried here: %s\n", skipped.c_str());
  for (const LIBUNITTEST::WriteTarget& c : targets.Cases()) {
    SCOPED_TRACE(c.name);
    const CString path = PLATFORM::FromNativePath(c.path.string());
    // The state before the write is the yardstick for both outcomes: unchanged after a refusal or
    // an abandoned writer, changed in one entry after a success.
    const std::map<std::string, std::string> before = targets.Listing();
    // An empty refusal marks a target that has to be written; otherwise it holds words the error
    // message must contain.
    if (c.refusal.empty()) {
      {
        // The temporary file lies beside the file the links name, its name within the 255 bytes a name may have.
        PLATFORM::AtomicFileWriter writer(path);
        const fs::path temp = PLATFORM::ToNativePath(writer.TempPath());
        // The comparison asks whether both paths lead to the same folder on disk, not whether they
        // are spelled alike, since c.path may go through links. A rename replaces a file in one
        // step only within one file system, which is why the temporary file belongs beside the
        // real one.
        EXPECT_TRUE(fs::equivalent(temp.parent_path(), c.file.parent_path())) << temp;
        EXPECT_LE(temp.filename().string().size(), 255u);
        EXPECT_TRUE(fs::equivalent(PLATFORM::ToNativePath(writer.Target()), c.file));
      }  // abandoned: nothing is left of it
      EXPECT_EQ(targets.Listing(), before);
      PLATFORM::WriteFileAtomically(path, "new");
      std::map<std::string, std::string> expected = before;
      // Only the entry of the real file is altered in the copy, so an extra file, a lost link or a
      // changed neighbour makes the listings differ. The at() throws if the file was not listed
      // before.
      expected[targets.Key(c.file)] = LIBUNITTEST::WriteTargets::WithContent(before.at(targets.Key(c.file)), "new");
      EXPECT_EQ(targets.Listing(), expected) << "only the file's content changes, its mode and owner stay";
    } else {
      CString message;
      try {
        PLATFORM::WriteFileAtomically(path, "new");
        ADD_FAILURE() << "written";
      } catch (const PLATFORM::PlatformError& e) {
        message = e.Message();
      }
      EXPECT_NE(message.Find(CString(c.refusal)), -1) << message.GetString();
      // The path is looked for as the caller gave it, not as the links resolve it, so that the
      // user recognises it.
      EXPECT_NE(message.Find(path), -1) << message.GetString();
      EXPECT_EQ(targets.Listing(), before) << "nothing is written";
    }
  }
}

TEST_F(TempDir, TheOwnerAndGroupOfTheFileReplacedStay) {
  // The last check below also relies on this: a new file belongs to user 0 only when the process
  // runs as the superuser.
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser may give a file to another user";
  { std::ofstream(m_dir / "theirs.ifc") << "old"; }
  // The numbers differ from the superuser's own 0, so a replacement that merely kept the process's
  // owner would be noticed.
  ASSERT_EQ(0, ::chown((m_dir / "theirs.ifc").c_str(), 65534, 65534));
  ASSERT_EQ(0, ::chmod((m_dir / "theirs.ifc").c_str(), 0600));
  PLATFORM::WriteFileAtomically(Path("theirs.ifc"), "new");
  struct stat st {};
  ASSERT_EQ(0, ::stat((m_dir / "theirs.ifc").c_str(), &st));
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(ReadFile(m_dir / "theirs.ifc"), "new");
  // A copy made for another user's file (its backup) is theirs too; a new file is the process's.
  {
    PLATFORM::AtomicFileWriter writer(Path("theirs.ifc.1~"));
    // The backup's name does not exist yet, so there is no old file to take an owner from and the
    // caller has to name one before Commit.
    writer.SetOwner(65534, 65534);
    writer.Write("old");
    writer.Commit();
  }
  ASSERT_EQ(0, ::stat((m_dir / "theirs.ifc.1~").c_str(), &st));
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  PLATFORM::WriteFileAtomically(Path("mine.ifc"), "new");
  ASSERT_EQ(0, ::stat((m_dir / "mine.ifc").c_str(), &st));
  EXPECT_EQ(st.st_uid, 0u);
}

// Two files that belong together must not end up as one new and one old. The cases cover success,
// and a failure at the second file with and without an earlier version of the first to go back to.
TEST_F(TempDir, FilesCommittedTogetherReplaceAllOrNone) {
  struct Case {
    const char* name;
    bool firstExists;
    bool secondBecomesAFolder;  // after the writers took it: its rename fails, after the first file's
  };
  for (const Case& c : {Case{"both written", true, false}, Case{"second fails, first put back", true, true},
                        Case{"second fails, new first removed", false, true}}) {
    SCOPED_TRACE(c.name);
    // A former case may have left a.mtl as a folder with content, which a plain remove would not
    // delete.
    fs::remove_all(m_dir / "a.obj");
    fs::remove_all(m_dir / "a.mtl");
    if (c.firstExists) std::ofstream(m_dir / "a.obj") << "old obj";
    std::ofstream(m_dir / "a.mtl") << "old mtl";
    {
      PLATFORM::AtomicFileWriter obj(Path("a.obj"));
      PLATFORM::AtomicFileWriter mtl(Path("a.mtl"));
      obj.Write("new obj");
      mtl.Write("new mtl");
      if (c.secondBecomesAFolder) {
        // The swap comes after both writers are open and filled, so the failure arises inside
        // CommitTogether and not in a constructor. A file cannot be renamed over a folder.
        fs::remove(m_dir / "a.mtl");
        fs::create_directories(m_dir / "a.mtl" / "inside");
        EXPECT_THROW(PLATFORM::CommitTogether({&obj, &mtl}), PLATFORM::PlatformError);
      } else {
        PLATFORM::CommitTogether({&obj, &mtl});
      }
    }
    // Listed once both writers are gone, so a temporary file or a kept copy of the old a.obj would
    // show up as an extra name.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    if (!c.secondBecomesAFolder) {
      EXPECT_EQ(ReadFile(m_dir / "a.obj"), "new obj");
      EXPECT_EQ(ReadFile(m_dir / "a.mtl"), "new mtl");
      EXPECT_EQ(names, (std::vector<std::string>{"a.mtl", "a.obj"}));
    } else if (c.firstExists) {
      EXPECT_EQ(ReadFile(m_dir / "a.obj"), "old obj");
      EXPECT_EQ(names, (std::vector<std::string>{"a.mtl", "a.obj"}));
    } else {
      // The first file did not exist before, so undoing its write means removing it; the one name
      // left is the folder put in the way.
      EXPECT_EQ(names, (std::vector<std::string>{"a.mtl"}));
    }
  }
}

TEST_F(TempDir, ReadOnlyFileIsRefusedAlsoForTheSuperuser) {
  // Decided by the permission bits, as editors do: root, whom the system lets write anything, is refused too.
  { std::ofstream(m_dir / "model.ifc") << "old"; }
  // Mode 0444 has no write bit for anyone.
  fs::permissions(m_dir / "model.ifc", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_TRUE(PLATFORM::IsReadOnlyFile(Path("model.ifc")));
  try {
    PLATFORM::WriteFileAtomically(Path("model.ifc"), "new");
    ADD_FAILURE() << "a read-only file was replaced";
  } catch (const PLATFORM::PlatformError& e) {
    EXPECT_NE(e.Message().Find(L"read-only"), -1) << e.Message().GetString();
    EXPECT_NE(e.Message().Find(Path("model.ifc")), -1) << e.Message().GetString();
  }
  EXPECT_EQ(ReadFile(m_dir / "model.ifc"), "old");
  EXPECT_EQ(EntryCount(), 1u);
  // Writable by its owner, or missing: not read-only.
  fs::permissions(m_dir / "model.ifc", fs::perms::owner_write, fs::perm_options::add);
  // One write bit, the owner's, is enough: 0444 has become 0644.
  EXPECT_FALSE(PLATFORM::IsReadOnlyFile(Path("model.ifc")));
  EXPECT_FALSE(PLATFORM::IsReadOnlyFile(Path("missing.ifc")));
}

TEST_F(TempDir, StaleTemporaryFilesOfTheFileSavedGoAndNothingElse) {
  // What a killed save of the file leaves, older than this process, goes at its next save; what a killed save of
  // another file left, the user's own files that look like temporary files, and what is still being written stay.
  const auto anHourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
  // The file is closed before its time is set back, because a later write would renew the time. An
  // hour is meant to lie before the start of this process, which is what makes a leftover old.
  auto make = [&](const std::string& name, bool old) {
    { std::ofstream(m_dir / name) << "partial"; }
    if (old) fs::last_write_time(m_dir / name, anHourAgo);
  };
  make(".model.ifc.kestrel-tmp-Ab12Cd", true);   // removed
  make(".model.ifc.kestrel-tmp-Now123", false);  // a save still going on in another process: stays
  make(".model.ifc.kestrel-tmp-Held12", true);   // a save that has not written for long, its file still open: stays
  // Stays open until the test ends, so the file is in use during the write although its time is an
  // hour old.
  std::ifstream held(m_dir / ".model.ifc.kestrel-tmp-Held12");
  make(".Kestrel.ini.kestrel-tmp-ZZ0099", true);                  // another file's: stays until that file is written
  make(".model.IFC.kestrel-tmp-Ab12Cd", true);                    // another file's
  make(".model.ifc.kestrel-tmp-12345", true);                     // five characters: not ours
  make(".model.ifc.kestrel-tmp-AB-DEF", true);                    // not mkostemp's letters
  make("model.ifc.kestrel-tmp-ABCDEF", true);                     // not hidden: not ours
  make(".notes.txt.tmpABC123", true);                             // the user's, as editors name theirs
  make(".report.docx.tmp9x8Y7z", true);                           // the user's
  make(".model.ifc.tmpAb12Cd", true);                             // the user's, however close to the file saved
  fs::create_directory(m_dir / ".model.ifc.kestrel-tmp-Dir123");  // a folder: stays
  fs::create_symlink("model.ifc", m_dir / ".model.ifc.kestrel-tmp-Lnk123");
  std::vector<CString> notes;
  // The sink is in place for this one write only and collects into the local list, so it must be
  // taken out before that list goes.
  PLATFORM::FileNoteSink previous = PLATFORM::SetFileNoteSink([&](const CString& note) { notes.push_back(note); });
  PLATFORM::WriteFileAtomically(Path("model.ifc"), "new");
  PLATFORM::SetFileNoteSink(previous);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(m_dir)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  // The order is that of plain character codes: a dot before letters, capitals before small
  // letters. Of the names made above only the Ab12Cd leftover of model.ifc is missing, and
  // model.ifc itself is new.
  EXPECT_EQ(names,
            (std::vector<std::string>{
                ".Kestrel.ini.kestrel-tmp-ZZ0099", ".model.IFC.kestrel-tmp-Ab12Cd", ".model.ifc.kestrel-tmp-12345",
                ".model.ifc.kestrel-tmp-AB-DEF", ".model.ifc.kestrel-tmp-Dir123", ".model.ifc.kestrel-tmp-Held12",
                ".model.ifc.kestrel-tmp-Lnk123", ".model.ifc.kestrel-tmp-Now123", ".model.ifc.tmpAb12Cd",
                ".notes.txt.tmpABC123", ".report.docx.tmp9x8Y7z", "model.ifc", "model.ifc.kestrel-tmp-ABCDEF"}));
  ASSERT_EQ(notes.size(), 1u) << "each removal is noted";
  EXPECT_NE(notes[0].Find(L".model.ifc.kestrel-tmp-Ab12Cd"), -1) << notes[0].GetString();
  // The settings file's own leftover goes when that file is written.
  EXPECT_EQ(PLATFORM::RemoveStaleTempFiles(Path("Kestrel.ini")).size(), 1u);
}

TEST(FitName, LongNamesAreCutWithAMarkOfTheWholeName) {
  const std::string stem(251, 'a');
  struct Case {
    std::string name;
    // Bytes to keep free below the limit of 255, for whatever the caller will append. The stem of
    // 251 and ".ifc" make 255, which fits with room 0, while room 3 would need 258 and forces a
    // cut.
    size_t room;
    bool cut;
  };
  const std::vector<Case> cases{
      {"model.ifc", 4, false},
      {stem + ".ifc", 0, false},  // 255 bytes fit
      {stem + ".ifc", 3, true},
      {stem + ".IFC", 3, true},
  };
  // Keeps the results in the order of the cases, so that the entries 2 and 3 compared after the
  // loop are the .ifc and .IFC names.
  std::vector<std::string> fitted;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.size());
    const std::string name = PLATFORM::ToNativePath(PLATFORM::FitName(PLATFORM::FromNativePath(c.name), c.room));
    EXPECT_LE(name.size() + c.room, 255u);
    if (!c.cut) {
      EXPECT_EQ(name, c.name);
    } else {
      // A cut name ends in "~" and eight more characters, which puts the "~" ninth from the end.
      EXPECT_EQ(name[name.size() - 9], '~') << name;
      EXPECT_EQ(name, PLATFORM::ToNativePath(PLATFORM::FitName(PLATFORM::FromNativePath(c.name), c.room)))
          << "the same name fits the same way every time";
    }
    fitted.push_back(name);
  }
  // Both long names begin with the same 251 letters and would be equal after a plain cut. The
  // characters after the "~" depend on the whole name and tell them apart; otherwise one file
  // could take the other's place.
  EXPECT_NE(fitted[2], fitted[3]) << "names that differ only at their cut end stay apart";
  // Letters of two bytes: the cut never splits one (the 242 bytes left end in the middle of the first).
  const std::string wide = std::string(241, 'b') + "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9" + ".ifc";
  // The name has 241 + 8 + 4 = 253 bytes, and with room 4 that is 257, two too many. Of 255, 4 go
  // to the room and 9 to the mark, which leaves 242; the last of these would be half a letter and
  // is dropped, so 241 stay.
  const std::string cut = PLATFORM::ToNativePath(PLATFORM::FitName(PLATFORM::FromNativePath(wide), 4));
  EXPECT_EQ(cut.substr(0, 242), std::string(241, 'b') + "~") << cut;
}

// A write that expects a file replaces it only while it is that file, checked at the moment of the replacement;
// the temporary file goes and the file stays as the other write made it.
TEST_F(TempDir, AWriteThatExpectsAFileRefusesAnotherOneThatCameMeanwhile) {
  struct Case {
    const char* name;
    // Without a file before, the expectation is that there still is none when the write replaces.
    bool existsBefore;
    std::function<void(const fs::path&)> meanwhile;  // what another process does while the write goes on
    bool refused;
  };
  const std::vector<Case> cases{
      {"nothing happens", true, [](const fs::path&) {}, false},
      {"replaced in one step", true,
       [](const fs::path& file) {
         { std::ofstream(file.string() + ".other") << "theirs"; }
         // The rename puts a different file under the name, while the case after this one keeps
         // the file and lets it grow from 3 to 9 bytes. Both kinds of change have to be noticed.
         fs::rename(file.string() + ".other", file);
       },
       true},
      {"rewritten in place", true, [](const fs::path& file) { std::ofstream(file, std::ios::app) << "theirs"; }, true},
      {"removed", true, [](const fs::path& file) { fs::remove(file); }, true},
      {"a new file, nothing happens", false, [](const fs::path&) {}, false},
      {"a new file made meanwhile", false, [](const fs::path& file) { std::ofstream(file) << "theirs"; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = m_dir / "model.ifc";
    fs::remove(file);
    if (c.existsBefore) std::ofstream(file) << "old";
    // Taken before the write starts, as a program would when it loads the file. For a missing file
    // the stamp stands for its absence.
    const PLATFORM::FileStamp expected = PLATFORM::StampOfFile(Path("model.ifc"));
    // Runs inside the write, just before the replacement, which is the latest moment another
    // process could interfere. It holds references to this round's case and file, so it is taken
    // out before the round ends.
    PLATFORM::BeforeReplaceHook previous = PLATFORM::SetBeforeReplaceHook([&](const CString&) { c.meanwhile(file); });
    std::string after;
    {
      // The write calls take no stamp; the expectation works by being alive, for its own path
      // only, and ends with the block.
      PLATFORM::ReplaceExpectation expectation(Path("model.ifc"), expected);
      if (c.refused) {
        EXPECT_THROW(PLATFORM::WriteFileAtomically(Path("model.ifc"), "mine"), PLATFORM::PlatformError);
      } else {
        EXPECT_NO_THROW(PLATFORM::WriteFileAtomically(Path("model.ifc"), "mine"));
      }
      EXPECT_EQ(expectation.Refused(), c.refused);
      if (!c.refused) {
        EXPECT_EQ(expectation.Written(), PLATFORM::StampOfFile(Path("model.ifc"))) << "the file as this write made it";
      }
      // Another file is not under the expectation.
      EXPECT_NO_THROW(PLATFORM::WriteFileAtomically(Path("other.ifc"), "any"));
    }
    PLATFORM::SetBeforeReplaceHook(previous);
    if (c.refused) {
      // In the "removed" case there is no file to read, and the empty text stands in for it; the
      // other refused cases hold what the hook wrote.
      EXPECT_NE(fs::exists(file) ? ReadFile(file) : std::string(), "mine");
    } else {
      EXPECT_EQ(ReadFile(file), "mine");
    }
    // With the second file gone, what is counted is model.ifc alone, or nothing where the hook
    // removed it.
    fs::remove(m_dir / "other.ifc");
    EXPECT_EQ(EntryCount(), fs::exists(file) ? 1u : 0u) << "no temporary file stays";
  }
}

// Two writes that expect the same file, let go at the same moment, many times: never both replace it.
TEST_F(TempDir, OfTwoWritesThatExpectTheSameFileAtMostOneReplacesIt) {
  const fs::path file = m_dir / "model.ifc";
  for (int round = 0; round < 50; ++round) {
    { std::ofstream(file) << "original"; }
    const PLATFORM::FileStamp expected = PLATFORM::StampOfFile(Path("model.ifc"));
    // A starting gate: each thread reports here and spins until both have, so that the two commits
    // overlap as closely as possible.
    std::atomic<int> ready{0};
    std::atomic<int> succeeded{0};
    auto save = [&](const char* content) {
      // Expectation, writer and text are ready before the gate, which leaves only Commit to run
      // against the other thread. Both threads hold the same stamp of the original file.
      PLATFORM::ReplaceExpectation expectation(Path("model.ifc"), expected);
      PLATFORM::AtomicFileWriter writer(Path("model.ifc"));
      writer.Write(content);
      ++ready;
      while (ready.load() < 2) std::this_thread::yield();
      try {
        writer.Commit();
        ++succeeded;
      } catch (const PLATFORM::PlatformError&) {
        // The loser must fail because the file was no longer the expected one, not through some
        // other error.
        EXPECT_TRUE(expectation.Refused());
      }
    };
    std::thread a(save, "A");
    std::thread b(save, "B");
    a.join();
    b.join();
    // Exactly one has to win: two would mean a lost save, and none would mean that the writes
    // blocked each other.
    ASSERT_EQ(succeeded.load(), 1) << "round " << round;
    const std::string content = ReadFile(file);
    EXPECT_TRUE(content == "A" || content == "B") << content;
    EXPECT_EQ(EntryCount(), 1u);
  }
}

TEST_F(TempDir, OnlyRegularFilesAreOpenedToReadAndNothingWaits) {
  { std::ofstream(m_dir / "model.ifc") << "ISO"; }
  // The descriptor belongs to the caller, who has to close it.
  const int fd = PLATFORM::OpenRegularFileToRead(Path("model.ifc"));
  char buffer[8] = {};
  EXPECT_EQ(::read(fd, buffer, sizeof buffer), 3);
  ::close(fd);

  fs::create_directory(m_dir / "folder.ifc");
  // Opening a pipe to read normally waits until someone opens it to write, and nobody does here.
  LIBUNITTEST::FifoFixture fifo(m_dir / "pipe.ifc");
  // Each error has to say what stands in the way: the kind of thing found, or the system's own
  // words for a missing file.
  const std::map<std::string, const wchar_t*> refused{
      {"folder.ifc", L"folder"}, {"pipe.ifc", L"pipe"}, {"missing.ifc", L"No such file"}};
  for (const auto& [name, says] : refused) {
    CString message;
    // The open runs under a time limit, so a call that waits fails the test instead of hanging the
    // whole run.
    const bool returned = fifo.ReturnsWithin([&] {
      try {
        ::close(PLATFORM::OpenRegularFileToRead(Path(name.c_str())));
      } catch (const PLATFORM::PlatformError& e) {
        message = e.Message();
      }
    });
    // Stops the test here, since after a wait there is no message to check.
    ASSERT_TRUE(returned) << name << ": the open waited";
    EXPECT_NE(message.Find(says), -1) << name << ": " << message.GetString();
    EXPECT_NE(message.Find(Path(name.c_str())), -1) << name << ": " << message.GetString();
  }
}

TEST(Environment, VariablesAndFolders) {
  // Two characters outside ASCII show that the value survives the way into the environment's bytes
  // and back.
  PLATFORM::SetEnv(L"KESTREL_TEST_VAR", L"\x65e5\x672c");
  ASSERT_TRUE(PLATFORM::GetEnv(L"KESTREL_TEST_VAR").has_value());
  EXPECT_EQ(CString(L"\x65e5\x672c"), *PLATFORM::GetEnv(L"KESTREL_TEST_VAR"));
  PLATFORM::UnsetEnv(L"KESTREL_TEST_VAR");
  // A variable that is not set gives no value at all, which differs from an empty one.
  EXPECT_FALSE(PLATFORM::GetEnv(L"KESTREL_TEST_VAR").has_value());

  const auto oldConfig = PLATFORM::GetEnv(L"XDG_CONFIG_HOME");
  const auto oldHome = PLATFORM::GetEnv(L"HOME");
  PLATFORM::SetEnv(L"XDG_CONFIG_HOME", L"/tmp/cfg");
  EXPECT_EQ(CString(L"/tmp/cfg/Kestrel"), PLATFORM::GetApplicationConfigFolder());
  // The XDG rules accept absolute paths only, so a relative one counts as not set and the folder
  // comes from HOME: /home/u gives /home/u/.config.
  PLATFORM::SetEnv(L"XDG_CONFIG_HOME", L"relative/ignored");
  PLATFORM::SetEnv(L"HOME", L"/home/u");
  EXPECT_EQ(CString(L"/home/u/.config"), PLATFORM::GetConfigHome());
  if (oldConfig)
    PLATFORM::SetEnv(L"XDG_CONFIG_HOME", *oldConfig);
  else
    PLATFORM::UnsetEnv(L"XDG_CONFIG_HOME");
  if (oldHome) PLATFORM::SetEnv(L"HOME", *oldHome);

  const CString exe = PLATFORM::GetModulePath();
  // The path is absolute, so it holds whatever the current folder is.
  EXPECT_EQ(L'/', exe[0]);
  EXPECT_NE(-1, exe.Find(L"LibPlatformTests"));
}

// The login name comes from the user database, so a changed $USER does not change it.
TEST(Environment, LoginNameOfTheEffectiveUser) {
  const passwd* entry = ::getpwuid(::geteuid());
  // A user number without an entry, as containers may have, leaves nothing to compare with.
  KESTREL_REQUIRE(entry != nullptr, "an entry of the effective user in the user database");
  const auto oldUser = PLATFORM::GetEnv(L"USER");
  PLATFORM::SetEnv(L"USER", L"somebody-else");
  EXPECT_EQ(PLATFORM::GetLoginName(), PLATFORM::FromNativePath(entry->pw_name));
  if (oldUser) {
    PLATFORM::SetEnv(L"USER", *oldUser);
  } else {
    // A variable that was not set before is removed again; setting it to empty text would not be
    // the same state.
    PLATFORM::UnsetEnv(L"USER");
  }
}

TEST(Prompt, HeadlessQuestionIsAnErrorNotAWait) {
  // Holds only while no earlier test has left a service installed.
  ASSERT_EQ(nullptr, PLATFORM::GetPromptService());
  EXPECT_THROW(PLATFORM::MessageBox(L"Save changes?", L"Kestrel", MB_YESNOCANCEL), PLATFORM::PromptUnanswered);
}

TEST(Prompt, ScriptedAnswersInOrderAndRecordsQuestions) {
  {
    // Installs itself as the prompt service for as long as it lives; after the block there is none
    // again.
    PLATFORM::ScriptedPrompt script;
    script.Answer(IDYES);
    script.Answer(IDCANCEL);
    EXPECT_EQ(IDYES, PLATFORM::MessageBox(L"first", L"c", MB_YESNO));
    EXPECT_EQ(IDCANCEL, PLATFORM::MessageBox(L"second", L"c", MB_YESNOCANCEL));
    // The two answers are used up, so the third question fails as it would without a service. It
    // is recorded all the same, which makes three below.
    EXPECT_THROW(PLATFORM::MessageBox(L"third"), PLATFORM::PromptUnanswered);
    ASSERT_EQ(3u, script.GetAsked().size());
    EXPECT_EQ(CString(L"second"), script.GetAsked()[1].text);
    EXPECT_EQ(MB_YESNOCANCEL, script.GetAsked()[1].type);
  }
  EXPECT_EQ(nullptr, PLATFORM::GetPromptService());
  EXPECT_TRUE(PLATFORM::IsAnswerOf(MB_YESNOCANCEL, IDCANCEL));
  // A box with only Yes and No has no Cancel to answer with.
  EXPECT_FALSE(PLATFORM::IsAnswerOf(MB_YESNO, IDCANCEL));
}

TEST(Prompt, FileNamesAreScriptedAndHeadlessOnesAreErrors) {
  PLATFORM::FileNameQuestion question;
  question.open = false;
  question.proposedName = L"plan.ifc";
  // Asked before the script exists, so this question is not among the three recorded later.
  EXPECT_THROW(PLATFORM::AskFileName(question), PLATFORM::PromptUnanswered);
  PLATFORM::ScriptedPrompt script;
  script.AnswerFileName(CString(L"/tmp/plan.ifc"));
  // No name is an answer too: the user closed the dialog without choosing. It returns normally,
  // unlike the third question, which finds no answer and throws.
  script.AnswerFileName(std::nullopt);
  EXPECT_EQ(std::optional<CString>(L"/tmp/plan.ifc"), PLATFORM::AskFileName(question));
  EXPECT_EQ(std::nullopt, PLATFORM::AskFileName(question));
  EXPECT_THROW(PLATFORM::AskFileName(question), PLATFORM::PromptUnanswered);
  ASSERT_EQ(3u, script.GetFileQuestions().size());
  EXPECT_FALSE(script.GetFileQuestions()[0].open);
  EXPECT_EQ(CString(L"plan.ifc"), script.GetFileQuestions()[0].proposedName);
  // A service that only shows message boxes cannot ask for a file.
  struct BoxesOnly : PLATFORM::PromptIF {
    // Only the message box is overridden, so a question for a file name falls to what the base
    // class does with it.
    int PromptIF_MessageBox(const CString&, const CString&, unsigned) override { return IDOK; }
  } boxes;
  // The service is held by pointer, so the former one, here the script, must be back before the
  // local object goes.
  PLATFORM::PromptIF* previous = PLATFORM::SetPromptService(&boxes);
  EXPECT_THROW(PLATFORM::AskFileName(question), PLATFORM::PromptUnanswered);
  PLATFORM::SetPromptService(previous);
}

}  // namespace
