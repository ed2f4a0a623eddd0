// The schema's answer to a value about to be written into an attribute.
#include "LibStepcode/WriteCheck.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/ParallelFor.h"
#include "LibSdai/AggrTypeDescriptor.h"
#include "LibSdai/AttrDescriptor.h"
#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPattribute.h"
#include "LibSdai/SelectTypeDescriptor.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrNode.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace STPIF {

namespace {

CString Widen(const std::string& text) { return CString(text.c_str()); }

// The name a type is known by in the schema's own spelling ("IfcDirection"); the definition of an anonymous list.
CString TypeName(const TypeDescriptor* type) {
  if (type == nullptr) return L"an unknown type";
  if (!type->OriginalName().empty()) return Widen(type->OriginalName());
  if (!type->Name().empty()) return Widen(type->Name());
  return Widen(type->Description());
}

CString EntityNameOf(const Instance& instance) {
  const SDAI_Application_instance* sdai = instance.GetSdaiInstance();
  return sdai != nullptr && sdai->eDesc != nullptr ? TypeName(sdai->eDesc) : instance.GetEntName();
}

// "#12 (IfcOwnerHistory)".
CString InstanceText(const Instance& instance) {
  CString text;
  text.Format(L"#%lld (%s)", static_cast<long long>(instance.GetId()), EntityNameOf(instance).GetString());
  return text;
}

// What the write is about, for an attribute or one element of a list, and the types that decide.
struct Target {
  const AttrDescriptor* attribute = nullptr;
  const TypeDescriptor* declared = nullptr;  // the value's type: the attribute's, or the element type
  const AggrTypeDescriptor* list = nullptr;  // the list an element belongs to
  bool element = false;
  CString subject;  // "The attribute "GlobalId" of #20 (IfcWall)" or "An element of the attribute ..."
};

Target TargetOf(const Attr& attr) {
  Target target;
  const Attr::Imp* imp = attr.GetImp();
  if (imp == nullptr || imp->m_stepAttr == nullptr) return target;
  target.attribute = imp->m_stepAttr->getADesc();
  if (const auto* node = dynamic_cast<const AttrNodeA*>(imp)) {
    target.element = true;
    if (const auto* aggregate = dynamic_cast<const AttrAggr::Imp*>(node->GetAggregateImp())) {
      target.list = aggregate->AggregateTypeDescriptor();
      target.declared = aggregate->ElementTypeDescriptor();
    }
  } else {
    target.declared = target.attribute != nullptr ? target.attribute->DomainType() : nullptr;
  }
  CString owner;
  if (const Instance* instance = attr.GetInstance()) owner = L" of " + InstanceText(*instance);
  target.subject = (target.element ? CString(L"An element of the attribute \"") : CString(L"The attribute \"")) +
                   attr.GetName() + L"\"" + owner;
  return target;
}

CString Refusal(const Target& target, const CString& takes, const CString& given) {
  return target.subject + L" takes " + takes + L"; it was given " + given + L": nothing was written.";
}

// What an attribute of the type takes, said in a few words.
CString WhatItTakes(const TypeDescriptor* declared) {
  const TypeDescriptor* type = declared != nullptr ? declared->NonRefTypeDescriptor() : nullptr;
  if (type == nullptr) return L"a value";
  if (type->Kind() == SDAI::ValueKind::Entity) return L"an instance of " + TypeName(type);
  if (type->Kind() == SDAI::ValueKind::Select) {
    CString members;
    for (const EntityDescriptor* entity : static_cast<const SelectTypeDescriptor*>(type)->EntityElements()) {
      if (!members.IsEmpty()) members += L", ";
      members += TypeName(entity);
    }
    if (members.IsEmpty()) return L"a value of " + TypeName(declared);
    return L"a value of " + TypeName(declared) + L" (an instance of " + members + L", or a typed value)";
  }
  return L"a value of " + TypeName(declared);
}

CString UnsetRefusal(const Target& target) {
  const bool optional = target.element ? target.list != nullptr && target.list->OptionalElements()
                                       : target.attribute == nullptr || target.attribute->Optional();
  if (optional) return CString();
  return target.subject + L" is not optional: it takes " + WhatItTakes(target.declared) +
         L"; it was given none (an unset value): nothing was written.";
}

CString ReferenceRefusal(const Target& target, const Instance& reference) {
  // A deleted instance is not written: the file would hold an unset value where the reference stood.
  if (reference.IsDeleted())
    return Refusal(target, L"an instance of the model", InstanceText(reference) + L", which was deleted");
  const TypeDescriptor* type = target.declared != nullptr ? target.declared->NonRefTypeDescriptor() : nullptr;
  if (type == nullptr) return CString();
  const SDAI_Application_instance* sdai = reference.GetSdaiInstance();
  const EntityDescriptor* entity = sdai != nullptr ? sdai->eDesc : nullptr;
  bool fits = false;
  if (type->Kind() == SDAI::ValueKind::Entity) {
    fits = entity != nullptr && entity->IsSubtypeOf(static_cast<const EntityDescriptor*>(type));
  } else if (type->Kind() == SDAI::ValueKind::Select) {
    fits = entity != nullptr && static_cast<const SelectTypeDescriptor*>(type)->CanHoldEntity(entity);
  } else {
    return Refusal(target, WhatItTakes(target.declared) + L", no instance", InstanceText(reference));
  }
  return fits ? CString() : Refusal(target, WhatItTakes(target.declared), InstanceText(reference));
}

CString CountRefusal(const Target& target, std::size_t count) {
  if (target.element || target.declared == nullptr) return CString();
  const TypeDescriptor* type = target.declared->NonRefTypeDescriptor();
  if (type == nullptr || !type->IsAggrType()) return CString();
  const auto* list = static_cast<const AggrTypeDescriptor*>(type);
  using BoundKind = AggrTypeDescriptor::BoundKind;
  const std::int64_t lower =
      list->Bound1Kind() == BoundKind::Constant && list->Bound1() > 0 ? list->Bound1() : std::int64_t{0};
  const std::int64_t upper =
      list->Bound2Kind() == BoundKind::Constant && list->Bound2() >= 0 ? list->Bound2() : std::int64_t{-1};
  const auto given = static_cast<std::int64_t>(count);
  if (given >= lower && (upper < 0 || given <= upper)) return CString();
  CString takes;
  if (upper < 0) {
    takes.Format(L"at least %lld element%s", static_cast<long long>(lower), lower == 1 ? L"" : L"s");
  } else if (lower == upper) {
    takes.Format(L"exactly %lld element%s", static_cast<long long>(lower), lower == 1 ? L"" : L"s");
  } else {
    takes.Format(L"%lld to %lld elements", static_cast<long long>(lower), static_cast<long long>(upper));
  }
  CString had;
  had.Format(L"%lld", static_cast<long long>(given));
  return Refusal(target, takes, had);
}

// The characters of the compressed form of a GUID.
bool IsGuidCharacter(wchar_t c) {
  return (c >= L'0' && c <= L'9') || (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || c == L'_' || c == L'$';
}

CString Quoted(std::wstring_view text) {
  CString shown = text.size() > 40 ? CString(text.substr(0, 40)) + L"..." : CString(text);
  return L"\"" + shown + L"\"";
}

CString TextRefusal(const Target& target, std::wstring_view text) {
  // The first width met on the way through the defined types, and whether one of them is the GUID's type.
  std::int32_t width = -1;
  bool fixed = false;
  bool guid = false;
  int steps = 0;
  for (const TypeDescriptor* type = target.declared; type != nullptr && !type->IsAggrType() && steps < 16;
       type = type->ReferentType(), ++steps) {
    if (type->CurrName("IfcGloballyUniqueId")) guid = true;
    if (width < 0 && type->Width() >= 0) {
      width = type->Width();
      fixed = type->FixedWidth();
    }
  }
  const auto length = static_cast<long long>(text.size());
  CString given;
  given.Format(L"%s (%lld character%s)", Quoted(text).GetString(), length, length == 1 ? L"" : L"s");
  if (width >= 0 && (fixed ? length != width : length > width)) {
    CString takes;
    takes.Format(L"a text of %s %d characters (%s)", fixed ? L"exactly" : L"at most", static_cast<int>(width),
                 TypeName(target.declared).GetString());
    return Refusal(target, takes, given);
  }
  if (guid) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (IsGuidCharacter(text[i])) continue;
      CString bad;
      bad.Format(L"%s, whose character %d ('%c') is none of them", Quoted(text).GetString(), static_cast<int>(i + 1),
                 text[i]);
      return Refusal(target, L"only the characters 0-9, A-Z, a-z, _ and $ (" + TypeName(target.declared) + L")", bad);
    }
  }
  return CString();
}

// A GlobalId an edit writes: the instance that is given it, the attribute and the text.
struct GlobalIdWrite {
  const Instance* holder = nullptr;
  const Target* target = nullptr;
  std::wstring_view text;
};

// For each text, the first instance of the model in model order, not deleted and none of the excluded ones, whose
// attribute of the same descriptor (at the same place) holds it; null when none. One pass over the model's
// instances, comparing the stored texts.
std::vector<const SDAI_Application_instance*> HoldersOfTexts(
    const STPHelper& model, const AttrDescriptor* attribute, int position, const std::vector<std::string>& texts,
    const std::vector<const SDAI_Application_instance*>& excluded) {
  std::vector<const SDAI_Application_instance*> holders(texts.size(), nullptr);
  const STPInstMgr* instances = model.GetDataInstMgr();
  if (instances == nullptr || texts.empty()) return holders;
  // The instances in blocks, each read on one of several threads (a model of millions of instances reads in a
  // fraction of a second); the first holder in model order is named.
  const std::span<SDAI_Application_instance* const> all = instances->GetSdaiInstMgr().Instances();
  constexpr std::size_t kBlock = 1 << 14;
  const std::size_t blocks = (all.size() + kBlock - 1) / kBlock;
  std::vector<const SDAI_Application_instance*> found(blocks * texts.size(), nullptr);
  PLATFORM::ParallelFor(blocks, [&](std::size_t block) {
    const std::size_t end = std::min(all.size(), (block + 1) * kBlock);
    for (std::size_t i = block * kBlock; i < end; ++i) {
      const SDAI_Application_instance* other = all[i];
      if (other == nullptr || other->IsDeleted() || other->attributes.list_length() <= position) continue;
      const STEPattribute& value = other->attributes[position];
      if (value.getADesc() != attribute || value.is_null()) continue;
      // The stored form of a text is its exchange-file form, between quotes; a GlobalId's characters need no escape.
      const SDAI_String* stored = value.String();
      if (stored == nullptr) continue;
      const std::string_view form = stored->View();
      for (std::size_t t = 0; t < texts.size(); ++t) {
        const std::string& text = texts[t];
        if (found[block * texts.size() + t] != nullptr || form.size() != text.size() + 2 || form.front() != '\'' ||
            form.compare(1, text.size(), text) != 0)
          continue;
        if (std::find(excluded.begin(), excluded.end(), other) != excluded.end()) continue;
        found[block * texts.size() + t] = other;
      }
    }
  });
  for (std::size_t t = 0; t < texts.size(); ++t) {
    for (std::size_t block = 0; block < blocks && holders[t] == nullptr; ++block)
      holders[t] = found[block * texts.size() + t];
  }
  return holders;
}

CString GlobalIdTaken(const GlobalIdWrite& write, const CString& by) {
  CString given;
  given.Format(L"%s, which %s", Quoted(write.text).GetString(), by.GetString());
  return Refusal(*write.target, L"a GlobalId that no other instance of the model holds", given);
}

// The GlobalIds of one edit against each other, then against the instances of the model whose GlobalIds the edit
// leaves as they are.
CString GlobalIdsRefusal(const std::vector<GlobalIdWrite>& writes) {
  for (std::size_t i = 0; i < writes.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (writes[j].holder != writes[i].holder && writes[j].text == writes[i].text)
        return GlobalIdTaken(writes[i], L"the same edit gives " + InstanceText(*writes[j].holder));
    }
  }
  // Grouped by model and attribute (every GlobalId is IfcRoot's: one group in practice).
  std::vector<bool> done(writes.size(), false);
  for (std::size_t first = 0; first < writes.size(); ++first) {
    if (done[first]) continue;
    const SDAI_Application_instance* own = writes[first].holder->GetSdaiInstance();
    const STPHelper* model = writes[first].holder->GetSTPHelper();
    const AttrDescriptor* attribute = writes[first].target->attribute;
    int position = -1;
    for (int i = 0; own != nullptr && i < own->attributes.list_length(); ++i) {
      if (own->attributes[i].getADesc() == attribute) position = i;
    }
    std::vector<std::size_t> group;
    std::vector<const SDAI_Application_instance*> excluded;
    for (std::size_t k = first; k < writes.size(); ++k) {
      if (done[k] || writes[k].holder->GetSTPHelper() != model || writes[k].target->attribute != attribute) continue;
      done[k] = true;
      group.push_back(k);
      excluded.push_back(writes[k].holder->GetSdaiInstance());
    }
    if (model == nullptr || position < 0) continue;
    std::vector<std::string> texts;
    std::vector<std::size_t> asked;
    for (const std::size_t k : group) {
      std::string narrow;
      bool ascii = true;
      for (const wchar_t c : writes[k].text) {
        ascii = ascii && c <= 0x7f;
        narrow += static_cast<char>(c);
      }
      if (!ascii) continue;  // a GlobalId holds ASCII characters only: no other instance holds this one
      texts.push_back(std::move(narrow));
      asked.push_back(k);
    }
    const std::vector<const SDAI_Application_instance*> holders =
        HoldersOfTexts(*model, attribute, position, texts, excluded);
    for (std::size_t t = 0; t < asked.size(); ++t) {
      const SDAI_Application_instance* other = holders[t];
      if (other == nullptr) continue;
      CString by;
      by.Format(L"#%lld (%s) holds", static_cast<long long>(other->StepFileId()), TypeName(other->eDesc).GetString());
      return GlobalIdTaken(writes[asked[t]], by);
    }
  }
  return CString();
}

// The type a value is written as: for a select, the member of that name (through nested selects too), when the
// select has one; otherwise the declared type.
const TypeDescriptor* MemberNamed(const TypeDescriptor* type, const std::string& name, int depth) {
  if (type == nullptr || depth > 8) return nullptr;
  if (type->CurrName(name)) return type;
  const TypeDescriptor* resolved = type->NonRefTypeDescriptor();
  if (resolved == nullptr || resolved->Kind() != SDAI::ValueKind::Select) return nullptr;
  for (const TypeDescriptor* member : static_cast<const SelectTypeDescriptor*>(resolved)->Elements()) {
    if (const TypeDescriptor* found = MemberNamed(member, name, depth + 1)) return found;
  }
  return nullptr;
}

const TypeDescriptor* ValueType(const Target& target, std::wstring_view typeName) {
  if (typeName.empty() || target.declared == nullptr) return target.declared;
  std::string name;
  for (const wchar_t c : typeName) name += c < 0x80 ? static_cast<char>(c) : '?';
  const TypeDescriptor* member = MemberNamed(target.declared, name, 0);
  return member != nullptr ? member : target.declared;
}

CString NumberText(double value, bool integer) {
  CString text;
  if (integer) {
    text.Format(L"%lld", static_cast<long long>(value));
  } else {
    text.Format(L"%.15g", value);
  }
  return text;
}

// "SELF > 0", "0 < SELF <= 3".
CString RuleText(const TypeDescriptor::ValueRange& range, bool integer) {
  CString text;
  if (range.hasLower && range.hasUpper) {
    text = NumberText(range.lower, integer) + (range.lowerOpen ? L" < SELF " : L" <= SELF ") +
           (range.upperOpen ? L"< " : L"<= ") + NumberText(range.upper, integer);
  } else if (range.hasLower) {
    text = (range.lowerOpen ? CString(L"SELF > ") : CString(L"SELF >= ")) + NumberText(range.lower, integer);
  } else if (range.hasUpper) {
    text = (range.upperOpen ? CString(L"SELF < ") : CString(L"SELF <= ")) + NumberText(range.upper, integer);
  }
  return text;
}

CString NumberRefusal(const Target& target, const TypeDescriptor* type, double value, bool integer) {
  int steps = 0;
  for (const TypeDescriptor* defined = type; defined != nullptr && !defined->IsAggrType() && steps < 16;
       defined = defined->ReferentType(), ++steps) {
    for (const TypeDescriptor::ValueRange& range : defined->Ranges()) {
      if (range.Holds(value)) continue;
      CString takes = L"a value of " + TypeName(defined) + L" within its rule ";
      if (!range.label.empty()) takes += Widen(range.label) + L" ";
      takes += L"(" + RuleText(range, integer) + L")";
      return Refusal(target, takes,
                     std::isnan(value) ? CString(L"a value that is no number") : NumberText(value, integer));
    }
  }
  return CString();
}

// Whether the list's type keeps its elements distinct (a SET, or UNIQUE elements).
bool DistinctElements(const AggrTypeDescriptor* list) {
  return list != nullptr && (list->AggrKind() == SET_TYPE || list->UniqueElements());
}

CString TwiceRefusal(const Target& element, const Instance& reference) {
  return Refusal(element,
                 L"an instance the " +
                     CString(element.list->AggrKind() == SET_TYPE ? L"SET" : L"list of unique elements") +
                     L" does not hold yet",
                 InstanceText(reference) + L", which it would hold twice");
}

// The instances the list attribute (or the list an element belongs to) holds now.
std::vector<Instance*> HeldReferences(const Attr& attr) {
  std::vector<Instance*> held;
  const Attr::Imp* imp = attr.GetImp();
  // The list itself, or the list of the element.
  const AttrAggr::Imp* aggregate = dynamic_cast<const AttrAggr::Imp*>(imp);
  if (const auto* node = dynamic_cast<const AttrNodeA*>(imp); aggregate == nullptr && node != nullptr)
    aggregate = dynamic_cast<const AttrAggr::Imp*>(node->GetAggregateImp());
  if (aggregate != nullptr) aggregate->GetReferencedInstances(held);
  return held;
}

// The target of one element of a list attribute; the target itself when it is no list.
Target ElementOf(const Target& target) {
  const TypeDescriptor* type = target.declared != nullptr ? target.declared->NonRefTypeDescriptor() : nullptr;
  if (type == nullptr || !type->IsAggrType()) return target;
  Target element = target;
  element.element = true;
  element.list = static_cast<const AggrTypeDescriptor*>(type);
  element.declared = element.list->ElementType();
  element.subject = L"An element of the" + target.subject.Mid(3);
  return element;
}

// A value of a list of numbers or texts, as a SET compares it: numbers by value (31 and 31.0 are one), texts
// exactly (an enumeration's item without its dots).
struct ListValue {
  bool number = false;
  bool integer = false;
  double value = 0.0;
  std::wstring text;
  bool SameAs(const ListValue& other) const {
    return number == other.number && (number ? value == other.value : text == other.text);
  }
  CString Shown() const { return number ? NumberText(value, integer) : Quoted(text); }
};

ListValue ValueOf(const ProposedWrite& write) {
  ListValue value;
  value.number = write.kind == ProposedWrite::Kind::kNumber;
  value.integer = write.integer;
  value.value = write.number;
  if (!value.number) value.text = std::wstring(write.text);
  return value;
}

CString ValueTwiceRefusal(const Target& element, const ListValue& value) {
  return Refusal(element,
                 L"a value the " + CString(element.list->AggrKind() == SET_TYPE ? L"SET" : L"list of unique elements") +
                     L" does not hold yet",
                 value.Shown() + L", which it would hold twice");
}

// The values the live elements of the list hold, each with its element's wrapper; an unset element, and an element
// that is no number, text or enumeration item, holds none.
std::vector<std::pair<const Attr*, ListValue>> HeldValues(const AttrAggr::Imp& aggregate) {
  std::vector<std::pair<const Attr*, ListValue>> held;
  const std::vector<Attr*> elements = aggregate.GetAttrs();
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (elements[i] == nullptr || elements[i]->IsNull()) continue;
    ListValue value;
    switch (aggregate.GetValueType(i)) {
      case ATTRTYPE_INT:
        value.number = value.integer = true;
        value.value = aggregate.GetValueAsInt(i);
        break;
      case ATTRTYPE_REAL:
        value.number = true;
        value.value = aggregate.GetValueAsReal(i);
        break;
      case ATTRTYPE_STR:
        value.text = std::wstring(aggregate.GetValueAsStr(i).View());
        break;
      case ATTRTYPE_ENUM: {
        CString item = aggregate.GetValueAsEnum(i);
        if (item.GetLength() >= 2 && item[0] == L'.' && item[item.GetLength() - 1] == L'.')
          item = item.Mid(1, item.GetLength() - 2);
        value.text = std::wstring(item.View());
        break;
      }
      default:
        continue;
    }
    held.emplace_back(elements[i], std::move(value));
  }
  return held;
}

// The list an element belongs to; null for an attribute that is no element.
const AttrAggr::Imp* ListOfElement(const Attr& attr) {
  const auto* node = dynamic_cast<const AttrNodeA*>(attr.GetImp());
  return node != nullptr ? dynamic_cast<const AttrAggr::Imp*>(node->GetAggregateImp()) : nullptr;
}

// Whether the proposal is a GlobalId: its type (or the select's member it is written as) is IfcGloballyUniqueId.
bool IsGlobalIdText(const Target& target, const ProposedWrite& write) {
  if (write.kind != ProposedWrite::Kind::kText || target.element || target.attribute == nullptr ||
      target.attribute->Name() != "GlobalId")
    return false;
  int steps = 0;
  for (const TypeDescriptor* type = ValueType(target, write.typeName);
       type != nullptr && !type->IsAggrType() && steps < 16; type = type->ReferentType(), ++steps) {
    if (type->CurrName("IfcGloballyUniqueId")) return true;
  }
  return false;
}

// The rules a write keeps by itself: everything but the questions that read the model or the other writes (a
// GlobalId held elsewhere, a value a SET holds already).
CString AloneRefusal(const Attr& attr, const ProposedWrite& write, const Target& whole) {
  // A value proposed for a list attribute is one of its elements.
  const bool value = write.kind == ProposedWrite::Kind::kNumber || write.kind == ProposedWrite::Kind::kText;
  const Target target = value ? ElementOf(whole) : whole;
  switch (write.kind) {
    case ProposedWrite::Kind::kUnset:
      return UnsetRefusal(target);
    case ProposedWrite::Kind::kReference: {
      if (write.reference == nullptr) return UnsetRefusal(target);
      if (CString refused = ReferenceRefusal(target, *write.reference); !refused.IsEmpty()) return refused;
      // An element of a SET: the other elements do not hold the instance (the element itself may hold it).
      if (!target.element || !DistinctElements(target.list)) return CString();
      const std::vector<Instance*> held = HeldReferences(attr);
      auto times = std::count(held.begin(), held.end(), write.reference);
      const auto* own = dynamic_cast<const AttrInst*>(&attr);
      if (own != nullptr && own->GetValue() == write.reference) --times;
      return times > 0 ? TwiceRefusal(target, *write.reference) : CString();
    }
    case ProposedWrite::Kind::kText: {
      Target typed = target;
      typed.declared = ValueType(target, write.typeName);
      return TextRefusal(typed, write.text);
    }
    case ProposedWrite::Kind::kNumber:
      return NumberRefusal(target, ValueType(target, write.typeName), write.number, write.integer);
    case ProposedWrite::Kind::kCount:
      return CountRefusal(target, write.count);
    case ProposedWrite::Kind::kValues: {
      if (CString refused = CountRefusal(target, write.count); !refused.IsEmpty()) return refused;
      const Target element = ElementOf(target);
      if (element.list == nullptr || element.list == target.list) return CString();
      for (const ProposedWrite& one : write.values) {
        if (one.kind != ProposedWrite::Kind::kNumber && one.kind != ProposedWrite::Kind::kText) continue;
        if (CString refused = AloneRefusal(attr, one, target); !refused.IsEmpty()) return refused;
      }
      if (!DistinctElements(element.list)) return CString();
      // A SET holds each value once: among the new elements.
      std::vector<ListValue> seen;
      for (const ProposedWrite& one : write.values) {
        if (one.kind != ProposedWrite::Kind::kNumber && one.kind != ProposedWrite::Kind::kText) continue;
        ListValue value = ValueOf(one);
        for (const ListValue& before : seen) {
          if (before.SameAs(value)) return ValueTwiceRefusal(element, value);
        }
        seen.push_back(std::move(value));
      }
      return CString();
    }
    case ProposedWrite::Kind::kReferences: {
      if (CString refused = CountRefusal(target, write.count); !refused.IsEmpty()) return refused;
      const Target element = ElementOf(target);
      if (element.list == nullptr || element.list == target.list) return CString();
      for (const Instance* reference : write.references) {
        CString refused = reference != nullptr ? ReferenceRefusal(element, *reference) : UnsetRefusal(element);
        if (!refused.IsEmpty()) return refused;
      }
      if (!DistinctElements(element.list)) return CString();
      // A SET holds each instance once: among the new elements, and with those it keeps when they are appended.
      std::vector<const Instance*> seen;
      if (write.appended) {
        for (const Instance* held : HeldReferences(attr)) seen.push_back(held);
      }
      for (const Instance* reference : write.references) {
        if (reference == nullptr) continue;
        if (std::find(seen.begin(), seen.end(), reference) != seen.end()) return TwiceRefusal(element, *reference);
        seen.push_back(reference);
      }
      return CString();
    }
  }
  return CString();
}

// The elements of SETs (and lists of unique elements) of values that the writes give values, against each other and
// against the elements of their lists that they leave as they are.
CString ElementValuesRefusal(std::span<const AttributeWrite> writes, const std::vector<Target>& targets) {
  std::vector<const AttrAggr::Imp*> lists;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    const ProposedWrite::Kind kind = writes[i].write.kind;
    if (kind != ProposedWrite::Kind::kNumber && kind != ProposedWrite::Kind::kText) continue;
    if (!targets[i].element || !DistinctElements(targets[i].list)) continue;
    const AttrAggr::Imp* list = ListOfElement(*writes[i].attr);
    if (list != nullptr && std::find(lists.begin(), lists.end(), list) == lists.end()) lists.push_back(list);
  }
  for (const AttrAggr::Imp* list : lists) {
    // The list as the writes leave it: each element with its value and the write that gave it (or none).
    std::vector<std::pair<const Attr*, ListValue>> after = HeldValues(*list);
    std::vector<std::size_t> writer(after.size(), writes.size());
    for (std::size_t i = 0; i < writes.size(); ++i) {
      if (ListOfElement(*writes[i].attr) != list) continue;
      const ProposedWrite::Kind kind = writes[i].write.kind;
      if (kind != ProposedWrite::Kind::kNumber && kind != ProposedWrite::Kind::kText) continue;
      std::size_t at = 0;
      while (at < after.size() && after[at].first != writes[i].attr) ++at;
      if (at == after.size()) {
        after.emplace_back(writes[i].attr, ListValue());  // an unset element given a value
        writer.push_back(i);
      }
      after[at].second = ValueOf(writes[i].write);
      writer[at] = i;
    }
    for (std::size_t a = 0; a < after.size(); ++a) {
      for (std::size_t b = 0; b < after.size(); ++b) {
        if (a == b || !after[a].second.SameAs(after[b].second)) continue;
        // The element a write gave the value is refused (the later one when both were written).
        const std::size_t refused = writer[a] != writes.size() && (writer[b] == writes.size() || a > b) ? a : b;
        if (writer[refused] == writes.size()) continue;
        return ValueTwiceRefusal(targets[writer[refused]], after[refused].second);
      }
    }
  }
  return CString();
}

}  // namespace

CString WriteRefusal(std::span<const AttributeWrite> writes) {
  std::vector<Target> targets;
  targets.reserve(writes.size());
  // Each write by itself first.
  for (const AttributeWrite& one : writes) {
    targets.push_back(one.attr != nullptr ? TargetOf(*one.attr) : Target());
    if (one.attr == nullptr || targets.back().attribute == nullptr) continue;
    if (CString refused = AloneRefusal(*one.attr, one.write, targets.back()); !refused.IsEmpty()) return refused;
  }
  // The GlobalIds the writes give, each instance's last one.
  std::vector<GlobalIdWrite> globalIds;
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (writes[i].attr == nullptr || targets[i].attribute == nullptr) continue;
    const Instance* holder = writes[i].attr->GetInstance();
    if (holder == nullptr || !IsGlobalIdText(targets[i], writes[i].write)) continue;
    std::erase_if(globalIds, [&](const GlobalIdWrite& earlier) {
      return earlier.holder == holder && earlier.target->attribute == targets[i].attribute;
    });
    globalIds.push_back({holder, &targets[i], writes[i].write.text});
  }
  if (CString refused = GlobalIdsRefusal(globalIds); !refused.IsEmpty()) return refused;
  return ElementValuesRefusal(writes, targets);
}

CString WriteRefusal(const Attr& attr, const ProposedWrite& write) {
  const AttributeWrite one{&attr, write};
  return WriteRefusal(std::span<const AttributeWrite>(&one, 1));
}

void CheckWrite(const Attr& attr, const ProposedWrite& write) {
  const CString refused = WriteRefusal(attr, write);
  if (!refused.IsEmpty()) throw GE3D::Exception(refused);
}

void CheckWrites(std::span<const AttributeWrite> writes) {
  const CString refused = WriteRefusal(writes);
  if (!refused.IsEmpty()) throw GE3D::Exception(refused);
}

}  // namespace STPIF
