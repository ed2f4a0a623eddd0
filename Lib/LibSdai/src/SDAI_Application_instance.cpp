// One entity instance: entity descriptor, STEP file id, attributes and deletion mark.
#include "LibSdai/SDAI_Application_instance.h"

#include "InstanceWriter.h"
#include "LibSdai/NameHash.h"
#include "ValueCodec.h"

// Creates, queries, writes and destroys entity instances that share one memory block with their
// attributes. Place sets up the object and the attribute count, but the attributes themselves must
// be constructed before anything walks them, as Create does. The destructor releases the storage
// of each attribute, and the delete operator then frees the block unless it belongs to an arena.
SDAI_Application_instance* SDAI_Application_instance::Place(void* memory, const EntityDescriptor* entity,
                                                            std::uint32_t count, std::uint32_t flags, void* extra) {
  auto* inst = ::new (memory) SDAI_Application_instance();
  inst->eDesc = entity;
  inst->attributes.m_count = count;
  inst->m_flags = flags;
  inst->m_extra = extra;
  return inst;
}

SDAI_Application_instance* SDAI_Application_instance::Create(const EntityDescriptor* entity) {
  if (entity == nullptr) return nullptr;
  const auto& record = entity->Part21Attrs();
  const auto count = static_cast<std::uint32_t>(record.size());
  void* memory = ::operator new(AllocationSize(count));
  // Flags of 0 leave kArena unset, so deleting the instance returns this block to the heap.
  SDAI_Application_instance* inst = Place(memory, entity, count, 0, nullptr);
  STEPattribute* attrs = inst->AttributeStorage();
  for (std::uint32_t i = 0; i < count; ++i) {
    // Attribute i follows record entry i, and its domain type decides what storage the cell gets.
    const AttrDescriptor* desc = record[i];
    ::new (attrs + i) STEPattribute(desc, SDAI::MakeStorage(desc->DomainType(), nullptr));
  }
  return inst;
}

SDAI_Application_instance::~SDAI_Application_instance() {
  for (STEPattribute& a : attributes) SDAI::DestroyStorage(a.Kind(), a.Cell());
}

void SDAI_Application_instance::operator delete(SDAI_Application_instance* p, std::destroying_delete_t) {
  // The flag is read first because the object no longer exists after the destructor call.
  const bool arena = (p->m_flags & kArena) != 0;
  p->~SDAI_Application_instance();
  if (!arena) ::operator delete(p);
}

std::string SDAI_Application_instance::EntityName(const char* schemaName) const {
  (void)schemaName;
  // Without a descriptor the name comes from the opaque record, and with neither it is empty.
  if (eDesc != nullptr) return eDesc->Name();
  if (const SDAI::OpaqueRecord* r = Opaque()) return std::string(r->name);
  return std::string();
}

bool SDAI_Application_instance::IsA(const EntityDescriptor* entity) const {
  if (entity == nullptr) return false;
  // A complex instance matches when one of its parts does; eDesc is not consulted for it.
  if (const SDAI::ComplexLayout* c = Complex()) {
    for (const EntityDescriptor* part : c->parts) {
      if (part->IsSubtypeOf(entity)) return true;
    }
    return false;
  }
  return eDesc != nullptr && eDesc->IsSubtypeOf(entity);
}

STEPattribute* SDAI_Application_instance::GetSTEPattribute(std::string_view name) {
  for (STEPattribute& a : attributes) {
    if (SDAI::EqualsNoCase(a.getADesc()->Name(), name)) return &a;
  }
  return nullptr;
}

std::string SDAI_Application_instance::STEPwrite() const {
  std::string out;
  SDAI::WriteInstance(out, *this, nullptr, nullptr);
  return out;
}
