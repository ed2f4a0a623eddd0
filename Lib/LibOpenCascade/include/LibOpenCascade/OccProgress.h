// The progress range that lets a person's Cancel (or the window's close) break off a long OpenCASCADE operation: a
// boolean, a classification, sewing, a triangulation.
#pragma once

#include <Message_ProgressIndicator.hxx>
#include <Message_ProgressRange.hxx>
#include <Standard_Handle.hxx>
#include <atomic>
#include <functional>

namespace LIBOPENCASCADE {

// A progress indicator whose user break answers the caller's cancel question. OpenCASCADE asks UserBreak() from
// whatever thread runs a part of the operation (its booleans run parts on threads of their own), so the question
// must be safe to ask from any thread at any time: an atomic flag, or a progress sink's cancel flag. Once the
// question has said yes the indicator stays broken (OccProgress::Broken()), so that every part of the operation
// sees the same answer. It shows nothing.
//
//   const Handle(LIBOPENCASCADE::OccProgress) progress = new LIBOPENCASCADE::OccProgress(cancelFlag);
//   BRepAlgoAPI_Cut cut(a, b, progress->Start());
//   if (progress->Broken()) ...  // cut off: the result is not to be used
class OccProgress final : public Message_ProgressIndicator {
 public:
  using CancelQuestion = std::function<bool()>;

  // Asks the question at every user break; an empty question never breaks off.
  explicit OccProgress(CancelQuestion cancelled);
  // Breaks off once the flag is set (read with acquire order); the flag must outlive the indicator.
  explicit OccProgress(const std::atomic<bool>& flag);

  Standard_Boolean UserBreak() override;
  void Show(const Message_ProgressScope& scope, const Standard_Boolean force) override;

  // Whether a user break answered yes since the indicator was made.
  bool Broken() const { return m_broken.load(std::memory_order_acquire); }

  DEFINE_STANDARD_RTTI_INLINE(OccProgress, Message_ProgressIndicator)

 private:
  CancelQuestion m_cancelled;
  std::atomic<bool> m_broken{false};
};

}  // namespace LIBOPENCASCADE
