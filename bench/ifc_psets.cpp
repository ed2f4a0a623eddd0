// The properties pane's question on every selection: the property sets of one object, asked for objects spread
// over the whole model, against a walk over every instance of the model (what finding the relations costs
// without the model's index by entity). Prints one JSON line: instances, open_ms, the first answer (first_ms,
// which builds the index), the median, 95th percentile and largest answer over the objects, the median walk and
// the ratio of the median answer to it.
//   ifc_psets FILE [OBJECTS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchClock.h"
#include "Lib3d/Pset/PropertySet.h"
#include "LibIFC/PropertySetGet.h"
#include "LibPlatform/CString.h"
#include "LibStepcode/Entity.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/STPHelper.h"
#include "LibStepcode/STPInstMgr.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> values, double fraction) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The relations of the object found by looking at every instance of the model.
std::size_t WalkEveryInstance(const STPIF::STPHelper& model, const STPIF::Instance* object) {
  std::size_t found = 0;
  for (const auto& [library, instance] : model.GetDataInstMgr()->GetInstances()) {
    if (instance->IsDeleted() || !instance->IsDerivedFrom(L"IfcRelDefinesByProperties")) continue;
    for (const STPIF::Instance* related : STPIF::LibStepcodeCommon::GetAttrInstances(instance, L"RelatedObjects")) {
      if (related == object) ++found;
    }
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ifc_psets FILE [OBJECTS]\n");
    return 2;
  }
  const int wanted = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  const auto t0 = Clock::now();
  std::unique_ptr<STPIF::STPHelper> model;
  try {
    model.reset(STPIF::STPHelper::Open(CString(argv[1]), nullptr, nullptr, nullptr));
  } catch (const CString& message) {
    std::fprintf(stderr, "ifc_psets: %s\n", CStringA(message).GetString());
    return 1;
  }
  const auto t1 = Clock::now();

  // Products spread evenly over the model, as a user clicks here and there.
  std::vector<STPIF::Instance*> products;
  for (const auto& [library, instance] : model->GetDataInstMgr()->GetInstances()) {
    if (!instance->IsDeleted() && instance->IsDerivedFrom(L"IfcProduct")) products.push_back(instance);
  }
  if (products.empty()) {
    std::fprintf(stderr, "ifc_psets: no products in %s\n", argv[1]);
    return 1;
  }
  std::vector<STPIF::Instance*> objects;
  const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(wanted), products.size());
  for (std::size_t i = 0; i < count; ++i) objects.push_back(products[i * products.size() / count]);

  std::vector<double> answers;
  std::size_t sets = 0;
  for (STPIF::Instance* object : objects) {
    const auto a = Clock::now();
    LIBIFC::PropertySetGet get(new LIBIFC::PropertySetGet::Imp(object, model.get()));
    sets += get.GetImp()->GetPropertySets().size();
    answers.push_back(BENCH::Ms(a, Clock::now()));
  }
  const double first = answers.front();
  answers.erase(answers.begin());
  if (answers.empty()) answers.push_back(first);

  std::vector<double> walks;
  std::size_t related = 0;
  for (std::size_t i = 0; i < std::min<std::size_t>(objects.size(), 5); ++i) {
    const auto a = Clock::now();
    related += WalkEveryInstance(*model, objects[i]);
    walks.push_back(BENCH::Ms(a, Clock::now()));
  }
  const double median = Percentile(answers, 0.5);
  const double walk = Percentile(walks, 0.5);
  std::printf(
      "{\"tool\":\"ifc_psets\",\"file\":\"%s\",\"instances\":%zu,\"open_ms\":%.1f,\"objects\":%zu,\"sets\":%zu,"
      "\"first_ms\":%.2f,\"median_ms\":%.3f,\"p95_ms\":%.3f,\"max_ms\":%.3f,\"walk_ms\":%.1f,\"relations\":%zu,"
      "\"ratio\":%.4f,\"rss_mb\":%ld}\n",
      argv[1], model->GetDataInstMgr()->GetInstances().size(), BENCH::Ms(t0, t1), objects.size(), sets, first, median,
      Percentile(answers, 0.95), *std::max_element(answers.begin(), answers.end()), walk, related, median / walk,
      BENCH::PeakRssMb());
  return 0;
}
