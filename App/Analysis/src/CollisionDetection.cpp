// The collision detection of the current model: the two groups, their meshes as the STL export places them, the
// clash test and the result table.
#include "App/CollisionDetection.h"

#include <chrono>
#include <unordered_map>
#include <unordered_set>

#include "App/ExportAsSTL.h"
#include "App/VelaAppAccess.h"
#include "App/VelaException.h"
#include "App/VelaGridAccess.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaLongTask.h"
#include "App/VelaMVViewIF.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/ProgressRelay.h"
#include "LibGlobal/SysValHelper.h"
#include "LibIFC/ModelLengthUnit.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// Finds overlapping elements between two type groups and shows the pairs in a table. A run selects
// instances by type, has the STL export's mesher tessellate both groups at once, gathers the
// placed triangles per element and hands them to the clash test. Results travel onward as STEP
// ids, which the table part resolves back to instances in the current document. The types must
// therefore be set before a run, and the same model must still be current when the pairs are
// shown.
constexpr const wchar_t* kTableName = L"Collision Detection";

// Any failure to read the setting counts as yes, so a missing value leaves the exact test
// parallel.
bool UseMultiProcesser() {
  try {
    return GLOBAL::SysValHelper::GetBool(L"UseMultiProcesser");
  } catch (...) {
    return true;
  }
}

double Milliseconds(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - from).count();
}

}  // namespace

// The result scales with the model: in a file measured in metres it is 0.001, in one measured in
// millimetres 1.
double CollisionTolerance(STPIF::STPHelper* stp) { return LIBIFC::LengthUnitScaleFromMillimetres(stp); }

CollisionDetection::CollisionDetection() : m_stp(GetSTPHelper()) {}

std::vector<STPIF::Instance*> CollisionDetection::GetInstances(const std::vector<CString>& types) const {
  std::vector<STPIF::Instance*> instances;
  for (const auto& [sdai, instance] : m_stp->GetDataInstMgr()->GetInstances()) {
    if (!instance || instance->IsDeleted()) continue;
    for (const CString& type : types) {
      if (instance->IsDerivedFrom(type)) {
        instances.push_back(instance);
        // Stopping at the first match keeps an instance that fits several listed types from
        // entering the group twice.
        break;
      }
    }
  }
  return instances;
}

void CollisionDetection::Run(RunFigures* figures) {
  // The meshing and the exact test are the long parts: the status bar's Cancel, or the quit, stops either.
  VelaLongTask task(L"collision", L"Collision Detection");
  task.Step(0.0);
  m_instances1 = GetInstances(m_types1);
  m_instances2 = GetInstances(m_types2);
  m_collisions.clear();
  // Also guards the meshing below. On this path the caller's figures are left untouched.
  if (m_instances1.empty() || m_instances2.empty()) return;

  // Both groups' products meshed in one pass (an empty list would mesh the whole model).
  std::vector<STPIF::Instance*> products = m_instances1;
  // An element in both groups is meshed once: groups A, B and B, C give the products A, B, C.
  const std::unordered_set<STPIF::Instance*> first(m_instances1.begin(), m_instances1.end());
  for (STPIF::Instance* instance : m_instances2) {
    if (!first.count(instance)) products.push_back(instance);
  }
  const auto meshStart = std::chrono::steady_clock::now();
  ExportAsSTL meshes;
  meshes.MeshProducts(products);
  const double meshMs = Milliseconds(meshStart);

  const auto detectStart = std::chrono::steady_clock::now();
  // Each element's triangles: every placement of each of its items (one record per mesh of the item, in a row).
  std::unordered_map<STPIF::Instance*, std::vector<GE3D::Point3d>> triangles;
  const ExportAsSTL::Placement* previous = nullptr;
  for (const ExportAsSTL::Placement& record : meshes.m_instances) {
    // An item with three meshes has three equal records in a row, and PlacedTriangles returns all
    // three meshes for each. Without this skip the element would hold every triangle three times.
    // The same item placed with a different matrix is a real second placement and is kept.
    const bool repeated = previous && previous->product == record.product && previous->item == record.item &&
                          previous->mat.isEqualTo(record.mat);
    previous = &record;
    if (repeated) continue;
    std::vector<GE3D::Point3d> placed = meshes.PlacedTriangles(record);
    std::vector<GE3D::Point3d>& all = triangles[record.product];
    all.insert(all.end(), placed.begin(), placed.end());
  }
  auto elements = [&](const std::vector<STPIF::Instance*>& group) {
    std::vector<CLASH::Element> result;
    for (STPIF::Instance* instance : group) {
      const auto found = triangles.find(instance);
      // Elements that got no placement record are left out here, so they never reach the clash
      // test.
      if (found != triangles.end()) result.push_back({instance->GetId(), found->second});
    }
    return result;
  };
  task.Step(0.5);
  CLASH::Figures clash;
  const std::vector<CLASH::Element> group1 = elements(m_instances1);
  const std::vector<CLASH::Element> group2 = elements(m_instances2);
  // The exact test runs on a thread of its own while this one keeps the window answering; its workers read the
  // Cancel flag through the relay.
  const double tolerance = CollisionTolerance(m_stp);
  const bool parallel = UseMultiProcesser();
  UTIL::ProgressRelay relay(task.Sink());
  m_collisions = relay.Run([&](UTIL::ProgressBarIF1& progress) {
    return CLASH::FindCollisions(group1, group2, tolerance, parallel, &clash, &progress);
  });
  // A cancelled test returns an incomplete list, so it is dropped rather than left in the member
  // as if it were the answer.
  if (relay.ProgressBarIF1_IsFlagSet()) {
    m_collisions.clear();
    throw VelaExceptionCanceled();
  }
  task.Step(1.0);
  if (figures) {
    figures->candidatePairs = clash.candidatePairs;
    figures->meshMs = meshMs;
    figures->detectMs = Milliseconds(detectStart);
  }
  // Comes last, so mesher errors do not stop the run: the pairs are already stored when they are
  // reported.
  if (!meshes.m_logs.empty()) ReportErrors(meshes.m_logs);
}

std::vector<Collision> CollisionDetection::Detect(const std::vector<CString>& types1,
                                                  const std::vector<CString>& types2) {
  CollisionDetection detection;
  detection.m_types1 = types1;
  detection.m_types2 = types2;
  detection.Run();
  return detection.m_collisions;
}

GridHeader CollisionTableHeader() {
  return {{L"Type(1)", 100}, {L"Name(1)", 100}, {L"#id(1)", 100},
          {L"Type(2)", 100}, {L"Name(2)", 100}, {L"#id(2)", 100}};
}

// The cells vector must already span the three columns, and their old pointers are overwritten
// without being deleted. An id unknown to the current model fails the assertion; an absent or null
// Name gives an empty text cell.
void SetCollisionCells(std::vector<PSET::Property*>& cells, int typeColumn, int nameColumn, int idColumn,
                       std::int64_t id) {
  STPIF::Instance* instance = GetSTPHelper()->FindInstanceById(id);
  GE3D_ASSERT_IMPL(instance != nullptr, L"instance", L"");
  const CString name = instance->HasAttr(L"Name") && !instance->IsNull(L"Name") ? instance->GetStr(L"Name") : CString();
  cells[typeColumn] = new PSET::PropertyStr(nullptr, L"", instance->GetEntName());
  cells[nameColumn] = new PSET::PropertyStr(nullptr, L"", name);
  cells[idColumn] = new PSET::PropertyInt(nullptr, L"", static_cast<std::int32_t>(id));
}

void ShowCollisions(std::vector<Collision> collisions) {
  if (VelaMVViewIF* view = FindVelaMVViewGrid2(kTableName)) {
    view->VelaMVViewIF_ActivateFrame(false);
    return;
  }
  const GridHeader header = CollisionTableHeader();
  std::vector<GridRec*> rows;
  try {
    for (const Collision& collision : collisions) {
      auto* row = new GridRec(std::vector<PSET::Property*>(header.size(), nullptr), collision.m_id1);
      // The row joins the list before its cells are filled, so the handler below also deletes a
      // half-filled row when a lookup throws.
      rows.push_back(row);
      SetCollisionCells(row->m_recs, 0, 1, 2, collision.m_id1);
      SetCollisionCells(row->m_recs, 3, 4, 5, collision.m_id2);
    }
  } catch (...) {
    for (GridRec* row : rows) delete row;
    throw;
  }
  // From here the rows belong to the table model. The keys are the group-1 type and name, each
  // padded to 100 characters, so a type of 7 letters is followed by 93 blanks before the name is
  // compared.
  const GridData data(std::move(rows), {{0, 100}, {1, 100}});
  // Kind 2 is the Misc group. No source is passed, so the view does not work its rows out again
  // when the model gains instances.
  AddGrid(2, kTableName, header, &data);
}
