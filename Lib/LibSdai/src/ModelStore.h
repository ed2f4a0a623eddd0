// Memory of a model read from a file: the arenas its instances, values and nodes live in, and the layouts of
// its complex instances. Owned by the instance list the model was read into.
#pragma once

#include <memory>
#include <vector>

#include "Arena.h"
#include "LibSdai/SDAI_Application_instance.h"

namespace SDAI {

struct ModelStore {
  std::vector<Arena> arenas;
  std::vector<std::unique_ptr<ComplexLayout>> layouts;
};

}  // namespace SDAI
