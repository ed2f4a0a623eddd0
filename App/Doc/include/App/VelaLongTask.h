// The one check of every long task of a command (the section, plan and elevation views' cut, the take-off, the
// search, the collision check, the exports, the project tree's build): its progress in the status bar and its stop
// at the status bar's Cancel flag.
#pragma once

#include <memory>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace MFC {
class ModalGrabsReleased;
}
namespace UTIL {
class ProgressBarIF1;
}

// A long task for the life of the object, on the user interface's thread. Its steps (Step) report the part done to
// the status bar, which keeps the window answering meanwhile (at most every tenth of a second: a click on Cancel,
// the window's close, a client's call), and end the task once the status bar's Cancel flag is set: by the person's
// Cancel, or by the quit's cancel of the work (VelaApp::Quit). A task calls Step often enough to stop within about a
// second on a large model; work that runs on other threads reads the same flag through a UTIL::ProgressRelay over
// Sink(). While a task runs the program's state says that its command works (IsLongTaskRunning), not that it waits
// for a person. Tasks may nest (an export inside a take-off's table): the outer one owns the status bar's text.
// A task that works under its command's modal dialog (the views' cut) lets the window manager's close of the main
// window through to the quit meanwhile (MFC::ModalGrabsReleased; VelaApp::TakeCloseUnderModalWindow), and takes the
// window manager's close of that dialog (Alt+F4 on it, its title bar's close) as the person's Cancel. While the
// outermost task works the views draw no new frame (MVGL::MVGLView::HoldNewFrames): a step that lets the window
// answer never spends seconds drawing a large model; the frames owed are drawn when the task ends.
class VELA_EXPORT VelaLongTask {
 public:
  // The kind names the task for a test's hold ("section", "plan", "elevation", "takeoff", "search", "collision",
  // "export", "tree"); the status bar shows the text with its Cancel button (an empty text: the status bar keeps
  // what it shows, as a task nested in another does).
  explicit VelaLongTask(const wchar_t* kind, const CString& text = CString());
  // Position 0 and the empty text, for the outermost task.
  ~VelaLongTask();
  VelaLongTask(const VelaLongTask&) = delete;
  VelaLongTask& operator=(const VelaLongTask&) = delete;

  // The part done, 0 to 1; throws VelaExceptionCanceled once the Cancel flag is set, before or during the call.
  void Step(double fraction);
  // Step for the item of the count (item / count).
  void Step(std::size_t item, std::size_t count);
  // Whether the Cancel flag is set (no throw).
  bool IsCancelled() const;
  // The status bar, or null where there is none (a program without windows): for a UTIL::ProgressRelay.
  UTIL::ProgressBarIF1* Sink() const { return m_sink; }

  // Whether a long task runs now.
  static bool IsLongTaskRunning();
  // A test's hold of the tasks of a kind (empty: none): the first step of each waits, the status bar answering,
  // until the task is cancelled, so that a test meets the task at work on a small model; the hold prints
  // 'The long task "<kind>" is held until it is cancelled.' to the standard error when it begins. Set from the
  // environment variable KESTREL_HOLD_LONG_TASKS when the program starts (the program tests).
  static void SetHold(const CString& kind);

 private:
  void Hold();

  CString m_kind;
  UTIL::ProgressBarIF1* m_sink = nullptr;  // not owned; the application's status bar
  bool m_outermost = false;
  bool m_held = false;                               // the hold was met (once a task)
  bool m_framesHeld = false;                         // the outermost task's hold of the views' new frames
  std::unique_ptr<MFC::ModalGrabsReleased> m_grabs;  // the outermost task's
};
