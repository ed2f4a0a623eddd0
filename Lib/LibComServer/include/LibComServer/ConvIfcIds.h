// The STEP instance ids an automation argument names: one id, one instance object, or an array of either.
#pragma once

#include <cstdint>
#include <vector>

#include "LibPlatform/Variant.h"

namespace LibComServer {

// Empties ids, then accepts: VT_I4 (one id); VT_DISPATCH (one instance object: an object that answers
// QueryInterface for ISTEPInstance; its Id); an array of VT_I4 (the ids as they are); an array of VT_DISPATCH,
// every element non-null (else the assertion "var", "There are null pointers in the array."); an array of
// VT_VARIANT whose every element holds an instance object as VT_DISPATCH (a null one fails the assertion
// "var.pdispVal" with the same message). Arrays also by reference. Anything else, an element of another type and
// an object that is no instance give E_FAIL.
HRESULT ConvAsIfcIdsSub(const VARIANT& v, std::vector<std::int32_t>& ids);
// The same; a failure raises the assertion "hr == NOERROR" with the message "Please specify the argument as an ID
// or an array of IDs, or as an instance or an array of instances.".
void ConvAsIfcIds(const VARIANT& v, std::vector<std::int32_t>& ids);

}  // namespace LibComServer
