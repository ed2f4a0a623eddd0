// The installed application context and the message-box switch.
#include <atomic>

#include "App/VelaAppContextIF.h"
#include "App/VelaLongTask.h"
#include "LibPlatform/Prompt.h"

namespace {

// Both are set on the user-interface thread and read from any thread that reports.
std::atomic<VelaAppContextIF*> g_context{nullptr};
std::atomic<bool> g_messageBoxSwitch{true};

}  // namespace

VelaAppContextIF* SetVelaAppContext(VelaAppContextIF* context) { return g_context.exchange(context); }
VelaAppContextIF* GetVelaAppContext() { return g_context.load(); }

void SetMessageBoxSwitch(bool on) { g_messageBoxSwitch = on; }
bool GetMessageBoxSwitch() { return g_messageBoxSwitch; }

int VelaMessageBox(const CString& text, unsigned type) {
  if (!g_messageBoxSwitch) return IDOK;
  return PLATFORM::MessageBox(text, CString(), type);
}

VelaProgramState VelaAppContextIF::GetProgramState() {
  if (!IsCommandRunning()) return {};
  return {VelaLongTask::IsLongTaskRunning() ? VelaProgramState::kCommandWorking : VelaProgramState::kCommandWaiting,
          GetRunningCommandName()};
}
