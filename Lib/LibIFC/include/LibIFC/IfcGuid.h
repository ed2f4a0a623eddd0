// New IFC GlobalId values: a random 128-bit GUID written as the 22 characters of the IFC standard's compressed
// form.
#pragma once

#include <cstdint>
#include <functional>

#include "LibPlatform/CString.h"

namespace LIBIFC {

// The GUID record as the Windows interfaces lay it out: one 32-bit and two 16-bit numbers, then eight bytes.
struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
};

// A new GlobalId: 16 random bytes from the operating system (getrandom), drawn again in the vanishing case of all
// zero bits, compressed. Empty text when the system gives no random bytes. No state: any thread may call it.
CString CreateIfcGuid();
// The same with the bytes drawn by draw (false: none could be drawn, the result is the empty text).
CString CreateIfcGuid(const std::function<bool(GUID&)>& draw);

// Writes the 22 characters of the compressed form and a terminating NUL into buffer (at least 23 bytes) and
// returns buffer. The characters are those of "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$",
// six numbers of the GUID (the top byte of Data1, its low 24 bits, then 24 bits at a time) written as 2, 4, 4, 4,
// 4 and 4 digits of base 64, most significant first; so the first character is one of "0" to "3". Returns null
// when a number does not fit its digits, which no GUID's numbers do.
char* CompressGuid(const GUID& guid, char* buffer);

}  // namespace LIBIFC
