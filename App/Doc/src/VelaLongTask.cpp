// The long tasks' progress and stop.
#include "App/VelaLongTask.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "App/VelaAppContextIF.h"
#include "App/VelaException.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibMVGL/MVGLView.h"
#include "LibMfc/ModalWindows.h"
#include "LibPlatform/TextConv.h"

namespace {

// User-interface thread only: the tasks running (nested ones counted) and the tests' hold.
int g_running = 0;
CString& HeldKind() {
  static CString kind = [] {
    const char* value = std::getenv("KESTREL_HOLD_LONG_TASKS");
    return value ? CString(PLATFORM::Utf8ToWide(value).c_str()) : CString();
  }();
  return kind;
}

}  // namespace

VelaLongTask::VelaLongTask(const wchar_t* kind, const CString& text) : m_kind(kind), m_outermost(g_running == 0) {
  VelaAppContextIF* context = GetVelaAppContext();
  m_sink = context ? context->GetProgressBar() : nullptr;
  ++g_running;
  if (m_outermost && m_sink) {
    // The window manager's close of the dialog the task works under is the person's Cancel.
    UTIL::ProgressBarIF1* sink = m_sink;
    m_grabs = std::make_unique<MFC::ModalGrabsReleased>([sink] { sink->ProgressBarIF1_SetFlag(); });
    // The steps keep the window answering: a view's new frame (seconds on a large model) waits for the task's end.
    MVGL::MVGLView::HoldNewFrames(true);
    m_framesHeld = true;
  }
  if (m_sink && m_outermost && !text.IsEmpty()) m_sink->ProgressBarIF1_SetMessage(text);
}

VelaLongTask::~VelaLongTask() {
  --g_running;
  m_grabs.reset();
  if (m_framesHeld) MVGL::MVGLView::HoldNewFrames(false);
  if (!m_sink || !m_outermost) return;
  try {
    double zero = 0.0;
    m_sink->ProgressBarIF1_SetPos(zero);
    m_sink->ProgressBarIF1_SetMessage(CString());
  } catch (...) {
    // The status bar's end of a task changes nothing of its work.
  }
}

bool VelaLongTask::IsCancelled() const { return m_sink && m_sink->ProgressBarIF1_IsFlagSet(); }

void VelaLongTask::Step(double fraction) {
  if (!m_sink) return;
  if (!m_held && !HeldKind().IsEmpty() && HeldKind() == m_kind) Hold();
  if (IsCancelled()) throw VelaExceptionCanceled();
  m_sink->ProgressBarIF1_SetPos(fraction);
  // A click on Cancel taken while the status bar answered.
  if (IsCancelled()) throw VelaExceptionCanceled();
}

void VelaLongTask::Step(std::size_t item, std::size_t count) {
  Step(count == 0 ? 0.0 : static_cast<double>(item) / static_cast<double>(count));
}

void VelaLongTask::Hold() {
  m_held = true;
  // The test that holds the task reads this line in the program's output: the task is at work, and it is this one.
  std::fprintf(stderr, "The long task \"%s\" is held until it is cancelled.\n",
               PLATFORM::WideToUtf8(m_kind.GetString()).c_str());
  std::fflush(stderr);
  double half = 0.5;
  while (!IsCancelled()) {
    m_sink->ProgressBarIF1_SetPos(half);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool VelaLongTask::IsLongTaskRunning() { return g_running > 0; }

void VelaLongTask::SetHold(const CString& kind) { HeldKind() = kind; }
