// Keeps the picture codecs of the user interface started for the life of the definitions object.
#include "GlobalGdiPlus.h"

#include <utility>

namespace GLOBAL {

namespace {

struct Hooks {
  GlobalGdiPlus::Hook start;
  GlobalGdiPlus::Hook stop;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

GlobalGdiPlus::GlobalGdiPlus() : m_stop(TheHooks().stop) {
  if (TheHooks().start) TheHooks().start();
}

GlobalGdiPlus::~GlobalGdiPlus() {
  if (m_stop) m_stop();
}

void GlobalGdiPlus::SetCodecHooks(Hook start, Hook stop) {
  TheHooks().start = std::move(start);
  TheHooks().stop = std::move(stop);
}

}  // namespace GLOBAL
