// The display meshes of a whole model.
#include "ShellVisualData.h"

#include <memory>
#include <unordered_map>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/Logger.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGL/Facet.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLInfo.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"
#include "LibGlobal/SysValHelper.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibStepcode/Instance.h"
#include "Solid/SolidA.h"

namespace SHELL {

namespace {

// Turns the mesher's result records for a model into display meshes in two passes. The first pass
// makes hidden prototype meshes from the mesh records and files them by the representation item
// they came from. The second looks up each instance record's item and makes visible, coloured and
// transformed copies that belong to the IFC element. The first pass has to be finished before the
// second starts, because the copies find their geometry only through the prototype maps. The
// mesher's messages go to the caller's error list, and the result records are freed on leaving.
class Lines : public UTIL::LoggerIF {
 public:
  explicit Lines(std::vector<CString>& lines) : m_lines(lines) {}
  void LoggerIF_Log(const CString& message) override { m_lines.push_back(message); }
  // The caller's list, held by reference, so it has to outlive the logger.
  std::vector<CString>& m_lines;
};

// Whether the graphics device draws meshes. A view sets up its OpenGL side at its first frame, which may come
// after the meshes are built: until the device was probed, the meshes are built (an unsupported device then
// draws nothing).
bool IsGLSupported() {
  try {
    GL3D::GLInfo& info = GL3D::GetGLInfo();
    if (!info.m_bRead) return true;
    // Lack of support is reported by an exception, which the handler below turns into false.
    info.CheckSupport();
    return true;
  } catch (...) {
    return false;
  }
}

// Items drawn with the outline of every triangle.
bool IsEdgeItem(const STPIF::Instance* item) {
  if (!item) return false;
  const CString& name = item->GetEntName();
  // The whole entity name has to match, in any letter case.
  return name.CompareNoCase(L"IfcFacetedBrep") == 0 || name.CompareNoCase(L"IfcShellBasedSurfaceModel") == 0 ||
         name.CompareNoCase(L"IfcFaceBasedSurfaceModel") == 0;
}

// Progress of one pass over the results: every twentieth result.
class Pass {
 public:
  Pass(UTIL::ProgressBarIF1* progress, int number, size_t total) : m_progress(progress), m_total(total) {
    if (!m_progress) return;
    CString text;
    text.Format(L"Send the vertices to the GPU Step(%d)", number);
    m_progress->ProgressBarIF1_SetMessage(text);
  }
  ~Pass() {
    if (!m_progress) return;
    double zero = 0.0;
    m_progress->ProgressBarIF1_SetPos(zero);
    m_progress->ProgressBarIF1_SetMessage(CString());
  }
  Pass(const Pass&) = delete;
  Pass& operator=(const Pass&) = delete;
  void Step() {
    // The count advances even without a progress bar. With 45 results the bar is set at 20 and 40,
    // to about 0.44 and 0.89, so the end of a pass need not show as 1.
    if (++m_count % 20 != 0 || !m_progress) return;
    double fraction = static_cast<double>(m_count) / static_cast<double>(m_total);
    m_progress->ProgressBarIF1_SetPos(fraction);
  }

 private:
  UTIL::ProgressBarIF1* m_progress;
  size_t m_total;
  size_t m_count = 0;
};

// The mesher's run over the whole model, where the mesher offers it (an empty list otherwise).
template <class Mesher>
auto RunMesher(int, Mesher& mesher) -> decltype(mesher.CreateMeshInstances({})) {
  return mesher.CreateMeshInstances({});
}
template <class Mesher>
std::vector<LIBIFC::MesherIfcStepcodeResultA*> RunMesher(long, Mesher&) {
  return {};
}

bool UseMultiProcesser() {
  try {
    return GLOBAL::SysValHelper::GetBool(L"UseMultiProcesser");
  } catch (...) {
    // A setting that cannot be read counts as switched on.
    return true;
  }
}

}  // namespace

VisualDataFigures BuildVisualData(STPIF::STPHelper* model, GL3D::Model* display, UTIL::ProgressBarIF1* progress,
                                  std::vector<CString>& errors) {
  GE3D_ASSERT(model);
  VisualDataFigures figures;
  Lines lines(errors);
  std::vector<LIBIFC::MesherIfcStepcodeResultA*> results;
  {
    LIBIFC::MesherIfcStepcode mesher(model, UseMultiProcesser(), &lines, progress);
    // The literal 0 is an int, so the first overload wins whenever the mesher has the call;
    // otherwise only the long one remains.
    results = RunMesher(0, mesher);
  }
  // The records go whatever happens below.
  struct Owned {
    std::vector<LIBIFC::MesherIfcStepcodeResultA*>& results;
    ~Owned() {
      for (LIBIFC::MesherIfcStepcodeResultA* result : results) {
        // A solid record owns its solid, which has to go before the record that points to it.
        if (auto* solid = dynamic_cast<LIBIFC::MesherIfcStepcodeResultSolid*>(result)) delete solid->solid;
        delete result;
      }
    }
  } owned{results};
  // Without a display model the mesher has still run, so its messages are in the error list while
  // the figures stay zero.
  if (!display) return figures;
  const bool drawable = IsGLSupported();

  // Multimaps, because one item can have several mesh records, and each prototype has to be copied
  // for every instance.
  std::unordered_multimap<const STPIF::Instance*, GL3D::LineSegs*> linePrototypes;
  std::unordered_multimap<const STPIF::Instance*, GL3D::Facet*> facetPrototypes;
  {
    Pass pass(progress, 1, results.size());
    for (LIBIFC::MesherIfcStepcodeResultA* result : results) {
      pass.Step();
      auto* mesh = dynamic_cast<LIBIFC::MesherIfcStepcodeResultMesh*>(result);
      // On an undrawable device no prototypes are made, so the second pass finds nothing to copy
      // and both figures stay zero.
      if (!mesh || !drawable) continue;
      if (!mesh->vertices.empty()) {
        GL3D::Facet* facet =
            display->CreateFacetFromBuffer(mesh->vertices.data(), mesh->normals.data(), mesh->vertices.size());
        facet->m_bEdge = IsEdgeItem(mesh->IfcShapeRepresentationItem);
        // The prototype sits untransformed in the display model and must stay hidden; only its
        // placed copies are shown.
        facet->m_bVisible = false;
        facet->m_parent = mesh->IfcShapeRepresentationItem;
        facetPrototypes.emplace(mesh->IfcShapeRepresentationItem, facet);
        ++figures.prototypes;
      }
      if (!mesh->edgeCounts.empty()) {
        std::vector<std::uint64_t> lengths(mesh->edgeCounts.begin(), mesh->edgeCounts.end());
        GL3D::LineSegs* segs =
            display->CreateLineSegsFromBuffer(lengths, mesh->edgeVertices.data(), mesh->edgeVertices.size());
        segs->m_bVisible = false;
        segs->m_parent = mesh->IfcShapeRepresentationItem;
        linePrototypes.emplace(mesh->IfcShapeRepresentationItem, segs);
        ++figures.prototypes;
      }
    }
  }
  {
    Pass pass(progress, 2, results.size());
    for (LIBIFC::MesherIfcStepcodeResultA* result : results) {
      pass.Step();
      auto* instance = dynamic_cast<LIBIFC::MesherIfcStepcodeResultInstance*>(result);
      if (!instance) continue;
      const DRAWING::Color color(instance->rgba[0], instance->rgba[1], instance->rgba[2], instance->rgba[3]);
      auto place = [&](GL3D::MeshA* copy) {
        copy->m_bVisible = true;
        copy->m_color = color;
        copy->transformBy(instance->mat3d);
        copy->m_parent = instance->IfcElement;
        // An item with one facet and one line prototype, placed by three instances, counts 2
        // prototypes and 6 copies.
        ++figures.copies;
      };
      // An item without prototypes gives an empty range, so its instance adds nothing. Within this
      // loop the name hides the logger declared above.
      const auto lines = linePrototypes.equal_range(instance->IfcShapeRepresentationItem);
      for (auto it = lines.first; it != lines.second; ++it) place(display->CopyLineSegs(*it->second));
      const auto facets = facetPrototypes.equal_range(instance->IfcShapeRepresentationItem);
      for (auto it = facets.first; it != facets.second; ++it) place(display->CopyFacet(*it->second));
    }
  }
  return figures;
}

}  // namespace SHELL
