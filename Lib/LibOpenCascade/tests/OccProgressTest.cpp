// The progress range whose user break answers a cancel: a long boolean stops at its next check once it says yes.
#include <gtest/gtest.h>

#include <BOPAlgo_Alerts.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRep_Builder.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "LibOpenCascade/OccProgress.h"

namespace {

using LIBOPENCASCADE::OccProgress;

// A chain of overlapping spheres fused with a second, shifted chain: a boolean with work enough for many checks,
// run on OpenCASCADE's own threads.
struct Fusion {
  BRepAlgoAPI_Fuse fuse;

  explicit Fusion(int spheres) {
    TopTools_ListOfShape arguments;
    TopTools_ListOfShape tools;
    for (int k = 0; k < spheres; ++k) {
      arguments.Append(BRepPrimAPI_MakeSphere(gp_Pnt(1.5 * k, 0, 0), 1.0).Shape());
      tools.Append(BRepPrimAPI_MakeSphere(gp_Pnt(1.5 * k + 0.75, 0.5, 0), 1.0).Shape());
    }
    fuse.SetArguments(arguments);
    fuse.SetTools(tools);
    fuse.SetRunParallel(Standard_True);
  }

  bool StoppedByUserBreak() const { return fuse.HasError(STANDARD_TYPE(BOPAlgo_AlertUserBreak)) == Standard_True; }
};

// The question says yes from its third asking on: the boolean stops there with OpenCASCADE's user-break alert and no
// shape, and the indicator stays broken; the question may be asked on several threads.
TEST(OccProgress, ALongBooleanStopsWhenTheQuestionSaysYes) {
  std::atomic<int> asked{0};
  std::mutex lock;
  std::set<std::thread::id> threads;
  const Handle(OccProgress) progress = new OccProgress([&] {
    {
      const std::lock_guard<std::mutex> guard(lock);
      threads.insert(std::this_thread::get_id());
    }
    return ++asked >= 3;
  });
  Fusion fusion(12);
  fusion.fuse.Build(progress->Start());
  EXPECT_TRUE(progress->Broken());
  EXPECT_TRUE(fusion.StoppedByUserBreak());
  EXPECT_FALSE(fusion.fuse.IsDone());
  EXPECT_GE(asked.load(), 3);
  // Broken stays broken without asking again.
  const int before = asked.load();
  EXPECT_TRUE(progress->UserBreak());
  EXPECT_EQ(before, asked.load());
}

// A flag: set before the operation, it stops at the first check; never set, the same boolean goes through.
TEST(OccProgress, AFlagBreaksOffOnlyOnceSet) {
  std::atomic<bool> cancel{true};
  const Handle(OccProgress) cancelled = new OccProgress(cancel);
  Fusion stopped(6);
  stopped.fuse.Build(cancelled->Start());
  EXPECT_TRUE(cancelled->Broken());
  EXPECT_TRUE(stopped.StoppedByUserBreak());

  std::atomic<bool> never{false};
  const Handle(OccProgress) running = new OccProgress(never);
  Fusion done(6);
  done.fuse.Build(running->Start());
  EXPECT_FALSE(running->Broken());
  EXPECT_TRUE(done.fuse.IsDone());
  EXPECT_FALSE(done.fuse.HasErrors());
  EXPECT_FALSE(done.fuse.Shape().IsNull());
}

// An empty question never breaks off.
TEST(OccProgress, AnEmptyQuestionNeverBreaksOff) {
  const Handle(OccProgress) progress = new OccProgress(OccProgress::CancelQuestion());
  EXPECT_FALSE(progress->UserBreak());
  EXPECT_FALSE(progress->Broken());
}

}  // namespace
