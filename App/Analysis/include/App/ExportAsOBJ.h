// The OBJ export of the active document: the STL export's collection, plus the facet normals and one colour per
// element; one group "id<STEP id>" per placed item of a shown element and one material per shown element, written
// as an OBJ file with its MTL material file beside it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "App/ExportAsSTL.h"
#include "Lib3d/Ge3d/Vector3d.h"

class VELA_EXPORT ExportAsOBJ : public ExportAsSTL {
 public:
  struct Color {
    STPIF::Instance* product = nullptr;
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
  };

  // An empty name asks the save dialog; a given one (the FBX export's temporary file) is used as it is.
  explicit ExportAsOBJ(const CString& fileName = CString());
  ~ExportAsOBJ() override;

  // The base's points, then one normal per point (assertion "iBufferVerticesCnt % 3 == 0").
  void MesherIfcStepcodeIF_AddFacet(STPIF::Instance* item, std::uint64_t count, const float* vertices,
                                    const float* normals) override;
  // The base's placement record, then the element's colour, recorded also for an item without triangles.
  void MesherIfcStepcodeIF_AddInstance(STPIF::Instance* product, STPIF::Instance* item, const float rgba[4],
                                       const GE3D::Matrix3d& placement) override;
  // The preset name, or the save dialog of OBJ files under the key "_CmdExportAsOBJ".
  CString GetOutputFileName() override;
  // The OBJ file, then its material file (OBJ2::MtlPathFor); VelaExceptionCanceled when cancelled (the files as
  // they were).
  void WriteExportFile() override;
  void Execute() override;
  // "# <local time>", "# <application title>", "#", each ending with a line feed.
  virtual std::string GetHeader();

  // The material file that goes with the OBJ file.
  CString GetMtlFileName() const;

  std::vector<Color> m_colors;
  // Per item, one list of normals per mesh, parallel to m_mapItemFacets.
  std::unordered_map<STPIF::Instance*, std::vector<std::vector<GE3D::Vector3d>>> m_mapItemNormals;
};

// The placed normal: the inverse transpose of the placement's 3x3 part applied and the result made unit length,
// so that normals stay perpendicular to their faces under scale; rigid placements only rotate it.
VELA_EXPORT GE3D::Vector3d PlaceNormal(const GE3D::Vector3d& normal, const GE3D::Matrix3d& placement);
