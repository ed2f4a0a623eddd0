// The automation objects of the open documents and their views: the collection of documents (RheaDocuments), a
// document (RheaDocument) with its views (RheaViews) and a 3D view (RheaView3D); a document's utility and editor
// are in CoEditor.h. Each forwards every request to the application's side (AutomationIF.h) and keeps no copy
// of document state; every object acts on its own document or view.
//
// An object made by the program's factory is bound to its owner at once. One a client made through a class
// object is never bound: its members that need the document or view fail with "This object is not bound to a
// document." ("... to a view.").
#pragma once

#include "LibComServer/AutomationIF.h"
#include "LibComServer/CoRheaApplication.h"
#include "LibComServer/TCoClass.h"
#include "LibComServer/generated/Interfaces.h"

namespace LibComServer {

class RheaDocument;

// The views of one document that have automation objects (3D, section, plan and elevation views; table views
// have none), asked of the document on every call.
class RheaViews final : public TCoClass<IRheaViews> {
 public:
  explicit RheaViews(RheaDocument* document = nullptr) : TCoClass(IID_IRheaViews), m_document(document) {}
  const char* GetCoClassName() override { return "RheaViews"; }

  HRESULT get_Count(LONG* count) override;
  HRESULT get__NewEnum(IUnknown** enumerator) override;
  // The view at a 1-based position as its IRheaView3D.
  HRESULT Item(const VARIANT& index, IRheaView** item) override;

 private:
  std::vector<ComObjectA*> Views() const;
  RheaDocument* m_document;  // not owned; null for a collection a client made
};

class RheaDocument final : public TCoClass<IRheaDocument>, public ComObjectHeld {
 public:
  RheaDocument() : TCoClass(IID_IRheaDocument) {}
  using TCoClass<IRheaDocument>::Release;
  const char* GetCoClassName() override { return "RheaDocument"; }

  void Bind(RheaDocumentIF* document) { m_document = document; }
  // The document's interface; "This object is not bound to a document." without one.
  RheaDocumentIF& Bound() const;

  HRESULT UndoMark() override;
  HRESULT Undo() override;
  HRESULT Redo() override;
  // The twin of the document's own STEP model, asked of the document on every call; null without a model.
  HRESULT get_STEPDocument(ISTEPDocument** document) override;
  HRESULT get_Path(BSTR* path) override;
  HRESULT get_Utility(IUtility** utility) override;
  // Closes the document without asking about unsaved changes; this object goes with it.
  HRESULT Close() override;
  HRESULT Activate() override;
  // A save that fails is an error naming the path (the reasons are in the command pane).
  HRESULT Save() override;
  // An empty name fails with the reason ("The model was not saved: SaveAs was given no file name. ...").
  HRESULT SaveAs(BSTR name) override;
  // Runs the command in this document; the reply waits while the command waits for input.
  HRESULT SendCommand(BSTR command) override;
  HRESULT get_Views(IRheaViews** views) override;
  HRESULT get_Editor(IEditor** editor) override;

 protected:
  void ReleaseHeld() override { TCoClass<IRheaDocument>::Release(); }

 private:
  RheaDocumentIF* m_document = nullptr;
  RheaViews m_views{this};
};

// The open documents of the application, in the application's order.
class RheaDocuments final : public TCoClass<IRheaDocuments> {
 public:
  RheaDocuments() : TCoClass(IID_IRheaDocuments) {}
  const char* GetCoClassName() override { return "RheaDocuments"; }

  HRESULT get_Count(LONG* count) override;
  HRESULT get__NewEnum(IUnknown** enumerator) override;
  HRESULT Item(const VARIANT& index, IRheaDocument** item) override;
  // The document of the file (the one already open for it included); a file that cannot be opened is an error.
  HRESULT Open(BSTR name, IRheaDocument** document) override;
  // A new model; one that cannot be made is an error.
  HRESULT Add(IRheaDocument** document) override;
  // Closes every open document without questions, or none when the application refuses (ComCloseDocuments).
  HRESULT Close() override;
};

class RheaView3D final : public TCoClass<IRheaView3D>, public ComObjectHeld {
 public:
  RheaView3D() : TCoClass(IID_IRheaView3D) {}
  using TCoClass<IRheaView3D>::Release;
  const char* GetCoClassName() override { return "RheaView3D"; }

  void Bind(RheaView3DIF* view) { m_view = view; }
  // The view's interface; "This object is not bound to a view." without one.
  RheaView3DIF& Bound() const;

  HRESULT Close() override;
  HRESULT Activate() override;
  HRESULT Redraw() override;
  HRESULT Vectorize(const VARIANT& ids) override;
  // Empty or null: everything; else the instances the ids name.
  HRESULT Select(const VARIANT& ids) override;
  // Empty or null: the whole model; else the instances the ids name.
  HRESULT Zoom(const VARIANT& ids) override;
  // 16 reals, row by row.
  HRESULT get_ViewMatrix(VARIANT* matrix) override;
  // 16 reals whose first three columns are of length 1 and orthogonal ("ExceptioMatrix3d" otherwise, the view
  // unchanged).
  HRESULT put_ViewMatrix(const VARIANT& matrix) override;

 protected:
  void ReleaseHeld() override { TCoClass<IRheaView3D>::Release(); }

 private:
  RheaView3DIF* m_view = nullptr;
};

}  // namespace LibComServer
