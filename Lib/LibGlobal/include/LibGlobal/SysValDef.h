// Making system variables from their definition elements, and the ranges of numeric variables.
#pragma once

#include <memory>

#include "LibGlobal/RangedValue.h"
#include "LibGlobal/SysVal.h"

namespace XMLIF {
class Element;
}

namespace GLOBAL {

// A new variable of the class that the element's Type names ("Bool", "Int", "Flg", "Color", "Font", "Real",
// "Str", "FilePath", "FolderPath", "Pt3d", "Pt2d", "Matrix3d", "Matrix2d", compared exactly); any other word
// fails the assertion "FALSE". The element must outlive the variable.
//
// Str, FilePath and FolderPath defaults may start with "{StateFolder}" or "{DataFolder}", which become the
// user's state folder of the application and the shipped data folder: defaults of log files and of the
// template model are written that way, never as fixed paths.
std::unique_ptr<SysVal> _GetSysValDef(const XMLIF::Element* elm);

// The value and range of a numeric variable from the Range text (the element must have one; exactly one
// comma: assertion "strs.size() == 2"): "[1, 10]" is 1 <= x <= 10, "(0, 360)" is 0 < x < 360, and an end
// without a bracket is unbounded.
template <class T>
RangedValue<T> _GetRangeValueNew(const XMLIF::Element* elm);
// The same from the attributes LeftRange, LeftRangeType, RightRange and RightRangeType ("Greater" or "(",
// "GreaterThanEqual" or "[", "Lesser" or ")", "LesserThanEqual" or "]", "Infinit" or empty, ignoring case);
// any other kind word fails the assertion "FALSE".
template <class T>
RangedValue<T> _GetRangeValueOld(const XMLIF::Element* elm);

// The message "GMSG_SYSVAL_NUM_IS_OUT_OF_RANGE" filled with the range, e.g. "(1 <= x <= 10)".
CString _GetRangeErrorStr(const RangedInt& range);
CString _GetRangeErrorStr(const RangedReal& range);
// The range alone, as the message shows it.
CString _GetRangeText(const RangedInt& range);
CString _GetRangeText(const RangedReal& range);

// Stores x when it lies in the range; otherwise throws the CString "Invalid range value error occured. [%f]"
// with x and leaves the value as it was.
void SetRangedValue(RangedInt& range, int x);
void SetRangedValue(RangedReal& range, double x);

// Replaces a leading "{StateFolder}" or "{DataFolder}" of a default path (see _GetSysValDef).
CString ResolveDefaultPath(const CString& text);

}  // namespace GLOBAL
