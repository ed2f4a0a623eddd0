// The progress sink that long operations report to, and the base of the workers that report progress.
#pragma once

#include "LibPlatform/CString.h"

namespace UTIL {

// Implemented by the main frame (status-bar progress with a Cancel button) and the IFC explorer dialog.
// Called on the user-interface thread only.
class ProgressBarIF1 {
 public:
  virtual ~ProgressBarIF1() = default;
  // The part done, 0 to 1.
  virtual void ProgressBarIF1_SetPos(double& fraction) = 0;
  // The status text of the current step.
  virtual void ProgressBarIF1_SetMessage(const CString& text) = 0;
  // Whether the implementer's flag is set; for the main frame, whether the user pressed Cancel.
  virtual bool ProgressBarIF1_IsFlagSet() = 0;
  virtual void ProgressBarIF1_SetFlag() = 0;
  // An operation the user started begins and ends (ProgressOperation): a sink that counts them shows its idle
  // state when the outermost one ends, however it ended. Nothing here.
  virtual void ProgressBarIF1_BeginOperation() {}
  virtual void ProgressBarIF1_EndOperation() {}
};

// One operation on the sink for the life of the object: begun at construction and ended at destruction, so that
// an operation that returns, is cancelled or throws ends its progress alike. A null sink: nothing.
class ProgressOperation {
 public:
  explicit ProgressOperation(ProgressBarIF1* sink);
  // Never throws: what the sink's end throws is dropped.
  ~ProgressOperation();
  ProgressOperation(const ProgressOperation&) = delete;
  ProgressOperation& operator=(const ProgressOperation&) = delete;

 private:
  ProgressBarIF1* m_sink;  // not owned; outlives the operation
};

// Base of every worker that reports progress. The sink is borrowed: its owner outlives the worker.
// A worker built without a sink reports nothing and is never cancelled.
class ProgressBar1 {
 public:
  explicit ProgressBar1(ProgressBarIF1* progress = nullptr) : m_pProgressBar(progress) {}
  ProgressBar1(const ProgressBar1&) = default;
  ProgressBar1& operator=(const ProgressBar1&) = default;

  // Position 0 and the empty message, when a sink is attached.
  virtual void Clear();
  virtual ~ProgressBar1() = default;

  ProgressBarIF1* m_pProgressBar;  // not owned; may be null
};

}  // namespace UTIL
