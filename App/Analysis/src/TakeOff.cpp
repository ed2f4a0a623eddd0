// The quantity take-off tables: the lookups indexed once per table, the rows of each kind, and the frame that
// shows a table once per document.
#include "App/TakeOff.h"

#include <algorithm>
#include <cfloat>
#include <optional>
#include <unordered_map>

#include "App/VelaAppAccess.h"
#include "App/VelaDbDatabaseIfc.h"
#include "App/VelaDbDocument.h"
#include "App/VelaException.h"
#include "App/VelaGridAccess.h"
#include "App/VelaIfcAccess.h"
#include "App/VelaLongTask.h"
#include "App/VelaMVDoc.h"
#include "App/VelaMVViewIF.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibGL/Facet.h"
#include "LibGL/Model.h"
#include "LibIFC/Building.h"
#include "LibIFC/LIBIFCCommon.h"
#include "LibStepcode/AttributesGet.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

// These four numbers index the database's m_propertyMaps, so they must keep the order in which
// those maps are filled.
constexpr int kVolume = 0;
constexpr int kArea = 1;
constexpr int kEdgeLength = 2;
constexpr int kSweepLength = 3;

PSET::Property* Text(const CString& text) { return new PSET::PropertyStr(nullptr, L"", text.GetString()); }
PSET::Property* Real(double value) { return new PSET::PropertyReal(nullptr, L"", value); }

CString IdText(const STPIF::Instance* element) {
  CString text;
  text.Format(L"#%d", static_cast<int>(element->GetId()));
  return text;
}

// A quantity the mesher measured, or none where it measured nothing for the element (a body that is no swept
// solid has no profile and no sweep to measure).
template <class Compute>
std::optional<double> Measured(Compute compute) {
  // Only VelaNotFound means that nothing was measured; an exception of an unrelated type passes
  // through and ends the table.
  try {
    return compute();
  } catch (const VelaNotFound&) {
    return std::nullopt;
  }
}

// The cell of a measured quantity: empty where nothing was measured, never a 0 that was not.
PSET::Property* MeasuredCell(const std::optional<double>& value) {
  return value ? Real(*value) : new PSET::PropertyReal(nullptr, L"", true, 0.0);
}

// Column 0 is the storey and column 1 the name. Both must be text cells, because the ordering
// asserts that a key cell holds text.
const std::vector<GridSortKey> kByStoreyAndName = {{0, 100}, {1, 100}};

}  // namespace

// Each word with Ifc put before it gives the entity name that BuildElementType collects.
const std::set<CString>& TakeOffElementTypes() {
  static const std::set<CString> types = {L"Column", L"Slab", L"Wall", L"Beam", L"Footing"};
  return types;
}

// The constructor builds the lookups once, so that a row needs no search through the whole model.
// They hold plain pointers into the STEP data and the display model, so a context must not outlive
// either; ShowTakeOff makes a new one for each computation.
TakeOffContext::TakeOffContext(STPIF::STPHelper* stp, const VelaDbDatabaseIfc& database, const GL3D::Model* display)
    : m_stp(stp), m_database(database), m_common(std::make_unique<LIBIFC::LIBIFCCommon>(stp)) {
  // The storey lookup below keeps bare pointers to the storeys these buildings own, so m_buildings
  // must stay unchanged as long as the context is used.
  m_buildings = m_common->GetBuildings();
  // The parts of an element assembly (or of any aggregated element) are in the storey that contains the whole,
  // through every level of the aggregation.
  std::unordered_multimap<const STPIF::Instance*, const STPIF::Instance*> partsOf;
  for (const STPIF::Instance* aggregation : stp->GetDataInstMgr()->FindInstances(L"IfcRelAggregates", true)) {
    const STPIF::Instance* whole = aggregation->GetInstance(L"RelatingObject");
    // IfcRelAggregates also ties projects, sites, buildings and storeys together; those wholes are
    // no IfcElement and are left out, so that only parts of elements inherit a storey.
    if (whole == nullptr || !whole->IsDerivedFrom(L"IfcElement")) continue;
    for (const STPIF::Instance* part : STPIF::LibStepcodeCommon::GetAttrInstances(aggregation, L"RelatedObjects"))
      if (part != nullptr && !part->IsDeleted()) partsOf.emplace(whole, part);
  }
  // Direct containment is recorded for all storeys before any aggregation is walked; otherwise a
  // whole in an early storey could claim a part that a later storey contains itself. A product
  // listed in two storeys keeps the first.
  for (const auto& building : m_buildings) {
    for (const auto& storey : building->m_storeyProducts) {
      for (const STPIF::Instance* product : storey->m_products) m_storeyOf.try_emplace(product, storey.get());
    }
  }
  // A part's own containment comes first; a part met before keeps its storey and is not walked again.
  for (const auto& building : m_buildings) {
    for (const auto& storey : building->m_storeyProducts) {
      // If a storey contains assembly A, A has part B and B has part C, the walk starts with A,
      // gives B the storey and queues it, then does the same for C.
      std::vector<const STPIF::Instance*> pending(storey->m_products.begin(), storey->m_products.end());
      while (!pending.empty()) {
        const auto [first, last] = partsOf.equal_range(pending.back());
        pending.pop_back();
        for (auto it = first; it != last; ++it) {
          // Only a part that was newly added is queued, so each is queued at most once and the
          // walk ends even if the aggregation runs in a circle.
          if (m_storeyOf.try_emplace(it->second, storey.get()).second) pending.push_back(it->second);
        }
      }
    }
  }
  // Without a display model the lookup stays empty: doors and windows then get a size of 0, while
  // the measured quantities are not affected.
  if (display) {
    for (const GL3D::Facet* facet : display->m_facets) {
      if (facet && !facet->IsDeleted() && facet->m_parent) m_facetsOf.emplace(facet->m_parent, facet);
    }
  }
}

TakeOffContext::~TakeOffContext() = default;

// Subtypes are collected too, so IfcWall also brings in IfcWallStandardCase. The result follows
// the order of the instance manager, which rows with equal sort keys keep, since the table's sort
// is stable.
std::vector<STPIF::Instance*> TakeOffContext::CollectElements(const CString& entityName) const {
  std::vector<STPIF::Instance*> elements;
  for (const auto& [sdai, instance] : m_stp->GetDataInstMgr()->GetInstances()) {
    if (instance && !instance->IsDeleted() && instance->IsDerivedFrom(entityName)) elements.push_back(instance);
  }
  return elements;
}

// A product without items raises VelaNotFound instead of giving an empty list, so that a sum over
// nothing cannot pass for a measured 0. Callers that want an empty cell go through Measured.
std::vector<STPIF::Instance*> TakeOffContext::GetItems(const STPIF::Instance* product) const {
  std::vector<STPIF::Instance*> items = m_common->GetRepresentationItemsWithMappedItems(product);
  if (items.empty()) throw VelaNotFound(L"RepresentationItemsWithMappedItems");
  return items;
}

namespace {

// Boolean results nested deeper than this are not followed to their operand.
constexpr int kMaxOperandDepth = 64;

}  // namespace

// The result is a pair of iterators into the database's own map, usable only while that map is
// unchanged. The cast drops const just to match the map's key type; the instance is only looked
// up.
TakeOffContext::ValueRange TakeOffContext::ValuesOf(const STPIF::Instance* item, int kind) const {
  const VelaDbDatabaseIfc::PropertyMap& map = m_database.m_propertyMaps[static_cast<std::size_t>(kind)];
  ValueRange values = map.equal_range(const_cast<STPIF::Instance*>(item));
  // Volume is not taken from the operand, because the operand's volume is that of the body before
  // the cut.
  if (kind == kVolume) return values;
  // A boolean result (a wall clipped under a sloped roof) measures only its volume: its profile and sweep are
  // those of the solid it cuts, its first operand, followed down through nested results.
  for (int depth = 0; values.first == values.second && depth < kMaxOperandDepth; ++depth) {
    // For a result whose first operand is another result over a solid, the first round finds
    // nothing at the inner result, the second finds the solid's values, and the loop stops. An
    // item that is no boolean result ends the search with an empty range.
    if (item == nullptr || !item->IsDerivedFrom(L"IfcBooleanResult")) break;
    item = item->GetInstance(L"FirstOperand");
    // A missing operand leaves the range empty, and the null test at the start of the next round
    // ends the loop.
    if (item != nullptr) values = map.equal_range(const_cast<STPIF::Instance*>(item));
  }
  return values;
}

// The sum is all or nothing: items of 2.0 and 3.5 give 5.5, but if one item has no value the whole
// product counts as unmeasured, so no partial sum is shown as the total.
double TakeOffContext::SumOf(const STPIF::Instance* product, int kind) const {
  double sum = 0.0;
  for (STPIF::Instance* item : GetItems(product)) {
    const auto [first, last] = ValuesOf(item, kind);
    if (first == last) throw VelaNotFound(L"Property");
    for (auto it = first; it != last; ++it) sum += it->second;
  }
  return sum;
}

double TakeOffContext::GetProductVolume(const STPIF::Instance* product) const { return SumOf(product, kVolume); }
double TakeOffContext::GetProductArea(const STPIF::Instance* product) const { return SumOf(product, kArea); }
double TakeOffContext::GetProductPerimeter(const STPIF::Instance* product) const { return SumOf(product, kEdgeLength); }

// Sweeps are compared, not added: an item with lengths 2.5 and 3.0 beside one with 2.8 gives 3.0.
// As in SumOf, a single item without a value makes the whole product unmeasured.
double TakeOffContext::GetProductSpineLength(const STPIF::Instance* product) const {
  double longest = 0.0;
  bool first = true;
  for (STPIF::Instance* item : GetItems(product)) {
    const auto [begin, end] = ValuesOf(item, kSweepLength);
    if (begin == end) throw VelaNotFound(L"SpineLength");
    double itemLongest = begin->second;
    for (auto it = begin; it != end; ++it) itemLongest = std::max(itemLongest, it->second);
    // The first item replaces the starting 0 outright, so that 0 is never compared with measured
    // lengths.
    longest = first ? itemLongest : std::max(longest, itemLongest);
    first = false;
  }
  return longest;
}

GE3D::Extent3d TakeOffContext::GetProductExtent(const STPIF::Instance* product) const {
  GE3D::Extent3d extent;
  for (STPIF::Instance* item : GetItems(product)) {
    // Facets are indexed by their parent pointer, so the item is converted to that same base type
    // before the lookup. An item without facets adds nothing to the extent.
    const auto [first, last] = m_facetsOf.equal_range(static_cast<const ABSTRUCT::OBJECT*>(item));
    for (auto it = first; it != last; ++it) extent.Add(it->second->m_extent);
  }
  return extent;
}

// Null means that the element is neither contained in a storey nor part of a whole that is;
// AddStoreyAndName then leaves the storey cell empty.
const LIBIFC::StoreyProduct* TakeOffContext::FindProductStorey(const STPIF::Instance* element) const {
  const auto found = m_storeyOf.find(element);
  return found == m_storeyOf.end() ? nullptr : found->second;
}

namespace {

// The cells every table starts with: storey name and element name.
void AddStoreyAndName(const TakeOffContext& context, const STPIF::Instance* element,
                      std::vector<PSET::Property*>& cells) {
  // These two cells must be the first ones pushed, because kByStoreyAndName sorts by positions 0
  // and 1.
  const LIBIFC::StoreyProduct* storey = context.FindProductStorey(element);
  cells.push_back(Text(storey ? storey->m_storey->GetStr(L"name") : CString()));
  cells.push_back(Text(element->GetStr(L"name")));
}

void AddDescriptionAndId(const STPIF::Instance* element, std::vector<PSET::Property*>& cells) {
  cells.push_back(Text(element->GetStr(L"description")));
  cells.push_back(Text(IdText(element)));
}

// Rows are built into owned records first, so that a failure half-way frees what was built.
struct Rows {
  std::vector<std::unique_ptr<GridRec>> rows;
  void Add(std::vector<PSET::Property*>& cells, const STPIF::Instance* element) {
    auto row = std::make_unique<GridRec>();
    // The cells are moved out of the caller's vector, so each element needs a fresh one; the
    // builders declare it inside their loop.
    row->m_recs = std::move(cells);
    row->m_key = element->GetId();
    rows.push_back(std::move(row));
  }
  std::unique_ptr<GridData> Data(const std::vector<GridSortKey>& sortKeys = kByStoreyAndName) {
    std::vector<GridRec*> raw;
    // Ownership passes to the table here, which deletes the rows even if ordering them fails. The
    // released entries stay behind as null pointers, so Data may be called only once.
    for (auto& row : rows) raw.push_back(row.release());
    return std::make_unique<GridData>(std::move(raw), sortKeys);
  }
};

}  // namespace

// Width and height come from the bounding box of the element's display meshes, not from attributes
// of the door or window, so they depend on the display model given to the context.
TakeOffTable TakeOffContext::BuildDoorWindow(const CString& tableName, const CString& entityName) const {
  TakeOffTable table;
  table.name = tableName;
  table.header = {{L"Storey", 100}, {L"Name", 100},        {L"Width", 100},
                  {L"Height", 100}, {L"Description", 100}, {L"#id", 100}};
  Rows rows;
  const std::vector<STPIF::Instance*> elements = CollectElements(entityName);
  VelaLongTask task(L"takeoff");
  for (std::size_t i = 0; i < elements.size(); ++i) {
    task.Step(i, elements.size());
    const STPIF::Instance* element = elements[i];
    std::vector<PSET::Property*> cells;
    AddStoreyAndName(*this, element, cells);
    GE3D::Extent3d extent;
    try {
      extent = GetProductExtent(element);
    } catch (const VelaNotFound&) {
      // no items: no size
    }
    double width = 0.0, height = 0.0;
    // An extent that received no points may still hold its starting limits. Subtracting those
    // would give an infinite size (-DBL_MAX minus DBL_MAX overflows), so such an element keeps 0
    // for both.
    const bool bounded = extent.m_minX != DBL_MAX && extent.m_minY != DBL_MAX && extent.m_minZ != DBL_MAX &&
                         extent.m_maxX != -DBL_MAX && extent.m_maxY != -DBL_MAX && extent.m_maxZ != -DBL_MAX &&
                         extent.m_minX <= extent.m_maxX && extent.m_minY <= extent.m_maxY &&
                         extent.m_minZ <= extent.m_maxZ;
    if (bounded) {
      // The larger horizontal side is taken as the width, the smaller being the depth: a box of
      // 0.9 by 0.2 by 2.1 gives width 0.9 and height 2.1, whether the element runs along x or y.
      width = std::max(extent.m_maxX - extent.m_minX, extent.m_maxY - extent.m_minY);
      height = extent.m_maxZ - extent.m_minZ;
    }
    cells.push_back(Real(width));
    cells.push_back(Real(height));
    AddDescriptionAndId(element, cells);
    rows.Add(cells, element);
  }
  table.data = rows.Data();
  return table;
}

TakeOffTable TakeOffContext::BuildElementType(const CString& typeWord) const {
  TakeOffTable table;
  table.name = typeWord;
  // Only the heading differs by type: the cell below it is the longest sweep in each case, which
  // is a slab's thickness, a beam's length and otherwise a height.
  const wchar_t* third = typeWord == L"Slab" ? L"Thickness" : typeWord == L"Beam" ? L"Length" : L"Height";
  table.header = {{L"Storey", 150}, {L"Name", 150},        {third, 150}, {L"Profile Area", 150},
                  {L"Volume", 150}, {L"Description", 150}, {L"#id", 100}};
  CString entity;
  // The word must be an IFC entity name without its prefix: Wall becomes IfcWall.
  entity.Format(L"Ifc%s", typeWord.GetString());
  Rows rows;
  const std::vector<STPIF::Instance*> elements = CollectElements(entity);
  VelaLongTask task(L"takeoff");
  for (std::size_t i = 0; i < elements.size(); ++i) {
    task.Step(i, elements.size());
    const STPIF::Instance* element = elements[i];
    std::vector<PSET::Property*> cells;
    AddStoreyAndName(*this, element, cells);
    // A body the mesher could not measure as a sweep (a B-rep column, a wall of two items) leaves those cells
    // empty: never a 0 height or profile beside a measured volume.
    cells.push_back(MeasuredCell(Measured([&] { return GetProductSpineLength(element); })));
    cells.push_back(MeasuredCell(Measured([&] { return GetProductArea(element); })));
    cells.push_back(MeasuredCell(Measured([&] { return GetProductVolume(element); })));
    AddDescriptionAndId(element, cells);
    rows.Add(cells, element);
  }
  table.data = rows.Data();
  return table;
}

TakeOffTable TakeOffContext::BuildSpace() const {
  TakeOffTable table;
  table.name = L"Space";
  table.header = {{L"Storey", 150},      {L"Name", 150},         {L"Height", 150},          {L"Wall area", 150},
                  {L"Floor area", 150},  {L"Cieling area", 150}, {L"Floor perimeter", 150}, {L"Volume", 150},
                  {L"Description", 150}, {L"#id", 100}};
  Rows rows;
  const std::vector<STPIF::Instance*> elements = CollectElements(L"IfcSpace");
  VelaLongTask task(L"takeoff");
  for (std::size_t i = 0; i < elements.size(); ++i) {
    task.Step(i, elements.size());
    const STPIF::Instance* element = elements[i];
    std::vector<PSET::Property*> cells;
    AddStoreyAndName(*this, element, cells);
    // A space whose body is a surface model or a B-rep has its volume measured but no sweep or profile: those
    // cells stay empty.
    const std::optional<double> height = Measured([&] { return GetProductSpineLength(element); });
    const std::optional<double> area = Measured([&] { return GetProductArea(element); });
    const std::optional<double> perimeter = Measured([&] { return GetProductPerimeter(element); });
    const std::optional<double> volume = Measured([&] { return GetProductVolume(element); });
    // The wall area is the profile's perimeter times the height, so 14 by 2.5 gives 35; openings
    // are not deducted. If either factor is missing the cell is empty.
    const std::optional<double> wallArea =
        height && perimeter ? std::optional<double>(*perimeter * *height) : std::nullopt;
    cells.push_back(MeasuredCell(height));
    cells.push_back(MeasuredCell(wallArea));
    // Floor and ceiling take the same value, as a straight sweep has the same profile at both
    // ends.
    cells.push_back(MeasuredCell(area));
    cells.push_back(MeasuredCell(area));
    cells.push_back(MeasuredCell(perimeter));
    cells.push_back(MeasuredCell(volume));
    AddDescriptionAndId(element, cells);
    rows.Add(cells, element);
  }
  table.data = rows.Data();
  return table;
}

// The result is keyed by the related element: an element with several matching sets has several
// entries, and a set shared by many elements appears once under each of them.
PropertySetsOf GetPropertySetsByName(STPIF::STPHelper* stp, const CString& text) {
  PropertySetsOf sets;
  for (const auto& [sdai, relation] : stp->GetDataInstMgr()->GetInstances()) {
    if (!relation || relation->IsDeleted() || !relation->IsDerivedFrom(L"IfcRelDefinesByProperties")) continue;
    STPIF::Instance* set = relation->GetInstance(L"RelatingPropertyDefinition");
    // The attribute's existence is tested before its value, since the related definition can be of
    // a type that has no Name.
    if (!set || !set->HasAttr(L"Name") || set->IsNull(L"Name")) continue;
    // A set matches when its name contains the text anywhere, so a longer name with a prefix or
    // suffix is found too.
    if (set->GetStr(L"Name").Find(text.GetString()) < 0) continue;
    for (const STPIF::Instance* related : relation->GetInstances(L"RelatedObjects")) sets.emplace(related, set);
  }
  return sets;
}

// Only one level is read: each instance found in an aggregate attribute of the given one yields a
// list of its attribute names and texts, in their order. Attributes that are no aggregate are
// passed over.
std::vector<std::vector<std::pair<CString, CString>>> GetNestedPropertyTexts(STPIF::STPHelper* stp,
                                                                             STPIF::Instance* instance) {
  std::vector<std::vector<std::pair<CString, CString>>> lists;
  STPIF::AttributesGet reader(stp);
  // The reader hands over a set that the caller must delete; the texts are copied out, so nothing
  // returned points into it.
  const std::unique_ptr<PSET::PropertySet> attributes(reader.GetPropertySet(instance));
  if (!attributes) return lists;
  for (const PSET::Property* child : attributes->GetProperties()) {
    const auto* aggregate = dynamic_cast<const PSET::PropertyAggr*>(child);
    if (!aggregate) continue;
    for (const PSET::Property* element : aggregate->GetProperties()) {
      // A referenced instance; a nested aggregate is no instance.
      const auto* nested = dynamic_cast<const PSET::PropertySet*>(element);
      if (!nested || dynamic_cast<const PSET::PropertyAggr*>(element)) continue;
      std::vector<std::pair<CString, CString>> texts;
      for (const PSET::Property* property : nested->GetProperties()) {
        texts.emplace_back(property->GetName(), PropertyToText(property));
      }
      lists.push_back(std::move(texts));
    }
  }
  return lists;
}

// Each nested property becomes one entry: a list with Name A and NominalValue 135.0000 gives A ->
// 135.0000. A property without a nominal value keeps its name with an empty text.
NominalValues GetNominalValues(STPIF::STPHelper* stp, STPIF::Instance* propertySet) {
  NominalValues values;
  for (const auto& texts : GetNestedPropertyTexts(stp, propertySet)) {
    CString name, value;
    for (const auto& [key, text] : texts) {
      if (key.CompareNoCase(L"name") == 0) name = text;
      if (key.CompareNoCase(L"nominalvalue") == 0) value = text;
    }
    // When a name occurs twice in a set, the first value stays.
    values.try_emplace(name, value);
  }
  return values;
}

CString PropertyToText(const PSET::Property* property) {
  CString text;
  if (!property || property->IsNull()) return text;
  if (const auto* p = dynamic_cast<const PSET::PropertyBool*>(property)) {
    text = p->GetValue() ? L"true" : L"false";
  } else if (const auto* p = dynamic_cast<const PSET::PropertyReal*>(property)) {
    text.Format(L"%.4f", p->GetValue());
  } else {
    text = GetGridCellText(property);
  }
  return text;
}

// Names already in the target keep their value, so the set merged first wins where two sets give
// the same name.
void MergeNominalValues(NominalValues& target, const NominalValues& source) {
  for (const auto& [name, value] : source) target.try_emplace(name, value);
}

namespace {

// A real attribute with four decimals; empty when the entity has no such attribute or it is unset.
CString OptionalReal(const STPIF::Instance* bar, const wchar_t* name) {
  CString text;
  // The order of the tests matters: whether the attribute is unset is asked only when the entity
  // has it.
  if (bar->HasAttr(name) && !bar->IsNull(name)) text.Format(L"%.4f", bar->GetReal(name));
  return text;
}

// The enumeration's value; empty when the entity has none (as the bars of newer schemas) or it is unset.
CString OptionalEnum(const STPIF::Instance* bar, const wchar_t* name) {
  if (!bar->HasAttr(name) || bar->IsNull(name)) return {};
  const std::vector<CString> values = bar->GetEnums(name);
  // Anything but exactly one value gives an empty text.
  return values.size() == 1 ? values.front() : CString();
}

}  // namespace

TakeOffTable TakeOffContext::BuildReinforcingBar() const {
  // The bending columns depend on the model, so the sets are read before the header is made: the
  // table gets one column for each distinct property name in any matching set.
  const PropertySetsOf setsOf = GetPropertySetsByName(m_stp, L"Pset_ReinforcingBarBendings");
  std::map<const STPIF::Instance*, NominalValues> valuesOf;
  std::set<CString> columns;
  for (const auto& [related, set] : setsOf) {
    const auto [it, added] = valuesOf.try_emplace(set);
    // A set shared by many bars is read just once, at its first appearance.
    if (!added) continue;
    it->second = GetNominalValues(m_stp, set);
    for (const auto& [name, value] : it->second) columns.insert(name);
  }

  TakeOffTable table;
  table.name = L"ReinforcingBar";
  table.header = {{L"Storey", 100},
                  {L"Name", 100},
                  {L"Object Type", 100},
                  {L"BarRole", 100},
                  {L"Nominal Diameter(mm)", 100},
                  {L"Bar Length(m)", 100},
                  {L"Description", 100}};
  // The names come from an ordered set, so these columns are alphabetical and without duplicates;
  // the cells below run through the same set and therefore line up with them.
  for (const CString& column : columns) table.header.emplace_back(column, 250);
  table.header.emplace_back(L"#id", 100);

  Rows rows;
  const std::vector<STPIF::Instance*> bars = CollectElements(L"IfcReinforcingBar");
  VelaLongTask task(L"takeoff");
  for (std::size_t i = 0; i < bars.size(); ++i) {
    task.Step(i, bars.size());
    const STPIF::Instance* bar = bars[i];
    std::vector<PSET::Property*> cells;
    AddStoreyAndName(*this, bar, cells);
    cells.push_back(Text(bar->GetStr(L"ObjectType")));
    cells.push_back(Text(OptionalEnum(bar, L"BarRole")));
    cells.push_back(Text(OptionalReal(bar, L"NominalDiameter")));
    cells.push_back(Text(OptionalReal(bar, L"BarLength")));
    cells.push_back(Text(bar->GetStr(L"description")));
    NominalValues merged;
    const auto [first, last] = setsOf.equal_range(bar);
    // The lookup by at cannot fail: the first loop made an entry for every set that setsOf holds.
    for (auto it = first; it != last; ++it) MergeNominalValues(merged, valuesOf.at(it->second));
    for (const CString& column : columns) {
      const auto found = merged.find(column);
      // A bar without this property still gets a cell, otherwise its later values and the #id
      // would move under the wrong headings.
      cells.push_back(found == merged.end() ? new PSET::PropertyStr(nullptr, L"") : Text(found->second));
    }
    cells.push_back(Text(IdText(bar)));
    rows.Add(cells, bar);
  }
  // Empty sort keys leave the bars in the order they were collected, unlike the other tables,
  // which are sorted by storey and name.
  table.data = rows.Data({});
  return table;
}

namespace {

// The frame of every builder: an existing table only comes forward; otherwise the table is computed over the
// current document and shown under the Quantities group.
template <class Build>
void ShowTakeOff(const CString& tableName, Build build) {
  // This comes before everything else, so asking again for an open table costs no computation.
  if (VelaMVViewIF* view = FindVelaMVViewGrid2(tableName)) {
    view->VelaMVViewIF_ActivateFrame(false);
    return;
  }
  // Each table is a long task of its own; a cancelled one ends the take-off before the next table.
  VelaLongTask task(L"takeoff", L"Quantities: " + tableName);
  task.Step(0.0);
  STPIF::STPHelper* stp = GetSTPHelper();
  VelaDbDatabaseIfc* database = GetCurrentDbDatabaseIfc();
  if (!database) throw VelaException(L"This document is not a IFC file.");
  VelaDbDocument* document = GetCurrentVelaDbDocument();
  // The pointers and the builder are captured by value because the grid keeps this function after
  // ShowTakeOff has returned. The display model is looked up on each call, and a new context
  // rebuilds the lookups, so that later additions are counted.
  const auto compute = [stp, database, document, build] {
    VelaMVDoc* doc = document ? document->GetVelaDoc() : nullptr;
    const TakeOffContext context(stp, *database, doc ? doc->GetModel() : nullptr);
    return build(context);
  };
  // The local table owns the data until the function returns; AddGrid receives a plain pointer to
  // it.
  TakeOffTable table = compute();
  task.Step(1.0);
  // The table takes off its own model again when the model gains instances.
  AddGrid(1, table.name, table.header, table.data.get(), [compute] { return compute().data; });
}

}  // namespace

void TakeOffDoorWindow(const CString& tableName, const CString& entityName) {
  // The builders keep their own copies: a table asks them again later.
  ShowTakeOff(tableName,
              [tableName, entityName](const TakeOffContext& c) { return c.BuildDoorWindow(tableName, entityName); });
}

void TakeOffWindow() { TakeOffDoorWindow(L"Window", L"IfcWindow"); }

void TakeOffDoor() { TakeOffDoorWindow(L"Door", L"IfcDoor"); }

// The word serves three times: as the name by which an open table is found, as the new table's
// name and as the source of the entity name.
void TakeOffElementType(const CString& typeWord) {
  ShowTakeOff(typeWord, [typeWord](const TakeOffContext& c) { return c.BuildElementType(typeWord); });
}

void TakeOffSpace() {
  // The name must equal the one BuildSpace puts into its table, or an open table would not be
  // found again; the same holds for ReinforcingBar below.
  ShowTakeOff(L"Space", [](const TakeOffContext& c) { return c.BuildSpace(); });
}

void TakeOffReinforcingBar() {
  ShowTakeOff(L"ReinforcingBar", [](const TakeOffContext& c) { return c.BuildReinforcingBar(); });
}
