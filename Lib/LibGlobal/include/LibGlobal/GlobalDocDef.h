// The holder of the document types, one document per registering application.
#pragma once

#include "LibGlobal/GlobalDefA.h"

namespace GLOBAL {

class GlobalDocDef : public GlobalDefA {
 public:
  // The libraries' document, embedded as the "XML" resource of this id.
  static constexpr int kLibraryResourceId = 4005;

  // Reads and registers the libraries' document (under null); a missing or malformed one fails its
  // assertion and the holder is not made.
  GlobalDocDef();
  ~GlobalDocDef() override;
};

}  // namespace GLOBAL
