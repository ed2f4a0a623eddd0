// The STL export of the active document: meshing, collecting placed triangles, writing the file.
#include "App/ExportAsSTL.h"

#include <map>
#include <utility>

#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaException.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaLongTask.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/ProgressRelay.h"
#include "LibFile3d/FileStl.h"
#include "LibGlobal/SysValHelper.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibStepcode/Instance.h"
#include "Solid/SolidA.h"

namespace {

using Results = std::vector<LIBIFC::MesherIfcStepcodeResultA*>;

// The records of one run; each solid record's solid goes with it.
struct OwnedResults {
  Results results;
  OwnedResults() = default;
  OwnedResults(const OwnedResults&) = delete;
  OwnedResults& operator=(const OwnedResults&) = delete;
  ~OwnedResults() { LIBIFC::DeleteMesherResults(results); }
};

// Position 0 and the empty message when the export ends, whichever way it ends.
struct ProgressReset {
  UTIL::ProgressBarIF1* progress;
  ~ProgressReset() {
    if (!progress) return;
    double zero = 0.0;
    progress->ProgressBarIF1_SetPos(zero);
    progress->ProgressBarIF1_SetMessage(CString());
  }
};

bool UseMultiProcesser() {
  try {
    return GLOBAL::SysValHelper::GetBool(L"UseMultiProcesser");
  } catch (...) {
    return true;
  }
}

}  // namespace

ExportAsSTL::ExportAsSTL() : m_stp(GetSTPHelper()), m_pProgressBar(nullptr) {
  if (VelaAppContextIF* context = GetVelaAppContext()) m_pProgressBar = context->GetProgressBar();
}

ExportAsSTL::~ExportAsSTL() = default;

void ExportAsSTL::LoggerIF_Log(const CString& text) { m_logs.push_back(text); }

void ExportAsSTL::MesherIfcStepcodeIF_AddFacet(STPIF::Instance* item, std::uint64_t count, const float* vertices,
                                               const float* /*normals*/) {
  GE3D_ASSERT_IMPL(count % 3 == 0, L"iBufferVerticesCnt%3==0", L"");
  std::vector<GE3D::Point3d> points;
  points.reserve(count / 3);
  for (std::uint64_t i = 0; i + 2 < count; i += 3) points.emplace_back(vertices[i], vertices[i + 1], vertices[i + 2]);
  m_mapItemFacets[item].push_back(std::move(points));
}

void ExportAsSTL::MesherIfcStepcodeIF_AddInstance(STPIF::Instance* product, STPIF::Instance* item,
                                                  const float* /*rgba*/, const GE3D::Matrix3d& placement) {
  const auto found = m_mapItemFacets.find(item);
  if (found == m_mapItemFacets.end()) return;
  for (std::size_t i = 0; i < found->second.size(); ++i) m_instances.push_back({item, product, placement});
}

std::vector<const ExportAsSTL::Placement*> ExportAsSTL::ShownPlacements() {
  // One record per pair (element, item), the first recorded, in a fixed order.
  std::map<std::pair<std::int64_t, std::int64_t>, const Placement*> pairs;
  for (const Placement& record : m_instances) {
    pairs.try_emplace({record.product->GetId(), record.item->GetId()}, &record);
  }
  std::vector<const Placement*> shown;
  for (const auto& [key, record] : pairs) {
    if (IsShownInMainView(record->product)) shown.push_back(record);
  }
  return shown;
}

std::vector<GE3D::Point3d> ExportAsSTL::CollectShownTriangles() {
  std::vector<GE3D::Point3d> points;
  for (const Placement* record : ShownPlacements()) {
    const std::vector<GE3D::Point3d> placed = PlacedTriangles(*record);
    points.insert(points.end(), placed.begin(), placed.end());
  }
  return points;
}

void ExportAsSTL::MeshProducts(const std::vector<STPIF::Instance*>& products) {
  OwnedResults owned;
  {
    // The mesher runs on a thread of its own and its workers read the cancel flag: the relay hands the flag and
    // the progress between them and the sink, which this thread keeps.
    UTIL::ProgressRelay relay(m_pProgressBar);
    owned.results = relay.Run([&](UTIL::ProgressBarIF1& progress) {
      LIBIFC::MesherIfcStepcode mesher(m_stp, UseMultiProcesser(), this, &progress);
      return mesher.CreateMeshInstances(products);
    });
  }
  // The mesher hands back nothing when it was cancelled: that is the user's cancel, not an empty model.
  if (m_pProgressBar && m_pProgressBar->ProgressBarIF1_IsFlagSet()) throw VelaExceptionCanceled();

  for (LIBIFC::MesherIfcStepcodeResultA* result : owned.results) {
    const auto* mesh = dynamic_cast<const LIBIFC::MesherIfcStepcodeResultMesh*>(result);
    if (mesh && !mesh->vertices.empty()) {
      MesherIfcStepcodeIF_AddFacet(mesh->IfcShapeRepresentationItem, mesh->vertices.size(), mesh->vertices.data(),
                                   mesh->normals.data());
    }
  }
  for (LIBIFC::MesherIfcStepcodeResultA* result : owned.results) {
    if (const auto* placed = dynamic_cast<const LIBIFC::MesherIfcStepcodeResultInstance*>(result)) {
      MesherIfcStepcodeIF_AddInstance(placed->IfcElement, placed->IfcShapeRepresentationItem, placed->rgba,
                                      placed->mat3d);
    }
  }
}

std::vector<GE3D::Point3d> ExportAsSTL::PlacedTriangles(const Placement& record) const {
  std::vector<GE3D::Point3d> points;
  const auto found = m_mapItemFacets.find(record.item);
  if (found == m_mapItemFacets.end()) return points;
  for (const std::vector<GE3D::Point3d>& mesh : found->second) {
    for (GE3D::Point3d p : mesh) points.push_back(p.IsNan() ? p : p.transformBy(record.mat));
  }
  return points;
}

void ExportAsSTL::WriteExportFile() {
  const STL::Solid solid(L"TEST", CollectShownTriangles());
  const bool ascii = GLOBAL::SysValHelper::GetInt(L"G_STL_FORMAT") != 0;
  const bool written = ascii ? STL::FileReadWriterStlAscii::Write(m_fileName, &solid, m_pProgressBar)
                             : STL::FileReadWriterStlBinary::Write(m_fileName, &solid, m_pProgressBar);
  if (!written) throw VelaExceptionCanceled();
}

void ExportAsSTL::Execute() {
  GE3D_ASSERT(m_stp);
  m_mapItemFacets.clear();
  m_instances.clear();
  m_logs.clear();
  m_shown.clear();
  m_shownReady = false;

  m_fileName = GetOutputFileName();
  ProgressReset reset{m_pProgressBar};
  // The meshing and the writing are the long parts; each stops at the status bar's Cancel (or the quit's), and so
  // does the export between them.
  VelaLongTask task(L"export", L"Export: " + m_fileName);
  task.Step(0.0);
  MeshProducts({});
  if (m_instances.empty()) throw VelaException(L"There are no out put objects.");
  task.Step(0.5);
  WriteExportFile();
  task.Step(1.0);
  if (!m_logs.empty()) ReportErrors(m_logs);
}
