// The program's handle on one entity instance of an open STEP document: its entity, STEP id and label, its
// attributes by name, deletion with undo, and its automation twin.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Ge3d/AbstructObject.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/ComInterface.h"
#include "LibStepcode/StpObject.h"

class SDAI_Application_instance;

namespace STPIF {

class Entity;
class STPHelper;

class Instance : public OBJECT, public LibComServer::ComSTEPInstance {
 public:
  class Imp;
  // Made by the instance manager around a new implementation, which it then points back at this wrapper.
  explicit Instance(std::unique_ptr<Imp> imp);
  ~Instance() override;

  // The entity name as the schema writes it ("IfcWall").
  const CString& GetEntName() const;
  // The STEP file id (the n of #n).
  std::int64_t GetId() const;
  // "IfcWall (#12) name": the entity name, the id and the instance's "name" text (empty when it has none).
  CString GetDispName() const;
  // Whether the entity is the named one or a subtype of it.
  bool IsDerivedFrom(const CString& name) const;
  STPHelper* GetSTPHelper() const;
  const Entity* GetEntity() const;
  SDAI_Application_instance* GetSdaiInstance() const;
  // The library's deletion mark.
  bool IsDeleted() const;

  // Marks the instance deleted, with an undo unit and a notice to the listener. An instance that is already
  // marked is left alone.
  void Delete();

  // Data the application attaches to the instance; owned, replaced (the old object deleted) by SetAuxData.
  ABSTRUCT::OBJECT* GetAuxData() const;
  void SetAuxData(ABSTRUCT::OBJECT* data);

  // The automation twin: made on the first request while automation is served, otherwise null; once made it
  // is returned whatever the setting says.
  virtual LibComServer::ComTwinA* ComGetComInstance();

  Imp* GetImp() const { return m_imp.get(); }

 private:
  std::unique_ptr<Imp> m_imp;
};

}  // namespace STPIF
