// The project-tree pane of the main frame, docked on the right. Until its tree control is built it is a
// captioned, empty pane that takes the documents' trees and shows nothing.
#pragma once

#include "LibMfc/DockedPane.h"
#include "LibPlatform/CString.h"

namespace UTIL {
class TreeNode;
}

namespace MFC {

class DocPaneTreeIF;
class MFCDoc;
class MFCMainFrameMDI;

class DocPaneTree : public DockedPane {
 public:
  // Docks an empty pane with the caption in the frame; the owner is kept for the tree control.
  DocPaneTree(DocPaneTreeIF* owner, MFCMainFrameMDI* frame, const CString& caption);

  // Records (or, with no root, detaches) the tree of a document.
  void AddRoot(MFCDoc* key, UTIL::TreeNode* root);
  // Shows the tree of the document.
  void ChangeCurrent(MFCDoc* key);

 private:
  DocPaneTreeIF* m_IF;  // not owned
};

}  // namespace MFC
