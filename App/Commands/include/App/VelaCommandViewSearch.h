// The search of the property sets of the current IFC model: every property whose name and value (and whose
// first holding set's name) match the criteria gives one row per object its set is related to, in a table under
// the Searches group of the project tree. The hyperlink search is the same search of the hyperlink sets.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "App/GridData.h"
#include "App/VelaCommandFamilies.h"
#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class DlgFindGroup;

namespace PSET {
class Property;
}
namespace STPIF {
class STPHelper;
}
namespace UTIL {
class Regex;
}

struct VELA_EXPORT SearchCriteria {
  CString m_psetName;                // the property set's Name; empty matches every set
  CString m_propName;                // the property's Name; empty matches every property
  CString m_propValue;               // the property's NominalValue as shown; empty matches every value
  bool m_regularExpression = false;  // patterns are regular expressions found anywhere in the text
  bool m_caseSensitive = false;      // false: letters match without regard to case
  CString m_title;                   // the name of the table

  // The compiled patterns, each made once per search.
  mutable std::map<CString, std::shared_ptr<const UTIL::Regex>> m_compiled;
};

// The search texts of the tables, "Search#%d" and "HyperLink#%d", numbered from 0 per kind in the order the
// searches start (each call takes the next number).
VELA_EXPORT CString NextPropertySearchTitle();
VELA_EXPORT CString NextHyperLinkSearchTitle();
// The criteria of the property-set page of the search dialog after OK: the next "Search#%d" title, each pattern
// only where its box is ticked, the dialog's options.
VELA_EXPORT SearchCriteria MakePropertySearchCriteria(const DlgFindGroup& dialog);
// The criteria of the hyperlink search: the sets named "PSet_Kestrel_HyperLink" (in any case), every property.
VELA_EXPORT SearchCriteria MakeHyperLinkSearchCriteria();

// Whether the text matches the pattern: an empty pattern always; a regular expression when it is found anywhere
// in the text (without case sensitivity by the engine's caseless option, the pattern unchanged); otherwise when
// the texts are equal (without case sensitivity, their upper-case forms). A pattern that does not compile throws
// its CString "[%s]\r\n%s"; a search that reaches the engine's bound throws UTIL::RegexLimitReached.
VELA_EXPORT bool MatchSearchText(const SearchCriteria& criteria, const CString& text, const CString& pattern);
// The texts a value pattern is compared with: the text the search's table shows for the value (GetGridCellText:
// "TRUE", "3", "2.500000", a text, an enumeration's values), and for a real also that text without its trailing
// zeros ("2.5", "3"); none for a null or missing value, nor for a value that is a set (an unset select, a
// reference to an instance).
VELA_EXPORT std::vector<CString> PropertyValueTexts(const PSET::Property* property);
// Whether the property's value passes the criteria's value pattern: an empty pattern passes every property, a
// value without texts (null, missing) passes no other, else one of its texts must match (MatchSearchText).
VELA_EXPORT bool MatchPropertyValue(const SearchCriteria& criteria, const PSET::Property* value);

// The columns of a search's table: related object type name, property-set name, property name, value and the
// three STEP ids.
VELA_EXPORT GridHeader SearchTableHeader();
// The table model of the hits in the current IFC model, ordered by related object type name, property-set name
// and property name. A pattern that does not compile ends the search with its text; a search that reaches the
// bound of the regular-expression engine ends with an error naming the property (MSG_SEARCH_LIMIT_REACHED).
VELA_EXPORT std::unique_ptr<GridData> SearchByProperty(const SearchCriteria& criteria);
// The same over the model given.
VELA_EXPORT std::unique_ptr<GridData> SearchByPropertyIn(STPIF::STPHelper* stp, const SearchCriteria& criteria);
// Searches the current IFC model and opens the table of the hits under Searches (an empty one when nothing
// matches); a failing search opens no table. The table searches its model again when the model gains instances.
VELA_EXPORT void _CmdSearchByProperty(const SearchCriteria& criteria);

// _CmdViewSearch: the search dialog, then the search of the chosen page (property sets or hyperlinks); Cancel
// does nothing.
class VELA_EXPORT VelaCommandViewSearch : public VelaCommandViewA {
 public:
  COMMAND::Query* GetFirstQuery() override { return nullptr; }
  int QueryEnd() override;
};
