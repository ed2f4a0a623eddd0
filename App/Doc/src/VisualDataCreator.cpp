// The maker of a model's visual data: prototypes per representation item, placed copies per product, solids and
// measured values.
#include "App/VisualDataCreator.h"

#include "App/VelaAppContextIF.h"
#include "App/VelaAux.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibGL/Facet.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLInfo.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibStepcode/Instance.h"
#include "Solid/SolidA.h"

namespace {

// Items whose facets show their triangles' edges.
bool ShowsEdges(const STPIF::Instance* item) {
  for (const wchar_t* name : {L"IfcFacetedBrep", L"IfcShellBasedSurfaceModel", L"IfcFaceBasedSurfaceModel"}) {
    if (item->GetEntName().CompareNoCase(name) == 0) return true;
  }
  return false;
}

}  // namespace

bool IsGLSupported() {
  try {
    // A view probes the device at its first frame, which may come after the first meshes are built: until then
    // the meshes are built (a device that cannot draw them then draws nothing).
    GL3D::GLInfo& info = GL3D::GetGLInfo();
    if (!info.m_bRead) return true;
    info.CheckSupport();
    return true;
  } catch (...) {
    return false;
  }
}

VisualDataCreator::VisualDataCreator(STPIF::STPHelper* stp, GL3D::Model* model) {
  VelaAppContextIF* context = GetVelaAppContext();
  m_imp = new Imp(stp, model, context ? context->GetProgressBar() : nullptr);
}

VisualDataCreator::~VisualDataCreator() { delete m_imp; }

VisualDataCreator::Imp::Imp(STPIF::STPHelper* stp, GL3D::Model* model, UTIL::ProgressBarIF1* progress)
    : m_stp(stp), m_model(model), m_progress(progress) {
  GE3D_ASSERT(m_stp);
}

VisualDataCreator::Imp::~Imp() = default;

bool VisualDataCreator::Imp::IsCanceled() const { return m_progress && m_progress->ProgressBarIF1_IsFlagSet(); }

VisualDataCreator::Imp::Results VisualDataCreator::Imp::Mesh(const std::vector<STPIF::Instance*>& products) {
  const bool parallel = GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"UseMultiProcesser")->GetValue();
  LIBIFC::MesherIfcStepcode mesher(m_stp, parallel, this, m_progress);
  return mesher.CreateMeshInstances(products);
}

void VisualDataCreator::Imp::Create(const std::vector<STPIF::Instance*>& products) {
  CreateFromResults(Mesh(products));
}

void VisualDataCreator::Imp::Progress(size_t count, size_t total) {
  if (!m_progress || count % 20 != 0 || total == 0) return;
  double fraction = static_cast<double>(count) / static_cast<double>(total);
  m_progress->ProgressBarIF1_SetPos(fraction);
}

void VisualDataCreator::Imp::CreateFromResults(Results results) {
  // The results are deleted whatever happens; a solid that no item took goes with its record.
  struct Owner {
    Results& results;
    ~Owner() { LIBIFC::DeleteMesherResults(results); }
  } owner{results};

  const bool glSupported = IsGLSupported();
  for (int pass = 1; pass <= 2; ++pass) {
    CString message;
    message.Format(L"Send the vertices to the GPU Step(%d)", pass);
    if (m_progress) m_progress->ProgressBarIF1_SetMessage(message);
    size_t count = 0;
    for (LIBIFC::MesherIfcStepcodeResultA*& result : results) {
      Progress(++count, results.size());
      if (pass == 1) {
        auto* mesh = dynamic_cast<LIBIFC::MesherIfcStepcodeResultMesh*>(result);
        if (!mesh || !glSupported || !m_model) continue;
        STPIF::Instance* item = mesh->IfcShapeRepresentationItem;
        if (!mesh->vertices.empty()) {
          GL3D::Facet* facet =
              m_model->CreateFacetFromBuffer(mesh->vertices.data(), mesh->normals.data(), mesh->vertices.size());
          facet->m_bEdge = ShowsEdges(item);
          facet->m_bVisible = false;
          facet->m_parent = item;
          m_itemFacets.emplace(item, facet);
        }
        if (!mesh->edgeCounts.empty()) {
          const std::vector<std::uint64_t> lengths(mesh->edgeCounts.begin(), mesh->edgeCounts.end());
          GL3D::LineSegs* lines =
              m_model->CreateLineSegsFromBuffer(lengths, mesh->edgeVertices.data(), mesh->edgeVertices.size());
          lines->m_bVisible = false;
          lines->m_parent = item;
          m_itemLineSegs.emplace(item, lines);
        }
      } else if (auto* prop = dynamic_cast<LIBIFC::MesherIfcStepcodeResultProp*>(result)) {
        if (prop->kind >= 0 && prop->kind < 4)
          m_propertyMaps[prop->kind].emplace(prop->IfcShapeRepresentationItem, prop->value);
      } else if (auto* instance = dynamic_cast<LIBIFC::MesherIfcStepcodeResultInstance*>(result)) {
        AddInstanceMeshes(instance->IfcElement, instance->IfcShapeRepresentationItem, instance->rgba, instance->mat3d);
      } else if (auto* solid = dynamic_cast<LIBIFC::MesherIfcStepcodeResultSolid*>(result)) {
        STPIF::Instance* item = solid->IfcShapeRepresentationItem;
        auto* rep = dynamic_cast<VelaAuxIfcRep*>(item->GetAuxData());
        if (!rep) {
          rep = new VelaAuxIfcRep();
          item->SetAuxData(rep);
        }
        delete rep->m_solid;
        rep->m_solid = solid->solid;
        solid->solid = nullptr;
        m_itemSolids[item] = rep;
      }
    }
    double zero = 0.0;
    if (m_progress) {
      m_progress->ProgressBarIF1_SetPos(zero);
      m_progress->ProgressBarIF1_SetMessage(CString());
    }
  }
}

void VisualDataCreator::Imp::AddInstanceMeshes(STPIF::Instance* product, STPIF::Instance* item, const float rgba[4],
                                               const GE3D::Matrix3d& placement) {
  if (!m_model) return;
  if (product != item) {
    auto* element = dynamic_cast<VelaAuxIfcElement*>(product->GetAuxData());
    if (!element) {
      element = new VelaAuxIfcElement();
      product->SetAuxData(element);
    }
    // A rebuild replaces the product's solids: the first solid of this run clears those of earlier runs.
    const auto solid = m_itemSolids.find(item);
    if (solid != m_itemSolids.end() && solid->second->m_solid) {
      if (m_solidsRenewed.insert(product).second) {
        for (LIBSOLIDIF::SolidA* old : element->m_solids) delete old;
        element->m_solids.clear();
      }
      std::unique_ptr<LIBSOLIDIF::SolidA> copy(solid->second->m_solid->Copy());
      copy->TransformBy(placement);
      element->m_solids.push_back(copy.release());
    }
  }
  auto place = [&](GL3D::MeshA* copy) {
    copy->m_bVisible = true;
    copy->m_color = DRAWING::Color(rgba[0], rgba[1], rgba[2], rgba[3]);
    copy->transformBy(placement);
    copy->m_parent = product;
    m_productMeshes.emplace(product, copy);
  };
  const auto [firstLine, lastLine] = m_itemLineSegs.equal_range(item);
  for (auto it = firstLine; it != lastLine; ++it) place(m_model->CopyLineSegs(*it->second));
  const auto [firstFacet, lastFacet] = m_itemFacets.equal_range(item);
  for (auto it = firstFacet; it != lastFacet; ++it) place(m_model->CopyFacet(*it->second));
}
