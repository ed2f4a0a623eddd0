// The command stopwatch.
#include "App/VelaUtilTimer.h"

#include "App/VelaAppAccess.h"
#include "LibGlobal/SysValHelper.h"

VelaUtilTimer::VelaUtilTimer(const CString& text) : m_text(text) {}

VelaUtilTimer::~VelaUtilTimer() {
  try {
    if (!GLOBAL::SysValHelper::GetBool(L"DispCommandsElapseTime")) return;
    if (!m_text.IsEmpty()) PrintMessage(m_text);
    CString elapsed;
    elapsed.Format(GetVelaMsg(L"MSG_ELAPSE_TIME").GetString(), static_cast<int>(m_timer.GetElapsed()));
    PrintMessage(elapsed);
  } catch (...) {
    // A report that fails costs the report only: the timed work is done.
  }
}
