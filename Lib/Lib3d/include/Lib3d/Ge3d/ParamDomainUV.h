// The pair of parameter domains of a surface, and the grid of (u, v) parameters it is cut into.
#pragma once

#include <vector>

#include "Lib3d/Ge3d/ParamDomain.h"
#include "Lib3d/Ge3d/Point2d.h"

namespace GE3D {

class ParamDomainUV : public Object {
 public:
  // [0, 1] upward in both directions.
  ParamDomainUV() : m_domainU(0.0, 1.0, true), m_domainV(0.0, 1.0, true) {}
  ParamDomainUV(ParamDomain domainU, ParamDomain domainV) : m_domainU(domainU), m_domainV(domainV) {}
  explicit ParamDomainUV(CArchive& ar);

  // Whether each of this pair's domains contains the other's (ParamDomain::IsContain of two domains).
  bool IsContain(const ParamDomainUV& domain, int mode) const;
  // The rows of (u, v) points of the parameter segments of both domains: one row per v value.
  std::vector<std::vector<Point2d>> GetParamMesh(double stepU, double stepV) const;

  CString Debug() const override;
  void Serialize(CArchive& ar) override;
  std::int32_t GetType() const override { return TypeParamDomainUV; }
  ParamDomainUV* Copy() const override { return new ParamDomainUV(*this); }
  PSET::PropertySet* GetPset() const override;

  ParamDomain m_domainU;
  ParamDomain m_domainV;
};

// One row per value of vs, in order; row j holds (us[i], vs[j]) for every i in order.
std::vector<std::vector<Point2d>> CreateParamMesh(const std::vector<double>& us, const std::vector<double>& vs);

}  // namespace GE3D
