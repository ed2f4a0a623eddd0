// OpenCASCADE's own messages kept off the terminal.
#pragma once

namespace LIBOPENCASCADE {

// Keeps what OpenCASCADE writes by itself off the terminal, once per process (later calls do nothing): the
// printers of its default messenger are removed, the standard C++ output stream (which the program itself never
// writes) discards what it is given, and what OpenCASCADE's libraries print through the C library's printf family
// onto standard output or standard error ("Division par zero RR=-nan", a million times a second on a model with a
// coordinate of 1e308) is dropped, while the program's own printing goes through. Programs call it first thing in
// main(), after SetUpProcessMemory; the mesher calls it too, before its first run, for every other host.
void SilenceKernelOutput();

// Whether the address lies in the code or the constants (a format text) of one of OpenCASCADE's libraries
// (libTK*.so), as SilenceKernelOutput found them loaded; false for everything before it ran. A call of the printf
// family onto standard output or standard error is the kernel's when its caller's address or its format's is.
bool IsKernelAddress(const void* address);

}  // namespace LIBOPENCASCADE
