// Instances of one entity type added as the add-instance dialog's OK adds them inside its command (one undo step,
// the project tree following), the dialog's largest count by default, against one open of the model as the program
// opens it (read and meshed), in the same run. The time grows with the count, so that the dialog's largest count
// takes at most about one open (add_over_open at most 1). The undo of the addition is timed too (undo_ms) and checked
// to take every instance back. Prints one JSON line: file, instances, type, count, open_ms, add_ms, undo_ms,
// add_over_open, rss_mb.
//   add_instances FILE [TYPE [COUNT]]   (TYPE IfcWall, COUNT the dialog's maximum by default)

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "App/DlgAddInstanceLogic.h"
#include "App/VelaAppAccess.h"
#include "App/VelaCommandIfcModifyA.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaTreeAccess.h"
#include "BenchClock.h"
#include "BenchCommands.h"
#include "BenchDocument.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPHelperIF.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// What the main frame does when the model changes: the tree follows, through the routines the frame calls.
class FrameListener : public STPIF::STPHelperIF {
 public:
  void STPHelperIF_OnInstanceDeleted(STPIF::Instance* instance) override { FollowDeletedInstance(instance); }
  void STPHelperIF_OnInstanceCreated(STPIF::Instance* instance) override { FollowCreatedInstance(instance); }
  void STPHelperIF_OnAttrChanged(STPIF::Attr* attr) override {
    UpdateTreeNodesOfChangedInstance(attr ? attr->GetInstance() : nullptr);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "add_instances FILE [TYPE [COUNT]]\n");
    return 2;
  }
  const std::string file = std::filesystem::absolute(argv[1]).lexically_normal().string();
  if (!std::filesystem::exists(file)) {
    std::fprintf(stderr, "add_instances: no %s\n", file.c_str());
    return 2;
  }
  const std::string type = argc > 2 ? argv[2] : "IfcWall";
  const int count = argc > 3 ? std::atoi(argv[3]) : DlgAddInstanceLogic::kCountMax;
  if (count < DlgAddInstanceLogic::kCountMin || count > DlgAddInstanceLogic::kCountMax) {
    std::fprintf(stderr, "add_instances: the count is from %d to %d\n", DlgAddInstanceLogic::kCountMin,
                 DlgAddInstanceLogic::kCountMax);
    return 2;
  }
  FrameListener listener;
  auto start = std::chrono::steady_clock::now();
  std::optional<BENCH::MeshedDocument> document(std::in_place, "add_instances", file, &listener);
  const double openMs = BENCH::Ms(start, std::chrono::steady_clock::now());
  if (!document->GetModel()) return 1;
  VelaTestContext& context = document->GetContext();
  BENCH::BenchCommands commands(context);

  STPIF::STPHelper* model = GetSTPHelper();
  const std::size_t instances = BENCH::LiveCount(model);
  const CString typeName(type.c_str());
  // The command's edit with the dialog's OK inside it, as the dialog's OK runs within _CmdIFCAddInstance.
  DlgAddInstanceLogic logic(model, {}, true);
  logic.Start();
  start = std::chrono::steady_clock::now();
  RunIfcEdit([&] {
    if (!logic.Ok(typeName, count)) return std::vector<STPIF::Instance*>{};
    return logic.GetResult();
  });
  const double addMs = BENCH::Ms(start, std::chrono::steady_clock::now());
  const std::size_t added = BENCH::LiveCount(model) - instances;
  start = std::chrono::steady_clock::now();
  commands.Run(L"_CmdUndo");
  const double undoMs = BENCH::Ms(start, std::chrono::steady_clock::now());
  const bool undone = BENCH::LiveCount(model) == instances;
  // Adding makes an owner history only in a model without one: more than the count is no fault then.
  if (added < static_cast<std::size_t>(count) || !undone) {
    std::fprintf(stderr, "add_instances: %zu of %d instances were added, the undo took them back: %d\n", added, count,
                 undone);
    return 1;
  }
  std::printf(
      "{\"file\":\"%s\",\"instances\":%zu,\"type\":\"%s\",\"count\":%d,\"open_ms\":%.2f,\"add_ms\":%.2f,"
      "\"undo_ms\":%.2f,\"add_over_open\":%.4f,\"rss_mb\":%ld}\n",
      std::filesystem::path(file).filename().string().c_str(), instances, type.c_str(), count, openMs, addMs, undoMs,
      addMs / openMs, BENCH::PeakRssMb());
  return 0;
}
