// One entity instance: its entity descriptor, its STEP file id, its explicit attributes in exchange-file
// order and a deletion mark. Complex instances ("#n=(A(..)B(..))") list the attributes of every part; instances
// of entities the schema does not know keep their name and parameters as read.
#pragma once

#include <cstdint>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "LibSdai/EntityDescriptor.h"
#include "LibSdai/RawValue.h"
#include "LibSdai/STEPattribute.h"

namespace SDAI {

// The parts of a complex instance and its attributes: each part's own explicit attributes, part after part.
struct ComplexLayout {
  std::vector<const EntityDescriptor*> parts;  // in the order the file wrote them
  std::vector<const AttrDescriptor*> attrs;
  std::vector<std::uint32_t> partEnds;  // attrs[partEnds[k-1] .. partEnds[k]) belong to parts[k]
  const EntityDescriptor* primary = nullptr;
};

// An instance of an entity the schema does not know: its name and parameters as read.
struct OpaqueRecord {
  std::string_view name;  // empty for a complex instance, whose parameters are then its parts
  RawValue params;        // the List of parameters, or of Typed parts "NAME((...))"
};

}  // namespace SDAI

// The attributes of an instance. They are stored right after the instance object, of which this list is the
// last member, so the list itself holds only their number.
class STEPattributeList {
 public:
  int list_length() const { return static_cast<int>(m_count); }
  std::size_t size() const { return m_count; }
  STEPattribute& operator[](int i) { return Items()[i]; }
  const STEPattribute& operator[](int i) const { return Items()[i]; }
  STEPattribute* begin() { return Items(); }
  STEPattribute* end() { return Items() + m_count; }
  const STEPattribute* begin() const { return Items(); }
  const STEPattribute* end() const { return Items() + m_count; }

 private:
  friend class SDAI_Application_instance;
  STEPattribute* Items() const {
    return reinterpret_cast<STEPattribute*>(const_cast<char*>(reinterpret_cast<const char*>(this)) +
                                            sizeof(STEPattributeList));
  }
  std::uint32_t m_count = 0;
};

class SDAI_Application_instance {
 public:
  // A new instance of the entity on the heap: every attribute unset, id 0, deletion mark clear.
  static SDAI_Application_instance* Create(const EntityDescriptor* entity);

  SDAI_Application_instance(const SDAI_Application_instance&) = delete;
  SDAI_Application_instance& operator=(const SDAI_Application_instance&) = delete;
  ~SDAI_Application_instance();

  // The entity; for a complex instance its main part (a part no other part derives from); null for an entity
  // the schema does not know.
  const EntityDescriptor* eDesc = nullptr;

  std::int64_t StepFileId() const { return m_id; }
  void StepFileId(std::int64_t id) { m_id = id; }

  // The entity name in the library's spelling ("Ifcwall"); as the file wrote it for an unknown entity.
  std::string EntityName(const char* schemaName = nullptr) const;
  // Whether the instance is of the entity or a subtype of it (for a complex instance: any part is).
  bool IsA(const EntityDescriptor* entity) const;
  // The attribute of that name, case-insensitive; null when none.
  STEPattribute* GetSTEPattribute(std::string_view name);

  // Deletion mark: clear after construction and after reading; the program sets and clears it; the writer
  // leaves marked instances out.
  bool IsDeleted() const { return (m_flags & kDeleted) != 0; }
  void SetDeleted(bool deleted) {
    if (deleted) m_flags |= kDeleted;
    else m_flags &= ~kDeleted;
  }

  bool IsComplex() const { return (m_flags & kComplex) != 0; }
  const SDAI::ComplexLayout* Complex() const {
    return IsComplex() ? static_cast<const SDAI::ComplexLayout*>(m_extra) : nullptr;
  }
  bool IsOpaque() const { return (m_flags & kOpaque) != 0; }
  const SDAI::OpaqueRecord* Opaque() const {
    return IsOpaque() ? static_cast<const SDAI::OpaqueRecord*>(m_extra) : nullptr;
  }

  // Values the file gave beyond the entity's attributes (written by a later release of the schema): kept as
  // read and written back after the attributes. Null when there are none.
  const SDAI::RawValue* ExtraParameters() const {
    return (m_flags & kExtraParams) ? static_cast<const SDAI::RawValue*>(m_extra) : nullptr;
  }

  // The instance in exchange-file form "#id=NAME(...);" (without line end).
  std::string STEPwrite() const;

  void operator delete(SDAI_Application_instance* p, std::destroying_delete_t);

  // For the library's reader: an instance with n attributes whose storage follows the object.
  static constexpr std::uint32_t kDeleted = 1;
  static constexpr std::uint32_t kComplex = 2;
  static constexpr std::uint32_t kOpaque = 4;
  static constexpr std::uint32_t kArena = 8;
  static constexpr std::uint32_t kPendingRefs = 16;  // holds references not yet resolved
  static constexpr std::uint32_t kExtraParams = 32;  // m_extra holds the List of values beyond the attributes
  static std::size_t AllocationSize(std::size_t attributeCount) {
    return sizeof(SDAI_Application_instance) + attributeCount * sizeof(STEPattribute);
  }
  // Constructs in memory of AllocationSize(count); the attributes are constructed by the caller.
  static SDAI_Application_instance* Place(void* memory, const EntityDescriptor* entity, std::uint32_t count,
                                          std::uint32_t flags, void* extra);
  STEPattribute* AttributeStorage() { return reinterpret_cast<STEPattribute*>(this + 1); }
  const STEPattribute* AttributeStorage() const { return reinterpret_cast<const STEPattribute*>(this + 1); }
  std::uint32_t Flags() const { return m_flags; }
  void SetFlags(std::uint32_t flags) { m_flags = flags; }
  void SetExtra(void* extra) { m_extra = extra; }

 private:
  SDAI_Application_instance() = default;

  std::int64_t m_id = 0;
  void* m_extra = nullptr;  // ComplexLayout, OpaqueRecord or the RawValue of extra parameters
  std::uint32_t m_flags = 0;

 public:
  // The explicit attributes in exchange-file order (the last member: the attributes follow the object).
  STEPattributeList attributes;
};
static_assert(sizeof(SDAI_Application_instance) == 32, "the attributes follow the instance's 32 bytes");
