// The ordered construction and reverse destruction of the process's global objects.
#include <gtest/gtest.h>

#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/StepData.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "Lib3d/Util/GlobalObjects.h"

namespace {

using UTIL::GlobalRow;

// Checks a list that builds global objects in the order of their rows and destroys them in
// reverse. The fixture's Join registers callbacks that write "+id" and "-id" into a journal, so a
// test can compare the whole history of a run. Joining comes first, then Build, then Release;
// GlobalObjectsScope does the last two as a pair. The GlobalInstance test puts a real object
// behind the same list and counts the living instances. The last part looks at geometry constants
// during static initialisation and reports the result from a normal test.
class GlobalObjectsList : public ::testing::Test {
 protected:
  void Join(GlobalRow row, const std::string& id, bool failToBuild = false) {
    m_list.Join(
        row, id,
        [this, id, failToBuild] {
          // Throws before the journal entry, so an object that failed to build leaves no "+" line.
          if (failToBuild) throw GE3D::Exception(L"no memory");
          m_journal.push_back("+" + id);
        },
        [this, id] { m_journal.push_back("-" + id); });
  }
  UTIL::GlobalObjects m_list;
  std::vector<std::string> m_journal;
};

TEST_F(GlobalObjectsList, BuildsByRowAndDestroysInReverseWhateverTheJoiningOrder) {
  Join(GlobalRow::kDisplayConfig, "config");
  Join(GlobalRow::kUnitTestConfig, "selftest");
  Join(GlobalRow::kApplication, "app");
  Join(GlobalRow::kGlobalDefinitions, "global");
  // The order is already known before anything is built: it follows from the rows alone, although
  // "config" joined first and "app" third.
  EXPECT_EQ((std::vector<std::string>{"app", "global", "selftest", "config"}), m_list.GetOrder());
  {
    UTIL::GlobalObjectsScope scope(m_list);
    EXPECT_TRUE(m_list.IsBuilt());
    EXPECT_EQ((std::vector<std::string>{"+app", "+global", "+selftest", "+config"}), m_journal);
  }
  EXPECT_FALSE(m_list.IsBuilt());
  EXPECT_EQ((std::vector<std::string>{"+app", "+global", "+selftest", "+config", "-config", "-selftest", "-global",
                                      "-app"}),
            m_journal);
}

TEST_F(GlobalObjectsList, ObjectsOfOneRowKeepTheirJoiningOrder) {
  Join(GlobalRow::kSelfTestFolders, "ifc folder");
  Join(GlobalRow::kSelfTestFolders, "mesher folder");
  Join(GlobalRow::kStlConfig, "stl");
  // "stl" joined last but its row comes first; the two folders share a row, so only their joining
  // order can decide between them.
  EXPECT_EQ((std::vector<std::string>{"stl", "ifc folder", "mesher folder"}), m_list.GetOrder());
}

TEST_F(GlobalObjectsList, AnIdJoinsOnce) {
  Join(GlobalRow::kApplication, "app");
  // The repeated id is ignored without an error, so the journal shows one construction and one
  // destruction.
  Join(GlobalRow::kApplication, "app");
  m_list.Build();
  m_list.Release();
  EXPECT_EQ((std::vector<std::string>{"+app", "-app"}), m_journal);
}

TEST_F(GlobalObjectsList, FailingConstructorReleasesWhatWasBuiltAndPropagates) {
  Join(GlobalRow::kApplication, "app");
  Join(GlobalRow::kGlobalDefinitions, "global", true);
  Join(GlobalRow::kDisplayConfig, "config");
  EXPECT_THROW(m_list.Build(), GE3D::Exception);
  EXPECT_FALSE(m_list.IsBuilt());
  // "app" was built and is taken down again, "global" threw, and "config", whose row comes later,
  // was never started.
  EXPECT_EQ((std::vector<std::string>{"+app", "-app"}), m_journal);
}

TEST_F(GlobalObjectsList, BuildTwiceOrJoinWhileBuiltFailsTheAssertion) {
  Join(GlobalRow::kApplication, "app");
  m_list.Build();
  EXPECT_THROW(m_list.Build(), EXCEPTION::ExceptionAssert);
  EXPECT_THROW(Join(GlobalRow::kStlConfig, "late"), EXCEPTION::ExceptionAssert);
  m_list.Release();
  // A second Release has no effect: the journal still holds a single "-app".
  m_list.Release();
  EXPECT_EQ((std::vector<std::string>{"+app", "-app"}), m_journal);
}

TEST_F(GlobalObjectsList, ListDestroyedWhileBuiltReleasesItsObjects) {
  // Declared outside the block so that it outlives the list, whose destructor still runs the
  // callback that writes "-app".
  std::vector<std::string> journal;
  {
    UTIL::GlobalObjects list;
    list.Join(GlobalRow::kApplication, "app", [&] { journal.push_back("+app"); }, [&] { journal.push_back("-app"); });
    list.Build();
  }
  EXPECT_EQ((std::vector<std::string>{"+app", "-app"}), journal);
}

struct Counted {
  explicit Counted(int value) : m_value(value) { ++s_alive; }
  ~Counted() { --s_alive; }
  int m_value;
  // Number of living instances; it shows whether the object was really destroyed, which the value
  // alone could not.
  static inline int s_alive = 0;
};

// constinit guarantees that no start-up code is needed for the holder itself, so it can be used
// before any list is built.
constinit UTIL::GlobalInstance<Counted> g_counted;

TEST(GlobalInstance, ExistsOnlyBetweenBuildAndRelease) {
  EXPECT_THROW(g_counted.Get(), GE3D::Exception);
  UTIL::GlobalObjects list;
  // The 500 goes to the constructor of Counted, which runs only when the scope below builds the
  // list.
  g_counted.Join(list, GlobalRow::kStlConfig, "counted", 500);
  {
    UTIL::GlobalObjectsScope scope(list);
    EXPECT_EQ(500, g_counted.Get().m_value);
    EXPECT_EQ(1, Counted::s_alive);
  }
  EXPECT_EQ(0, Counted::s_alive);
  EXPECT_FALSE(g_counted.IsConstructed());
  EXPECT_THROW(g_counted.Get(), GE3D::Exception);
}

// What the geometry constants hold when this file's static initialisation runs: before main, before any
// global object is built, in whatever order the files of the program happen to be initialised.
struct EarlyLook {
  // The two matrix flags start as true because the loop combines them with &=, so one wrong entry
  // turns them false for good. The other flags are assigned once.
  bool matrix2dIdentity = true;
  bool matrix3dIdentity = true;
  bool zAxis = false;
  bool placement = false;
  bool stepLength = false;
};

EarlyLook LookEarly() {
  EarlyLook look;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      look.matrix3dIdentity &= GE3D::Matrix3d::kIdentity.entry[r][c] == (r == c ? 1.0 : 0.0);
      // The planar matrix is 3 by 3 and shares the 4 by 4 loop, so the bounds must be tested
      // before its entry is read.
      if (r < 3 && c < 3) look.matrix2dIdentity &= GE3D::Matrix2d::kIdentity.entry[r][c] == (r == c ? 1.0 : 0.0);
    }
  }
  const GE3D::Vector3d& z = GE3D::Vector3d::kZAxis;
  look.zAxis = z.x == 0.0 && z.y == 0.0 && z.z == 1.0;
  const GE3D::LocalPlacement3d& p = GE3D::LocalPlacement3d::kDefault;
  look.placement = p.m_xAxis.x == 1.0 && p.m_zAxis.z == 1.0 && p.m_origin.x == 0.0;
  look.stepLength = GE3D::StepData::kDefault.m_stepLength == 1.0;
  return look;
}

// Initialised by a call at start-up, before main. A constant that needed start-up code in another
// source file might still be all zeros at this moment, and LookEarly would record that.
const EarlyLook g_early = LookEarly();

TEST(GeometryConstants, AreCompleteBeforeAnyStartUpCodeRuns) {
  EXPECT_TRUE(g_early.matrix2dIdentity);
  EXPECT_TRUE(g_early.matrix3dIdentity);
  EXPECT_TRUE(g_early.zAxis);
  EXPECT_TRUE(g_early.placement);
  EXPECT_TRUE(g_early.stepLength);
}

}  // namespace
