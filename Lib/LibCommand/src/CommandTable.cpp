// The command table: definitions read from the Command elements, sorted by name, and looked up by name or
// alias without regard to case.
#include <algorithm>

#include "LibCommand/CommandMgr.h"

namespace COMMAND {

namespace {

bool EqualNoCase(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

// The Command elements of every Group of the Commands child, in document order; only elements whose tag is
// exactly "Command" count.
std::vector<XMLIF::Element*> CommandElements(const XMLIF::Element* commandMgr) {
  std::vector<XMLIF::Element*> elements;
  const XMLIF::Element* commands = commandMgr != nullptr ? commandMgr->FindElement(L"Commands") : nullptr;
  if (commands == nullptr) return elements;
  for (const XMLIF::Element* group : commands->FindElements(L"Group")) {
    for (XMLIF::Element* command : group->FindElements(L"Command")) elements.push_back(command);
  }
  return elements;
}

}  // namespace

// GetElement hands out this same pointer, so the element tree must outlive the definition. A type
// other than Document or Application, in whatever case, becomes kTypeOther instead of an error.
CommandMgr::CommandDef::CommandDef(XMLIF::Element* element) : m_pElement(element), m_name(element->GetAttr(L"Name")) {
  if (const XMLIF::Element* aliases = element->FindElement(L"Aliases")) {
    for (const XMLIF::Element* alias : aliases->FindElements(L"Alias")) m_aliases.push_back(alias->GetText());
  }
  const CString type = element->GetAttr(L"Type");
  m_type = EqualNoCase(type, L"Document")      ? kTypeDocument
           : EqualNoCase(type, L"Application") ? kTypeApplication
                                               : kTypeOther;
}

std::vector<std::unique_ptr<CommandMgr::CommandDef>> CommandMgr::ReadCommandDefs(XMLIF::Element* commandMgr) {
  std::vector<std::unique_ptr<CommandDef>> defs;
  for (XMLIF::Element* command : CommandElements(commandMgr)) defs.push_back(std::make_unique<CommandDef>(command));
  // Compare minds case, unlike the lookups below. The sort is stable, so definitions with equal
  // names stay in document order and FindCommandDef returns the earlier one.
  std::stable_sort(defs.begin(), defs.end(),
                   [](const auto& a, const auto& b) { return a->GetName().Compare(b->GetName()) < 0; });
  return defs;
}

// Checks the name and then the aliases of one definition before going on to the next, so an alias
// of an earlier definition wins over the name of a later one. The pointer returned stays owned by
// m_defs; null means no match.
CommandMgr::CommandDef* CommandMgr::FindCommandDef(const CString& text) const {
  for (const auto& def : m_defs) {
    if (EqualNoCase(def->GetName(), text)) return def.get();
    for (const CString& alias : def->GetAliases()) {
      if (EqualNoCase(alias, text)) return def.get();
    }
  }
  return nullptr;
}

// Walks the elements in document order, not the sorted definitions, and compares aliases alone. A
// full command name therefore comes back exactly as typed, as does text that matches nothing.
CString CommandMgr::GetNameFromAlias(const CString& text) const {
  const XMLIF::Element* commandMgr = m_table ? m_table->FindElement(L"CommandMgr") : nullptr;
  for (const XMLIF::Element* command : CommandElements(commandMgr)) {
    const XMLIF::Element* aliases = command->FindElement(L"Aliases");
    if (aliases == nullptr) continue;
    for (const XMLIF::Element* alias : aliases->FindElements(L"Alias")) {
      if (EqualNoCase(alias->GetText(), text)) return command->GetAttr(L"Name");
    }
  }
  return text;
}

}  // namespace COMMAND
