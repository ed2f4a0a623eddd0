// The base of the workers that report progress.
#include "Lib3d/Util/ProgressBar.h"

namespace UTIL {

void ProgressBar1::Clear() {
  if (!m_pProgressBar) return;
  double zero = 0.0;
  m_pProgressBar->ProgressBarIF1_SetPos(zero);
  m_pProgressBar->ProgressBarIF1_SetMessage(CString());
}

}  // namespace UTIL
