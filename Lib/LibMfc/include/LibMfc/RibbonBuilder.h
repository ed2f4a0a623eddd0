// Builds the ribbon from the GUI definitions: the application button with its menu from the application's
// definition, then the categories of every definition, the application's first. Each button and combo box
// takes a command id and is entered in the command map under it; the pictures of the definition's icon list
// are loaded once and named in the icon maps. What is made is told to a sink (RibbonSinkIF).
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "Lib3d/Util/Bitmap.h"
#include "LibGlobal/GlobalDefA.h"
#include "LibMfc/CommandRecord.h"
#include "LibMfc/RibbonSinkIF.h"

namespace PSET {
class Property;
}

namespace XMLIF {
class Element;
}

namespace MFC {

class RibbonBuilder {
 public:
  using CommandMap = std::map<unsigned, CommandRecord>;

  // A category made: the application whose definition holds it, and its element.
  struct CategoryRecord {
    GLOBAL::GlobalDefA::App app;
    const XMLIF::Element* category;
  };

  // Command records go into commands, their ids come from nextCommandId (both outlive the builder).
  RibbonBuilder(CommandMap& commands, int& nextCommandId = g_nNextCommandId);
  ~RibbonBuilder();
  RibbonBuilder(const RibbonBuilder&) = delete;
  RibbonBuilder& operator=(const RibbonBuilder&) = delete;

  // The application button and its menu from app's definition, then every category: false, with nothing
  // built, when app registered no definition.
  bool Build(const GLOBAL::GlobalDefA& definitions, GLOBAL::GlobalDefA::App app, RibbonSinkIF& sink);
  // The application button: the picture of its "AppIcon" (a file or a bitmap resource; resource 7007 without
  // one), the tooltip "ファイル", and its menu: the items of the first "Panel" below "ApplicationButton", the
  // recent files and Exit. Loads the icon list first.
  void BuildApplicationButton(const XMLIF::Element* appRoot, RibbonSinkIF& sink);
  // The categories of every definition, the application's first and the others in registration order.
  void BuildCategories(const GLOBAL::GlobalDefA& definitions, GLOBAL::GlobalDefA::App app, RibbonSinkIF& sink);

  // Loads the pictures of the first "Icons" element below the root, once: a name keeps the index of its first
  // picture. A second call does nothing.
  void LoadIcons(const XMLIF::Element* appRoot);
  // Adds a picture to the large (32 x 32) or small (16 x 16) image list as 32 bits per pixel and returns its
  // index; another size fails "32 == w", "32 == h", "16 == w" or "16 == h".
  int AddLargeImageFileSub(const UTIL::Bitmap& bitmap);
  int AddSmallImageFileSub(const UTIL::Bitmap& bitmap);

  const std::map<CString, int>& GetLargeIconMap() const { return m_largeIcons; }
  const std::map<CString, int>& GetSmallIconMap() const { return m_smallIcons; }
  const std::vector<UTIL::Bitmap>& GetLargeImages() const { return m_largeImages; }
  const std::vector<UTIL::Bitmap>& GetSmallImages() const { return m_smallImages; }
  const std::vector<CategoryRecord>& GetCategoryRecords() const { return m_categories; }

 private:
  // The children of a "Panel" element, in order; an unknown tag is reported in a message box and skipped.
  void FillPanel(const XMLIF::Element* panel, RibbonSinkIF& sink);
  void AddButton(const XMLIF::Element* button, RibbonSinkIF& sink);
  void AddComboBox(const XMLIF::Element* comboBox, RibbonSinkIF& sink);
  // The index of a "Button" element's icon attribute in the map: -1 for none, an unknown name fails "FALSE".
  int ImageIndex(const XMLIF::Element* button, const wchar_t* attr, const std::map<CString, int>& icons) const;

  CommandMap& m_commands;
  int& m_nextCommandId;
  bool m_iconsLoaded = false;
  std::map<CString, int> m_largeIcons;
  std::map<CString, int> m_smallIcons;
  std::vector<UTIL::Bitmap> m_largeImages;
  std::vector<UTIL::Bitmap> m_smallImages;
  std::vector<CategoryRecord> m_categories;
  std::vector<std::unique_ptr<PSET::Property>> m_params;  // the combo boxes' parameters
};

}  // namespace MFC
