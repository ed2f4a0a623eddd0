// SELECT attributes and SELECT elements: member types, the kind held, and typed values and lists as text.
#include "LibStepcode/AttrSelect.h"

#include <memory>

#include "Lib3d/Base/Assert.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/SDAI_Select.h"
#include "LibSdai/STEPattribute.h"
#include "LibSdai/SelectTypeDescriptor.h"
#include "LibStepcode/AttrNodeUndo.h"
#include "LibStepcode/AttrOwnerIF.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/SelectText.h"

// GCC 12's optimiser reports an overlap inside std::string's own copy where a literal is put before a string
// ("'" + text), which cannot happen: a false report of GCC 12 (GCC bug 105329) that the sanitizer build, which
// optimises less, does not give. Off for GCC 12 only, in this file.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

namespace STPIF {

namespace {

// Reads and writes SELECT values as STEP text such as NAME(value), for a whole attribute and for
// one element of an aggregate. AttrSelect turns typed values into that text or back and leaves
// storage to its Imp, which works on the STEPattribute, while AttrSelectNode does the same steps
// on a single SelectNode. Writes that set a value pass through WriteWithUndo, which needs the undo
// unit made before the text changes. Setters that call WriteWithUndo directly then call
// NotifyWritten, whereas those that go through Imp::SetValue leave notification to it.
std::string Narrow(const CString& text) { return std::string(CStringA(text).GetString()); }

// The test is made by the caller, so the assertion can carry the caller's expression and function
// name instead of those of this helper.
void AssertSeverity(bool ok, const wchar_t* expression, const wchar_t* function) {
  if (!ok) {
    GE3D_ASSERT_AT(false, CString(expression), CString(), CString(function));
  }
}

// "NAME(list)" of element texts; "(list)" without a name.
template <class T, class ToText>
std::string ListText(const CString& typeName, const std::vector<T>& values, ToText toText) {
  // The list has its own brackets and the return adds the select's pair, so values 1 and 2 under
  // NAME give NAME((1,2)). An empty vector gives NAME(()), and an empty type name gives ((1,2)).
  std::string list = "(";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) list += ',';
    list += toText(values[i]);
  }
  list += ')';
  return typeName.IsEmpty() ? "(" + list + ")" : Narrow(typeName) + "(" + list + ")";
}

}  // namespace

// ---- wrapper

AttrSelect::AttrSelect(Imp* imp) : AttrKindA(imp), m_impSelect(imp) {}

ATTRTYPE AttrSelect::GetCurrentSelectType() const { return m_impSelect->GetCurrentSelectType(); }

std::vector<SelectMember> AttrSelect::CanBe() const {
  std::vector<SelectMember> members;
  const SDAI_Select* select = m_impSelect->GetSelect();
  // An attribute that holds no select has no members to offer, so the list comes back empty.
  if (select == nullptr) return members;
  const RegFacade* facade = RegFacadeManager::GetReg(m_impSelect->GetSchemaId());
  const RegHelperIFA& helper = facade->GetHelper();
  const auto add = [&](const TypeDescriptor* type) {
    // The fundamental type looks through renamed types to the base kind. Types for which
    // ConvPrimitiveType has no kind come back as ATTRTYPE_END and are left out of the list.
    const ATTRTYPE kind = ConvPrimitiveType(type->FundamentalType());
    if (kind != ATTRTYPE_END) members.emplace_back(helper.ConvEntityName(CString(type->Name().c_str())), kind);
  };
  for (const TypeDescriptor* type : select->GetTypeDescriptors()) {
    // The cast below relies on this test. A select found inside the nested one is not opened
    // again; add puts it in as a member of kind ATTRTYPE_SELECT.
    if (type->FundamentalType() == sdaiSELECT) {
      // A nested select lists its own members, one level deep.
      for (const TypeDescriptor* member : static_cast<const SelectTypeDescriptor*>(type)->Elements()) add(member);
    } else {
      add(type);
    }
  }
  return members;
}

bool AttrSelect::GetValueAsBool() const {
  CheckNotNull(m_impSelect);
  return __GetValueAsBool(m_impSelect->GetValueText());
}

int AttrSelect::GetValueAsInt() const {
  CheckNotNull(m_impSelect);
  return __GetValueAsInt(m_impSelect->GetValueText());
}

GE3D::LOGICAL AttrSelect::GetValueAsLogical() const {
  // A null select is answered with LOGICAL_UNSET here, before its text is parsed, whereas the bool
  // and int readers call CheckNotNull first.
  if (m_impSelect->IsNull()) return GE3D::LOGICAL_UNSET;
  return __GetValueAsLogical(m_impSelect->GetValueText());
}

Instance* AttrSelect::GetValueAsInst() const {
  // The text holds only a reference such as #12, so the owning instance is passed along for
  // finding the instance it names.
  return __GetValueAsInst(m_impSelect->GetValueText(), m_impSelect->m_inst);
}

void AttrSelect::SetValueAsReal(const CString& typeName, const double& value) {
  // The check comes before any text is built, so a value that fails it never reaches the undo unit
  // or the attribute.
  CheckFiniteReal(value, m_impSelect->m_name);
  m_impSelect->SetValue(typeName, RealToStr(value));
}

void AttrSelect::SetValueAsStr(const CString& typeName, const CString& value) {
  // Only the text is encoded: the quotes and the type name stand as they are.
  CString text;
  text.Format(L"%s('%s')", typeName.GetString(),
              CString(LibStepcodeCommon::EncodeStepString(value).c_str()).GetString());
  m_impSelect->WriteWithUndo(Narrow(text), nullptr, L"SetValueAsStr");
  m_impSelect->NotifyWritten();
}

void AttrSelect::SetValueAsEnum(const CString& typeName, const CString& item) {
  // The item is upper-cased in a copy and put between dots: red becomes .RED., and SetValue then
  // wraps it as NAME(.RED.).
  CString upper = item;
  upper.MakeUpper();
  CString text;
  text.Format(L".%s.", upper.GetString());
  m_impSelect->SetValue(typeName, text);
}

void AttrSelect::SetValueAsBinary(const CString& typeName, std::vector<std::uint8_t> bytes) {
  m_impSelect->SetValue(typeName, CString(BinaryToStepText(bytes).c_str()));
}

void AttrSelect::SetValueAsLogical(const CString& typeName, const GE3D::LOGICAL& value) {
  m_impSelect->SetValue(typeName, CString(__LogicalToText(value).c_str()));
}

void AttrSelect::SetValueAsInst(Instance* value) {
  Imp* imp = m_impSelect;
  if (value != nullptr) {
    GE3D_ASSERT(imp->m_inst);
    // This call and the look-up of the target come before the write, so if one of them throws,
    // neither the value nor the undo list has changed.
    imp->m_inst->AttrOwnerIF_CheckInfiniteLoops(value);
    const SDAI_Application_instance* target = imp->m_inst->AttrOwnerIF_GetSdaiInstance(value);
    GE3D_ASSERT(target);
    // An instance is written without a type name, for example #12. The instance manager goes with
    // it because StrToVal has to look up that id; the setters for plain values pass null.
    imp->WriteWithUndo("#" + std::to_string(target->StepFileId()), imp->GetInstMgr(), L"SetValueAsInst");
    imp->NotifyWritten();
    return;
  }
  // Clearing does not go through WriteWithUndo, so the old value has to be recorded here, while it
  // can still be read.
  imp->RecordUndo();
  Severity sel = SEVERITY_NULL;
  if (SDAI_Select* select = imp->GetSelect()) {
    // An element is cleared through its own node and select. Its base class was built with the
    // STEPattribute of the aggregate, so set_null there would reach beyond this one element.
    if (AttrSelectNode* node = dynamic_cast<AttrSelectNode*>(imp)) {
      node->m_node->SetNull(true);
      select->set_null();
    } else {
      sel = imp->m_stepAttr->set_null();
    }
  }
  // The STEPcode severities rise as they get milder, so this accepts SEVERITY_INCOMPLETE as well
  // as SEVERITY_NULL. For an element, or when there is no select, sel keeps its starting value and
  // passes.
  AssertSeverity(sel > SEVERITY_WARNING, L"sel > SEVERITY_WARNING", L"SetValueAsInst");
  imp->NotifyWritten();
}

std::vector<CString> AttrSelect::ListPieces() const {
  // The list readers below all start from these pieces, so the null check made here covers each of
  // them.
  CheckNotNull(m_impSelect);
  return SplitSelectList(m_impSelect->GetValueText());
}

std::vector<bool> AttrSelect::GetValueAsBoolAggrs() const {
  std::vector<bool> values;
  for (const CString& piece : ListPieces()) values.push_back(__GetValueAsBool(Narrow(piece)));
  return values;
}

std::vector<int> AttrSelect::GetValueAsIntAggrs() const {
  std::vector<int> values;
  for (const CString& piece : ListPieces()) {
    // The real parser is given a bracketed value, as it would find in NAME(5), so the bare piece 5
    // is passed as (5).
    const double x = __GetValueAsReal("(" + Narrow(piece) + ")");
    // Converting a double outside the int range is undefined in C++, so the value is clamped
    // first: 3000000000 gives 2147483647, while 2.7 is cut to 2. The lowest int is spelled as a
    // subtraction because 2147483648 does not fit an int literal.
    values.push_back(x >= 2147483647.0 ? 2147483647 : x <= -2147483648.0 ? -2147483647 - 1 : static_cast<int>(x));
  }
  return values;
}

std::vector<GE3D::LOGICAL> AttrSelect::GetValueAsLogicalAggrs() const {
  std::vector<GE3D::LOGICAL> values;
  for (const CString& piece : ListPieces()) values.push_back(__GetValueAsLogical(Narrow(piece)));
  return values;
}

std::vector<double> AttrSelect::GetValueAsRealAggrs() const {
  std::vector<double> values;
  for (const CString& piece : ListPieces()) values.push_back(__GetValueAsReal("(" + Narrow(piece) + ")"));
  return values;
}

std::vector<CString> AttrSelect::GetValueAsStrAggrs() const {
  std::vector<CString> values;
  // The opening quote selects decoding. For other pieces the first and last characters are
  // dropped: .RED. has 5 characters, so Mid(1, 3) leaves RED.
  for (const CString& piece : ListPieces()) {
    // Strings are decoded (escapes, doubled quotes); enumeration items between dots come out without them.
    values.push_back(piece.GetLength() >= 2 && piece[0] == L'\'' ? StepStringValueToCString(Narrow(piece))
                                                                 : piece.Mid(1, piece.GetLength() - 2));
  }
  return values;
}

std::vector<Instance*> AttrSelect::GetValueAsInstAggrs() const {
  std::vector<Instance*> values;
  for (const CString& piece : ListPieces()) values.push_back(__GetValueAsInst(Narrow(piece), m_impSelect->m_inst));
  return values;
}

std::vector<std::vector<std::uint8_t>> AttrSelect::GetValueAsBinaryAggrs() const {
  std::vector<std::vector<std::uint8_t>> values;
  for (const CString& piece : ListPieces()) values.push_back(StepTextToBinary(Narrow(piece)));
  return values;
}

void AttrSelect::SetValueAsBoolAggrs(const CString& typeName, const std::vector<bool>& values) {
  // True and false are written as .T. and .F., so the pair true, false under NAME becomes
  // NAME((.T.,.F.)).
  const std::string text = ListText(typeName, values, [](bool v) { return std::string(v ? ".T." : ".F."); });
  m_impSelect->WriteWithUndo(text, nullptr, L"SetValueAsBoolAggrs");
  m_impSelect->NotifyWritten();
}

void AttrSelect::SetValueAsIntAggrs(const CString& typeName, const std::vector<int>& values) {
  const std::string text = ListText(typeName, values, [](int v) { return std::to_string(v); });
  m_impSelect->WriteWithUndo(text, nullptr, L"SetValueAsIntAggrs");
  m_impSelect->NotifyWritten();
}

void AttrSelect::SetValueAsLogicalAggrs(const CString& typeName, const std::vector<GE3D::LOGICAL>& values) {
  // Only false, true and unknown may stand in the list; LOGICAL_UNSET trips the assertion. The
  // whole vector is checked before any text is built.
  for (const GE3D::LOGICAL v : values) {
    if (v != GE3D::LOGICAL_FALSE && v != GE3D::LOGICAL_TRUE && v != GE3D::LOGICAL_UNKNOWN) GE3D_ASSERT_FALSE();
  }
  const std::string text = ListText(typeName, values, [](GE3D::LOGICAL v) { return __LogicalToText(v); });
  m_impSelect->WriteWithUndo(text, nullptr, L"SetValueAsLogicalAggrs");
  m_impSelect->NotifyWritten();
}

void AttrSelect::SetValueAsRealAggrs(const CString& typeName, const std::vector<double>& values) {
  // All values are checked before the first one is turned into text, so a bad value late in the
  // list cannot lead to a partial write.
  for (const double v : values) CheckFiniteReal(v, m_impSelect->m_name);
  const std::string text = ListText(typeName, values, [](double v) { return Narrow(RealToStr(v)); });
  m_impSelect->WriteWithUndo(text, nullptr, L"SetValueAsRealAggrs");
  m_impSelect->NotifyWritten();
}

void AttrSelect::SetValueAsStrAggrs(const CString& typeName, const std::vector<CString>& values) {
  // Each string is encoded before its quotes are added, so the quotes that delimit it are not
  // touched by the encoding.
  const std::string text =
      ListText(typeName, values, [](const CString& v) { return "'" + LibStepcodeCommon::EncodeStepString(v) + "'"; });
  m_impSelect->WriteWithUndo(text, nullptr, L"SetValueAsStrAggrs");
  m_impSelect->NotifyWritten();
}

void AttrSelect::SetValueAsEnumAggrs(const CString& typeName, const std::vector<CString>& values) {
  const std::string text = ListText(typeName, values, [](const CString& v) {
    CString upper = v;
    upper.MakeUpper();
    return "." + Narrow(upper) + ".";
  });
  m_impSelect->WriteWithUndo(text, nullptr, L"SetValueAsEnumAggrs");
  m_impSelect->NotifyWritten();
}

void AttrSelect::SetValueAsBinaryAggrs(const CString& typeName, std::vector<std::vector<std::uint8_t>> values) {
  const std::string text =
      ListText(typeName, values, [](const std::vector<std::uint8_t>& v) { return BinaryToStepText(v); });
  m_impSelect->WriteWithUndo(text, nullptr, L"SetValueAsBinaryAggrs");
  m_impSelect->NotifyWritten();
}

void AttrSelect::SetValueAsInstAggrs(std::vector<Instance*> values) {
  Imp* imp = m_impSelect;
  // The ids are gathered first and formatted afterwards, so a failed look-up stops the call before
  // the attribute or its undo unit is touched.
  std::vector<std::int64_t> ids;
  for (Instance* value : values) {
    GE3D_ASSERT(imp->m_inst);
    const SDAI_Application_instance* target = imp->m_inst->AttrOwnerIF_GetSdaiInstance(value);
    GE3D_ASSERT(target);
    ids.push_back(target->StepFileId());
  }
  // References carry no type name, so ids 12 and 15 become ((#12,#15)). As in SetValueAsInst, the
  // instance manager is needed to resolve them.
  const std::string text = ListText(CString(), ids, [](std::int64_t id) { return "#" + std::to_string(id); });
  imp->WriteWithUndo(text, imp->GetInstMgr(), L"SetValueAsInstAggrs");
  imp->NotifyWritten();
}

void AttrSelect::SetValue(const CString& typeName, const CString& valueText) {
  m_impSelect->SetValue(typeName, valueText);
}

std::string AttrSelect::GetValueText() const { return m_impSelect->GetValueText(); }

// ---- implementation of an attribute

bool AttrSelect::Imp::IsNull() const {
  GE3D_ASSERT(m_stepAttr);
  return m_stepAttr->is_null();
}

// Without an owning instance there is no manager, and null is handed on to StrToVal and to the
// undo unit.
InstMgr* AttrSelect::Imp::GetInstMgr() const { return m_inst != nullptr ? m_inst->AttrOwnerIF_GetInstMgr() : nullptr; }

UTIL::UndoUnit* AttrSelect::Imp::MakeUndoUnit() {
  // No undo manager means nothing is recorded; callers must therefore accept a null unit.
  // Otherwise the unit copies the present text, so it has to be made before the change, and the
  // caller owns it until AddUndoUnit takes it.
  if (m_undoMgr == nullptr) return nullptr;
  return new UndoUnitModSTEPattributeSelect(m_stepAttr, m_stepAttr->asStr(), GetInstMgr());
}

void AttrSelect::Imp::RecordUndo() {
  if (UTIL::UndoUnit* unit = MakeUndoUnit()) AddUndoUnit(unit);
}

SDAI_Select* AttrSelect::Imp::GetSelect() const { return m_stepAttr->Select(); }

Severity AttrSelect::Imp::WriteText(const std::string& text, InstMgr* instances) {
  return m_stepAttr->StrToVal(text.c_str(), instances, 0);
}

void AttrSelect::Imp::WriteWithUndo(const std::string& text, InstMgr* instances, const wchar_t* function) {
  // The unit is made before the write to catch the old text, but is added only after the severity
  // check. If that check throws, unique_ptr deletes the unit and no undo step is left behind.
  std::unique_ptr<UTIL::UndoUnit> unit(MakeUndoUnit());
  const Severity sel = WriteText(text, instances);
  AssertSeverity(sel == SEVERITY_NULL, L"sel == SEVERITY_NULL", function);
  if (unit != nullptr) AddUndoUnit(unit.release());
}

void AttrSelect::Imp::SetValue(const CString& typeName, const CString& valueText) {
  CString text;
  // The type name picks the member of the select, for example NAME(2.5). The value text must
  // already be in STEP form, since nothing is quoted or encoded here.
  text.Format(L"%s(%s)", typeName.GetString(), valueText.GetString());
  WriteWithUndo(Narrow(text), nullptr, L"SetValue");
  NotifyChanged();
}

std::string AttrSelect::Imp::GetValueText() const { return m_stepAttr->asStr(); }

ATTRTYPE AttrSelect::Imp::GetCurrentSelectType() const {
  // Without a select there is no kind to report, which is expressed as ATTRTYPE_END.
  const SDAI_Select* select = GetSelect();
  return select != nullptr ? ConvPrimitiveType(select->ValueType()) : ATTRTYPE_END;
}

void AttrSelect::Imp::UndoUnitModSTEPattributeSelect::Undo() {
  // The current text is saved before the old one is put back, and then takes its place in the
  // unit. With A stored and B current, the attribute returns to A and the unit holds B, so running
  // it again restores B.
  std::string current = m_attr->asStr();
  m_attr->StrToVal(m_text.c_str(), m_instances, 0);
  m_text = std::move(current);
}

// ---- element variant

AttrSelectNode::AttrSelectNode(STEPattribute* aggrAttr, AttrOwnerIF* owner, Attr::Imp* aggr, SelectNode* node)
    : AttrSelect::Imp(aggrAttr, owner), m_aggr(aggr), m_node(node) {}

bool AttrSelectNode::IsNull() const { return _IsNull(m_node); }

SingleLinkNode* AttrSelectNode::GetNode() const { return m_node; }

UTIL::UndoUnit* AttrSelectNode::MakeUndoUnit() {
  // An element is recorded by a unit on its node, not by the text of an attribute, so undo acts on
  // this element alone.
  if (m_undoMgr == nullptr) return nullptr;
  return new UndoUnitModAttrNode2<SelectNode>(m_node);
}

void AttrSelectNode::RecordUndo() {
  if (UTIL::UndoUnit* unit = MakeUndoUnit()) AddUndoUnit(unit);
}

SDAI_Select* AttrSelectNode::GetSelect() const { return m_node->node; }

Severity AttrSelectNode::WriteText(const std::string& text, InstMgr* instances) {
  // StrToVal needs somewhere to put its messages, but this descriptor is dropped on return; only
  // the severity goes back to WriteWithUndo.
  ErrorDescriptor err(SEVERITY_NULL);
  return m_node->StrToVal(text.c_str(), &err, instances, 0);
}

void AttrSelectNode::SetValue(const CString& typeName, const CString& valueText) {
  CString text;
  text.Format(L"%s(%s)", typeName.GetString(), valueText.GetString());
  // The shared WriteWithUndo picks up this class's own MakeUndoUnit and WriteText, so both the
  // undo unit and the write concern the node.
  WriteWithUndo(Narrow(text), nullptr, L"SetValue");
}

// A node may have no select yet; its text is then empty, and the kind below is ATTRTYPE_END.
std::string AttrSelectNode::GetValueText() const { return m_node->node != nullptr ? m_node->node->asStr() : ""; }

ATTRTYPE AttrSelectNode::GetCurrentSelectType() const {
  return m_node->node != nullptr ? ConvPrimitiveType(m_node->node->ValueType()) : ATTRTYPE_END;
}

ATTRTYPE AttrSelectNode::GetCurrentSelectTypeChecked() const {
  // GetCurrentSelectType answers ATTRTYPE_END for a node without a select; this variant runs the
  // null check before asking.
  Attr::CheckNotNull(this);
  return GetCurrentSelectType();
}

}  // namespace STPIF

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#pragma GCC diagnostic pop
#endif
