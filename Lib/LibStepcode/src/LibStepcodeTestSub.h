// The sub-tests of the STEP layer's self-tests, which TestAllSub runs in order on an IFC2X3 or IFC4 document, the
// second half of the AP214 driver, on a document already read, and the checks of type names the sub-tests share.
#pragma once

#include "LibPlatform/CString.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/STPHelper.h"

namespace STPIF {

// Entity types and the single-valued attribute wrappers.
void EntityTest(STPHelper* pSTPHelper);
void AttrIntTestSub(STPHelper* pSTPHelper);
void AttrLogicalTestSub(STPHelper* pSTPHelper);
void AttrBoolTestSub(STPHelper* pSTPHelper);
void AttrRealTestSub(STPHelper* pSTPHelper);
void AttrStrTestSub(STPHelper* pSTPHelper);
void AttrEnumTestSub(STPHelper* pSTPHelper);
void AttrInstTestSub(STPHelper* pSTPHelper);
// The SELECT attribute wrapper.
void AttrSelectTestSub(STPHelper* pSTPHelper);
// The document's entity types and the instance wrapper's by-name accessors.
void HelperTestSub(STPHelper* pSTPHelper);
void InstTestSub(STPHelper* pSTPHelper);
// The aggregate attribute wrapper, and non-ASCII names in aggregates written to
// "<data folder>/IFC/TestData/STPHelper_Write_IFC2x3_AttrAggrTestSub_column.ifc" (IFC4: "..._IFC4_...") and read back.
void AttrAggrTestSub(STPHelper* pSTPHelper);
void AttrAggrWriteTestSub(STPHelper* pSTPHelper);

// Checks that the AP214 document holds exactly one live PRODUCT (subtypes counted) and writes it, validated, to
// "<data folder>/STP/UnitTestOut.stp".
void AP214Test(STPHelper& document);

// The attribute of a new instance of the entity, as the wrapper class asked for; null when the attribute is
// missing or of another kind.
template <class Wrapper>
Wrapper* NewAttr(STPHelper* pSTPHelper, const wchar_t* entity, const wchar_t* attribute) {
  return dynamic_cast<Wrapper*>(pSTPHelper->CreateInstance(entity)->GetAttr(attribute));
}

// The name of the declared type of the library attribute under the wrapper ("Ifclabel", "Ifccurve").
CString DomainTypeName(const Attr* attr);
// A type name and a type text checked against the expected ones, reported as the self-tests have always written
// them ("Name == CString(_T(\"Ifclabel\"))"), in the sub-test that asks.
void CheckName(const CString& Name, const CString& expected, const char* function);
void CheckTypeString(const CString& TypeString, const CString& expected, const char* function);
// The attribute's declared type described twice, as the schema's wrapper of the type and as the library's
// descriptor with the wrapper's own type text, each against the expected name and, when given, type text.
void CheckTypeDesc(const Attr* attr, const CString& name, const wchar_t* typeString, const char* function);

}  // namespace STPIF
