// The model database of one document: the base every kind of model database implements (the built-in IFC
// add-in makes one per IFC file; an add-in may bring its own kind). The document owns its database and drives it:
// open or new, then the project tree.
#pragma once

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

namespace UTIL {
class TreeNode;
}

class VelaDbDocument;

class VELA_EXPORT VelaDbDatabaseA {
 public:
  VelaDbDatabaseA();
  // A database owns its tree; copies would delete it twice.
  VelaDbDatabaseA(const VelaDbDatabaseA&) = delete;
  VelaDbDatabaseA& operator=(const VelaDbDatabaseA&) = delete;

  // An empty model, or the model of a file; called once.
  virtual void New() = 0;
  virtual void Open(const CString& path) = 0;
  // Attaches the per-instance data of the open model.
  virtual void CreateAuxData() = 0;
  // Writes the model to the path as it is given.
  virtual void SaveAs(const CString& path) = 0;
  // Builds the project tree, keeps its root and returns it; null for a kind without a tree.
  virtual UTIL::TreeNode* CreateTreeNode();
  // Deletes the tree.
  virtual ~VelaDbDatabaseA();

  // Through the framework document of the owning document: its path name, and its modified flag. Without an
  // owning document the name is empty and the flag false (setting it does nothing).
  CString GetFileName() const;
  bool GetModifiedFlag() const;
  void SetModifiedFlag(bool modified);

  // The owning document, set by the document's constructor; not owned.
  VelaDbDocument* GetDocument() const { return m_document; }
  void SetDocument(VelaDbDocument* document) { m_document = document; }
  // The root of the project tree; null until CreateTreeNode stored one.
  UTIL::TreeNode* GetRootNode() const { return m_root; }

 protected:
  // Takes the root (deleting a root stored before).
  void SetRootNode(UTIL::TreeNode* root);

 private:
  VelaDbDocument* m_document = nullptr;
  UTIL::TreeNode* m_root = nullptr;  // owned
};
