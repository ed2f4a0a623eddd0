// The range of the numbers a building's geometry holds.
#include "MesherIfcStepcode/GeometryRange.h"

#include <cmath>
#include <unordered_set>
#include <vector>

#include "IfcNames.h"
#include "LibIFC/ModelLengthUnit.h"
#include "LibSdai/References.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPattribute.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/References.h"

namespace LIBIFC {

// The limit in metres is turned into model units: a model in millimetres gets 1e7 * 1000 / 1 =
// 1e10, one in metres 1e7 * 1000 / 1000 = 1e7.
GeometryRange::GeometryRange(const STPIF::STPHelper& model)
    : GeometryRange(model, kSaneMetres * 1000.0 / GetModelLengthUnit(&model).millimetres) {}

GeometryRange::GeometryRange(const STPIF::STPHelper& model, double limit) : m_model(model), m_limit(limit) {}

// The limit itself is still in range, with either sign.
bool GeometryRange::Holds(double value) const { return std::isfinite(value) && std::abs(value) <= m_limit; }

GeometryRange::Verdict GeometryRange::OwnNumbers(const STPIF::Instance* inst) const {
  Verdict verdict;
  for (const STEPattribute& attr : inst->GetSdaiInstance()->attributes) {
    const bool out = SDAI::AnyReal(attr, [&](double value) {
      if (Holds(value)) return false;
      verdict = {inst, value};
      return true;
    });
    if (out) break;
  }
  return verdict;
}

// Needs a verdict with a holder, since the holder is dereferenced for the text.
CString GeometryRange::Describe(const Verdict& verdict) const {
  CString number;
  if (std::isnan(verdict.value)) {
    number = L"a number that is not a number (NaN)";
  } else if (std::isinf(verdict.value)) {
    number = verdict.value > 0 ? L"an infinite number" : L"a negative infinite number";
  } else {
    number.Format(L"the number %.17g", verdict.value);
  }
  CString text;
  text.Format(
      L"#%lld (%s) holds %s: no building's coordinate, length or placement is so large (the geometry "
      L"is read up to %g in the model's length unit, 10,000 km), so it is left out.",
      static_cast<long long>(verdict.holder->GetId()), verdict.holder->GetEntName().GetString(), number.GetString(),
      m_limit);
  return text;
}

CString GeometryRange::Problem(const STPIF::Instance* root) {
  if (root == nullptr) return CString();
  // Depth first with a stack of its own: boolean trees and nested maps may be thousands deep.
  struct Frame {
    const STPIF::Instance* inst;
    std::vector<STPIF::Instance*> referred;
    std::size_t next = 0;
    Verdict verdict;
  };
  std::vector<Frame> stack;
  std::unordered_set<const STPIF::Instance*> open;
  Verdict result;
  // Gives the verdict at once when it is known, else pushes a frame and returns an empty verdict,
  // which then means undecided.
  const auto enter = [&](const STPIF::Instance* inst) {
    const auto found = m_done.find(inst);
    if (found != m_done.end()) return found->second;
    Verdict own = OwnNumbers(inst);
    // An instance with a bad number of its own needs no further search. A context is judged by its
    // own numbers, but its references are not followed.
    if (own.holder != nullptr || inst->IsDerivedFrom(names::kIfcRepresentationContext)) {
      m_done.emplace(inst, own);
      return own;
    }
    open.insert(inst);
    stack.push_back({inst, STPIF::FindReferredBy(m_model, *inst), 0, {}});
    return Verdict{};
  };
  // When the root is decided at once, the stack stays empty and this verdict is the answer.
  result = enter(root);
  while (!stack.empty()) {
    Frame& top = stack.back();
    // A verdict found below ends the search through the remaining references.
    if (top.verdict.holder == nullptr && top.next < top.referred.size()) {
      const STPIF::Instance* child = top.referred[top.next++];
      if (open.count(child) != 0) continue;
      const Verdict verdict = enter(child);
      // enter may have grown the stack: top is not to be used after it.
      if (verdict.holder != nullptr) stack.back().verdict = verdict;
      continue;
    }
    // Moved out first, because the pop destroys the frame that top refers to.
    const Frame done = std::move(top);
    stack.pop_back();
    open.erase(done.inst);
    m_done.emplace(done.inst, done.verdict);
    if (stack.empty()) {
      result = done.verdict;
    } else if (done.verdict.holder != nullptr) {
      // The verdict climbs one level per step: if #10 refers to #11 and #11 to #12, which holds
      // 1e308, all three are stored with #12 as the holder.
      stack.back().verdict = done.verdict;
    }
  }
  return result.holder == nullptr ? CString() : Describe(result);
}

}  // namespace LIBIFC
