// The application's capping of a section plane through the solids of the IFC elements.
#include "App/CreateClippinPlaneMultithread.h"

#include <functional>
#include <unordered_set>

#include "App/VelaAux.h"
#include "Lib3d/Util/ProgressRelay.h"
#include "LibGL/Facet.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"
#include "LibStepcode/Instance.h"

CreateClippinPlaneMultithread::CreateClippinPlaneMultithread(bool parallel, UTIL::ProgressBarIF1* progress)
    : UTIL::Parallel<std::size_t>(parallel, progress) {}

void CreateClippinPlaneMultithread::CutElement(Cut& cut, const GE3D::Matrix3d& plane,
                                               const std::function<bool()>& stop) {
  auto* aux = dynamic_cast<VelaAuxIfcElement*>(cut.element->GetAuxData());
  for (const LIBSOLIDIF::SolidA* solid : aux->m_solids) {
    if (!solid) continue;
    if (stop()) return;
    // A failing cut (an OpenCASCADE failure, an assertion) costs this solid's caps only.
    try {
      std::vector<LIBSOLIDIF::SolidA::SectionFace> faces = solid->GetIntWithPlaneUntil(plane, stop);
      for (auto& face : faces) cut.faces.push_back(std::move(face));
    } catch (...) {
      cut.failed = true;
    }
  }
}

void CreateClippinPlaneMultithread::Make(std::vector<GL3D::MeshA*>& out, const std::vector<GL3D::Facet*>& facets,
                                         GL3D::Model* model, const GE3D::Matrix3d& plane) {
  m_uncapped.clear();
  m_solidsCut = 0;
  m_stopped = false;
  if (facets.empty() || !model) return;
  // Each element once, where its first facet stands.
  std::vector<Cut> cuts;
  std::unordered_set<const STPIF::Instance*> seen;
  for (GL3D::Facet* facet : facets) {
    auto* element = facet ? dynamic_cast<STPIF::Instance*>(facet->m_parent) : nullptr;
    auto* aux = element ? dynamic_cast<VelaAuxIfcElement*>(element->GetAuxData()) : nullptr;
    if (!aux || !seen.insert(element).second) continue;
    m_solidsCut += aux->m_solids.size();
    cuts.push_back({facet, element, {}, false});
  }
  std::vector<std::size_t> items(cuts.size());
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = i;
  // The cuts run on a thread of their own while this one, the user interface's, hands their progress to the
  // sink, which keeps the window answering: the sink's Cancel (the person's, or the quit's) reaches every cut,
  // inside its boolean operation too, through the relay's flag.
  UTIL::ProgressBarIF1* const sink = m_pProgress;
  UTIL::ProgressRelay relay(sink);
  struct Restore {
    CreateClippinPlaneMultithread& worker;
    UTIL::ProgressBarIF1* sink;
    bool stopOnCancel;
    ~Restore() {
      worker.m_pProgress = sink;
      worker.m_bStopOnCancel = stopOnCancel;
    }
  } restore{*this, sink, m_bStopOnCancel};
  m_pProgress = &relay;
  m_bStopOnCancel = true;
  const std::function<bool()> stop = [&relay] { return relay.ProgressBarIF1_IsFlagSet(); };
  relay.Run([&](UTIL::ProgressBarIF1&) { Run(items, [&](std::size_t i) { CutElement(cuts[i], plane, stop); }); });
  if (stop()) {
    // Given up: no caps, as none of a cut that never ran.
    m_stopped = true;
    return;
  }

  for (Cut& cut : cuts) {
    if (cut.failed) m_uncapped.push_back(cut.element);
    for (const LIBSOLIDIF::SolidA::SectionFace& face : cut.faces) {
      std::vector<GL3D::MeshA*> made;
      if (!face.vertices.empty()) {
        made.push_back(model->CreateFacetFromBuffer(face.vertices.data(), face.normals.data(), face.vertices.size()));
      }
      if (!face.edgeVertices.empty()) {
        const std::vector<std::uint64_t> lengths(face.edgeCounts.begin(), face.edgeCounts.end());
        made.push_back(model->CreateLineSegsFromBuffer(lengths, face.edgeVertices.data(), face.edgeVertices.size()));
      }
      for (GL3D::MeshA* mesh : made) {
        mesh->m_color = cut.facet->m_color;
        mesh->m_state = cut.facet->m_state;
        mesh->SetVisible(cut.facet->IsVisible());
        mesh->SetDeleted(cut.facet->IsDeleted());
        mesh->m_parent = cut.facet;
        out.push_back(mesh);
      }
    }
  }
}
