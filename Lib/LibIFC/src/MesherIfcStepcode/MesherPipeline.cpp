// The mesher's run: products and items collected, the two shape passes, the two meshing passes and the
// instance records of every product, each pass in eight chunks on the thread pool or in order.
#include <BRepBndLib.hxx>
#include <Bnd_Box.hxx>
#include <Message_ProgressScope.hxx>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <unordered_set>

#include "IfcNames.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Util/Color.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibIFC/MesherRunSummary.h"
#include "LibOpenCascade/KernelOutput.h"
#include "LibOpenCascade/OccProgress.h"
#include "LibOpenCascade/ProcessMemory.h"
#include "LibStepcode/Entity.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "MesherIfcStepcode/GeometryRange.h"
#include "MesherIfcStepcode/MesherIfcStepcodeImp.h"
#include "ReferencePath.h"

namespace LIBIFC {

namespace {

using STPIF::Instance;

// Rows of the dispatcher (CreateOccShapes).
enum Row : int {
  kRowSkip = 0,
  kRowExtrusion = 1,
  kRowRevolution = 2,
  kRowSectionedSpine = 3,
  kRowFaceBasedSurfaceModel = 4,
  kRowConnectedFaceSet = 5,
  kRowFacetedBrep = 6,
  kRowShellBasedSurfaceModel = 7,
  kRowHalfSpace = 8,
  kRowSweptDisk = 9,
  kRowConnectionSurface = 10,
  kRowCurveBoundedPlane = 11,
  kRowBoolean = 12,
  kRowCurveSet = 13,
  kRowGeometricSet = 14,
  kRowTextOrExtent = 15,
  kRowUnsupported = 16,
};

// The names of the rows 1 to 15, in row order.
const std::vector<std::vector<CString>>& RowTypes() {
  static const std::vector<std::vector<CString>> rows{
      {names::kIfcExtrudedAreaSolid, names::kIfcSurfaceOfLinearExtrusion},
      {names::kIfcRevolvedAreaSolid},
      {names::kIfcSectionedSpine},
      {names::kIfcFaceBasedSurfaceModel},
      {names::kIfcConnectedFaceSet},
      {names::kIfcFacetedBrep},
      {names::kIfcShellBasedSurfaceModel},
      {names::kIfcHalfSpaceSolid},
      {names::kIfcSweptDiskSolid},
      {names::kIfcConnectionSurfaceGeometry},
      {names::kIfcCurveBoundedPlane},
      {names::kIfcBooleanResult},
      {names::kIfcGeometricCurveSet},
      {names::kIfcGeometricSet},
      {names::kIfcTextLiteralWithExtent, names::kIfcPlanarExtent},
  };
  return rows;
}

// Which of the given type names an entity derives from, answered once per entity type: scans over a model of
// a million instances compare entities, not names.
class DerivedTest {
 public:
  explicit DerivedTest(std::vector<CString> names) : m_names(std::move(names)) {}

  // The index of the first name the entity derives from, -1 for none.
  int Index(const STPIF::Entity* entity) {
    const auto found = m_cache.find(entity);
    if (found != m_cache.end()) return found->second;
    int index = -1;
    for (std::size_t k = 0; k < m_names.size(); ++k) {
      if (entity->IsDerivedFrom(m_names[k])) {
        index = static_cast<int>(k);
        break;
      }
    }
    m_cache.emplace(entity, index);
    return index;
  }

 private:
  std::vector<CString> m_names;
  std::unordered_map<const STPIF::Entity*, int> m_cache;
};

// The model's live instances in model order.
template <class Visit>
void ForEachLive(STPIF::STPHelper* model, Visit&& visit) {
  for (const STPIF::STPInstMgr::Pair& pair : model->GetDataInstMgr()->GetInstances()) {
    if (pair.second == nullptr || pair.second->IsDeleted()) continue;
    visit(pair.second);
  }
}

void AppendUnique(std::vector<Instance*>& list, std::unordered_set<Instance*>& seen, Instance* inst) {
  if (inst != nullptr && seen.insert(inst).second) list.push_back(inst);
}

GE3D::Matrix3d MatrixOrIdentity(const LIBIFCCommon& common, const Instance* placement) {
  return placement == nullptr ? GE3D::Matrix3d() : common.GetMatrix3d(placement);
}

// Whether a placement can place copies of an item: finite, each axis scaled by a factor a model can mean
// (1e-6 to 1e6), and the axes spanning space (not zero, not parallel, not in one plane). A mapped item's
// operator of scale 0, 1e-300 or 1e300, or with zero or parallel axes, fails it.
bool IsUsablePlacement(const GE3D::Matrix3d& matrix) {
  const auto& m = matrix.entry;
  double lengths[3];
  for (int c = 0; c < 3; ++c) {
    for (int r = 0; r < 3; ++r) {
      if (!std::isfinite(m[r][c])) return false;
    }
    if (!std::isfinite(m[c][3])) return false;
    lengths[c] = std::sqrt(m[0][c] * m[0][c] + m[1][c] * m[1][c] + m[2][c] * m[2][c]);
    if (!(lengths[c] >= 1e-6 && lengths[c] <= 1e6)) return false;
  }
  const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                     m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                     m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  // The volume the axes span against the volume of the box of their lengths: 1 for perpendicular axes.
  return std::abs(det) >= 1e-6 * lengths[0] * lengths[1] * lengths[2];
}

}  // namespace

bool MesherIfcStepcode::Imp::IsCancelled() const {
  return m_pProgressBar != nullptr && m_pProgressBar->ProgressBarIF1_IsFlagSet();
}

void MesherIfcStepcode::Imp::ThrowIfCancelled(const STPIF::Instance* item) const {
  if (IsCancelled()) throw MesherIfcStepcode::Error(L"The run was cancelled.", item);
}

std::function<void()> MesherIfcStepcode::Imp::CancelPoll(const STPIF::Instance* item) const {
  return [this, item] { ThrowIfCancelled(item); };
}

Handle(Message_ProgressIndicator) MesherIfcStepcode::Imp::CancelProgress() const {
  return new LIBOPENCASCADE::OccProgress([this] { return IsCancelled(); });
}

void MesherIfcStepcode::Imp::SetMessage(const CString& text) {
  if (m_pProgressBar != nullptr) m_pProgressBar->ProgressBarIF1_SetMessage(text);
}

std::size_t MesherIfcStepcode::Imp::GetItemThreadCount() const {
  const UTIL::CriticalSection::Guard lock(m_lock);
  return m_itemThreads.size();
}

void MesherIfcStepcode::Imp::NoteItemThread() {
  const std::thread::id id = std::this_thread::get_id();
  const UTIL::CriticalSection::Guard lock(m_lock);
  m_itemThreads.insert(id);
}

void MesherIfcStepcode::Imp::CollectRelVoidsElements() {
  m_errorLines.clear();
  m_relVoidsElements.clear();
  m_relVoidsByElement.clear();
  DerivedTest relation({names::kIfcRelVoidsElement});
  ForEachLive(m_stpHelper, [&](Instance* inst) {
    if (relation.Index(inst->GetEntity()) < 0) return;
    m_relVoidsElements.push_back(inst);
    if (const Instance* element = inst->GetInstance(names::kRelatingBuildingElement)) {
      m_relVoidsByElement[element].push_back(inst);
    }
  });
}

const std::vector<STPIF::Instance*>& MesherIfcStepcode::Imp::GetRelVoidsElements(const STPIF::Instance* element) const {
  static const std::vector<STPIF::Instance*> kNone;
  const auto found = m_relVoidsByElement.find(element);
  return found == m_relVoidsByElement.end() ? kNone : found->second;
}

std::vector<STPIF::Instance*> MesherIfcStepcode::Imp::GetAllProducts() {
  std::vector<Instance*> groups[3];
  DerivedTest kinds({names::kIfcElement, names::kIfcSite, names::kIfcSpace});
  ForEachLive(m_stpHelper, [&](Instance* inst) {
    const int kind = kinds.Index(inst->GetEntity());
    if (kind >= 0) groups[kind].push_back(inst);
  });
  std::vector<Instance*> products = std::move(groups[0]);
  products.insert(products.end(), groups[1].begin(), groups[1].end());
  products.insert(products.end(), groups[2].begin(), groups[2].end());
  return products;
}

void MesherIfcStepcode::Imp::stripIfcBooleanResult(STPIF::Instance* inst, std::vector<STPIF::Instance*>& list) {
  std::vector<const Instance*> path;
  // The second operand continues the loop; the first recurses. The path holds the booleans entered, so an
  // operand that leads back to one of them is refused instead of followed for ever.
  const auto strip = [&](auto&& self, Instance* node) -> void {
    const std::size_t depth = path.size();
    while (true) {
      GE3D_ASSERT(node);
      GE3D_ASSERT(node->IsDerivedFrom(names::kIfcBooleanResult));
      CheckBooleanPath(path, node);
      path.push_back(node);
      Instance* first = node->GetInstance(names::kFirstOperand);
      if (first != nullptr && first->IsDerivedFrom(names::kIfcBooleanResult)) {
        self(self, first);
      } else if (first != nullptr) {
        list.push_back(first);
      }
      Instance* second = node->GetInstance(names::kSecondOperand);
      if (second != nullptr && second->IsDerivedFrom(names::kIfcBooleanResult)) {
        node = second;
        continue;
      }
      if (second != nullptr) list.push_back(second);
      break;
    }
    path.resize(depth);
  };
  strip(strip, inst);
}

void MesherIfcStepcode::Imp::KeepBooleanOperands(const std::vector<STPIF::Instance*>& booleans,
                                                 std::unordered_set<const STPIF::Instance*>& kept) {
  // Every boolean of the trees once, so that a tree leading back into itself ends; the boolean pass logs the
  // failures.
  std::unordered_set<const Instance*> entered;
  std::vector<Instance*> pending(booleans.begin(), booleans.end());
  while (!pending.empty()) {
    Instance* node = pending.back();
    pending.pop_back();
    if (!entered.insert(node).second) continue;
    try {
      for (const wchar_t* name : {names::kFirstOperand, names::kSecondOperand}) {
        Instance* operand = node->GetInstance(name);
        if (operand == nullptr) continue;
        if (operand->IsDerivedFrom(names::kIfcBooleanResult)) {
          pending.push_back(operand);
        } else {
          kept.insert(operand);
        }
      }
    } catch (...) {
    }
  }
}

int MesherIfcStepcode::Imp::ComputeDispatchRow(const STPIF::Entity* entity) {
  const std::vector<std::vector<CString>>& rows = RowTypes();
  for (std::size_t row = 0; row < rows.size(); ++row) {
    for (const CString& name : rows[row]) {
      if (entity->IsDerivedFrom(name)) return static_cast<int>(row) + 1;
    }
  }
  return kRowUnsupported;
}

int MesherIfcStepcode::Imp::DispatchRow(const STPIF::Instance* item) const {
  const auto found = m_dispatchRows.find(item->GetEntity());
  if (found != m_dispatchRows.end()) return found->second;
  return IsSkipItemType(item) ? kRowSkip : ComputeDispatchRow(item->GetEntity());
}

void MesherIfcStepcode::Imp::CreateOccShapes(STPIF::Instance* item) {
  switch (DispatchRow(item)) {
    case kRowSkip:
      return;
    case kRowExtrusion:
      CreateOccShape_IfcExtrudedAreaSolid(item);
      return;
    case kRowRevolution:
      CreateOccShape_IfcRevolvedAreaSolid(item);
      return;
    case kRowSectionedSpine:
      CreateOccShape_IfcSectionedSpine(item);
      return;
    case kRowFaceBasedSurfaceModel:
      CreateOccShape_IfcFaceBasedSurfaceModel(item);
      return;
    case kRowConnectedFaceSet:
      AddMapRepShape(item, CreateOccShape_IfcConnectedFaceSet(item));
      return;
    case kRowFacetedBrep:
      CreateOccShape_IfcFacetedBrep(item);
      return;
    case kRowShellBasedSurfaceModel:
      CreateOccShape_IfcShellBasedSurfaceModel(item);
      return;
    case kRowHalfSpace:
      CreateOccShape_IfcHalfSpaceSolid(item);
      return;
    case kRowSweptDisk:
      CreateOccShape_Ifcsweptdisksolid(item);
      return;
    case kRowConnectionSurface:
      CreateOccShape_IfcConnectionSurfaceGeometry(item);
      return;
    case kRowCurveBoundedPlane:
      CreateOccShape_IfcCurveBoundedPlane(item);
      return;
    case kRowBoolean:
    case kRowCurveSet:
    case kRowTextOrExtent:
      return;
    case kRowGeometricSet:
      // A failure ends the set's remaining elements: one line, for the set.
      for (Instance* element : STPIF::LibStepcodeCommon::GetAttrInstances(item, names::kElements)) {
        CreateOccShapes(element);
      }
      return;
    default:
      throw MesherIfcStepcode::Error(kNotSupported, item);
  }
}

void MesherIfcStepcode::Imp::OccMeshItem(STPIF::Instance* item) {
  // A half-space is unbounded: there is nothing to draw of it, only to cut with it.
  if (DispatchRow(item) == kRowHalfSpace) return;
  const TopoDS_Shape shape = FindMapRepShape(item);
  if (shape.IsNull()) return;
  // So is a boolean result that keeps a half-space's infinite side: the triangulator would not come back.
  Bnd_Box box;
  BRepBndLib::Add(shape, box);
  if (box.IsOpen() || (!box.IsVoid() && box.SquareExtent() > 1e18)) {
    throw MesherIfcStepcode::Error(L"The shape is unbounded: it is not drawn.", item);
  }
  // A swept solid that encloses nothing (a profile without area, a bow-tie whose halves cancel, a sweep along
  // the profile's plane) would be drawn as a flat or broken body: refused.
  const int row = DispatchRow(item);
  const double size = box.IsVoid() ? 0.0 : std::sqrt(box.SquareExtent());
  double volume = 0.0;
  // A prism built from its corners has a simple base and a sweep out of its plane: its volume is known.
  bool measured = DirectPrismVolume(item, volume);
  if (!measured &&
      (row == kRowRevolution || (row == kRowExtrusion && item->IsDerivedFrom(names::kIfcExtrudedAreaSolid)))) {
    measured = MeasureVolume(shape, volume);
    if (measured && volume <= 1e-9 * size * size * size) {
      throw MesherIfcStepcode::Error(
          L"The swept solid encloses no volume (its profile has no area, or it is swept "
          L"along its own plane): it is not drawn.",
          item);
    }
  }
  OccMesh(item, shape, box.IsVoid() ? std::nullopt : std::optional<double>(size));
  // A volume measured above is not measured again (a profile of 100,000 corners walks its faces' wires anew).
  if (measured) {
    AddResultProp(MesherIfcStepcodeResultProp::PROP_VOLUME, item, volume);
  } else {
    OccGPropVolume(item, shape);
  }
}

void MesherIfcStepcode::Imp::OccMeshProductWithVoid(STPIF::Instance* product) {
  if (GetRelVoidsElements(product).empty()) return;
  CreateOccShapes_IfcProductWithVoid(product);
}

void MesherIfcStepcode::Imp::CreateMeshInstances_Product(STPIF::Instance* product) {
  if (product->IsDerivedFrom(names::kIfcFeatureElementSubtraction)) return;
  const GE3D::Matrix3d placement = MatrixOrIdentity(*m_common, product->GetInstance(names::kObjectPlacement));
  const std::vector<Instance*> items = m_common->GetBodyRepresentationItems(product);
  // The product's type colour first: a style without a rendering leaves the colour as it is passed in.
  const auto colorOf = [&](const Instance* item) {
    DRAWING::Color color;
    const auto cached = m_typeColors.find(product->GetEntity());
    if (cached != m_typeColors.end()) {
      color.m_red = cached->second[0];
      color.m_green = cached->second[1];
      color.m_blue = cached->second[2];
      color.m_alpha = cached->second[3];
    } else {
      m_common->GetColorForFace(product, nullptr, color);
    }
    // A style that cannot be read (its boolean operands lead back to it) leaves the type colour, with a line
    // for the item: the product's other items keep their records.
    if (item != nullptr) {
      const DRAWING::Color typeColor = color;
      if (!RunLogged(const_cast<Instance*>(item), [&] { m_common->GetColorForFace(product, item, color); })) {
        color = typeColor;
      }
    }
    const float rgba[4] = {color.m_red, color.m_green, color.m_blue, color.m_alpha};
    return std::vector<float>(rgba, rgba + 4);
  };
  const std::vector<Instance*>& voids = GetRelVoidsElements(product);
  if (!voids.empty()) {
    if (items.empty()) return;
    // The cut meshes are keyed by the first relation; a mapped body item lends its first source item's colour.
    const Instance* colorItem = items.front();
    if (colorItem->IsDerivedFrom(names::kIfcMappedItem)) {
      const Instance* source = colorItem->GetInstance(names::kMappingSource);
      const Instance* representation = source != nullptr ? source->GetInstance(names::kMappedRepresentation) : nullptr;
      const std::vector<Instance*> sourceItems =
          representation != nullptr ? STPIF::LibStepcodeCommon::GetAttrInstances(representation, names::kItems)
                                    : std::vector<Instance*>();
      if (!sourceItems.empty()) colorItem = sourceItems.front();
    }
    AddResultInstance(product, voids.front(), colorOf(colorItem).data(), placement);
    return;
  }
  for (Instance* item : items) {
    if (!item->IsDerivedFrom(names::kIfcMappedItem)) {
      AddResultInstance(product, item, colorOf(item).data(), placement);
      continue;
    }
    // A mapped item costs only itself: a mapping that cannot place its copies gets its line and no record.
    RunLogged(item, [&] {
      std::vector<std::pair<Instance*, GE3D::Matrix3d>> placed;
      ForEachMappedItem(item, placement, [&](Instance* sourceItem, const GE3D::Matrix3d& matrix) {
        placed.emplace_back(sourceItem, matrix);
      });
      for (const auto& [sourceItem, matrix] : placed) {
        AddResultInstance(product, sourceItem, colorOf(sourceItem).data(), matrix);
      }
    });
  }
}

void MesherIfcStepcode::Imp::ForEachMappedItem(
    STPIF::Instance* mapped, const GE3D::Matrix3d& placement,
    const std::function<void(STPIF::Instance*, const GE3D::Matrix3d&)>& visit) {
  // Maps within maps are valid IFC: each level places its source by its target x its origin. The walk is
  // guarded as every reference walk is.
  constexpr std::size_t kMaxMappingDepth = 100;
  std::vector<const Instance*> path;
  const auto walk = [&](auto&& self, Instance* item, const GE3D::Matrix3d& outer) -> void {
    const CString problem = ReferencePathProblem(path, item, kMaxMappingDepth, L"mapped item");
    if (!problem.IsEmpty()) throw MesherIfcStepcode::Error(problem, path.empty() ? item : path.front());
    const Instance* source = item->GetInstance(names::kMappingSource);
    const Instance* representation = source != nullptr ? source->GetInstance(names::kMappedRepresentation) : nullptr;
    if (representation == nullptr) return;
    const GE3D::Matrix3d target = MatrixOrIdentity(*m_common, item->GetInstance(names::kMappingTarget));
    const GE3D::Matrix3d origin = MatrixOrIdentity(*m_common, source->GetInstance(names::kMappingOrigin));
    const GE3D::Matrix3d matrix = outer * target * origin;
    if (!IsUsablePlacement(matrix)) {
      throw MesherIfcStepcode::Error(
          L"The mapped item's transformation cannot place a copy (its scale is zero, too small or too large, "
          L"or its axes are zero or parallel): the item is not drawn.",
          item);
    }
    path.push_back(item);
    for (Instance* sourceItem : STPIF::LibStepcodeCommon::GetAttrInstances(representation, names::kItems)) {
      if (sourceItem->IsDerivedFrom(names::kIfcMappedItem)) {
        self(self, sourceItem, matrix);
      } else {
        visit(sourceItem, matrix);
      }
    }
    path.pop_back();
  };
  walk(walk, mapped, placement);
}

void MesherIfcStepcode::Imp::CollectRun(const std::vector<STPIF::Instance*>& givenProducts, RunPlan& plan) {
  std::vector<Instance*>& products = plan.products;
  std::vector<Instance*>& items = plan.items;
  if (givenProducts.empty()) {
    products = GetAllProducts();
    DerivedTest kinds({names::kIfcGeometricRepresentationItem, names::kIfcRepresentation});
    ForEachLive(m_stpHelper, [&](Instance* inst) {
      const int kind = kinds.Index(inst->GetEntity());
      if (kind == 0) {
        items.push_back(inst);
      } else if (kind == 1) {
        try {
          for (Instance* item : STPIF::LibStepcodeCommon::GetAttrInstances(inst, names::kItems)) {
            plan.listedItems.insert(item);
          }
        } catch (...) {
          // A representation whose items cannot be read lists none.
        }
      }
    });
    return;
  }
  std::unordered_set<Instance*> seen;
  for (Instance* product : givenProducts) AppendUnique(products, seen, product);
  const std::unordered_set<Instance*> given(givenProducts.begin(), givenProducts.end());
  for (Instance* relation : m_relVoidsElements) {
    Instance* element = relation->GetInstance(names::kRelatingBuildingElement);
    Instance* opening = relation->GetInstance(names::kRelatedOpeningElement);
    const bool elementGiven = element != nullptr && given.count(element) != 0;
    const bool openingGiven = opening != nullptr && given.count(opening) != 0;
    if (elementGiven) AppendUnique(products, seen, opening);
    if (openingGiven && element != nullptr) {
      AppendUnique(products, seen, element);
      for (Instance* other : GetRelVoidsElements(element)) {
        AppendUnique(products, seen, other->GetInstance(names::kRelatedOpeningElement));
      }
    }
  }
  // A malformed product costs only its own items.
  std::unordered_set<Instance*> seenItems;
  for (Instance* product : products) {
    RunLogged(product, [&] {
      for (Instance* item : m_common->GetRepresentationItemsWithMappedItems(product)) {
        AppendUnique(items, seenItems, item);
      }
    });
  }
  const std::vector<Instance*> direct = items;
  plan.listedItems.insert(direct.begin(), direct.end());
  for (Instance* item : direct) {
    if (!item->IsDerivedFrom(names::kIfcBooleanResult)) continue;
    RunLogged(item, [&] {
      std::vector<Instance*> leaves;
      stripIfcBooleanResult(item, leaves);
      for (Instance* leaf : leaves) AppendUnique(items, seenItems, leaf);
    });
  }
}

void MesherIfcStepcode::Imp::ClassifyItems(RunPlan& plan) {
  // The dispatcher's rows, once per entity type; the passes take only the items with work to do.
  for (Instance* item : plan.items) {
    auto found = m_dispatchRows.find(item->GetEntity());
    if (found == m_dispatchRows.end()) {
      const int row = IsSkipItemType(item) ? kRowSkip : ComputeDispatchRow(item->GetEntity());
      found = m_dispatchRows.emplace(item->GetEntity(), row).first;
    }
    const int row = found->second;
    if (row == kRowBoolean) plan.booleanItems.push_back(item);
    if (row != kRowSkip && row != kRowBoolean && row != kRowCurveSet && row != kRowTextOrExtent) {
      plan.shapeItems.push_back(item);
    } else if (row == kRowSkip && item->IsDerivedFrom(names::kIfcBooleanResult)) {
      plan.booleanItems.push_back(item);  // the plain IfcBooleanResult is skipped by pass 1 only
    }
  }
  DropNestedBooleans(plan);
}

void MesherIfcStepcode::Imp::DropNestedBooleans(RunPlan& plan) {
  // A boolean result that is an operand of another is evaluated with the tree it belongs to: built again as an
  // item of its own, a chain of k booleans would cost k * k / 2 operations. It stays an item of the pass only
  // when a representation lists it too.
  std::unordered_set<const Instance*> operands;
  for (Instance* node : plan.booleanItems) {
    try {
      for (const wchar_t* name : {names::kFirstOperand, names::kSecondOperand}) {
        const Instance* operand = node->GetInstance(name);
        if (operand != nullptr && operand != node && operand->IsDerivedFrom(names::kIfcBooleanResult)) {
          operands.insert(operand);
        }
      }
    } catch (...) {
      // The boolean pass meets the same failure and logs it.
    }
  }
  std::erase_if(plan.booleanItems,
                [&](const Instance* item) { return operands.count(item) != 0 && plan.listedItems.count(item) == 0; });
}

void MesherIfcStepcode::Imp::LeaveOutOfRange(RunPlan& plan) {
  GeometryRange range(*m_stpHelper);
  const auto leaveOut = [&](std::vector<Instance*>& list, const wchar_t* what, auto&& read) {
    std::erase_if(list, [&](Instance* inst) {
      CString problem;
      const bool read_ = RunLogged(inst, [&] { problem = read(inst); });
      if (read_ && problem.IsEmpty()) return false;
      if (!problem.IsEmpty()) AddErrorLog(inst, problem + L" The " + what + L" is not drawn.");
      m_outOfRange.insert(inst);
      return true;
    });
  };
  const auto item = [&](Instance* inst) { return range.Problem(inst); };
  leaveOut(plan.shapeItems, L"item", item);
  leaveOut(plan.booleanItems, L"item", item);
  // A product's placement, through every placement it is placed relative to.
  leaveOut(plan.products, L"product",
           [&](Instance* inst) { return range.Problem(inst->GetInstance(names::kObjectPlacement)); });
}

void MesherIfcStepcode::Imp::KeepLaterShapes(RunPlan& plan) {
  // The items whose shapes the later passes read: the bodies of products with openings (cut, not meshed
  // alone), the openings' bodies, the source items of such bodies when they are mapped, and the operands of
  // boolean results. Every other item is meshed as soon as its shape is made and its shape let go at once,
  // so that the shapes of the whole model never live together.
  const auto keepBody = [&](Instance* product, std::unordered_set<const Instance*>* direct) {
    for (Instance* item : m_common->GetBodyRepresentationItems(product)) {
      if (direct != nullptr) direct->insert(item);
      plan.kept.insert(item);
      if (!item->IsDerivedFrom(names::kIfcMappedItem)) continue;
      try {
        ForEachMappedItem(item, GE3D::Matrix3d(),
                          [&](Instance* sourceItem, const GE3D::Matrix3d&) { plan.kept.insert(sourceItem); });
      } catch (...) {
        // The cut meets the same failure and logs it.
      }
    }
  };
  for (Instance* product : plan.products) {
    if (GetRelVoidsElements(product).empty()) continue;
    RunLogged(product, [&] { keepBody(product, &plan.cutBodies); });
  }
  for (Instance* relation : m_relVoidsElements) {
    try {
      if (Instance* opening = relation->GetInstance(names::kRelatedOpeningElement)) keepBody(opening, nullptr);
    } catch (...) {
      // The cut of the opening's building element meets the same failure and logs it.
    }
  }
  KeepBooleanOperands(plan.booleanItems, plan.kept);
}

void MesherIfcStepcode::Imp::StartChunk() {
  const UTIL::CriticalSection::Guard lock(m_lock);
  m_pendingMeshes.clear();
}

void MesherIfcStepcode::Imp::RunShapePasses(RunPlan& plan) {
  // The step after an item's shape was made (or failed): mesh it, then let the shape go unless a later pass
  // reads it.
  const auto meshMade = [&](Instance* item) {
    if (plan.cutBodies.count(item) == 0 && !FindMapRepShape(item).IsNull()) {
      RunLogged(item, [&] { OccMeshItem(item); });
      const UTIL::CriticalSection::Guard lock(m_lock);
      plan.meshed.insert(item);
    }
    if (plan.kept.count(item) == 0) ReleaseMapRepShape(item);
  };
  SetMessage(L"CreateOccShapes()...");
  Run(
      plan.shapeItems,
      [&](Instance* item) {
        NoteItemThread();
        RunLogged(item, [&] { CreateOccShapes(item); });
        meshMade(item);
      },
      [this] { StartChunk(); }, [this] { FlushPendingMeshes(); });
  Run(
      plan.booleanItems,
      [&](Instance* item) {
        RunLogged(item, [&] { CreateOccShapes_Boolean(item); });
        meshMade(item);
      },
      [this] { StartChunk(); }, [this] { FlushPendingMeshes(); });
}

void MesherIfcStepcode::Imp::RunMeshPasses(const RunPlan& plan) {
  // Meshing pass 1: the shapes made under other items' steps (the elements of geometric sets), except the
  // bodies of products with openings.
  SetMessage(L"OccMesh[1]");
  std::vector<Instance*> meshItems;
  for (const auto& [item, shape] : m_mapIfcGeometricRepresentationItem_OccShapes) {
    if (!shape.IsNull() && plan.cutBodies.count(item) == 0 && plan.meshed.count(item) == 0) {
      meshItems.push_back(item);
    }
  }
  std::sort(meshItems.begin(), meshItems.end(), [](const Instance* a, const Instance* b) {
    return a->GetId() != b->GetId() ? a->GetId() < b->GetId() : a < b;
  });
  Run(
      meshItems,
      [this](Instance* item) {
        NoteItemThread();
        RunLogged(item, [&] { OccMeshItem(item); });
      },
      [this] { StartChunk(); }, [this] { FlushPendingMeshes(); });
  // Meshing pass 2: the bodies of products with openings, cut.
  SetMessage(L"OccMesh[2](IfcProductWithVoid)");
  Run(
      plan.products, [this](Instance* product) { RunLogged(product, [&] { OccMeshProductWithVoid(product); }); },
      [this] { StartChunk(); }, [this] { FlushPendingMeshes(); });
  m_itemPrisms.clear();
  ReleaseMapRepShapes();
}

void MesherIfcStepcode::Imp::CreateGridRecords() {
  // One after another on the calling thread: a grid that fails costs only itself.
  DerivedTest grid({names::kIfcGrid});
  GeometryRange range(*m_stpHelper);
  ForEachLive(m_stpHelper, [&](Instance* inst) {
    if (grid.Index(inst->GetEntity()) < 0) return;
    RunLogged(inst, [&] {
      // Its placement and axes as any product's geometry.
      const CString problem = range.Problem(inst);
      if (!problem.IsEmpty()) throw MesherIfcStepcode::Error(problem + L" The grid is not drawn.", inst);
      CreateMeshInstances_IfcGrid(inst);
    });
  });
}

void MesherIfcStepcode::Imp::CreateProductRecords(const RunPlan& plan) {
  // The type colours are found once per entity type, here on the calling thread.
  SetMessage(L"CreateMeshInstances()...");
  for (Instance* product : plan.products) {
    const STPIF::Entity* entity = product->GetEntity();
    if (m_typeColors.count(entity) != 0) continue;
    try {
      DRAWING::Color color;
      m_common->GetColorForFace(product, nullptr, color);
      m_typeColors.emplace(entity, std::vector<float>{color.m_red, color.m_green, color.m_blue, color.m_alpha});
    } catch (...) {
      // Each product asks again inside its own step, which logs the failure.
    }
  }
  Run(plan.products, [this](Instance* product) { RunLogged(product, [&] { CreateMeshInstances_Product(product); }); });
}

std::vector<MesherIfcStepcodeResultA*> MesherIfcStepcode::Imp::CreateMeshInstances(
    const std::vector<STPIF::Instance*>& givenProducts) {
  // Programs set the allocator up first thing; other hosts get it here, before the first run's workers start.
  LIBOPENCASCADE::SetUpProcessMemory();
  LIBOPENCASCADE::SilenceKernelOutput();
  StartRun();
  {
    const UTIL::CriticalSection::Guard lock(m_lock);
    m_itemThreads.clear();
  }
  m_dispatchRows.clear();
  m_typeColors.clear();
  m_itemPrisms.clear();
  m_outOfRange.clear();
  m_prismCuts = 0;
  // A cancelled run keeps no records.
  const auto cancelled = [this] {
    if (!IsCancelled()) return false;
    DeleteResults();
    return true;
  };
  try {
    SetMessage(L"Start to create mesh");
    CollectRelVoidsElements();
    // A unit the model could not give is the run's first line: angles then go by the default unit.
    for (const IfcGe3dInterop::UnitProblem& problem : m_interop->GetUnitProblems()) {
      AddErrorLog(problem.instance, problem.message);
    }
    RunPlan plan;
    CollectRun(givenProducts, plan);
    m_runItemCount = plan.items.size();
    ClassifyItems(plan);
    LeaveOutOfRange(plan);
    KeepLaterShapes(plan);
    RunShapePasses(plan);
    if (cancelled()) return {};
    RunMeshPasses(plan);
    if (cancelled()) return {};
    CreateGridRecords();
    CreateProductRecords(plan);
    if (cancelled()) return {};
  } catch (...) {
    DeleteResults();
    throw;
  }
  LogErrorLines();
  if (m_pProgressBar != nullptr) {
    double zero = 0.0;
    m_pProgressBar->ProgressBarIF1_SetPos(zero);
  }
  SetMessage(L"");
  return TakeResults();
}

}  // namespace LIBIFC
