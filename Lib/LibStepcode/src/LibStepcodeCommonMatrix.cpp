// Vectors, points and placement matrices of a STEP model, with the placement caches that the mesher's threads
// share.
#include <array>
#include <cmath>
#include <cstdint>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "Lib3d/Ge3d/Tolerance.h"
#include "Lib3d/Ge3d/Vector2d.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"

namespace STPIF {

namespace {

constexpr double kQuarterTurn = 1.5707963267948966;
// Placement chains of real models are a few levels deep; anything beyond this is broken or hostile input.
constexpr std::size_t kMaxPlacementChain = 10000;
// Nesting of placement computations through RelativePlacement (a placement whose relative placement is itself a
// chain) and of vectors whose orientation is again a vector.
constexpr int kMaxNesting = 64;

CString InstanceError(const Instance* inst, const wchar_t* text) {
  CString message;
  message.Format(L"[#%d(%s)]%s", inst->GetId(), inst->GetEntName(), text);
  return message;
}

// The placements whose matrices this thread is computing, for telling a loop through RelativePlacement.
thread_local std::vector<const Instance*> t_inProgress;
thread_local int t_nesting = 0;

class NestingScope {
 public:
  explicit NestingScope(const Instance* inst) {
    if (++t_nesting > kMaxNesting) {
      --t_nesting;
      throw InstanceError(inst, L"The placement refers to placements nested too deeply.");
    }
  }
  ~NestingScope() { --t_nesting; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
};

}  // namespace

// Both caches are read under a shared lock and filled under an exclusive one, never held across a computation.
// They are split in shards by instance, each with its own lock: the mesher's threads read and add placements at
// once (every product's placement is new to the cache when its instance records are made) without waiting on
// one lock, and without all of them writing the one cache line of its reader count.
class LibStepcodeCommon::Imp {
 public:
  explicit Imp(const LibStepcodeCommon& common) : m_common(common) {}

  bool Find2d(const Instance* inst, GE3D::Matrix2d& out) const {
    const Shard& shard = ShardOf(inst);
    std::shared_lock lock(shard.mutex);
    const auto it = shard.cache2d.find(inst);
    if (it == shard.cache2d.end()) return false;
    out = it->second;
    return true;
  }
  void Insert2d(const Instance* inst, const GE3D::Matrix2d& m) {
    Shard& shard = ShardOf(inst);
    std::unique_lock lock(shard.mutex);
    shard.cache2d.emplace(inst, m);
  }
  bool Find3d(const Instance* inst, GE3D::Matrix3d& out) const {
    const Shard& shard = ShardOf(inst);
    std::shared_lock lock(shard.mutex);
    const auto it = shard.cache3d.find(inst);
    if (it == shard.cache3d.end()) return false;
    out = it->second;
    return true;
  }
  void Insert3d(const Instance* inst, const GE3D::Matrix3d& m) {
    Shard& shard = ShardOf(inst);
    std::unique_lock lock(shard.mutex);
    shard.cache3d.emplace(inst, m);
  }

  void GetMatrixAll(const Instance* inst, GE3D::Matrix3d& matrix);
  GE3D::Matrix2d GetMatrix2d_axis2_placement_2d(const Instance* inst);
  GE3D::Matrix2d GetMatrix2d_cartesian_transformation_operator_2d(const Instance* inst) const;
  GE3D::Matrix3d IFCCARTESIANTRANSFORMATIONOPERATOR3D(const Instance* inst) const;
  GE3D::Matrix3d GetMatrix3d_axis2_placement_3d(const Instance* inst) const;
  GE3D::Matrix3d GetMatrix3d(const Instance* inst);

  const LibStepcodeCommon& m_common;

 private:
  struct alignas(64) Shard {
    mutable std::shared_mutex mutex;
    std::unordered_map<const Instance*, GE3D::Matrix2d> cache2d;
    std::unordered_map<const Instance*, GE3D::Matrix3d> cache3d;
  };
  static constexpr std::size_t kShards = 64;

  static std::size_t ShardIndex(const Instance* inst) {
    // Fibonacci hashing: the top six bits of the product spread neighbouring instances over the 64 shards.
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(inst) >> 4);
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> 58);
  }
  Shard& ShardOf(const Instance* inst) { return m_shards[ShardIndex(inst)]; }
  const Shard& ShardOf(const Instance* inst) const { return m_shards[ShardIndex(inst)]; }

  std::array<Shard, kShards> m_shards;
};

LibStepcodeCommon::LibStepcodeCommon() : m_imp(std::make_unique<Imp>(*this)) {}
LibStepcodeCommon::~LibStepcodeCommon() = default;

// Vectors and points.

namespace {

// Follows a vector to the direction or point it scales: the product of the magnitudes and that instance.
const Instance* ResolveVector(const LibStepcodeCommon& common, const Instance* inst, double& scale) {
  const STPHelper* document = inst->GetSTPHelper();
  const CString vectorName = common.ConvClassName(document, L"vector");
  scale = 1.0;
  for (int hops = 0; common.IsEntity(inst, vectorName); ++hops) {
    if (hops >= kMaxNesting) throw InstanceError(inst, L"The vector's orientation is nested too deeply.");
    scale *= inst->GetReal(L"Magnitude");
    const Instance* orientation = inst->GetInstance(common.ConvAttrName(document, L"Orientation"));
    if (orientation == nullptr) throw InstanceError(inst, L"The vector has no Orientation.");
    inst = orientation;
  }
  return inst;
}

std::vector<double> CoordinateValues(const LibStepcodeCommon& common, const Instance* inst) {
  const CString name = common.GetAttrNameForVector(inst);
  std::vector<double> values;
  if (inst->ReadReals(name, values)) return values;
  const AttrAggr* a = dynamic_cast<const AttrAggr*>(inst->GetAttr(name));
  GE3D_ASSERT_AT(a != nullptr, L"a", L"", L"GetVectorT");
  return a->GetValuesAsReal();
}

}  // namespace

template <class T>
T LibStepcodeCommon::GetVector3dT(const Instance* inst) const {
  double scale = 1.0;
  const Instance* values = ResolveVector(*this, inst, scale);
  const std::vector<double> v = CoordinateValues(*this, values);
  if (v.size() < 2) throw InstanceError(values, L"A point or direction needs two or three values.");
  return T(v[0] * scale, v[1] * scale, (v.size() == 3 ? v[2] : 0.0) * scale);
}

template <class T>
T LibStepcodeCommon::GetVector2dT(const Instance* inst) const {
  double scale = 1.0;
  const Instance* values = ResolveVector(*this, inst, scale);
  const std::vector<double> v = CoordinateValues(*this, values);
  GE3D_ASSERT(v.size() == 2);
  return T(v[0] * scale, v[1] * scale);
}

template GE3D::Vector3d LibStepcodeCommon::GetVector3dT<GE3D::Vector3d>(const Instance*) const;
template GE3D::Point3d LibStepcodeCommon::GetVector3dT<GE3D::Point3d>(const Instance*) const;
template GE3D::Vector2d LibStepcodeCommon::GetVector2dT<GE3D::Vector2d>(const Instance*) const;
template GE3D::Point2d LibStepcodeCommon::GetVector2dT<GE3D::Point2d>(const Instance*) const;

GE3D::Vector3d LibStepcodeCommon::GetVector3d(const Instance* inst) const {
  GE3D_ASSERT(inst);
  return GetVector3dT<GE3D::Vector3d>(inst);
}

// Matrices.

GE3D::Matrix2d LibStepcodeCommon::GetMatrix2d(const Instance* instance) const {
  GE3D_ASSERT(instance);
  const STPHelper* document = instance->GetSTPHelper();
  if (instance->IsDerivedFrom(ConvClassName(document, L"axis2_placement_2d"))) {
    return m_imp->GetMatrix2d_axis2_placement_2d(instance);
  }
  if (instance->IsDerivedFrom(ConvClassName(document, L"cartesian_transformation_operator_2d"))) {
    return m_imp->GetMatrix2d_cartesian_transformation_operator_2d(instance);
  }
  GE3D_ASSERT_FALSE();
  return GE3D::Matrix2d();
}

GE3D::Matrix3d LibStepcodeCommon::GetMatrix3d(const Instance* instance) const { return m_imp->GetMatrix3d(instance); }

GE3D::Matrix2d LibStepcodeCommon::Imp::GetMatrix2d_axis2_placement_2d(const Instance* inst) {
  GE3D::Matrix2d m;
  if (Find2d(inst, m)) return m;
  const STPHelper* document = inst->GetSTPHelper();
  GE3D::Vector2d x = GE3D::Vector2d::kXAxis;
  if (const Instance* ref = inst->GetInstance(m_common.ConvAttrName(document, L"RefDirection"))) {
    x = m_common.GetVector2dT<GE3D::Vector2d>(ref);
  }
  x.normalize();
  GE3D::Point2d origin(0.0, 0.0);
  if (const Instance* location = inst->GetInstance(m_common.ConvAttrName(document, L"Location"))) {
    origin = m_common.GetVector2dT<GE3D::Point2d>(location);
  }
  m.entry[0][0] = x.x;
  m.entry[0][1] = -x.y;
  m.entry[0][2] = origin.x;
  m.entry[1][0] = x.y;
  m.entry[1][1] = x.x;
  m.entry[1][2] = origin.y;
  m.entry[2][0] = 0.0;
  m.entry[2][1] = 0.0;
  m.entry[2][2] = 1.0;
  Insert2d(inst, m);
  return m;
}

namespace {

// The scale factor and the unscaled axes of a cartesian transformation operator: Axis1 and Axis2 as stored, one
// of them turned a quarter turn about z from the other when only one is given, the unit axes when neither is.
struct OperatorAxes {
  double scale = 1.0;
  GE3D::Vector3d a{1.0, 0.0, 0.0};
  GE3D::Vector3d b{0.0, 1.0, 0.0};
};

template <class ReadAxis>
OperatorAxes ReadOperator(const Instance* inst, ReadAxis&& read) {
  OperatorAxes axes;
  if (inst->HasAttr(L"Scale") && !inst->IsNull(L"Scale")) axes.scale = inst->GetReal(L"Scale");
  const Instance* axis1 = inst->GetInstance(L"Axis1");
  const Instance* axis2 = inst->GetInstance(L"Axis2");
  if (axis1 != nullptr && axis2 != nullptr) {
    axes.a = read(axis1);
    axes.b = read(axis2);
  } else if (axis1 != nullptr) {
    axes.a = read(axis1);
    axes.b = axes.a;
    axes.b.rotateBy(kQuarterTurn, GE3D::Vector3d::kZAxis);
  } else if (axis2 != nullptr) {
    axes.b = read(axis2);
    axes.a = axes.b;
    axes.a.rotateBy(-kQuarterTurn, GE3D::Vector3d::kZAxis);
  }
  return axes;
}

}  // namespace

GE3D::Matrix2d LibStepcodeCommon::Imp::GetMatrix2d_cartesian_transformation_operator_2d(const Instance* inst) const {
  const OperatorAxes axes = ReadOperator(inst, [&](const Instance* axis) {
    const GE3D::Vector2d v = m_common.GetVector2dT<GE3D::Vector2d>(axis);
    return GE3D::Vector3d(v.x, v.y, 0.0);
  });
  GE3D::Point2d origin(0.0, 0.0);
  if (const Instance* local = inst->GetInstance(L"LocalOrigin")) origin = m_common.GetVector2dT<GE3D::Point2d>(local);
  const double s = axes.scale;
  GE3D::Matrix2d m;
  m.entry[0][0] = s * axes.a.x;
  m.entry[1][0] = s * axes.a.y;
  m.entry[0][1] = s * axes.b.x;
  m.entry[1][1] = s * axes.b.y;
  m.entry[0][2] = origin.x;
  m.entry[1][2] = origin.y;
  m.entry[2][0] = 0.0;
  m.entry[2][1] = 0.0;
  m.entry[2][2] = 1.0;
  return m;
}

namespace {

// The vector made unit; a zero or not finite vector gives the zero vector (a placement that places nothing, which
// the callers refuse).
GE3D::Vector3d UnitOrZero(const GE3D::Vector3d& v) {
  const double length = v.length();
  if (!(length > 0.0) || !std::isfinite(length)) return {0.0, 0.0, 0.0};
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

GE3D::Matrix3d LibStepcodeCommon::Imp::IFCCARTESIANTRANSFORMATIONOPERATOR3D(const Instance* inst) const {
  // The axes as IFC's base axis function makes them: the third axis first (Axis3, or z), the first axis Axis1 (or
  // x, or y when z is x) less its part along the third, the second axis Axis2 (or y) less its parts along both.
  // So the operator's handedness is the axes' own: an Axis3 of (0, 0, -1) mirrors.
  const auto axis = [&](const wchar_t* name, const GE3D::Vector3d& fallback) {
    const Instance* direction = inst->HasAttr(name) ? inst->GetInstance(name) : nullptr;
    return direction != nullptr ? m_common.GetVector3d(direction) : fallback;
  };
  const GE3D::Vector3d w = UnitOrZero(axis(L"Axis3", GE3D::Vector3d::kZAxis));
  const GE3D::Vector3d xDefault =
      w.x == 1.0 && w.y == 0.0 && w.z == 0.0 ? GE3D::Vector3d::kYAxis : GE3D::Vector3d::kXAxis;
  GE3D::Vector3d v = UnitOrZero(axis(L"Axis1", xDefault));
  const GE3D::Vector3d u = UnitOrZero(v - w * v.dotProduct(w));
  v = axis(L"Axis2", GE3D::Vector3d::kYAxis);
  v = v - w * v.dotProduct(w);
  v = UnitOrZero(v - u * v.dotProduct(u));
  // A non-uniform operator scales each axis by its own factor, each defaulting to the first.
  double scale = 1.0;
  if (inst->HasAttr(L"Scale") && !inst->IsNull(L"Scale")) scale = inst->GetReal(L"Scale");
  double scale2 = scale;
  double scale3 = scale;
  if (inst->HasAttr(L"Scale2") && !inst->IsNull(L"Scale2")) scale2 = inst->GetReal(L"Scale2");
  if (inst->HasAttr(L"Scale3") && !inst->IsNull(L"Scale3")) scale3 = inst->GetReal(L"Scale3");
  GE3D::Point3d origin(0.0, 0.0, 0.0);
  if (const Instance* local = inst->GetInstance(L"LocalOrigin")) origin = m_common.GetVector3dT<GE3D::Point3d>(local);
  GE3D::Matrix3d m;
  m.setCoordSystem(origin, u * scale, v * scale2, w * scale3);
  return m;
}

GE3D::Matrix3d LibStepcodeCommon::Imp::GetMatrix3d_axis2_placement_3d(const Instance* inst) const {
  const STPHelper* document = inst->GetSTPHelper();
  GE3D::Point3d origin(0.0, 0.0, 0.0);
  if (const Instance* location = inst->GetInstance(m_common.ConvAttrName(document, L"Location"))) {
    origin = m_common.GetVector3dT<GE3D::Point3d>(location);
  }
  GE3D::Vector3d r = GE3D::Vector3d::kXAxis;
  if (const Instance* ref = inst->GetInstance(m_common.ConvAttrName(document, L"Ref_Direction"))) {
    r = m_common.GetVector3d(ref);
  }
  r.normalize();
  GE3D::Vector3d z = GE3D::Vector3d::kZAxis;
  if (const Instance* axis = inst->GetInstance(m_common.ConvAttrName(document, L"Axis")))
    z = m_common.GetVector3d(axis);
  z.normalize();
  GE3D::Vector3d y = z.crossProduct(r);
  if (y.length() < GTOL::kDefault.GetPtTol()) {
    throw InstanceError(inst, L"The RefDirection does not have to be orthogonal to Axis.");
  }
  y.normalize();
  const GE3D::Vector3d x = y.crossProduct(z);
  GE3D::Matrix3d m;
  m.setCoordSystem(origin, x, y, z);
  return m;
}

GE3D::Matrix3d LibStepcodeCommon::Imp::GetMatrix3d(const Instance* inst) {
  GE3D::Matrix3d m;
  if (inst == nullptr) return m;
  if (Find3d(inst, m)) return m;
  const NestingScope nesting(inst);
  const STPHelper* document = inst->GetSTPHelper();
  if (inst->IsDerivedFrom(L"IFCCARTESIANTRANSFORMATIONOPERATOR3D")) {
    m = IFCCARTESIANTRANSFORMATIONOPERATOR3D(inst);
  } else if (inst->IsDerivedFrom(m_common.ConvClassName(document, L"axis2_placement_3d"))) {
    m = GetMatrix3d_axis2_placement_3d(inst);
  } else if (inst->IsDerivedFrom(m_common.ConvClassName(document, L"axis2_placement_2d"))) {
    m = GE3D::Matrix3d(GetMatrix2d_axis2_placement_2d(inst));
  } else if (inst->IsDerivedFrom(m_common.ConvClassName(document, L"LocalPlacement"))) {
    GetMatrixAll(inst, m);
  } else {
    GE3D_ASSERT_FALSE();
  }
  Insert3d(inst, m);
  return m;
}

// The chain of PlacementRelTo is walked with a list of its own, from the placement up to the first one cached
// (or the top), and the matrices are then made top down; a placement met twice on the way, or a chain longer than
// any real model has, is an error for the placement asked about, and nothing of the walk is cached.
void LibStepcodeCommon::Imp::GetMatrixAll(const Instance* inst, GE3D::Matrix3d& matrix) {
  if (inst == nullptr) {
    matrix.setToIdentity();
    return;
  }
  if (Find3d(inst, matrix)) return;
  const STPHelper* document = inst->GetSTPHelper();
  const CString placementName = m_common.ConvClassName(document, L"LocalPlacement");
  const CString relToName = m_common.ConvAttrName(document, L"PlacementRelTo");
  const CString relativeName = m_common.ConvAttrName(document, L"RelativePlacement");

  std::vector<const Instance*> chain;
  std::unordered_set<const Instance*> onChain;
  GE3D::Matrix3d base;  // the accumulated matrix above the chain
  for (const Instance* current = inst; current != nullptr;) {
    if (Find3d(current, base)) break;
    GE3D_ASSERT_AT(current->IsDerivedFrom(placementName),
                   L"inst->IsDerivedFrom(ConvClassName(inst->GetSTPHelper(),_T(\"LocalPlacement\")))", L"",
                   L"GetMatrixAll");
    const bool looped = !onChain.insert(current).second ||
                        std::find(t_inProgress.begin(), t_inProgress.end(), current) != t_inProgress.end();
    if (looped) throw InstanceError(inst, L"The placement chain leads back to a placement it has passed.");
    if (chain.size() >= kMaxPlacementChain) throw InstanceError(inst, L"The placement chain is too deep.");
    chain.push_back(current);
    current = current->GetInstance(relToName);
  }

  // The chain is in progress while its relative placements are computed, which may lead into other chains.
  const std::size_t mark = t_inProgress.size();
  t_inProgress.insert(t_inProgress.end(), chain.begin(), chain.end());
  struct Restore {
    std::size_t mark;
    ~Restore() { t_inProgress.resize(mark); }
  } restore{mark};
  std::vector<GE3D::Matrix3d> made;
  made.reserve(chain.size());
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if (const Instance* relative = (*it)->GetInstance(relativeName)) base *= GetMatrix3d(relative);
    made.push_back(base);
  }
  // Only a chain completed without error is cached, top down.
  for (std::size_t i = 0; i < made.size(); ++i) Insert3d(chain[chain.size() - 1 - i], made[i]);
  matrix = base;
}

}  // namespace STPIF
