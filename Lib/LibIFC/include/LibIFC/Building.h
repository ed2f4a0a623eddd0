// The records of a model's spatial structure that the query object hands out: a storey of a building, the
// products that storey holds, and a building with its storeys.
#pragma once

#include <memory>
#include <vector>

#include "LibPlatform/CString.h"

namespace STPIF {
class Instance;
}

namespace LIBIFC {

class Storey {
 public:
  Storey(STPIF::Instance* building, STPIF::Instance* storey) : m_building(building), m_storey(storey) {}
  virtual ~Storey() = default;

  STPIF::Instance* m_building;  // the IfcBuilding; not owned
  STPIF::Instance* m_storey;    // the IfcBuildingStorey; not owned
};

class StoreyProduct : public Storey {
 public:
  using Storey::Storey;
  ~StoreyProduct() override = default;

  // The first product that is of the named entity type or a subtype of it; null when none.
  STPIF::Instance* FindByType(const CString& typeName) const;

  std::vector<STPIF::Instance*> m_products;  // not owned
};

class Building {
 public:
  explicit Building(STPIF::Instance* building) : m_building(building) {}
  virtual ~Building() = default;

  STPIF::Instance* m_building;  // not owned
  std::vector<std::unique_ptr<StoreyProduct>> m_storeyProducts;
};

}  // namespace LIBIFC
