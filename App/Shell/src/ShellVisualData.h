// The display meshes of a whole model, built by the mesher into the document's display model: one hidden
// prototype per representation item, and for every product that uses the item a visible, coloured and placed
// copy that shares the prototype's buffers, with the product as its source.
#pragma once

#include <vector>

#include "LibPlatform/CString.h"

namespace GL3D {
class Model;
}
namespace STPIF {
class STPHelper;
}
namespace UTIL {
class ProgressBarIF1;
}

namespace SHELL {

struct VisualDataFigures {
  size_t prototypes = 0;  // facets and line meshes of the items
  size_t copies = 0;      // placed meshes of the products
};

// Meshes every product of the model (in parallel when "UseMultiProcesser" is on) and adds the meshes to the
// display model. The mesher's error lines are returned for the caller to report; a cancelled run adds nothing.
VisualDataFigures BuildVisualData(STPIF::STPHelper* model, GL3D::Model* display, UTIL::ProgressBarIF1* progress,
                                  std::vector<CString>& errors);

}  // namespace SHELL
