// What the add-instance dialog decides, apart from its window: the entity type names it offers (all of the
// schema's, or only subtypes of given base types) and OK, which refuses an empty or unknown name with a message
// and otherwise creates the instances.
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

// The entity type names a type chooser offers over the model: the schema's names sorted; with base types, for each
// name and each base type in order the name once more when the entity is the base type or a subtype of it.
VELA_EXPORT std::vector<CString> GetOfferedEntityNames(STPIF::STPHelper* helper, const std::vector<CString>& baseTypes);
// Whether the text is one of the names, compared without regard to case.
VELA_EXPORT bool IsOfferedEntityName(const std::vector<CString>& names, const CString& text);

class VELA_EXPORT DlgAddInstanceLogic {
 public:
  // The count's spin.
  static constexpr int kCountMin = 1;
  static constexpr int kCountMax = 10000;

  // Over the model (not owned); baseTypes empty: every entity type is offered.
  DlgAddInstanceLogic(STPIF::STPHelper* helper, std::vector<CString> baseTypes, bool showCount);

  // The names offered (GetOfferedEntityNames).
  void Start();
  const std::vector<CString>& GetNames() const { return m_names; }
  bool ShowsCount() const { return m_showCount; }

  // OK with the chooser's text and the count edit's number. An empty text or one that matches no offered name
  // (compared without regard to case) shows "MSG_THE_PLEASE_SPECIFY_THE_ENTITY_NAME" or
  // "MSG_THE_THERES_NO_SUCH_AN_ENTITY_NAME" in a message box (when message boxes are on) and answers false: the
  // dialog stays open. A shown count below 1 (an empty edit, "0") is refused the same way with CountRefusal's text
  // and nothing is made. Otherwise the count (at most the spin's maximum; 1 with the count hidden), new instances of
  // the type as typed are created (AddInstancesOfType) and kept as the result, and the answer is true. A refusal of
  // the STEP layer (GE3D::Exception: an ABSTRACT entity type) is shown in a message box and answered false, the
  // dialog open; anything else the creation throws reaches the caller.
  bool Ok(const CString& text, double count);

  const std::vector<STPIF::Instance*>& GetResult() const { return m_result; }
  // The message that refuses a count outside the spin's range.
  static CString CountRefusal();

 private:
  STPIF::STPHelper* m_helper;
  std::vector<CString> m_baseTypes;
  bool m_showCount;
  std::vector<CString> m_names;
  std::vector<STPIF::Instance*> m_result;
};
