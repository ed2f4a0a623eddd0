// The shared wrapper of one type descriptor of a schema: its name, type text and attribute type.
#pragma once

#include <memory>

#include "LibPlatform/CString.h"
#include "LibStepcode/AttrType.h"
#include "LibStepcode/ComInterface.h"
#include "LibStepcode/StpObject.h"

class TypeDescriptor;

namespace STPIF {

class TypeDesc : public OBJECT, public LibComServer::ComSTEPTypeDesc {
 public:
  class Imp;
  // The descriptor must not be null (assertion "m_TypeDescriptor").
  explicit TypeDesc(const TypeDescriptor* descriptor);
  ~TypeDesc() override;

  // The descriptor's name in the library's spelling ("Ifclabel"); empty for an anonymous aggregate.
  const CString& GetName() const;
  // The type text of the descriptor with defined types followed ("TYPE Ifclabel = String").
  const CString& GetTypeString() const;
  // The attribute type of the descriptor's fundamental type (ATTRTYPE_END for a defined type over another).
  ATTRTYPE GetAttrType() const;
  const TypeDescriptor* GetDescriptor() const;

  // The automation twin: made on the first request while automation is served, otherwise null.
  virtual LibComServer::ComTwinA* ComGetComObject();

 private:
  std::unique_ptr<Imp> m_imp;
};

}  // namespace STPIF
