// The process-wide twin factory of the automation server.
#include "LibStepcode/ComInterface.h"

#include <atomic>

namespace LibComServer {

namespace {
std::atomic<ComTwinFactory> g_factory{nullptr};
}

void SetComTwinFactory(ComTwinFactory factory) { g_factory.store(factory, std::memory_order_release); }

ComTwinFactory GetComTwinFactory() { return g_factory.load(std::memory_order_acquire); }

}  // namespace LibComServer
