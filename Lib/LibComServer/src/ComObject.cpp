// The factory of the application's automation objects.
#include "LibComServer/ComObject.h"

#include <atomic>

namespace LibComServer {

namespace {
std::atomic<ComObjectFactory> g_factory{nullptr};
}

void SetComObjectFactory(ComObjectFactory factory) { g_factory.store(factory); }
ComObjectFactory GetComObjectFactory() { return g_factory.load(); }

}  // namespace LibComServer
