// The maker of a model's visual data: prototypes per representation item, placed copies per product, solids and
// measured values.
#include "App/VisualDataCreator.h"

#include <exception>
#include <numeric>
#include <set>
#include <utility>

#include "App/VelaAppContextIF.h"
#include "App/VelaAux.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/LocalPlacement3d.h"
#include "Lib3d/Util/Parallel.h"
#include "Lib3d/Util/ProgressBar.h"
#include "Lib3d/Util/ProgressRelay.h"
#include "LibGL/Facet.h"
#include "LibGL/GLGlobals.h"
#include "LibGL/GLInfo.h"
#include "LibGL/GLViewPortAIF.h"
#include "LibGL/LineSegs.h"
#include "LibGL/Model.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValBool.h"
#include "LibIFC/MesherIfcStepcode.h"
#include "LibIFC/MesherIfcStepcodeResult.h"
#include "LibPlatform/TextConv.h"
#include "LibStepcode/Instance.h"
#include "Solid/SolidA.h"

namespace {

// Below this many placed solid copies in one run the copies are made on the calling thread alone.
constexpr std::size_t kParallelSolidCopies = 64;

bool UsesMultipleProcessors() { return GLOBAL::_GetSysVal<GLOBAL::SysValBool>(L"UseMultiProcesser")->GetValue(); }

// Items whose facets show their triangles' edges.
bool ShowsEdges(const STPIF::Instance* item) {
  for (const wchar_t* name : {L"IfcFacetedBrep", L"IfcShellBasedSurfaceModel", L"IfcFaceBasedSurfaceModel"}) {
    if (item->GetEntName().CompareNoCase(name) == 0) return true;
  }
  return false;
}

}  // namespace

// A product's placed copy of an item's solid, asked for in pass 2 and made with the others at its end.
struct VisualDataCreator::Imp::SolidCopy {
  STPIF::Instance* product = nullptr;
  STPIF::Instance* item = nullptr;
  VelaAuxIfcElement* element = nullptr;
  const LIBSOLIDIF::SolidA* source = nullptr;
  GE3D::Matrix3d placement;
  std::unique_ptr<LIBSOLIDIF::SolidA> copy;
  std::exception_ptr failure;
};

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

VisualDataCreator::Results VisualDataCreator::Mesh(const std::vector<STPIF::Instance*>& products) {
  return m_imp->Mesh(products);
}

bool VisualDataCreator::IsCanceled() const { return m_imp->IsCanceled(); }

void VisualDataCreator::CreateFromResults(Results results) { m_imp->CreateFromResults(std::move(results)); }

const std::unordered_multimap<STPIF::Instance*, GL3D::MeshA*>& VisualDataCreator::GetProductMeshes() const {
  return m_imp->m_productMeshes;
}

const VisualDataCreator::MeasuredValues& VisualDataCreator::GetMeasuredValues() const { return m_imp->m_propertyMaps; }

const std::vector<CString>& VisualDataCreator::GetMessages() const { return m_imp->m_messages; }

VisualDataCreator::Imp::Imp(STPIF::STPHelper* stp, GL3D::Model* model, UTIL::ProgressBarIF1* progress)
    : m_stp(stp), m_model(model), m_progress(progress) {
  GE3D_ASSERT(m_stp);
}

VisualDataCreator::Imp::~Imp() = default;

bool VisualDataCreator::Imp::IsCanceled() const { return m_progress && m_progress->ProgressBarIF1_IsFlagSet(); }

VisualDataCreator::Imp::Results VisualDataCreator::Imp::Mesh(const std::vector<STPIF::Instance*>& products) {
  // The mesher runs on a thread of its own: this thread keeps the windows painted meanwhile (a new 3D view starts
  // its drawing then) and hands the mesher's progress to the sink.
  const bool parallel = UsesMultipleProcessors();
  UTIL::ProgressRelay relay(m_progress);
  return relay.Run([&](UTIL::ProgressBarIF1& progress) {
    LIBIFC::MesherIfcStepcode mesher(m_stp, parallel, this, &progress);
    return mesher.CreateMeshInstances(products);
  });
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
    std::vector<SolidCopy>& copies;
    ~Owner() {
      copies.clear();
      LIBIFC::DeleteMesherResults(results);
    }
  } owner{results, m_solidCopies};

  const bool glSupported = IsGLSupported();
  const bool parallel = UsesMultipleProcessors();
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
          facet->SetVisible(false);
          facet->m_parent = item;
          m_itemFacets.emplace(item, facet);
        }
        if (!mesh->edgeCounts.empty()) {
          const std::vector<std::uint64_t> lengths(mesh->edgeCounts.begin(), mesh->edgeCounts.end());
          GL3D::LineSegs* lines =
              m_model->CreateLineSegsFromBuffer(lengths, mesh->edgeVertices.data(), mesh->edgeVertices.size());
          lines->SetVisible(false);
          lines->m_parent = item;
          m_itemLineSegs.emplace(item, lines);
        }
      } else if (auto* prop = dynamic_cast<LIBIFC::MesherIfcStepcodeResultProp*>(result)) {
        if (prop->kind >= 0 && prop->kind < 4)
          m_propertyMaps[prop->kind].emplace(prop->IfcShapeRepresentationItem, prop->value);
      } else if (auto* instance = dynamic_cast<LIBIFC::MesherIfcStepcodeResultInstance*>(result)) {
        if (!m_model || !CanPlace(instance->IfcElement, instance->IfcShapeRepresentationItem, instance->mat3d))
          continue;
        AddSolidCopy(instance->IfcElement, instance->IfcShapeRepresentationItem, instance->mat3d);
        AddMeshCopies(instance->IfcElement, instance->IfcShapeRepresentationItem, instance->rgba, instance->mat3d);
      } else if (auto* solid = dynamic_cast<LIBIFC::MesherIfcStepcodeResultSolid*>(result)) {
        // The copies asked for so far are made before a solid they may copy is replaced.
        MakeSolidCopies(parallel);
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
    if (pass == 2) MakeSolidCopies(parallel);
    double zero = 0.0;
    if (m_progress) {
      m_progress->ProgressBarIF1_SetPos(zero);
      m_progress->ProgressBarIF1_SetMessage(CString());
    }
  }
}

void VisualDataCreator::Imp::AddInstanceMeshes(STPIF::Instance* product, STPIF::Instance* item, const float rgba[4],
                                               const GE3D::Matrix3d& placement) {
  if (!m_model || !CanPlace(product, item, placement)) return;
  AddSolidCopy(product, item, placement);
  MakeSolidCopies(false);
  AddMeshCopies(product, item, rgba, placement);
}

void VisualDataCreator::Imp::AddSolidCopy(STPIF::Instance* product, STPIF::Instance* item,
                                          const GE3D::Matrix3d& placement) {
  if (product == item) return;
  auto* element = dynamic_cast<VelaAuxIfcElement*>(product->GetAuxData());
  if (!element) {
    element = new VelaAuxIfcElement();
    product->SetAuxData(element);
  }
  const auto solid = m_itemSolids.find(item);
  if (solid == m_itemSolids.end() || !solid->second->m_solid) return;
  SolidCopy copy;
  copy.product = product;
  copy.item = item;
  copy.element = element;
  copy.source = solid->second->m_solid;
  copy.placement = placement;
  m_solidCopies.push_back(std::move(copy));
}

void VisualDataCreator::Imp::MakeSolidCopies(bool parallel) {
  if (m_solidCopies.empty()) return;
  std::vector<SolidCopy> copies = std::move(m_solidCopies);
  m_solidCopies.clear();
  // Copying a solid's boundary is most of the work of placing a model's products: many copies share the threads
  // of the system's parallel loop. Each copy is made alone and the products take them in the order asked, as
  // one by one.
  std::vector<std::size_t> order(copies.size());
  std::iota(order.begin(), order.end(), 0);
  const UTIL::Parallel<std::size_t> loop(parallel && copies.size() >= kParallelSolidCopies, nullptr);
  loop.Run(order, [&](std::size_t i) {
    SolidCopy& copy = copies[i];
    try {
      copy.copy.reset(copy.source->Copy());
      copy.copy->TransformBy(copy.placement);
    } catch (...) {
      copy.failure = std::current_exception();
    }
  });
  std::set<std::pair<const STPIF::Instance*, const STPIF::Instance*>> reported;
  for (SolidCopy& copy : copies) {
    // A copy that cannot be made (a placement that scales to nothing, say) is left out with one line per product
    // and item: every other copy is kept.
    if (copy.failure) {
      if (reported.emplace(copy.product, copy.item).second) LogFailedCopy(copy);
      continue;
    }
    // A rebuild replaces the product's solids: the first solid of this run clears those of earlier runs.
    if (m_solidsRenewed.insert(copy.product).second) {
      for (LIBSOLIDIF::SolidA* old : copy.element->m_solids) delete old;
      copy.element->m_solids.clear();
    }
    copy.element->m_solids.push_back(copy.copy.release());
  }
}

bool VisualDataCreator::Imp::CanPlace(STPIF::Instance* product, STPIF::Instance* item,
                                      const GE3D::Matrix3d& placement) {
  if (GE3D::LocalPlacement3d::SanityCheck(placement)) return true;
  if (m_unplaceable.emplace(product, item).second) {
    CString line;
    line.Format(
        L"IFC Instance id=[%lld]. Entity Type=[%s]. Error=[The copy of #%lld cannot be placed here: its "
        L"placement scales or distorts it, and copies are only moved, turned or mirrored.]",
        static_cast<long long>(product->GetId()), product->GetEntName().GetString(),
        static_cast<long long>(item ? item->GetId() : 0));
    m_messages.push_back(line);
  }
  return false;
}

void VisualDataCreator::Imp::LogFailedCopy(const SolidCopy& copy) {
  CString reason;
  try {
    std::rethrow_exception(copy.failure);
  } catch (const CString& text) {
    reason = text;
  } catch (const EXCEPTION::ExceptionA& e) {
    reason = e.m_msg;
  } catch (const std::exception& e) {
    reason = CString(PLATFORM::Utf8ToWide(e.what()));
  } catch (...) {
  }
  CString line;
  line.Format(L"IFC Instance id=[%lld]. Entity Type=[%s]. Error=[The solid of #%lld cannot be placed here%s%s]",
              static_cast<long long>(copy.product->GetId()), copy.product->GetEntName().GetString(),
              static_cast<long long>(copy.item ? copy.item->GetId() : 0), reason.IsEmpty() ? L"." : L": ",
              reason.GetString());
  m_messages.push_back(line);
}

void VisualDataCreator::Imp::AddMeshCopies(STPIF::Instance* product, STPIF::Instance* item, const float rgba[4],
                                           const GE3D::Matrix3d& placement) {
  auto place = [&](GL3D::MeshA* copy) {
    copy->SetVisible(true);
    copy->m_color = DRAWING::Color(rgba[0], rgba[1], rgba[2], rgba[3]);
    copy->transformBy(placement);
    copy->m_parent = product;
    m_productMeshes.emplace(product, copy);
    // A product far beyond any building is drawn but left out of the view's fit: said once per product.
    if (copy->m_extent.IsValid() && !GL3D::IsWithinDrawingBound(copy->m_extent) &&
        m_farProducts.insert(product).second) {
      CString line;
      line.Format(
          L"IFC Instance id=[%lld]. Entity Type=[%s]. Error=[The product lies farther than %g from the "
          L"origin, or at no finite place: the view is fitted to the other products.]",
          static_cast<long long>(product->GetId()), product->GetEntName().GetString(), GL3D::kDrawingBound);
      m_messages.push_back(line);
    }
  };
  const auto [firstLine, lastLine] = m_itemLineSegs.equal_range(item);
  for (auto it = firstLine; it != lastLine; ++it) place(m_model->CopyLineSegs(*it->second));
  const auto [firstFacet, lastFacet] = m_itemFacets.equal_range(item);
  for (auto it = firstFacet; it != lastFacet; ++it) place(m_model->CopyFacet(*it->second));
}
