// The answers the editor's operations on the application's side give: a status and, by kind, an integer, a real
// number, a point or an instance. The editor's automation object hands each out as a new result object of its
// kind (CoPrompt.h).
#pragma once

#include <cstdint>

#include "Lib3d/Ge3d/Point3d.h"
#include "LibPlatform/CString.h"

namespace LibComServer {

class PromptAnswer {
 public:
  virtual ~PromptAnswer() = default;
  int m_status = 0;  // 0: answered
  CString m_text;    // the typed text, for text and keyword answers
};

class PromptIntegerAnswer : public PromptAnswer {
 public:
  explicit PromptIntegerAnswer(int value = 0) : m_value(value) {}
  int m_value;
};

class PromptDoubleAnswer : public PromptAnswer {
 public:
  explicit PromptDoubleAnswer(double value = 0.0) : m_value(value) {}
  double m_value;
};

class PromptPointAnswer : public PromptAnswer {
 public:
  GE3D::Point3d m_point;
};

class PromptEntityAnswer : public PromptAnswer {
 public:
  std::int64_t m_id = 0;  // STEP id of the picked instance; 0 for none
};

}  // namespace LibComServer
