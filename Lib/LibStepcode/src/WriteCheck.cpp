// The schema's answer to a value about to be written into an attribute.
#include "LibStepcode/WriteCheck.h"

#include <string>

#include "Lib3d/Base/Exception.h"
#include "LibSdai/AggrTypeDescriptor.h"
#include "LibSdai/AttrDescriptor.h"
#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPattribute.h"
#include "LibSdai/SelectTypeDescriptor.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrNode.h"
#include "LibStepcode/Instance.h"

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

}  // namespace

CString WriteRefusal(const Attr& attr, const ProposedWrite& write) {
  const Target target = TargetOf(attr);
  if (target.attribute == nullptr) return CString();
  switch (write.kind) {
    case ProposedWrite::Kind::kUnset:
      return UnsetRefusal(target);
    case ProposedWrite::Kind::kReference:
      return write.reference != nullptr ? ReferenceRefusal(target, *write.reference) : UnsetRefusal(target);
    case ProposedWrite::Kind::kText:
      return TextRefusal(target, write.text);
    case ProposedWrite::Kind::kCount:
      return CountRefusal(target, write.count);
    case ProposedWrite::Kind::kReferences: {
      if (CString refused = CountRefusal(target, write.count); !refused.IsEmpty()) return refused;
      const TypeDescriptor* type = target.declared != nullptr ? target.declared->NonRefTypeDescriptor() : nullptr;
      if (type == nullptr || !type->IsAggrType()) return CString();
      Target element = target;
      element.element = true;
      element.list = static_cast<const AggrTypeDescriptor*>(type);
      element.declared = element.list->ElementType();
      element.subject = L"An element of the" + target.subject.Mid(3);
      for (const Instance* reference : write.references) {
        CString refused = reference != nullptr ? ReferenceRefusal(element, *reference) : UnsetRefusal(element);
        if (!refused.IsEmpty()) return refused;
      }
      return CString();
    }
  }
  return CString();
}

void CheckWrite(const Attr& attr, const ProposedWrite& write) {
  const CString refused = WriteRefusal(attr, write);
  if (!refused.IsEmpty()) throw GE3D::Exception(refused);
}

}  // namespace STPIF
