// The polymorphic archive form of the geometric values.
#include "Lib3d/Ge3d/Serialize.h"

namespace GE3D {

void Serialize2(CArchive& ar, Object*& obj) {
  if (ar.IsStoring()) {
    GE3D_ASSERT(obj != nullptr);
    ar << obj->GetType();
    obj->Serialize(ar);
    return;
  }
  const CArchive::NestingScope nesting(ar);
  std::int32_t code = 0;
  ar >> code;
  const ArchiveLoader loader = FindArchiveLoader(code);
  if (!loader) GE3D_ASSERT_FALSE();
  // A loading constructor that throws releases its own memory; obj is set only after a complete load.
  obj = loader(ar);
}

}  // namespace GE3D
