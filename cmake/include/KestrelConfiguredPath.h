#pragma once

// A path fixed when the build was configured (a test data folder, a program built beside the tests), by the name
// of its macro. kestrel_configured_paths (cmake/KestrelConfiguredPaths.cmake) defines the function in one generated
// source of each executable that uses such paths and makes each macro a call of it, so that no other object's
// compile line names a folder of the checkout and the compiler cache serves those objects to every checkout.
const char* KestrelConfiguredPath(const char* name) noexcept;
