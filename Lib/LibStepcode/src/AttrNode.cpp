// Element variants of the scalar kinds: reading and writing one node of an aggregate with its undo unit.
#include "LibStepcode/AttrNode.h"

#include <memory>
#include <string>

#include "Lib3d/Base/Assert.h"
#include "LibStepcode/AttrNodeUndo.h"
#include "LibStepcode/AttrOwnerIF.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "StepStringValue.h"

namespace STPIF {

bool _IsNull(const SingleLinkNode* node) {
  GE3D_ASSERT(node);
  return node->is_null();
}

// Has to run before the node is written, so that the unit is made while the old value still
// stands. Without an undo manager nothing is recorded.
void AttrIntNode::RecordUndo() {
  if (m_undoMgr != nullptr) AddUndoUnit(new UndoUnitModAttrNode1<IntNode>(m_node));
}
void AttrIntNode::SetValue(int value) {
  RecordUndo();
  m_node->value = value;
  // The null mark is kept apart from the value, so it must be cleared as well or the node would
  // still count as null.
  m_node->SetNull(false);
}
// The null mark is not looked at; callers that must tell null from a number ask _IsNull first.
int AttrIntNode::GetValue() const { return static_cast<int>(m_node->value); }

void AttrRealNode::RecordUndo() {
  if (m_undoMgr != nullptr) AddUndoUnit(new UndoUnitModAttrNode1<RealNode>(m_node));
}
void AttrRealNode::SetValue(double value) {
  // Comes before RecordUndo, so a refused number leaves no undo unit behind.
  Attr::CheckFiniteReal(value, m_name);
  RecordUndo();
  m_node->value = value;
  m_node->SetNull(false);
}
double AttrRealNode::GetValue() const { return m_node->value; }

void AttrStrNode::RecordUndo() {
  if (m_undoMgr != nullptr) AddUndoUnit(new UndoUnitModAttrNode3<StringNode>(m_node));
}
void AttrStrNode::SetValue(std::wstring_view value) {
  RecordUndo();
  m_node->value = StepStringValue(value);
  m_node->SetNull(false);
}
CString AttrStrNode::GetValue() const { return StepStringValueToCString(m_node->value.View()); }
// The view refers to the text inside the node, in its stored form, and holds only until that text
// changes.
std::string_view AttrStrNode::GetStored() const { return m_node->value.View(); }

void AttrEnumNode::RecordUndo() {
  if (m_undoMgr != nullptr) AddUndoUnit(new UndoUnitModAttrNode2<EnumNode>(m_node));
}
void AttrEnumNode::SetValue(const CString& value) {
  const std::string name(CStringA(value).GetString());
  if (m_node->node == nullptr) ThrowUnknownItem(value);
  // The name is tried on a copy first. An unknown item is thus refused while the node is unchanged
  // and no undo unit exists.
  const std::unique_ptr<SDAI_Enum> probe(m_node->node->Clone());
  if (!probe->put(std::string_view(name))) ThrowUnknownItem(value);
  RecordUndo();
  m_node->node->put(std::string_view(name));
  m_node->SetNull(false);
}
std::vector<CString> AttrEnumNode::GetValue() const {
  return SplitValues(m_node->node != nullptr ? m_node->node->asStr() : std::string());
}

void AttrInstNode::RecordUndo() {
  if (m_undoMgr != nullptr) AddUndoUnit(new UndoUnitModAttrNode2<EntityNode>(m_node));
}
void AttrInstNode::SetValue(Instance* value) {
  SDAI_Application_instance* target = nullptr;
  if (value != nullptr) {
    GE3D_ASSERT(m_inst);
    // The target is resolved and checked before RecordUndo, so a failure here records nothing. A
    // null value skips this and marks the node as null below.
    target = m_inst->AttrOwnerIF_GetSdaiInstance(value);
    GE3D_ASSERT(target);
  }
  RecordUndo();
  if (target != nullptr) {
    m_node->node = target;
    m_node->SetNull(false);
  } else {
    m_node->SetNull(true);
  }
}
Instance* AttrInstNode::GetValue() const {
  if (m_node->node == nullptr || m_inst == nullptr) return nullptr;
  return m_inst->AttrOwnerIF_FindInstance(m_node->node);
}

void AttrBinaryNode::RecordUndo() {
  if (m_undoMgr != nullptr) AddUndoUnit(new UndoUnitModAttrNode3<BinaryNode>(m_node));
}
void AttrBinaryNode::SetValue(std::vector<std::uint8_t> bytes) {
  RecordUndo();
  // Bytes are kept as hex text, two digits each: 0x1f is stored as "1f". GetValue converts back
  // with StrToBinary.
  m_node->value = BinaryToStr(std::move(bytes)).GetString();
  m_node->SetNull(false);
}
std::vector<std::uint8_t> AttrBinaryNode::GetValue() const { return StrToBinary(m_node->value.asStr().c_str()); }

}  // namespace STPIF
