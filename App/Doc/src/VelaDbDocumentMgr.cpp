// The document manager: making documents through the add-in that accepts the file, and deleting them.
#include "App/VelaDbDocumentMgr.h"

#include <algorithm>
#include <memory>

#include "App/VelaAddInIF.h"
#include "App/VelaAddInMgr.h"
#include "App/VelaAppAccess.h"
#include "App/VelaAppContextIF.h"
#include "App/VelaDbDatabaseA.h"
#include "App/VelaDbDocument.h"
#include "App/VelaErrorLadder.h"
#include "App/VelaMVDoc.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibPlatform/Memory.h"
#include "LibPlatform/Prompt.h"
#include "LibPlatform/Unattended.h"

VelaDbDocumentMgr::VelaDbDocumentMgr() = default;

VelaDbDocumentMgr::~VelaDbDocumentMgr() { DeleteDocumentsAll(); }

VelaDbDocument* VelaDbDocumentMgr::CreateNewDocument(VelaMVDoc* velaMvDoc, const CString& path) {
  VelaDbDocument* document = nullptr;
  // Whatever stops the open is told with the file's path: no other model is current while it opens.
  RunReportingErrorsOfFile(path, [&] { document = CreateNewDocumentSub(velaMvDoc, path); });
  return document;
}

VelaAddInIF* VelaDbDocumentMgr::FindAddInFor(const CString& path) const {
  VelaAppContextIF* context = GetVelaAppContext();
  VelaAddInMgr* addIns = context ? context->GetVelaAddInMgr() : nullptr;
  const std::vector<VelaAddIn*> accepting = addIns ? addIns->FindForFile(path) : std::vector<VelaAddIn*>();
  if (accepting.empty()) {
    std::vector<CString> lines{path, L"unknown file type."};
    const CString extension = UTIL::FileHelper::GetExt(path).MakeLower();
    if (extension == L".stp" || extension == L".step") lines.push_back(kStepFileNotOpened);
    PrintMessages(lines);
    // A program's call fails with these lines (the box is then not shown, PLATFORM::MessageBox).
    for (size_t i = 1; i < lines.size(); ++i) PLATFORM::NoteForCaller(lines[i]);
    VelaMessageBox(L"unknown file type.", MB_OK);
    return nullptr;
  }
  if (accepting.size() > 1) {
    VelaMessageBox(L"multiple plugin can open same file type.", MB_OK);
    return nullptr;
  }
  return accepting.front()->GetAddIn();
}

VelaDbDocument* VelaDbDocumentMgr::CreateNewDocumentSub(VelaMVDoc* velaMvDoc, const CString& path) {
  VelaAddInIF* addIn = FindAddInFor(path);
  if (!addIn) return nullptr;
  std::unique_ptr<VelaDbDatabaseA> db(addIn->CreateDatabase());
  GE3D_ASSERT(db);
  auto* document = new VelaDbDocument(velaMvDoc, std::move(db), path, addIn);
  m_documents.push_back(document);
  if (velaMvDoc) velaMvDoc->m_velaDocument = document;
  return document;
}

VelaDbDocument* VelaDbDocumentMgr::GetCurrentDocument() const {
  VelaAppContextIF* context = GetVelaAppContext();
  VelaMVDoc* active = context ? context->GetActiveVelaMVDoc() : nullptr;
  if (!active) return nullptr;
  // A document whose framework document closed has no framework document left, so it never matches, whatever
  // document takes the old one's place.
  const auto it = std::find_if(m_documents.begin(), m_documents.end(),
                               [&](const VelaDbDocument* document) { return document->GetVelaDoc() == active; });
  return it == m_documents.end() ? nullptr : *it;
}

void VelaDbDocumentMgr::DeleteClosedDocuments() {
  std::vector<VelaDbDocument*> closed;
  std::erase_if(m_documents, [&](VelaDbDocument* document) {
    if (!document->IsClosed()) return false;
    closed.push_back(document);
    return true;
  });
  if (closed.empty()) return;
  // The models' memory (mostly taken on the reader's and the mesher's threads) goes back to the system, whenever
  // they go: after their framework documents when a command closed them.
  PLATFORM::ReturnFreeMemory([&] {
    for (VelaDbDocument* document : closed) delete document;
  });
}

void VelaDbDocumentMgr::ReleaseClosedDocuments() {
  VelaAppContextIF* context = GetVelaAppContext();
  if (context && context->IsCommandRunning()) return;
  DeleteClosedDocuments();
}

void VelaDbDocumentMgr::DeleteDocumentsAll() {
  std::vector<VelaDbDocument*> documents = std::move(m_documents);
  m_documents.clear();
  for (VelaDbDocument* document : documents) delete document;
}

void VelaDbDocumentMgr::DeleteDocumentsOf(const VelaAddInIF* addIn) {
  std::vector<VelaDbDocument*> doomed;
  std::erase_if(m_documents, [&](VelaDbDocument* document) {
    if (document->GetAddIn() != addIn) return false;
    doomed.push_back(document);
    return true;
  });
  for (VelaDbDocument* document : doomed) delete document;
}
