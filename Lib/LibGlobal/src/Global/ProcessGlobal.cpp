// The process's one definitions object.
#include "LibGlobal/ProcessGlobal.h"

namespace GLOBAL {
namespace {

constinit UTIL::GlobalInstance<Global> g_global;

}  // namespace

void JoinGlobalObjects(UTIL::GlobalObjects& list) {
  g_global.Join(list, UTIL::GlobalRow::kGlobalDefinitions, "GLOBAL::Global");
}

Global& GetProcessGlobal() { return g_global.Get(); }

}  // namespace GLOBAL
