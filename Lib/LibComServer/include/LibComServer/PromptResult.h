// The results the editor's automation operations hand out: a status and, by kind, an integer, a real number, a
// point or an instance.
#pragma once

#include <cstdint>

#include "Lib3d/Ge3d/Point3d.h"
#include "LibPlatform/CString.h"

namespace LibComServer {

class PromptResult {
 public:
  virtual ~PromptResult() = default;
  int m_status = 0;  // 0: answered
  CString m_text;    // the typed text, for text and keyword results
};

class PromptIntegerResult : public PromptResult {
 public:
  explicit PromptIntegerResult(int value = 0) : m_value(value) {}
  int m_value;
};

class PromptDoubleResult : public PromptResult {
 public:
  explicit PromptDoubleResult(double value = 0.0) : m_value(value) {}
  double m_value;
};

class PromptPointResult : public PromptResult {
 public:
  GE3D::Point3d m_point;
};

class PromptEntityResult : public PromptResult {
 public:
  std::int64_t m_id = 0;  // STEP id of the picked instance; 0 for none
};

}  // namespace LibComServer
