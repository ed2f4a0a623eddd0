// The writer of the automation objects' changes.
#include "LibComServer/ComModelWrite.h"

#include <atomic>

namespace LibComServer {

namespace {
std::atomic<ComModelWriter> g_writer{nullptr};
std::atomic<ComModelDeleter> g_deleter{nullptr};
}  // namespace

void SetComModelWriter(ComModelWriter writer) { g_writer.store(writer); }
ComModelWriter GetComModelWriter() { return g_writer.load(); }

void SetComModelDeleter(ComModelDeleter deleter) { g_deleter.store(deleter); }
ComModelDeleter GetComModelDeleter() { return g_deleter.load(); }

// Without a registered writer the change runs directly; with one, the writer gets the model and
// the change and takes over running it. The writer is loaded once, so a concurrent reset cannot
// null it between test and call.
void ComWriteModel(STPIF::STPHelper& model, const ComModelWrite& write) {
  if (const ComModelWriter writer = GetComModelWriter()) {
    writer(model, write);
  } else {
    write();
  }
}

}  // namespace LibComServer
