// One attribute of an instance: its descriptor and its value in eight bytes. The typed storage of the value's
// kind always exists, also while the attribute is unset; writing a value clears the unset state.
#pragma once

#include <iosfwd>
#include <string>

#include "LibSdai/AttrDescriptor.h"
#include "LibSdai/ErrorDescriptor.h"
#include "LibSdai/SDAI_Enum.h"
#include "LibSdai/SDAI_Select.h"
#include "LibSdai/SDAI_String.h"
#include "LibSdai/STEPaggregate.h"
#include "LibSdai/SdaiTypes.h"

class InstMgr;

class STEPattribute {
 public:
  STEPattribute(const AttrDescriptor* desc, SDAI::ValueCell cell) : m_desc(desc), m_value(cell) {}
  STEPattribute(const STEPattribute&) = delete;
  STEPattribute& operator=(const STEPattribute&) = delete;

  const AttrDescriptor* getADesc() const { return m_desc; }
  const char* Name() const { return m_desc->Name().c_str(); }
  const char* TypeName() const { return m_desc->TypeName().c_str(); }
  // The declared type's own code, its fundamental type (defined types followed) and, for aggregates, the code of
  // the innermost element type.
  PrimitiveType Type() const { return m_desc->DomainType()->Type(); }
  PrimitiveType NonRefType() const { return m_desc->NonRefType(); }
  PrimitiveType BaseType() const { return m_desc->BaseType(); }
  const TypeDescriptor* ReferentType() const { return m_desc->DomainType(); }
  const TypeDescriptor* NonRefTypeDescriptor() const { return m_desc->NonRefTypeDescriptor(); }
  SDAI::ValueKind Kind() const { return m_desc->Kind(); }
  // A slot that a subtype redeclared as DERIVE: written "*", unless a file gave a value for it, which is kept.
  bool IsDerived() const { return m_desc->Derived(); }
  bool Nullable() const { return m_desc->Optional(); }

  bool is_null() const;
  Severity set_null();

  // The storage of the value's kind; null when the attribute is of another kind (or derived).
  SDAI_Integer* Integer();
  SDAI_Real* Real();
  SDAI_Number* Number();
  SDAI_String* String();
  SDAI_Binary* Binary();
  SDAI_Enum* Enum();
  SDAI_BOOLEAN* Boolean();
  SDAI_LOGICAL* Logical();
  STEPaggregate* Aggregate();
  SDAI_Select* Select();
  // The referenced instance; null when unset or of another kind.
  SDAI_Application_instance* Entity() const;
  const SDAI_Integer* Integer() const { return const_cast<STEPattribute*>(this)->Integer(); }
  const SDAI_Real* Real() const { return const_cast<STEPattribute*>(this)->Real(); }
  const SDAI_Number* Number() const { return const_cast<STEPattribute*>(this)->Number(); }
  const SDAI_String* String() const { return const_cast<STEPattribute*>(this)->String(); }
  const SDAI_Binary* Binary() const { return const_cast<STEPattribute*>(this)->Binary(); }
  const SDAI_Enum* Enum() const { return const_cast<STEPattribute*>(this)->Enum(); }
  const STEPaggregate* Aggregate() const { return const_cast<STEPattribute*>(this)->Aggregate(); }
  const SDAI_Select* Select() const { return const_cast<STEPattribute*>(this)->Select(); }

  // Setters: copy the value in and clear the unset state. SEVERITY_BUG when the attribute is of another kind.
  Severity Integer(const SDAI_Integer* value);
  Severity Real(const SDAI_Real* value);
  Severity Number(const SDAI_Number* value);
  Severity String(const SDAI_String* value);
  Severity Binary(const SDAI_Binary* value);
  Severity Enum(const SDAI_Enum* value);
  Severity Boolean(const SDAI_BOOLEAN* value);
  Severity Logical(const SDAI_LOGICAL* value);
  Severity Aggregate(const STEPaggregate* value);
  Severity Select(const SDAI_Select* value);
  // A null pointer clears the reference.
  Severity Entity(SDAI_Application_instance* instance);

  // The value as text: "*" for a derived slot without value, empty when unset, else the program's text of the kind: a
  // number, a string with its apostrophes, an item name, "TRUE"/"FALSE", ".T."/".F."/".U.", "#12",
  // "IFCLABEL('x')", "(1.,2.)".
  std::string asStr(const char* currSch = nullptr) const;
  // The value in exchange-file form ("$" when unset, "*" for a derived slot).
  void STEPwrite(std::string& out) const;
  // Reads a value in exchange-file form ("$" or empty text: unset). References are looked up in the instance
  // list, with addFileId added to their ids; without a list they cannot be resolved and are refused. On failure
  // the value is unchanged; the severity says how bad it was.
  Severity StrToVal(const char* text, InstMgr* instances = nullptr, int addFileId = 0);
  Severity STEPread(std::istream& in, InstMgr* instances = nullptr, int addFileId = 0, const char* currSch = nullptr,
                    bool strict = true);
  // The detail of the last failed StrToVal or STEPread on this thread.
  static const std::string& LastError();

  // For the library's reader and writer.
  SDAI::ValueCell& Cell() { return m_value; }
  const SDAI::ValueCell& Cell() const { return m_value; }

 private:
  const AttrDescriptor* m_desc;
  SDAI::ValueCell m_value;
};
static_assert(sizeof(STEPattribute) == 16, "an attribute is sixteen bytes");
