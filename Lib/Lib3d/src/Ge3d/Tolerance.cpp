// Setting the tolerances of the calling thread.
#include "Ge3d/Tolerance.h"

#include "Ge3d/Assert.h"

void GTOL::SetPtTol(double tol) {
  GE3D_ASSERT(tol > 0);
  kDefault.m_ptTol = tol;
}

void GTOL::SetSclTol(double tol) {
  GE3D_ASSERT(tol > 0);
  kDefault.m_sclTol = tol;
}
