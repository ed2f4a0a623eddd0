// Entity wrappers: canonical names, the derived-from test, inheritance lists and inverse-attribute groups.
#include "LibStepcode/Entity.h"

#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/InverseAttrDescriptor.h"
#include "LibSdai/NameHash.h"
#include "LibStepcode/RegFacade.h"

namespace STPIF {

// Gives one schema entity a stable face: its names are worked out once at construction and handed
// out by reference from then on. Type tests go to the descriptor, and a test by name first turns
// the name into an entity through the registry of the descriptor's schema. Inheritance and inverse
// queries store nothing: each call walks the supertypes again, and the inverse query resolves the
// walked names through the facade given at construction.
class Entity::Imp {
 public:
  // Both pointers are dereferenced here, so neither may be null. They are kept as raw pointers and
  // not deleted by this class.
  Imp(const EntityDescriptor* descriptor, const RegFacade* facade)
      : m_descriptor(descriptor),
        m_facade(facade),
        m_name(facade->GetHelper().ConvEntityName(CString(descriptor->Name()))),
        m_typeString(CString(descriptor->TypeString())) {}
  virtual ~Imp() = default;

  const EntityDescriptor* m_descriptor;
  const RegFacade* m_facade;
  CString m_name;
  CString m_typeString;
};

namespace {

void AppendInheritanceTree(const EntityDescriptor* descriptor, std::vector<CString>& out) {
  // The entity comes before its supertypes, depth first. A supertype reached by two paths is
  // listed twice: D under B and C, both under A, gives D, B, A, C, A.
  out.emplace_back(descriptor->Name());
  for (const EntityDescriptor* super : descriptor->Supertypes()) AppendInheritanceTree(super, out);
}

// The entity's own inverse attributes, grouped by the entity on the other side (exact spelling).
void AppendOwnInverseGroups(const EntityDescriptor* descriptor, InverseAttrGroups& out) {
  // Groups from earlier calls lie before this index and are not searched, so an entity name can
  // recur once per inheritance level instead of being merged.
  const std::size_t first = out.size();
  for (const Inverse_attribute* inverse : descriptor->InverseAttr()) {
    const CString entityName(inverse->inverted_entity_id_());
    const CString attrName(inverse->inverted_attr_id_());
    // Taken afresh for each attribute, because emplace_back may reallocate the vector and
    // invalidate older iterators.
    auto group = out.begin() + static_cast<std::ptrdiff_t>(first);
    while (group != out.end() && group->first != entityName) ++group;
    if (group != out.end()) {
      group->second.push_back(attrName);
    } else {
      out.emplace_back(entityName, std::vector<CString>{attrName});
    }
  }
}

// The schema id of a schema name, or -1.
int SchemaIdOfName(const std::string& schemaName) {
  if (SDAI::EqualsNoCase(schemaName, "HEADER")) return kSchemaHeader;
  if (SDAI::EqualsNoCase(schemaName, "IFC2X3")) return kSchemaIFC2X3;
  if (SDAI::EqualsNoCase(schemaName, "IFC4")) return kSchemaIFC4;
  if (SDAI::EqualsNoCase(schemaName, "AP214") || SDAI::EqualsNoCase(schemaName, "AUTOMOTIVE_DESIGN")) {
    return kSchemaAP214;
  }
  return -1;
}

}  // namespace

Entity::Entity(const EntityDescriptor* descriptor, const RegFacade* facade)
    : m_imp(std::make_unique<Imp>(descriptor, facade)) {}

// The implementation goes first; the twin is released after it by the base.
Entity::~Entity() { m_imp.reset(); }

const CString& Entity::GetName() const { return m_imp->m_name; }
const CString& Entity::GetTypeString() const { return m_imp->m_typeString; }
const EntityDescriptor* Entity::GetDescriptor() const { return m_imp->m_descriptor; }
const RegFacade* Entity::GetFacade() const { return m_imp->m_facade; }

bool Entity::IsDerivedFrom(const CString& name) const {
  // Answered before the schema is looked up, so an entity matches its own name even when its
  // schema has no id.
  if (name.CompareNoCase(m_imp->m_name) == 0) return true;
  const std::string& schemaName = m_imp->m_descriptor->schemaName();
  const int scm = SchemaIdOfName(schemaName);
  if (scm < 0) {
    CStringA message;
    message.Format("FILE_SCHEMA[%s] not supported.", schemaName.c_str());
    // Thrown by value as a narrow CStringA, so a handler for CString does not catch it.
    throw message;
  }
  const Entity* other = RegFacadeManager::GetReg(scm)->FindEntity(name);
  // A name unknown to the schema counts as "not derived", not as an error.
  if (other == nullptr) return false;
  return m_imp->m_descriptor->IsA(other->GetDescriptor()) != nullptr;
}

bool Entity::IsDerivedFrom(const Entity& other) const {
  return this == &other || m_imp->m_descriptor->IsA(other.GetDescriptor()) != nullptr;
}

std::vector<CString> Entity::GetInheritanceTree() const {
  std::vector<CString> tree;
  AppendInheritanceTree(m_imp->m_descriptor, tree);
  return tree;
}

InverseAttrGroups Entity::GetInverseAttrs() const {
  InverseAttrGroups groups;
  for (const CString& name : GetInheritanceTree()) {
    // Every name of the tree is an entity of this schema.
    if (const Entity* level = m_imp->m_facade->FindEntity(name)) AppendOwnInverseGroups(level->GetDescriptor(), groups);
  }
  return groups;
}

LibComServer::ComTwinA* Entity::ComGetComObject() { return ComGetOrCreateTwin(); }

}  // namespace STPIF
