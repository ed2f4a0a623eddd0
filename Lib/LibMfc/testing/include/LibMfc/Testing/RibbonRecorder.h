// A ribbon sink that records what the builder makes as lines of text, for tests without a display.
#pragma once

#include <deque>
#include <vector>

#include "LibMfc/RibbonSinkIF.h"
#include "LibPlatform/CString.h"

namespace MFCTESTING {

// Lines: "appbutton <w>x<h> <tooltip>", "menu {", "}", "category <caption> {", "panel <caption> {",
// "button <id> <name> <caption> <small>/<large>" with the image indexes, "separator",
// "combo <id> <name> <item>|<item>...", "recent <label>", "exit <id> <caption> <picture: yes or no>".
class RibbonRecorder : public MFC::RibbonSinkIF {
 public:
  void RibbonSinkIF_ApplicationButton(const UTIL::Bitmap& image, const CString& tooltip) override {
    m_lines.push_back(Format(L"appbutton %dx%d %s", image.GetWidth(), image.GetHeight(), tooltip.GetString()));
  }
  void RibbonSinkIF_BeginApplicationMenu() override { m_lines.push_back(L"menu {"); }
  void RibbonSinkIF_AddRecentFiles(const CString& label) override { m_lines.push_back(L"recent " + label); }
  void RibbonSinkIF_AddExit(int id, const CString& caption, const UTIL::Bitmap* small) override {
    m_lines.push_back(Format(L"exit %d %s %s", id, caption.GetString(), small ? L"yes" : L"no"));
  }
  void RibbonSinkIF_EndApplicationMenu() override { m_lines.push_back(L"}"); }
  void RibbonSinkIF_BeginCategory(const CString& caption) override {
    m_lines.push_back(L"category " + caption + L" {");
  }
  void RibbonSinkIF_EndCategory() override { m_lines.push_back(L"}"); }
  void RibbonSinkIF_BeginPanel(const CString& caption) override { m_lines.push_back(L"panel " + caption + L" {"); }
  void RibbonSinkIF_EndPanel() override { m_lines.push_back(L"}"); }
  void* RibbonSinkIF_AddButton(const MFC::RibbonButton& button) override {
    m_lines.push_back(Format(L"button %u %s %s %d/%d", button.id, button.name.GetString(), button.caption.GetString(),
                             button.smallImage, button.largeImage));
    m_buttons.push_back(button);
    return &m_elements.emplace_back(button.id);
  }
  void RibbonSinkIF_AddSeparator() override { m_lines.push_back(L"separator"); }
  void* RibbonSinkIF_AddComboBox(const MFC::RibbonComboBox& comboBox) override {
    CString line = Format(L"combo %u %s ", comboBox.id, comboBox.name.GetString());
    for (size_t i = 0; i < comboBox.items.size(); ++i) line += (i ? L"|" : L"") + comboBox.items[i];
    m_lines.push_back(line);
    return &m_elements.emplace_back(comboBox.id);
  }

  // The lines from the first that starts with prefix (none: empty) up to the end.
  std::vector<CString> From(const CString& prefix) const {
    for (size_t i = 0; i < m_lines.size(); ++i) {
      if (m_lines[i].Find(prefix) == 0)
        return std::vector<CString>(m_lines.begin() + static_cast<long>(i), m_lines.end());
    }
    return {};
  }

  std::vector<CString> m_lines;
  std::vector<MFC::RibbonButton> m_buttons;
  std::deque<unsigned> m_elements;  // what the add operations returned: the element of each id

 private:
  template <class... Args>
  static CString Format(const wchar_t* format, Args... args) {
    CString text;
    text.Format(format, args...);
    return text;
  }
};

}  // namespace MFCTESTING
