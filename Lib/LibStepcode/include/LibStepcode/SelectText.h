// The typed select value text: a SELECT value as STEP text, the type name with the value in parentheses
// ("IFCLABEL('Wall')", "IFCBOOLEAN(.T.)", "NAME((1,2))") or a reference alone ("#42"), and the routines that
// take it apart. Malformed texts read as neutral values (0, the empty text, LOGICAL_UNKNOWN, null); only the
// BOOLEAN reading fails.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Lib3d/Ge3d/Logical.h"
#include "LibPlatform/CString.h"

namespace STPIF {

class AttrOwnerIF;
class Instance;
class STPHelper;

// The letter at two past the first "(" (at 1 without one): "T" true, "F" false; anything else fails the
// assertion "FALSE".
bool __GetValueAsBool(const std::string& text);
// The same letter: "T" LOGICAL_TRUE, "F" LOGICAL_FALSE, "U" (the STEP unknown value) LOGICAL_UNKNOWN; anything
// else LOGICAL_UNKNOWN too. Never fails. An unset select is told apart by its null test, not by its text.
GE3D::LOGICAL __GetValueAsLogical(const std::string& text);
// The characters between the first "(" and the first ")" as a decimal integer (leading blanks, a sign, digits
// up to the first other character; 0 when none; out-of-range values clamp).
int __GetValueAsInt(const std::string& text);
// The same characters as a real number in the C locale (the longest valid beginning; 0 when none).
double __GetValueAsReal(const std::string& text);
// The characters between the quote (or dot) after the first "(" and the one before the last ")", as they stand:
// escapes are not decoded ("IFCLABEL('a(b)c')" gives a(b)c). Empty without ")".
CString __GetValueAsStr(const std::string& text);
// The instance wrapper that "#n" names, searched among the owner document's data instances; null for an empty
// text, a missing owner or an id without instance.
Instance* __GetValueAsInst(const std::string& text, const AttrOwnerIF* owner);
// The same over a document's data instances (first match in load order, marked instances included).
Instance* __GetValueAsInst(const std::string& text, const STPHelper* document);
// The type name before the first "(", upper-cased; empty without "(" ("#12", an unset value).
CString GetSelectTypeName(const std::string& text);
// One LOGICAL value as a select writes it: ".F.", ".T.", ".U." for unset and for unknown; other codes the empty
// text.
std::string __LogicalToText(int value);
// A typed real value's number text: fixed notation with 15 decimals, C locale ("0.500000000000000").
CString RealToStr(const double& value);

// A BINARY value as an exchange file writes it: the bytes as upper-case hex digits after the count of unused
// bits, between double quotes ({0x0a, 0xff} gives "00AFF"). The library reads binary values only in this form.
std::string BinaryToStepText(const std::vector<std::uint8_t>& bytes);
// The bytes of a binary value text: the exchange-file form above, or hex digits bare or between apostrophes.
std::vector<std::uint8_t> StepTextToBinary(const std::string& text);

// The element texts of a typed list "NAME((a,b,c))": the characters between "((" and the first ")", cut at every
// ",", each trimmed; empty pieces are kept ("NAME(())" gives one empty piece). Commas and parentheses inside
// quoted strings stay in their element. Without a closing parenthesis the list is one empty piece.
std::vector<CString> SplitSelectList(const std::string& text);

}  // namespace STPIF
