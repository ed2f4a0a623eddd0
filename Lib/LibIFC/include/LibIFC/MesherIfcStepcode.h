// The mesher: turns the representation items of an open IFC model into solids, meshes, placed instances and
// quantities.
#pragma once

#include <cstddef>
#include <vector>

#include "Lib3d/Base/Exception.h"
#include "LibPlatform/CString.h"

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

namespace UTIL {
class LoggerIF;
class ProgressBarIF1;
}  // namespace UTIL

namespace LIBIFC {

class MesherIfcStepcodeResultA;

// A caller makes one mesher over an open model for one run and deletes it afterwards; the records it returns
// (MesherIfcStepcodeResult.h) belong to the caller and outlive the mesher.
class MesherIfcStepcode {
 public:
  // The error of the mesher's builders: "[<entity name>][#<STEP id>]<message>".
  class Error : public GE3D::Exception {
   public:
    Error(const CString& message, const STPIF::Instance* instance);
  };

  class Imp;

  // parallel: whether the items of a pass run on the thread pool ("UseMultiProcesser" in the application).
  // The logger and the progress sink may be null; neither is owned. Reads the mesher settings now. The sink's
  // cancel flag is read from the worker threads, before each item and during long OpenCASCADE operations: a sink
  // of the user interface's thread is handed through a UTIL::ProgressRelay.
  MesherIfcStepcode(STPIF::STPHelper* model, bool parallel, UTIL::LoggerIF* logger, UTIL::ProgressBarIF1* progress);
  virtual ~MesherIfcStepcode();

  // Meshes the given products (with their openings and the walls they cut), or with an empty list every
  // IfcElement, IfcSite and IfcSpace of the model. The caller owns the returned records; a cancelled run
  // returns an empty list. Failures of single items become error lines for the logger, handed over at the end.
  std::vector<MesherIfcStepcodeResultA*> CreateMeshInstances(const std::vector<STPIF::Instance*>& products);
  MesherIfcStepcode(const MesherIfcStepcode&) = delete;
  MesherIfcStepcode& operator=(const MesherIfcStepcode&) = delete;

  // What the last run went through: the items collected, the items that got a shape, and the distinct threads
  // that built or meshed items.
  struct RunFigures {
    std::size_t items = 0;
    std::size_t shapes = 0;
    std::size_t threads = 0;
  };
  RunFigures GetRunFigures() const;

  Imp* m_imp;  // owned
};

}  // namespace LIBIFC
