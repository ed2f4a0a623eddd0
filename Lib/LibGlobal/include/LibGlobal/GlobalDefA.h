// The common base of the definition holders: the parsed definition documents of one kind, one per
// registering application, in registration order.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Lib3d/XmlIFXml/Element.h"

namespace GLOBAL {

class GlobalDefA {
 public:
  // The key of a definition set: the application object that registered it (the program or an add-in),
  // or null for the libraries' own set.
  using App = const void*;
  using XmlDef = std::pair<App, std::unique_ptr<XMLIF::Element>>;

  GlobalDefA();
  GlobalDefA(const GlobalDefA&) = delete;
  GlobalDefA& operator=(const GlobalDefA&) = delete;

  // The (application, root) pairs in their current order.
  virtual const std::vector<XmlDef>& GetXmlDefs() const;
  // The root registered for the application (null: the libraries' set), or null when there is none.
  virtual XMLIF::Element* FindXmlDef(App app) const;
  // Registers a root for the application, which must have none yet (assertion "!FindXmlDef(app)"); the
  // root must not be null (assertion "e"). The holder owns it from then on.
  virtual void AddXmlDef(App app, std::unique_ptr<XMLIF::Element> e);
  // Unregisters and deletes the application's set, which must exist (assertion "FindXmlDef(app)"); the
  // others keep their order.
  virtual void RemoveXmlDef(App app);
  // Puts the sets of the given applications first, in the given order, and the others after them in their
  // present order. An application without a set fails "e", one named twice "m_elms.size() == elms.size()";
  // after a failure the order is as it was.
  virtual void SortByApp(const std::vector<App>& apps);
  virtual ~GlobalDefA();

  // The distinct roots of the given applications, in the order given. An application that registered no
  // set is skipped, so a lookup over "the libraries and this application" works for an application
  // without definitions of its own.
  std::vector<XMLIF::Element*> FindXmlDefs(const std::vector<App>& apps) const;

 protected:
  // Unregisters the application's set and hands its root to the caller (for a holder whose objects keep
  // reading a removed set).
  std::unique_ptr<XMLIF::Element> TakeXmlDef(App app);
  // The libraries' document of this holder: the embedded "XML" resource, parsed. A missing resource or a
  // malformed document fails its assertion.
  static std::unique_ptr<XMLIF::Element> ReadLibraryDef(int resourceId);

  std::vector<XmlDef> m_elms;
};

}  // namespace GLOBAL
