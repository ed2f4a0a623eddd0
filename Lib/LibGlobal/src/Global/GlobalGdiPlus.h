// Keeps the picture codecs of the user interface started for the life of the definitions object.
//
// The libraries decode and encode pictures only through the toolkit that the user interface installs; the
// user interface hands its start and stop functions here (SetCodecHooks) so that the codecs live exactly as
// long as the definitions object, as add-ins and the image exports expect. Without hooks nothing is done.
#pragma once

#include <functional>

namespace GLOBAL {

class GlobalGdiPlus {
 public:
  GlobalGdiPlus();           // runs the start hook
  virtual ~GlobalGdiPlus();  // runs the stop hook of the start that ran

  using Hook = std::function<void()>;
  static void SetCodecHooks(Hook start, Hook stop);

 private:
  Hook m_stop;
};

}  // namespace GLOBAL
