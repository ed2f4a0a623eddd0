// A stopwatch for long commands: when it goes and "DispCommandsElapseTime" is on, its text (when not empty) and
// the elapsed time ("MSG_ELAPSE_TIME") are printed in the command pane.
#pragma once

#include "App/VelaExport.h"
#include "Lib3d/Util/Timer.h"
#include "LibPlatform/CString.h"

class VELA_EXPORT VelaUtilTimer {
 public:
  explicit VelaUtilTimer(const CString& text);
  virtual ~VelaUtilTimer();
  VelaUtilTimer(const VelaUtilTimer&) = delete;
  VelaUtilTimer& operator=(const VelaUtilTimer&) = delete;

 private:
  UTIL::Timer m_timer{false};
  CString m_text;
};
