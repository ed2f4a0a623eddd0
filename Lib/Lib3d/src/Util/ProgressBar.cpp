// The base of the workers that report progress.
#include "Lib3d/Util/ProgressBar.h"

namespace UTIL {

void ProgressBar1::Clear() {
  if (!m_pProgressBar) return;
  double zero = 0.0;
  m_pProgressBar->ProgressBarIF1_SetPos(zero);
  m_pProgressBar->ProgressBarIF1_SetMessage(CString());
}

ProgressOperation::ProgressOperation(ProgressBarIF1* sink) : m_sink(sink) {
  if (m_sink) m_sink->ProgressBarIF1_BeginOperation();
}

ProgressOperation::~ProgressOperation() {
  if (!m_sink) return;
  try {
    m_sink->ProgressBarIF1_EndOperation();
  } catch (...) {
    // The operation's own outcome goes on to its caller; a status bar that could not be reset is no error of it.
  }
}

}  // namespace UTIL
