// The query kinds that hold one typed answer: numbers, a flag, a text, an object pointer, points and
// matrices. A command reads an answer only after its query is answered.
#pragma once

#include <limits>

#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Point2d.h"
#include "Lib3d/Ge3d/Point3d.h"
#include "LibCommand/Query.h"

namespace COMMAND {

// The storage and setter that the value kinds share; each kind is a class of its own, so that kinds with the
// same value type (QueryMatrix3d and QueryHandle) stay apart when a query's kind is tested.
template <class T>
class QueryValue : public Query {
 public:
  QueryValue(CommandA* owner, Query* previous, const CString& prompt) : Query(owner, previous, prompt) {}

  const T& GetValue() const { return m_value; }
  // Stores the answer and marks the query answered; always 1.
  int SetValue(const T& value) {
    m_value = value;
    m_bAnswered = true;
    return 1;
  }

 protected:
  T m_value{};  // meaningful once answered
};

class QueryInt : public QueryValue<int> {
 public:
  using QueryValue::QueryValue;
  // Only the numbers from min to max answer the query: another is refused with the sentence, which says what is
  // allowed (CommandA::SetQueryInt), and the query stays open. Without it every int answers.
  void SetAllowed(int min, int max, const CString& refusal) {
    m_min = min;
    m_max = max;
    m_refusal = refusal;
  }
  bool IsAllowed(int value) const { return m_min <= value && value <= m_max; }
  const CString& GetRefusal() const { return m_refusal; }

 private:
  int m_min = std::numeric_limits<int>::min();
  int m_max = std::numeric_limits<int>::max();
  CString m_refusal;
};

class QueryReal : public QueryValue<double> {
 public:
  using QueryValue::QueryValue;
};

// A pointer to an object of the kind the command expects. Only parameters answer it, never typed text.
// Nobody can type one, so a pointer query is never asked (CommandA::Run): one that the parameters did not answer is
// answered null when the command takes null as a meaning of its own (AllowNull), else the command is refused before
// anything is asked.
class QueryPtr : public QueryValue<void*> {
 public:
  using QueryValue::QueryValue;
  void AllowNull() { m_nullAllowed = true; }
  bool IsNullAllowed() const { return m_nullAllowed; }

 private:
  bool m_nullAllowed = false;
};

class QueryBool : public QueryValue<bool> {
 public:
  using QueryValue::QueryValue;
  // The prompt directly followed by "0 is false, non-zero is true".
  CString GetPrompt() const override;
};

class QueryStr : public QueryValue<CString> {
 public:
  using QueryValue::QueryValue;
};

// A planar point, with the latest cursor position that typed distances are measured towards.
class QueryPoint2d : public QueryValue<GE3D::Point2d> {
 public:
  using QueryValue::QueryValue;
  const GE3D::Point2d& GetCursor() const { return m_cursor; }
  void SetCursor(const GE3D::Point2d& cursor) { m_cursor = cursor; }

 private:
  GE3D::Point2d m_cursor;
};

// A point in space, with the latest cursor or snapped position that the view reported while the query was
// current: typed distances are measured towards it and previews are drawn to it.
class QueryPoint3d : public QueryValue<GE3D::Point3d> {
 public:
  using QueryValue::QueryValue;
  const GE3D::Point3d& GetCursor() const { return m_cursor; }
  void SetCursor(const GE3D::Point3d& cursor) { m_cursor = cursor; }

 private:
  GE3D::Point3d m_cursor;
};

class QueryMatrix2d : public QueryValue<GE3D::Matrix2d> {
 public:
  using QueryValue::QueryValue;
};

class QueryMatrix3d : public QueryValue<GE3D::Matrix3d> {
 public:
  using QueryValue::QueryValue;
};

// A placement handle, kept as a matrix; parameters never answer it.
class QueryHandle : public QueryValue<GE3D::Matrix3d> {
 public:
  using QueryValue::QueryValue;
};

}  // namespace COMMAND
