// A progress sink for tests that records every call.
#pragma once

#include <vector>

#include "Lib3d/Util/ProgressBar.h"

class RecordingProgress : public UTIL::ProgressBarIF1 {
 public:
  void ProgressBarIF1_SetPos(double& fraction) override {
    m_positions.push_back(fraction);
    m_calls.push_back(L"SetPos");
  }
  void ProgressBarIF1_SetMessage(const CString& text) override {
    m_messages.push_back(text);
    m_calls.push_back(L"SetMessage");
  }
  bool ProgressBarIF1_IsFlagSet() override {
    ++m_flagQueries;
    return m_flag;
  }
  void ProgressBarIF1_SetFlag() override { m_flag = true; }

  std::vector<double> m_positions;
  std::vector<CString> m_messages;
  std::vector<CString> m_calls;  // the operations in call order
  bool m_flag = false;
  int m_flagQueries = 0;
};
