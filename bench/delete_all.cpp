// Everything deleted from a meshed model as a user does it (every element of the view selected, Delete): the count
// for the question "Delete <k> instances? <n> instances go in all." (count_ms), then the deletion through the delete
// command (delete_ms, with the meshes of what went leaving the display and the project tree following), against a
// whole regeneration of the display in the same run (regen_ms). Both grow with what goes, so each is a part of the
// regeneration (goal: count and delete together at most half of it). The undo of the deletion is timed too
// (undo_ms) and checked to bring every instance back. Prints one JSON line: file, instances, selected, gone (the
// question's count, checked against the instances that went; the instances that went when a selection of plain
// elements asks nothing), regen_ms, count_ms, delete_ms, undo_ms,
// count_over_regen, delete_over_regen, total_over_regen, rss_mb.
//   delete_all FILE

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_set>
#include <vector>

#include "App/VelaAppAccess.h"
#include "App/VelaCommandIfcEditDelete.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaMVDoc.h"
#include "App/VelaTreeAccess.h"
#include "App/VelaViewAccess.h"
#include "BenchClock.h"
#include "BenchCommands.h"
#include "BenchDocument.h"
#include "LibGL/Facet.h"
#include "LibGL/LineSegs.h"
#include "LibPlatform/Prompt.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPHelperIF.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// What the main frame does when the model changes: the tree follows through the routines the frame calls; the
// deleted instances' meshes are taken out of the document's display once per command afterwards, as the views
// take them out once per edit (the document here has no views).
class FrameListener : public STPIF::STPHelperIF {
 public:
  void STPHelperIF_OnInstanceDeleted(STPIF::Instance* instance) override {
    m_deleted.push_back(instance);
    FollowDeletedInstance(instance);
  }
  void STPHelperIF_OnInstanceCreated(STPIF::Instance* instance) override { FollowCreatedInstance(instance); }
  void STPHelperIF_OnAttrChanged(STPIF::Attr* attr) override {
    UpdateTreeNodesOfChangedInstance(attr ? attr->GetInstance() : nullptr);
  }
  // The meshes of the instances still deleted leave the display; the list starts again.
  void DeleteMeshes(GL3D::Model& model) {
    std::vector<ABSTRUCT::OBJECT*> sources;
    for (STPIF::Instance* instance : m_deleted)
      if (instance->IsDeleted()) sources.push_back(instance);
    model.DeleteMeshes(sources);
    m_deleted.clear();
  }
  void Forget() { m_deleted.clear(); }

 private:
  std::vector<STPIF::Instance*> m_deleted;
};

STPIF::Instance* InstanceOf(const GL3D::MeshA* mesh) {
  if (auto* instance = dynamic_cast<STPIF::Instance*>(mesh->m_parent)) return instance;
  if (auto* source = dynamic_cast<const GL3D::MeshA*>(mesh->m_parent))
    return dynamic_cast<STPIF::Instance*>(source->m_parent);
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "delete_all FILE\n");
    return 2;
  }
  const std::string file = std::filesystem::absolute(argv[1]).lexically_normal().string();
  if (!std::filesystem::exists(file)) {
    std::fprintf(stderr, "delete_all: no %s\n", file.c_str());
    return 2;
  }
  FrameListener listener;
  BENCH::MeshedDocument document("delete_all", file, &listener);
  if (!document.GetModel()) return 1;
  VelaTestContext& context = document.GetContext();
  BENCH::BenchCommands commands(context);
  auto since = [](std::chrono::steady_clock::time_point start) {
    return BENCH::Ms(start, std::chrono::steady_clock::now());
  };

  STPIF::STPHelper* model = GetSTPHelper();
  const std::size_t instances = BENCH::LiveCount(model);
  auto start = std::chrono::steady_clock::now();
  commands.Run(L"_CmdRegen");
  const double regenMs = since(start);

  // Every element of the view, as a selection of all its meshes gives it.
  std::vector<STPIF::Instance*> selected;
  std::unordered_set<const STPIF::Instance*> seen;
  for (const GL3D::Facet* facet : document.GetModel()->m_facets) {
    STPIF::Instance* instance = facet->IsShown() ? InstanceOf(facet) : nullptr;
    if (instance && seen.insert(instance).second) selected.push_back(instance);
  }
  for (const GL3D::LineSegs* lines : document.GetModel()->m_lineSegs) {
    STPIF::Instance* instance = lines->IsShown() ? InstanceOf(lines) : nullptr;
    if (instance && seen.insert(instance).second) selected.push_back(instance);
  }
  if (selected.empty()) {
    std::fprintf(stderr, "delete_all: %s shows no element\n", file.c_str());
    return 1;
  }

  // The question, answered No: the count alone.
  context.GetPrompt().Answer(IDNO);
  start = std::chrono::steady_clock::now();
  const bool agreed = AgreeToDeletion(model, selected);
  const double countMs = since(start);
  listener.Forget();
  // A selection of plain elements goes without a question: its count is then the instances that go.
  const bool asked = !context.GetPrompt().GetAsked().empty();
  long long gone = -1;
  if (asked) {
    const CString& question = context.GetPrompt().GetAsked().back().text;
    const int at = question.Find(L"? ");
    if (at >= 0) gone = std::wcstoll(question.GetString() + at + 2, nullptr, 10);
  }
  const bool untouched = agreed != asked && BENCH::LiveCount(model) == instances;

  // The deletion itself, agreed already, through the command.
  commands.Selection().assign(selected.begin(), selected.end());
  start = std::chrono::steady_clock::now();
  {
    const DeletionAgreed agreement(selected);
    commands.Run(L"_CmdDelete");
  }
  listener.DeleteMeshes(*document.GetModel());
  const double deleteMs = since(start);
  const std::size_t left = BENCH::LiveCount(model);

  start = std::chrono::steady_clock::now();
  commands.Run(L"_CmdUndo");
  const double undoMs = since(start);
  const bool restored = BENCH::LiveCount(model) == instances;

  if (!asked) gone = static_cast<long long>(instances - left);
  if (!untouched || gone < 0 || static_cast<std::size_t>(gone) != instances - left || !restored) {
    std::fprintf(stderr,
                 "delete_all: the count left the model changed (%d), the question said %lld, %zu went, the undo "
                 "restored %d\n",
                 !untouched, gone, instances - left, restored);
    return 1;
  }
  std::printf(
      "{\"file\":\"%s\",\"instances\":%zu,\"selected\":%zu,\"gone\":%lld,\"regen_ms\":%.2f,\"count_ms\":%.2f,"
      "\"delete_ms\":%.2f,\"undo_ms\":%.2f,\"count_over_regen\":%.4f,\"delete_over_regen\":%.4f,"
      "\"total_over_regen\":%.4f,\"rss_mb\":%ld}\n",
      std::filesystem::path(file).filename().string().c_str(), instances, selected.size(), gone, regenMs, countMs,
      deleteMs, undoMs, countMs / regenMs, deleteMs / regenMs, (countMs + deleteMs) / regenMs, BENCH::PeakRssMb());
  return 0;
}
