// The address sanitizer's defaults in the IFC services' tests. Every block that OpenCASCADE's triangulator
// allocates for a face (512 KB) is a memory mapping of its own under the sanitizer, and the sanitizer clears
// the shadow of such a block by mapping fresh pages over it: a TLB shoot-down on every CPU that runs one of the
// process's threads, twice per face. Clearing shadows up to 256 MB by writing them keeps those mappings out and
// halves the time of the real-model tests. Options given in ASAN_OPTIONS come on top of these.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() { return "clear_shadow_mmap_threshold=268435456"; }
