// The documents of the application, in the order they were made: making a document for a file through the
// add-in that accepts it, the document of the active window, and deleting documents (one when its window
// closed, all at exit, or those of an add-in that goes).
#pragma once

#include <vector>

#include "App/VelaExport.h"
#include "LibPlatform/CString.h"

class VelaAddInIF;
class VelaDbDocument;
class VelaMVDoc;

class VELA_EXPORT VelaDbDocumentMgr {
 public:
  VelaDbDocumentMgr();
  // Deletes every document in list order.
  virtual ~VelaDbDocumentMgr();
  // The manager owns its documents; copies would delete them twice.
  VelaDbDocumentMgr(const VelaDbDocumentMgr&) = delete;
  VelaDbDocumentMgr& operator=(const VelaDbDocumentMgr&) = delete;

  // The line added to the report of a refused STEP file (".stp", ".step"): such files hold AP214 part models,
  // which no add-in of this program opens as documents.
  static constexpr const wchar_t* kStepFileNotOpened =
      L"STEP files of AP214 (.stp, .step) are not opened as documents: this version opens IFC files (.ifc).";

  // Makes, registers and returns the document of a framework document the framework has just opened for the
  // path; null when that fails. Never throws: every failure is reported with the path first
  // (RunReportingErrorsOfFile). A file no add-in accepts is printed to
  // the command pane, its path first, then "unknown file type." (and kStepFileNotOpened for a STEP file), and
  // the same text shown in a message box (during a program's call the lines after the path are noted for the
  // caller instead, PLATFORM::UnattendedCall).
  VelaDbDocument* CreateNewDocument(VelaMVDoc* velaMvDoc, const CString& path);
  // The add-in that opens the file: null, reported as by CreateNewDocument, when none or more than one accepts
  // it. Asked before a window is made for the file, so that a file nothing opens never shows one.
  VelaAddInIF* FindAddInFor(const CString& path) const;
  // The document of the active framework document, or null.
  VelaDbDocument* GetCurrentDocument() const;
  // A copy of the list.
  std::vector<VelaDbDocument*> GetDocuments() const { return m_documents; }
  // Deletes, in list order, the documents whose framework document closed (with their databases) and takes
  // them off the list.
  void DeleteClosedDocuments();
  // The one end of every road that closes a model (its window's tab, Close All, the exit's closes, automation's
  // Close, an open that failed or was cancelled): the closed documents are deleted with their models at once,
  // unless a command runs, which may still hold instances of a model it closed (Close All is a command, and a
  // window may close while a command waits for input). The command manager calls it again when its last command
  // has ended, so that no closed model outlives the command that closed it.
  void ReleaseClosedDocuments();
  // Deletes every document (and its database) in list order and empties the list.
  void DeleteDocumentsAll();
  // Deletes the documents whose database the add-in made, in list order, and takes them off the list.
  void DeleteDocumentsOf(const VelaAddInIF* addIn);

 private:
  VelaDbDocument* CreateNewDocumentSub(VelaMVDoc* velaMvDoc, const CString& path);

  std::vector<VelaDbDocument*> m_documents;  // owned
};
