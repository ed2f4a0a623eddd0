// Type-descriptor wrappers: name, type text and attribute type of one descriptor.
#include "LibStepcode/TypeDesc.h"

#include "Lib3d/Base/Assert.h"
#include "LibSdai/TypeDescriptor.h"

namespace STPIF {

class TypeDesc::Imp {
 public:
  explicit Imp(const TypeDescriptor* descriptor) : m_TypeDescriptor(descriptor) {
    GE3D_ASSERT(m_TypeDescriptor);
    m_attrType = ConvPrimitiveType(m_TypeDescriptor->FundamentalType());
    m_typeString = CString(m_TypeDescriptor->NonRefTypeDescriptor()->TypeString());
    m_name = CString(m_TypeDescriptor->Name());
  }
  virtual ~Imp() = default;

  const TypeDescriptor* m_TypeDescriptor;
  ATTRTYPE m_attrType = ATTRTYPE_END;
  CString m_typeString;
  CString m_name;
};

TypeDesc::TypeDesc(const TypeDescriptor* descriptor) : m_imp(std::make_unique<Imp>(descriptor)) {}

// The implementation goes first; the twin is released after it by the base.
TypeDesc::~TypeDesc() { m_imp.reset(); }

const CString& TypeDesc::GetName() const { return m_imp->m_name; }
const CString& TypeDesc::GetTypeString() const { return m_imp->m_typeString; }
ATTRTYPE TypeDesc::GetAttrType() const { return m_imp->m_attrType; }
const TypeDescriptor* TypeDesc::GetDescriptor() const { return m_imp->m_TypeDescriptor; }

LibComServer::ComTwinA* TypeDesc::ComGetComObject() { return ComGetOrCreateTwin(); }

}  // namespace STPIF
