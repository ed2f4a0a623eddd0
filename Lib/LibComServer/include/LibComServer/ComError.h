// How an automation member reports a failure to its client: the message in the command pane of the application
// registered with the library, and an error object of the calling thread that the client asks for.
#pragma once

#include <exception>
#include <optional>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/CString.h"
#include "LibPlatform/ComError.h"
#include "LibPlatform/Variant.h"

namespace LibComServer {

class ComRheaApplication;

// An error whose message is a short mark for a person who knows what they just did (a cancel's "*Cancel*") gives a
// calling program a sentence of its own as well: CurrentErrorMessage answers it instead of the message.
class CallerTextIF {
 public:
  virtual CString CallerText() const = 0;

 protected:
  ~CallerTextIF() = default;
};

inline constexpr IID IID_ISupportErrorInfo{
    0xDF0B3D60u, 0x548F, 0x101B, {0x8E, 0x65, 0x08, 0x00, 0x2B, 0x2B, 0xD1, 0x19}};

// Tells a client that an object's failures leave an error object.
class ISupportErrorInfo : public IUnknown {
 public:
  virtual HRESULT InterfaceSupportsErrorInfo(REFIID riid) = 0;

 protected:
  ~ISupportErrorInfo() = default;
};

// The application whose command pane prints the automation messages (null: nobody prints them). The program
// registers itself at start-up and withdraws before it goes.
void SetComApplication(ComRheaApplication* application);
ComRheaApplication* GetComApplication();

// Prints the text in the registered application's command pane.
void PrintComMessage(const CString& message);

// What the calling thread's last failed member left for its client.
struct ComErrorInfo {
  GUID guid;  // the interface of the member
  CString description;
  CString source;  // "Kestrel"
  DWORD helpContext = 0;
};

// Sets the calling thread's error object (replacing one left before); returns E_FAIL.
HRESULT SetComErrorInfo(REFIID iid, const CString& description);
// Hands out the calling thread's error object and clears it; nothing when none is set.
std::optional<ComErrorInfo> GetComErrorInfo();
// Prints the message, then sets it as the error object of the interface; returns E_FAIL.
HRESULT ReportComError(REFIID iid, const CString& message);

// What a client reads of a failed assertion's text: its message alone, or, when it has none, a sentence naming the
// check that did not hold; any other text unchanged.
CString WordsOfAssertion(const CString& text);

// The message of the error being handled (inside a catch block): failed assertions in the words of
// WordsOfAssertion, an error with a text of its own for callers (CallerTextIF: a cancel says what was cancelled) by
// that text, the program's other errors by their message, the
// errors of automation values by their description, other standard errors and the range errors of system variables (a
// thrown text) by their text, anything else "An unexpected error occurred.".
CString CurrentErrorMessage();

// Runs the work of a member of the interface: an error of any kind that leaves it is reported (ReportComError)
// and answered E_FAIL; otherwise the work's own result.
template <class Work>
HRESULT ComGuard(REFIID iid, Work&& work) noexcept {
  try {
    return work();
  } catch (...) {
    try {
      return ReportComError(iid, CurrentErrorMessage());
    } catch (...) {
      return E_FAIL;
    }
  }
}

}  // namespace LibComServer
