// The late-bound calls of the type library "Kestrel": per interface, the member of each vtable slot
// (its bases' included) called with the arguments of a DispCall. Generated from res/Kestrel.typelib.xml by
// Tools/ComTypeGen (target LibComServerRegenerate): do not edit; a test fails when this file and the table
// differ.
#include "LibComServer/Dispatch.h"
#include "LibComServer/generated/Interfaces.h"

namespace LibComServer {

namespace {

HRESULT CallISTEPTypeDesc(void* instance, int slot, DispCall& call) {
  ISTEPTypeDesc* const object = static_cast<ISTEPTypeDesc*>(instance);
  switch (slot) {
    case 7: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 8: {
      ATTRTYPE a0{};
      const HRESULT hr = object->get_Type(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 9: {
      BSTR a0{};
      const HRESULT hr = object->get_TypeString(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPTypeDescs(void* instance, int slot, DispCall& call) {
  ISTEPTypeDescs* const object = static_cast<ISTEPTypeDescs*>(instance);
  switch (slot) {
    case 7: {
      LONG a0{};
      const HRESULT hr = object->get_Count(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 8: {
      IUnknown* a0{};
      const HRESULT hr = object->get__NewEnum(&a0);
      call.OutUnknown(0, a0);
      return hr;
    }
    case 9: {
      ISTEPTypeDesc* a1{};
      const HRESULT hr = object->Item(call.InVariant(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 10: {
      ISTEPTypeDesc* a1{};
      const HRESULT hr = object->FindTypeDesc(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPEntity(void* instance, int slot, DispCall& call) {
  ISTEPEntity* const object = static_cast<ISTEPEntity*>(instance);
  switch (slot) {
    case 7: {
      VARIANT a0{};
      const HRESULT hr = object->GetInheritanceTree(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 8: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 9: {
      BSTR a0{};
      const HRESULT hr = object->get_TypeString(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 10: {
      call.SetDirectResult(object->IsDerivedFrom(call.InBstr(0)));
      return S_OK;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPEntities(void* instance, int slot, DispCall& call) {
  ISTEPEntities* const object = static_cast<ISTEPEntities*>(instance);
  switch (slot) {
    case 7: {
      LONG a0{};
      const HRESULT hr = object->get_Count(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 8: {
      IUnknown* a0{};
      const HRESULT hr = object->get__NewEnum(&a0);
      call.OutUnknown(0, a0);
      return hr;
    }
    case 9: {
      ISTEPEntity* a1{};
      const HRESULT hr = object->Item(call.InVariant(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 10: {
      ISTEPEntity* a1{};
      const HRESULT hr = object->FindEntity(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPAttribute(void* instance, int slot, DispCall& call) {
  ISTEPAttribute* const object = static_cast<ISTEPAttribute*>(instance);
  switch (slot) {
    case 7: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_IsNull(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 8: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPAttributeBool(void* instance, int slot, DispCall& call) {
  ISTEPAttributeBool* const object = static_cast<ISTEPAttributeBool*>(instance);
  switch (slot) {
    case 7: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_IsNull(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 8: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 9: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_Value(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Value(call.InBool(0));
      return hr;
    }
    case 11: {
      ISTEPTypeDesc* a0{};
      const HRESULT hr = object->get_TypeDesc(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPAttributeInt(void* instance, int slot, DispCall& call) {
  ISTEPAttributeInt* const object = static_cast<ISTEPAttributeInt*>(instance);
  switch (slot) {
    case 7: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_IsNull(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 8: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 9: {
      INT a0{};
      const HRESULT hr = object->get_Value(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Value(call.InInt(0));
      return hr;
    }
    case 11: {
      ISTEPTypeDesc* a0{};
      const HRESULT hr = object->get_TypeDesc(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPAttributeLogical(void* instance, int slot, DispCall& call) {
  ISTEPAttributeLogical* const object = static_cast<ISTEPAttributeLogical*>(instance);
  switch (slot) {
    case 7: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_IsNull(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 8: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 9: {
      LOGICAL a0{};
      const HRESULT hr = object->get_Value(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Value(static_cast<LOGICAL>(call.InLong(0)));
      return hr;
    }
    case 11: {
      ISTEPTypeDesc* a0{};
      const HRESULT hr = object->get_TypeDesc(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPAttributeReal(void* instance, int slot, DispCall& call) {
  ISTEPAttributeReal* const object = static_cast<ISTEPAttributeReal*>(instance);
  switch (slot) {
    case 7: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_IsNull(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 8: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 9: {
      DOUBLE a0{};
      const HRESULT hr = object->get_Value(&a0);
      call.OutDouble(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Value(call.InDouble(0));
      return hr;
    }
    case 11: {
      ISTEPTypeDesc* a0{};
      const HRESULT hr = object->get_TypeDesc(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPAttributeStr(void* instance, int slot, DispCall& call) {
  ISTEPAttributeStr* const object = static_cast<ISTEPAttributeStr*>(instance);
  switch (slot) {
    case 7: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_IsNull(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 8: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 9: {
      BSTR a0{};
      const HRESULT hr = object->get_Value(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Value(call.InBstr(0));
      return hr;
    }
    case 11: {
      ISTEPTypeDesc* a0{};
      const HRESULT hr = object->get_TypeDesc(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPAttributeEnum(void* instance, int slot, DispCall& call) {
  ISTEPAttributeEnum* const object = static_cast<ISTEPAttributeEnum*>(instance);
  switch (slot) {
    case 7: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_IsNull(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 8: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 9: {
      const HRESULT hr = object->SetValue(call.InBstr(0));
      return hr;
    }
    case 10: {
      VARIANT a0{};
      const HRESULT hr = object->GetValues(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 11: {
      VARIANT a0{};
      const HRESULT hr = object->GetEnums(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 12: {
      ISTEPTypeDesc* a0{};
      const HRESULT hr = object->get_TypeDesc(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPAttributeInst(void* instance, int slot, DispCall& call) {
  ISTEPAttributeInst* const object = static_cast<ISTEPAttributeInst*>(instance);
  switch (slot) {
    case 7: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_IsNull(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 8: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 9: {
      ISTEPInstance* a0{};
      const HRESULT hr = object->get_Value(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Value(static_cast<ISTEPInstance*>(call.InObject(0)));
      return hr;
    }
    case 11: {
      ISTEPEntity* a0{};
      const HRESULT hr = object->get_Entity(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPInstance(void* instance, int slot, DispCall& call) {
  ISTEPInstance* const object = static_cast<ISTEPInstance*>(instance);
  switch (slot) {
    case 7: {
      call.SetDirectResult(object->IsDerivedFrom(call.InBstr(0)));
      return S_OK;
    }
    case 8: {
      call.SetDirectResult(object->HasAttribute(call.InBstr(0)));
      return S_OK;
    }
    case 9: {
      LONG a0{};
      const HRESULT hr = object->get_Id(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 10: {
      BSTR a0{};
      const HRESULT hr = object->get_entName(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 11: {
      BSTR a0{};
      const HRESULT hr = object->get_DispName(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 12: {
      ISTEPEntity* a0{};
      const HRESULT hr = object->get_Entity(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 13: {
      ISTEPAttributes* a0{};
      const HRESULT hr = object->get_Attributes(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 14: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_IsDeleted(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPAttributes(void* instance, int slot, DispCall& call) {
  ISTEPAttributes* const object = static_cast<ISTEPAttributes*>(instance);
  switch (slot) {
    case 7: {
      LONG a0{};
      const HRESULT hr = object->get_Count(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 8: {
      IUnknown* a0{};
      const HRESULT hr = object->get__NewEnum(&a0);
      call.OutUnknown(0, a0);
      return hr;
    }
    case 9: {
      ISTEPAttribute* a1{};
      const HRESULT hr = object->Item(call.InVariant(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 10: {
      ISTEPAttribute* a1{};
      const HRESULT hr = object->Attribute(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 11: {
      ISTEPAttributeBool* a1{};
      const HRESULT hr = object->AttributeAsBool(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 12: {
      ISTEPAttributeInt* a1{};
      const HRESULT hr = object->AttributeAsInt(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 13: {
      ISTEPAttributeLogical* a1{};
      const HRESULT hr = object->AttributeAsLogical(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 14: {
      ISTEPAttributeReal* a1{};
      const HRESULT hr = object->AttributeAsReal(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 15: {
      ISTEPAttributeStr* a1{};
      const HRESULT hr = object->AttributeAsStr(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 16: {
      ISTEPAttributeEnum* a1{};
      const HRESULT hr = object->AttributeAsEnum(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 17: {
      ISTEPAttributeInst* a1{};
      const HRESULT hr = object->AttributeAsInst(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 18: {
      ISTEPAttributeBinary* a1{};
      const HRESULT hr = object->AttributeAsBinary(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 19: {
      ISTEPAttributeSelect* a1{};
      const HRESULT hr = object->AttributeAsSelect(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 20: {
      ISTEPAttributeAggregate* a1{};
      const HRESULT hr = object->AttributeAsAggregate(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPAttributeBinary(void* instance, int slot, DispCall& call) {
  ISTEPAttributeBinary* const object = static_cast<ISTEPAttributeBinary*>(instance);
  switch (slot) {
    case 7: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_IsNull(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 8: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 9: {
      ISTEPTypeDesc* a0{};
      const HRESULT hr = object->get_TypeDesc(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 10: {
      VARIANT a0{};
      const HRESULT hr = object->get_Value(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 11: {
      const HRESULT hr = object->put_Value(call.InVariant(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPAttributeSelect(void* instance, int slot, DispCall& call) {
  ISTEPAttributeSelect* const object = static_cast<ISTEPAttributeSelect*>(instance);
  switch (slot) {
    case 7: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_IsNull(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 8: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 9: {
      ISTEPTypeDesc* a0{};
      const HRESULT hr = object->get_TypeDesc(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 10: {
      BSTR a0{};
      const HRESULT hr = object->get_CurrentSelectTypeString(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 11: {
      ATTRTYPE a0{};
      const HRESULT hr = object->get_CurrentSelectType(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 12: {
      VARIANT a0{};
      const HRESULT hr = object->get_CanBe(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 13: {
      BSTR a0{};
      VARIANT_BOOL a1{};
      const HRESULT hr = object->GetValueAsBool(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutBool(1, a1);
      return hr;
    }
    case 14: {
      BSTR a0{};
      INT a1{};
      const HRESULT hr = object->GetValueAsInt(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutLong(1, static_cast<LONG>(a1));
      return hr;
    }
    case 15: {
      BSTR a0{};
      LOGICAL a1{};
      const HRESULT hr = object->GetValueAsLogical(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutLong(1, static_cast<LONG>(a1));
      return hr;
    }
    case 16: {
      BSTR a0{};
      DOUBLE a1{};
      const HRESULT hr = object->GetValueAsReal(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutDouble(1, a1);
      return hr;
    }
    case 17: {
      BSTR a0{};
      BSTR a1{};
      const HRESULT hr = object->GetValueAsStr(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutBstr(1, a1);
      return hr;
    }
    case 18: {
      BSTR a0{};
      BSTR a1{};
      const HRESULT hr = object->GetValueAsEnum(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutBstr(1, a1);
      return hr;
    }
    case 19: {
      ISTEPInstance* a0{};
      const HRESULT hr = object->GetValueAsInst(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 20: {
      BSTR a0{};
      VARIANT a1{};
      const HRESULT hr = object->GetValueAsBinary(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutVariant(1, a1);
      return hr;
    }
    case 21: {
      BSTR a0{};
      VARIANT a1{};
      const HRESULT hr = object->GetValueAsBoolAggrs(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutVariant(1, a1);
      return hr;
    }
    case 22: {
      BSTR a0{};
      VARIANT a1{};
      const HRESULT hr = object->GetValueAsIntAggrs(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutVariant(1, a1);
      return hr;
    }
    case 23: {
      BSTR a0{};
      VARIANT a1{};
      const HRESULT hr = object->GetValueAsLogicalAggrs(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutVariant(1, a1);
      return hr;
    }
    case 24: {
      BSTR a0{};
      VARIANT a1{};
      const HRESULT hr = object->GetValueAsRealAggrs(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutVariant(1, a1);
      return hr;
    }
    case 25: {
      BSTR a0{};
      VARIANT a1{};
      const HRESULT hr = object->GetValueAsStrAggrs(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutVariant(1, a1);
      return hr;
    }
    case 26: {
      BSTR a0{};
      VARIANT a1{};
      const HRESULT hr = object->GetValueAsEnumAggrs(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutVariant(1, a1);
      return hr;
    }
    case 27: {
      VARIANT a0{};
      const HRESULT hr = object->GetValueAsInstAggrs(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 28: {
      BSTR a0{};
      VARIANT a1{};
      const HRESULT hr = object->GetValueAsBinaryAggrs(&a0, &a1);
      call.OutBstr(0, a0);
      call.OutVariant(1, a1);
      return hr;
    }
    case 29: {
      const HRESULT hr = object->SetValueAsBool(call.InBstr(0), call.InBool(1));
      return hr;
    }
    case 30: {
      const HRESULT hr = object->SetValueAsInt(call.InBstr(0), call.InInt(1));
      return hr;
    }
    case 31: {
      const HRESULT hr = object->SetValueAsLogical(call.InBstr(0), static_cast<LOGICAL>(call.InLong(1)));
      return hr;
    }
    case 32: {
      const HRESULT hr = object->SetValueAsReal(call.InBstr(0), call.InDouble(1));
      return hr;
    }
    case 33: {
      const HRESULT hr = object->SetValueAsStr(call.InBstr(0), call.InBstr(1));
      return hr;
    }
    case 34: {
      const HRESULT hr = object->SetValueAsEnum(call.InBstr(0), call.InBstr(1));
      return hr;
    }
    case 35: {
      const HRESULT hr = object->SetValueAsInst(static_cast<ISTEPInstance*>(call.InObject(0)));
      return hr;
    }
    case 36: {
      const HRESULT hr = object->SetValueAsBinary(call.InBstr(0), call.InVariant(1));
      return hr;
    }
    case 37: {
      const HRESULT hr = object->SetValueAsBoolAggrs(call.InBstr(0), call.InVariant(1));
      return hr;
    }
    case 38: {
      const HRESULT hr = object->SetValueAsIntAggrs(call.InBstr(0), call.InVariant(1));
      return hr;
    }
    case 39: {
      const HRESULT hr = object->SetValueAsLogicalAggrs(call.InBstr(0), call.InVariant(1));
      return hr;
    }
    case 40: {
      const HRESULT hr = object->SetValueAsRealAggrs(call.InBstr(0), call.InVariant(1));
      return hr;
    }
    case 41: {
      const HRESULT hr = object->SetValueAsStrAggrs(call.InBstr(0), call.InVariant(1));
      return hr;
    }
    case 42: {
      const HRESULT hr = object->SetValueAsEnumAggrs(call.InBstr(0), call.InVariant(1));
      return hr;
    }
    case 43: {
      const HRESULT hr = object->SetValueAsBinaryAggrs(call.InBstr(0), call.InVariant(1));
      return hr;
    }
    case 44: {
      const HRESULT hr = object->SetValueAsInstAggrs(call.InVariant(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPAttributeAggregate(void* instance, int slot, DispCall& call) {
  ISTEPAttributeAggregate* const object = static_cast<ISTEPAttributeAggregate*>(instance);
  switch (slot) {
    case 7: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_IsNull(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 8: {
      BSTR a0{};
      const HRESULT hr = object->get_Name(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 9: {
      ISTEPTypeDesc* a0{};
      const HRESULT hr = object->get_TypeDesc(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 10: {
      call.SetDirectResult(object->DeleteAll());
      return S_OK;
    }
    case 11: {
      const HRESULT hr = object->DeleteByIndex(call.InLong(0));
      return hr;
    }
    case 12: {
      const HRESULT hr = object->DeleteByIndices(call.InVariant(0));
      return hr;
    }
    case 13: {
      VARIANT a0{};
      const HRESULT hr = object->get_values(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 14: {
      const HRESULT hr = object->put_values(call.InVariant(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPInstances(void* instance, int slot, DispCall& call) {
  ISTEPInstances* const object = static_cast<ISTEPInstances*>(instance);
  switch (slot) {
    case 7: {
      LONG a0{};
      const HRESULT hr = object->get_Count(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 8: {
      IUnknown* a0{};
      const HRESULT hr = object->get__NewEnum(&a0);
      call.OutUnknown(0, a0);
      return hr;
    }
    case 9: {
      ISTEPInstance* a1{};
      const HRESULT hr = object->Item(call.InVariant(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 10: {
      ISTEPInstance* a1{};
      const HRESULT hr = object->FindInstance(call.InInt(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 11: {
      VARIANT a2{};
      const HRESULT hr = object->FindInstances(call.InBstr(0), call.InBool(1), &a2);
      call.OutVariant(2, a2);
      return hr;
    }
    case 12: {
      ISTEPInstance* a1{};
      const HRESULT hr = object->CreateInstance(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 13: {
      const HRESULT hr = object->DeleteInstance(static_cast<ISTEPInstance*>(call.InObject(0)));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallISTEPDocument(void* instance, int slot, DispCall& call) {
  ISTEPDocument* const object = static_cast<ISTEPDocument*>(instance);
  switch (slot) {
    case 7: {
      SCHEMA a0{};
      const HRESULT hr = object->get_SCHEMA(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 8: {
      ISTEPInstances* a0{};
      const HRESULT hr = object->get_Instnaces(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 9: {
      ISTEPInstances* a0{};
      const HRESULT hr = object->get_HeaderInstnaces(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 10: {
      ISTEPEntities* a0{};
      const HRESULT hr = object->get_Entities(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 11: {
      ISTEPTypeDescs* a0{};
      const HRESULT hr = object->get_TypeDescs(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIRheaView(void* instance, int slot, DispCall& call) {
  IRheaView* const object = static_cast<IRheaView*>(instance);
  switch (slot) {
    case 7: {
      const HRESULT hr = object->Close();
      return hr;
    }
    case 8: {
      const HRESULT hr = object->Activate();
      return hr;
    }
    case 9: {
      const HRESULT hr = object->Redraw();
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIRheaView3D(void* instance, int slot, DispCall& call) {
  IRheaView3D* const object = static_cast<IRheaView3D*>(instance);
  switch (slot) {
    case 7: {
      const HRESULT hr = object->Close();
      return hr;
    }
    case 8: {
      const HRESULT hr = object->Activate();
      return hr;
    }
    case 9: {
      const HRESULT hr = object->Redraw();
      return hr;
    }
    case 10: {
      const HRESULT hr = object->Vectorize(call.InVariant(0));
      return hr;
    }
    case 11: {
      const HRESULT hr = object->Select(call.InVariant(0));
      return hr;
    }
    case 12: {
      const HRESULT hr = object->Zoom(call.InVariant(0));
      return hr;
    }
    case 13: {
      VARIANT a0{};
      const HRESULT hr = object->get_ViewMatrix(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 14: {
      const HRESULT hr = object->put_ViewMatrix(call.InVariant(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIRheaViews(void* instance, int slot, DispCall& call) {
  IRheaViews* const object = static_cast<IRheaViews*>(instance);
  switch (slot) {
    case 7: {
      LONG a0{};
      const HRESULT hr = object->get_Count(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 8: {
      IUnknown* a0{};
      const HRESULT hr = object->get__NewEnum(&a0);
      call.OutUnknown(0, a0);
      return hr;
    }
    case 9: {
      IRheaView* a1{};
      const HRESULT hr = object->Item(call.InVariant(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIRheaDocument(void* instance, int slot, DispCall& call) {
  IRheaDocument* const object = static_cast<IRheaDocument*>(instance);
  switch (slot) {
    case 7: {
      const HRESULT hr = object->UndoMark();
      return hr;
    }
    case 8: {
      const HRESULT hr = object->Undo();
      return hr;
    }
    case 9: {
      const HRESULT hr = object->Redo();
      return hr;
    }
    case 10: {
      ISTEPDocument* a0{};
      const HRESULT hr = object->get_STEPDocument(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 11: {
      BSTR a0{};
      const HRESULT hr = object->get_Path(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 12: {
      IUtility* a0{};
      const HRESULT hr = object->get_Utility(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 13: {
      const HRESULT hr = object->Close();
      return hr;
    }
    case 14: {
      const HRESULT hr = object->Activate();
      return hr;
    }
    case 15: {
      const HRESULT hr = object->Save();
      return hr;
    }
    case 16: {
      const HRESULT hr = object->SaveAs(call.InBstr(0));
      return hr;
    }
    case 17: {
      const HRESULT hr = object->SendCommand(call.InBstr(0));
      return hr;
    }
    case 18: {
      IRheaViews* a0{};
      const HRESULT hr = object->get_Views(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 19: {
      IEditor* a0{};
      const HRESULT hr = object->get_Editor(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIUtility(void* instance, int slot, DispCall& call) {
  IUtility* const object = static_cast<IUtility*>(instance);
  switch (slot) {
    case 7: {
      const HRESULT hr = object->Prompt(call.InBstr(0));
      return hr;
    }
    case 8: {
      const HRESULT hr = object->ProgressBarSetMessage(call.InBstr(0));
      return hr;
    }
    case 9: {
      const HRESULT hr = object->ProgressBarSetPos(call.InInt(0), call.InInt(1));
      return hr;
    }
    case 10: {
      const HRESULT hr = object->ProgressBarClear();
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIEditor(void* instance, int slot, DispCall& call) {
  IEditor* const object = static_cast<IEditor*>(instance);
  switch (slot) {
    case 7: {
      IPromptPointResult* a1{};
      const HRESULT hr = object->GetPoint(static_cast<IPromptPointOptions*>(call.InObject(0)), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 8: {
      IPromptIntegerResult* a1{};
      const HRESULT hr = object->GetInteger(static_cast<IPromptIntegerOptions*>(call.InObject(0)), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 9: {
      IPromptDoubleResult* a1{};
      const HRESULT hr = object->GetDouble(static_cast<IPromptDoubleOptions*>(call.InObject(0)), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 10: {
      IPromptResult* a1{};
      const HRESULT hr = object->GetString(static_cast<IPromptStringOptions*>(call.InObject(0)), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 11: {
      IPromptResult* a1{};
      const HRESULT hr = object->GetKeywords(static_cast<IPromptKeywordOptions*>(call.InObject(0)), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 12: {
      IPromptEntityResult* a1{};
      const HRESULT hr = object->GetEntity(static_cast<IPromptEntityOptions*>(call.InObject(0)), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIPromptPointOptions(void* instance, int slot, DispCall& call) {
  IPromptPointOptions* const object = static_cast<IPromptPointOptions*>(instance);
  switch (slot) {
    case 7: {
      BSTR a0{};
      const HRESULT hr = object->get_Message(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_Message(call.InBstr(0));
      return hr;
    }
    case 9: {
      VARIANT a0{};
      const HRESULT hr = object->get_Keywords(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Keywords(call.InVariant(0));
      return hr;
    }
    case 11: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_UseBasePoint(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 12: {
      const HRESULT hr = object->put_UseBasePoint(call.InBool(0));
      return hr;
    }
    case 13: {
      IGePoint3d* a0{};
      const HRESULT hr = object->get_BasePoint(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 14: {
      const HRESULT hr = object->put_BasePoint(static_cast<IGePoint3d*>(call.InObject(0)));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIPromptOptions(void* instance, int slot, DispCall& call) {
  IPromptOptions* const object = static_cast<IPromptOptions*>(instance);
  switch (slot) {
    case 7: {
      BSTR a0{};
      const HRESULT hr = object->get_Message(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_Message(call.InBstr(0));
      return hr;
    }
    case 9: {
      VARIANT a0{};
      const HRESULT hr = object->get_Keywords(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Keywords(call.InVariant(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIGePoint3d(void* instance, int slot, DispCall& call) {
  IGePoint3d* const object = static_cast<IGePoint3d*>(instance);
  switch (slot) {
    case 7: {
      DOUBLE a0{};
      const HRESULT hr = object->get_x(&a0);
      call.OutDouble(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_x(call.InDouble(0));
      return hr;
    }
    case 9: {
      DOUBLE a0{};
      const HRESULT hr = object->get_y(&a0);
      call.OutDouble(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_y(call.InDouble(0));
      return hr;
    }
    case 11: {
      DOUBLE a0{};
      const HRESULT hr = object->get_z(&a0);
      call.OutDouble(0, a0);
      return hr;
    }
    case 12: {
      const HRESULT hr = object->put_z(call.InDouble(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIPromptPointResult(void* instance, int slot, DispCall& call) {
  IPromptPointResult* const object = static_cast<IPromptPointResult*>(instance);
  switch (slot) {
    case 7: {
      IGePoint3d* a0{};
      const HRESULT hr = object->get_Value(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_Value(static_cast<IGePoint3d*>(call.InObject(0)));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIPromptIntegerOptions(void* instance, int slot, DispCall& call) {
  IPromptIntegerOptions* const object = static_cast<IPromptIntegerOptions*>(instance);
  switch (slot) {
    case 7: {
      BSTR a0{};
      const HRESULT hr = object->get_Message(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_Message(call.InBstr(0));
      return hr;
    }
    case 9: {
      VARIANT a0{};
      const HRESULT hr = object->get_Keywords(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Keywords(call.InVariant(0));
      return hr;
    }
    case 11: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_UseDefaultValue(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 12: {
      const HRESULT hr = object->put_UseDefaultValue(call.InBool(0));
      return hr;
    }
    case 13: {
      INT a0{};
      const HRESULT hr = object->get_DefaultValue(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 14: {
      const HRESULT hr = object->put_DefaultValue(call.InInt(0));
      return hr;
    }
    case 15: {
      INT a0{};
      const HRESULT hr = object->get_UpperLimit(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 16: {
      const HRESULT hr = object->put_UpperLimit(call.InInt(0));
      return hr;
    }
    case 17: {
      INT a0{};
      const HRESULT hr = object->get_LowerLimit(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 18: {
      const HRESULT hr = object->put_LowerLimit(call.InInt(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIPromptIntegerResult(void* instance, int slot, DispCall& call) {
  IPromptIntegerResult* const object = static_cast<IPromptIntegerResult*>(instance);
  switch (slot) {
    case 7: {
      BSTR a0{};
      const HRESULT hr = object->get_StringResult(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_StringResult(call.InBstr(0));
      return hr;
    }
    case 9: {
      INT a0{};
      const HRESULT hr = object->get_Value(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Value(call.InInt(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIPromptResult(void* instance, int slot, DispCall& call) {
  IPromptResult* const object = static_cast<IPromptResult*>(instance);
  switch (slot) {
    case 7: {
      BSTR a0{};
      const HRESULT hr = object->get_StringResult(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_StringResult(call.InBstr(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIPromptDoubleOptions(void* instance, int slot, DispCall& call) {
  IPromptDoubleOptions* const object = static_cast<IPromptDoubleOptions*>(instance);
  switch (slot) {
    case 7: {
      BSTR a0{};
      const HRESULT hr = object->get_Message(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_Message(call.InBstr(0));
      return hr;
    }
    case 9: {
      VARIANT a0{};
      const HRESULT hr = object->get_Keywords(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Keywords(call.InVariant(0));
      return hr;
    }
    case 11: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_UseDefaultValue(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 12: {
      const HRESULT hr = object->put_UseDefaultValue(call.InBool(0));
      return hr;
    }
    case 13: {
      DOUBLE a0{};
      const HRESULT hr = object->get_DefaultValue(&a0);
      call.OutDouble(0, a0);
      return hr;
    }
    case 14: {
      const HRESULT hr = object->put_DefaultValue(call.InDouble(0));
      return hr;
    }
    case 15: {
      DOUBLE a0{};
      const HRESULT hr = object->get_UpperLimit(&a0);
      call.OutDouble(0, a0);
      return hr;
    }
    case 16: {
      const HRESULT hr = object->put_UpperLimit(call.InDouble(0));
      return hr;
    }
    case 17: {
      DOUBLE a0{};
      const HRESULT hr = object->get_LowerLimit(&a0);
      call.OutDouble(0, a0);
      return hr;
    }
    case 18: {
      const HRESULT hr = object->put_LowerLimit(call.InDouble(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIPromptDoubleResult(void* instance, int slot, DispCall& call) {
  IPromptDoubleResult* const object = static_cast<IPromptDoubleResult*>(instance);
  switch (slot) {
    case 7: {
      BSTR a0{};
      const HRESULT hr = object->get_StringResult(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_StringResult(call.InBstr(0));
      return hr;
    }
    case 9: {
      DOUBLE a0{};
      const HRESULT hr = object->get_Value(&a0);
      call.OutDouble(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Value(call.InDouble(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIPromptStringOptions(void* instance, int slot, DispCall& call) {
  IPromptStringOptions* const object = static_cast<IPromptStringOptions*>(instance);
  switch (slot) {
    case 7: {
      BSTR a0{};
      const HRESULT hr = object->get_Message(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_Message(call.InBstr(0));
      return hr;
    }
    case 9: {
      VARIANT a0{};
      const HRESULT hr = object->get_Keywords(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Keywords(call.InVariant(0));
      return hr;
    }
    case 11: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_UseDefaultValue(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 12: {
      const HRESULT hr = object->put_UseDefaultValue(call.InBool(0));
      return hr;
    }
    case 13: {
      BSTR a0{};
      const HRESULT hr = object->get_DefaultValue(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 14: {
      const HRESULT hr = object->put_DefaultValue(call.InBstr(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIPromptKeywordOptions(void* instance, int slot, DispCall& call) {
  IPromptKeywordOptions* const object = static_cast<IPromptKeywordOptions*>(instance);
  switch (slot) {
    case 7: {
      BSTR a0{};
      const HRESULT hr = object->get_Message(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_Message(call.InBstr(0));
      return hr;
    }
    case 9: {
      VARIANT a0{};
      const HRESULT hr = object->get_Keywords(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Keywords(call.InVariant(0));
      return hr;
    }
    case 11: {
      VARIANT_BOOL a0{};
      const HRESULT hr = object->get_UseDefaultValue(&a0);
      call.OutBool(0, a0);
      return hr;
    }
    case 12: {
      const HRESULT hr = object->put_UseDefaultValue(call.InBool(0));
      return hr;
    }
    case 13: {
      BSTR a0{};
      const HRESULT hr = object->get_DefaultValue(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 14: {
      const HRESULT hr = object->put_DefaultValue(call.InBstr(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIPromptEntityOptions(void* instance, int slot, DispCall& call) {
  IPromptEntityOptions* const object = static_cast<IPromptEntityOptions*>(instance);
  switch (slot) {
    case 7: {
      BSTR a0{};
      const HRESULT hr = object->get_Message(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_Message(call.InBstr(0));
      return hr;
    }
    case 9: {
      VARIANT a0{};
      const HRESULT hr = object->get_Keywords(&a0);
      call.OutVariant(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Keywords(call.InVariant(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIPromptEntityResult(void* instance, int slot, DispCall& call) {
  IPromptEntityResult* const object = static_cast<IPromptEntityResult*>(instance);
  switch (slot) {
    case 7: {
      BSTR a0{};
      const HRESULT hr = object->get_StringResult(&a0);
      call.OutBstr(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_StringResult(call.InBstr(0));
      return hr;
    }
    case 9: {
      ISTEPInstance* a0{};
      const HRESULT hr = object->get_Value(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_Value(static_cast<ISTEPInstance*>(call.InObject(0)));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIRheaDocuments(void* instance, int slot, DispCall& call) {
  IRheaDocuments* const object = static_cast<IRheaDocuments*>(instance);
  switch (slot) {
    case 7: {
      LONG a0{};
      const HRESULT hr = object->get_Count(&a0);
      call.OutLong(0, static_cast<LONG>(a0));
      return hr;
    }
    case 8: {
      IUnknown* a0{};
      const HRESULT hr = object->get__NewEnum(&a0);
      call.OutUnknown(0, a0);
      return hr;
    }
    case 9: {
      IRheaDocument* a1{};
      const HRESULT hr = object->Item(call.InVariant(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 10: {
      IRheaDocument* a1{};
      const HRESULT hr = object->Open(call.InBstr(0), &a1);
      call.OutObject(1, a1);
      return hr;
    }
    case 11: {
      IRheaDocument* a0{};
      const HRESULT hr = object->Add(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 12: {
      const HRESULT hr = object->Close();
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIRheaApplication(void* instance, int slot, DispCall& call) {
  IRheaApplication* const object = static_cast<IRheaApplication*>(instance);
  switch (slot) {
    case 7: {
      IRheaDocuments* a0{};
      const HRESULT hr = object->get_Documents(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 8: {
      IRheaDocument* a0{};
      const HRESULT hr = object->get_ActiveDocument(&a0);
      call.OutObject(0, a0);
      return hr;
    }
    case 9: {
      VARIANT a1{};
      const HRESULT hr = object->GetVariable(call.InBstr(0), &a1);
      call.OutVariant(1, a1);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->SetVariable(call.InBstr(0), call.InVariant(1));
      return hr;
    }
    case 11: {
      VARIANT_BOOL a1{};
      const HRESULT hr = object->IsExistVariable(call.InBstr(0), &a1);
      call.OutBool(1, a1);
      return hr;
    }
    case 12: {
      const HRESULT hr = object->Quit();
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

HRESULT CallIGePoint2d(void* instance, int slot, DispCall& call) {
  IGePoint2d* const object = static_cast<IGePoint2d*>(instance);
  switch (slot) {
    case 7: {
      DOUBLE a0{};
      const HRESULT hr = object->get_x(&a0);
      call.OutDouble(0, a0);
      return hr;
    }
    case 8: {
      const HRESULT hr = object->put_x(call.InDouble(0));
      return hr;
    }
    case 9: {
      DOUBLE a0{};
      const HRESULT hr = object->get_y(&a0);
      call.OutDouble(0, a0);
      return hr;
    }
    case 10: {
      const HRESULT hr = object->put_y(call.InDouble(0));
      return hr;
    }
    default:
      break;
  }
  (void)object;
  (void)call;
  return DISP_E_MEMBERNOTFOUND;
}

}  // namespace

MemberCaller FindMemberCaller(REFIID iid) {
  struct Entry {
    const IID* iid;
    MemberCaller caller;
  };
  static const Entry entries[] = {
      {&IID_ISTEPTypeDesc, &CallISTEPTypeDesc},
      {&IID_ISTEPTypeDescs, &CallISTEPTypeDescs},
      {&IID_ISTEPEntity, &CallISTEPEntity},
      {&IID_ISTEPEntities, &CallISTEPEntities},
      {&IID_ISTEPAttribute, &CallISTEPAttribute},
      {&IID_ISTEPAttributeBool, &CallISTEPAttributeBool},
      {&IID_ISTEPAttributeInt, &CallISTEPAttributeInt},
      {&IID_ISTEPAttributeLogical, &CallISTEPAttributeLogical},
      {&IID_ISTEPAttributeReal, &CallISTEPAttributeReal},
      {&IID_ISTEPAttributeStr, &CallISTEPAttributeStr},
      {&IID_ISTEPAttributeEnum, &CallISTEPAttributeEnum},
      {&IID_ISTEPAttributeInst, &CallISTEPAttributeInst},
      {&IID_ISTEPInstance, &CallISTEPInstance},
      {&IID_ISTEPAttributes, &CallISTEPAttributes},
      {&IID_ISTEPAttributeBinary, &CallISTEPAttributeBinary},
      {&IID_ISTEPAttributeSelect, &CallISTEPAttributeSelect},
      {&IID_ISTEPAttributeAggregate, &CallISTEPAttributeAggregate},
      {&IID_ISTEPInstances, &CallISTEPInstances},
      {&IID_ISTEPDocument, &CallISTEPDocument},
      {&IID_IRheaView, &CallIRheaView},
      {&IID_IRheaView3D, &CallIRheaView3D},
      {&IID_IRheaViews, &CallIRheaViews},
      {&IID_IRheaDocument, &CallIRheaDocument},
      {&IID_IUtility, &CallIUtility},
      {&IID_IEditor, &CallIEditor},
      {&IID_IPromptPointOptions, &CallIPromptPointOptions},
      {&IID_IPromptOptions, &CallIPromptOptions},
      {&IID_IGePoint3d, &CallIGePoint3d},
      {&IID_IPromptPointResult, &CallIPromptPointResult},
      {&IID_IPromptIntegerOptions, &CallIPromptIntegerOptions},
      {&IID_IPromptIntegerResult, &CallIPromptIntegerResult},
      {&IID_IPromptResult, &CallIPromptResult},
      {&IID_IPromptDoubleOptions, &CallIPromptDoubleOptions},
      {&IID_IPromptDoubleResult, &CallIPromptDoubleResult},
      {&IID_IPromptStringOptions, &CallIPromptStringOptions},
      {&IID_IPromptKeywordOptions, &CallIPromptKeywordOptions},
      {&IID_IPromptEntityOptions, &CallIPromptEntityOptions},
      {&IID_IPromptEntityResult, &CallIPromptEntityResult},
      {&IID_IRheaDocuments, &CallIRheaDocuments},
      {&IID_IRheaApplication, &CallIRheaApplication},
      {&IID_IGePoint2d, &CallIGePoint2d},
  };
  for (const Entry& entry : entries)
    if (*entry.iid == iid) return entry.caller;
  return nullptr;
}

}  // namespace LibComServer
