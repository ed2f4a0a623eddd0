// Owners and buffer backends for the display-model tests: a document with its undo manager, and a backend that
// keeps the floats of every buffer so that tests read them without OpenGL.
#pragma once

#include <memory>
#include <vector>

#include "Lib3d/Util/DocUndoMgr.h"
#include "Lib3d/Util/UndoUnit.h"
#include "LibGL/ModelIF.h"
#include "LibGL/VertexBuffer.h"

namespace GL3DTEST {

// A document owning an undo manager; it is the owner of the models it is given to.
class TestDocument : public GL3D::ModelIF, public UTIL::ModifiedFlagIF {
 public:
  UTIL::DocUndoMgr* ModelIF_GetUndoMgr() override { return &m_undo; }
  void SetModifiedFlag(BOOL modified) override { m_modified = modified != FALSE; }
  // Begins a user step, so that Undo goes back through the units recorded after it only.
  void Step() { m_undo.Add(new UTIL::UndoUnitMark()); }
  size_t UnitCount() const { return m_undo.GetUnits().size(); }

  bool m_modified = false;
  UTIL::DocUndoMgr m_undo{this};
};

// An owner without undo manager.
class NoUndoOwner : public GL3D::ModelIF {
 public:
  UTIL::DocUndoMgr* ModelIF_GetUndoMgr() override { return nullptr; }
};

// Keeps every buffer's floats; binding does nothing.
class KeepingBackend : public GL3D::VertexBufferBackendIF {
 public:
  class Store : public GL3D::VertexBufferStore {
   public:
    explicit Store(std::vector<float> f) : floats(std::move(f)) {}
    bool Bind() override { return true; }
    unsigned int GetName() const override { return 0; }
    std::vector<float> floats;
  };
  std::shared_ptr<GL3D::VertexBufferStore> Create(std::vector<float> floats) override {
    ++created;
    return std::make_shared<Store>(std::move(floats));
  }
  static const std::vector<float>& Floats(const GL3D::VertexBuffer& buffer) {
    return static_cast<const Store*>(buffer.GetStore())->floats;
  }
  int created = 0;
};

// Installs a keeping backend for its lifetime.
class ScopedKeepingBackend {
 public:
  ScopedKeepingBackend() : m_backend(std::make_shared<KeepingBackend>()) {
    m_previous = GL3D::SetVertexBufferBackend(m_backend);
  }
  ~ScopedKeepingBackend() { GL3D::SetVertexBufferBackend(m_previous); }
  KeepingBackend& operator*() { return *m_backend; }
  KeepingBackend* operator->() { return m_backend.get(); }

 private:
  std::shared_ptr<KeepingBackend> m_backend;
  std::shared_ptr<GL3D::VertexBufferBackendIF> m_previous;
};

}  // namespace GL3DTEST
