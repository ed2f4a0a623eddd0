// Small templates over the standard containers.
#pragma once

#include <vector>

#include "Lib3d/Base/Assert.h"

namespace UTIL {

// Erases the first pair whose first member equals key, keeping the order of the others; there must be one
// (assertion "index > -1").
template <class K, class V>
void _ERASEBy1(std::vector<std::pair<K, V>>& list, const K& key) {
  int index = -1;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].first == key) {
      index = static_cast<int>(i);
      break;
    }
  }
  GE3D_ASSERT(index > -1);
  list.erase(list.begin() + index);
}

}  // namespace UTIL
