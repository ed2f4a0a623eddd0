// Turns a schema's generated tables into descriptors: creates them in arrays, links them, resolves defined
// types, flattens entity records, fills the ancestor bit rows and the name indexes.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "LibSdai/NameHash.h"
#include "SchemaStorage.h"
#include "SchemaTables.h"

namespace SDAI {

using namespace Tables;

// Builds in passes whose order matters: every descriptor exists before anything is linked, so a
// row may refer to one further down, and each later pass reads what earlier ones filled in. The
// schema's storage owns the descriptor arrays, which are sized once, because links between
// descriptors are plain pointers into them. Types are resolved before entities are linked, since
// attributes copy the kind of their domain, and supertype links come before records are flattened.
// A failed check throws, and the half-built schema is destroyed with the builder.
class SchemaBuilder {
 public:
  explicit SchemaBuilder(const SchemaTables& t) : m_t(t) {}

  std::unique_ptr<Schema> Build() {
    if (m_t.version != kTablesVersion) Fail("tables of another layout version");
    // With a terminator at the very end, Str only has to check that an offset lies inside the
    // pool: the text found there must end before the pool does.
    if (m_t.stringsSize == 0 || m_t.strings[m_t.stringsSize - 1] != '\0') Fail("string pool not terminated");
    if (m_t.namedTypeCount > m_t.typeCount) Fail("named type count");
    m_schema.reset(new Schema());
    m_schema->m_storage = std::make_unique<Schema::Storage>();
    m_st = m_schema->m_storage.get();
    m_schema->m_name = m_t.schemaName;
    CreateTypes();
    CreateEntities();
    LinkTypes();
    for (std::uint32_t i = 0; i < m_t.typeCount; ++i) Resolve(i);
    for (std::uint32_t i = 0; i < m_t.typeCount; ++i) Describe(i);
    LinkEntities();
    m_state.assign(m_t.entityCount, 0);
    // One bit per entity, rounded up to whole 64-bit words: 64 entities need 1 word per row, 65
    // need 2, so 65 entities take 130 words in all.
    const std::size_t words = (m_t.entityCount + 63) / 64;
    // Sized once before Flatten runs, because each entity keeps a pointer to its row; growing the
    // vector later would leave those pointers dangling.
    m_st->ancestorBits.assign(words * m_t.entityCount, 0);
    for (std::uint32_t i = 0; i < m_t.entityCount; ++i) Flatten(i);
    LinkInverses();
    // Needs m_nonRef of every member type, so it has to come after Resolve.
    for (std::uint32_t i = 0; i < m_t.typeCount; ++i) {
      if (m_t.types[i].form == kSelect) CollectLeaves(static_cast<SelectTypeDescriptor&>(*m_types[i]));
    }
    BuildIndexes();
    // The explicit move is needed because m_schema is a member, not a local. It leaves the builder
    // empty, so a builder serves for one build.
    return std::move(m_schema);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw std::runtime_error("schema tables of " + std::string(m_t.schemaName ? m_t.schemaName : "?") +
                             " are damaged: " + what);
  }

  const char* Str(std::uint32_t offset) const {
    if (offset >= m_t.stringsSize) Fail("string offset");
    return m_t.strings + offset;
  }

  std::int32_t ListItem(std::uint32_t at) const {
    if (at >= m_t.listCount) Fail("list offset");
    return m_t.lists[at];
  }

  void CheckRange(std::uint32_t first, std::uint32_t count, std::uint32_t size, const char* what) const {
    // Subtracting instead of adding first and count avoids 32-bit wraparound: with size 10, first
    // 4 and count 0xFFFFFFFF, the sum would wrap to 3 and pass, while the count is rightly greater
    // than 6. An empty range may start at size itself.
    if (first > size || count > size - first) Fail(what);
  }

  // Turns a table reference into a descriptor pointer. Negative codes count down from -1, so -1
  // gives k = 0 (sdaiINTEGER) and -7 gives k = 6 (sdaiBINARY). Entity and type references point to
  // descriptors that need not be linked yet, so callers in LinkTypes may only store them or read
  // what the create passes set.
  const TypeDescriptor* Ref(std::int32_t ref) const {
    if (ref < 0) {
      static constexpr PrimitiveType kBuiltins[] = {sdaiINTEGER, sdaiREAL,   sdaiNUMBER, sdaiBOOLEAN,
                                                    sdaiLOGICAL, sdaiSTRING, sdaiBINARY};
      const std::int32_t k = -ref - 1;
      if (k >= 7) Fail("built-in type code");
      return BuiltinType(kBuiltins[k]);
    }
    if (ref >= kEntityBase) {
      const std::uint32_t e = static_cast<std::uint32_t>(ref - kEntityBase);
      if (e >= m_t.entityCount) Fail("entity reference");
      return &m_st->entities[e];
    }
    if (static_cast<std::uint32_t>(ref) >= m_t.typeCount) Fail("type reference");
    return m_types[static_cast<std::uint32_t>(ref)];
  }

  // Converts in place: the build makes thousands of names and each temporary would cost an allocation.
  static void SetName(TypeDescriptor& d, const char* original) {
    // Keeps three spellings: "my_Type" stays as the original, becomes "My_type" in m_name and
    // "MY_TYPE" in m_upperName. An anonymous type returns early, which also keeps m_name[0] from
    // being written on an empty string.
    d.m_originalName = original;
    if (d.m_originalName.empty()) return;
    d.m_name = d.m_originalName;
    for (char& c : d.m_name) c = LowerAscii(c);
    d.m_name[0] = UpperAscii(d.m_name[0]);
    d.m_upperName = d.m_originalName;
    for (char& c : d.m_upperName) c = UpperAscii(c);
    d.m_nameHash = NameHash(d.m_originalName);
  }

  void CreateTypes() {
    // The first pass only counts rows per descriptor class, so that each array can be allocated at
    // its final size; the second hands out elements in row order. Both must sort the forms into
    // the same four groups, or used would run past an array.
    std::uint32_t counts[4] = {0, 0, 0, 0};  // simple and reference, enumeration, select, aggregate
    for (std::uint32_t i = 0; i < m_t.typeCount; ++i) {
      const std::uint8_t f = m_t.types[i].form;
      if (f > kList) Fail("type form");
      // Works because kSimple and kReference are the lowest forms, and the check above leaves only
      // the four aggregate forms for the last group.
      ++counts[f <= kReference ? 0 : f == kEnumeration ? 1 : f == kSelect ? 2 : 3];
    }
    m_st->simpleTypes.reset(new TypeDescriptor[counts[0]]);
    m_st->enumTypes.reset(new EnumTypeDescriptor[counts[1]]);
    m_st->selectTypes.reset(new SelectTypeDescriptor[counts[2]]);
    m_st->aggrTypes.reset(new AggrTypeDescriptor[counts[3]]);
    std::uint32_t used[4] = {0, 0, 0, 0};
    m_types.resize(m_t.typeCount);
    for (std::uint32_t i = 0; i < m_t.typeCount; ++i) {
      const TypeRow& row = m_t.types[i];
      TypeDescriptor* d = nullptr;
      switch (row.form) {
        case kSimple:
        case kReference:
          d = &m_st->simpleTypes[used[0]++];
          break;
        case kEnumeration:
          d = &m_st->enumTypes[used[1]++];
          d->m_type = sdaiENUMERATION;
          break;
        case kSelect:
          d = &m_st->selectTypes[used[2]++];
          d->m_type = sdaiSELECT;
          break;
        default:
          d = &m_st->aggrTypes[used[3]++];
          d->m_type = row.form == kArray ? ARRAY_TYPE
                      : row.form == kBag ? BAG_TYPE
                      : row.form == kSet ? SET_TYPE
                                         : LIST_TYPE;
          break;
      }
      d->m_schema = m_schema.get();
      SetName(*d, Str(row.name));
      // Both sides are equal in exactly the two bad cases: a row in the named part without a name,
      // and a row in the anonymous part with one.
      if ((i < m_t.namedTypeCount) == d->m_originalName.empty()) Fail("named and anonymous types mixed");
      m_types[i] = d;
      // Named rows come first, so a position in the schema's list equals the row number in the
      // type table. Anonymous types stay out of the list and therefore out of the name index.
      if (i < m_t.namedTypeCount) m_schema->m_types.push_back(d);
    }
  }

  void CreateEntities() {
    m_st->entities.reset(new EntityDescriptor[m_t.entityCount]);
    m_st->attrs.reset(new AttrDescriptor[m_t.attrCount]);
    m_st->inverses.reset(new Inverse_attribute[m_t.inverseCount]);
    m_schema->m_entities.reserve(m_t.entityCount);
    for (std::uint32_t i = 0; i < m_t.entityCount; ++i) {
      EntityDescriptor& e = m_st->entities[i];
      e.m_schema = m_schema.get();
      e.m_type = sdaiINSTANCE;
      e.m_kind = ValueKind::Entity;
      // The row number serves as the entity's identity in later passes: it selects its state, its
      // row of ancestor bits and its bit within the other rows.
      e.m_index = static_cast<int>(i);
      SetName(e, Str(m_t.entities[i].name));
      if (e.m_originalName.empty()) Fail("entity without a name");
      m_schema->m_entities.push_back(&e);
    }
  }

  void LinkTypes() {
    for (std::uint32_t i = 0; i < m_t.typeCount; ++i) {
      const TypeRow& row = m_t.types[i];
      TypeDescriptor& d = *m_types[i];
      switch (row.form) {
        case kSimple: {
          const TypeDescriptor* b = Ref(row.referent);
          // Types and entities of this schema have had m_schema set by the create passes, so a
          // non-null value shows that the referent is not a built-in.
          if (b->m_schema != nullptr) Fail("simple type over a named type");
          d.m_referent = b;
          d.m_type = b->m_type;
          d.m_width = row.bound1;
          d.m_fixedWidth = (row.flags & kFixedWidth) != 0;
          break;
        }
        case kReference:
          d.m_referent = Ref(row.referent);
          d.m_type = REFERENCE_TYPE;
          break;
        case kEnumeration: {
          auto& en = static_cast<EnumTypeDescriptor&>(d);
          CheckRange(row.first, row.count, m_t.listCount, "enumeration items");
          en.m_elements.reserve(row.count);
          en.m_hashes.reserve(row.count);
          for (std::uint32_t k = 0; k < row.count; ++k) {
            // Items are stored in upper case with their hashes in a parallel vector, so the same
            // index must keep naming the same item in both.
            en.m_elements.push_back(ToUpperAscii(Str(static_cast<std::uint32_t>(ListItem(row.first + k)))));
            en.m_hashes.push_back(NameHash(en.m_elements.back()));
          }
          break;
        }
        case kSelect: {
          auto& sel = static_cast<SelectTypeDescriptor&>(d);
          CheckRange(row.first, row.count, m_t.listCount, "select members");
          sel.m_elements.reserve(row.count);
          for (std::uint32_t k = 0; k < row.count; ++k) sel.m_elements.push_back(Ref(ListItem(row.first + k)));
          break;
        }
        default: {
          auto& ag = static_cast<AggrTypeDescriptor&>(d);
          ag.m_referent = Ref(row.referent);
          ag.m_unique = (row.flags & kUniqueElements) != 0;
          ag.m_optional = (row.flags & kOptionalElements) != 0;
          SetBound(row.bound1, row.bound1Text, ag.m_bound1, ag.m_bound1Kind, ag.m_bound1Text);
          SetBound(row.bound2, row.bound2Text, ag.m_bound2, ag.m_bound2Kind, ag.m_bound2Text);
          break;
        }
      }
    }
    for (std::uint32_t i = 0; i < m_t.rangeCount; ++i) {
      const RangeRow& row = m_t.ranges[i];
      // Only named types may carry range rules. One type may have several rows; each is appended,
      // in table order.
      if (row.type >= m_t.namedTypeCount) Fail("range rule of no named type");
      TypeDescriptor::ValueRange range;
      range.hasLower = (row.flags & kHasLower) != 0;
      range.lowerOpen = (row.flags & kLowerOpen) != 0;
      range.lower = row.lower;
      range.hasUpper = (row.flags & kHasUpper) != 0;
      range.upperOpen = (row.flags & kUpperOpen) != 0;
      range.upper = row.upper;
      range.label = Str(row.label);
      m_types[row.type]->m_ranges.push_back(std::move(range));
    }
  }

  void SetBound(std::int32_t value, std::uint32_t text, std::int64_t& bound, AggrTypeDescriptor::BoundKind& kind,
                std::string& boundText) const {
    // The two special values are tested before the numeric case, as they would otherwise be stored
    // as very large negative bounds. Both leave -1 in bound, so only kind tells an infinite bound
    // from one that is worked out at run time, whose expression goes to boundText.
    if (value == kBoundInfinite) {
      bound = -1;
      kind = AggrTypeDescriptor::BoundKind::Infinite;
    } else if (value == kBoundRuntime) {
      bound = -1;
      kind = AggrTypeDescriptor::BoundKind::Runtime;
      boundText = Str(text);
    } else {
      bound = value;
      kind = AggrTypeDescriptor::BoundKind::Constant;
    }
  }

  // Follows defined types to the non-reference type and aggregates to their innermost element.
  void Resolve(std::uint32_t i) {
    // States are 0 for untouched, 1 for in progress and 2 for done. Meeting a 1 again means the
    // chain of referents has led back to its start, as in a list whose element type is the list
    // itself. Select members are not followed here, so selects may refer to each other.
    if (m_resolved.empty()) m_resolved.assign(m_t.typeCount, 0);
    if (m_resolved[i] == 2) return;
    if (m_resolved[i] == 1) Fail("defined types refer to each other in a cycle");
    m_resolved[i] = 1;
    TypeDescriptor& d = *m_types[i];
    const TypeDescriptor* r = d.m_referent;
    // Built-in types belong to no schema being built, and entities have no row in the type table;
    // IndexOf would fail for either, so the recursion skips them.
    if (r != nullptr && r->m_schema == m_schema.get() && r->m_type != sdaiINSTANCE) {
      Resolve(static_cast<std::uint32_t>(IndexOf(r)));
    }
    // For A = B and B = LIST OF LIST OF REAL, A takes B as m_nonRef, while m_base passes through
    // both lists to the base of REAL. The list B is its own m_nonRef. Simple types, enumerations
    // and selects end both chains at themselves.
    if (d.m_type == REFERENCE_TYPE) {
      d.m_nonRef = r->m_nonRef;
      d.m_base = r->m_base;
    } else if (d.m_referent != nullptr && (d.m_type >= ARRAY_TYPE && d.m_type <= LIST_TYPE)) {
      d.m_nonRef = &d;
      d.m_base = r->m_base;
    } else {
      d.m_nonRef = &d;
      d.m_base = &d;
    }
    // Taken from the resolved type, so a defined type over a list has the list's kind and not one
    // for references.
    d.m_kind = KindOfPrimitiveType(d.m_nonRef->m_type);
    m_resolved[i] = 2;
  }

  int IndexOf(const TypeDescriptor* t) const {
    // Types are few per schema and this runs once per reference during the build: a map keeps it linear.
    if (m_typeRow.empty()) {
      for (std::uint32_t k = 0; k < m_t.typeCount; ++k) m_typeRow.emplace_back(m_types[k], k);
      std::sort(m_typeRow.begin(), m_typeRow.end());
    }
    // Row 0 is the smallest possible second value, so the search lands on the pair for t whatever
    // its row is. The sorted vector is filled on first use and m_types must not change after that.
    auto it = std::lower_bound(m_typeRow.begin(), m_typeRow.end(), std::make_pair(t, 0u));
    if (it == m_typeRow.end() || it->first != t) Fail("type outside its schema");
    return static_cast<int>(it->second);
  }

  // An anonymous element has no name to show, so its description is written out in full; that text
  // has to be complete before this call.
  static void AppendElementText(const TypeDescriptor* t, std::string& s) {
    s += t->m_name.empty() ? t->m_description : t->m_name;
  }

  void Describe(std::uint32_t i) {
    if (m_described.empty()) m_described.assign(m_t.typeCount, 0);
    // A nested anonymous aggregate may have been described already on behalf of an outer one. The
    // recursion ends because Resolve has rejected aggregates that contain themselves.
    if (m_described[i]) return;
    m_described[i] = 1;
    const TypeRow& row = m_t.types[i];
    TypeDescriptor& d = *m_types[i];
    std::string& s = d.m_description;
    switch (row.form) {
      case kSimple:
        s = d.m_referent->m_name;
        // A negative width means that none was given. A width of 22 with the fixed flag adds "(22)
        // FIXED" to the built-in's name.
        if (d.m_width >= 0) s += "(" + std::to_string(d.m_width) + ")";
        if (d.m_fixedWidth) s += " FIXED";
        break;
      case kReference:
        s = d.m_referent->m_name;
        break;
      case kEnumeration: {
        s = "ENUMERATION OF (";
        const auto& items = static_cast<EnumTypeDescriptor&>(d).m_elements;
        for (std::size_t k = 0; k < items.size(); ++k) s.append(k ? ", " : "").append(items[k]);
        s += ")";
        break;
      }
      case kSelect: {
        s = "SELECT (";
        const auto& members = static_cast<SelectTypeDescriptor&>(d).m_elements;
        for (std::size_t k = 0; k < members.size(); ++k) s.append(k ? ", " : "").append(members[k]->m_name);
        s += ")";
        break;
      }
      default: {
        const auto& ag = static_cast<AggrTypeDescriptor&>(d);
        static const char* const kForms[] = {"ARRAY", "BAG", "SET", "LIST"};
        // The texts follow the order of the aggregate forms from kArray to kList: kSet is 6 and
        // kArray is 4, so index 2 gives "SET". Reordering the enum means reordering this table.
        s = kForms[row.form - kArray];
        if ((row.flags & kNoBounds) == 0) {
          s += " [" + BoundText(ag.m_bound1Kind, ag.m_bound1, ag.m_bound1Text) + ":" +
               BoundText(ag.m_bound2Kind, ag.m_bound2, ag.m_bound2Text) + "]";
        }
        s += " OF ";
        if (ag.m_optional) s += "OPTIONAL ";
        if (ag.m_unique) s += "UNIQUE ";
        const TypeDescriptor* el = ag.m_referent;
        // Anonymous types can come later in the table than the aggregate that uses them, so the
        // element's text is made on demand. LIST [1:?] OF SET [0:3] OF Item needs the inner set's
        // text first.
        if (el->m_name.empty()) Describe(static_cast<std::uint32_t>(IndexOf(el)));
        AppendElementText(el, s);
        break;
      }
    }
  }

  static std::string BoundText(AggrTypeDescriptor::BoundKind kind, std::int64_t value, const std::string& text) {
    switch (kind) {
      case AggrTypeDescriptor::BoundKind::Infinite:
        return "?";
      case AggrTypeDescriptor::BoundKind::Runtime:
        return text;
      default:
        return std::to_string(value);
    }
  }

  void LinkEntities() {
    // Counts direct subtypes first, so that each m_subtypes vector can be reserved at its exact
    // size before the second loop fills it.
    std::vector<std::uint32_t> subtypeCount(m_t.entityCount, 0);
    for (std::uint32_t i = 0; i < m_t.entityCount; ++i) {
      const EntityRow& row = m_t.entities[i];
      CheckRange(row.superFirst, row.superCount, m_t.listCount, "supertypes");
      for (std::uint32_t k = 0; k < row.superCount; ++k) {
        const std::int32_t s = ListItem(row.superFirst + k);
        if (s < 0 || static_cast<std::uint32_t>(s) >= m_t.entityCount) Fail("supertype index");
        ++subtypeCount[static_cast<std::uint32_t>(s)];
      }
    }
    for (std::uint32_t i = 0; i < m_t.entityCount; ++i) m_st->entities[i].m_subtypes.reserve(subtypeCount[i]);
    for (std::uint32_t i = 0; i < m_t.entityCount; ++i) {
      const EntityRow& row = m_t.entities[i];
      EntityDescriptor& e = m_st->entities[i];
      e.m_abstract = (row.flags & kAbstract) != 0;
      CheckRange(row.superFirst, row.superCount, m_t.listCount, "supertypes");
      e.m_supertypes.reserve(row.superCount);
      for (std::uint32_t k = 0; k < row.superCount; ++k) {
        const std::int32_t s = ListItem(row.superFirst + k);
        if (s < 0 || static_cast<std::uint32_t>(s) >= m_t.entityCount) Fail("supertype index");
        EntityDescriptor& super = m_st->entities[s];
        e.m_supertypes.push_back(&super);
        // Links both directions at once. As the outer loop runs in table order, the subtypes of an
        // entity are listed by ascending index.
        super.m_subtypes.push_back(&e);
      }
      CheckRange(row.attrFirst, row.attrCount, m_t.attrCount, "attributes");
      e.m_explicit.reserve(row.attrCount);
      // CheckRange has shown that first plus count stays within the attribute table, so the sum
      // cannot wrap. Flatten loops over the same range without checking again.
      for (std::uint32_t k = row.attrFirst; k < row.attrFirst + row.attrCount; ++k) {
        const AttrRow& ar = m_t.attrs[k];
        AttrDescriptor& a = m_st->attrs[k];
        a.m_name = Str(ar.name);
        a.m_nameHash = NameHash(a.m_name);
        a.m_domain = Ref(ar.type);
        // A copy, not a lookup, so the domain must have its final kind by now; for defined types
        // that is set in Resolve.
        a.m_kind = a.m_domain->m_kind;
        a.m_owner = &e;
        a.m_optional = (ar.flags & kOptional) != 0;
        a.m_derived = (ar.flags & kDerived) != 0;
        (a.m_derived ? e.m_derivedAttrs : e.m_explicit).push_back(&a);
      }
      // Checked here once for LinkInverses, which walks the range without a check of its own.
      CheckRange(row.inverseFirst, row.inverseCount, m_t.inverseCount, "inverse attributes");
    }
  }

  // Compares the hashes first so that most names are rejected without a string comparison. Returns
  // the first matching position in the record, or -1.
  static int FindSlot(const std::vector<const AttrDescriptor*>& record, const std::string& name) {
    const std::uint32_t h = NameHash(name);
    for (std::size_t k = 0; k < record.size(); ++k) {
      if (record[k]->m_nameHash == h && EqualsNoCase(record[k]->m_name, name)) return static_cast<int>(k);
    }
    return -1;
  }

  // Builds the record of entity i after those of its supertypes (depth first), and its ancestor bits.
  void Flatten(std::uint32_t i) {
    // Uses the same three states as Resolve: 2 lets shared supertypes be built once, 1 exposes a
    // cycle in the inheritance.
    if (m_state[i] == 2) return;
    if (m_state[i] == 1) Fail("entity is its own supertype");
    m_state[i] = 1;
    EntityDescriptor& e = m_st->entities[i];
    const std::size_t words = (m_t.entityCount + 63) / 64;
    std::uint64_t* bits = &m_st->ancestorBits[words * i];
    // Each entity has its own bit set, so it counts as its own ancestor. Entity 70 sets bit 6 of
    // word 1, since 70 = 64 + 6.
    bits[i >> 6] |= std::uint64_t{1} << (i & 63);
    e.m_ancestors = bits;
    std::vector<const AttrDescriptor*>& record = e.m_record;
    for (const EntityDescriptor* super : e.m_supertypes) Flatten(static_cast<std::uint32_t>(super->m_index));
    // An upper bound: shared slots, redeclarations and derived attributes can make the record
    // shorter.
    std::size_t capacity = m_t.entities[i].attrCount;
    for (const EntityDescriptor* super : e.m_supertypes) capacity += super->m_record.size();
    record.reserve(capacity);
    for (const EntityDescriptor* super : e.m_supertypes) {
      const auto si = static_cast<std::uint32_t>(super->m_index);
      const std::uint64_t* sb = &m_st->ancestorBits[words * si];
      // Each supertype's row is already complete, so combining the direct supertypes covers all
      // levels above.
      for (std::size_t w = 0; w < words; ++w) bits[w] |= sb[w];
      for (const AttrDescriptor* a : super->m_record) {
        // A common ancestor reached along two paths gives its slots once; keep the more specific redeclaration.
        bool seen = false;
        for (const AttrDescriptor*& have : record) {
          // Attributes with the same m_origin share one slot, however often they were redeclared
          // on the way.
          if (have->m_origin == a->m_origin) {
            seen = true;
            // The slot changes hands only if the attribute already there is among those that the
            // new one redeclares. Say D has supertypes B and C, both below A, and C redeclares
            // A.x: B brings A.x into the slot, then C's version replaces it. In the opposite order
            // C's version stays, as A.x does not redeclare it.
            for (const AttrDescriptor* r = a->m_redeclares; r != nullptr; r = r->m_redeclares) {
              if (r == have) have = a;
            }
            break;
          }
        }
        if (!seen) record.push_back(a);
      }
    }
    const EntityRow& row = m_t.entities[i];
    for (std::uint32_t k = row.attrFirst; k < row.attrFirst + row.attrCount; ++k) {
      AttrDescriptor& a = m_st->attrs[k];
      // Supertype slots are in the record by now, so a redeclared name can be found there. Any
      // non-negative value marks a redeclaration; the slot itself is looked up by name.
      if (m_t.attrs[k].redeclares >= 0) {
        const int slot = FindSlot(record, a.m_name);
        if (slot < 0) Fail("redeclared attribute " + a.m_name + " not found in a supertype");
        a.m_redeclares = record[static_cast<std::size_t>(slot)];
        a.m_origin = a.m_redeclares->m_origin;
        a.m_slot = slot;
        // The redeclaration takes over the inherited slot instead of adding one, so the positions
        // of the other attributes stay as they were. This applies to derived redeclarations too.
        record[static_cast<std::size_t>(slot)] = &a;
      } else if (!a.m_derived) {
        // This is the position in the declaring entity's record. A subtype with several supertypes
        // may hold the attribute elsewhere: if B contributes one slot and C another, C's slot 0
        // becomes position 1 in their common subtype. Derived attributes that redeclare nothing
        // get no slot.
        a.m_slot = static_cast<int>(record.size());
        record.push_back(&a);
      }
    }
    m_state[i] = 2;
  }

  void LinkInverses() {
    for (std::uint32_t i = 0; i < m_t.entityCount; ++i) {
      const EntityRow& row = m_t.entities[i];
      EntityDescriptor& e = m_st->entities[i];
      for (std::uint32_t k = row.inverseFirst; k < row.inverseFirst + row.inverseCount; ++k) {
        const InverseRow& ir = m_t.inverses[k];
        Inverse_attribute& inv = m_st->inverses[k];
        inv.m_name = Str(ir.name);
        inv.m_nameHash = NameHash(inv.m_name);
        inv.m_owner = &e;
        if (ir.entity < 0 || static_cast<std::uint32_t>(ir.entity) >= m_t.entityCount) Fail("inverse entity");
        if (ir.attr < 0 || static_cast<std::uint32_t>(ir.attr) >= m_t.attrCount) Fail("inverse attribute");
        inv.m_entity = &m_st->entities[ir.entity];
        inv.m_attr = &m_st->attrs[ir.attr];
        // A form other than kSet or kBag stands for a single reference and is stored as
        // UNKNOWN_TYPE.
        inv.m_aggrKind = ir.form == kSet ? SET_TYPE : ir.form == kBag ? BAG_TYPE : UNKNOWN_TYPE;
        // Negative bounds carry no number: the lower one becomes 0 and the upper one -1, which
        // also covers kBoundInfinite.
        inv.m_bound1 = ir.bound1 < 0 ? 0 : ir.bound1;
        inv.m_bound2 = ir.bound2 < 0 ? -1 : ir.bound2;
        e.m_inverse.push_back(&inv);
      }
    }
  }

  static void CollectLeaves(SelectTypeDescriptor& sel) {
    // The path starts with the select itself, so that a nested reference back to it is skipped.
    std::vector<const SelectTypeDescriptor*> path{&sel};
    CollectLeavesOf(sel, sel, path);
  }

  static void CollectLeavesOf(SelectTypeDescriptor& into, const SelectTypeDescriptor& from,
                              std::vector<const SelectTypeDescriptor*>& path) {
    for (const TypeDescriptor* m : from.m_elements) {
      // Looks through defined types to see whether the member is really a select; if it is, its
      // members are collected in its place.
      const TypeDescriptor* nr = m->m_nonRef;
      if (nr->m_type == sdaiSELECT) {
        const auto* nested = static_cast<const SelectTypeDescriptor*>(nr);
        if (std::find(path.begin(), path.end(), nested) != path.end()) continue;  // a select within itself
        // Holds only the selects currently being expanded, not all those visited. With S = (A, T)
        // and T = (B, S), expanding S gives A, then B from T, and skips the inner S, leaving the
        // leaves A and B.
        path.push_back(nested);
        CollectLeavesOf(into, *nested, path);
        path.pop_back();
        continue;
      }
      // Two branches may lead to the same type; it is kept once, at its first place. The member is
      // stored as declared, so a defined type stays distinct from the type beneath it.
      if (std::find(into.m_leaves.begin(), into.m_leaves.end(), m) != into.m_leaves.end()) continue;
      into.m_leaves.push_back(m);
      if (m->m_type == sdaiINSTANCE) into.m_entities.push_back(static_cast<const EntityDescriptor*>(m));
    }
  }

  void BuildIndexes() {
    // The stored positions must match the order of m_entities and m_types in the schema, as the
    // lookups there use them as direct indices.
    m_st->entityIndex.Reserve(m_t.entityCount);
    for (std::uint32_t i = 0; i < m_t.entityCount; ++i) m_st->entityIndex.Insert(m_st->entities[i].m_nameHash, i);
    m_st->typeIndex.Reserve(m_schema->m_types.size());
    for (std::uint32_t i = 0; i < m_schema->m_types.size(); ++i) {
      m_st->typeIndex.Insert(m_schema->m_types[i]->m_nameHash, i);
    }
  }

  const SchemaTables& m_t;
  std::unique_ptr<Schema> m_schema;
  // Points into the storage owned by m_schema, so it is valid only while that schema lives.
  Schema::Storage* m_st = nullptr;
  // Holds one entry per row of the type table, anonymous types included, unlike the list of the
  // same name in the schema.
  std::vector<TypeDescriptor*> m_types;
  std::vector<std::uint8_t> m_resolved;
  std::vector<std::uint8_t> m_described;
  std::vector<std::uint8_t> m_state;
  mutable std::vector<std::pair<const TypeDescriptor*, std::uint32_t>> m_typeRow;
};

}  // namespace SDAI

namespace SDAI::Tables {

std::unique_ptr<Schema> BuildSchema(const SchemaTables& tables) { return SchemaBuilder(tables).Build(); }

}  // namespace SDAI::Tables
