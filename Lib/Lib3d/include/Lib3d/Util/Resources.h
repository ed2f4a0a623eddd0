// The resources embedded into the program at build time (the XML definition documents and the pictures),
// found by type and id, and the source through which they are read, which tests may replace.
//
// A library or the application embeds files with the CMake function kestrel_embed_resources, which
// generates a table of byte arrays and a function returning it; the owner registers that table
// (RegisterResources) before its resources are read.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include "LibPlatform/CString.h"

namespace UTIL {

// One embedded file: its resource type ("XML", "BITMAP"), its id and its bytes.
struct EmbeddedResource {
  const wchar_t* type;
  int id;
  const unsigned char* data;
  size_t size;
  const char* origin;  // the source file's name, for messages
};
using ResourceTable = std::span<const EmbeddedResource>;

class ResourceSourceIF {
 public:
  virtual ~ResourceSourceIF() = default;
  // The bytes of the resource, or nothing when the source has no resource of that type and id.
  virtual std::optional<std::string_view> ResourceSourceIF_Find(std::wstring_view type, int id) const = 0;
};

// Adds a generated table to the program's embedded resources; registering the same table again does
// nothing. A type and id that another table already holds fails an assertion.
void RegisterResources(ResourceTable table);

// The source that GetText and the bitmap loaders read: the embedded resources unless a test installed its
// own. Installing returns the previous source; nullptr goes back to the embedded resources.
ResourceSourceIF* SetResourceSource(ResourceSourceIF* source);
ResourceSourceIF& GetResourceSource();
// The registered tables alone, whatever source is installed.
ResourceSourceIF& GetEmbeddedResources();

std::optional<std::string_view> FindResource(std::wstring_view type, int id);

// The text of the embedded resource of type "XML" with that id, up to its first zero byte.
// A missing resource fails the assertion "hRs".
CStringA GetText(int id);

}  // namespace UTIL
