// Answers from a line typed in the command pane: the current query's kind decides how the text is read.
#include <algorithm>
#include <cmath>
#include <optional>

#include "Lib3d/Ge3d/NumberText.h"
#include "Lib3d/Util/TextHelper.h"
#include "LibCommand/CommandA.h"
#include "LibCommand/CommandMgr.h"
#include "LibCommand/CommandMgrIFFrm.h"
#include "LibCommand/QueryKinds.h"
#include "LibCommand/QueryOption.h"

namespace COMMAND {

namespace {

// Refuses a typed number that no value of the query's type can hold: the query stays open and the line is used up.
int RefuseNumber(const CommandMgr& mgr) {
  if (CommandMgrIFFrm* frame = mgr.GetFrame()) frame->PrintMessage(L"The number is out of range.");
  return CommandA::kRefused;
}

bool AllFinite(const std::vector<double>& values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// A typed point goes through the asking command's setter, as a picked one does, so that a command that checks
// its points (a second corner on the first, say) refuses typed points too.
int SetPoint(QueryPoint3d& query, const GE3D::Point3d& point) {
  CommandA* owner = query.GetOwner();
  return owner != nullptr ? owner->SetQueryPoint3d(&query, point, {}) : query.SetValue(point);
}
int SetPoint(QueryPoint2d& query, const GE3D::Point2d& point) {
  CommandA* owner = query.GetOwner();
  return owner != nullptr ? owner->SetQueryPoint2d(&query, point, {}) : query.SetValue(point);
}

// A point typed as its coordinates, or as a distance from the previous point query's answer towards this
// query's cursor (only numeric text, and only after a point query of the same kind). The direction is
// normalised by the vector class, which fails its assertion when the cursor lies on the previous point.
// Coordinates or a distance beyond the range of double are refused.
template <class QueryKind, class PointKind>
int AnswerPoint(const CommandMgr& mgr, QueryKind& query, const CString& text, const std::vector<double>& coordinates,
                const std::optional<PointKind>& typed) {
  if (typed) return AllFinite(coordinates) ? SetPoint(query, *typed) : RefuseNumber(mgr);
  const auto* previous = dynamic_cast<const QueryKind*>(query.GetPrevious());
  if (previous == nullptr || !UTIL::IsNumeric(text)) return 0;
  const std::optional<double> distance = UTIL::ReadLeadingDoubleInRange(text);
  if (!distance) return RefuseNumber(mgr);
  const PointKind& base = previous->GetValue();
  return SetPoint(query, base + (query.GetCursor() - base).normalized() * *distance);
}

}  // namespace

int CommandMgr::SetQueryValueFromText(const CString& text) {
  Query* const current = m_pCurrentQuery;
  if (current == nullptr) return 0;

  if (auto* query = dynamic_cast<QueryOption*>(current)) return query->SetKeyword(text);
  // A number beyond the range of the query's type is refused, never taken as 0 or as the nearest value.
  if (auto* query = dynamic_cast<QueryReal*>(current)) {
    const std::optional<double> value = UTIL::ReadLeadingDoubleInRange(text);
    return value ? query->SetValue(*value) : RefuseNumber(*this);
  }
  if (auto* query = dynamic_cast<QueryInt*>(current)) {
    // The program writes an instance id as "#70", and its prompts ask for "#id": the mark before the number is
    // the id's, not a text without a number.
    CString number = text;
    number.TrimLeft();
    if (!number.IsEmpty() && number[0] == L'#') number = number.Mid(1);
    const std::optional<int> value = UTIL::ReadLeadingIntInRange(number);
    if (!value) return RefuseNumber(*this);
    // Through the asking command's setter, as a parameter goes: a number the query does not allow is refused.
    CommandA* owner = query->GetOwner();
    return owner != nullptr ? owner->SetQueryInt(query, *value) : query->SetValue(*value);
  }
  // A typed number is never taken as an object address: pointers come only as parameters.
  if (dynamic_cast<QueryPtr*>(current) != nullptr) return 0;
  if (auto* query = dynamic_cast<QueryBool*>(current)) {
    const std::optional<int> value = UTIL::ReadLeadingIntInRange(text);
    return value ? query->SetValue(*value != 0) : RefuseNumber(*this);
  }
  if (auto* query = dynamic_cast<QueryStr*>(current)) return query->SetValue(text);

  const auto readMatrix3d = [this, &text](auto& query) {
    GE3D::Matrix3d matrix;
    if (matrix.Parse(text) != POINT_PARSE_OK) return 0;
    if (!AllFinite(GE3D::ParseDoubles(text))) return RefuseNumber(*this);
    return query.SetValue(matrix);
  };
  if (auto* query = dynamic_cast<QueryHandle*>(current)) return readMatrix3d(*query);

  if (auto* query = dynamic_cast<QueryPoint2d*>(current)) {
    const std::vector<double> v = GE3D::ParseDoubles(text);
    std::optional<GE3D::Point2d> typed;
    if (v.size() == 2) typed.emplace(v[0], v[1]);
    return AnswerPoint(*this, *query, text, v, typed);
  }
  if (auto* query = dynamic_cast<QueryPoint3d*>(current)) {
    const std::vector<double> v = GE3D::ParseDoubles(text);
    std::optional<GE3D::Point3d> typed;
    if (v.size() == 3) typed.emplace(v[0], v[1], v[2]);
    if (v.size() == 2) typed.emplace(v[0], v[1], 0.0);
    return AnswerPoint(*this, *query, text, v, typed);
  }
  if (auto* query = dynamic_cast<QueryMatrix2d*>(current)) {
    const std::vector<double> v = GE3D::ParseDoubles(text);
    if (v.size() != 9) return 0;
    if (!AllFinite(v)) return RefuseNumber(*this);
    GE3D::Matrix2d matrix;
    for (int i = 0; i < 9; ++i) matrix.entry[i / 3][i % 3] = v[static_cast<size_t>(i)];
    return query->SetValue(matrix);
  }
  if (auto* query = dynamic_cast<QueryMatrix3d*>(current)) return readMatrix3d(*query);
  return 0;  // a selection query, or a kind typed text does not answer
}

}  // namespace COMMAND
