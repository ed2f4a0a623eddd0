// Recording objects of every interface of the type library "Kestrel" for the tests of late binding: each member
// records its name and in values and fills its outs from its slot (RecordingBase, RecordingObject.h).
// Generated from res/Kestrel.typelib.xml by Tools/ComTypeGen (target LibComServerRegenerate): do not edit;
// a test fails when this file and the table differ.
#pragma once

#include <memory>

#include "../RecordingObject.h"

namespace LibComServer::Testing {

class RecordingISTEPTypeDesc final : public RecordingBase<ISTEPTypeDesc> {
 public:
  RecordingISTEPTypeDesc() : RecordingBase(IID_ISTEPTypeDesc) {}
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(7, pName);
    return S_OK;
  }
  virtual HRESULT get_Type(ATTRTYPE* pType) override {
    Record("get_Type");
    Fill(8, pType);
    return S_OK;
  }
  virtual HRESULT get_TypeString(BSTR* pTypeString) override {
    Record("get_TypeString");
    Fill(9, pTypeString);
    return S_OK;
  }
};

class RecordingISTEPTypeDescs final : public RecordingBase<ISTEPTypeDescs> {
 public:
  RecordingISTEPTypeDescs() : RecordingBase(IID_ISTEPTypeDescs) {}
  virtual HRESULT get_Count(LONG* pCount) override {
    Record("get_Count");
    Fill(7, pCount);
    return S_OK;
  }
  virtual HRESULT get__NewEnum(IUnknown** ppUnk) override {
    Record("get__NewEnum");
    Fill(8, ppUnk);
    return S_OK;
  }
  virtual HRESULT Item(const VARIANT& Index, ISTEPTypeDesc** ppItem) override {
    Record("Item", Index);
    Fill(9, ppItem);
    return S_OK;
  }
  virtual HRESULT FindTypeDesc(BSTR entityName, ISTEPTypeDesc** ppEntity) override {
    Record("FindTypeDesc", entityName);
    Fill(10, ppEntity);
    return S_OK;
  }
};

class RecordingISTEPEntity final : public RecordingBase<ISTEPEntity> {
 public:
  RecordingISTEPEntity() : RecordingBase(IID_ISTEPEntity) {}
  virtual HRESULT GetInheritanceTree(VARIANT* pArray) override {
    Record("GetInheritanceTree");
    Fill(7, pArray);
    return S_OK;
  }
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(8, pName);
    return S_OK;
  }
  virtual HRESULT get_TypeString(BSTR* pTypeString) override {
    Record("get_TypeString");
    Fill(9, pTypeString);
    return S_OK;
  }
  virtual VARIANT_BOOL IsDerivedFrom(BSTR entName) override {
    Record("IsDerivedFrom", entName);
    return VARIANT_TRUE;
  }
};

class RecordingISTEPEntities final : public RecordingBase<ISTEPEntities> {
 public:
  RecordingISTEPEntities() : RecordingBase(IID_ISTEPEntities) {}
  virtual HRESULT get_Count(LONG* pCount) override {
    Record("get_Count");
    Fill(7, pCount);
    return S_OK;
  }
  virtual HRESULT get__NewEnum(IUnknown** ppUnk) override {
    Record("get__NewEnum");
    Fill(8, ppUnk);
    return S_OK;
  }
  virtual HRESULT Item(const VARIANT& Index, ISTEPEntity** ppItem) override {
    Record("Item", Index);
    Fill(9, ppItem);
    return S_OK;
  }
  virtual HRESULT FindEntity(BSTR entityName, ISTEPEntity** ppEntity) override {
    Record("FindEntity", entityName);
    Fill(10, ppEntity);
    return S_OK;
  }
};

class RecordingISTEPAttribute final : public RecordingBase<ISTEPAttribute> {
 public:
  RecordingISTEPAttribute() : RecordingBase(IID_ISTEPAttribute) {}
  virtual HRESULT get_IsNull(VARIANT_BOOL* pValue) override {
    Record("get_IsNull");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(8, pName);
    return S_OK;
  }
};

class RecordingISTEPAttributeBool final : public RecordingBase<ISTEPAttributeBool> {
 public:
  RecordingISTEPAttributeBool() : RecordingBase(IID_ISTEPAttributeBool) {}
  virtual HRESULT get_IsNull(VARIANT_BOOL* pValue) override {
    Record("get_IsNull");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(8, pName);
    return S_OK;
  }
  virtual HRESULT get_Value(VARIANT_BOOL* pValue) override {
    Record("get_Value");
    Fill(9, pValue);
    return S_OK;
  }
  virtual HRESULT put_Value(VARIANT_BOOL value) override {
    Record("put_Value", value);
    return S_OK;
  }
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) override {
    Record("get_TypeDesc");
    Fill(11, pTypeName);
    return S_OK;
  }
};

class RecordingISTEPAttributeInt final : public RecordingBase<ISTEPAttributeInt> {
 public:
  RecordingISTEPAttributeInt() : RecordingBase(IID_ISTEPAttributeInt) {}
  virtual HRESULT get_IsNull(VARIANT_BOOL* pValue) override {
    Record("get_IsNull");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(8, pName);
    return S_OK;
  }
  virtual HRESULT get_Value(INT* pValue) override {
    Record("get_Value");
    Fill(9, pValue);
    return S_OK;
  }
  virtual HRESULT put_Value(INT value) override {
    Record("put_Value", value);
    return S_OK;
  }
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) override {
    Record("get_TypeDesc");
    Fill(11, pTypeName);
    return S_OK;
  }
};

class RecordingISTEPAttributeLogical final : public RecordingBase<ISTEPAttributeLogical> {
 public:
  RecordingISTEPAttributeLogical() : RecordingBase(IID_ISTEPAttributeLogical) {}
  virtual HRESULT get_IsNull(VARIANT_BOOL* pValue) override {
    Record("get_IsNull");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(8, pName);
    return S_OK;
  }
  virtual HRESULT get_Value(LOGICAL* pValue) override {
    Record("get_Value");
    Fill(9, pValue);
    return S_OK;
  }
  virtual HRESULT put_Value(LOGICAL value) override {
    Record("put_Value", value);
    return S_OK;
  }
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) override {
    Record("get_TypeDesc");
    Fill(11, pTypeName);
    return S_OK;
  }
};

class RecordingISTEPAttributeReal final : public RecordingBase<ISTEPAttributeReal> {
 public:
  RecordingISTEPAttributeReal() : RecordingBase(IID_ISTEPAttributeReal) {}
  virtual HRESULT get_IsNull(VARIANT_BOOL* pValue) override {
    Record("get_IsNull");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(8, pName);
    return S_OK;
  }
  virtual HRESULT get_Value(DOUBLE* pValue) override {
    Record("get_Value");
    Fill(9, pValue);
    return S_OK;
  }
  virtual HRESULT put_Value(DOUBLE value) override {
    Record("put_Value", value);
    return S_OK;
  }
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) override {
    Record("get_TypeDesc");
    Fill(11, pTypeName);
    return S_OK;
  }
};

class RecordingISTEPAttributeStr final : public RecordingBase<ISTEPAttributeStr> {
 public:
  RecordingISTEPAttributeStr() : RecordingBase(IID_ISTEPAttributeStr) {}
  virtual HRESULT get_IsNull(VARIANT_BOOL* pValue) override {
    Record("get_IsNull");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(8, pName);
    return S_OK;
  }
  virtual HRESULT get_Value(BSTR* pValue) override {
    Record("get_Value");
    Fill(9, pValue);
    return S_OK;
  }
  virtual HRESULT put_Value(BSTR value) override {
    Record("put_Value", value);
    return S_OK;
  }
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) override {
    Record("get_TypeDesc");
    Fill(11, pTypeName);
    return S_OK;
  }
};

class RecordingISTEPAttributeEnum final : public RecordingBase<ISTEPAttributeEnum> {
 public:
  RecordingISTEPAttributeEnum() : RecordingBase(IID_ISTEPAttributeEnum) {}
  virtual HRESULT get_IsNull(VARIANT_BOOL* pValue) override {
    Record("get_IsNull");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(8, pName);
    return S_OK;
  }
  virtual HRESULT SetValue(BSTR val) override {
    Record("SetValue", val);
    return S_OK;
  }
  virtual HRESULT GetValues(VARIANT* pArray) override {
    Record("GetValues");
    Fill(10, pArray);
    return S_OK;
  }
  virtual HRESULT GetEnums(VARIANT* pArray) override {
    Record("GetEnums");
    Fill(11, pArray);
    return S_OK;
  }
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) override {
    Record("get_TypeDesc");
    Fill(12, pTypeName);
    return S_OK;
  }
};

class RecordingISTEPAttributeInst final : public RecordingBase<ISTEPAttributeInst> {
 public:
  RecordingISTEPAttributeInst() : RecordingBase(IID_ISTEPAttributeInst) {}
  virtual HRESULT get_IsNull(VARIANT_BOOL* pValue) override {
    Record("get_IsNull");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(8, pName);
    return S_OK;
  }
  virtual HRESULT get_Value(ISTEPInstance** pValue) override {
    Record("get_Value");
    Fill(9, pValue);
    return S_OK;
  }
  virtual HRESULT put_Value(ISTEPInstance* value) override {
    Record("put_Value", value);
    return S_OK;
  }
  virtual HRESULT get_Entity(ISTEPEntity** pEntity) override {
    Record("get_Entity");
    Fill(11, pEntity);
    return S_OK;
  }
};

class RecordingISTEPInstance final : public RecordingBase<ISTEPInstance> {
 public:
  RecordingISTEPInstance() : RecordingBase(IID_ISTEPInstance) {}
  virtual VARIANT_BOOL IsDerivedFrom(BSTR entName) override {
    Record("IsDerivedFrom", entName);
    return VARIANT_TRUE;
  }
  virtual VARIANT_BOOL HasAttribute(BSTR entName) override {
    Record("HasAttribute", entName);
    return VARIANT_TRUE;
  }
  virtual HRESULT get_Id(LONG* pId) override {
    Record("get_Id");
    Fill(9, pId);
    return S_OK;
  }
  virtual HRESULT get_entName(BSTR* pEntName) override {
    Record("get_entName");
    Fill(10, pEntName);
    return S_OK;
  }
  virtual HRESULT get_DispName(BSTR* pDispName) override {
    Record("get_DispName");
    Fill(11, pDispName);
    return S_OK;
  }
  virtual HRESULT get_Entity(ISTEPEntity** ppEntity) override {
    Record("get_Entity");
    Fill(12, ppEntity);
    return S_OK;
  }
  virtual HRESULT get_Attributes(ISTEPAttributes** ppAttributes) override {
    Record("get_Attributes");
    Fill(13, ppAttributes);
    return S_OK;
  }
  virtual HRESULT get_IsDeleted(VARIANT_BOOL* pValue) override {
    Record("get_IsDeleted");
    Fill(14, pValue);
    return S_OK;
  }
};

class RecordingISTEPAttributes final : public RecordingBase<ISTEPAttributes> {
 public:
  RecordingISTEPAttributes() : RecordingBase(IID_ISTEPAttributes) {}
  virtual HRESULT get_Count(LONG* pCount) override {
    Record("get_Count");
    Fill(7, pCount);
    return S_OK;
  }
  virtual HRESULT get__NewEnum(IUnknown** ppUnk) override {
    Record("get__NewEnum");
    Fill(8, ppUnk);
    return S_OK;
  }
  virtual HRESULT Item(const VARIANT& Index, ISTEPAttribute** ppItem) override {
    Record("Item", Index);
    Fill(9, ppItem);
    return S_OK;
  }
  virtual HRESULT Attribute(BSTR Name, ISTEPAttribute** ppAttribute) override {
    Record("Attribute", Name);
    Fill(10, ppAttribute);
    return S_OK;
  }
  virtual HRESULT AttributeAsBool(BSTR Name, ISTEPAttributeBool** ppAttribute) override {
    Record("AttributeAsBool", Name);
    Fill(11, ppAttribute);
    return S_OK;
  }
  virtual HRESULT AttributeAsInt(BSTR Name, ISTEPAttributeInt** ppAttribute) override {
    Record("AttributeAsInt", Name);
    Fill(12, ppAttribute);
    return S_OK;
  }
  virtual HRESULT AttributeAsLogical(BSTR Name, ISTEPAttributeLogical** ppAttribute) override {
    Record("AttributeAsLogical", Name);
    Fill(13, ppAttribute);
    return S_OK;
  }
  virtual HRESULT AttributeAsReal(BSTR Name, ISTEPAttributeReal** ppAttribute) override {
    Record("AttributeAsReal", Name);
    Fill(14, ppAttribute);
    return S_OK;
  }
  virtual HRESULT AttributeAsStr(BSTR Name, ISTEPAttributeStr** ppAttribute) override {
    Record("AttributeAsStr", Name);
    Fill(15, ppAttribute);
    return S_OK;
  }
  virtual HRESULT AttributeAsEnum(BSTR Name, ISTEPAttributeEnum** ppAttribute) override {
    Record("AttributeAsEnum", Name);
    Fill(16, ppAttribute);
    return S_OK;
  }
  virtual HRESULT AttributeAsInst(BSTR Name, ISTEPAttributeInst** ppAttribute) override {
    Record("AttributeAsInst", Name);
    Fill(17, ppAttribute);
    return S_OK;
  }
  virtual HRESULT AttributeAsBinary(BSTR Name, ISTEPAttributeBinary** ppAttribute) override {
    Record("AttributeAsBinary", Name);
    Fill(18, ppAttribute);
    return S_OK;
  }
  virtual HRESULT AttributeAsSelect(BSTR Name, ISTEPAttributeSelect** ppAttribute) override {
    Record("AttributeAsSelect", Name);
    Fill(19, ppAttribute);
    return S_OK;
  }
  virtual HRESULT AttributeAsAggregate(BSTR Name, ISTEPAttributeAggregate** ppAttribute) override {
    Record("AttributeAsAggregate", Name);
    Fill(20, ppAttribute);
    return S_OK;
  }
};

class RecordingISTEPAttributeBinary final : public RecordingBase<ISTEPAttributeBinary> {
 public:
  RecordingISTEPAttributeBinary() : RecordingBase(IID_ISTEPAttributeBinary) {}
  virtual HRESULT get_IsNull(VARIANT_BOOL* pValue) override {
    Record("get_IsNull");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(8, pName);
    return S_OK;
  }
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) override {
    Record("get_TypeDesc");
    Fill(9, pTypeName);
    return S_OK;
  }
  virtual HRESULT get_Value(VARIANT* byteArray) override {
    Record("get_Value");
    Fill(10, byteArray);
    return S_OK;
  }
  virtual HRESULT put_Value(const VARIANT& value) override {
    Record("put_Value", value);
    return S_OK;
  }
};

class RecordingISTEPAttributeSelect final : public RecordingBase<ISTEPAttributeSelect> {
 public:
  RecordingISTEPAttributeSelect() : RecordingBase(IID_ISTEPAttributeSelect) {}
  virtual HRESULT get_IsNull(VARIANT_BOOL* pValue) override {
    Record("get_IsNull");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(8, pName);
    return S_OK;
  }
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) override {
    Record("get_TypeDesc");
    Fill(9, pTypeName);
    return S_OK;
  }
  virtual HRESULT get_CurrentSelectTypeString(BSTR* pValue) override {
    Record("get_CurrentSelectTypeString");
    Fill(10, pValue);
    return S_OK;
  }
  virtual HRESULT get_CurrentSelectType(ATTRTYPE* pValue) override {
    Record("get_CurrentSelectType");
    Fill(11, pValue);
    return S_OK;
  }
  virtual HRESULT get_CanBe(VARIANT* pArray) override {
    Record("get_CanBe");
    Fill(12, pArray);
    return S_OK;
  }
  virtual HRESULT GetValueAsBool(BSTR* Name, VARIANT_BOOL* pValue) override {
    Record("GetValueAsBool");
    Fill(13, Name);
    Fill(13, pValue);
    return S_OK;
  }
  virtual HRESULT GetValueAsInt(BSTR* Name, INT* pValue) override {
    Record("GetValueAsInt");
    Fill(14, Name);
    Fill(14, pValue);
    return S_OK;
  }
  virtual HRESULT GetValueAsLogical(BSTR* Name, LOGICAL* pValue) override {
    Record("GetValueAsLogical");
    Fill(15, Name);
    Fill(15, pValue);
    return S_OK;
  }
  virtual HRESULT GetValueAsReal(BSTR* Name, DOUBLE* pValue) override {
    Record("GetValueAsReal");
    Fill(16, Name);
    Fill(16, pValue);
    return S_OK;
  }
  virtual HRESULT GetValueAsStr(BSTR* Name, BSTR* pValue) override {
    Record("GetValueAsStr");
    Fill(17, Name);
    Fill(17, pValue);
    return S_OK;
  }
  virtual HRESULT GetValueAsEnum(BSTR* Name, BSTR* pValue) override {
    Record("GetValueAsEnum");
    Fill(18, Name);
    Fill(18, pValue);
    return S_OK;
  }
  virtual HRESULT GetValueAsInst(ISTEPInstance** pValue) override {
    Record("GetValueAsInst");
    Fill(19, pValue);
    return S_OK;
  }
  virtual HRESULT GetValueAsBinary(BSTR* Name, VARIANT* byteArray) override {
    Record("GetValueAsBinary");
    Fill(20, Name);
    Fill(20, byteArray);
    return S_OK;
  }
  virtual HRESULT GetValueAsBoolAggrs(BSTR* Name, VARIANT* values) override {
    Record("GetValueAsBoolAggrs");
    Fill(21, Name);
    Fill(21, values);
    return S_OK;
  }
  virtual HRESULT GetValueAsIntAggrs(BSTR* Name, VARIANT* values) override {
    Record("GetValueAsIntAggrs");
    Fill(22, Name);
    Fill(22, values);
    return S_OK;
  }
  virtual HRESULT GetValueAsLogicalAggrs(BSTR* Name, VARIANT* values) override {
    Record("GetValueAsLogicalAggrs");
    Fill(23, Name);
    Fill(23, values);
    return S_OK;
  }
  virtual HRESULT GetValueAsRealAggrs(BSTR* Name, VARIANT* values) override {
    Record("GetValueAsRealAggrs");
    Fill(24, Name);
    Fill(24, values);
    return S_OK;
  }
  virtual HRESULT GetValueAsStrAggrs(BSTR* Name, VARIANT* values) override {
    Record("GetValueAsStrAggrs");
    Fill(25, Name);
    Fill(25, values);
    return S_OK;
  }
  virtual HRESULT GetValueAsEnumAggrs(BSTR* Name, VARIANT* values) override {
    Record("GetValueAsEnumAggrs");
    Fill(26, Name);
    Fill(26, values);
    return S_OK;
  }
  virtual HRESULT GetValueAsInstAggrs(VARIANT* values) override {
    Record("GetValueAsInstAggrs");
    Fill(27, values);
    return S_OK;
  }
  virtual HRESULT GetValueAsBinaryAggrs(BSTR* Name, VARIANT* values) override {
    Record("GetValueAsBinaryAggrs");
    Fill(28, Name);
    Fill(28, values);
    return S_OK;
  }
  virtual HRESULT SetValueAsBool(BSTR Name, VARIANT_BOOL pValue) override {
    Record("SetValueAsBool", Name, pValue);
    return S_OK;
  }
  virtual HRESULT SetValueAsInt(BSTR Name, INT pValue) override {
    Record("SetValueAsInt", Name, pValue);
    return S_OK;
  }
  virtual HRESULT SetValueAsLogical(BSTR Name, LOGICAL pValue) override {
    Record("SetValueAsLogical", Name, pValue);
    return S_OK;
  }
  virtual HRESULT SetValueAsReal(BSTR Name, DOUBLE pValue) override {
    Record("SetValueAsReal", Name, pValue);
    return S_OK;
  }
  virtual HRESULT SetValueAsStr(BSTR Name, BSTR pValue) override {
    Record("SetValueAsStr", Name, pValue);
    return S_OK;
  }
  virtual HRESULT SetValueAsEnum(BSTR Name, BSTR pValue) override {
    Record("SetValueAsEnum", Name, pValue);
    return S_OK;
  }
  virtual HRESULT SetValueAsInst(ISTEPInstance* pValue) override {
    Record("SetValueAsInst", pValue);
    return S_OK;
  }
  virtual HRESULT SetValueAsBinary(BSTR Name, const VARIANT& byteArray) override {
    Record("SetValueAsBinary", Name, byteArray);
    return S_OK;
  }
  virtual HRESULT SetValueAsBoolAggrs(BSTR Name, const VARIANT& values) override {
    Record("SetValueAsBoolAggrs", Name, values);
    return S_OK;
  }
  virtual HRESULT SetValueAsIntAggrs(BSTR Name, const VARIANT& values) override {
    Record("SetValueAsIntAggrs", Name, values);
    return S_OK;
  }
  virtual HRESULT SetValueAsLogicalAggrs(BSTR Name, const VARIANT& values) override {
    Record("SetValueAsLogicalAggrs", Name, values);
    return S_OK;
  }
  virtual HRESULT SetValueAsRealAggrs(BSTR Name, const VARIANT& values) override {
    Record("SetValueAsRealAggrs", Name, values);
    return S_OK;
  }
  virtual HRESULT SetValueAsStrAggrs(BSTR Name, const VARIANT& values) override {
    Record("SetValueAsStrAggrs", Name, values);
    return S_OK;
  }
  virtual HRESULT SetValueAsEnumAggrs(BSTR Name, const VARIANT& values) override {
    Record("SetValueAsEnumAggrs", Name, values);
    return S_OK;
  }
  virtual HRESULT SetValueAsBinaryAggrs(BSTR Name, const VARIANT& values) override {
    Record("SetValueAsBinaryAggrs", Name, values);
    return S_OK;
  }
  virtual HRESULT SetValueAsInstAggrs(const VARIANT& values) override {
    Record("SetValueAsInstAggrs", values);
    return S_OK;
  }
};

class RecordingISTEPAttributeAggregate final : public RecordingBase<ISTEPAttributeAggregate> {
 public:
  RecordingISTEPAttributeAggregate() : RecordingBase(IID_ISTEPAttributeAggregate) {}
  virtual HRESULT get_IsNull(VARIANT_BOOL* pValue) override {
    Record("get_IsNull");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT get_Name(BSTR* pName) override {
    Record("get_Name");
    Fill(8, pName);
    return S_OK;
  }
  virtual HRESULT get_TypeDesc(ISTEPTypeDesc** pTypeName) override {
    Record("get_TypeDesc");
    Fill(9, pTypeName);
    return S_OK;
  }
  virtual VARIANT_BOOL DeleteAll() override {
    Record("DeleteAll");
    return VARIANT_TRUE;
  }
  virtual HRESULT DeleteByIndex(LONG Index) override {
    Record("DeleteByIndex", Index);
    return S_OK;
  }
  virtual HRESULT DeleteByIndices(const VARIANT& indices) override {
    Record("DeleteByIndices", indices);
    return S_OK;
  }
  virtual HRESULT get_values(VARIANT* array) override {
    Record("get_values");
    Fill(13, array);
    return S_OK;
  }
  virtual HRESULT put_values(const VARIANT& value) override {
    Record("put_values", value);
    return S_OK;
  }
};

class RecordingISTEPInstances final : public RecordingBase<ISTEPInstances> {
 public:
  RecordingISTEPInstances() : RecordingBase(IID_ISTEPInstances) {}
  virtual HRESULT get_Count(LONG* pCount) override {
    Record("get_Count");
    Fill(7, pCount);
    return S_OK;
  }
  virtual HRESULT get__NewEnum(IUnknown** ppUnk) override {
    Record("get__NewEnum");
    Fill(8, ppUnk);
    return S_OK;
  }
  virtual HRESULT Item(const VARIANT& Index, ISTEPInstance** ppItem) override {
    Record("Item", Index);
    Fill(9, ppItem);
    return S_OK;
  }
  virtual HRESULT FindInstance(INT Id, ISTEPInstance** ppInstance) override {
    Record("FindInstance", Id);
    Fill(10, ppInstance);
    return S_OK;
  }
  virtual HRESULT FindInstances(BSTR entityName, VARIANT_BOOL bDerivedFrom, VARIANT* pArray) override {
    Record("FindInstances", entityName, bDerivedFrom);
    Fill(11, pArray);
    return S_OK;
  }
  virtual HRESULT CreateInstance(BSTR entityName, ISTEPInstance** ppInstance) override {
    Record("CreateInstance", entityName);
    Fill(12, ppInstance);
    return S_OK;
  }
  virtual HRESULT DeleteInstance(ISTEPInstance* pInstance) override {
    Record("DeleteInstance", pInstance);
    return S_OK;
  }
};

class RecordingISTEPDocument final : public RecordingBase<ISTEPDocument> {
 public:
  RecordingISTEPDocument() : RecordingBase(IID_ISTEPDocument) {}
  virtual HRESULT get_SCHEMA(SCHEMA* pValue) override {
    Record("get_SCHEMA");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT get_Instnaces(ISTEPInstances** ppInstances) override {
    Record("get_Instnaces");
    Fill(8, ppInstances);
    return S_OK;
  }
  virtual HRESULT get_HeaderInstnaces(ISTEPInstances** ppInstances) override {
    Record("get_HeaderInstnaces");
    Fill(9, ppInstances);
    return S_OK;
  }
  virtual HRESULT get_Entities(ISTEPEntities** ppEntities) override {
    Record("get_Entities");
    Fill(10, ppEntities);
    return S_OK;
  }
  virtual HRESULT get_TypeDescs(ISTEPTypeDescs** ppDescs) override {
    Record("get_TypeDescs");
    Fill(11, ppDescs);
    return S_OK;
  }
};

class RecordingIRheaView final : public RecordingBase<IRheaView> {
 public:
  RecordingIRheaView() : RecordingBase(IID_IRheaView) {}
  virtual HRESULT Close() override {
    Record("Close");
    return S_OK;
  }
  virtual HRESULT Activate() override {
    Record("Activate");
    return S_OK;
  }
  virtual HRESULT Redraw() override {
    Record("Redraw");
    return S_OK;
  }
};

class RecordingIRheaView3D final : public RecordingBase<IRheaView3D> {
 public:
  RecordingIRheaView3D() : RecordingBase(IID_IRheaView3D) {}
  virtual HRESULT Close() override {
    Record("Close");
    return S_OK;
  }
  virtual HRESULT Activate() override {
    Record("Activate");
    return S_OK;
  }
  virtual HRESULT Redraw() override {
    Record("Redraw");
    return S_OK;
  }
  virtual HRESULT Vectorize(const VARIANT& inst_or_arrayOfInsts) override {
    Record("Vectorize", inst_or_arrayOfInsts);
    return S_OK;
  }
  virtual HRESULT Select(const VARIANT& inst_or_arrayOfInsts) override {
    Record("Select", inst_or_arrayOfInsts);
    return S_OK;
  }
  virtual HRESULT Zoom(const VARIANT& inst_or_arrayOfInsts) override {
    Record("Zoom", inst_or_arrayOfInsts);
    return S_OK;
  }
  virtual HRESULT get_ViewMatrix(VARIANT* doubleArray) override {
    Record("get_ViewMatrix");
    Fill(13, doubleArray);
    return S_OK;
  }
  virtual HRESULT put_ViewMatrix(const VARIANT& value) override {
    Record("put_ViewMatrix", value);
    return S_OK;
  }
};

class RecordingIRheaViews final : public RecordingBase<IRheaViews> {
 public:
  RecordingIRheaViews() : RecordingBase(IID_IRheaViews) {}
  virtual HRESULT get_Count(LONG* pCount) override {
    Record("get_Count");
    Fill(7, pCount);
    return S_OK;
  }
  virtual HRESULT get__NewEnum(IUnknown** ppUnk) override {
    Record("get__NewEnum");
    Fill(8, ppUnk);
    return S_OK;
  }
  virtual HRESULT Item(const VARIANT& Index, IRheaView** ppItem) override {
    Record("Item", Index);
    Fill(9, ppItem);
    return S_OK;
  }
};

class RecordingIRheaDocument final : public RecordingBase<IRheaDocument> {
 public:
  RecordingIRheaDocument() : RecordingBase(IID_IRheaDocument) {}
  virtual HRESULT UndoMark() override {
    Record("UndoMark");
    return S_OK;
  }
  virtual HRESULT Undo() override {
    Record("Undo");
    return S_OK;
  }
  virtual HRESULT Redo() override {
    Record("Redo");
    return S_OK;
  }
  virtual HRESULT get_STEPDocument(ISTEPDocument** ppSTEPDocument) override {
    Record("get_STEPDocument");
    Fill(10, ppSTEPDocument);
    return S_OK;
  }
  virtual HRESULT get_Path(BSTR* pPath) override {
    Record("get_Path");
    Fill(11, pPath);
    return S_OK;
  }
  virtual HRESULT get_Utility(IUtility** ppUtility) override {
    Record("get_Utility");
    Fill(12, ppUtility);
    return S_OK;
  }
  virtual HRESULT Close() override {
    Record("Close");
    return S_OK;
  }
  virtual HRESULT Activate() override {
    Record("Activate");
    return S_OK;
  }
  virtual HRESULT Save() override {
    Record("Save");
    return S_OK;
  }
  virtual HRESULT SaveAs(BSTR Name) override {
    Record("SaveAs", Name);
    return S_OK;
  }
  virtual HRESULT SendCommand(BSTR command) override {
    Record("SendCommand", command);
    return S_OK;
  }
  virtual HRESULT get_Views(IRheaViews** ppViews) override {
    Record("get_Views");
    Fill(18, ppViews);
    return S_OK;
  }
  virtual HRESULT get_Editor(IEditor** ppEditor) override {
    Record("get_Editor");
    Fill(19, ppEditor);
    return S_OK;
  }
};

class RecordingIUtility final : public RecordingBase<IUtility> {
 public:
  RecordingIUtility() : RecordingBase(IID_IUtility) {}
  virtual HRESULT Prompt(BSTR Message) override {
    Record("Prompt", Message);
    return S_OK;
  }
  virtual HRESULT ProgressBarSetMessage(BSTR Message) override {
    Record("ProgressBarSetMessage", Message);
    return S_OK;
  }
  virtual HRESULT ProgressBarSetPos(INT pos, INT MaxCount) override {
    Record("ProgressBarSetPos", pos, MaxCount);
    return S_OK;
  }
  virtual HRESULT ProgressBarClear() override {
    Record("ProgressBarClear");
    return S_OK;
  }
};

class RecordingIEditor final : public RecordingBase<IEditor> {
 public:
  RecordingIEditor() : RecordingBase(IID_IEditor) {}
  virtual HRESULT GetPoint(IPromptPointOptions* pValue, IPromptPointResult** pPromptPointResult) override {
    Record("GetPoint", pValue);
    Fill(7, pPromptPointResult);
    return S_OK;
  }
  virtual HRESULT GetInteger(IPromptIntegerOptions* pValue, IPromptIntegerResult** pPromptIntegerResult) override {
    Record("GetInteger", pValue);
    Fill(8, pPromptIntegerResult);
    return S_OK;
  }
  virtual HRESULT GetDouble(IPromptDoubleOptions* pValue, IPromptDoubleResult** pPromptDoubleResult) override {
    Record("GetDouble", pValue);
    Fill(9, pPromptDoubleResult);
    return S_OK;
  }
  virtual HRESULT GetString(IPromptStringOptions* pValue, IPromptResult** pPromptResult) override {
    Record("GetString", pValue);
    Fill(10, pPromptResult);
    return S_OK;
  }
  virtual HRESULT GetKeywords(IPromptKeywordOptions* pValue, IPromptResult** pPromptResult) override {
    Record("GetKeywords", pValue);
    Fill(11, pPromptResult);
    return S_OK;
  }
  virtual HRESULT GetEntity(IPromptEntityOptions* pValue, IPromptEntityResult** pPromptEntityResult) override {
    Record("GetEntity", pValue);
    Fill(12, pPromptEntityResult);
    return S_OK;
  }
};

class RecordingIPromptPointOptions final : public RecordingBase<IPromptPointOptions> {
 public:
  RecordingIPromptPointOptions() : RecordingBase(IID_IPromptPointOptions) {}
  virtual HRESULT get_Message(BSTR* pValue) override {
    Record("get_Message");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_Message(BSTR value) override {
    Record("put_Message", value);
    return S_OK;
  }
  virtual HRESULT get_Keywords(VARIANT* array) override {
    Record("get_Keywords");
    Fill(9, array);
    return S_OK;
  }
  virtual HRESULT put_Keywords(const VARIANT& value) override {
    Record("put_Keywords", value);
    return S_OK;
  }
  virtual HRESULT get_UseBasePoint(VARIANT_BOOL* pValue) override {
    Record("get_UseBasePoint");
    Fill(11, pValue);
    return S_OK;
  }
  virtual HRESULT put_UseBasePoint(VARIANT_BOOL value) override {
    Record("put_UseBasePoint", value);
    return S_OK;
  }
  virtual HRESULT get_BasePoint(IGePoint3d** pValue) override {
    Record("get_BasePoint");
    Fill(13, pValue);
    return S_OK;
  }
  virtual HRESULT put_BasePoint(IGePoint3d* value) override {
    Record("put_BasePoint", value);
    return S_OK;
  }
};

class RecordingIPromptOptions final : public RecordingBase<IPromptOptions> {
 public:
  RecordingIPromptOptions() : RecordingBase(IID_IPromptOptions) {}
  virtual HRESULT get_Message(BSTR* pValue) override {
    Record("get_Message");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_Message(BSTR value) override {
    Record("put_Message", value);
    return S_OK;
  }
  virtual HRESULT get_Keywords(VARIANT* array) override {
    Record("get_Keywords");
    Fill(9, array);
    return S_OK;
  }
  virtual HRESULT put_Keywords(const VARIANT& value) override {
    Record("put_Keywords", value);
    return S_OK;
  }
};

class RecordingIGePoint3d final : public RecordingBase<IGePoint3d> {
 public:
  RecordingIGePoint3d() : RecordingBase(IID_IGePoint3d) {}
  virtual HRESULT get_x(DOUBLE* pValue) override {
    Record("get_x");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_x(DOUBLE value) override {
    Record("put_x", value);
    return S_OK;
  }
  virtual HRESULT get_y(DOUBLE* pValue) override {
    Record("get_y");
    Fill(9, pValue);
    return S_OK;
  }
  virtual HRESULT put_y(DOUBLE value) override {
    Record("put_y", value);
    return S_OK;
  }
  virtual HRESULT get_z(DOUBLE* pValue) override {
    Record("get_z");
    Fill(11, pValue);
    return S_OK;
  }
  virtual HRESULT put_z(DOUBLE value) override {
    Record("put_z", value);
    return S_OK;
  }
};

class RecordingIPromptPointResult final : public RecordingBase<IPromptPointResult> {
 public:
  RecordingIPromptPointResult() : RecordingBase(IID_IPromptPointResult) {}
  virtual HRESULT get_Value(IGePoint3d** pValue) override {
    Record("get_Value");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_Value(IGePoint3d* value) override {
    Record("put_Value", value);
    return S_OK;
  }
};

class RecordingIPromptIntegerOptions final : public RecordingBase<IPromptIntegerOptions> {
 public:
  RecordingIPromptIntegerOptions() : RecordingBase(IID_IPromptIntegerOptions) {}
  virtual HRESULT get_Message(BSTR* pValue) override {
    Record("get_Message");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_Message(BSTR value) override {
    Record("put_Message", value);
    return S_OK;
  }
  virtual HRESULT get_Keywords(VARIANT* array) override {
    Record("get_Keywords");
    Fill(9, array);
    return S_OK;
  }
  virtual HRESULT put_Keywords(const VARIANT& value) override {
    Record("put_Keywords", value);
    return S_OK;
  }
  virtual HRESULT get_UseDefaultValue(VARIANT_BOOL* pValue) override {
    Record("get_UseDefaultValue");
    Fill(11, pValue);
    return S_OK;
  }
  virtual HRESULT put_UseDefaultValue(VARIANT_BOOL value) override {
    Record("put_UseDefaultValue", value);
    return S_OK;
  }
  virtual HRESULT get_DefaultValue(INT* pValue) override {
    Record("get_DefaultValue");
    Fill(13, pValue);
    return S_OK;
  }
  virtual HRESULT put_DefaultValue(INT value) override {
    Record("put_DefaultValue", value);
    return S_OK;
  }
  virtual HRESULT get_UpperLimit(INT* pValue) override {
    Record("get_UpperLimit");
    Fill(15, pValue);
    return S_OK;
  }
  virtual HRESULT put_UpperLimit(INT value) override {
    Record("put_UpperLimit", value);
    return S_OK;
  }
  virtual HRESULT get_LowerLimit(INT* pValue) override {
    Record("get_LowerLimit");
    Fill(17, pValue);
    return S_OK;
  }
  virtual HRESULT put_LowerLimit(INT value) override {
    Record("put_LowerLimit", value);
    return S_OK;
  }
};

class RecordingIPromptIntegerResult final : public RecordingBase<IPromptIntegerResult> {
 public:
  RecordingIPromptIntegerResult() : RecordingBase(IID_IPromptIntegerResult) {}
  virtual HRESULT get_StringResult(BSTR* pValue) override {
    Record("get_StringResult");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_StringResult(BSTR value) override {
    Record("put_StringResult", value);
    return S_OK;
  }
  virtual HRESULT get_Value(INT* pValue) override {
    Record("get_Value");
    Fill(9, pValue);
    return S_OK;
  }
  virtual HRESULT put_Value(INT value) override {
    Record("put_Value", value);
    return S_OK;
  }
};

class RecordingIPromptResult final : public RecordingBase<IPromptResult> {
 public:
  RecordingIPromptResult() : RecordingBase(IID_IPromptResult) {}
  virtual HRESULT get_StringResult(BSTR* pValue) override {
    Record("get_StringResult");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_StringResult(BSTR value) override {
    Record("put_StringResult", value);
    return S_OK;
  }
};

class RecordingIPromptDoubleOptions final : public RecordingBase<IPromptDoubleOptions> {
 public:
  RecordingIPromptDoubleOptions() : RecordingBase(IID_IPromptDoubleOptions) {}
  virtual HRESULT get_Message(BSTR* pValue) override {
    Record("get_Message");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_Message(BSTR value) override {
    Record("put_Message", value);
    return S_OK;
  }
  virtual HRESULT get_Keywords(VARIANT* array) override {
    Record("get_Keywords");
    Fill(9, array);
    return S_OK;
  }
  virtual HRESULT put_Keywords(const VARIANT& value) override {
    Record("put_Keywords", value);
    return S_OK;
  }
  virtual HRESULT get_UseDefaultValue(VARIANT_BOOL* pValue) override {
    Record("get_UseDefaultValue");
    Fill(11, pValue);
    return S_OK;
  }
  virtual HRESULT put_UseDefaultValue(VARIANT_BOOL value) override {
    Record("put_UseDefaultValue", value);
    return S_OK;
  }
  virtual HRESULT get_DefaultValue(DOUBLE* pValue) override {
    Record("get_DefaultValue");
    Fill(13, pValue);
    return S_OK;
  }
  virtual HRESULT put_DefaultValue(DOUBLE value) override {
    Record("put_DefaultValue", value);
    return S_OK;
  }
  virtual HRESULT get_UpperLimit(DOUBLE* pValue) override {
    Record("get_UpperLimit");
    Fill(15, pValue);
    return S_OK;
  }
  virtual HRESULT put_UpperLimit(DOUBLE value) override {
    Record("put_UpperLimit", value);
    return S_OK;
  }
  virtual HRESULT get_LowerLimit(DOUBLE* pValue) override {
    Record("get_LowerLimit");
    Fill(17, pValue);
    return S_OK;
  }
  virtual HRESULT put_LowerLimit(DOUBLE value) override {
    Record("put_LowerLimit", value);
    return S_OK;
  }
};

class RecordingIPromptDoubleResult final : public RecordingBase<IPromptDoubleResult> {
 public:
  RecordingIPromptDoubleResult() : RecordingBase(IID_IPromptDoubleResult) {}
  virtual HRESULT get_StringResult(BSTR* pValue) override {
    Record("get_StringResult");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_StringResult(BSTR value) override {
    Record("put_StringResult", value);
    return S_OK;
  }
  virtual HRESULT get_Value(DOUBLE* pValue) override {
    Record("get_Value");
    Fill(9, pValue);
    return S_OK;
  }
  virtual HRESULT put_Value(DOUBLE value) override {
    Record("put_Value", value);
    return S_OK;
  }
};

class RecordingIPromptStringOptions final : public RecordingBase<IPromptStringOptions> {
 public:
  RecordingIPromptStringOptions() : RecordingBase(IID_IPromptStringOptions) {}
  virtual HRESULT get_Message(BSTR* pValue) override {
    Record("get_Message");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_Message(BSTR value) override {
    Record("put_Message", value);
    return S_OK;
  }
  virtual HRESULT get_Keywords(VARIANT* array) override {
    Record("get_Keywords");
    Fill(9, array);
    return S_OK;
  }
  virtual HRESULT put_Keywords(const VARIANT& value) override {
    Record("put_Keywords", value);
    return S_OK;
  }
  virtual HRESULT get_UseDefaultValue(VARIANT_BOOL* pValue) override {
    Record("get_UseDefaultValue");
    Fill(11, pValue);
    return S_OK;
  }
  virtual HRESULT put_UseDefaultValue(VARIANT_BOOL value) override {
    Record("put_UseDefaultValue", value);
    return S_OK;
  }
  virtual HRESULT get_DefaultValue(BSTR* pValue) override {
    Record("get_DefaultValue");
    Fill(13, pValue);
    return S_OK;
  }
  virtual HRESULT put_DefaultValue(BSTR value) override {
    Record("put_DefaultValue", value);
    return S_OK;
  }
};

class RecordingIPromptKeywordOptions final : public RecordingBase<IPromptKeywordOptions> {
 public:
  RecordingIPromptKeywordOptions() : RecordingBase(IID_IPromptKeywordOptions) {}
  virtual HRESULT get_Message(BSTR* pValue) override {
    Record("get_Message");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_Message(BSTR value) override {
    Record("put_Message", value);
    return S_OK;
  }
  virtual HRESULT get_Keywords(VARIANT* array) override {
    Record("get_Keywords");
    Fill(9, array);
    return S_OK;
  }
  virtual HRESULT put_Keywords(const VARIANT& value) override {
    Record("put_Keywords", value);
    return S_OK;
  }
  virtual HRESULT get_UseDefaultValue(VARIANT_BOOL* pValue) override {
    Record("get_UseDefaultValue");
    Fill(11, pValue);
    return S_OK;
  }
  virtual HRESULT put_UseDefaultValue(VARIANT_BOOL value) override {
    Record("put_UseDefaultValue", value);
    return S_OK;
  }
  virtual HRESULT get_DefaultValue(BSTR* pValue) override {
    Record("get_DefaultValue");
    Fill(13, pValue);
    return S_OK;
  }
  virtual HRESULT put_DefaultValue(BSTR value) override {
    Record("put_DefaultValue", value);
    return S_OK;
  }
};

class RecordingIPromptEntityOptions final : public RecordingBase<IPromptEntityOptions> {
 public:
  RecordingIPromptEntityOptions() : RecordingBase(IID_IPromptEntityOptions) {}
  virtual HRESULT get_Message(BSTR* pValue) override {
    Record("get_Message");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_Message(BSTR value) override {
    Record("put_Message", value);
    return S_OK;
  }
  virtual HRESULT get_Keywords(VARIANT* array) override {
    Record("get_Keywords");
    Fill(9, array);
    return S_OK;
  }
  virtual HRESULT put_Keywords(const VARIANT& value) override {
    Record("put_Keywords", value);
    return S_OK;
  }
};

class RecordingIPromptEntityResult final : public RecordingBase<IPromptEntityResult> {
 public:
  RecordingIPromptEntityResult() : RecordingBase(IID_IPromptEntityResult) {}
  virtual HRESULT get_StringResult(BSTR* pValue) override {
    Record("get_StringResult");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_StringResult(BSTR value) override {
    Record("put_StringResult", value);
    return S_OK;
  }
  virtual HRESULT get_Value(ISTEPInstance** pValue) override {
    Record("get_Value");
    Fill(9, pValue);
    return S_OK;
  }
  virtual HRESULT put_Value(ISTEPInstance* value) override {
    Record("put_Value", value);
    return S_OK;
  }
};

class RecordingIRheaDocuments final : public RecordingBase<IRheaDocuments> {
 public:
  RecordingIRheaDocuments() : RecordingBase(IID_IRheaDocuments) {}
  virtual HRESULT get_Count(LONG* pCount) override {
    Record("get_Count");
    Fill(7, pCount);
    return S_OK;
  }
  virtual HRESULT get__NewEnum(IUnknown** ppUnk) override {
    Record("get__NewEnum");
    Fill(8, ppUnk);
    return S_OK;
  }
  virtual HRESULT Item(const VARIANT& Index, IRheaDocument** ppItem) override {
    Record("Item", Index);
    Fill(9, ppItem);
    return S_OK;
  }
  virtual HRESULT Open(BSTR Name, IRheaDocument** ppDocument) override {
    Record("Open", Name);
    Fill(10, ppDocument);
    return S_OK;
  }
  virtual HRESULT Add(IRheaDocument** ppDocument) override {
    Record("Add");
    Fill(11, ppDocument);
    return S_OK;
  }
  virtual HRESULT Close() override {
    Record("Close");
    return S_OK;
  }
};

class RecordingIRheaApplication final : public RecordingBase<IRheaApplication> {
 public:
  RecordingIRheaApplication() : RecordingBase(IID_IRheaApplication) {}
  virtual HRESULT get_Documents(IRheaDocuments** ppDocuments) override {
    Record("get_Documents");
    Fill(7, ppDocuments);
    return S_OK;
  }
  virtual HRESULT get_ActiveDocument(IRheaDocument** ppDocument) override {
    Record("get_ActiveDocument");
    Fill(8, ppDocument);
    return S_OK;
  }
  virtual HRESULT GetVariable(BSTR Name, VARIANT* Value) override {
    Record("GetVariable", Name);
    Fill(9, Value);
    return S_OK;
  }
  virtual HRESULT SetVariable(BSTR Name, const VARIANT& Value) override {
    Record("SetVariable", Name, Value);
    return S_OK;
  }
  virtual HRESULT IsExistVariable(BSTR Name, VARIANT_BOOL* pValue) override {
    Record("IsExistVariable", Name);
    Fill(11, pValue);
    return S_OK;
  }
  virtual HRESULT Quit() override {
    Record("Quit");
    return S_OK;
  }
};

class RecordingIGePoint2d final : public RecordingBase<IGePoint2d> {
 public:
  RecordingIGePoint2d() : RecordingBase(IID_IGePoint2d) {}
  virtual HRESULT get_x(DOUBLE* pValue) override {
    Record("get_x");
    Fill(7, pValue);
    return S_OK;
  }
  virtual HRESULT put_x(DOUBLE value) override {
    Record("put_x", value);
    return S_OK;
  }
  virtual HRESULT get_y(DOUBLE* pValue) override {
    Record("get_y");
    Fill(9, pValue);
    return S_OK;
  }
  virtual HRESULT put_y(DOUBLE value) override {
    Record("put_y", value);
    return S_OK;
  }
};

// A recording object of the interface; null for an interface the table lacks.
inline std::unique_ptr<RecordingLog> MakeRecording(REFIID iid) {
  if (iid == IID_ISTEPTypeDesc) return std::make_unique<RecordingISTEPTypeDesc>();
  if (iid == IID_ISTEPTypeDescs) return std::make_unique<RecordingISTEPTypeDescs>();
  if (iid == IID_ISTEPEntity) return std::make_unique<RecordingISTEPEntity>();
  if (iid == IID_ISTEPEntities) return std::make_unique<RecordingISTEPEntities>();
  if (iid == IID_ISTEPAttribute) return std::make_unique<RecordingISTEPAttribute>();
  if (iid == IID_ISTEPAttributeBool) return std::make_unique<RecordingISTEPAttributeBool>();
  if (iid == IID_ISTEPAttributeInt) return std::make_unique<RecordingISTEPAttributeInt>();
  if (iid == IID_ISTEPAttributeLogical) return std::make_unique<RecordingISTEPAttributeLogical>();
  if (iid == IID_ISTEPAttributeReal) return std::make_unique<RecordingISTEPAttributeReal>();
  if (iid == IID_ISTEPAttributeStr) return std::make_unique<RecordingISTEPAttributeStr>();
  if (iid == IID_ISTEPAttributeEnum) return std::make_unique<RecordingISTEPAttributeEnum>();
  if (iid == IID_ISTEPAttributeInst) return std::make_unique<RecordingISTEPAttributeInst>();
  if (iid == IID_ISTEPInstance) return std::make_unique<RecordingISTEPInstance>();
  if (iid == IID_ISTEPAttributes) return std::make_unique<RecordingISTEPAttributes>();
  if (iid == IID_ISTEPAttributeBinary) return std::make_unique<RecordingISTEPAttributeBinary>();
  if (iid == IID_ISTEPAttributeSelect) return std::make_unique<RecordingISTEPAttributeSelect>();
  if (iid == IID_ISTEPAttributeAggregate) return std::make_unique<RecordingISTEPAttributeAggregate>();
  if (iid == IID_ISTEPInstances) return std::make_unique<RecordingISTEPInstances>();
  if (iid == IID_ISTEPDocument) return std::make_unique<RecordingISTEPDocument>();
  if (iid == IID_IRheaView) return std::make_unique<RecordingIRheaView>();
  if (iid == IID_IRheaView3D) return std::make_unique<RecordingIRheaView3D>();
  if (iid == IID_IRheaViews) return std::make_unique<RecordingIRheaViews>();
  if (iid == IID_IRheaDocument) return std::make_unique<RecordingIRheaDocument>();
  if (iid == IID_IUtility) return std::make_unique<RecordingIUtility>();
  if (iid == IID_IEditor) return std::make_unique<RecordingIEditor>();
  if (iid == IID_IPromptPointOptions) return std::make_unique<RecordingIPromptPointOptions>();
  if (iid == IID_IPromptOptions) return std::make_unique<RecordingIPromptOptions>();
  if (iid == IID_IGePoint3d) return std::make_unique<RecordingIGePoint3d>();
  if (iid == IID_IPromptPointResult) return std::make_unique<RecordingIPromptPointResult>();
  if (iid == IID_IPromptIntegerOptions) return std::make_unique<RecordingIPromptIntegerOptions>();
  if (iid == IID_IPromptIntegerResult) return std::make_unique<RecordingIPromptIntegerResult>();
  if (iid == IID_IPromptResult) return std::make_unique<RecordingIPromptResult>();
  if (iid == IID_IPromptDoubleOptions) return std::make_unique<RecordingIPromptDoubleOptions>();
  if (iid == IID_IPromptDoubleResult) return std::make_unique<RecordingIPromptDoubleResult>();
  if (iid == IID_IPromptStringOptions) return std::make_unique<RecordingIPromptStringOptions>();
  if (iid == IID_IPromptKeywordOptions) return std::make_unique<RecordingIPromptKeywordOptions>();
  if (iid == IID_IPromptEntityOptions) return std::make_unique<RecordingIPromptEntityOptions>();
  if (iid == IID_IPromptEntityResult) return std::make_unique<RecordingIPromptEntityResult>();
  if (iid == IID_IRheaDocuments) return std::make_unique<RecordingIRheaDocuments>();
  if (iid == IID_IRheaApplication) return std::make_unique<RecordingIRheaApplication>();
  if (iid == IID_IGePoint2d) return std::make_unique<RecordingIGePoint2d>();
  return nullptr;
}

}  // namespace LibComServer::Testing
