// The scalar attribute wrappers: INTEGER, REAL and NUMBER, BOOLEAN, LOGICAL, STRING, ENUMERATION, entity
// reference and BINARY, each over an implementation that reads and writes one library attribute with undo, and
// the hex text of BINARY values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Lib3d/Ge3d/Logical.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibPlatform/CString.h"
#include "LibSdai/SDAI_Enum.h"
#include "LibSdai/SDAI_String.h"
#include "LibStepcode/Attr.h"

class SDAI_Application_instance;

namespace STPIF {

class Entity;
class Instance;

// Bytes as text, two lower-case hex digits per byte ("0aff"); no bytes give the empty text.
CStringA BinaryToStr(std::vector<std::uint8_t> bytes);
// Hex text to bytes: n characters give n/2 bytes (an odd last character is not read); a pair that is not hex
// gives the byte of its leading hex digits (0 when none).
std::vector<std::uint8_t> StrToBinary(const char* text);

// The items of an enumeration type text: the characters between the first "(" (or the start) and the next ")",
// split at ",", each trimmed, empty items kept. Asserts that the text is not empty.
std::vector<CString> GetEnumsSub(const CString& str);

// The implementation the scalar kinds share: unset when the library attribute is.
class ScalarAttrImp : public Attr::Imp {
 public:
  using Attr::Imp::Imp;
  bool IsNull() const override;
};

// The value-change unit of the kinds that hold one library value (INTEGER, REAL, BOOLEAN, LOGICAL, STRING,
// BINARY): the library attribute and the value it had before the change, swapped with the attribute's on undo
// and again on redo. A STRING's value is the stored form: encoded, with its apostrophes.
template <class Value>
class UndoUnitModSTEPattributeValue : public UTIL::UndoUnit {
 public:
  UndoUnitModSTEPattributeValue(STEPattribute* attr, const Value& value) : m_attr(attr), m_value(value) {}
  void Undo() override;
  void Redo() override { Undo(); }
  STEPattribute* m_attr;
  Value m_value;
};

// ---- INTEGER

class AttrInt : public AttrKindA<ATTRTYPE_INT, LibComServer::ComTwinKind::STEPAttributeInt> {
 public:
  class Imp;
  explicit AttrInt(Imp* imp);
  // Throws through CheckNotNull when unset.
  int GetValue() const;
  void SetValue(int value);
  Imp* m_impInt;
};

class AttrInt::Imp : public ScalarAttrImp {
 public:
  using ScalarAttrImp::ScalarAttrImp;
  virtual void RecordUndo();
  virtual void SetValue(int value);
  virtual int GetValue() const;
  using UndoUnitModSTEPattributeInt = UndoUnitModSTEPattributeValue<SDAI_Integer>;
};

// ---- REAL and NUMBER

class AttrReal : public AttrKindA<ATTRTYPE_REAL, LibComServer::ComTwinKind::STEPAttributeReal> {
 public:
  class Imp;
  explicit AttrReal(Imp* imp);
  double GetValue() const;
  void SetValue(double value);
  Imp* m_impReal;
};

class AttrReal::Imp : public ScalarAttrImp {
 public:
  using ScalarAttrImp::ScalarAttrImp;
  virtual void RecordUndo();
  // Writes nothing for an attribute that is neither REAL nor NUMBER (the listener is told all the same).
  virtual void SetValue(double value);
  virtual double GetValue() const;
  using UndoUnitModSTEPattributeReal = UndoUnitModSTEPattributeValue<SDAI_Real>;
};

// ---- BOOLEAN

class AttrBool : public AttrKindA<ATTRTYPE_BOOL, LibComServer::ComTwinKind::STEPAttributeBool> {
 public:
  class Imp;
  explicit AttrBool(Imp* imp);
  bool GetValue() const;
  void SetValue(bool value);
  Imp* m_impBool;
};

class AttrBool::Imp : public ScalarAttrImp {
 public:
  using ScalarAttrImp::ScalarAttrImp;
  virtual void RecordUndo();
  virtual void SetValue(bool value);
  virtual bool GetValue() const;
  using UndoUnitModSTEPattributeBool = UndoUnitModSTEPattributeValue<SDAI_BOOLEAN>;
};

// ---- LOGICAL

class AttrLogical : public AttrKindA<ATTRTYPE_LOGICAL, LibComServer::ComTwinKind::STEPAttributeLogical> {
 public:
  class Imp;
  explicit AttrLogical(Imp* imp);
  // LOGICAL_UNSET for an unset value; never throws for it.
  GE3D::LOGICAL GetValue() const;
  // Codes 0 to 3; any other code writes nothing (the undo unit and the notice are made all the same).
  void SetValue(GE3D::LOGICAL value);
  Imp* m_impLogical;
};

class AttrLogical::Imp : public ScalarAttrImp {
 public:
  using ScalarAttrImp::ScalarAttrImp;
  virtual void RecordUndo();
  virtual void SetValue(GE3D::LOGICAL value);
  virtual GE3D::LOGICAL GetValue() const;
  using UndoUnitModSTEPattributeLogical = UndoUnitModSTEPattributeValue<SDAI_LOGICAL>;
};

// ---- STRING

class AttrStr : public AttrKindA<ATTRTYPE_STR, LibComServer::ComTwinKind::STEPAttributeStr> {
 public:
  class Imp;
  explicit AttrStr(Imp* imp);
  // The decoded text; the empty text for an unset value.
  CString GetValue() const;
  // The text as UTF-8 before any conversion (a text of any length, converted once by the reader): a view of the
  // stored value where it needs no decoding, else of the decoded text put in `decoded`; valid while both are.
  std::string_view GetText(std::string& decoded) const;
  void SetValue(const CString& value);
  // SetValue of a text held elsewhere (a client's text, of any length), read where it is.
  void SetText(std::wstring_view value);
  Imp* m_impStr;
};

class AttrStr::Imp : public ScalarAttrImp {
 public:
  using ScalarAttrImp::ScalarAttrImp;
  virtual void RecordUndo();
  virtual void SetValue(std::wstring_view value);
  virtual CString GetValue() const;
  // The stored value ("'" + the encoded text + "'"); empty for an unset value.
  virtual std::string_view GetStored() const;
  // The first characters of the text, at most maxCharacters, read from as much of the stored value as they take.
  CString GetFirstCharacters(std::size_t maxCharacters) const;
  using UndoUnitModSTEPattributeStr = UndoUnitModSTEPattributeValue<SDAI_String>;
};

// ---- ENUMERATION

class AttrEnum : public AttrKindA<ATTRTYPE_ENUM, LibComServer::ComTwinKind::STEPAttributeEnum> {
 public:
  class Imp;
  explicit AttrEnum(Imp* imp);
  // The current item as one text; empty for an unset value.
  std::vector<CString> GetValues() const;
  // One item name without the periods ("READWRITE"), any case. An item the enumeration does not have throws
  // GE3D::Exception and changes nothing.
  void SetValue(const CString& value);
  // The allowed items, in the order of the type text.
  std::vector<CString> GetEnums() const;
  Imp* m_impEnum;
};

class AttrEnum::Imp : public ScalarAttrImp {
 public:
  using ScalarAttrImp::ScalarAttrImp;
  virtual void RecordUndo();
  virtual void SetValue(const CString& value);
  virtual std::vector<CString> GetValue() const;
  virtual std::vector<CString> GetEnums() const;
  class UndoUnitModSTEPattributeEnum;

 protected:
  // The item text of a value as the library gives it, split at "," with the pieces trimmed and empty ones
  // dropped.
  static std::vector<CString> SplitValues(const std::string& text);
  // Throws when the enumeration has no item of that name.
  static void ThrowUnknownItem(const CString& value);
};

// ---- entity reference

class AttrInst : public AttrKindA<ATTRTYPE_INST, LibComServer::ComTwinKind::STEPAttributeInst> {
 public:
  class Imp;
  explicit AttrInst(Imp* imp);
  // The wrapper of the referenced instance; null when unset or not wrapped.
  Instance* GetValue() const;
  // Sets the reference (after the reference-cycle guard) or clears it with null.
  void SetValue(Instance* value);
  // The entity type the attribute accepts; null when its domain is not an entity of the document's schema.
  Entity* GetEntity() const;
  Imp* m_impInst;
};

class AttrInst::Imp : public ScalarAttrImp {
 public:
  using ScalarAttrImp::ScalarAttrImp;
  virtual void RecordUndo();
  virtual void SetValue(Instance* value);
  virtual Instance* GetValue() const;
  class UndoUnitModSTEPattributeInst;
};

// ---- BINARY

class AttrBinary : public AttrKindA<ATTRTYPE_BINARY, LibComServer::ComTwinKind::STEPAttributeBinary> {
 public:
  class Imp;
  explicit AttrBinary(Imp* imp);
  // The bytes of the value; throws through CheckNotNull when unset.
  std::vector<std::uint8_t> GetValue() const;
  // Records undo, stores the hex text of the bytes and tells the listener.
  void SetValue(std::vector<std::uint8_t> bytes);
  Imp* m_impBinary;
};

class AttrBinary::Imp : public ScalarAttrImp {
 public:
  using ScalarAttrImp::ScalarAttrImp;
  virtual void RecordUndo();
  virtual void SetValue(std::vector<std::uint8_t> bytes);
  virtual std::vector<std::uint8_t> GetValue() const;
  using UndoUnitModSTEPattributeBinary = UndoUnitModSTEPattributeValue<SDAI_Binary>;
};

// The value-change units of ENUMERATION and entity references: each holds the library attribute and the value it
// had before the change, and swaps that value with the attribute's on undo and again on redo.

class AttrEnum::Imp::UndoUnitModSTEPattributeEnum : public UTIL::UndoUnit {
 public:
  UndoUnitModSTEPattributeEnum(STEPattribute* attr, int value) : m_attr(attr), m_value(value) {}
  void Undo() override;
  void Redo() override { Undo(); }
  STEPattribute* m_attr;
  int m_value;  // the item number; -1 unset
};

class AttrInst::Imp::UndoUnitModSTEPattributeInst : public UTIL::UndoUnit {
 public:
  UndoUnitModSTEPattributeInst(STEPattribute* attr, SDAI_Application_instance* value) : m_attr(attr), m_value(value) {}
  void Undo() override;
  void Redo() override { Undo(); }
  STEPattribute* m_attr;
  SDAI_Application_instance* m_value;  // not owned; null when unset
};

}  // namespace STPIF
