// The application's capping of a section plane: the facets the display engine hands over are cut through the
// solids kept with their IFC elements, and the cut faces and outlines become meshes of the capping model.
#pragma once

#include <functional>
#include <vector>

#include "App/VelaExport.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Util/CriticalSection.h"
#include "Lib3d/Util/Parallel.h"
#include "Lib3d/Util/ProgressBar.h"
#include "Solid/SolidA.h"

namespace GL3D {
class Facet;
class MeshA;
class Model;
}  // namespace GL3D
namespace STPIF {
class Instance;
}

class VELA_EXPORT CreateClippinPlaneMultithread : public UTIL::Parallel<std::size_t>, public UTIL::CriticalSection {
 public:
  // The cuts may run on several threads (a solid's cut only reads it), on a thread of their own while the calling
  // thread hands their progress to the sink (UTIL::ProgressRelay); the meshes are made afterwards on the calling
  // thread, in facet order either way. The sink's Cancel flag stops every cut within moments, a boolean cut of a
  // large solid included (LIBSOLIDIF::SolidA::GetIntWithPlaneUntil): the Make then makes nothing (WasStopped).
  CreateClippinPlaneMultithread(bool parallel, UTIL::ProgressBarIF1* progress);

  // The caps of the facets cut by the plane (its frame in model coordinates, z the normal), made in model and
  // appended to out. Only a facet whose source is an instance with element data is cut, through the element's
  // solids, which lie where the element stands: the caps need no placement. Each element once, its first facet
  // giving the caps their colour, state, flags and source (the facet). A solid whose cut fails gives no caps; the
  // elements with such a solid are listed in GetUncapped.
  void Make(std::vector<GL3D::MeshA*>& out, const std::vector<GL3D::Facet*>& facets, GL3D::Model* model,
            const GE3D::Matrix3d& plane);

  // The elements of the last Make with a solid that could not be cut, in facet order.
  const std::vector<STPIF::Instance*>& GetUncapped() const { return m_uncapped; }
  // The solids cut in the last Make.
  std::size_t GetSolidsCut() const { return m_solidsCut; }
  // Whether the last Make was given up: the sink's Cancel flag was set before or while it cut (it made no caps).
  bool WasStopped() const { return m_stopped; }

 private:
  // One element's cut.
  struct Cut {
    GL3D::Facet* facet = nullptr;
    STPIF::Instance* element = nullptr;
    std::vector<LIBSOLIDIF::SolidA::SectionFace> faces;
    bool failed = false;
  };
  void CutElement(Cut& cut, const GE3D::Matrix3d& plane, const std::function<bool()>& stop);

  std::vector<STPIF::Instance*> m_uncapped;
  std::size_t m_solidsCut = 0;
  bool m_stopped = false;
};
