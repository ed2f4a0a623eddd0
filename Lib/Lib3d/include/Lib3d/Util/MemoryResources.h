// A resource source held in memory, for tests: it answers for its own resources and passes every other
// request to the source that was installed before it.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "Lib3d/Util/Resources.h"

namespace UTIL {

class MemoryResources : public ResourceSourceIF {
 public:
  // Installs itself as the resource source for its lifetime.
  MemoryResources();
  ~MemoryResources() override;
  MemoryResources(const MemoryResources&) = delete;
  MemoryResources& operator=(const MemoryResources&) = delete;

  void Add(std::wstring_view type, int id, std::string bytes);
  void AddText(int id, std::string text) { Add(L"XML", id, std::move(text)); }
  // Makes a resource missing even where the previous source has it.
  void Hide(std::wstring_view type, int id);

  std::optional<std::string_view> ResourceSourceIF_Find(std::wstring_view type, int id) const override;

 private:
  std::map<std::pair<std::wstring, int>, std::optional<std::string>> m_resources;
  ResourceSourceIF* m_previous;
};

}  // namespace UTIL
