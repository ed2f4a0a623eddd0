// The range of the numbers a building's geometry holds: the one rule that keeps a coordinate, length or placement
// far beyond any building (1e308, an overflowed number) away from the geometry kernel, which may take without bound
// over one.
#pragma once

#include <unordered_map>

#include "LibPlatform/CString.h"

namespace STPIF {
class Instance;
class STPHelper;
}  // namespace STPIF

namespace LIBIFC {

// Every number of the geometry the mesher reads (coordinates, directions, lengths, radii, depths, angles, profile
// dimensions, scales, curve parameters) must be finite and of magnitude at most kSaneMetres metres in the model's
// length unit: no building measures 10,000 km, and georeferenced coordinates on Earth stay below it. A number
// beyond it is a read problem of the item (or product) whose geometry holds it: the item is reported and left out.
// Not for use on several threads at once: the mesher asks it on its calling thread before the shape passes.
class GeometryRange {
 public:
  static constexpr double kSaneMetres = 1e7;

  // The range of the model's length unit (GetModelLengthUnit).
  explicit GeometryRange(const STPIF::STPHelper& model);
  // A range of magnitude limit, in whatever unit the caller means.
  GeometryRange(const STPIF::STPHelper& model, double limit);

  // The largest magnitude, in the model's unit.
  double Limit() const { return m_limit; }
  // Whether a number is finite and within the limit.
  bool Holds(double value) const;

  // The first number out of range among the numbers of the instance and of every instance it refers to, through any
  // depth (representation contexts left out: the mesher reads none of theirs), as a sentence naming the number and
  // the instance that holds it; empty when every number is in range. Each instance is read once per object: a point
  // shared by a thousand placements costs one reading. A reference that leads back to an instance on the way is not
  // followed again.
  CString Problem(const STPIF::Instance* root);

 private:
  // The instance holding the first number out of range and that number; holder null when none is.
  struct Verdict {
    const STPIF::Instance* holder = nullptr;
    double value = 0.0;
  };
  // The first of the instance's own numbers out of range (holder null when none is).
  Verdict OwnNumbers(const STPIF::Instance* inst) const;
  CString Describe(const Verdict& verdict) const;

  const STPIF::STPHelper& m_model;
  double m_limit;
  std::unordered_map<const STPIF::Instance*, Verdict> m_done;
};

}  // namespace LIBIFC
