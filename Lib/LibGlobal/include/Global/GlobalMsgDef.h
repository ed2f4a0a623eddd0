// The holder of the message texts, one document per registering application.
#pragma once

#include "Global/GlobalDefA.h"

namespace GLOBAL {

class GlobalMsgDef : public GlobalDefA {
 public:
  // The libraries' document, embedded as the "XML" resource of this id.
  static constexpr int kLibraryResourceId = 4001;

  // Reads and registers the libraries' document (under null); a missing or malformed one fails its
  // assertion and the holder is not made.
  GlobalMsgDef();
  ~GlobalMsgDef() override;
};

}  // namespace GLOBAL
