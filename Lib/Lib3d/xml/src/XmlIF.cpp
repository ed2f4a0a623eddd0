// Reading XML text in memory into an element tree with Xerces-C, and searching element trees.
#include "Lib3d/XmlIFXml/XmlIF.h"

#include <cstring>
#include <xercesc/dom/DOM.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/XercesDOMParser.hpp>
#include <xercesc/sax/ErrorHandler.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLEntityResolver.hpp>
#include <xercesc/util/XMLException.hpp>

#include "Lib3d/Base/Assert.h"

namespace XMLIF {

namespace {

namespace X = xercesc;

// Deeper nesting than any definition document has; it bounds the recursion of building and freeing a tree.
constexpr int kMaxDepth = 256;

CString ToWide(const XMLCh* text) {
  if (!text) return CString();
  static_assert(sizeof(XMLCh) == sizeof(char16_t));
  return CString(PLATFORM::Utf16ToWide(std::u16string_view(reinterpret_cast<const char16_t*>(text))));
}

CString TrimXmlSpace(const CString& text) {
  CString t = text;
  t.Trim(L" \t\r\n");
  return t;
}

// Every external entity (a DOCTYPE's DTD, an entity declared with SYSTEM or PUBLIC) reads as empty text:
// a document can never make the parser open a file or a URL.
class NoExternalEntities : public X::XMLEntityResolver {
 public:
  X::InputSource* resolveEntity(X::XMLResourceIdentifier*) override {
    static const XMLByte kNothing[1] = {0};
    return new X::MemBufInputSource(kNothing, 0, "no_external_entity", false);
  }
};

// Keeps the first fatal error for the message of the failure; warnings and other errors are ignored.
class FirstFatalError : public X::ErrorHandler {
 public:
  void warning(const X::SAXParseException&) override {}
  void error(const X::SAXParseException&) override {}
  void fatalError(const X::SAXParseException& e) override {
    if (m_text.IsEmpty()) {
      m_text.Format(L"line %d, column %d: %s", static_cast<long long>(e.getLineNumber()),
                    static_cast<long long>(e.getColumnNumber()), ToWide(e.getMessage()));
    }
  }
  void resetErrors() override {}
  const CString& Text() const { return m_text; }

 private:
  CString m_text;
};

// Holds the parser's platform for the length of one parse, so that parsing works before Initialize too.
struct PlatformUse {
  PlatformUse() { XMLIF::Initialize(); }
  ~PlatformUse() { XMLIF::Terminate(); }
};

struct Parser {
  NoExternalEntities resolver;
  FirstFatalError errors;
  X::SecurityManager security;
  std::unique_ptr<X::XercesDOMParser> dom;
};

void CreateStrParser(Parser& parser, const char* text, size_t length) {
  CString failure;
  try {
    parser.dom = std::make_unique<X::XercesDOMParser>();
    X::XercesDOMParser& p = *parser.dom;
    // The definition documents declare no grammar; with validation never on, a DOCTYPE cannot switch it on
    // and make the parser fetch the DTD it names.
    p.setValidationScheme(X::XercesDOMParser::Val_Never);
    p.setDoNamespaces(false);
    p.setDoSchema(false);
    p.setHandleMultipleImports(true);
    p.setValidationSchemaFullChecking(false);
    p.setCreateEntityReferenceNodes(false);
    p.setLoadExternalDTD(false);
    p.setLoadSchema(false);
    p.setDisableDefaultEntityResolution(true);
    p.setXMLEntityResolver(&parser.resolver);
    // No expansion of declared entities at all: the first reference is a fatal error.
    parser.security.setEntityExpansionLimit(0);
    p.setSecurityManager(&parser.security);
    p.setErrorHandler(&parser.errors);
    const X::MemBufInputSource source(reinterpret_cast<const XMLByte*>(text), length, "memory_buffer", false);
    p.parse(source);
    if (p.getErrorCount() != 0 || !parser.errors.Text().IsEmpty()) failure = parser.errors.Text();
    if (failure.IsEmpty() && p.getErrorCount() != 0) failure = L"The text is not a well-formed XML document.";
  } catch (const X::XMLException& e) {
    failure = ToWide(e.getMessage());
  } catch (const X::DOMException& e) {
    failure = ToWide(e.getMessage());
  } catch (const std::bad_alloc&) {
    throw;
  } catch (...) {
    failure = L"The XML parser failed.";
  }
  if (!failure.IsEmpty()) GE3D_ASSERT_MSG(FALSE, failure);
}

void BuildElement(const X::DOMElement* node, Element* parent, int depth, std::unique_ptr<Element>* root) {
  if (depth > kMaxDepth) GE3D_ASSERT_MSG(FALSE, L"The XML elements are nested too deeply.");

  CString text;
  for (const X::DOMNode* c = node->getFirstChild(); c; c = c->getNextSibling()) {
    if (c->getNodeType() == X::DOMNode::TEXT_NODE) text += ToWide(c->getNodeValue());
  }
  Element* element = new Element(parent, ToWide(node->getNodeName()), TrimXmlSpace(text));
  if (!parent) root->reset(element);

  const X::DOMNamedNodeMap* attrs = node->getAttributes();
  for (XMLSize_t i = 0; attrs && i < attrs->getLength(); ++i) {
    const X::DOMNode* a = attrs->item(i);
    element->SetAttr(ToWide(a->getNodeName()), ToWide(a->getNodeValue()));
  }
  for (const X::DOMNode* c = node->getFirstChild(); c; c = c->getNextSibling()) {
    if (c->getNodeType() == X::DOMNode::ELEMENT_NODE) {
      BuildElement(static_cast<const X::DOMElement*>(c), element, depth + 1, root);
    }
  }
}

}  // namespace

void Initialize() {
  try {
    X::XMLPlatformUtils::Initialize("en_US");
  } catch (...) {
    GE3D_ASSERT_FALSE();
  }
}

void Terminate() { X::XMLPlatformUtils::Terminate(); }

std::unique_ptr<Element> ReadFromXmlStr(const char* text) {
  GE3D_ASSERT(text);
  PlatformUse platform;
  std::unique_ptr<Element> root;
  {
    Parser parser;
    CreateStrParser(parser, text, std::strlen(text));
    const X::DOMDocument* document = parser.dom->getDocument();
    const X::DOMElement* elm = document ? document->getDocumentElement() : nullptr;
    GE3D_ASSERT(elm);
    BuildElement(elm, nullptr, 0, &root);
  }
  return root;
}

namespace {
bool SameValue(const CString& a, const CString& b, int mode) { return mode == 1 ? a == b : a.CompareNoCase(b) == 0; }

void Search(Element* element, int startLevel, int depth, const CString& tag, const AttrList& attrs, int mode,
            std::vector<Element*>& found) {
  if (startLevel < 1 && element->GetTag() == tag) {
    bool match = true;
    for (const auto& [name, value] : attrs) {
      if (!element->HasAttr(name) || !SameValue(element->GetAttrs().find(name)->second, value, mode)) {
        match = false;
        break;
      }
    }
    if (match) found.push_back(element);
  }
  if (depth != 0) {
    for (const auto& child : element->GetChildren())
      Search(child.get(), startLevel - 1, depth - 1, tag, attrs, mode, found);
  }
}
}  // namespace

std::vector<Element*> FindElementsByAttr(Element* element, int startLevel, int depth, const CString& tag,
                                         const AttrList& attrs, int mode) {
  std::vector<Element*> found;
  if (element) Search(element, startLevel, depth, tag, attrs, mode, found);
  return found;
}

}  // namespace XMLIF
