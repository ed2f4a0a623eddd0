// The attribute wrapper base: a thin wrapper over an implementation object that refers to one library attribute
// (or one element of an aggregate attribute), with the name, type and null queries shared by every kind, and
// the change convention every kind follows: record the undo unit, write, then tell the document's listener.
#pragma once

#include "Lib3d/Util/DocUndoMgr.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/AttrType.h"
#include "LibStepcode/ComInterface.h"
#include "LibStepcode/StpObject.h"

class STEPattribute;

namespace STPIF {

class AttrOwnerIF;
class Instance;
class STPHelperIF;
class TypeDesc;

class Attr : public OBJECT {
 public:
  class Imp;

  Attr(const Attr&) = delete;
  Attr& operator=(const Attr&) = delete;
  ~Attr() override;

  // The kind of the wrapper (ATTRTYPE_INT ... ATTRTYPE_LOGICAL).
  virtual ATTRTYPE GetType() const = 0;
  // The automation twin: made on the first request while automation is served, pointed back at this wrapper on
  // every request; null otherwise.
  virtual LibComServer::ComTwinA* ComGetComObject() = 0;

  Imp* GetImp() const { return m_imp; }
  // The instance that holds the attribute (for an element of an aggregate: the instance holding the aggregate),
  // or null for a wrapper made without an owning instance.
  Instance* GetInstance() const;
  // The attribute's name as taken when the wrapper was built (an element carries its aggregate's name).
  const CString& GetName() const;
  // Whether the value is unset (for an element: the element's null flag).
  bool IsNull() const;
  // The library's type text of the attribute's fundamental type ("TYPE Ifclabel = String", "Logical: F, T, U",
  // "SELECT (Ifcmeasurevalue, ...)"); asserts "m_stepAttr".
  CString GetTypeString() const;
  // The shared wrapper of the attribute's declared type (the type named "Ifctimestamp" for a date), from the
  // registry facade of the document's schema; never null; asserts "m_stepAttr" and "m_inst".
  TypeDesc* GetTypeDesc() const;

  // Returns when the implementation has a library attribute with a value; throws GE3D::Exception
  // "An attribute it needs is missing." without an attribute, "Its attribute <name> is not set." when unset.
  static void CheckNotNull(const Imp* imp);
  // Refuses a value that is no finite number for the real attribute (or element) of that name: GE3D::Exception
  // "The attribute "<name>" cannot take nan: a real value must be a finite number." (inf, -inf alike). Every
  // write of a real calls it before it records or writes anything, so that a refused value leaves the attribute
  // as it was; the exchange file has no form for those values (a NaN stands for an unset REAL).
  static void CheckFiniteReal(double value, const CString& name);

 protected:
  // Takes the implementation over and points its wrapper back at this object.
  explicit Attr(Imp* imp);
  // Deletes the implementation; the kinds call it before their automation mixin releases the twin.
  void DeleteImp();

  Imp* m_imp;
};

// The implementation object of an attribute wrapper. The kinds add, after IsNull and the destructor, RecordUndo,
// SetValue and GetValue (and their own operations).
class Attr::Imp {
 public:
  // The owner (the implementation of the instance wrapper that holds the attribute) may be null: the
  // attribute then has no undo manager, no listener and no document.
  Imp(STEPattribute* attr, AttrOwnerIF* owner);
  Imp(const Imp&) = delete;
  Imp& operator=(const Imp&) = delete;

  virtual bool IsNull() const = 0;
  virtual ~Imp();

  // The name of the library attribute's descriptor; asserts "m_stepAttr" and "ad". Callers read m_name.
  CString GetName() const;

  // Hands a new unit to the document's undo manager, which owns it from then on (and deletes it at once while
  // it is disabled or replaying); without an undo manager the unit is deleted here.
  void AddUndoUnit(UTIL::UndoUnit* unit) const;
  // The listener of the owning document at this moment, or null.
  STPHelperIF* GetListener() const;
  // Tells the listener, when there is one, that the attribute of m_wrapper changed.
  void NotifyChanged() const;
  // The schema id of the owning document; asserts "m_inst".
  int GetSchemaId() const;

  // Undo units of one element of an aggregate (a node of the library's list), defined in AttrNodeUndo.h.
  template <class T>
  class UndoUnitModAttrNode1;
  template <class T>
  class UndoUnitModAttrNode2;
  template <class T>
  class UndoUnitModAttrNode3;

  bool m_deleted = false;  // an element that its aggregate removed
  Attr* m_wrapper = nullptr;
  UTIL::DocUndoMgr* m_undoMgr = nullptr;  // not owned; null when the document has none
  CString m_name;
  STEPattribute* m_stepAttr;  // not owned: it belongs to the library instance
  AttrOwnerIF* m_inst;        // not owned
};

// What the wrapper kinds share: the kind's constant, the automation mixin of the kind's twin, and the order of
// destruction (the implementation first, then the twin).
template <ATTRTYPE kType, LibComServer::ComTwinKind kTwin>
class AttrKindA : public Attr, public LibComServer::ComInterfaceB<kTwin> {
 public:
  ATTRTYPE GetType() const override { return kType; }
  LibComServer::ComTwinA* ComGetComObject() override { return this->ComGetOrCreateTwin(); }

 protected:
  explicit AttrKindA(Imp* imp) : Attr(imp) {}
  ~AttrKindA() override { DeleteImp(); }
};

}  // namespace STPIF
