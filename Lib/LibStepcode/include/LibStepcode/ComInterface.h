// Automation twins of the STEP wrappers: the base through which a wrapper holds its twin, and the factory through
// which the automation server makes twins when a wrapper is first handed to an outside caller.
#pragma once

namespace LibComServer {

// The coclasses whose objects are twins of STEP wrappers.
enum class ComTwinKind {
  STEPDocument,
  STEPEntity,
  STEPTypeDesc,
  STEPInstance,
  STEPAttributeBool,
  STEPAttributeInt,
  STEPAttributeLogical,
  STEPAttributeReal,
  STEPAttributeStr,
  STEPAttributeEnum,
  STEPAttributeInst,
  STEPAttributeBinary,
  STEPAttributeSelect,
  STEPAttributeAggregate
};

class ComInterfaceA;

// An automation object that stands for one STEP wrapper and reaches the model only through it.
class ComTwinA {
 public:
  virtual ~ComTwinA() = default;
  // The wrapper the twin stands for; set every time the wrapper hands the twin out.
  virtual void ComSetBackPointer(ComInterfaceA* wrapper) = 0;
  // Drops the wrapper's reference before the wrapper deletes the twin.
  virtual void Release() = 0;
};

// Makes the twin of a coclass, or gives null while the program does not serve automation (the system variable
// "UseAsComExeServer" is off). The automation server installs one at start-up; without it no twin is made.
using ComTwinFactory = ComTwinA* (*)(ComTwinKind kind);
void SetComTwinFactory(ComTwinFactory factory);
ComTwinFactory GetComTwinFactory();

// Base of every wrapper that can have a twin.
class ComInterfaceA {
 public:
  ComInterfaceA() = default;
  ComInterfaceA(const ComInterfaceA&) = delete;
  ComInterfaceA& operator=(const ComInterfaceA&) = delete;
  virtual ~ComInterfaceA() = default;
};

// Holds the twin of one coclass: null until the first request, released and deleted with the wrapper.
template <ComTwinKind Kind>
class ComInterfaceB : public ComInterfaceA {
 public:
  ~ComInterfaceB() override {
    if (m_pComObj != nullptr) {
      m_pComObj->Release();
      delete m_pComObj;
    }
  }

  ComTwinA* GetComTwin() const { return m_pComObj; }

 protected:
  // The twin, made on the first request that the factory answers; its back pointer is set on every request.
  // Called on the user-interface thread only, like every automation call.
  ComTwinA* ComGetOrCreateTwin() {
    if (m_pComObj == nullptr) {
      if (const ComTwinFactory factory = GetComTwinFactory()) m_pComObj = factory(Kind);
    }
    if (m_pComObj != nullptr) m_pComObj->ComSetBackPointer(this);
    return m_pComObj;
  }

 private:
  ComTwinA* m_pComObj = nullptr;
};

using ComSTEPEntity = ComInterfaceB<ComTwinKind::STEPEntity>;
using ComSTEPTypeDesc = ComInterfaceB<ComTwinKind::STEPTypeDesc>;
using ComSTEPDocument = ComInterfaceB<ComTwinKind::STEPDocument>;
using ComSTEPInstance = ComInterfaceB<ComTwinKind::STEPInstance>;

}  // namespace LibComServer
