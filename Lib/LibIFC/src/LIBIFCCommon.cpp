// The query object over one open IFC model: spatial structure, body items, surface styles and colours.
#include "LibIFC/LIBIFCCommon.h"

#include <algorithm>
#include <memory>
#include <string>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "LibGlobal/Global.h"
#include "LibGlobal/SysValInt.h"
#include "LibIFC/IfcGe3dInterop.h"
#include "LibIFC/LibIFCUnitTest.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"
#include "LibStepcode/SelectText.h"
#include "LibUnitTest/UnitTestConfig.h"
#include "ReferencePath.h"

namespace LIBIFC {

namespace {

using STPIF::Instance;

// Boolean results nested deeper than this are refused rather than followed (a model may hold any chain).
constexpr std::size_t kMaxBooleanDepth = 1000;
// Mapped items within mapped items deeper than this are refused.
constexpr std::size_t kMaxMappingDepth = 100;

// The type test runs only after the null test has passed, so a null product fails the assertion
// instead of being dereferenced. The place reported is the fixed text GetRepresentationItems, also
// when GetRepresentationItemsWithMappedItems is the caller.
void AssertIsProduct(const Instance* product) {
  GE3D_ASSERT_AT(product != nullptr && product->IsDerivedFrom(L"IfcProduct"),
                 L"IfcProduct->IsDerivedFrom(_T(\"IfcProduct\"))",
                 L"The instance is no product (IfcProduct): it has no shape to draw.", L"GetRepresentationItems");
}

// The two vectors must be different objects, because inserting a vector's own range into itself is
// undefined.
void Append(std::vector<Instance*>& to, const std::vector<Instance*>& from) {
  to.insert(to.end(), from.begin(), from.end());
}

}  // namespace

// The relations whose relating attribute names a storey, in the order of the storeys' elevations.
class LIBIFCCommon::Walk {
 public:
  explicit Walk(const LIBIFCCommon& common) : m_common(common) {}

  std::vector<Instance*> Live(const CString& typeName) const {
    return m_common.m_stpHelper->GetDataInstMgr()->FindInstances(typeName, true);
  }

  // Relations whose relating object is unset, deleted or no storey are dropped. Storeys placed at
  // heights 6, 0 and 3 give their relations in the order 0, 3, 6.
  std::vector<Instance*> StoreyRelations(const CString& relationType, const CString& relatingAttr) const {
    struct Entry {
      Instance* relation;
      double elevation;
    };
    std::vector<Entry> entries;
    for (Instance* relation : Live(relationType)) {
      const Instance* storey = relation->GetInstance(relatingAttr);
      if (storey == nullptr || storey->IsDeleted() || !storey->IsDerivedFrom(L"IfcBuildingStorey")) continue;
      // The height is the z translation of the storey's placement matrix (row 2, column 3), not an
      // attribute of the storey.
      const GE3D::Matrix3d world = m_common.GetMatrix3d(storey->GetInstance(L"ObjectPlacement"));
      entries.push_back({relation, world.entry[2][3]});
    }
    // The sort is stable, so relations at the same height, such as two that name one storey, keep
    // the order in which they were found.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.elevation < b.elevation; });
    std::vector<Instance*> relations;
    relations.reserve(entries.size());
    for (const Entry& entry : entries) relations.push_back(entry.relation);
    return relations;
  }

 private:
  // A reference only, so a walk must not outlive the query object it was made from.
  const LIBIFCCommon& m_common;
};

// The type colours are read here at construction, while the styled items wait for the first call
// of StyledItems.
LIBIFCCommon::LIBIFCCommon(STPIF::STPHelper* stpHelper) : m_stpHelper(stpHelper) {
  GE3D_ASSERT(stpHelper);
  ReadIfcFileColors();
}

LIBIFCCommon::~LIBIFCCommon() = default;

// Callers that arrive together wait until one of them has filled the map. If the reading throws,
// the flag stays unset and the next call tries again.
const std::unordered_map<const Instance*, Instance*>& LIBIFCCommon::StyledItems() const {
  std::call_once(m_styledItemsRead, [this] { ReadStyledItems(); });
  return m_mapIfcRepresentationItem_IfcStyledItem;
}

// Fills the map although it is const, so it must be reached through the once-flag in StyledItems
// and not called directly.
void LIBIFCCommon::ReadStyledItems() const {
  for (Instance* styledItem : Walk(*this).Live(L"IfcStyledItem")) {
    const Instance* item = styledItem->GetInstance(L"Item");
    // The first styled item of an item in model order wins.
    m_mapIfcRepresentationItem_IfcStyledItem.emplace(item, styledItem);
  }
  // Styled items without an item were gathered under the null key. Removing it keeps a lookup from
  // matching an unrelated style.
  m_mapIfcRepresentationItem_IfcStyledItem.erase(nullptr);
}

// Without the global object or its container the map gets no entry here, and SetTypeColor then has
// no colour to fall back on and throws.
void LIBIFCCommon::ReadIfcFileColors() {
  const GLOBAL::Global* global = GLOBAL::Global::Current();
  if (global == nullptr || global->m_pSysValContainer == nullptr) return;
  const CString prefix = L"IFCFileColor_";
  for (const auto& [name, sysVal] : global->m_pSysValContainer->GetSysVals()) {
    // The prefix must stand at the very start. Find gives -1 when it is absent, which is skipped
    // as well.
    if (name.Find(prefix) != 0) continue;
    const CString typeName = name.Mid(prefix.GetLength());
    // IFCFileColor_IfcWall gives the type name IfcWall, while a name with a further underscore,
    // such as IFCFileColor_IfcWall_X, is passed over.
    if (typeName.IsEmpty() || typeName.Find(L'_') >= 0) continue;
    const auto* value = dynamic_cast<const GLOBAL::SysValInt*>(sysVal.get());
    if (value == nullptr) continue;
    m_mapIfcTypeColor.emplace(typeName, value->GetValue());
  }
}

// Joins the relations building to storey, storey to contained products and storey to spaces. It
// makes one record per aggregation relation, so a building whose storeys are spread over two
// relations gives two records. Storeys stay in the order of RelatedObjects.
std::vector<std::unique_ptr<Building>> LIBIFCCommon::GetBuildings() const {
  const Walk walk(*this);
  const std::vector<Instance*> aggregations = walk.Live(L"IfcRelAggregates");
  const std::vector<Instance*> containments =
      walk.StoreyRelations(L"IfcRelContainedInSpatialStructure", L"RelatingStructure");
  const std::vector<Instance*> storeyAggregations = walk.StoreyRelations(L"IfcRelAggregates", L"RelatingObject");

  std::vector<std::unique_ptr<Building>> buildings;
  for (const Instance* aggregation : aggregations) {
    Instance* building = aggregation->GetInstance(L"RelatingObject");
    // Aggregations also link other levels of the model, so only those whose relating object is a
    // building go on. Deletion is tested again on instances reached through attributes.
    if (building == nullptr || building->IsDeleted() || !building->IsDerivedFrom(L"IfcBuilding")) continue;
    auto record = std::make_unique<Building>(building);
    for (Instance* storey : GetAttrInstances(aggregation, L"RelatedObjects")) {
      if (storey->IsDeleted() || !storey->IsDerivedFrom(L"IfcBuildingStorey")) continue;
      auto storeyProduct = std::make_unique<StoreyProduct>(building, storey);
      // The record lives on the heap, so this reference stays valid until the pointer to it is
      // moved into the building's record below.
      std::vector<Instance*>& products = storeyProduct->m_products;
      for (const Instance* containment : containments) {
        if (containment->GetInstance(L"RelatingStructure") != storey) continue;
        const STPIF::AttrAggr* attrAggr = containment->FindAttrAggr(L"RelatedElements");
        GE3D_ASSERT(attrAggr);
        for (Instance* product : GetAttrInstances(containment, L"RelatedElements"))
          if (!product->IsDeleted()) products.push_back(product);
      }
      // Spaces hang on a storey by aggregation and not by containment, hence this second pass.
      // Other parts aggregated by the storey are left out.
      for (const Instance* spaces : storeyAggregations) {
        if (spaces->GetInstance(L"RelatingObject") != storey) continue;
        for (Instance* space : GetAttrInstances(spaces, L"RelatedObjects")) {
          if (!space->IsDeleted() && space->IsDerivedFrom(L"IfcSpace")) products.push_back(space);
        }
      }
      // Groups the products by entity name, with the spaces sorted in among them. Wall A, a door
      // and wall B come out as the door, wall A, wall B, because equal names keep their order.
      std::stable_sort(products.begin(), products.end(),
                       [](const Instance* a, const Instance* b) { return a->GetEntName() < b->GetEntName(); });
      record->m_storeyProducts.push_back(std::move(storeyProduct));
    }
    buildings.push_back(std::move(record));
  }
  // Buildings with equal names keep the order of their relations. The unit test below indexes the
  // result and relies on this sort.
  std::stable_sort(buildings.begin(), buildings.end(), [](const auto& a, const auto& b) {
    return a->m_building->GetStr(L"Name") < b->m_building->GetStr(L"Name");
  });
  return buildings;
}

// Builds the whole spatial structure on each call, so a caller that needs many storeys does better
// to call GetBuildings once. The result is empty when no building lists the storey.
std::vector<Instance*> LIBIFCCommon::GetStoreyProducts(const Instance* storey) const {
  std::vector<Instance*> products;
  for (const auto& building : GetBuildings()) {
    for (const auto& record : building->m_storeyProducts) {
      // A storey listed in several records has the same products in each, since they are gathered
      // by storey alone, so it does not matter which record is copied last.
      if (record->m_storey == storey) products = record->m_products;
    }
  }
  return products;
}

// Reads the aggregations directly, without the products that GetBuildings gathers. Storeys from
// several relations of the same building are joined into one list, in relation order.
std::vector<Instance*> LIBIFCCommon::GetBuildingStoreys(const Instance* building) const {
  std::vector<Instance*> storeys;
  for (const Instance* aggregation : Walk(*this).Live(L"IfcRelAggregates")) {
    if (aggregation->GetInstance(L"RelatingObject") != building) continue;
    for (Instance* storey : GetAttrInstances(aggregation, L"RelatedObjects")) {
      if (!storey->IsDeleted() && storey->IsDerivedFrom(L"IfcBuildingStorey")) storeys.push_back(storey);
    }
  }
  return storeys;
}

// A product without a representation gives an empty list. Several representations with the same
// identifier are joined, and an item listed twice is returned twice.
std::vector<Instance*> LIBIFCCommon::GetRepresentationItems(const Instance* product, const CString& identifier) const {
  AssertIsProduct(product);
  std::vector<Instance*> items;
  const Instance* productRepresentation = product->GetInstance(L"Representation");
  if (productRepresentation == nullptr) return items;
  for (const Instance* representation : GetAttrInstances(productRepresentation, L"Representations")) {
    // The whole identifier is compared without regard to case: "body" matches "Body", but "BodyEx"
    // does not, which is why the body query asks for both.
    if (representation->GetStr(L"RepresentationIdentifier").CompareNoCase(identifier) != 0) continue;
    Append(items, GetAttrInstances(representation, L"Items"));
  }
  return items;
}

std::vector<Instance*> LIBIFCCommon::GetBodyRepresentationItems(const Instance* product) const {
  std::vector<Instance*> items = GetRepresentationItems(product, L"Body");
  Append(items, GetRepresentationItems(product, L"BodyEx"));
  return items;
}

// Replaces each mapped item by the items of its source, depth first. A body of A and M, where M
// maps B and C, gives A, B, C. The mappings' placements are not applied or returned, and a source
// mapped twice has its items listed twice.
std::vector<Instance*> LIBIFCCommon::GetRepresentationItemsWithMappedItems(const Instance* product) const {
  AssertIsProduct(product);
  std::vector<Instance*> items;
  std::vector<const Instance*> path;
  // A lambda cannot call itself by its own name, so it receives itself as the first argument.
  const auto add = [&](auto&& self, Instance* item) -> void {
    if (!item->IsDerivedFrom(L"IfcMappedItem")) {
      items.push_back(item);
      return;
    }
    const CString problem = ReferencePathProblem(path, item, kMaxMappingDepth, L"mapped item");
    // The error is tied to the outermost mapped item, the one the product itself lists, and to the
    // item at hand when no mapping is open.
    if (!problem.IsEmpty()) throw IfcGe3dInterop::Error(problem, path.empty() ? item : path.front());
    const Instance* source = item->GetInstance(L"mappingsource");
    const Instance* representation = source != nullptr ? source->GetInstance(L"mappedrepresentation") : nullptr;
    if (representation == nullptr) return;
    // The path holds only the mappings being expanded at this moment. Without the pop, a source
    // mapped twice side by side would look like its own ancestor.
    path.push_back(item);
    for (Instance* sourceItem : GetAttrInstances(representation, L"Items")) self(self, sourceItem);
    path.pop_back();
  };
  for (Instance* item : GetBodyRepresentationItems(product)) add(add, item);
  return items;
}

Instance* LIBIFCCommon::FindIfcSurfaceStyle(const Instance* item) const {
  std::vector<const Instance*> path;
  return FindIfcSurfaceStyle(item, path);
}

// A boolean result takes the style of its first operand and asks the second only when the first
// has none; a style set on the boolean itself is not looked up. For (A - B) - C with only C
// styled, the style of C is returned.
Instance* LIBIFCCommon::FindIfcSurfaceStyle(const Instance* item, std::vector<const Instance*>& path) const {
  if (item == nullptr) return nullptr;
  if (item->IsDerivedFrom(L"IfcBooleanResult")) {
    const CString problem = ReferencePathProblem(path, item, kMaxBooleanDepth, L"boolean result");
    if (!problem.IsEmpty()) throw IfcGe3dInterop::Error(problem, item);
    path.push_back(item);
    Instance* style = FindIfcSurfaceStyle(item->GetInstance(L"FirstOperand"), path);
    if (style == nullptr) style = FindIfcSurfaceStyle(item->GetInstance(L"SecondOperand"), path);
    path.pop_back();
    return style;
  }
  const auto& styledItems = StyledItems();
  const auto found = styledItems.find(item);
  if (found == styledItems.end()) return nullptr;
  const Instance* styledItem = found->second;
  const STPIF::AttrAggr* styles = styledItem->FindAttrAggr(L"Styles");
  GE3D_ASSERT(styles);
  for (Instance* assignment : GetAttrInstances(styledItem, L"Styles")) {
    // IFC4 names the surface style itself; other presentation styles named so (curve, fill area, text
    // styles) hold no surface style.
    if (IsEntity(assignment, L"IfcSurfaceStyle")) return assignment;
    // The attribute is tested first because a style without it is legitimate here and would
    // otherwise fail the assertion below.
    if (!assignment->HasAttr(L"Styles")) continue;
    const STPIF::AttrAggr* IfcPresentationStyleSelects = assignment->FindAttrAggr(L"Styles");
    GE3D_ASSERT(IfcPresentationStyleSelects);
    for (STPIF::Attr* element : IfcPresentationStyleSelects->GetAttrs()) {
      const auto* attrSel2 = dynamic_cast<const STPIF::AttrSelect*>(element);
      GE3D_ASSERT(attrSel2);
      // An element of the select that holds something other than an instance cannot name a surface
      // style.
      if (attrSel2->GetCurrentSelectType() != STPIF::ATTRTYPE_INST) continue;
      Instance* style = attrSel2->GetValueAsInst();
      if (style != nullptr && IsEntity(style, L"IfcSurfaceStyle")) return style;
    }
  }
  return nullptr;
}

// Without an item or a surface style the product's type colour is used. A style that has no
// rendering leaves the colour as passed in, so the caller must set it beforehand.
void LIBIFCCommon::GetColorForFace(const Instance* product, const Instance* item, DRAWING::Color& color) const {
  GE3D_ASSERT(product);
  const Instance* style = item != nullptr ? FindIfcSurfaceStyle(item) : nullptr;
  if (style == nullptr) {
    SetTypeColor(product, color);
    return;
  }
  // Every rendering of the style is applied in turn: a later one overwrites an earlier one.
  for (const Instance* rendering : GetAttrInstances(style, L"Styles")) {
    if (!IsEntity(rendering, L"IfcSurfaceStyleRendering")) continue;
    float factor = 0.0f;
    // The attribute may hold a colour or a ratio, and only a ratio is used, as a factor on the
    // surface colour: 0.5 with a red of 0.8 gives 0.4.
    if (const auto* diffuse = dynamic_cast<const STPIF::AttrSelect*>(rendering->GetAttr(L"DiffuseColour"))) {
      if (!diffuse->IsNull() && diffuse->GetCurrentSelectType() == STPIF::ATTRTYPE_REAL) {
        factor = static_cast<float>(STPIF::__GetValueAsReal(diffuse->GetValueText()));
      }
    }
    // An unset, zero or negative factor counts as 1, as it would otherwise turn the surface black.
    if (static_cast<double>(factor) <= 1e-5) factor = 1.0f;
    const Instance* instColor = rendering->GetInstance(L"SurfaceColour");
    GE3D_ASSERT(instColor);
    color.m_red = factor * static_cast<float>(instColor->GetReal(L"Red"));
    color.m_green = factor * static_cast<float>(instColor->GetReal(L"Green"));
    color.m_blue = factor * static_cast<float>(instColor->GetReal(L"Blue"));
    if (rendering->IsNull(L"Transparency")) {
      color.m_alpha = 1.0f;
    } else {
      const auto* attrReal = dynamic_cast<const STPIF::AttrReal*>(rendering->GetAttr(L"Transparency"));
      GE3D_ASSERT(attrReal);
      // Transparency runs opposite to alpha: 0.25 gives an alpha of 0.75.
      color.m_alpha = static_cast<float>(1.0 - attrReal->GetValue());
    }
  }
}

void LIBIFCCommon::SetTypeColor(const Instance* product, DRAWING::Color& color) const {
  // The colour is packed with red in the lowest byte: 0xFF8000 gives red 0, green 128 / 255 =
  // 0.502 and blue 1.
  const auto set = [&color](int c, float alpha) {
    color.m_red = static_cast<float>((c & 0xFF) / 255.0);
    color.m_green = static_cast<float>(((c >> 8) & 0xFF) / 255.0);
    color.m_blue = static_cast<float>(((c >> 16) & 0xFF) / 255.0);
    color.m_alpha = alpha;
  };
  // The first entry met that the product derives from decides. The alpha of 0.2 depends on that
  // entry's name, not on the product's own type.
  for (const auto& [typeName, c] : m_mapIfcTypeColor) {
    if (!product->IsDerivedFrom(typeName)) continue;
    set(c, typeName == L"IfcWindow" || typeName == L"IfcSpace" ? 0.2f : 1.0f);
    return;
  }
  const auto other = m_mapIfcTypeColor.find(L"Other");
  if (other == m_mapIfcTypeColor.end()) throw GE3D::Exception(L"Other color not found.");
  set(other->second, 1.0f);
}

// Subtypes match too. The first match in the list's order is returned, or null when there is none.
Instance* StoreyProduct::FindByType(const CString& typeName) const {
  for (Instance* product : m_products) {
    if (product->IsDerivedFrom(typeName)) return product;
  }
  return nullptr;
}

void DoUnitTestGetBuildings() {
  const CString path =
      LIBUNITTEST::GetUnitTestConfig().GetDataFolder() + L"/IFC/TestData/" + L"UnitTestLIBIFCCommonGetBuildings.ifc";
  const std::unique_ptr<STPIF::STPHelper> document(STPIF::STPHelper::Open(path, nullptr, nullptr, nullptr));
  // Declared outside the block so that the records outlive the query object. They still point into
  // the document, which is declared earlier and so destroyed later.
  std::vector<std::unique_ptr<Building>> buildings;
  {
    const auto common = std::make_unique<LIBIFCCommon>(document.get());
    buildings = common->GetBuildings();
  }
  // The storey counts and grids of the three buildings, in the query's order (by name).
  GE3D_ASSERT(buildings.size() == 3);
  for (std::size_t b = 0; b < 3; ++b) {
    // The test file's buildings have 1, 2 and 3 storeys in name order.
    const std::size_t storeys = b + 1;
    CString expression;
    expression.Format(
        b == 0 ? L"buildings[%d]->m_storeyProducts.size()==%d" : L"buildings[%d]->m_storeyProducts.size() ==%d",
        static_cast<int>(b), static_cast<int>(storeys));
    GE3D_ASSERT_IMPL(buildings[b]->m_storeyProducts.size() == storeys, expression, L"");
    for (std::size_t s = 0; s < storeys; ++s) {
      expression.Format(L"buildings[%d]->m_storeyProducts[%d]->FindByType(_T(\"IfcGrid\"))", static_cast<int>(b),
                        static_cast<int>(s));
      GE3D_ASSERT_IMPL(buildings[b]->m_storeyProducts[s]->FindByType(L"IfcGrid"), expression, L"");
    }
  }
}

}  // namespace LIBIFC
