// The built-in self-tests of the STEP layer: three drivers that the self-test command runs in the order IFC4Test,
// IFC2x3Test, AP214Test, the sequence of sub-tests the IFC drivers run on their document, and the comparison of
// texts the checks share. Every check is one assertion; the first that fails throws EXCEPTION::ExceptionAssert and
// ends the run. The drivers read and write below the self-test data folder and report reading to the progress sink
// of the self-test configuration (LIBUNITTEST::GetUnitTestConfig).
#pragma once

#include "LibPlatform/CString.h"

namespace STPIF {

class STPHelper;

// Opens "<data folder>/IFC/TestData/column.ifc" (an IFC2X3 file), runs the sub-tests on it and writes it to
// "/IFC/TestData/STPHelper_Write_IFC3Test.ifc" without validation. The STEP layer's open error passes through
// unchanged when the sample is missing or unreadable.
void IFC2x3Test();
// Makes a new, empty IFC4 model, runs the sub-tests on it and writes it to
// "/IFC/TestData/STPHelper_Write_IFC4Test.ifc" without validation.
void IFC4Test();
// Reads "<data folder>/STP/StepTestData_Sphere.stp" as an AP214 model, checks that it holds exactly one live
// PRODUCT (subtypes counted) and writes it, validated, to "/STP/UnitTestOut.stp".
void AP214Test();

// The sub-tests in their order, on an IFC2X3 or IFC4 document (schema ids 1 and 2); they only add to the
// document, which stays the caller's.
void TestAllSub(STPHelper* pSTPHelper);

// Asserts (expression "b") that the texts are equal code unit by code unit, after upper-casing both in full
// when letter case is to be ignored; returns whether they are.
bool _SameStr(const CString& a, const CString& b, bool ignoreCase);

}  // namespace STPIF
