// The engine's press, release, double-click and key entry points, reached from the view in this one place.
// Each is called when the engine offers it: the view input of the display engine is built in steps, and the
// view keeps working (without those inputs) until the engine has them.
#pragma once

#include <utility>

#include "LibGL/GLWndIF.h"

namespace MVGL::ENGINEINPUT {

#define KESTREL_ENGINE_INPUT(Name, Call)                                                                             \
  template <class Engine, class... Args>                                                                             \
  auto Name##Impl(int, Engine& engine, Args&&... args)->decltype(engine.Call(std::forward<Args>(args)...), void()) { \
    engine.Call(std::forward<Args>(args)...);                                                                        \
  }                                                                                                                  \
  template <class Engine, class... Args>                                                                             \
  void Name##Impl(long, Engine&, Args&&...) {}                                                                       \
  template <class Engine, class... Args>                                                                             \
  void Name(Engine& engine, Args&&... args) {                                                                        \
    Name##Impl(0, engine, std::forward<Args>(args)...);                                                              \
  }

KESTREL_ENGINE_INPUT(LButtonDown, OnLButtonDown)
KESTREL_ENGINE_INPUT(LButtonUp, OnLButtonUp)
KESTREL_ENGINE_INPUT(RButtonDown, OnRButtonDown)
KESTREL_ENGINE_INPUT(RButtonUp, OnRButtonUp)
KESTREL_ENGINE_INPUT(MButtonDown, OnMButtonDown)
KESTREL_ENGINE_INPUT(MButtonUp, OnMButtonUp)
KESTREL_ENGINE_INPUT(LButtonDblClk, OnLButtonDblClk)
KESTREL_ENGINE_INPUT(RButtonDblClk, OnRButtonDblClk)
KESTREL_ENGINE_INPUT(KeyDown, OnKeyDown)

#undef KESTREL_ENGINE_INPUT

}  // namespace MVGL::ENGINEINPUT
