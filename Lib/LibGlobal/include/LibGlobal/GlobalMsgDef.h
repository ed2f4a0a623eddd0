// The holder of the message texts, one document per registering application.
#pragma once

#include "LibGlobal/GlobalDefA.h"

namespace GLOBAL {

class GlobalMsgDef : public GlobalDefA {
 public:
  // The libraries' document, embedded as the "XML" resource of this id.
  static constexpr int kLibraryResourceId = 4001;

  // Reads and registers the libraries' document (under null); a missing or malformed one fails its
  // assertion and the holder is not made.
  GlobalMsgDef();
  ~GlobalMsgDef() override;

  // The text of the message of that exact name in the current language, searched in the libraries'
  // messages and, for an application, in that application's (an application without messages of its own
  // is searched in the libraries' alone). A name found nowhere shows "Message not found [%s]." and one found
  // twice "Find duplicate message [%s]." in a message box, then fails the assertion "FALSE".
  CString GetMsg(App app, const CString& name) const;
};

}  // namespace GLOBAL
