// Conversion of a list of pointers into a list of pointers of another type, every element checked.
#pragma once

#include <type_traits>
#include <vector>

#include "Lib3d/Base/Assert.h"

namespace UTIL {

// _CAST<Target*, Source*>()(list): the elements in the same order, each converted (a checked downcast for
// polymorphic classes). A null result fails the assertion "ptr"; the partial result is discarded.
template <class TargetPtr, class SourcePtr>
class _CAST {
  static_assert(std::is_pointer_v<TargetPtr> && std::is_pointer_v<SourcePtr>, "_CAST converts pointers");

 public:
  std::vector<TargetPtr> operator()(const std::vector<SourcePtr>& list) const {
    std::vector<TargetPtr> result;
    result.reserve(list.size());
    for (SourcePtr source : list) {
      TargetPtr ptr = Convert(source);
      GE3D_ASSERT_AT(ptr != nullptr, L"ptr", L"", L"_CAST");
      result.push_back(ptr);
    }
    return result;
  }

 private:
  using Target = std::remove_pointer_t<TargetPtr>;
  using Source = std::remove_pointer_t<SourcePtr>;

  static TargetPtr Convert(SourcePtr source) {
    if constexpr (std::is_convertible_v<SourcePtr, TargetPtr>)
      return source;
    else if constexpr (std::is_polymorphic_v<Source> && std::is_polymorphic_v<Target>)
      return dynamic_cast<TargetPtr>(source);
    else
      return static_cast<TargetPtr>(source);
  }
};

}  // namespace UTIL
