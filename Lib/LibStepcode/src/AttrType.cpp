// Attribute types from primitive type codes, and their display names.
#include "LibStepcode/AttrType.h"

#include "Lib3d/Base/Assert.h"
#include "LibSdai/PrimitiveType.h"

namespace STPIF {

// Maps the primitive type codes of the STEP library to the attribute kinds used here, and those
// kinds to fixed display names. Several codes can share one kind: NUMBER is read as REAL, and the
// array, bag, set and list codes all become AGGR. An unknown code is not an error but gives
// ATTRTYPE_END, which callers can test for.
ATTRTYPE ConvPrimitiveType(int primitiveType) {
  switch (primitiveType) {
    case sdaiINTEGER:
      return ATTRTYPE_INT;
    case sdaiREAL:
    case sdaiNUMBER:
      return ATTRTYPE_REAL;
    case sdaiBOOLEAN:
      return ATTRTYPE_BOOL;
    case sdaiLOGICAL:
      return ATTRTYPE_LOGICAL;
    case sdaiSTRING:
      return ATTRTYPE_STR;
    case sdaiBINARY:
      return ATTRTYPE_BINARY;
    case sdaiENUMERATION:
      return ATTRTYPE_ENUM;
    case sdaiSELECT:
      return ATTRTYPE_SELECT;
    case sdaiINSTANCE:
      return ATTRTYPE_INST;
    case sdaiAGGR:
    case ARRAY_TYPE:
    case BAG_TYPE:
    case SET_TYPE:
    case LIST_TYPE:
      return ATTRTYPE_AGGR;
    default:
      return ATTRTYPE_END;
  }
}

CString GetTypeStr(ATTRTYPE type) {
  switch (type) {
    case ATTRTYPE_INT:
      return L"INT";
    case ATTRTYPE_ENUM:
      return L"ENUM";
    case ATTRTYPE_REAL:
      return L"REAL";
    case ATTRTYPE_STR:
      return L"STR";
    case ATTRTYPE_BOOL:
      return L"BOOL";
    case ATTRTYPE_INST:
      return L"INSTANCE";
    case ATTRTYPE_BINARY:
      return L"BINARY";
    case ATTRTYPE_SELECT:
      return L"SELECT";
    case ATTRTYPE_AGGR:
      return L"AGGR";
    case ATTRTYPE_LOGICAL:
      return L"LOGICAL";
    default:
      // ATTRTYPE_END lands here too, so test a converted kind before asking for its name.
      GE3D_ASSERT_FALSE();
      return CString();
  }
}

}  // namespace STPIF
