// Instances as typed property trees.
#include "LibStepcode/AttributesGet.h"

#include <algorithm>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibStepcode/Attr.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/AttrScalar.h"
#include "LibStepcode/AttrSelect.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/SelectText.h"

namespace STPIF {

namespace {

// Nesting of instances and aggregates beyond any real model: deeper parts are cut off, so that a hostile chain
// cannot exhaust the stack.
constexpr std::size_t kMaxDepth = 200;

// Properties under construction, deleted unless handed on.
class Props {
 public:
  Props() = default;
  // The destructor deletes what is held, so a copy would lead to the same properties being deleted
  // twice.
  Props(const Props&) = delete;
  Props& operator=(const Props&) = delete;
  ~Props() {
    for (PSET::Property* p : m_props) delete p;
  }
  void Add(PSET::Property* p) { m_props.push_back(p); }
  void Append(Props&& other) {
    m_props.insert(m_props.end(), other.m_props.begin(), other.m_props.end());
    other.m_props.clear();
  }
  std::vector<PSET::Property*> Release() {
    // The swap leaves this holder empty, so its destructor deletes nothing and the caller now owns
    // the properties.
    std::vector<PSET::Property*> out;
    out.swap(m_props);
    return out;
  }

 private:
  std::vector<PSET::Property*> m_props;
};

}  // namespace

// Walks attributes recursively: an instance expands into its attributes, and a reference, select
// or aggregate among them can lead back to further instances. The path, depth and owner below are
// shared by the whole walk, so each level must put back what it changed.
class AttributesGet::Imp {
 public:
  explicit Imp(STPHelper* document) : m_document(document) {}
  virtual ~Imp() = default;

  void GetPropsFromInstance(Instance* instance, Props& out);
  void GetPropsFromPropertySetDefinitionsetSub(Attr* attr, int index, Props& out);
  PSET::Property* GetPropFromSelectType(Instance* owner, AttrSelect* sel, const CString& name);
  PSET::PropertySet* GetPropSetFromInstance(void* data, Instance* instance, const CString& name);

  STPHelper* m_document;                // carried, not used
  std::vector<const Instance*> m_path;  // the instances being expanded, root first
  // Expanded instances and aggregates are counted together, so this can be larger than the length
  // of m_path.
  std::size_t m_depth = 0;
  Instance* m_owner = nullptr;  // the instance whose attributes are being converted
};

void AttributesGet::Imp::GetPropsFromInstance(Instance* instance, Props& out) {
  // Expanding a referenced instance comes back through here and replaces the owner. The previous
  // one is restored so that the remaining attributes of the outer instance are converted with the
  // right owner.
  Instance* outer = m_owner;
  m_owner = instance;
  // An index of -1 marks a plain attribute, whose name gets no element number.
  for (Attr* attr : instance->GetAttrs()) GetPropsFromPropertySetDefinitionsetSub(attr, -1, out);
  m_owner = outer;
}

PSET::PropertySet* AttributesGet::Imp::GetPropSetFromInstance(void* data, Instance* instance, const CString& name) {
  CString setName;
  setName.Format(L"%s <%s> #%d", name, instance->GetEntName(), instance->GetId());
  Props children;
  // An instance already being expanded is not opened again, which ends reference cycles: if A
  // refers to B and B to A, the inner A appears without children. One reached through two separate
  // branches is expanded in both, as it has left the path in between.
  const bool onPath = std::find(m_path.begin(), m_path.end(), instance) != m_path.end();
  // Past the limit the set is still made with its name, but without children.
  if (!onPath && m_depth < kMaxDepth) {
    m_path.push_back(instance);
    ++m_depth;
    // Path and depth are unwound on an exception as well, so they keep matching the levels that
    // are really open.
    try {
      GetPropsFromInstance(instance, children);
    } catch (...) {
      m_path.pop_back();
      --m_depth;
      throw;
    }
    m_path.pop_back();
    --m_depth;
  }
  return new PSET::PropertySet(data, setName, children.Release());
}

void AttributesGet::Imp::GetPropsFromPropertySetDefinitionsetSub(Attr* attr, int index, Props& out) {
  CString name = attr->GetName();
  // Elements of an aggregate are told apart by their position, counted from 0: the first is named
  // Name(0).
  if (index >= 0) name.Format(L"%s(%d)", attr->GetName(), index);
  const bool null = attr->IsNull();
  switch (attr->GetType()) {
    case ATTRTYPE_INT: {
      auto* aa = dynamic_cast<AttrInt*>(attr);
      GE3D_ASSERT(aa);
      // The value is read only when there is one; the form without a value stands for null.
      out.Add(null ? new PSET::PropertyInt(attr, name) : new PSET::PropertyInt(attr, name, aa->GetValue()));
      break;
    }
    case ATTRTYPE_ENUM: {
      auto* aa = dynamic_cast<AttrEnum*>(attr);
      GE3D_ASSERT(aa);
      out.Add(new PSET::PropertyEnum(attr, name, aa->GetValues(), aa->GetEnums()));
      break;
    }
    case ATTRTYPE_REAL: {
      auto* aa = dynamic_cast<AttrReal*>(attr);
      GE3D_ASSERT(aa);
      out.Add(new PSET::PropertyReal(attr, name, null, null ? 0.0 : aa->GetValue()));
      break;
    }
    case ATTRTYPE_STR: {
      auto* aa = dynamic_cast<AttrStr*>(attr);
      GE3D_ASSERT(aa);
      out.Add(null ? new PSET::PropertyStr(attr, name) : new PSET::PropertyStr(attr, name, aa->GetValue()));
      break;
    }
    case ATTRTYPE_BOOL: {
      auto* aa = dynamic_cast<AttrBool*>(attr);
      GE3D_ASSERT(aa);
      out.Add(new PSET::PropertyBool(attr, name, null, null ? false : aa->GetValue()));
      break;
    }
    case ATTRTYPE_INST: {
      auto* aa = dynamic_cast<AttrInst*>(attr);
      GE3D_ASSERT(aa);
      // Both a null attribute and a reference that yields no instance end as a property set
      // without children.
      Instance* referenced = null ? nullptr : aa->GetValue();
      out.Add(referenced != nullptr ? GetPropSetFromInstance(attr, referenced, name)
                                    : new PSET::PropertySet(attr, name));
      break;
    }
    // Binary attributes add nothing to the tree, so GetAttributeProperty returns null for them.
    case ATTRTYPE_BINARY:
      break;
    case ATTRTYPE_SELECT: {
      auto* sel = static_cast<AttrSelect*>(attr);
      if (null) {
        out.Add(new PSET::PropertySet(attr, name, {}));
      } else if (sel->GetCurrentSelectType() == ATTRTYPE_INST) {
        if (Instance* referenced = sel->GetValueAsInst()) out.Add(GetPropSetFromInstance(attr, referenced, name));
      } else if (PSET::Property* property = GetPropFromSelectType(m_owner, sel, name)) {
        out.Add(property);
      }
      break;
    }
    case ATTRTYPE_AGGR: {
      auto* aggregate = static_cast<AttrAggr*>(attr);
      const std::vector<Attr*> elements = aggregate->GetAttrs();
      CString aggrName;
      // The number in an aggregate's name is its element count, not an index: three elements give
      // Name(3). It is taken before the depth test, so it stays right even when the elements are
      // cut off.
      aggrName.Format(L"%s(%d)", attr->GetName(), static_cast<int>(elements.size()));
      Props items;
      if (m_depth < kMaxDepth) {
        // Aggregates can be nested without any instance between them, so they have to count
        // towards the depth limit too.
        ++m_depth;
        try {
          for (std::size_t i = 0; i < elements.size(); ++i) {
            GetPropsFromPropertySetDefinitionsetSub(elements[i], static_cast<int>(i), items);
          }
        } catch (...) {
          --m_depth;
          throw;
        }
        --m_depth;
      }
      out.Add(new PSET::PropertyAggr(attr, aggrName, items.Release()));
      break;
    }
    case ATTRTYPE_LOGICAL: {
      auto* aa = dynamic_cast<AttrLogical*>(attr);
      GE3D_ASSERT(aa);
      out.Add(new PSET::PropertyLogical(attr, name, null, null ? 3 : static_cast<int>(aa->GetValue())));
      break;
    }
    default:
      GE3D_ASSERT_FALSE();
  }
}

PSET::Property* AttributesGet::Imp::GetPropFromSelectType(Instance* owner, AttrSelect* sel, const CString& name) {
  // As sel itself may be null here, the owner is used as the data of this empty property.
  if (sel == nullptr || sel->IsNull()) return new PSET::PropertyInt(owner, name);
  GE3D_ASSERT(sel);
  GE3D_ASSERT(!sel->IsNull());
  switch (sel->GetCurrentSelectType()) {
    case ATTRTYPE_INT:
      return new PSET::PropertyInt(sel, name, sel->GetValueAsInt());
    case ATTRTYPE_REAL: {
      Attr::CheckNotNull(sel->GetImp());
      // The whole text, such as NAME(2.5), goes to the parser, after the same null check that the
      // bool and int getters make for themselves.
      return new PSET::PropertyReal(sel, name, __GetValueAsReal(sel->GetValueText()));
    }
    case ATTRTYPE_STR:
    case ATTRTYPE_ENUM: {
      Attr::CheckNotNull(sel->GetImp());
      const std::string text = LibStepcodeCommon::DecodeStepString(sel->GetValueText());
      return new PSET::PropertyStr(sel, name, __GetValueAsStr(text));
    }
    case ATTRTYPE_BOOL:
      return new PSET::PropertyBool(sel, name, sel->GetValueAsBool());
    case ATTRTYPE_LOGICAL:
      return new PSET::PropertyLogical(sel, name, static_cast<int>(sel->GetValueAsLogical()));
    case ATTRTYPE_INST: {
      Instance* referenced = sel->GetValueAsInst();
      GE3D_ASSERT(referenced);
      return GetPropSetFromInstance(sel, referenced, name);
    }
    // Kinds without a property form, such as BINARY or AGGR, end here. The caller adds the result
    // only when it is not null.
    default:
      GE3D_ASSERT_FALSE();
      return nullptr;
  }
}

AttributesGet::AttributesGet(STPHelper* document) : m_imp(std::make_unique<Imp>(document)) {}
AttributesGet::~AttributesGet() = default;

PSET::PropertySet* AttributesGet::GetPropertySet(Instance* instance) {
  GE3D_ASSERT(instance);
  Props children;
  // The root goes on the path by hand, since it is not opened through GetPropSetFromInstance; a
  // reference back to it is then recognised as a cycle. Path and depth are set afresh on each
  // call, so nothing left by an earlier one counts.
  m_imp->m_path.assign(1, instance);
  m_imp->m_depth = 1;
  m_imp->GetPropsFromInstance(instance, children);
  m_imp->m_path.clear();
  // Named by its caption: the properties pane shows it in a one-line list, whatever the length of the name.
  return new PSET::PropertySet(instance, instance->GetCaption(), children.Release());
}

PSET::Property* AttributesGet::GetAttributeProperty(Instance* instance, const CString& name) {
  GE3D_ASSERT(instance);
  Props made;
  m_imp->m_path.assign(1, instance);
  m_imp->m_depth = 1;
  Instance* outer = m_imp->m_owner;
  m_imp->m_owner = instance;
  try {
    for (Attr* attr : instance->GetAttrs()) {
      // Names are compared without regard to case, and the first match ends the loop. Only that
      // attribute is converted, which spares building the whole tree.
      if (attr->GetName().CompareNoCase(name) != 0) continue;
      m_imp->GetPropsFromPropertySetDefinitionsetSub(attr, -1, made);
      break;
    }
  } catch (...) {
    m_imp->m_owner = outer;
    m_imp->m_path.clear();
    throw;
  }
  m_imp->m_owner = outer;
  m_imp->m_path.clear();
  // What the tree holds under that name (an attribute gives one property of its own name).
  std::vector<PSET::Property*> properties = made.Release();
  PSET::Property* found = nullptr;
  for (PSET::Property*& property : properties) {
    // The property's own name is compared as well, because aggregates and expanded instances are
    // built under longer names, such as Name(3).
    if (!found && property && property->GetName().CompareNoCase(name) == 0) {
      found = property;
      // Emptying the slot keeps the chosen property out of the delete loop below, where deleting
      // null does nothing. The caller owns the result, which is null when nothing matched.
      property = nullptr;
    }
  }
  for (PSET::Property* property : properties) delete property;
  return found;
}

}  // namespace STPIF
