// A model the user works on: the framework document of its windows joined with the model database that holds
// the model and its project tree, and the add-in that made the database.
#pragma once

#include <memory>

#include "App/VelaExport.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibPlatform/CString.h"

namespace UTIL {
class TreeNode;
}

class VelaAddInIF;
class VelaDbDatabaseA;
class VelaDbDocumentMgr;
class VelaMVDoc;

class VELA_EXPORT VelaDbDocument {
 public:
  // Deletes the database.
  virtual ~VelaDbDocument();
  // A document owns its database; copies would delete it twice.
  VelaDbDocument(const VelaDbDocument&) = delete;
  VelaDbDocument& operator=(const VelaDbDocument&) = delete;

  VelaMVDoc* GetVelaDoc() const { return m_velaMvDoc; }
  // The database (assertion "m_database" when there is none).
  VelaDbDatabaseA* GetDatabase() const;
  // The database, or null.
  VelaDbDatabaseA* FindDatabase() const { return m_database.get(); }
  // The undo manager of the framework document (null without one).
  UTIL::DocUndoMgr* GetUndoMgr() const;
  // The add-in whose CreateDatabase made the database (null when it came from elsewhere).
  VelaAddInIF* GetAddIn() const { return m_addIn; }

  // Writes the model to the path (assertion "m_velaMvDoc" without a framework document), and only after the
  // write succeeded makes the path the framework document's path name. A failed write keeps the old path name.
  void SaveAs(const CString& path);
  // The framework document closed: the document lets go of it and never matches an active document again; the
  // document manager deletes it (DeleteClosedDocuments).
  void OnVelaDocClosed(const VelaMVDoc* velaMvDoc);
  // Whether its framework document closed.
  bool IsClosed() const { return m_closed; }

 private:
  friend class VelaDbDocumentMgr;
  // Binds the database to this document, opens the file (an empty path: a new model), builds the project tree,
  // shows it in the tree pane as the framework document's tree and expands its first levels. On any failure the
  // tree is taken off the pane again and the database is deleted with the half-made document.
  VelaDbDocument(VelaMVDoc* velaMvDoc, std::unique_ptr<VelaDbDatabaseA> database, const CString& path,
                 VelaAddInIF* addIn);
  // Expands the root's item one level, then the item of the root's first Views group one level.
  void InitialExpandTreeNode(UTIL::TreeNode* root);

  VelaMVDoc* m_velaMvDoc;
  std::unique_ptr<VelaDbDatabaseA> m_database;
  VelaAddInIF* m_addIn;
  bool m_closed = false;
};
