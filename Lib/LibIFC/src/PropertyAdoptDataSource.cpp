// Edited property values written back into the STEP model, and the text of a grid value.
#include "LibIFC/PropertyAdoptDataSource.h"

#include <cmath>
#include <deque>
#include <string>

#include "ErrorMessage.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Base/Exception.h"
#include "Lib3d/Ge3d/Logical.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibIFC/VariantText.h"
#include "LibPlatform/ComError.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/SelectText.h"
#include "LibStepcode/WriteCheck.h"

namespace LIBIFC {

CString ConvVariantAsStr(const VARIANT& value) {
  VARIANT text;
  const HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR);
  if (FAILED(hr)) throw PLATFORM::ComError(hr);
  if (text.bstrVal == nullptr) return CString();
  return CString(text.bstrVal, static_cast<int>(SysStringLen(text.bstrVal)));
}

namespace {

using STPIF::ATTRTYPE;
using STPIF::Instance;

// What a property's data pointer holds when the STEP layer made the tree: the wrapper of an instance or of an
// attribute, whose STEP-layer root is the start of the object.
STPIF::OBJECT* StepObjectOf(const PSET::Property* p) { return static_cast<STPIF::OBJECT*>(p->m_pData); }

// The instance a property's data stands for: the instance itself, or the one an instance-valued attribute or a
// select holding an instance refers to.
Instance* InstanceOf(const PSET::Property* p) {
  STPIF::OBJECT* data = StepObjectOf(p);
  if (data == nullptr) return nullptr;
  if (auto* instance = dynamic_cast<Instance*>(data)) return instance;
  if (auto* reference = dynamic_cast<STPIF::AttrInst*>(data))
    return reference->IsNull() ? nullptr : reference->GetValue();
  if (auto* select = dynamic_cast<STPIF::AttrSelect*>(data)) {
    if (!select->IsNull() && select->GetCurrentSelectType() == STPIF::ATTRTYPE_INST) return select->GetValueAsInst();
  }
  return nullptr;
}

Instance* TargetOf(const PSET::Property* p) {
  for (const PSET::Property* at = p; at != nullptr; at = at->m_pParent) {
    if (Instance* instance = InstanceOf(at)) return instance;
  }
  return nullptr;
}

// The attribute a property writes: its name up to a "(" (a name with a type or an index in parentheses); the
// value of a single property is its NominalValue.
CString AttributeName(const PSET::Property* p) {
  const auto* instance = dynamic_cast<Instance*>(StepObjectOf(p));
  if (instance != nullptr && instance->IsDerivedFrom(L"IfcPropertySingleValue")) return L"NominalValue";
  const int open = p->m_name.Find(L'(');
  if (open >= 0 && p->m_name.Find(L'(', open + 1) < 0) return p->m_name.Left(open);
  return p->m_name;
}

enum class Kind { kBool, kEnum, kInt, kLogical, kReal, kStr, kUInt, kColor, kDateTime, kOther };

Kind KindOf(const PSET::Property* p) {
  if (dynamic_cast<const PSET::PropertyBool*>(p) != nullptr) return Kind::kBool;
  if (dynamic_cast<const PSET::PropertyEnum*>(p) != nullptr) return Kind::kEnum;
  if (dynamic_cast<const PSET::PropertyInt*>(p) != nullptr) return Kind::kInt;
  if (dynamic_cast<const PSET::PropertyLogical*>(p) != nullptr) return Kind::kLogical;
  if (dynamic_cast<const PSET::PropertyReal*>(p) != nullptr) return Kind::kReal;
  if (dynamic_cast<const PSET::PropertyStr*>(p) != nullptr) return Kind::kStr;
  if (dynamic_cast<const PSET::PropertyUInt*>(p) != nullptr) return Kind::kUInt;
  if (dynamic_cast<const PSET::PropertyColor*>(p) != nullptr) return Kind::kColor;
  if (dynamic_cast<const PSET::PropertyDateTime*>(p) != nullptr) return Kind::kDateTime;
  return Kind::kOther;
}

bool IsIntegerKind(Kind kind) {
  return kind == Kind::kInt || kind == Kind::kUInt || kind == Kind::kColor || kind == Kind::kDateTime;
}

bool IsOneOf(const CString& lower, std::initializer_list<const wchar_t*> words) {
  for (const wchar_t* word : words) {
    if (lower == word) return true;
  }
  return false;
}

bool ToBool(const VARIANT& value) {
  CString text = ConvVariantAsStr(value);
  text.Trim();
  text.MakeLower();
  if (IsOneOf(text, {L"yes", L"true", L"on", L"1", L"-1"})) return true;
  if (IsOneOf(text, {L"no", L"false", L"off", L"0"})) return false;
  CString message;
  message.Format(L"\"%s\" is no yes/no value (yes, true, on, 1, -1 or no, false, off, 0); nothing was written.",
                 ConvVariantAsStr(value).GetString());
  throw GE3D::Exception(message);
}

GE3D::LOGICAL ToLogical(const VARIANT& value) {
  CString text = ConvVariantAsStr(value);
  text.MakeLower();
  if (text == L"true") return GE3D::LOGICAL_TRUE;
  if (text == L"false") return GE3D::LOGICAL_FALSE;
  if (text == L"unset") return GE3D::LOGICAL_UNSET;
  return GE3D::LOGICAL_UNKNOWN;
}

// The text inside parentheses, as the typed select values hold their numbers: the STEP layer reads the leading
// number of that in the C locale, as the C library's text-to-number functions read the text.
std::string Parenthesised(const VARIANT& value) {
  // Appended in place: GCC 12 reports a false overlap (-Wrestrict) for a chain of std::string + in an optimised
  // build.
  std::string text(1, '(');
  text += CStringA(ConvVariantAsStr(value)).GetString();
  text += ')';
  return text;
}

int ToInt(const VARIANT& value) {
  if (value.vt == VT_BSTR) return STPIF::__GetValueAsInt(Parenthesised(value));
  VARIANT converted;
  const HRESULT hr = VariantChangeType(&converted, &value, 0, VT_I4);
  if (FAILED(hr)) throw PLATFORM::ComError(hr);
  return converted.lVal;
}

double ToReal(const VARIANT& value) {
  double real = 0.0;
  if (value.vt == VT_BSTR) {
    real = STPIF::__GetValueAsReal(Parenthesised(value));
  } else {
    VARIANT converted;
    const HRESULT hr = VariantChangeType(&converted, &value, 0, VT_R8);
    if (FAILED(hr)) throw PLATFORM::ComError(hr);
    real = converted.dblVal;
  }
  // A file cannot hold an infinite or undefined number.
  if (!std::isfinite(real)) throw GE3D::Exception(L"The value is not a finite number; nothing was written.");
  return real;
}

CString IntText(int value) {
  CString text;
  text.Format(L"%d", value);
  return text;
}

// Writes an element of an aggregate whose elements are selects: the element keeps the type it holds.
void WriteSelectElement(STPIF::AttrAggr* aggr, std::size_t i, const CString& valueText) {
  STPIF::AttrAggr::Imp* imp = aggr->GetAggrImp();
  auto* element = dynamic_cast<STPIF::AttrSelect*>(aggr->GetAttrs()[i]);
  GE3D_ASSERT(element);
  // Through the element's wrapper, which records the undo unit of the element; the notice names the aggregate.
  element->SetValue(imp->GetCurrentSelectTypeString(i), valueText);
  imp->NotifyAggrChanged();
}

void WriteElement(const PSET::Property* p, Kind kind, const VARIANT& value) {
  auto* aggr = dynamic_cast<STPIF::AttrAggr*>(StepObjectOf(p->m_pParent));
  GE3D_ASSERT(aggr);
  const std::vector<STPIF::Attr*> elements = aggr->GetAttrs();
  // The element the property was made from; the position among the set's children when it is not found.
  std::size_t i = 0;
  while (i < elements.size() && elements[i] != StepObjectOf(p)) ++i;
  if (i == elements.size()) {
    const std::vector<PSET::Property*>& children = p->m_pParent->GetProperties();
    i = 0;
    while (i < children.size() && children[i] != p) ++i;
  }
  GE3D_ASSERT(i < elements.size());
  STPIF::AttrAggr::Imp* imp = aggr->GetAggrImp();
  const bool sel = imp->GetValueType(i) == STPIF::ATTRTYPE_SELECT;
  switch (kind) {
    case Kind::kBool: {
      const bool flag = ToBool(value);
      if (sel) {
        WriteSelectElement(aggr, i, flag ? L".T." : L".F.");
      } else {
        imp->SetValueAsInt(i, flag ? 1 : 0);
      }
      return;
    }
    case Kind::kInt:
    case Kind::kUInt:
    case Kind::kColor:
    case Kind::kDateTime: {
      const int number = ToInt(value);
      if (sel) {
        WriteSelectElement(aggr, i, IntText(number));
      } else {
        imp->SetValueAsInt(i, number);
      }
      return;
    }
    case Kind::kReal: {
      const double real = ToReal(value);
      if (sel) {
        WriteSelectElement(aggr, i, STPIF::RealToStr(real));
      } else {
        imp->SetValueAsReal(i, real);
      }
      return;
    }
    case Kind::kStr: {
      const CString text = ConvVariantAsStr(value);
      if (!sel) {
        imp->SetValueAsStr(i, text);
      } else if (imp->GetCurrentSelectType(i) == STPIF::ATTRTYPE_ENUM) {
        CString item = text;
        item.MakeUpper();
        WriteSelectElement(aggr, i, L"." + item + L".");
      } else {
        WriteSelectElement(aggr, i, L"'" + CString(STPIF::LibStepcodeCommon::EncodeStepString(text).c_str()) + L"'");
      }
      return;
    }
    default:
      GE3D_ASSERT_FALSE();
  }
}

// The type name a select holds now, which a new value keeps. An unset select has none to keep.
CString SelectTypeOf(STPIF::AttrSelect* select, const Instance* target) {
  if (select->IsNull()) {
    CString message;
    message.Format(L"The attribute \"%s\" is unset, so the type of a new value is not known; nothing was written.",
                   select->GetName().GetString());
    throw GE3D::Exception(FormatErrorMessage(message, target));
  }
  return STPIF::GetSelectTypeName(select->GetValueText());
}

void WriteAttribute(Instance* target, const CString& name, Kind kind, const VARIANT& value) {
  STPIF::Attr* attr = target->GetAttr(name);
  if (attr == nullptr) {
    CString message;
    message.Format(L"The instance has no attribute \"%s\"; nothing was written.", name.GetString());
    throw GE3D::Exception(FormatErrorMessage(message, target));
  }
  const ATTRTYPE type = attr->GetType();
  auto* select = type == STPIF::ATTRTYPE_SELECT ? static_cast<STPIF::AttrSelect*>(attr) : nullptr;
  if (kind == Kind::kBool) {
    const bool flag = ToBool(value);
    if (type == STPIF::ATTRTYPE_BOOL) return target->SetBool(name, flag);
    if (type != STPIF::ATTRTYPE_SELECT) GE3D_ASSERT_FALSE();
    return select->SetValue(SelectTypeOf(select, target), flag ? L".T." : L".F.");
  }
  if (kind == Kind::kLogical) {
    const GE3D::LOGICAL logical = ToLogical(value);
    if (type == STPIF::ATTRTYPE_LOGICAL) return target->SetLogical(name, logical);
    if (type != STPIF::ATTRTYPE_SELECT) GE3D_ASSERT_FALSE();
    return select->SetValueAsLogical(SelectTypeOf(select, target), logical);
  }
  if (IsIntegerKind(kind)) {
    const int number = ToInt(value);
    if (type == STPIF::ATTRTYPE_INT) return target->SetInt(name, number);
    if (type != STPIF::ATTRTYPE_SELECT) GE3D_ASSERT_FALSE();
    return select->SetValue(SelectTypeOf(select, target), IntText(number));
  }
  if (kind == Kind::kReal) {
    const double real = ToReal(value);
    if (type == STPIF::ATTRTYPE_REAL) return target->SetReal(name, real);
    if (type != STPIF::ATTRTYPE_SELECT) GE3D_ASSERT_FALSE();
    return select->SetValueAsReal(SelectTypeOf(select, target), real);
  }
  if (kind == Kind::kStr || kind == Kind::kEnum) {
    const CString text = ConvVariantAsStr(value);
    if (type == STPIF::ATTRTYPE_STR) return target->SetStr(name, text);
    if (type == STPIF::ATTRTYPE_ENUM) return target->SetEnum(name, text);
    if (type != STPIF::ATTRTYPE_SELECT) GE3D_ASSERT_FALSE();
    const CString typeName = SelectTypeOf(select, target);
    const ATTRTYPE held = select->GetCurrentSelectType();
    if (held == STPIF::ATTRTYPE_STR) return select->SetValueAsStr(typeName, text);
    if (held == STPIF::ATTRTYPE_ENUM) return select->SetValueAsEnum(typeName, text);
    GE3D_ASSERT_FALSE();
  }
  GE3D_ASSERT_FALSE();
}

}  // namespace

PropertyAdoptDataSource::PropertyAdoptDataSource(Imp* imp) : m_imp(imp) { GE3D_ASSERT(imp); }

PropertyAdoptDataSource::~PropertyAdoptDataSource() = default;

PropertyAdoptDataSource::Imp::~Imp() = default;

void PropertyAdoptDataSource::Imp::Check(const std::vector<PropertyEdit>& edits) const {
  // The edits of one Apply are checked together: against each other as well as against the model.
  std::vector<STPIF::AttributeWrite> writes;
  std::deque<CString> texts;  // the texts the proposals view, kept in place while they are checked
  for (const auto& [value, p] : edits) {
    if (p == nullptr) continue;
    const Kind kind = KindOf(p);
    const bool number = IsIntegerKind(kind) || kind == Kind::kReal;
    if (kind != Kind::kStr && !number) continue;
    STPIF::Attr* attr = nullptr;
    if (dynamic_cast<const PSET::PropertyAggr*>(p->m_pParent) != nullptr) {
      attr = dynamic_cast<STPIF::Attr*>(StepObjectOf(p));  // the element's own wrapper
    } else if (Instance* target = TargetOf(p)) {
      attr = target->GetAttr(AttributeName(p));
    }
    if (attr == nullptr) continue;
    // A select keeps the type it holds: the value is checked as that type.
    texts.emplace_back();
    CString& typed = texts.back();
    if (attr->GetType() == STPIF::ATTRTYPE_SELECT) {
      auto* select = static_cast<STPIF::AttrSelect*>(attr);
      if (select->IsNull()) continue;
      typed = STPIF::GetSelectTypeName(select->GetValueText());
    } else if (attr->GetType() != (kind == Kind::kStr    ? STPIF::ATTRTYPE_STR
                                   : kind == Kind::kReal ? STPIF::ATTRTYPE_REAL
                                                         : STPIF::ATTRTYPE_INT)) {
      continue;
    }
    if (kind == Kind::kStr) {
      texts.push_back(ConvVariantAsStr(value));
      writes.push_back({attr, STPIF::ProposedWrite::Text(texts.back().View(), typed.View())});
    } else if (kind == Kind::kReal) {
      writes.push_back({attr, STPIF::ProposedWrite::Real(ToReal(value), typed.View())});
    } else {
      writes.push_back({attr, STPIF::ProposedWrite::Integer(ToInt(value), typed.View())});
    }
  }
  STPIF::CheckWrites(writes);
}

void PropertyAdoptDataSource::Imp::Execute(std::vector<PropertyEdit> edits) {
  Check(edits);
  for (const auto& [value, p] : edits) {
    GE3D_ASSERT(p);
    const CString name = AttributeName(p);
    Instance* inst = TargetOf(p);
    GE3D_ASSERT(inst);
    const Kind kind = KindOf(p);
    if (dynamic_cast<const PSET::PropertyAggr*>(p->m_pParent) != nullptr) {
      WriteElement(p, kind, value);
    } else {
      WriteAttribute(inst, name, kind, value);
    }
  }
}

}  // namespace LIBIFC
