// Builds the ribbon from the GUI definitions.
#include "LibMfc/RibbonBuilder.h"

#include <cstdint>
#include <filesystem>
#include <system_error>

#include "Lib3d/Base/Assert.h"
#include "Lib3d/Pset/PropertyKinds.h"
#include "Lib3d/Util/TextHelper.h"
#include "Lib3d/XmlIFXml/Element.h"
#include "Lib3d/XmlIFXml/XmlIF.h"
#include "LibGlobal/Captions.h"
#include "LibGlobal/Global.h"
#include "LibMfc/CommandIds.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Prompt.h"

namespace MFC {

namespace {

// The picture of the application button when the definition names none.
constexpr int kAppButtonBitmapId = 7007;
// The small picture of the application menu's exit item.
constexpr int kExitSmallImage = 8;

// The elements tagged tag below element, at any depth, in document order.
std::vector<XMLIF::Element*> AllBelow(const XMLIF::Element* element, const wchar_t* tag) {
  // A null element gives an empty list, so lookups can be chained: a root without "Ribbon" simply
  // yields no categories in BuildCategories.
  if (!element) return {};
  return XMLIF::FindElementsByAttr(const_cast<XMLIF::Element*>(element), 1, -1, tag, {}, 1);
}

// The first match in document order, or null when there is none or when element itself is null;
// callers pass the result on without testing it.
XMLIF::Element* FirstBelow(const XMLIF::Element* element, const wchar_t* tag) {
  const std::vector<XMLIF::Element*> found = AllBelow(element, tag);
  return found.empty() ? nullptr : found.front();
}

// A number attribute read from its leading digits; a missing attribute or one without a number is 0.
int NumberAttr(const XMLIF::Element* element, const wchar_t* name) {
  return UTIL::ReadLeadingInt(GLOBAL::GetAttrOrEmpty(element, name));
}

// The picture of an "Icon" or "AppIcon" element: the file at "Path" when "FromFile" is not 0, else the bitmap
// resource "ID".
UTIL::Bitmap LoadPicture(const XMLIF::Element* icon) {
  // A missing "FromFile" reads as 0, so an icon that gives only an "ID" comes from the resources.
  if (NumberAttr(icon, L"FromFile") != 0) return UTIL::LoadBitmapFromPictureFile(icon->GetAttr(L"Path"));
  return UTIL::LoadBitmapFromResource(NumberAttr(icon, L"ID"));
}

// The application button's picture from a file: at most 819200 bytes, and a picture the decoders read; anything
// else fails "m_Image.Load(strFileName)".
UTIL::Bitmap LoadApplicationButtonPicture(const CString& path) {
  constexpr std::uintmax_t kMaxBytes = 819200;
  std::error_code error;
  // This overload reports a missing or unreadable file through error instead of throwing, so such
  // a file fails the same assertion as one that is too large. A file of exactly 819200 bytes still
  // passes.
  const std::uintmax_t size = std::filesystem::file_size(PLATFORM::ToNativePath(path), error);
  const bool small = !error && size <= kMaxBytes;
  GE3D_ASSERT_IMPL(small, L"m_Image.Load(strFileName)", CString(L"The picture cannot be loaded: ") + path);
  // A decoder's own assertion is turned into the one with the button's text and the path;
  // exceptions of other types pass through unchanged.
  try {
    return UTIL::LoadBitmapFromPictureFile(path);
  } catch (const EXCEPTION::ExceptionAssert&) {
    GE3D_ASSERT_IMPL(false, L"m_Image.Load(strFileName)", CString(L"The picture cannot be loaded: ") + path);
  }
  return {};
}

// The application button's picture: its "AppIcon" from a file or a bitmap resource, else the resource 7007.
UTIL::Bitmap ApplicationButtonPicture(const XMLIF::Element* appIcon) {
  if (!appIcon) return UTIL::LoadBitmapFromResource(kAppButtonBitmapId);
  // Unlike the icons read by LoadPicture, a file named here is held to the size limit.
  if (NumberAttr(appIcon, L"FromFile") != 0) return LoadApplicationButtonPicture(appIcon->GetAttr(L"Path"));
  return UTIL::LoadBitmapFromResource(NumberAttr(appIcon, L"ID"));
}

}  // namespace

RibbonBuilder::RibbonBuilder(CommandMap& commands, int& nextCommandId)
    : m_commands(commands), m_nextCommandId(nextCommandId) {}

RibbonBuilder::~RibbonBuilder() = default;

// Returns false, with nothing sent to the sink, when app has no definition. The application button
// comes before the categories, and its step also loads the icons that both look up by name.
bool RibbonBuilder::Build(const GLOBAL::GlobalDefA& definitions, GLOBAL::GlobalDefA::App app, RibbonSinkIF& sink) {
  const XMLIF::Element* root = definitions.FindXmlDef(app);
  if (!root) return false;
  BuildApplicationButton(root, sink);
  BuildCategories(definitions, app, sink);
  return true;
}

void RibbonBuilder::BuildApplicationButton(const XMLIF::Element* appRoot, RibbonSinkIF& sink) {
  GE3D_ASSERT(appRoot);
  // Loaded ahead of the test for "ApplicationButton", because FillPanel and the exit item below
  // need the images, and the categories need them even when there is no such button.
  LoadIcons(appRoot);
  const XMLIF::Element* button = FirstBelow(appRoot, L"ApplicationButton");
  if (!button) return;
  const XMLIF::Element* appIcon = FirstBelow(button, L"AppIcon");
  const UTIL::Bitmap image = UTIL::ConvertTo32Bitmap(ApplicationButtonPicture(appIcon));
  sink.RibbonSinkIF_ApplicationButton(image, L"ファイル");
  sink.RibbonSinkIF_BeginApplicationMenu();
  if (const XMLIF::Element* panel = FirstBelow(button, L"Panel")) FillPanel(panel, sink);
  sink.RibbonSinkIF_AddRecentFiles(GLOBAL::Global::GetMsgOfLibrary(L"GMSG_RIBBON_MAIN_RECENT"));
  // Index 8 needs at least nine small icons in the definition; with fewer, the exit item gets a
  // null picture.
  const bool exitImage = kExitSmallImage < static_cast<int>(m_smallImages.size());
  sink.RibbonSinkIF_AddExit(kIdAppExit, GLOBAL::Global::GetMsgOfLibrary(L"GMSG_RIBBON_MAIN_EXIT"),
                            exitImage ? &m_smallImages[kExitSmallImage] : nullptr);
  sink.RibbonSinkIF_EndApplicationMenu();
}

// Sends the categories of app's own definition first, then those of the other definitions in their
// stored order. When app has no definition, all of them follow in stored order.
void RibbonBuilder::BuildCategories(const GLOBAL::GlobalDefA& definitions, GLOBAL::GlobalDefA::App app,
                                    RibbonSinkIF& sink) {
  std::vector<std::pair<GLOBAL::GlobalDefA::App, const XMLIF::Element*>> ordered;
  const XMLIF::Element* appRoot = definitions.FindXmlDef(app);
  if (appRoot) ordered.emplace_back(app, appRoot);
  for (const auto& def : definitions.GetXmlDefs()) {
    // Skips the definition already placed at the front, so its categories are not built twice.
    if (def.first != app || !appRoot) ordered.emplace_back(def.first, def.second.get());
  }
  for (const auto& [owner, root] : ordered) {
    const bool hasRoot = root != nullptr;
    GE3D_ASSERT(hasRoot);
    for (const XMLIF::Element* category : AllBelow(FirstBelow(root, L"Ribbon"), L"Category")) {
      // Does nothing if the icons are already loaded. Only app's definition supplies icons, so
      // buttons in the other definitions must name icons from its list.
      if (appRoot) LoadIcons(appRoot);
      sink.RibbonSinkIF_BeginCategory(GLOBAL::GetCaptionAttr(category));
      for (const XMLIF::Element* panel : AllBelow(category, L"Panel")) {
        sink.RibbonSinkIF_BeginPanel(GLOBAL::GetCaptionAttr(panel));
        FillPanel(panel, sink);
        sink.RibbonSinkIF_EndPanel();
      }
      sink.RibbonSinkIF_EndCategory();
      // The record points into the definition's element tree, which must outlive its use.
      m_categories.push_back({owner, category});
    }
  }
}

void RibbonBuilder::LoadIcons(const XMLIF::Element* appRoot) {
  if (m_iconsLoaded) return;
  // Set before the loop, so the list is read at most once and image indices stay fixed.
  m_iconsLoaded = true;
  for (const XMLIF::Element* icon : AllBelow(FirstBelow(appRoot, L"Icons"), L"Icon")) {
    const CString name = GLOBAL::GetAttrOrEmpty(icon, L"Name");
    const bool large = NumberAttr(icon, L"Large") != 0;
    const UTIL::Bitmap bitmap = LoadPicture(icon);
    if (large) {
      const int index = AddLargeImageFileSub(bitmap);
      // For a repeated name emplace keeps the first index; the later picture is still stored and
      // takes up an index of its own.
      m_largeIcons.emplace(name, index);
    } else {
      const int index = AddSmallImageFileSub(bitmap);
      m_smallIcons.emplace(name, index);
    }
  }
}

// Returns the picture's position among the large images: the first gets 0, the second 1. Large and
// small images are counted separately.
int RibbonBuilder::AddLargeImageFileSub(const UTIL::Bitmap& bitmap) {
  const int w = UTIL::GetWidth(bitmap);
  const int h = UTIL::GetHeight(bitmap);
  GE3D_ASSERT(32 == w);
  GE3D_ASSERT(32 == h);
  m_largeImages.push_back(UTIL::ConvertTo32Bitmap(bitmap));
  return static_cast<int>(m_largeImages.size()) - 1;
}

int RibbonBuilder::AddSmallImageFileSub(const UTIL::Bitmap& bitmap) {
  const int w = UTIL::GetWidth(bitmap);
  const int h = UTIL::GetHeight(bitmap);
  GE3D_ASSERT(16 == w);
  GE3D_ASSERT(16 == h);
  m_smallImages.push_back(UTIL::ConvertTo32Bitmap(bitmap));
  return static_cast<int>(m_smallImages.size()) - 1;
}

// Serves both the application menu and the ribbon panels. It takes direct children only, in
// document order; an unknown tag is reported in a message box and the rest of the panel is still
// built.
void RibbonBuilder::FillPanel(const XMLIF::Element* panel, RibbonSinkIF& sink) {
  for (const auto& child : panel->GetChildren()) {
    const CString& tag = child->GetTag();
    if (tag == L"Button") {
      AddButton(child.get(), sink);
    } else if (tag == L"Separator") {
      sink.RibbonSinkIF_AddSeparator();
    } else if (tag == L"ComboBox") {
      AddComboBox(child.get(), sink);
    } else {
      CString text;
      text.Format(L"There's no \"%s\" in GUI parts.", tag.GetString());
      PLATFORM::MessageBox(text, CString(), MB_OK);
    }
  }
}

int RibbonBuilder::ImageIndex(const XMLIF::Element* button, const wchar_t* attr,
                              const std::map<CString, int>& icons) const {
  const CString name = GLOBAL::GetAttrOrEmpty(button, attr);
  // -1 means no picture; AddButton then leaves the image pointer unset. A name that is given but
  // not in the list is an error instead.
  if (name.IsEmpty() || name == L"-1") return -1;
  const auto it = icons.find(name);
  if (it == icons.end()) {
    CString message;
    message.Format(L"The icon \"%s\" of the button \"%s\" is not in the icon list.", name.GetString(),
                   GLOBAL::GetAttrOrEmpty(button, L"Name").GetString());
    GE3D_ASSERT_IMPL(false, L"FALSE", message);
  }
  return it->second;
}

void RibbonBuilder::AddButton(const XMLIF::Element* element, RibbonSinkIF& sink) {
  RibbonButton button;
  button.name = element->GetAttr(L"Name");
  button.caption = GLOBAL::GetCaptionAttr(element);
  button.smallImage = ImageIndex(element, L"IconSmall", m_smallIcons);
  button.largeImage = ImageIndex(element, L"IconLarge", m_largeIcons);
  // Points into the image vectors, so no image may be added while the sink still uses it;
  // LoadIcons has filled them before any panel is built.
  if (button.smallImage >= 0) button.small = &m_smallImages[static_cast<size_t>(button.smallImage)];
  if (button.largeImage >= 0) button.large = &m_largeImages[static_cast<size_t>(button.largeImage)];
  button.id = static_cast<unsigned>(TakeNextCommandId(m_nextCommandId));
  void* made = sink.RibbonSinkIF_AddButton(button);
  // The record is stored under the id the sink was just given, together with the sink's own handle
  // for the button.
  m_commands[button.id] = CommandRecord{button.name, made, {}};
}

void RibbonBuilder::AddComboBox(const XMLIF::Element* element, RibbonSinkIF& sink) {
  RibbonComboBox comboBox;
  // Drawn from the same counter as the button ids, so the two kinds do not collide in the command
  // map.
  comboBox.id = static_cast<unsigned>(TakeNextCommandId(m_nextCommandId));
  comboBox.name = element->GetAttr(L"Name");
  for (const XMLIF::Element* item : AllBelow(element, L"Item")) comboBox.items.push_back(GLOBAL::GetCaptionAttr(item));
  // No selection yet: the command's handler stores the selected index before it runs the command.
  m_params.push_back(std::make_unique<PSET::PropertyInt>(nullptr, L"", -1));
  void* made = sink.RibbonSinkIF_AddComboBox(comboBox);
  // The record holds a plain pointer to the parameter, which m_params owns. Growth of m_params
  // does not move the object, but the builder must live as long as the command is used.
  m_commands[comboBox.id] = CommandRecord{comboBox.name, made, {m_params.back().get()}};
}

}  // namespace MFC
