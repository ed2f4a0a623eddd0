// Splitting a narrow text at a separator.
#pragma once

#include <vector>

#include "LibPlatform/CString.h"

// The pieces between the separators, in text order, each without leading and trailing white space; empty
// pieces are left out when dropEmpty is set. A text without separator is one piece. The separator must not
// be empty (assertion "!sep.IsEmpty()").
std::vector<CStringA> SplitString(const CStringA& text, const CStringA& sep, bool dropEmpty);
// The same pieces into out, which is emptied first.
void SplitString(std::vector<CStringA>& out, const CStringA& text, const CStringA& sep, bool dropEmpty);
