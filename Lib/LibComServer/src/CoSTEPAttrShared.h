// What the attribute objects share inside the library: the test of an argument's array type, the instance an
// argument's object stands for, and the array form of lists of bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "LibPlatform/CString.h"
#include "LibPlatform/Variant.h"

namespace STPIF {
class Attr;
class Instance;
class STPHelper;
struct ProposedWrite;
}  // namespace STPIF

namespace LibComServer {

// Whether the VARIANT is an array (also by reference) of that element type.
inline bool IsArrayOf(const VARIANT& value, VARTYPE element) { return (value.vt & ~VT_BYREF) == (VT_ARRAY | element); }

// The object a VARIANT holds (VT_DISPATCH, VT_UNKNOWN); null for any other value and for a null object.
IUnknown* ObjectInVariant(const VARIANT& value);

// The instance an object of this server stands for, when it is a live instance of the model; null for anything
// else (another model's instance, a deleted one, an object a client made, another kind of object, null).
STPIF::Instance* LiveInstanceOf(IUnknown* object, const STPIF::STPHelper* model);

// The instances the objects of elements stand for, each a live instance of the model. An element that holds no
// object: "The element %d is no instance object." reported, E_FAIL; an object that is no live instance of the
// model: "The element %d is no instance of this attribute's model.", E_INVALIDARG; both for the interface iid.
HRESULT LiveInstancesOf(const std::vector<VARIANT>& elements, const STPIF::STPHelper* model, REFIID iid,
                        std::vector<STPIF::Instance*>& instances);

// The schema's refusal of the write into the attribute (STPIF::WriteRefusal) as a refused argument of the interface
// iid, before anything is recorded; S_OK when the schema takes it.
HRESULT RefuseAgainstSchema(REFIID iid, const STPIF::Attr& attr, const STPIF::ProposedWrite& write);

// The failure of a read of an attribute that has no value, naming the attribute and its instance:
// "The attribute "RasterCode" of the instance #2 (IFCBLOBTEXTURE) has no value.".
CString UnsetValueText(const STPIF::Attr& attr);

// Lists of bytes as an array of variants, each holding an array of the bytes of one list.
HRESULT ConvByteListsToVariant(const std::vector<std::vector<std::uint8_t>>& lists, VARIANT* out);

}  // namespace LibComServer
