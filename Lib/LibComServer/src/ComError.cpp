// The error reporting of the automation members.
#include "LibComServer/ComError.h"

#include <atomic>

#include "LibComServer/AutomationIF.h"

namespace LibComServer {

namespace {
std::atomic<ComRheaApplication*> g_application{nullptr};
thread_local std::optional<ComErrorInfo> t_errorInfo;
}  // namespace

void SetComApplication(ComRheaApplication* application) { g_application.store(application); }
ComRheaApplication* GetComApplication() { return g_application.load(); }

void PrintComMessage(const CString& message) {
  if (ComRheaApplication* application = GetComApplication()) application->ComPrintMesage(message);
}

HRESULT SetComErrorInfo(REFIID iid, const CString& description) {
  t_errorInfo = ComErrorInfo{iid, description, CString(L"Kestrel"), 0};
  return E_FAIL;
}

std::optional<ComErrorInfo> GetComErrorInfo() {
  std::optional<ComErrorInfo> info = std::move(t_errorInfo);
  t_errorInfo.reset();
  return info;
}

HRESULT ReportComError(REFIID iid, const CString& message) {
  PrintComMessage(message);
  return SetComErrorInfo(iid, message);
}

CString CurrentErrorMessage() {
  try {
    throw;
  } catch (const EXCEPTION::ExceptionA& e) {
    return e.GetMessage();
  } catch (const PLATFORM::ComError& e) {
    return e.Description();
  } catch (const std::exception& e) {
    return CString(e.what());
  } catch (const CString& text) {  // the range errors of system variables
    return text;
  } catch (...) {
    return CString(L"An unexpected error occurred.");
  }
}

}  // namespace LibComServer
