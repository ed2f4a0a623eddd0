// What the mesher returns for the representation items of a model: solids, meshes, placed and coloured
// instances, and measured quantities.
#pragma once

#include <cstdint>
#include <vector>

#include "Lib3d/Ge3d/Matrix3d.h"

namespace STPIF {
class Instance;
}

namespace LIBSOLIDIF {
class SolidA;
}

namespace LIBIFC {

// The common base of the records. A consumer tells the kinds apart by their dynamic type. Records are
// immutable once the mesher appended them; the caller owns every record of the returned list and deletes it
// through this destructor. Instances are not owned: the model outlives the records.
class MesherIfcStepcodeResultA {
 public:
  MesherIfcStepcodeResultA() = default;
  MesherIfcStepcodeResultA(const MesherIfcStepcodeResultA&) = delete;
  MesherIfcStepcodeResultA& operator=(const MesherIfcStepcodeResultA&) = delete;
  virtual ~MesherIfcStepcodeResultA();
};

// The solid of a key. The record does not own the solid: the consumer takes it over (or deletes it) before it
// deletes the record.
class MesherIfcStepcodeResultSolid : public MesherIfcStepcodeResultA {
 public:
  STPIF::Instance* IfcShapeRepresentationItem = nullptr;
  LIBSOLIDIF::SolidA* solid = nullptr;
};

// Triangles and edge polylines of a key, in the coordinates of the key's own geometry, narrowed to floats.
class MesherIfcStepcodeResultMesh : public MesherIfcStepcodeResultA {
 public:
  STPIF::Instance* IfcShapeRepresentationItem = nullptr;
  std::vector<float> vertices;           // 9 per triangle: x, y, z of its three corners
  std::vector<float> normals;            // as long as vertices: the triangle's facet normal at each corner
  std::vector<std::int64_t> edgeCounts;  // the number of points of each polyline
  std::vector<float> edgeVertices;       // 3 per point, the polylines one after the other
};

// Where and in which colour a product shows the meshes and the solid of a key.
class MesherIfcStepcodeResultInstance : public MesherIfcStepcodeResultA {
 public:
  STPIF::Instance* IfcElement = nullptr;                  // the product
  STPIF::Instance* IfcShapeRepresentationItem = nullptr;  // the key
  float rgba[4] = {0.0f, 0.0f, 0.0f, 0.0f};               // red, green, blue, alpha, each 0 to 1
  GE3D::Matrix3d mat3d;                                   // takes the key's meshes into model coordinates
};

// A measured quantity of a key, in the model's length unit to the power its kind implies.
class MesherIfcStepcodeResultProp : public MesherIfcStepcodeResultA {
 public:
  enum Kind : std::int32_t {
    PROP_VOLUME = 0,        // volume of a meshed shape
    PROP_AREA = 1,          // surface area of a swept solid
    PROP_EDGE_LENGTH = 2,   // total edge length of a swept solid
    PROP_SWEEP_LENGTH = 3,  // length of a sweep
  };

  std::int32_t kind = PROP_VOLUME;
  STPIF::Instance* IfcShapeRepresentationItem = nullptr;
  double value = 0.0;
};

// Deletes every record of the list, a solid record's solid with it (the solid is the list owner's until a
// consumer takes it and clears the record's pointer), and empties the list.
void DeleteMesherResults(std::vector<MesherIfcStepcodeResultA*>& results);

}  // namespace LIBIFC
