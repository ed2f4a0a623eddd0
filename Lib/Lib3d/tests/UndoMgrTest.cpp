// Undo units and the per-document undo manager.
#include <gtest/gtest.h>

#include <thread>

#include "Lib3d/Util/UndoMgr.h"
#include "Lib3d/Util/UndoUnit.h"

namespace {

// Stands in for the document and starts as modified, so a test can see the manager clear the flag.
// The call counter also reveals a notification that repeats the value already set.
struct FakeDoc {
  void SetModifiedFlag(BOOL modified) {
    m_modified = modified != FALSE;
    ++m_calls;
  }
  bool m_modified = true;
  int m_calls = 0;
};

using UndoMgr = UTIL::TUndoMgr<FakeDoc>;

// Records "u<name>" and "r<name>" into a shared journal and counts its own destruction.
class JournalUnit : public UTIL::UndoUnit {
 public:
  // The journal and the counter are borrowed and must outlive the unit. deaths may be null when a
  // test does not count destructions.
  JournalUnit(std::string name, std::vector<std::string>* journal, int* deaths = nullptr)
      : m_name(std::move(name)), m_journal(journal), m_deaths(deaths) {}
  ~JournalUnit() override {
    if (m_deaths) ++*m_deaths;
  }
  void Undo() override { m_journal->push_back("u" + m_name); }
  void Redo() override { m_journal->push_back("r" + m_name); }

 private:
  std::string m_name;
  std::vector<std::string>* m_journal;
  int* m_deaths;
};

// A unit of what only shows the data (a display mesh, say): no change of the document's data.
class ShownUnit : public JournalUnit {
 public:
  using JournalUnit::JournalUnit;
  // The manager still replays such a unit like any other, but it does not move the document away
  // from the saved state.
  bool ChangesData() const override { return false; }
};

class UndoHistory : public ::testing::Test {
 protected:
  // Records A, a mark, B and C.
  void RecordAMarkBC() {
    // The positions are A = 0, mark = 1, B = 2, C = 3; the tests below rely on these numbers.
    m_mgr.Add(Unit("A"));
    m_mgr.Add(new UTIL::UndoUnitMark);
    m_mgr.Add(Unit("B"));
    m_mgr.Add(Unit("C"));
  }
  JournalUnit* Unit(const char* name) { return new JournalUnit(name, &m_journal, &m_deaths); }
  // Hands out the entries and leaves the journal empty, so each check sees just the steps taken
  // since the last call.
  std::vector<std::string> TakeJournal() { return std::exchange(m_journal, {}); }

  FakeDoc m_doc;
  std::vector<std::string> m_journal;
  int m_deaths = 0;
  // Declared last, so it is built after the document it points to and destroyed first, while the
  // journal and the counter used by its units still exist.
  UndoMgr m_mgr{&m_doc};
};

TEST_F(UndoHistory, StartsEmptyAndUnmodified) {
  // The position is the index of the last unit done; -1 means that none is.
  EXPECT_EQ(-1, m_mgr.GetCurrent());
  EXPECT_TRUE(m_mgr.GetUnits().empty());
  EXPECT_FALSE(m_doc.m_modified);
  EXPECT_TRUE(m_mgr.IsEnabled());
  EXPECT_FALSE(m_mgr.IsBusy());
}

TEST_F(UndoHistory, UndoGoesBackThroughTheMark) {
  RecordAMarkBC();
  EXPECT_EQ(3, m_mgr.GetCurrent());
  EXPECT_TRUE(m_doc.m_modified);
  // One step undoes units from the current position backwards up to and including the nearest
  // mark: C, B and the mark at 1, which leaves the position at 0. With no mark left, the next step
  // goes down to -1.
  m_mgr.Undo();
  EXPECT_EQ((std::vector<std::string>{"uC", "uB"}), TakeJournal());  // the mark's undo does nothing
  EXPECT_EQ(0, m_mgr.GetCurrent());
  EXPECT_TRUE(m_doc.m_modified);
  m_mgr.Undo();
  EXPECT_EQ((std::vector<std::string>{"uA"}), TakeJournal());
  EXPECT_EQ(-1, m_mgr.GetCurrent());
  EXPECT_FALSE(m_doc.m_modified);
}

TEST_F(UndoHistory, RedoStopsBeforeTheNextMark) {
  RecordAMarkBC();
  m_mgr.Undo();
  m_mgr.Undo();
  TakeJournal();
  // Starting at -1, the redo replays A and stops because the next unit is the mark at 1. The
  // following redo begins with that mark and runs on through B and C to position 3.
  m_mgr.Redo();
  EXPECT_EQ((std::vector<std::string>{"rA"}), TakeJournal());
  EXPECT_EQ(0, m_mgr.GetCurrent());
  EXPECT_TRUE(m_doc.m_modified);
  m_mgr.Redo();
  EXPECT_EQ((std::vector<std::string>{"rB", "rC"}), TakeJournal());
  EXPECT_EQ(3, m_mgr.GetCurrent());
  // A redo at the end of the history must not notify the document at all, so the calls are
  // compared and not just the flag.
  const int calls = m_doc.m_calls;
  m_mgr.Redo();
  EXPECT_TRUE(TakeJournal().empty());
  EXPECT_EQ(3, m_mgr.GetCurrent());
  EXPECT_EQ(calls, m_doc.m_calls);
}

// A mark is the only thing that ends a step, so units recorded without one are undone and redone
// together.
TEST_F(UndoHistory, WithoutMarksOneStepIsTheWholeHistory) {
  m_mgr.Add(Unit("A"));
  m_mgr.Add(Unit("B"));
  m_mgr.Undo();
  EXPECT_EQ((std::vector<std::string>{"uB", "uA"}), TakeJournal());
  m_mgr.Redo();
  EXPECT_EQ((std::vector<std::string>{"rA", "rB"}), TakeJournal());
}

TEST_F(UndoHistory, RecordingAfterUndoDropsTheRedoableUnits) {
  RecordAMarkBC();
  m_mgr.Undo();
  m_mgr.Undo();
  EXPECT_EQ(0, m_deaths);
  // The position is -1, so all four recorded units are still redoable and are dropped before D
  // goes in at index 0. Keeping them would let a redo replay changes on top of a state they were
  // not made from.
  m_mgr.Add(Unit("D"));
  EXPECT_EQ(3, m_deaths);  // A, B and C; the mark is not a JournalUnit
  ASSERT_EQ(1u, m_mgr.GetUnits().size());
  EXPECT_EQ(0, m_mgr.GetCurrent());
  TakeJournal();
  m_mgr.Undo();
  EXPECT_EQ((std::vector<std::string>{"uD"}), TakeJournal());
}

TEST_F(UndoHistory, RollBackUndoesAndDropsWhatCameAfterThePositionAndTheFlagFollowsThePosition) {
  m_mgr.Add(Unit("A"));
  // The position is 0 here, with A as the last unit done. The rollback later returns to exactly
  // this place.
  const int before = m_mgr.GetCurrent();
  m_mgr.MarkSaved();  // saved after A: the rollback comes back onto the saved state
  m_mgr.Add(new UTIL::UndoUnitMark);
  m_mgr.Add(Unit("B"));
  m_mgr.Add(Unit("C"));
  EXPECT_TRUE(m_doc.m_modified);
  std::pair<int, int> told{-9, -9};
  // The callback gets the first and last index of the units about to go, both included: 1 to 3 for
  // the mark, B and C. It runs before they are removed, so it can still look at them.
  m_mgr.RollBack(before, [&](int first, int last) {
    told = {first, last};
    EXPECT_EQ(4u, m_mgr.GetUnits().size());  // still there while told
  });
  EXPECT_EQ((std::vector<std::string>{"uC", "uB"}), TakeJournal());
  EXPECT_EQ(std::make_pair(1, 3), told);
  // B and C are gone for good instead of becoming redoable, which is how a rollback differs from
  // an undo. The mark went too but is not counted.
  EXPECT_EQ(2, m_deaths);
  ASSERT_EQ(1u, m_mgr.GetUnits().size());
  EXPECT_EQ(0, m_mgr.GetCurrent());
  EXPECT_FALSE(m_doc.m_modified);
  // The next undo goes back to before A, as if B and C had never been.
  m_mgr.Undo();
  EXPECT_EQ((std::vector<std::string>{"uA"}), TakeJournal());
  // Nothing done after the position: the redoable units stay.
  m_mgr.RollBack(-1);
  EXPECT_TRUE(TakeJournal().empty());
  // The position was already -1, so there was nothing to undo after it. A lies beyond the position
  // as a redoable unit, and the rollback leaves such units alone.
  EXPECT_EQ(1u, m_mgr.GetUnits().size());
  m_mgr.Redo();
  EXPECT_EQ((std::vector<std::string>{"rA"}), TakeJournal());
}

// The one definition of "modified": the state differs from the one last opened or saved. Each case records A, a
// mark, B and C, saves at a point, then takes steps; the flag after each step.
struct ModifiedCase {
  const char* name;
  const char* saveAfter;  // steps before the save ("" saves right after the recording)
  const char* steps;      // u: undo, r: redo, m: a mark, D: a new unit D, V: a unit of the display, o: a change outside
                          // the history
  const char* flags;      // the flag after each step: 1 modified, 0 not
};

class UndoModified : public UndoHistory, public ::testing::WithParamInterface<ModifiedCase> {};

// Replays a case letter by letter and collects the flag after each step into a string of 0 and 1,
// so a failure shows at which step the flag went wrong.
TEST_P(UndoModified, FollowsTheDistanceFromTheSavedState) {
  const ModifiedCase& c = GetParam();
  RecordAMarkBC();
  auto step = [&](char s) {
    switch (s) {
      case 'u':
        m_mgr.Undo();
        break;
      case 'r':
        m_mgr.Redo();
        break;
      case 'm':
        m_mgr.Add(new UTIL::UndoUnitMark);
        break;
      case 'D':
        m_mgr.Add(Unit("D"));
        break;
      case 'V':
        m_mgr.Add(new ShownUnit("V", &m_journal, &m_deaths));
        break;
      case 'o':
        m_mgr.MarkChangedOutsideHistory();
        break;
    }
  };
  // These steps come before the save, and so choose which position counts as saved: "u" saves at
  // A, "uu" at the empty position -1.
  for (const char* s = c.saveAfter; *s; ++s) step(*s);
  m_mgr.MarkSaved();
  EXPECT_FALSE(m_doc.m_modified) << c.name;
  std::string flags;
  for (const char* s = c.steps; *s; ++s) {
    step(*s);
    flags += m_doc.m_modified ? '1' : '0';
    // The manager's own answer and the flag pushed to the document must agree after every step,
    // not just at the end.
    EXPECT_EQ(m_mgr.IsAwayFromSaved(), m_doc.m_modified) << c.name;
  }
  EXPECT_EQ(flags, c.flags) << c.name;
}

// Take "mDur" saved at A. The mark drops the redoable units and changes no data (0), D does (1),
// the undo goes back through the mark to A (0) and the redo brings D again (1). In "umu" the mark
// recorded after an undo drops the units leading to the saved state, so no later undo can reach it
// and the flag stays 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, UndoModified,
    ::testing::Values(ModifiedCase{"undo away and redo back", "", "urur", "1010"},
                      ModifiedCase{"saved in the middle: undo back and forth", "u", "rurruu", "101101"},
                      ModifiedCase{"saved with nothing done", "uu", "ruu", "100"},
                      ModifiedCase{"a mark changes nothing", "", "mm", "00"},
                      ModifiedCase{"a mark after undo drops the saved state with the redoable units", "", "umu", "111"},
                      ModifiedCase{"saved before a new step: undo comes back onto it", "u", "mDur", "0101"},
                      ModifiedCase{"a new unit after undo leaves the saved state behind", "", "uDuu", "1111"},
                      ModifiedCase{"a change outside the history stays until the save", "", "ourm", "1111"},
                      ModifiedCase{"a step that only rebuilds the display changes nothing", "", "mVVur", "00000"},
                      ModifiedCase{"display units after a change belong to its step", "", "mDVur", "01101"},
                      ModifiedCase{"the display rebuilt after an undo away stays away", "", "umV", "111"},
                      ModifiedCase{"the display rebuilt after an undo back stays saved", "", "urmV", "1000"}));

TEST_F(UndoHistory, ClearIsTheStateOfAModelJustOpened) {
  RecordAMarkBC();
  m_mgr.Clear();
  // The empty history becomes the new saved state, so recording D leaves it and undoing D returns
  // to it.
  EXPECT_FALSE(m_doc.m_modified);
  m_mgr.Add(Unit("D"));
  EXPECT_TRUE(m_doc.m_modified);
  m_mgr.Undo();
  EXPECT_FALSE(m_doc.m_modified);
}

TEST_F(UndoHistory, DisabledManagerDeletesTheUnitAndChangesNothing) {
  m_mgr.Add(Unit("A"));
  m_mgr.Undo();
  const int calls = m_doc.m_calls;
  {
    // The scope switches recording off and its destructor switches it on again, also when an
    // exception leaves the block.
    UndoMgr::DisableScope off(m_mgr);
    EXPECT_FALSE(m_mgr.IsEnabled());
    m_mgr.Add(Unit("B"));
  }
  EXPECT_TRUE(m_mgr.IsEnabled());
  // Add takes ownership even while disabled, so B is deleted instead of leaking. A survives as a
  // redoable unit, though an enabled Add at this position would have dropped it.
  EXPECT_EQ(1, m_deaths);
  EXPECT_EQ(1u, m_mgr.GetUnits().size());
  EXPECT_EQ(-1, m_mgr.GetCurrent());
  EXPECT_EQ(calls, m_doc.m_calls);
}

TEST_F(UndoHistory, NothingToUndoOrRedoLeavesTheFlagAlone) {
  const int calls = m_doc.m_calls;
  m_mgr.Undo();
  m_mgr.Redo();
  EXPECT_EQ(calls, m_doc.m_calls);
  m_mgr.Add(Unit("A"));
  const int after = m_doc.m_calls;
  // A was just recorded and is the last unit, so there is nothing to redo and the document hears
  // nothing.
  m_mgr.Redo();
  EXPECT_EQ(after, m_doc.m_calls);
}

// A unit whose undo records another unit, as an attribute change would during replay.
class RecordingDuringUndo : public UTIL::UndoUnit {
 public:
  RecordingDuringUndo(UndoMgr* mgr, int* deaths) : m_mgr(mgr), m_deaths(deaths) {}
  void Undo() override {
    EXPECT_TRUE(m_mgr->IsBusy());
    // Add still takes ownership of the nested unit but deletes it because a replay is running.
    // Storing it would change the list while the manager is stepping through it.
    m_mgr->Add(new JournalUnit("nested", &m_journal, m_deaths));
  }
  // Redo records as well, so the test covers replay in both directions: one nested unit dies in
  // each, giving 1 and then 2 deaths.
  void Redo() override { Undo(); }
  UndoMgr* m_mgr;
  int* m_deaths;
  std::vector<std::string> m_journal;
};

TEST_F(UndoHistory, UnitRecordedDuringReplayIsDeleted) {
  m_mgr.Add(new RecordingDuringUndo(&m_mgr, &m_deaths));
  m_mgr.Undo();
  EXPECT_EQ(1, m_deaths);
  EXPECT_EQ(1u, m_mgr.GetUnits().size());
  m_mgr.Redo();
  EXPECT_EQ(2, m_deaths);
  EXPECT_EQ(1u, m_mgr.GetUnits().size());
  EXPECT_FALSE(m_mgr.IsBusy());
}

TEST_F(UndoHistory, ClearDeletesEverythingAndResetsTheFlag) {
  RecordAMarkBC();
  m_mgr.Clear();
  EXPECT_EQ(3, m_deaths);
  EXPECT_TRUE(m_mgr.GetUnits().empty());
  EXPECT_EQ(-1, m_mgr.GetCurrent());
  EXPECT_FALSE(m_doc.m_modified);
}

TEST_F(UndoHistory, FailingUnitLeavesAUsableManager) {
  // The overrides are private here, but the manager calls them through the base class, where they
  // are accessible.
  class Failing : public UTIL::UndoUnit {
    void Undo() override { throw GE3D::Exception(L"cannot undo"); }
    void Redo() override {}
  };
  m_mgr.Add(Unit("A"));
  m_mgr.Add(new Failing);
  EXPECT_THROW(m_mgr.Undo(), GE3D::Exception);
  // The busy state must end even when a unit throws. If it stayed on, every later Add would delete
  // its unit as if a replay were running.
  EXPECT_FALSE(m_mgr.IsBusy());
  // The position moves back only after a unit's undo succeeds. A is 0 and the failing unit 1, so
  // the position stays 1 and B then lands at 2.
  EXPECT_EQ(1, m_mgr.GetCurrent());  // the failing unit still counts as done
  m_mgr.Add(Unit("B"));
  EXPECT_EQ(2, m_mgr.GetCurrent());
}

TEST_F(UndoHistory, LongHistoryUndoesAndRedoesInOneStep) {
  constexpr int kUnits = 200000;
  for (int i = 0; i < kUnits; ++i) m_mgr.Add(new UTIL::UndoUnitMark);
  m_mgr.Add(Unit("last"));
  m_mgr.Undo();
  // The marks take indexes 0 to 199999 and the last unit 200000. The undo takes that unit and the
  // mark just before it, leaving 199998.
  EXPECT_EQ(kUnits - 2, m_mgr.GetCurrent());
  while (m_mgr.GetCurrent() >= 0) m_mgr.Undo();
  m_mgr.Redo();
  // Every mark starts a step, so a redo from -1 replays the mark at 0 and stops before the one at
  // 1.
  EXPECT_EQ(0, m_mgr.GetCurrent());
}

TEST(UndoMgr, NullDocumentFailsTheAssertion) {
  try {
    UndoMgr mgr(nullptr);
    FAIL() << "not thrown";
  } catch (const EXCEPTION::ExceptionAssert& e) {
    EXPECT_NE(-1, e.m_msg.Find(L"Expression=[m_pDoc]")) << CStringA(e.m_msg).GetString();
  }
}

// The null is refused before anything is stored, so a later replay never meets an empty entry.
TEST(UndoMgr, NullUnitFailsTheAssertion) {
  FakeDoc doc;
  UndoMgr mgr(&doc);
  EXPECT_THROW(mgr.Add(nullptr), EXCEPTION::ExceptionAssert);
  EXPECT_TRUE(mgr.GetUnits().empty());
}

TEST(UndoMgr, WorkerThreadsRecordWhileTheDocumentFlagWaitsForTheUiThread) {
  FakeDoc doc;
  UndoMgr mgr(&doc);
  std::vector<std::string> journal;
  std::vector<std::thread> workers;
  for (int t = 0; t < 4; ++t) {
    workers.emplace_back([&mgr, &journal] {
      // Adding stores a unit without running its Undo or Redo, so the shared journal is never
      // written from the workers. With no deaths counter, the units' destructors touch no shared
      // data either.
      for (int i = 0; i < 250; ++i) mgr.Add(new JournalUnit("w", &journal));
    });
  }
  for (auto& w : workers) w.join();
  EXPECT_EQ(1000u, mgr.GetUnits().size());
  EXPECT_EQ(999, mgr.GetCurrent());
  // Four workers with 250 units each give 1000 units and position 999, but the change of the flag
  // is only remembered as pending. SyncModifiedFlag, called on the test's own thread, passes it
  // on.
  EXPECT_FALSE(doc.m_modified) << "a worker must not touch the document";
  EXPECT_TRUE(mgr.IsModifiedPending());
  mgr.SyncModifiedFlag();
  EXPECT_TRUE(doc.m_modified);
  EXPECT_FALSE(mgr.IsModifiedPending());
}

// The two templated units need no common base class from their object, just a deleted mark they
// can set.
struct Markable {
  bool IsDeleted() const { return m_deleted; }
  void SetDeleted(bool deleted) { m_deleted = deleted; }
  bool m_deleted = false;
};

TEST(UndoUnits, NewAndDelFlipTheDeletedMarkBothWays) {
  Markable created;
  UTIL::UndoUnitNew2<Markable> made(&created);
  // Undoing a creation marks the object as deleted and redoing clears the mark; for a deletion it
  // is the other way round. The object itself is never destroyed, so the pointer stays valid for
  // the next replay.
  made.Undo();
  EXPECT_TRUE(created.m_deleted);
  made.Redo();
  EXPECT_FALSE(created.m_deleted);

  Markable removed;
  removed.m_deleted = true;
  UTIL::UndoUnitDel2<Markable> gone(&removed);
  gone.Undo();
  EXPECT_FALSE(removed.m_deleted);
  gone.Redo();
  EXPECT_TRUE(removed.m_deleted);
  EXPECT_FALSE(made.IsMark());
  EXPECT_TRUE(UTIL::UndoUnitMark().IsMark());
}

TEST(UndoUnits, ThroughTheManagerAMarkedDeletionComesBack) {
  FakeDoc doc;
  UndoMgr mgr(&doc);
  Markable object;
  mgr.Add(new UTIL::UndoUnitMark);
  // Recording does not carry out the change, so the object is marked first and the unit added
  // afterwards. The mark added before both makes the deletion a step of its own.
  object.SetDeleted(true);
  mgr.Add(new UTIL::UndoUnitDel2<Markable>(&object));
  mgr.Undo();
  EXPECT_FALSE(object.m_deleted);
  mgr.Redo();
  EXPECT_TRUE(object.m_deleted);
}

}  // namespace
