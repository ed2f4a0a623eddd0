// The STL export of the active document: the model is meshed whole, every representation item's triangles are
// placed where the mesher places them for each element, the elements not shown in the main 3D view are left
// out, and the rest is written as one binary or ASCII STL file ("G_STL_FORMAT").
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "App/VelaExport.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Util/Logger.h"
#include "LibPlatform/CString.h"

namespace ABSTRUCT {
class OBJECT;
}
namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF
namespace UTIL {
class ProgressBarIF1;
}

class VELA_EXPORT ExportAsSTL : public UTIL::LoggerIF {
 public:
  // Where the mesher places an item for an element.
  struct Placement {
    STPIF::Instance* item = nullptr;
    STPIF::Instance* product = nullptr;
    GE3D::Matrix3d mat;
  };

  // Over the current document's model (the errors of GetSTPHelper without one) and the context's progress sink.
  ExportAsSTL();
  ~ExportAsSTL() override;
  ExportAsSTL(const ExportAsSTL&) = delete;
  ExportAsSTL& operator=(const ExportAsSTL&) = delete;

  void LoggerIF_Log(const CString& text) override;
  // One mesh of the item: count floats, three per point, three points per triangle (assertion
  // "iBufferVerticesCnt%3==0"). The normals are not used.
  virtual void MesherIfcStepcodeIF_AddFacet(STPIF::Instance* item, std::uint64_t count, const float* vertices,
                                            const float* normals);
  // One placement record per mesh the item has; an item without meshes adds none. The colour is not used.
  virtual void MesherIfcStepcodeIF_AddInstance(STPIF::Instance* product, STPIF::Instance* item, const float rgba[4],
                                               const GE3D::Matrix3d& placement);
  // Whether the element shows in the main 3D view: the visible flag of the first undeleted facet mesh whose
  // source is the element, false when there is none. The answers come from a map built on the first call of
  // each export.
  virtual bool IsShownInMainView(STPIF::Instance* product);
  // The save dialog of STL files under the key "_CmdExportAsSTL"; VelaExceptionCanceled when cancelled.
  virtual CString GetOutputFileName();
  // The shown triangles as one solid "TEST", written in the form "G_STL_FORMAT" asks for (0 binary, 1 ASCII);
  // VelaExceptionCanceled when the write was cancelled (the file as it was).
  virtual void WriteExportFile();
  // The whole export: file name, meshing, the two passes over the results, the file, then the mesher's error
  // lines. No placement at all: VelaException "There are no out put objects."; cancelled while meshing:
  // VelaExceptionCanceled. The progress display is reset however it ends.
  virtual void Execute();

  // The placements to write: per pair (element, item), the first placement recorded, for the shown elements
  // only, ordered by the element's and then the item's STEP id.
  std::vector<const Placement*> ShownPlacements();
  // The points of the triangles to write: every mesh of the item of each of ShownPlacements, placed by it.
  std::vector<GE3D::Point3d> CollectShownTriangles();
  // The mesher over the products (an empty list: the whole model, ExportAsSTL's pass) on the calling thread, its
  // own parallel work as "UseMultiProcesser" says, through a progress relay; its meshes and placements go to the
  // two operations above. Cancelled while meshing: VelaExceptionCanceled.
  void MeshProducts(const std::vector<STPIF::Instance*>& products);
  // The points of every mesh of the record's item, placed by it, three per triangle.
  std::vector<GE3D::Point3d> PlacedTriangles(const Placement& record) const;
  // The path the save dialog gives for one kind of file, proposing the current document's file title with the
  // kind's extension and offering the kind's filter first; VelaExceptionCanceled when cancelled.
  static CString GetExportFileName(int fileKind, const CString& dialogKey);
  // The same with several kinds offered, the first chosen at first; the suffix follows the file title in the
  // proposed name ("House" "(Walls)" ".csv"). A model without a file of its own proposes no name. An export that
  // writes more files than the one named gives them as companions: the dialog asks before it replaces any of them
  // and keeps a read-only one from being chosen, as it does for the file named.
  static CString GetExportFileName(const std::vector<int>& fileKinds, const CString& dialogKey,
                                   const CString& titleSuffix = CString(),
                                   const std::function<std::vector<CString>(const CString&)>& companions = {});

  STPIF::STPHelper* m_stp;
  UTIL::ProgressBarIF1* m_pProgressBar;
  std::vector<CString> m_logs;
  // Per item, its meshes in the order they came, each three points per triangle in the item's coordinates.
  std::unordered_map<STPIF::Instance*, std::vector<std::vector<GE3D::Point3d>>> m_mapItemFacets;
  std::vector<Placement> m_instances;
  CString m_fileName;

 private:
  std::unordered_map<const ABSTRUCT::OBJECT*, bool> m_shown;
  bool m_shownReady = false;
};
