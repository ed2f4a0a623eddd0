// The program's handle on one entity instance of an open STEP document: its entity, STEP id and label, its
// attributes by name, deletion with undo, and its automation twin.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Lib3d/Ge3d/AbstructObject.h"
#include "Lib3d/Ge3d/Logical.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/ComInterface.h"
#include "LibStepcode/StpObject.h"

class SDAI_Application_instance;
class STEPattribute;

namespace STPIF {

class Attr;
class AttrAggr;
class Entity;
class STPHelper;

// A model has one per instance: it holds no data of its own. Its implementation lies right behind it in the
// instance manager's store and keeps the automation twin with what only some instances get.
class Instance final : public OBJECT, public LibComServer::ComInterfaceA {
 public:
  class Imp;
  // Made by the instance manager around the implementation it placed right behind this wrapper (assertion
  // "imp == GetImp()"). The wrapper ends the implementation (the store keeps the memory of both).
  explicit Instance(Imp* imp);
  ~Instance() override;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;

  // The entity name as the schema writes it ("IfcWall").
  const CString& GetEntName() const;
  // The STEP file id (the n of #n).
  std::int64_t GetId() const;
  // "IfcWall (#12) name": the entity name, the id and the instance's "name" text (empty when it has none).
  CString GetDispName() const;
  // GetDispName as a one-line caption (a project tree's item) shows it: PLATFORM::CaptionText of it, made from the
  // first characters of the name alone, whatever its length.
  CString GetCaption() const;
  // Whether the entity is the named one or a subtype of it.
  bool IsDerivedFrom(const CString& name) const;
  STPHelper* GetSTPHelper() const;
  const Entity* GetEntity() const;
  SDAI_Application_instance* GetSdaiInstance() const;
  // The library's deletion mark.
  bool IsDeleted() const;

  // Attributes by name. Names are compared without regard to case; the first wrapper in attribute order that
  // matches is used. One wrapper per explicit attribute (derived ones have none), in the library's attribute
  // order; the wrappers are made on first use, once, also when several threads ask at once.
  Attr* GetAttr(const CString& name) const;
  bool HasAttr(const CString& name) const;
  std::vector<Attr*> GetAttrs() const;
  // The aggregate of that name, or null (also for an attribute of another kind).
  AttrAggr* FindAttrAggr(const CString& name) const;

  // Typed access. A missing attribute or one of another kind fails the assertion named after the kind ("attr",
  // "attrInt", "attrReal", "attrBool", "attrLogical", "attrStr", "attrEnum", "attrInst", "attrAggr"). Setters
  // record undo and tell the listener as the attribute kinds do.
  bool IsNull(const CString& name) const;
  int GetInt(const CString& name) const;
  void SetInt(const CString& name, int value);
  double GetReal(const CString& name) const;
  void SetReal(const CString& name, double value);
  bool GetBool(const CString& name) const;
  void SetBool(const CString& name, bool value);
  void SetLogical(const CString& name, GE3D::LOGICAL value);
  CString GetStr(const CString& name) const;
  void SetStr(const CString& name, const CString& value);
  std::vector<CString> GetEnums(const CString& name) const;
  // The only text of GetEnums (assertion "es.size() == 1").
  CString GetEnum(const CString& name) const;
  void SetEnum(const CString& name, const CString& value);
  // Sets or clears an entity reference; a reference that would close a cycle through this instance throws
  // GE3D::Exception "There are infinite loops." and changes nothing.
  void SetInstance(const CString& name, Instance* value);
  // The instance an entity reference or a SELECT holding an instance refers to; null for any other attribute,
  // an unset one or a missing name.
  Instance* GetInstance(const CString& name) const;
  AttrAggr* GetAttrAggr(const CString& name) const;
  // The instances of the entity-reference elements of an aggregate (assertion "g"), in element order; an element
  // that does not resolve fails "inst". SELECT elements are skipped.
  std::vector<Instance*> GetInstances(const CString& name) const;

  // Reads without making the attribute wrappers, for the geometry readers that visit every point and loop of a
  // model and the property search that visits every property (the wrappers of a million instances would outweigh
  // the model). Each returns false, leaving values
  // empty, when it cannot read the attribute that way (no such attribute, another kind, SELECT elements, packed
  // numbers, or the instance's wrappers exist already); the caller then reads through the wrappers.
  // The instance of an entity reference or of a SELECT holding one, or those of the entity-reference elements
  // of an aggregate in element order (unset ones left out; elements of other kinds skipped, except SELECT
  // elements, which give false).
  bool ReadReferences(const CString& name, std::vector<Instance*>& values) const;
  // The numbers of an aggregate of REAL elements, in element order.
  bool ReadReals(const CString& name, std::vector<double>& values) const;
  // The text of a STRING attribute as its wrapper's GetValue gives it (empty when unset).
  bool ReadText(const CString& name, CString& value) const;

  // The wrapper of the attribute's kind; an attribute whose type is of no kind fails the assertion "FALSE".
  static Attr* CreateAttr(Imp* owner, STEPattribute* attr);

  // Marks the instance deleted, with an undo unit and a notice to the listener. An instance that is already
  // marked is left alone.
  void Delete();
  // Sets or clears the deletion mark alone, with no undo unit and no notice: for a trial that works out what a
  // deletion would take and clears every mark it set before it ends.
  void MarkForTrial(bool deleted);

  // Data the application attaches to the instance; owned, replaced (the old object deleted) by SetAuxData.
  ABSTRUCT::OBJECT* GetAuxData() const;
  void SetAuxData(ABSTRUCT::OBJECT* data);

  // The automation twin: made on the first request while automation is served, otherwise null; once made it
  // is returned whatever the setting says, its back pointer set on every request, and it is released and
  // deleted with the instance.
  virtual LibComServer::ComTwinA* ComGetComInstance();

  Imp* GetImp() const;
};

}  // namespace STPIF
