// A system variable: a named, typed setting made from one SysVal element of a definition document.
#pragma once

#include <memory>

#include "Lib3d/Base/Exception.h"
#include "LibGlobal/RangedValue.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/Variant.h"

namespace XMLIF {
class Element;
}

namespace GLOBAL {

// The type codes; the type words of the definitions are the names without the prefix.
enum SysValType : int {
  enmSysValTypeBool = 0,
  enmSysValTypeInt = 1,
  enmSysValTypeFlg = 2,
  enmSysValTypeColor = 3,
  enmSysValTypeReal = 4,
  enmSysValTypeStr = 5,
  enmSysValTypeFilePath = 6,
  enmSysValTypeFolderPath = 7,
  enmSysValTypeFont = 8,
  enmSysValTypePt2d = 9,
  enmSysValTypePt3d = 10,
  enmSysValTypeMatrix2d = 11,
  enmSysValTypeMatrix3d = 12,
};

// Where a variable's value lives ("System", "File", "Session"); recorded, not acted upon.
enum SysValExistenceRange : int { enmExistenceSystem = 0, enmExistenceFile = 1, enmExistenceSession = 2 };

class SysVal {
 public:
  virtual ~SysVal();

  virtual int GetType() const = 0;
  virtual CString GetTypeName() const = 0;
  // Whether SetValue would take the candidate: it is converted by its type tag as SetValue converts it and,
  // for the ranged types, checked against the range. On failure a text saying why is added to message
  // (for a Flg variable message becomes "Out of range").
  virtual bool CheckValue(const VARIANT& candidate, CString& message) = 0;
  // Converts and sets; a value of the wrong type throws GE3D::Exception, one outside the range a CString.
  // The old value stays when it throws.
  virtual void SetValue(VARIANT value) = 0;
  virtual VARIANT GetVariant() const = 0;
  // A free-standing copy; the definition element is shared, not copied.
  virtual std::unique_ptr<SysVal> Clone() const = 0;

  const CString& GetName() const { return m_name; }
  const CString& GetCommand() const { return m_command; }
  bool IsExposed() const { return m_exposed; }
  int GetExistenceRange() const { return m_existenceRange; }
  // The SysVal element the variable was made from (owned by the container's documents).
  const XMLIF::Element* GetDefElement() const { return m_elm; }
  // "Name=[<name>]\r\n", then "Desc=[<explanation>]\r\n" when the explanation in the current language is not
  // empty.
  CString GetDescription() const;

 protected:
  // Reads Name, Command and ExistenceRange of the element; an unknown existence range fails the assertion
  // "FALSE" with the message "Error Sysval range".
  explicit SysVal(const XMLIF::Element* elm);
  SysVal(const SysVal&) = default;
  SysVal& operator=(const SysVal&) = delete;

  // The out-of-range message of a range (see _GetRangeErrorStr).
  static CString OutOfRangeText(const RangedValue<int>& range);
  static CString OutOfRangeText(const RangedValue<double>& range);
  // "[<caption>]\r\n" followed by why: the text that CheckValue adds for a refused candidate.
  CString RefusalText(const CString& why) const;
  // CheckValue of the types without a range: the candidate must convert; the conversion's error is the
  // refusal text.
  template <class Convert>
  bool ConvertsOrRefuses(const VARIANT& candidate, CString& message, const Convert& convert) const {
    try {
      convert(candidate);
      return true;
    } catch (const GE3D::Exception& e) {
      message += RefusalText(e.m_msg);
      return false;
    }
  }
  // CheckValue of the ranged types: the candidate must convert and lie in the range; a value outside it is
  // refused with the range's out-of-range message.
  template <class Range, class Convert>
  bool ConvertsIntoRange(const VARIANT& candidate, CString& message, const Range& range, const Convert& convert) const {
    decltype(range.value) x{};
    try {
      x = convert(candidate);
    } catch (const GE3D::Exception& e) {
      message += RefusalText(e.m_msg);
      return false;
    }
    if (range.InRange(x)) return true;
    message += RefusalText(OutOfRangeText(range));
    return false;
  }

  const XMLIF::Element* m_elm;  // not owned; see GetDefElement
  CString m_name;
  CString m_command;
  bool m_exposed = true;
  int m_existenceRange = enmExistenceSystem;
};

}  // namespace GLOBAL
