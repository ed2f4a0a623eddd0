// The resources embedded into the program and the source through which they are read.
#include "Lib3d/Util/Resources.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <vector>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/MemoryResources.h"

namespace UTIL {

namespace {

// Answers lookups of embedded bytes by type and number, through a source that can be exchanged.
// Registered tables fill one mutex-guarded index; FindResource asks the current source, which is
// the embedded index while g_source is null. A MemoryResources object puts itself in front on
// construction, answers from its own entries and passes other lookups to the source it replaced.
class EmbeddedResources : public ResourceSourceIF {
 public:
  void Register(ResourceTable table) {
    std::lock_guard lock(m_mutex);
    // A table is known by the address of its first element, so registering it again changes
    // nothing; RegisterResources keeps empty tables out.
    if (std::find(m_tables.begin(), m_tables.end(), table.data()) != m_tables.end()) return;
    for (const EmbeddedResource& r : table) {
      const auto key = std::make_pair(std::wstring(r.type), r.id);
      if (m_index.count(key)) {
        CString message;
        message.Format(L"The resource %s %d of %hs is embedded twice.", r.type, r.id, r.origin);
        GE3D_ASSERT_MSG(!m_index.count(key), message);
      }
    }
    for (const EmbeddedResource& r : table) m_index.emplace(std::make_pair(std::wstring(r.type), r.id), &r);
    m_tables.push_back(table.data());
  }

  std::optional<std::string_view> ResourceSourceIF_Find(std::wstring_view type, int id) const override {
    std::lock_guard lock(m_mutex);
    const auto it = m_index.find(std::make_pair(std::wstring(type), id));
    if (it == m_index.end()) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(it->second->data), it->second->size);
  }

 private:
  mutable std::mutex m_mutex;
  std::vector<const EmbeddedResource*> m_tables;
  std::map<std::pair<std::wstring, int>, const EmbeddedResource*> m_index;
};

EmbeddedResources& Embedded() {
  static EmbeddedResources* embedded = new EmbeddedResources();  // lives as long as the embedded bytes
  return *embedded;
}

std::atomic<ResourceSourceIF*> g_source{nullptr};

}  // namespace

void RegisterResources(ResourceTable table) {
  if (!table.empty()) Embedded().Register(table);
}

// Returns the source replaced, null if there was none, which the caller needs to restore it.
ResourceSourceIF* SetResourceSource(ResourceSourceIF* source) { return g_source.exchange(source); }

ResourceSourceIF& GetResourceSource() {
  ResourceSourceIF* source = g_source.load();
  return source ? *source : Embedded();
}

ResourceSourceIF& GetEmbeddedResources() { return Embedded(); }

std::optional<std::string_view> FindResource(std::wstring_view type, int id) {
  return GetResourceSource().ResourceSourceIF_Find(type, id);
}

CStringA GetText(int id) {
  const auto hRs = FindResource(L"XML", id);
  CString message;
  if (!hRs) message.Format(L"There is no XML resource %d.", id);
  GE3D_ASSERT_MSG(hRs, message);
  const std::string_view bytes = *hRs;
  // The text ends at the first zero byte; with none, find gives npos and substr takes all the
  // bytes.
  return CStringA(bytes.substr(0, bytes.find('\0')));
}

MemoryResources::MemoryResources() : m_previous(SetResourceSource(this)) {}

// Restores what the constructor found, so nested objects have to be destroyed in the reverse order
// of their construction.
MemoryResources::~MemoryResources() { SetResourceSource(m_previous); }

void MemoryResources::Add(std::wstring_view type, int id, std::string bytes) {
  m_resources[std::make_pair(std::wstring(type), id)] = std::move(bytes);
}

void MemoryResources::Hide(std::wstring_view type, int id) {
  // An entry without a value stops the search here, whereas a missing entry lets it go on to the
  // previous source.
  m_resources[std::make_pair(std::wstring(type), id)] = std::nullopt;
}

std::optional<std::string_view> MemoryResources::ResourceSourceIF_Find(std::wstring_view type, int id) const {
  const auto it = m_resources.find(std::make_pair(std::wstring(type), id));
  if (it != m_resources.end()) {
    if (!it->second) return std::nullopt;
    return std::string_view(*it->second);
  }
  return (m_previous ? *m_previous : GetEmbeddedResources()).ResourceSourceIF_Find(type, id);
}

}  // namespace UTIL
