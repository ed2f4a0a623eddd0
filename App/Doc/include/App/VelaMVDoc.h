// The framework document of a model: its path name, its modified flag, its undo manager and the application
// document it belongs to. Windows and views attach to it; without them it is a document without windows.
#pragma once

#include "App/VelaExport.h"
#include "Lib3d/Util/DocUndoMgr.h"
#include "LibPlatform/CString.h"

class VelaDbDocument;

class VELA_EXPORT VelaMVDoc : public UTIL::ModifiedFlagIF {
 public:
  VelaMVDoc();
  virtual ~VelaMVDoc();
  VelaMVDoc(const VelaMVDoc&) = delete;
  VelaMVDoc& operator=(const VelaMVDoc&) = delete;

  const CString& GetPathName() const { return m_pathName; }
  virtual void SetPathName(const CString& pathName);
  bool IsModified() const { return m_modified; }
  void SetModifiedFlag(BOOL modified) override;

  // The undo manager into which the STEP layer and the project tree record their units.
  UTIL::DocUndoMgr* GetUndoMgr() { return &m_undoMgr; }

  // The last window went: the tree pane lets go of the document's tree, the undo history goes, and the
  // application document lets go of this framework document (it stays in the document list, never matching again).
  virtual void OnCloseDocument();
  bool IsClosed() const { return m_closed; }

  // The application document of this framework document; null until the document manager made it.
  VelaDbDocument* m_velaDocument = nullptr;

 private:
  CString m_pathName;
  bool m_modified = false;
  bool m_closed = false;
  UTIL::DocUndoMgr m_undoMgr{this};
};

// The framework document of the active window, or null (none active, or one of another kind).
VELA_EXPORT VelaMVDoc* GetActiveVelaMVDoc();
