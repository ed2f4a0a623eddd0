// The application's key in the definition holders.
#include "App/VelaAppKey.h"

namespace {

// Only its address is used; a constant has the same address for the whole run.
constexpr char kVelaApp = 0;

}  // namespace

GLOBAL::GlobalDefA::App GetVelaAppKey() { return &kVelaApp; }
