// New IFC GlobalId values and the compressed text of a GUID.
#include "LibIFC/IfcGuid.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace LIBIFC {

namespace {

constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz_$";

// Writes number as count base-64 digits, most significant first; false when digits are left over.
bool WriteDigits(std::uint32_t number, int count, char* out) {
  for (int i = count - 1; i >= 0; --i) {
    out[i] = kDigits[number % 64];
    number /= 64;
  }
  return number == 0;
}

bool FillRandom(void* bytes, std::size_t size) {
  auto* at = static_cast<unsigned char*>(bytes);
  while (size > 0) {
    const ssize_t got = ::getrandom(at, size, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    at += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool IsNull(const GUID& guid) {
  static const GUID kNull;
  return std::memcmp(&guid, &kNull, sizeof(GUID)) == 0;
}

}  // namespace

char* CompressGuid(const GUID& guid, char* buffer) {
  const std::uint8_t* d = guid.Data4;
  const std::uint32_t numbers[6] = {
      guid.Data1 >> 24,
      guid.Data1 & 0xFFFFFFu,
      (static_cast<std::uint32_t>(guid.Data2) << 8) + (static_cast<std::uint32_t>(guid.Data3) >> 8),
      ((static_cast<std::uint32_t>(guid.Data3) & 0xFFu) << 16) + (static_cast<std::uint32_t>(d[0]) << 8) + d[1],
      (static_cast<std::uint32_t>(d[2]) << 16) + (static_cast<std::uint32_t>(d[3]) << 8) + d[4],
      (static_cast<std::uint32_t>(d[5]) << 16) + (static_cast<std::uint32_t>(d[6]) << 8) + d[7],
  };
  char* out = buffer;
  for (int i = 0; i < 6; ++i) {
    const int count = i == 0 ? 2 : 4;
    if (!WriteDigits(numbers[i], count, out)) return nullptr;
    out += count;
  }
  *out = '\0';
  return buffer;
}

CString CreateIfcGuid() {
  static_assert(sizeof(GUID) == 16, "a GUID is 128 bits");
  return CreateIfcGuid([](GUID& guid) { return FillRandom(&guid, sizeof(GUID)); });
}

CString CreateIfcGuid(const std::function<bool(GUID&)>& draw) {
  GUID guid;
  // All 128 bits zero is the null GUID, which is never handed out; the draw is repeated in that case.
  do {
    if (!draw(guid)) return CString();
  } while (IsNull(guid));
  char buffer[23] = {};
  if (CompressGuid(guid, buffer) == nullptr) return CString();
  return CString(buffer);
}

}  // namespace LIBIFC
