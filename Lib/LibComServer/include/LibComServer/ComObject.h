// Automation objects of the application's documents, views and application object: the kinds, the base through
// which a holder releases its object, the factory the automation server installs, and the holders.
#pragma once

namespace LibComServer {

enum class ComObjectKind { RheaDocument, Editor, Utility, RheaView, RheaApplication };

// An automation object that calls back the interface of its owner.
class ComObjectA {
 public:
  virtual ~ComObjectA() = default;
  // Drops the object's references before the holder deletes it.
  virtual void Release() = 0;
};

// Makes the automation object of a kind for its owner (the interface the object calls back); null while the
// program does not serve automation. No factory is installed until the automation server starts.
using ComObjectFactory = ComObjectA* (*)(ComObjectKind kind, void* owner);
void SetComObjectFactory(ComObjectFactory factory);
ComObjectFactory GetComObjectFactory();

// Holds the automation object of one kind: null until ComCreate finds a factory, released and deleted with the
// holder.
template <ComObjectKind Kind>
class ComHolder {
 public:
  ComHolder() = default;
  ComHolder(const ComHolder&) = delete;
  ComHolder& operator=(const ComHolder&) = delete;
  virtual ~ComHolder() { ComRelease(); }

  // Makes the object through the installed factory (nothing without one, or when there is one already).
  void ComCreate(void* owner) {
    if (m_pComObj == nullptr) {
      if (const ComObjectFactory factory = GetComObjectFactory()) m_pComObj = factory(Kind, owner);
    }
  }
  void ComRelease() {
    if (m_pComObj != nullptr) {
      m_pComObj->Release();
      delete m_pComObj;
      m_pComObj = nullptr;
    }
  }
  ComObjectA* ComGetObject() const { return m_pComObj; }

 private:
  ComObjectA* m_pComObj = nullptr;
};

using ComRheaDocument = ComHolder<ComObjectKind::RheaDocument>;
using ComEditor = ComHolder<ComObjectKind::Editor>;
using ComUtility = ComHolder<ComObjectKind::Utility>;

// The holder of a view's automation object; ComGetComView hands it out.
class ComRheaView : public ComHolder<ComObjectKind::RheaView> {
 public:
  ComObjectA* ComGetComView() const { return ComGetObject(); }
};

}  // namespace LibComServer
