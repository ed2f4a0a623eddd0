// Aggregate attributes: element wrappers per node, the cached live-element list, typed reads and writes of one
// element, appends, whole replacements and removals with undo, and inner lists of lists of lists.
#include "LibStepcode/AttrAggr.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibSdai/AggrTypeDescriptor.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/SDAI_Select.h"
#include "LibSdai/STEPaggregate.h"
#include "LibSdai/STEPattribute.h"
#include "LibStepcode/AttrNodeUndo.h"
#include "LibStepcode/AttrOwnerIF.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/AttrType.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelperIF.h"
#include "LibStepcode/SelectText.h"

namespace STPIF {

namespace {

// Readers of different aggregates rebuild their live lists under different locks; one aggregate's list is built
// once however many threads ask for it at the same time.
std::mutex& LiveLock(const void* aggregate) {
  // Dropping the low 6 bits puts aggregates 64 bytes apart on neighbouring locks: 0x1000 gives 64
  // % 64 = 0, 0x1040 gives 65 % 64 = 1. Addresses 4096 bytes apart share a lock, which costs
  // waiting but no correctness. Since two aggregates can share one, code holding a lock must not
  // ask another aggregate for its live list.
  static std::array<std::mutex, 64> locks;
  return locks[(reinterpret_cast<std::uintptr_t>(aggregate) >> 6) % locks.size()];
}

CStringA Narrow(const CString& text) { return CStringA(text); }
CString Widen(const std::string& text) { return CString(text.c_str()); }

}  // namespace

// The wrapper

AttrAggr::AttrAggr(Imp* imp) : AttrKindA(imp), m_aggrImp(imp) {}

// The index here and in the getters below counts live elements, not nodes of the library list, so
// it shifts down when an earlier element is removed.
ATTRTYPE AttrAggr::GetValueType(const std::size_t& i) const { return m_aggrImp->GetValueType(i); }
ATTRTYPE AttrAggr::GetSubItemType() const { return m_aggrImp->GetSubItemType(); }
CString AttrAggr::GetSubItemTypeName() const { return m_aggrImp->GetSubItemTypeName(); }
std::size_t AttrAggr::size() const { return m_aggrImp->size(); }
std::vector<Attr*> AttrAggr::GetAttrs() const { return m_aggrImp->GetAttrs(); }
int AttrAggr::GetValueAsInt(const std::size_t& i) const { return m_aggrImp->GetValueAsInt(i); }
double AttrAggr::GetValueAsReal(const std::size_t& i) const { return m_aggrImp->GetValueAsReal(i); }
CString AttrAggr::GetValueAsStr(const std::size_t& i) const { return m_aggrImp->GetValueAsStr(i); }
Instance* AttrAggr::GetValueAsInst(const std::size_t& i) const { return m_aggrImp->GetValueAsInst(i); }

namespace {
template <class T, class Get>
std::vector<T> EveryValue(const AttrAggr::Imp& imp, Get get) {
  // The size is taken once, and each get(i) then looks up the live list again. The elements must
  // therefore not be added to or removed while the loop runs. An empty list gives an empty vector;
  // an element of the wrong kind fails the getter's assertion.
  const std::size_t n = imp.size();
  std::vector<T> out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out.push_back(get(i));
  return out;
}
}  // namespace

std::vector<int> AttrAggr::GetValuesAsInt() const {
  return EveryValue<int>(*m_aggrImp, [&](std::size_t i) { return m_aggrImp->GetValueAsInt(i); });
}
std::vector<bool> AttrAggr::GetValuesAsBool() const {
  return EveryValue<bool>(*m_aggrImp, [&](std::size_t i) { return m_aggrImp->GetValueAsBool(i); });
}
std::vector<double> AttrAggr::GetValuesAsReal() const {
  return EveryValue<double>(*m_aggrImp, [&](std::size_t i) { return m_aggrImp->GetValueAsReal(i); });
}
std::vector<CString> AttrAggr::GetValuesAsStr() const {
  return EveryValue<CString>(*m_aggrImp, [&](std::size_t i) { return m_aggrImp->GetValueAsStr(i); });
}
std::vector<CString> AttrAggr::GetValuesAsEnum() const {
  return EveryValue<CString>(*m_aggrImp, [&](std::size_t i) { return m_aggrImp->GetValueAsEnum(i); });
}
std::vector<Instance*> AttrAggr::GetValuesAsInst() const {
  return EveryValue<Instance*>(*m_aggrImp, [&](std::size_t i) { return m_aggrImp->GetValueAsInst(i); });
}
std::vector<std::vector<std::uint8_t>> AttrAggr::GetValuesAsBinary() const {
  return EveryValue<std::vector<std::uint8_t>>(*m_aggrImp,
                                               [&](std::size_t i) { return m_aggrImp->GetValueAsBinary(i); });
}

void AttrAggr::AddValueAsInt(const int& value) {
  // AddNode records the undo units and links the node but tells no listener, so the notice follows
  // separately once the list is complete.
  m_aggrImp->AddNode(new IntNode(value));
  m_aggrImp->NotifyAggrChanged();
}
void AttrAggr::AddValueAsReal(const double& value) {
  // Checked before the node is allocated, so a NaN or an infinity throws with nothing to free and
  // nothing recorded.
  CheckFiniteReal(value, m_aggrImp->m_name);
  m_aggrImp->AddNode(new RealNode(value));
  m_aggrImp->NotifyAggrChanged();
}
void AttrAggr::AddValueAsInst(Instance* val) {
  GE3D_ASSERT(val);
  m_aggrImp->AddValueAsInst(val, true);
}

// The implementation

AttrAggr::Imp::Imp(STEPattribute* attr, AttrOwnerIF* owner) : Attr::Imp(attr, owner) { WrapNodes(); }

// Leaves m_attrs empty for AttrAggrNode. Its list is reached through m_node, which is not yet set
// while this base constructor runs, so it calls WrapNodes from its own constructor body.
AttrAggr::Imp::Imp(STEPattribute* attr, AttrOwnerIF* owner, NoElements) : Attr::Imp(attr, owner) {}

AttrAggr::Imp::~Imp() {
  // Deletes the element wrappers, each with its implementation, including those marked removed; a
  // wrapped inner list deletes its own elements the same way. The library's nodes are not deleted
  // here.
  for (Attr* a : m_attrs) delete a;
  m_attrs.clear();
}

void AttrAggr::Imp::WrapNodes() {
  STEPaggregate* a = GetAggregate();
  // The wrappers keep the order of the library list. Append adds to the end of both, so the two
  // stay in step.
  for (SingleLinkNode* n = a->GetHead(); n != nullptr; n = n->NextNode()) m_attrs.push_back(GetAttr(n));
}

bool AttrAggr::Imp::IsNull() const {
  GE3D_ASSERT(m_stepAttr);
  return m_stepAttr->is_null();
}

STEPaggregate* AttrAggr::Imp::GetAggregate() const {
  // For a plain aggregate attribute the list comes from the attribute itself; AttrAggrNode answers
  // with the list inside its node instead. Callers may use the result without a null test, since a
  // missing list fails the assertion.
  STEPaggregate* a = m_stepAttr != nullptr ? m_stepAttr->Aggregate() : nullptr;
  GE3D_ASSERT(a);
  return a;
}

// The declared type of one element, or null when there is no attribute or its type is not an
// aggregate. GetSubItemType turns that null into ATTRTYPE_END, while GetSubItemTypeName asserts.
const TypeDescriptor* AttrAggr::Imp::ElementTypeDescriptor() const {
  if (m_stepAttr == nullptr) return nullptr;
  const TypeDescriptor* t = m_stepAttr->NonRefTypeDescriptor();
  if (t == nullptr || !t->IsAggrType()) return nullptr;
  return static_cast<const AggrTypeDescriptor*>(t)->ElementType();
}

Attr* AttrAggr::Imp::GetAttr(SingleLinkNode* node) {
  GE3D_ASSERT(node);
  Attr* wrapper = nullptr;
  // The node's kind decides the wrapper class and is what makes the static casts valid. Each
  // element implementation gets the whole attribute, the owner and this aggregate as its parent.
  // The caller owns the returned wrapper.
  switch (node->NodeKind()) {
    case SingleLinkNode::Kind::Entity:
      wrapper = new AttrInst(new AttrInstNode(m_stepAttr, m_inst, this, static_cast<EntityNode*>(node)));
      break;
    case SingleLinkNode::Kind::Select:
      wrapper = new AttrSelect(new AttrSelectNode(m_stepAttr, m_inst, this, static_cast<SelectNode*>(node)));
      break;
    case SingleLinkNode::Kind::String:
      wrapper = new AttrStr(new AttrStrNode(m_stepAttr, m_inst, this, static_cast<StringNode*>(node)));
      break;
    case SingleLinkNode::Kind::Enum:
      wrapper = new AttrEnum(new AttrEnumNode(m_stepAttr, m_inst, this, static_cast<EnumNode*>(node)));
      break;
    case SingleLinkNode::Kind::Binary:
      wrapper = new AttrBinary(new AttrBinaryNode(m_stepAttr, m_inst, this, static_cast<BinaryNode*>(node)));
      break;
    case SingleLinkNode::Kind::Real:
      wrapper = new AttrReal(new AttrRealNode(m_stepAttr, m_inst, this, static_cast<RealNode*>(node)));
      break;
    case SingleLinkNode::Kind::Integer:
      wrapper = new AttrInt(new AttrIntNode(m_stepAttr, m_inst, this, static_cast<IntNode*>(node)));
      break;
    case SingleLinkNode::Kind::Aggregate:
      // A list of lists: the inner list is an aggregate element of its own.
      wrapper = new AttrAggr(new AttrAggrNode(m_stepAttr, m_inst, this, static_cast<GenericAggrNode*>(node)));
      break;
  }
  // Reached with null only for a kind the switch does not list; a new node kind needs a case here
  // and in GetValueType.
  if (wrapper == nullptr) GE3D_ASSERT_FALSE();
  return wrapper;
}

ATTRTYPE AttrAggr::Imp::GetValueType(const SingleLinkNode* node) const {
  GE3D_ASSERT(node);
  // Answers from the node as stored, not from the declared type. BOOLEAN and LOGICAL elements are
  // held in EnumNodes, so they report ATTRTYPE_ENUM here although AddNode tells them apart by
  // GetSubItemType.
  switch (node->NodeKind()) {
    case SingleLinkNode::Kind::Entity:
      return ATTRTYPE_INST;
    case SingleLinkNode::Kind::Select:
      return ATTRTYPE_SELECT;
    case SingleLinkNode::Kind::String:
      return ATTRTYPE_STR;
    case SingleLinkNode::Kind::Enum:
      return ATTRTYPE_ENUM;
    case SingleLinkNode::Kind::Binary:
      return ATTRTYPE_BINARY;
    case SingleLinkNode::Kind::Real:
      return ATTRTYPE_REAL;
    case SingleLinkNode::Kind::Integer:
      return ATTRTYPE_INT;
    case SingleLinkNode::Kind::Aggregate:
      return ATTRTYPE_AGGR;
  }
  GE3D_ASSERT_FALSE();
  return ATTRTYPE_END;
}

ATTRTYPE AttrAggr::Imp::GetValueType(const std::size_t& i) const { return GetValueType(LiveNode(i)); }

const AggrTypeDescriptor* AttrAggr::Imp::AggregateTypeDescriptor() const {
  const TypeDescriptor* t = m_stepAttr != nullptr ? m_stepAttr->NonRefTypeDescriptor() : nullptr;
  return t != nullptr && t->IsAggrType() ? static_cast<const AggrTypeDescriptor*>(t) : nullptr;
}

std::int64_t AttrAggr::GetLowerBound() const {
  const AggrTypeDescriptor* type = m_aggrImp->AggregateTypeDescriptor();
  // A bound that is not a constant, or is not positive, reads as 0, meaning no minimum. For LIST
  // [1:3] this gives 1 and GetUpperBound gives 3.
  return type != nullptr && type->Bound1Kind() == AggrTypeDescriptor::BoundKind::Constant && type->Bound1() > 0
             ? type->Bound1()
             : 0;
}

std::int64_t AttrAggr::GetUpperBound() const {
  const AggrTypeDescriptor* type = m_aggrImp->AggregateTypeDescriptor();
  // Here -1 means that no constant upper bound is known, so a constant bound of 0 is kept as a
  // real limit. Callers must test for -1 before comparing a size with it.
  return type != nullptr && type->Bound2Kind() == AggrTypeDescriptor::BoundKind::Constant && type->Bound2() >= 0
             ? type->Bound2()
             : -1;
}

ATTRTYPE AttrAggr::Imp::GetSubItemType() const {
  const TypeDescriptor* t = ElementTypeDescriptor();
  return t == nullptr ? ATTRTYPE_END : ConvPrimitiveType(t->NonRefType());
}

CString AttrAggr::Imp::GetSubItemTypeName() const {
  const TypeDescriptor* t = ElementTypeDescriptor();
  if (t == nullptr) GE3D_ASSERT_FALSE();
  return Widen(t->Name());
}

// Live elements

void AttrAggr::Imp::ElementMarksChanged(const Attr::Imp& element) {
  // Live() trusts its cache while the instance manager's mark epoch stands still, so code that
  // changes an element's m_deleted must report it here. Without a manager there is nothing to
  // tell: Live() then rebuilds on each call.
  InstMgr* list = element.m_inst != nullptr ? element.m_inst->AttrOwnerIF_GetInstMgr() : nullptr;
  if (list != nullptr) list->MarksChanged();
}

std::uint64_t AttrAggr::Imp::MarkEpoch() const {
  const InstMgr* list = InstMgrOf();
  // Without a manager no change of marks can be noticed, so kUncached tells Live() and Append not
  // to rely on a cached list.
  return list != nullptr ? list->MarkEpoch() : kUncached;
}

const std::vector<Attr*>& AttrAggr::Imp::Live() const {
  // Returns the elements not marked removed, rebuilding the cached list when the mark epoch has
  // moved. With elements A, B, C and B removed, m_live becomes {A, C} and index 1 means C. The
  // reference points into this object and may change with the next rebuild or append, so copy the
  // list before working on it across such calls.
  const std::uint64_t epoch = MarkEpoch();
  // The acquire load pairs with the release store below: a thread that sees the current epoch here
  // also sees the finished m_live and m_allLive, and can skip the lock.
  if (epoch == kUncached || m_liveEpoch.load(std::memory_order_acquire) != epoch) {
    const std::lock_guard<std::mutex> lock(LiveLock(this));
    // Asked again under the lock, because another thread may have rebuilt the list while this one
    // waited. The lock already orders the two, so a relaxed load is enough.
    if (epoch == kUncached || m_liveEpoch.load(std::memory_order_relaxed) != epoch) {
      m_live.clear();
      // An empty list counts as all live, and m_attrs, itself empty, is then returned.
      m_allLive = std::none_of(m_attrs.begin(), m_attrs.end(), [](const Attr* a) { return a->GetImp()->m_deleted; });
      if (!m_allLive) {
        for (Attr* a : m_attrs) {
          if (!a->GetImp()->m_deleted) m_live.push_back(a);
        }
      }
      // Stored last: publishing the epoch earlier would let a reader on the path without the lock
      // use a half-built list.
      m_liveEpoch.store(epoch, std::memory_order_release);
    }
  }
  // When nothing is removed, m_attrs itself serves as the live list and m_live stays empty, which
  // spares a copy of long lists.
  return m_allLive ? m_attrs : m_live;
}

Attr* AttrAggr::Imp::LiveAt(const std::size_t& i) const {
  const std::vector<Attr*>& live = Live();
  // An index at or past the live count fails here, so the getters and setters that go through
  // LiveAt or LiveNode need no range test of their own.
  GE3D_ASSERT(i < live.size());
  return live[i];
}

SingleLinkNode* AttrAggr::Imp::LiveNode(const std::size_t& i) const {
  // The node accessor belongs to AttrNodeA, a type the element implementations have besides
  // Attr::Imp, hence the dynamic cast.
  auto* n = dynamic_cast<AttrNodeA*>(LiveAt(i)->GetImp());
  GE3D_ASSERT(n);
  return n->GetNode();
}

std::size_t AttrAggr::Imp::size() const { return Live().size(); }
std::vector<Attr*> AttrAggr::Imp::GetAttrs() const { return Live(); }

SDAI_Application_instance* AttrAggr::Imp::SdaiInstanceOf(const Instance* instance) const {
  // Translates a wrapper into the library's instance through the owner. Both an aggregate without
  // an owner and a wrapper the owner cannot translate fail an assertion, so no null reaches an
  // EntityNode from here.
  GE3D_ASSERT(m_inst);
  SDAI_Application_instance* sdai = m_inst->AttrOwnerIF_GetSdaiInstance(instance);
  GE3D_ASSERT(sdai);
  return sdai;
}

InstMgr* AttrAggr::Imp::InstMgrOf() const { return m_inst != nullptr ? m_inst->AttrOwnerIF_GetInstMgr() : nullptr; }

void AttrAggr::Imp::NotifyAggrChanged() const {
  // The listener is given NoticeWrapper(), not m_wrapper: for a list inside a list the change is
  // reported on the enclosing attribute's wrapper.
  if (STPHelperIF* listener = GetListener()) listener->STPHelperIF_OnAttrChanged(NoticeWrapper());
}

template <class Unit, class Node>
void AttrAggr::Imp::RecordNodeUndo(Node* node) const {
  // Must run before the node is changed, because the unit is built from the node and has to see
  // its old state. Without an undo manager no unit is allocated.
  if (m_undoMgr != nullptr) AddUndoUnit(new Unit(node));
}

// Reading one element

namespace {
template <class Node>
Node* NodeAs(SingleLinkNode* n) {
  // Checks the node's real class, so reading an element as the wrong kind, such as an IntNode as a
  // real, fails the assertion instead of misreading memory.
  Node* node = dynamic_cast<Node*>(n);
  GE3D_ASSERT(node);
  return node;
}
}  // namespace

int AttrAggr::Imp::GetValueAsInt(const std::size_t& i) const {
  return static_cast<int>(NodeAs<IntNode>(LiveNode(i))->value);
}

bool AttrAggr::Imp::GetValueAsBool(const std::size_t& i) const {
  // Compares without regard to case; any text other than TRUE reads as false, so an element
  // without a value does too.
  return CString(NodeAs<EnumNode>(LiveNode(i))->asStr().c_str()).CompareNoCase(L"TRUE") == 0;
}

int AttrAggr::Imp::GetValueAsLogical(const std::size_t& i) const {
  return static_cast<int>(__GetValueAsLogical(NodeAs<EnumNode>(LiveNode(i))->asStr()));
}

double AttrAggr::Imp::GetValueAsReal(const std::size_t& i) const { return NodeAs<RealNode>(LiveNode(i))->value; }

CString AttrAggr::Imp::GetValueAsStr(const std::size_t& i) const {
  SingleLinkNode* n = LiveNode(i);
  // An inner list of a list of lists reads as its text.
  if (n->NodeKind() == SingleLinkNode::Kind::Aggregate) return Widen(n->asStr());
  return StepStringValueToCString(NodeAs<StringNode>(n)->asStr());
}

CString AttrAggr::Imp::GetValueAsEnum(const std::size_t& i) const {
  return Widen(NodeAs<EnumNode>(LiveNode(i))->asStr());
}

Instance* AttrAggr::Imp::GetValueAsInst(const std::size_t& i) const {
  const EntityNode* node = NodeAs<EntityNode>(LiveNode(i));
  // Null when the element refers to nothing or the aggregate has no owner to look up the wrapper.
  return (node->node == nullptr || m_inst == nullptr) ? nullptr : m_inst->AttrOwnerIF_FindInstance(node->node);
}

std::vector<std::uint8_t> AttrAggr::Imp::GetValueAsBinary(const std::size_t& i) const {
  return StrToBinary(NodeAs<BinaryNode>(LiveNode(i))->asStr().c_str());
}

void AttrAggr::Imp::GetReferencedInstances(std::vector<Instance*>& out) const {
  // Appends to out without clearing it and keeps duplicates, so an instance referred to twice
  // appears twice. Elements marked removed are skipped because the loop runs over Live(). Without
  // an owner nothing can be looked up and out stays as it was.
  if (m_inst == nullptr) return;
  for (Attr* element : Live()) {
    const auto* variant = dynamic_cast<const AttrNodeA*>(element->GetImp());
    if (variant == nullptr) continue;
    const SingleLinkNode* node = variant->GetNode();
    const SDAI_Application_instance* target = nullptr;
    if (node->NodeKind() == SingleLinkNode::Kind::Entity) {
      if (!node->is_null()) target = static_cast<const EntityNode*>(node)->node;
    } else if (node->NodeKind() == SingleLinkNode::Kind::Select) {
      const SDAI_Select* sel = static_cast<const SelectNode*>(node)->node;
      // The select answers with the instance it holds; when it gives none, target stays null and
      // the element adds nothing.
      if (sel != nullptr) target = sel->Entity();
    } else if (const auto* inner = dynamic_cast<const AttrAggr::Imp*>(element->GetImp())) {
      // An inner list adds its own references in place, to whatever depth the lists go. target
      // stays null, so the test below moves on to the next element.
      inner->GetReferencedInstances(out);
    }
    if (target == nullptr) continue;
    if (Instance* wrapped = m_inst->AttrOwnerIF_FindInstance(target)) out.push_back(wrapped);
  }
}

// Writing one element. A write clears the element's null flag: an unset element that was given a value would
// otherwise still be written "$" (or left out, for a reference). Undo puts the old value and flag back.

template <class Node, class Unit, class Write>
void AttrAggr::Imp::WriteElement(std::size_t i, Write write) {
  // The steps shared by the setters below: find the live node, record the undo unit while the node
  // still has its old value and flag, write, clear the flag, then notify. The node's class must
  // match the setter, else the assertion in NodeAs stops the write before anything is recorded.
  Node* node = NodeAs<Node>(LiveNode(i));
  RecordNodeUndo<Unit>(node);
  write(*node);
  node->SetNull(false);
  NotifyAggrChanged();
}

void AttrAggr::Imp::SetValueAsInt(const std::size_t& i, const int& value) {
  GE3D_ASSERT(GetValueType(i) == ATTRTYPE_INT);
  WriteElement<IntNode, UndoUnitModAttrNode1<IntNode>>(i, [&](IntNode& node) { node.value = value; });
}

void AttrAggr::Imp::SetValueAsReal(const std::size_t& i, const double& value) {
  GE3D_ASSERT(GetValueType(i) == ATTRTYPE_REAL);
  // Tested before WriteElement, so a refused value leaves neither an undo unit nor a notice.
  Attr::CheckFiniteReal(value, m_name);
  WriteElement<RealNode, UndoUnitModAttrNode1<RealNode>>(i, [&](RealNode& node) { node.value = value; });
}

void AttrAggr::Imp::SetValueAsStr(const std::size_t& i, const CString& value) {
  GE3D_ASSERT(GetValueType(i) == ATTRTYPE_STR);
  // The text is converted to the library's string form on the way in; GetValueAsStr does the
  // reverse on reading.
  WriteElement<StringNode, UndoUnitModAttrNode3<StringNode>>(
      i, [&](StringNode& node) { node.value = CStringToSdaiString(value); });
}

void AttrAggr::Imp::SetValueAsInst(const std::size_t& i, Instance* value) {
  GE3D_ASSERT(GetValueType(i) == ATTRTYPE_INST);
  GE3D_ASSERT(value);
  WriteElement<EntityNode, UndoUnitModAttrNode2<EntityNode>>(
      i, [&](EntityNode& node) { node.node = SdaiInstanceOf(value); });
}

// Appending

Attr* AttrAggr::Imp::AddNode(SingleLinkNode* newNode) {
  // Takes over the node, records it for undo, links it at the end of the list and wraps it.
  // Listeners are not told: a caller adding several nodes sends one notice at the end.
  GE3D_ASSERT(newNode);
  // A node already in a list, or one of an inner list that holds no list, is refused before anything changes.
  GE3D_ASSERT(!newNode->IsLinked());
  // An inner list is wrapped by AttrAggrNode, which needs a list in the node. Testing here keeps
  // the failure ahead of the undo unit and the link.
  if (newNode->NodeKind() == SingleLinkNode::Kind::Aggregate)
    GE3D_ASSERT(static_cast<GenericAggrNode*>(newNode)->value);
  if (m_undoMgr != nullptr) AddUndoUnit(new UTIL::UndoUnitNew2<SingleLinkNode>(newNode));
  GetAggregate()->AddNode(newNode);
  return Append(newNode);
}

// Wraps a node just appended to the library list; a valid cached live list grows with it.
Attr* AttrAggr::Imp::Append(SingleLinkNode* node) {
  Attr* wrapper = GetAttr(node);
  // The second unit of an append: AddNode has recorded the node, and this one records the
  // wrapper's implementation, so undo covers both halves of the element.
  if (m_undoMgr != nullptr) AddUndoUnit(new UTIL::UndoUnitNew2<Attr::Imp>(wrapper->GetImp()));
  const std::uint64_t epoch = MarkEpoch();
  // An append does not report a change of marks, so a valid cache would keep its epoch and miss
  // the new element unless it is updated by hand here.
  const bool cached = epoch != kUncached && m_liveEpoch.load(std::memory_order_acquire) == epoch;
  m_attrs.push_back(wrapper);
  // With {A, B, C} and B removed, appending D makes m_attrs {A, B, C, D} and m_live {A, C, D}.
  // When everything is live, Live() returns m_attrs, which already has the element; a stale cache
  // is rebuilt at the next call.
  if (cached && !m_allLive) m_live.push_back(wrapper);
  return wrapper;
}

Attr* AttrAggr::Imp::AddNode() {
  SingleLinkNode* node = nullptr;
  // Creates an element without a given value from the declared element type, since there is no
  // value to judge by. The returned wrapper is then used to fill it in. As with the other AddNode,
  // the caller sends the notice.
  switch (GetSubItemType()) {
    case ATTRTYPE_INT:
      node = new IntNode();
      break;
    case ATTRTYPE_REAL:
      node = new RealNode();
      break;
    case ATTRTYPE_STR:
      node = new StringNode();
      break;
    case ATTRTYPE_BINARY:
      node = new BinaryNode();
      break;
    case ATTRTYPE_BOOL:
      // A BOOLEAN element starts as false, the same 0 that SetValuesAsBool writes for false.
      node = new EnumNode(new SDAI_BOOLEAN(0));
      break;
    case ATTRTYPE_LOGICAL:
      // The cast selects the constructor that takes a text, which a bare nullptr would not state
      // clearly.
      node = new EnumNode(new SDAI_LOGICAL(static_cast<const char*>(nullptr)));
      break;
    case ATTRTYPE_ENUM:
    case ATTRTYPE_SELECT:
    case ATTRTYPE_AGGR: {
      // A node that knows its value type: the enumeration's items, the select's members, the inner list's type.
      const STEPaggregate ofElementType(ElementTypeDescriptor());
      node = ofElementType.NewNode();
      break;
    }
    case ATTRTYPE_INST: {
      auto* e = new EntityNode();
      // The element has no target yet, so it is flagged null; SetValueAsInst clears the flag when
      // it writes one.
      e->SetNull(true);
      node = e;
      break;
    }
    default:
      break;
  }
  // An element type without a case, including ATTRTYPE_END for an unknown one, fails here before
  // the list or the undo record is touched.
  if (node == nullptr) GE3D_ASSERT_FALSE();
  return AddNode(node);
}

}  // namespace STPIF

namespace STPIF {

void AttrAggr::Imp::AddValueAsLogical(int value, bool notify) {
  LOGICALS logicals;
  ErrorDescriptor err;
  // The value goes through its STEP text, for example ".T.", so that the library's own list reader
  // builds the matching node.
  logicals.StrToVal(__LogicalToText(value).c_str(), &err);
  GE3D_ASSERT(err.severity() == SEVERITY_NULL);
  // The temporary list gives its node away.
  AddNode(logicals.TakeHead());
  if (notify) NotifyAggrChanged();
}

void AttrAggr::Imp::AddValueAsStr(const CString& value, bool notify) {
  AddNode(new StringNode(CStringToSdaiString(value)));
  if (notify) NotifyAggrChanged();
}

void AttrAggr::Imp::AddValueAsEnum(const CString& value, bool notify) {
  const STEPaggregate ofElementType(ElementTypeDescriptor());
  SingleLinkNode* node = ofElementType.NewNode();
  // The node made from the element type knows the enumeration's items. If the type yields no node
  // or one of another kind, a plain EnumNode takes its place; deleting a null node is harmless.
  if (node == nullptr || node->NodeKind() != SingleLinkNode::Kind::Enum) {
    delete node;
    node = new EnumNode();
  }
  ErrorDescriptor err;
  node->StrToVal(Narrow(value).GetString(), &err);
  // The node belongs to nobody until AddNode takes it, so it is freed before the assertion can
  // leave the function. The assertion reads err, not the node.
  if (err.severity() != SEVERITY_NULL) delete node;
  GE3D_ASSERT(err.severity() == SEVERITY_NULL);
  AddNode(node);
  if (notify) NotifyAggrChanged();
}

void AttrAggr::Imp::AddValueAsBinary(std::vector<std::uint8_t> value, bool notify) {
  AddNode(new BinaryNode(BinaryToStr(value).GetString()));
  if (notify) NotifyAggrChanged();
}

void AttrAggr::Imp::AddValueAsInst(Instance* val, bool notify) {
  GE3D_ASSERT(val);
  AddNode(new EntityNode(SdaiInstanceOf(val)));
  if (notify) NotifyAggrChanged();
}

// Replacing all elements

template <class Values, class MakeNode>
void AttrAggr::Imp::ReplaceElements(const Values& values, MakeNode makeNode) {
  // Old elements are only marked removed and the new ones follow them: {A, B} replaced by {X}
  // leaves three entries in m_attrs, of which X alone is live. Passing false holds back the
  // notice, so listeners hear of the replacement once, after the last append.
  DeleteAll(false);
  for (const auto& v : values) AddNode(makeNode(v));
  NotifyAggrChanged();
}

void AttrAggr::Imp::SetValuesAsBool(const std::vector<bool>& values) {
  ReplaceElements(values, [](bool v) { return new EnumNode(new SDAI_BOOLEAN(v ? 1 : 0)); });
}

void AttrAggr::Imp::SetValuesAsReal(const std::vector<double>& values) {
  // The whole input is checked first. Throwing on the third value in the middle of the replacement
  // would leave the old elements removed and just two new ones in place.
  for (const double v : values) Attr::CheckFiniteReal(v, m_name);
  ReplaceElements(values, [](double v) { return new RealNode(v); });
}

void AttrAggr::Imp::SetValuesAsReal(const double* values, int count) {
  // A negative count is refused before anything changes.
  GE3D_ASSERT(count >= 0);
  // With a count of 0 the pointer is not used, so it may be null; the list is then simply emptied.
  SetValuesAsReal(count == 0 ? std::vector<double>() : std::vector<double>(values, values + count));
}

void AttrAggr::Imp::SetValuesAsInst(const std::vector<Instance*>& values) {
  // A null instance is refused before anything changes.
  for (Instance* v : values) GE3D_ASSERT(v);
  ReplaceElements(values, [this](Instance* v) { return new EntityNode(SdaiInstanceOf(v)); });
}

// Removing

namespace {
// Marks one element and its node removed, recording the node's unit before the element's.
void MarkRemoved(const Attr::Imp& aggr, Attr* element) {
  // Nothing is unlinked or freed: node and wrapper stay in their lists and carry a mark, so undo
  // can bring them back and pointers to the wrapper stay valid. The caller must call
  // ElementMarksChanged afterwards, or Live() may go on returning the element.
  auto* variant = dynamic_cast<AttrNodeA*>(element->GetImp());
  GE3D_ASSERT(variant);
  SingleLinkNode* node = variant->GetNode();
  if (aggr.m_undoMgr != nullptr) {
    aggr.AddUndoUnit(new UTIL::UndoUnitDel2<SingleLinkNode>(node));
    aggr.AddUndoUnit(new UTIL::UndoUnitDel2<Attr::Imp>(element->GetImp()));
  }
  // Both marks are needed: the node's is for the library list, the wrapper's is the one Live()
  // tests.
  node->SetDeleted(true);
  element->GetImp()->m_deleted = true;
}
}  // namespace

void AttrAggr::Imp::DeleteByIndex(const std::size_t& i) {
  // The index counts live elements: removing 1 from {A, B, C} makes C the new element 1. No
  // listener is told; that is left to the caller.
  MarkRemoved(*this, LiveAt(i));
  ElementMarksChanged(*this);
}

void AttrAggr::Imp::DeleteByIndices(std::vector<std::size_t> indices, bool notify) {
  // Sorting puts equal indices side by side and the largest at the back, so two cheap tests cover
  // the input: {3, 1, 3} becomes {1, 3, 3} and is refused for the repeated 3.
  std::sort(indices.begin(), indices.end());
  // Repeated or out-of-range indices are refused before anything changes.
  GE3D_ASSERT(std::adjacent_find(indices.begin(), indices.end()) == indices.end());
  GE3D_ASSERT(indices.empty() || indices.back() < size());
  // The elements are taken from one live list, then removed from the last to the first: the units come in the
  // order that removing index by index gives, without rebuilding the list after every removal.
  const std::vector<Attr*> live = Live();
  // The indices refer to the copy taken above, so marks set on the way do not shift them. For {0,
  // 2} of {A, B, C}, C is marked first and then A.
  for (auto it = indices.rbegin(); it != indices.rend(); ++it) MarkRemoved(*this, live[*it]);
  // One report covers the batch, and an empty one leaves the cached live lists valid.
  if (!indices.empty()) ElementMarksChanged(*this);
  if (notify) NotifyAggrChanged();
}

void AttrAggr::Imp::DeleteAll(bool notify) {
  // Lists the live indices 0 to size() - 1, so elements already removed are not marked or recorded
  // again. On an empty list nothing is marked, but the notice still goes out when asked for.
  std::vector<std::size_t> all(size());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  DeleteByIndices(std::move(all), notify);
}

// Lists of lists

CString AttrAggr::Imp::GetValueAsAggrText(const std::size_t& i) const {
  // Unlike GetValueAsStr, which also reads strings, this accepts nothing but an inner list.
  return Widen(NodeAs<GenericAggrNode>(LiveNode(i))->asStr());
}

void AttrAggr::Imp::SetValueAsAggrText(const std::size_t& i, const CString& text) {
  GE3D_ASSERT(GetValueType(i) == ATTRTYPE_AGGR);
  auto* inner = dynamic_cast<AttrAggr::Imp*>(LiveAt(i)->GetImp());
  GE3D_ASSERT(inner);
  // The inner list replaces its own elements and keeps quiet; the notice below is then the only
  // one. The inner wrapper stays the same object, so pointers to it remain valid.
  inner->SetValuesAsText(text, false);
  NotifyAggrChanged();
}

Attr* AttrAggr::Imp::AddValueAsAggrText(const CString& text, bool notify) {
  GE3D_ASSERT(GetSubItemType() == ATTRTYPE_AGGR);
  const STEPaggregate ofElementType(ElementTypeDescriptor());
  SingleLinkNode* node = ofElementType.NewNode();
  GE3D_ASSERT(node);
  ErrorDescriptor err;
  // The text is read into a node that is not yet in the list, with the instance manager at hand
  // for references to instances. A text the type does not take therefore leaves this aggregate and
  // its undo record unchanged.
  node->StrToVal(Narrow(text).GetString(), &err, InstMgrOf());
  // Still unowned at this point, so a node that failed to read is freed before the assertion
  // fires.
  if (err.severity() != SEVERITY_NULL) delete node;
  GE3D_ASSERT(err.severity() == SEVERITY_NULL);
  Attr* wrapper = AddNode(node);
  if (notify) NotifyAggrChanged();
  return wrapper;
}

void AttrAggr::Imp::SetValuesAsText(const CString& text, bool notify) {
  // Read into a list of its own first: a text the type does not take changes nothing.
  STEPaggregate fresh(GetAggregate()->ElementType() != nullptr ? GetAggregate()->ElementType()
                                                               : ElementTypeDescriptor());
  ErrorDescriptor err;
  fresh.StrToVal(Narrow(text).GetString(), &err, nullptr, InstMgrOf());
  GE3D_ASSERT(err.severity() == SEVERITY_NULL);
  // From here on the change is real: the old elements are marked removed, then the nodes move over
  // one by one from the head, which keeps the order of the text. TakeHead unlinks each one, as
  // AddNode requires.
  DeleteAll(false);
  while (SingleLinkNode* node = fresh.TakeHead()) AddNode(node);
  if (notify) NotifyAggrChanged();
}

// The inner list of a list of lists

AttrAggrNode::AttrAggrNode(STEPattribute* aggrAttr, AttrOwnerIF* owner, Attr::Imp* aggr, GenericAggrNode* node)
    : AttrAggr::Imp(aggrAttr, owner, NoElements{}), m_aggr(aggr), m_node(node) {
  GE3D_ASSERT(node);
  GE3D_ASSERT(node->value);
  // Can run only now that m_node is set, because GetAggregate reads the inner list from it. Inner
  // lists of this list are wrapped in the same way, level by level.
  WrapNodes();
}

AttrAggrNode::~AttrAggrNode() = default;

// Asks the node, not the attribute: m_stepAttr is the whole outer attribute, whose null state says
// nothing about this one element.
bool AttrAggrNode::IsNull() const { return _IsNull(m_node); }
STEPaggregate* AttrAggrNode::GetAggregate() const { return m_node->value; }
SingleLinkNode* AttrAggrNode::GetNode() const { return m_node; }
// Taken from the inner list itself, since the attribute's declared type would give the type of the
// outer list's elements.
const TypeDescriptor* AttrAggrNode::ElementTypeDescriptor() const { return m_node->value->ElementType(); }
const AggrTypeDescriptor* AttrAggrNode::AggregateTypeDescriptor() const {
  const auto* outer = dynamic_cast<const AttrAggr::Imp*>(m_aggr);
  // The type of this list is the element type of the list around it. For LIST [1:?] OF LIST [2:3]
  // OF REAL the inner wrapper thus reports the bounds 2 and 3. References to named types are
  // followed, and a result that is not an aggregate type gives null, which the bound getters read
  // as no limit.
  const TypeDescriptor* t = outer != nullptr ? outer->ElementTypeDescriptor() : nullptr;
  t = t != nullptr ? t->NonRefTypeDescriptor() : nullptr;
  return t != nullptr && t->IsAggrType() ? static_cast<const AggrTypeDescriptor*>(t) : nullptr;
}
Attr* AttrAggrNode::NoticeWrapper() const {
  const auto* outer = dynamic_cast<const AttrAggr::Imp*>(m_aggr);
  // Climbs one level per call, so a change in a list three deep passes through the middle list and
  // reaches the listener with the wrapper the outer list answers with. A parent that is not an
  // aggregate implementation gives its own wrapper.
  return outer != nullptr ? outer->NoticeWrapper() : m_aggr->m_wrapper;
}

}  // namespace STPIF
