// The shared wrapper of one entity type of a schema: its canonical name and type text, the derived-from test,
// its supertypes and its inverse attributes.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "LibPlatform/CString.h"
#include "LibStepcode/ComInterface.h"
#include "LibStepcode/StpObject.h"

class EntityDescriptor;

namespace STPIF {

class RegFacade;

// Groups of inverse attributes: the entity type on the other side of a relation (library spelling) and the names
// of its attributes that point back.
using InverseAttrGroups = std::vector<std::pair<CString, std::vector<CString>>>;

class Entity : public OBJECT, public LibComServer::ComSTEPEntity {
 public:
  class Imp;
  // Built by the schema's registry facade, once per entity type and process.
  Entity(const EntityDescriptor* descriptor, const RegFacade* facade);
  ~Entity() override;

  // The canonical name the program shows ("IfcColumn"; the library's spelling for AP214).
  const CString& GetName() const;
  // The descriptor's EXPRESS-like text.
  const CString& GetTypeString() const;
  const EntityDescriptor* GetDescriptor() const;
  const RegFacade* GetFacade() const;

  // Whether this entity type is the named one (any case) or a subtype of it; false for an unknown name.
  bool IsDerivedFrom(const CString& name) const;
  // Whether this entity type is the other one or a subtype of it: the test by name without looking the name up.
  bool IsDerivedFrom(const Entity& other) const;
  // This type and then each supertype's own list in declaration order, depth first, in the library's spelling;
  // a supertype reached along two paths is listed twice.
  std::vector<CString> GetInheritanceTree() const;
  // The inverse-attribute groups of this type, then those of each type of its inheritance tree in turn.
  InverseAttrGroups GetInverseAttrs() const;

  // The automation twin: made on the first request while automation is served, otherwise null.
  virtual LibComServer::ComTwinA* ComGetComObject();

 private:
  std::unique_ptr<Imp> m_imp;
};

}  // namespace STPIF
