// The address sanitizer's defaults in the display engine's tests: the leak check at exit does not walk the
// dynamic thread-local blocks that Mesa's drivers allocate, whose bookkeeping it can read as a bogus range and
// crash on (depending only on where the process's memory happens to lie). Options given in ASAN_OPTIONS come on
// top of these.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
