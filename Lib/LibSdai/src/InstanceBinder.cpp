// Turns raw instances into typed instances of a schema, and resolves their references.
#include "InstanceBinder.h"

#include <algorithm>

#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/NameHash.h"
#include "LibSdai/SelectTypeDescriptor.h"
#include "STEPfileShared.h"
#include "ValueCodec.h"

namespace SDAI {

namespace {

// Builds typed instances in an arena from raw ones, then links them in a second pass. OnInstance
// finds the entity or the parts of a complex instance, and BindAttributes fills the attribute
// slots; what the schema cannot describe goes through MakeOpaque and is kept as read. ReadContext
// shares the layouts of complex instances between binders under a lock. References stay pending
// ids while binding, and ResolveReferences replaces them afterwards, so it must run when the index
// already holds the instances of the whole file.
std::string UpperName(std::string_view name) {
  std::string out;
  WriteUpper(out, name);
  return out;
}

}  // namespace

// The cache key is the list of parts in the order given, so the same parts in another order get a
// layout of their own. The lock is held while a layout is built, so two threads cannot both build
// the same one. The result stays at its address because the layouts are owned through pointers.
const ComplexLayout* ReadContext::Layout(const std::vector<const EntityDescriptor*>& parts) {
  std::lock_guard<std::mutex> lock(m_mutex);
  auto it = m_byParts.find(parts);
  if (it != m_byParts.end()) return it->second;
  auto layout = std::make_unique<ComplexLayout>();
  layout->parts = parts;
  for (const EntityDescriptor* part : parts) {
    // A part lists the explicit attributes it declares itself; a redeclaration by another part of the instance
    // (a subtype) decides the slot's type, and a DERIVE redeclaration makes the slot derived.
    for (const AttrDescriptor* a : part->Part21Attrs()) {
      // An attribute declared by another entity is skipped here; otherwise it would get a slot
      // under its declaring part and a second one under each subtype.
      if (a->Origin()->Owner() != part) continue;
      const AttrDescriptor* effective = a;
      for (const EntityDescriptor* other : parts) {
        if (other == part || !other->IsSubtypeOf(part)) continue;
        for (const AttrDescriptor* b : other->Part21Attrs()) {
          if (b->Origin() != a->Origin() || b == effective) continue;
          // A derived redeclaration wins over one that is not derived, whatever the order of the
          // parts; between two of the same sort the later one wins.
          if (b->Derived() || (!effective->Derived() && b->Redeclares() != nullptr)) effective = b;
        }
      }
      layout->attrs.push_back(effective);
    }
    // partEnds holds running totals: parts with 2, 0 and 3 attributes give 2, 2, 5, so part k
    // covers the slots from the end of part k-1 up to its own end.
    layout->partEnds.push_back(static_cast<std::uint32_t>(layout->attrs.size()));
  }
  // The main part: the one that derives from the most other parts (the first of them on a tie).
  int best = -1;
  for (const EntityDescriptor* part : parts) {
    int n = 0;
    for (const EntityDescriptor* other : parts) n += (other != part && part->IsSubtypeOf(other)) ? 1 : 0;
    // Starting from -1 lets a part that derives from no other part (n = 0) be chosen, so primary
    // is set whenever there is a part.
    if (n > best) {
      best = n;
      layout->primary = part;
    }
  }
  ComplexLayout* result = layout.get();
  m_byParts.emplace(parts, result);
  m_layouts.push_back(std::move(layout));
  return result;
}

// Hands the layouts to the store that outlives the read. Their addresses do not change, so
// instances that point to them stay valid. The lookup map is emptied too, since it must not give
// out layouts that the context no longer owns.
void ReadContext::MoveLayouts(ModelStore& store) {
  std::lock_guard<std::mutex> lock(m_mutex);
  for (auto& l : m_layouts) store.layouts.push_back(std::move(l));
  m_layouts.clear();
  m_byParts.clear();
}

InstanceBinder::InstanceBinder(ReadContext& context, Arena& arena) : m_arena(arena), m_context(context) {}

// Keeps an instance without an entity or attribute slots: its whole content is copied to an
// OpaqueRecord in the arena, as the raw texts end with the call. A complex instance gets an empty
// name because its part names are inside params.
void InstanceBinder::MakeOpaque(const RawInstance& raw, const char* reason) {
  (void)reason;
  auto* record = m_arena.New<OpaqueRecord>();
  record->name = raw.complex ? std::string_view() : m_arena.CopyText(raw.name);
  record->params = CopyRawValue(raw.params, m_arena);
  void* memory = m_arena.Allocate(SDAI_Application_instance::AllocationSize(0), alignof(SDAI_Application_instance));
  SDAI_Application_instance* inst = SDAI_Application_instance::Place(
      memory, nullptr, 0, SDAI_Application_instance::kArena | SDAI_Application_instance::kOpaque, record);
  inst->StepFileId(static_cast<std::int64_t>(raw.id));
  // The number of typed instances so far marks the place in file order: 3 means that this one
  // comes after the third typed instance.
  m_opaque.push_back(
      Opaque{m_instances.size(), inst, static_cast<std::int64_t>(raw.id), static_cast<std::uint32_t>(raw.line)});
}

void InstanceBinder::OnInstance(const RawInstance& raw, IssueList& issues) {
  m_line = raw.line;
  // The id range is updated before any early return, so it covers opaque instances as well.
  m_minId = std::min(m_minId, static_cast<std::int64_t>(raw.id));
  m_maxId = std::max(m_maxId, static_cast<std::int64_t>(raw.id));
  const Registry& registry = m_context.registry();
  if (!raw.complex) {
    const EntityDescriptor* entity = registry.FindEntity(raw.name);
    if (entity == nullptr) {
      ++m_unknownNames[UpperName(raw.name)];
      MakeOpaque(raw, nullptr);
      return;
    }
    const auto& record = entity->Part21Attrs();
    const auto count = static_cast<std::uint32_t>(record.size());
    void* memory =
        m_arena.Allocate(SDAI_Application_instance::AllocationSize(count), alignof(SDAI_Application_instance));
    SDAI_Application_instance* inst =
        SDAI_Application_instance::Place(memory, entity, count, SDAI_Application_instance::kArena, nullptr);
    inst->StepFileId(static_cast<std::int64_t>(raw.id));
    BindAttributes(*inst, 0, record.data(), count, raw.params, raw.name, raw, issues);
    if (raw.params.size > count) {
      // Values of attributes that a later release of the schema added: kept as read.
      RawValue tail;
      tail.kind = RawKind::List;
      // With 3 attributes in the schema and 5 values in the file, the tail views the 2 values from
      // items + 3. It is just a view of the raw list, hence the copy into the arena below.
      tail.size = raw.params.size - count;
      tail.items = raw.params.items + count;
      auto* extra = m_arena.New<RawValue>(CopyRawValue(tail, m_arena));
      inst->SetFlags(inst->Flags() | SDAI_Application_instance::kExtraParams);
      inst->SetExtra(extra);
    }
    // The three lists run in parallel: the same index gives an instance, its id and its line.
    // Opaque instances are in none of them.
    m_instances.push_back(inst);
    m_ids.push_back(inst->StepFileId());
    m_lines.push_back(static_cast<std::uint32_t>(raw.line));
    return;
  }
  std::vector<const EntityDescriptor*> parts;
  parts.reserve(raw.params.size);
  std::vector<std::uint32_t> counts;
  for (std::uint32_t i = 0; i < raw.params.size; ++i) {
    const EntityDescriptor* part = registry.FindEntity(raw.params[i].Text());
    // One unknown part makes the whole instance opaque. This is settled before memory for a typed
    // instance is taken, so nothing half bound is left behind.
    if (part == nullptr) {
      ++m_unknownNames[UpperName(raw.params[i].Text())];
      MakeOpaque(raw, nullptr);
      return;
    }
    parts.push_back(part);
  }
  const ComplexLayout* layout = m_context.Layout(parts);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    // With partEnds 2, 2, 5 the parts take 2, 0 and 3 values; the first has no predecessor to
    // subtract.
    const std::uint32_t n = layout->partEnds[k] - (k == 0 ? 0 : layout->partEnds[k - 1]);
    if (raw.params[k].Inner().size > n) {
      // A part with more values than the schema knows: keep the whole instance as read.
      issues.Add(IssueSeverity::kNote, raw.id, raw.line,
                 std::string("The part ") + UpperName(raw.params[k].Text()) +
                     " of a complex instance gives more values than the "
                     "schema knows; the instance is kept as read and written back unchanged");
      MakeOpaque(raw, nullptr);
      return;
    }
  }
  const auto count = static_cast<std::uint32_t>(layout->attrs.size());
  void* memory = m_arena.Allocate(SDAI_Application_instance::AllocationSize(count), alignof(SDAI_Application_instance));
  // The instance points to the shared layout instead of a copy, so the layout must live as long as
  // the instance does.
  SDAI_Application_instance* inst = SDAI_Application_instance::Place(
      memory, layout->primary, count, SDAI_Application_instance::kArena | SDAI_Application_instance::kComplex,
      const_cast<ComplexLayout*>(layout));
  inst->StepFileId(static_cast<std::int64_t>(raw.id));
  std::uint32_t first = 0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::uint32_t end = layout->partEnds[k];
    BindAttributes(*inst, first, layout->attrs.data() + first, end - first, raw.params[k].Inner(), raw.params[k].Text(),
                   raw, issues);
    first = end;
  }
  m_instances.push_back(inst);
  m_ids.push_back(inst->StepFileId());
  m_lines.push_back(static_cast<std::uint32_t>(raw.line));
}

// Fills count slots from first on, matching values to descriptors by position. Each slot gets a
// constructed attribute even when its value is missing, null or unusable, because the storage is
// raw memory until then. Problems with a value become messages and do not stop the binding.
void InstanceBinder::BindAttributes(SDAI_Application_instance& inst, std::uint32_t first,
                                    const AttrDescriptor* const* descs, std::uint32_t count, const RawValue& params,
                                    std::string_view entityName, const RawInstance& raw, IssueList& issues) {
  STEPattribute* attrs = inst.AttributeStorage() + first;
  const std::uint32_t given = params.size;
  if (given < count) {
    issues.Add(IssueSeverity::kWarning, raw.id, raw.line,
               UpperName(entityName) + std::string(" has ") + std::to_string(count) + " attributes, the file gives " +
                   std::to_string(given) + "; the missing ones are left unset");
  } else if (given > count) {
    issues.Add(IssueSeverity::kNote, raw.id, raw.line,
               UpperName(entityName) + std::string(" has ") + std::to_string(count) + " attributes, the file gives " +
                   std::to_string(given) + "; the values beyond are kept as read and written back unchanged");
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const AttrDescriptor* desc = descs[i];
    ValueCell cell;
    cell.bits = 0;
    const RawValue* value = i < given ? &params.items[i] : nullptr;
    // Storage is made before the value is looked at, so an attribute without a value has it too;
    // ResolveReferences follows select and aggregate cells without a null test.
    cell = MakeStorage(desc->DomainType(), &m_arena);
    // This concerns a null written in the file. Values missing at the end of the list have value
    // == nullptr and were already covered by the warning about the count.
    if (value != nullptr && value->kind == RawKind::Null && m_reportUnsetMandatory && !desc->Optional() &&
        !desc->Derived() && !HeaderValueMayStayUnset(UpperName(entityName), desc->Name())) {
      issues.Add(IssueSeverity::kWarning, raw.id, raw.line,
                 UpperName(entityName) + " attribute '" + desc->Name() + "' is not optional but unset");
    }
    if (value != nullptr && value->kind != RawKind::Null) {
      if (value->kind == RawKind::Derived) {
        // For a derived attribute '*' is the expected form and needs no message.
        if (!desc->Derived()) {
          issues.Add(IssueSeverity::kWarning, raw.id, raw.line,
                     UpperName(entityName) + " attribute '" + desc->Name() +
                         "' is not derived, but written '*'; it is left unset");
        }
      } else {
        if (desc->Derived()) {
          // Files written against an older edition of a schema give values the schema now derives: keep them.
          issues.Add(IssueSeverity::kNote, raw.id, raw.line,
                     UpperName(entityName) + " attribute '" + desc->Name() +
                         "' is derived by the schema, but the file gives a value; the value is kept");
        }
        BindState st;
        st.arena = &m_arena;
        // A target may come later in the file or in a chunk that another thread reads, so
        // references are left pending here.
        st.deferRefs = true;
        st.lenient = true;
        const bool ok = BindValue(*value, desc->DomainType(), cell, st);
        if (!ok) SetNullValue(desc->Kind(), cell);
        // An error can come with ok true: then just one element was lost and the rest of the value
        // is kept. With ok false the whole attribute was set to null above.
        if (!st.error.empty()) {
          issues.Add(IssueSeverity::kWarning, raw.id, raw.line,
                     UpperName(entityName) + " attribute '" + desc->Name() + "': " + st.error +
                         (ok ? "; that element is left unset" : "; the attribute is left unset"));
        }
        // One pending reference is enough to flag the instance; without the flag ResolveReferences
        // passes over it.
        if (st.pending) inst.SetFlags(inst.Flags() | SDAI_Application_instance::kPendingRefs);
      }
    }
    ::new (attrs + i) STEPattribute(desc, cell);
  }
}

// Resolution

namespace {

// The working state for one owner instance. attr must be set to the attribute at hand before each
// step, as the messages name it through Where, and resolved adds up over all attributes of the
// owner.
struct Resolver {
  const IdIndex& index;
  IssueList& issues;
  SDAI_Application_instance& owner;
  std::uint64_t line;
  std::size_t resolved = 0;
  const STEPattribute* attr = nullptr;

  // Built only for a message: most instances have none.
  std::string Where() const {
    return UpperName(owner.EntityName()) + " attribute '" + (attr != nullptr ? attr->getADesc()->Name() : "") + "'";
  }

  // The instance of a pending id, or null (reported) when the file has none.
  SDAI_Application_instance* Lookup(SDAI_Application_instance* p) {
    // Until now p stands for an id and not for an instance, so it may be asked for its id but not
    // used as an object.
    const std::uint64_t id = PendingRefId(p);
    SDAI_Application_instance* target = index.Find(static_cast<std::int64_t>(id));
    if (target == nullptr) {
      issues.Add(IssueSeverity::kWarning, static_cast<std::uint64_t>(owner.StepFileId()), line,
                 Where() + std::string(" refers to #") + std::to_string(id) +
                     ", which the file does not hold; the reference is left out");
    } else {
      ++resolved;
    }
    return target;
  }

  void CheckEntity(const SDAI_Application_instance* target, const TypeDescriptor* expected) {
    // There is nothing to compare for a dangling reference, for an opaque target, which has no
    // entity, or without an expected type.
    if (target == nullptr || target->eDesc == nullptr || expected == nullptr) return;
    const TypeDescriptor* t = expected->NonRefTypeDescriptor();
    if (t->Kind() != ValueKind::Entity) return;
    if (!target->IsA(static_cast<const EntityDescriptor*>(t))) {
      issues.Add(IssueSeverity::kNote, static_cast<std::uint64_t>(owner.StepFileId()), line,
                 Where() + std::string(" refers to #") + std::to_string(target->StepFileId()) + ", a " +
                     UpperName(target->eDesc->Name()) + std::string(", where a ") + UpperName(t->Name()) +
                     " is expected; kept as it is");
    }
  }

  void Select(SDAI_Select& sel) {
    // Selects that hold something other than an entity, or a reference that is already resolved,
    // are left as they are.
    if (sel.CurrentType() != EntityValueType() || !IsPendingRef(sel.Cell().instance)) return;
    SDAI_Application_instance* target = Lookup(sel.Cell().instance);
    if (target == nullptr) {
      sel.set_null();
      return;
    }
    sel.Cell().instance = target;
    const SelectTypeDescriptor* type = sel.SelectType();
    // The eDesc of a complex instance is just its main part, while the select may name another of
    // its parts, so complex targets are not checked.
    if (type != nullptr && target->eDesc != nullptr && !type->CanHoldEntity(target->eDesc) && !target->IsComplex()) {
      issues.Add(IssueSeverity::kNote, static_cast<std::uint64_t>(owner.StepFileId()), line,
                 Where() + std::string(" refers to #") + std::to_string(target->StepFileId()) + ", a " +
                     UpperName(target->eDesc->Name()) + ", which the select " + type->Name() +
                     " does not name; kept as it is");
    }
  }

  // Walks the nodes with a trailing pointer, which Unlink needs to take a node out of a singly
  // linked list. Nested aggregates are handled by recursion; one that loses all its elements stays
  // in the outer list, empty.
  void Aggregate(STEPaggregate& aggr) {
    if (aggr.IsPacked()) return;  // numbers only
    const TypeDescriptor* elementType = aggr.ElementType();
    SingleLinkNode* prev = nullptr;
    for (SingleLinkNode* n = aggr.GetHead(); n != nullptr;) {
      bool drop = false;
      switch (n->NodeKind()) {
        case SingleLinkNode::Kind::Entity: {
          auto* e = static_cast<EntityNode*>(n);
          if (!IsPendingRef(e->node)) break;
          e->node = Lookup(e->node);
          if (e->node == nullptr)
            drop = true;
          else
            CheckEntity(e->node, elementType);
          break;
        }
        case SingleLinkNode::Kind::Select: {
          auto* sn = static_cast<SelectNode*>(n);
          // Leaving here keeps elements that were already unset: just a select whose pending
          // reference fails in this pass is dropped.
          if (sn->node == nullptr || sn->node->CurrentType() != EntityValueType() ||
              !IsPendingRef(sn->node->Cell().instance))
            break;
          Select(*sn->node);
          drop = sn->node->is_null();
          break;
        }
        case SingleLinkNode::Kind::Aggregate: {
          auto* g = static_cast<GenericAggrNode*>(n);
          if (g->value != nullptr) Aggregate(*g->value);
          break;
        }
        default:
          break;
      }
      // The successor is fetched before n may be deleted.
      SingleLinkNode* next = n->NextNode();
      if (drop) {
        // A list element that refers to nothing is left out, as the writer would leave it out.
        delete aggr.Unlink(prev, n);
      } else {
        // prev moves past kept nodes alone: if B is dropped from A, B, C, prev is still A when C
        // is visited.
        prev = n;
      }
      n = next;
    }
  }
};

}  // namespace

// Returns the number of references that found their target. The flag is cleared before the work,
// so a second call returns 0 at once; an id missing from the index is therefore not tried again.
std::size_t ResolveReferences(SDAI_Application_instance& inst, const IdIndex& index, IssueList& issues,
                              std::uint64_t line) {
  if ((inst.Flags() & SDAI_Application_instance::kPendingRefs) == 0) return 0;
  inst.SetFlags(inst.Flags() & ~SDAI_Application_instance::kPendingRefs);
  Resolver r{index, issues, inst, line};
  for (STEPattribute& a : inst.attributes) {
    r.attr = &a;
    switch (a.Kind()) {
      case ValueKind::Entity: {
        // p is a reference to the cell's own pointer, so assigning to it stores the target, or
        // null when there is none.
        SDAI_Application_instance*& p = a.Cell().instance;
        if (!IsPendingRef(p)) break;
        p = r.Lookup(p);
        r.CheckEntity(p, a.getADesc()->DomainType());
        break;
      }
      case ValueKind::Select:
        r.Select(*a.Cell().select);
        break;
      case ValueKind::Aggregate:
        r.Aggregate(*a.Cell().aggregate);
        break;
      default:
        break;
    }
  }
  return r.resolved;
}

}  // namespace SDAI
