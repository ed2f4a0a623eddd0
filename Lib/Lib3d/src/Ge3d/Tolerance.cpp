// Setting the tolerances of the calling thread.
#include "Lib3d/Ge3d/Tolerance.h"

#include "Lib3d/Base/Assert.h"

void GTOL::SetPtTol(double tol) {
  GE3D_ASSERT(tol > 0);
  kDefault.m_ptTol = tol;
}

void GTOL::SetSclTol(double tol) {
  GE3D_ASSERT(tol > 0);
  kDefault.m_sclTol = tol;
}
