// The sub-tests of the STEP layer's self-tests, which TestAllSub runs in order on an IFC2X3 or IFC4 document, and
// the second half of the AP214 driver, on a document already read.
#pragma once

namespace STPIF {

class STPHelper;

// Entity types and the single-valued attribute wrappers.
void EntityTest(STPHelper* pSTPHelper);
void AttrIntTestSub(STPHelper* pSTPHelper);
void AttrLogicalTestSub(STPHelper* pSTPHelper);
void AttrBoolTestSub(STPHelper* pSTPHelper);
void AttrRealTestSub(STPHelper* pSTPHelper);
void AttrStrTestSub(STPHelper* pSTPHelper);
void AttrEnumTestSub(STPHelper* pSTPHelper);
void AttrInstTestSub(STPHelper* pSTPHelper);

// Checks that the AP214 document holds exactly one live PRODUCT (subtypes counted) and writes it, validated, to
// "<data folder>/STP/UnitTestOut.stp".
void AP214Test(STPHelper& document);

}  // namespace STPIF
