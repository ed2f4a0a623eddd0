// The GL vertex-buffer backend: floats kept until the first bind, then uploaded and dropped.
#include "LibGL/VertexBuffer.h"

#include <atomic>
#include <mutex>
#include <utility>

#include "GLApi.h"

namespace GL3D {
namespace {

class GLBackend;

class GLStore : public VertexBufferStore {
 public:
  GLStore(std::shared_ptr<GLBackend> backend, std::vector<float> floats)
      : m_backend(std::move(backend)), m_floats(std::move(floats)) {}
  ~GLStore() override;
  bool Bind() override;
  unsigned int GetName() const override { return m_name; }

 private:
  std::shared_ptr<GLBackend> m_backend;  // outlives the store: it deletes the name after the store went
  std::vector<float> m_floats;           // until the upload
  GLuint m_name = 0;
  std::uint64_t m_epoch = 0;  // the context generation the name belongs to
};

// Process-wide by nature: GL names live as long as the context. Each store holds the backend, so the backend
// outlives every store whatever order the process ends in.
class GLBackend : public VertexBufferBackendIF, public std::enable_shared_from_this<GLBackend> {
 public:
  std::shared_ptr<VertexBufferStore> Create(std::vector<float> floats) override {
    return std::make_shared<GLStore>(shared_from_this(), std::move(floats));
  }

  void ReleasePending() override {
    if (!m_hasPending.load(std::memory_order_acquire)) return;  // every bind asks: keep that cheap
    std::vector<GLuint> names;
    {
      std::lock_guard lock(m_mutex);
      names.swap(m_pending);
      m_hasPending = false;
    }
    if (!names.empty()) glDeleteBuffersARB(static_cast<GLsizei>(names.size()), names.data());
  }

  void ForgetContext() override {
    ReleasePending();
    ++m_epoch;
  }

  std::uint64_t Epoch() const { return m_epoch.load(std::memory_order_acquire); }

  // A store went: its name is deleted the next time a context is current, if it is still the same context.
  void Abandon(GLuint name, std::uint64_t epoch) {
    std::lock_guard lock(m_mutex);
    if (epoch != Epoch()) return;
    m_pending.push_back(name);
    m_hasPending = true;
  }

 private:
  std::mutex m_mutex;  // guards m_pending: stores may go on any thread
  std::vector<GLuint> m_pending;
  std::atomic<bool> m_hasPending{false};
  std::atomic<std::uint64_t> m_epoch{1};
};

GLStore::~GLStore() {
  if (m_name != 0) m_backend->Abandon(m_name, m_epoch);
}

bool GLStore::Bind() {
  m_backend->ReleasePending();
  if (m_name != 0 && m_epoch != m_backend->Epoch()) m_name = 0;  // its context is gone, and the floats with it
  if (m_name == 0) {
    if (m_floats.empty()) return false;
    glGenBuffersARB(1, &m_name);
    glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_name);
    glBufferDataARB(GL_ARRAY_BUFFER_ARB, static_cast<GLsizeiptrARB>(m_floats.size() * sizeof(float)), m_floats.data(),
                    GL_STATIC_DRAW_ARB);
    m_epoch = m_backend->Epoch();
    std::vector<float>().swap(m_floats);
    return true;
  }
  glBindBufferARB(GL_ARRAY_BUFFER_ARB, m_name);
  return true;
}

struct BackendSlot {
  std::mutex mutex;
  std::shared_ptr<GLBackend> gl = std::make_shared<GLBackend>();
  std::shared_ptr<VertexBufferBackendIF> installed = gl;
};

BackendSlot& Slot() {
  static BackendSlot slot;
  return slot;
}

std::shared_ptr<GLBackend> GL() {
  std::lock_guard lock(Slot().mutex);
  return Slot().gl;
}

}  // namespace

VertexBuffer VertexBuffer::Create(std::vector<float> floats) {
  VertexBuffer buffer;
  if (floats.empty()) return buffer;
  buffer.m_floatCount = floats.size();
  buffer.m_store = GetVertexBufferBackend()->Create(std::move(floats));
  return buffer;
}

std::shared_ptr<VertexBufferBackendIF> GetVertexBufferBackend() {
  std::lock_guard lock(Slot().mutex);
  return Slot().installed;
}

std::shared_ptr<VertexBufferBackendIF> SetVertexBufferBackend(std::shared_ptr<VertexBufferBackendIF> backend) {
  std::lock_guard lock(Slot().mutex);
  std::shared_ptr<VertexBufferBackendIF> previous = std::move(Slot().installed);
  Slot().installed = backend ? std::move(backend) : Slot().gl;
  return previous;
}

void ReleaseVertexBuffers() { GL()->ReleasePending(); }

void ForgetVertexBufferContext() { GL()->ForgetContext(); }

}  // namespace GL3D
