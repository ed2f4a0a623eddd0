// The kinds of attribute value that the STEP layer tells apart, their display names, and their mapping from the
// data-access library's primitive type codes.
#pragma once

#include "LibPlatform/CString.h"

namespace STPIF {

enum ATTRTYPE {
  ATTRTYPE_INT = 0,
  ATTRTYPE_ENUM = 1,
  ATTRTYPE_REAL = 2,
  ATTRTYPE_STR = 3,
  ATTRTYPE_BOOL = 4,
  ATTRTYPE_INST = 5,
  ATTRTYPE_BINARY = 6,
  ATTRTYPE_SELECT = 7,
  ATTRTYPE_AGGR = 8,
  ATTRTYPE_LOGICAL = 9,
  ATTRTYPE_END = 10  // the end marker: no attribute type
};

// The attribute type of a primitive type code: NUMBER reads as REAL, the aggregate codes as AGGR; generic,
// reference and unknown codes and combinations of bits give ATTRTYPE_END.
ATTRTYPE ConvPrimitiveType(int primitiveType);

// "INT", "ENUM", "REAL", "STR", "BOOL", "INSTANCE", "BINARY", "SELECT", "AGGR", "LOGICAL"; any other value fails
// the assertion "FALSE".
CString GetTypeStr(ATTRTYPE type);

}  // namespace STPIF
