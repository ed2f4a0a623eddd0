// The progress range that breaks off a long OpenCASCADE operation on a cancel.
#include "LibOpenCascade/OccProgress.h"

#include <utility>

namespace LIBOPENCASCADE {

OccProgress::OccProgress(CancelQuestion cancelled) : m_cancelled(std::move(cancelled)) {}

OccProgress::OccProgress(const std::atomic<bool>& flag)
    : m_cancelled([&flag] { return flag.load(std::memory_order_acquire); }) {}

Standard_Boolean OccProgress::UserBreak() {
  if (m_broken.load(std::memory_order_acquire)) return Standard_True;
  if (!m_cancelled || !m_cancelled()) return Standard_False;
  m_broken.store(true, std::memory_order_release);
  return Standard_True;
}

void OccProgress::Show(const Message_ProgressScope&, const Standard_Boolean) {}

}  // namespace LIBOPENCASCADE
