// Shared handles of the vertex buffers that meshes draw from, and the backend that keeps their contents.
//
// A mesh is built from floats before any OpenGL context may exist (documents and the mesher make meshes on
// their own). The GL backend therefore keeps the floats until the first bind with a context current, uploads
// them then (ARB vertex buffers, GL_STATIC_DRAW) and drops its copy. Copies of a mesh share its handles; when
// the last handle goes the floats are freed and the GL name is deleted the next time a context is current (the
// next bind, the next frame through ReleaseVertexBuffers, or the context's teardown).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace GL3D {

// One buffer's contents as a backend keeps them.
class VertexBufferStore {
 public:
  virtual ~VertexBufferStore() = default;
  // Makes the buffer the current GL_ARRAY_BUFFER, uploading it first when that is still due. Needs a current
  // context. False when the buffer has nothing to draw from (its context was destroyed): nothing is bound then.
  virtual bool Bind() = 0;
  // The GL name; 0 before the upload.
  virtual unsigned int GetName() const = 0;
};

// Makes the stores. The GL backend is installed by default; tests may install one that records.
class VertexBufferBackendIF {
 public:
  virtual ~VertexBufferBackendIF() = default;
  virtual std::shared_ptr<VertexBufferStore> Create(std::vector<float> floats) = 0;
  // Deletes what the stores that went left behind (GL names); called with a context current.
  virtual void ReleasePending() {}
  // The current context is about to be destroyed with every name in it: names of stores still alive are
  // forgotten (never deleted in another context) and pending deletions dropped.
  virtual void ForgetContext() {}
};

// A shared, reference-counted handle; a default-constructed handle holds no buffer.
class VertexBuffer {
 public:
  VertexBuffer() = default;
  // A buffer of the floats through the installed backend. An empty list gives a handle without buffer.
  static VertexBuffer Create(std::vector<float> floats);

  // See VertexBufferStore::Bind; false for a handle without buffer.
  bool Bind() const { return m_store && m_store->Bind(); }
  unsigned int GetName() const { return m_store ? m_store->GetName() : 0u; }
  std::uint64_t GetFloatCount() const { return m_floatCount; }
  std::uint64_t GetByteSize() const { return m_floatCount * sizeof(float); }
  bool IsNull() const { return !m_store; }
  // How many handles share the buffer (0 for a handle without buffer).
  long UseCount() const { return m_store.use_count(); }
  const VertexBufferStore* GetStore() const { return m_store.get(); }

 private:
  std::shared_ptr<VertexBufferStore> m_store;
  std::uint64_t m_floatCount = 0;
};

// The installed backend (the GL backend unless a test installed another).
std::shared_ptr<VertexBufferBackendIF> GetVertexBufferBackend();
// Installs a backend and returns the one before; null puts the GL backend back. Buffers keep the backend that
// made them.
std::shared_ptr<VertexBufferBackendIF> SetVertexBufferBackend(std::shared_ptr<VertexBufferBackendIF> backend);
// ReleasePending of the GL backend: the frame calls it with its context current.
void ReleaseVertexBuffers();
// ForgetContext of the GL backend: a context owner calls it, current, before destroying the context.
void ForgetVertexBufferContext();

}  // namespace GL3D
