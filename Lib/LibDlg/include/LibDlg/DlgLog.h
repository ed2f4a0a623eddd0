// The log dialog: message lines (an error report, for example) in a resizable window whose text field follows
// every edge of the dialog.
#pragma once

#include <vector>

#include "LibDlg/ResizeDialog.h"
#include "LibPlatform/CString.h"

namespace DLG {

// The text the log dialog shows: each line followed by a line break.
CString JoinLogLines(const std::vector<CString>& lines);

// The window of the log dialog (resource 1001): one multi-line field, 1004, anchored to all four edges, and OK
// (also Escape) in the bottom right corner; the window always fits the work area of its screen, however long the
// log or large the size remembered.
class DlgLogSub : public ResizeDialog {
 public:
  static constexpr int kId = 1001;
  static constexpr int kIdText = 1004;

  explicit DlgLogSub(std::vector<CString> lines);
  static Anchors GetAnchors();
  bool OnInitDialog() override;
  const std::vector<CString>& GetLines() const { return m_lines; }

 protected:
  void BuildControls() override;
  // The window made no larger than the work area of its screen, and moved inside it.
  void FitIntoWorkArea();

 private:
  std::vector<CString> m_lines;
};

// The public face of the log dialog: made with the lines, run once.
class DlgLog {
 public:
  explicit DlgLog(std::vector<CString> lines);
  virtual ~DlgLog();
  DlgLog(const DlgLog&) = delete;
  DlgLog& operator=(const DlgLog&) = delete;

  int DoModal();

 private:
  std::vector<CString> m_lines;
};

}  // namespace DLG
