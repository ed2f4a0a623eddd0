// The automation objects of the documents and their views.
#include "LibComServer/CoRheaDocument.h"

#include "Lib3d/Ge3d/GeomFunctions.h"
#include "Lib3d/Util/UtilComCommon.h"
#include "LibComServer/Collection.h"
#include "LibComServer/ConvIfcIds.h"
#include "LibStepcode/STPHelper.h"

namespace LibComServer {

namespace {

// The interface of an automation object held by the application, or null.
template <class I>
HRESULT HandOut(ComObjectA* held, REFIID iid, I** out) {
  *out = nullptr;
  // A null or an object of another class leaves null in out with S_OK, so the client has to test
  // the pointer as well as the result.
  auto* object = dynamic_cast<I*>(held);
  if (object == nullptr) return S_OK;
  // This adds a reference for the client, unlike get_Editor and get_Views, which hand out the bare
  // pointer.
  return object->QueryInterface(iid, reinterpret_cast<void**>(out));
}

std::vector<std::int64_t> IdsOf(const VARIANT& value) {
  // The ids are read as 32-bit numbers and then widened to the 64-bit form that the view interface
  // takes.
  std::vector<std::int32_t> ids;
  ConvAsIfcIds(value, ids);
  return {ids.begin(), ids.end()};
}

// An empty or null VARIANT means that no ids were given, and Select and Zoom then act on
// everything. An array without elements does not count as nothing: it goes through IdsOf like
// another list.
bool IsNothing(const VARIANT& value) { return value.vt == VT_EMPTY || value.vt == VT_NULL; }

}  // namespace

// ---- RheaViews ----

std::vector<ComObjectA*> RheaViews::Views() const {
  if (m_document == nullptr) throw GE3D::Exception(L"This object is not bound to a document.");
  // Bound throws for a document object that is closed or itself unbound, so only an open document
  // is asked for its views.
  return m_document->Bound().CoComGetComViews();
}

HRESULT RheaViews::get_Count(LONG* count) {
  if (count == nullptr) return E_POINTER;
  return Guard([&] {
    *count = static_cast<LONG>(Views().size());
    return S_OK;
  });
}

HRESULT RheaViews::get__NewEnum(IUnknown** enumerator) {
  // The enumerator is given this collection's handle, not a pointer to it.
  return NewCollectionEnum<IRheaViews, IRheaView>(Handle(), enumerator);
}

HRESULT RheaViews::Item(const VARIANT& index, IRheaView** item) {
  if (item == nullptr) return E_POINTER;
  *item = nullptr;
  return Guard([&] {
    // The list is taken once, so the size given to CollectionPosition and the vector indexed below
    // agree.
    const std::vector<ComObjectA*> views = Views();
    LONG position = 0;
    const HRESULT hr = CollectionPosition(index, static_cast<LONG>(views.size()), &position, L"views");
    if (FAILED(hr)) return hr;
    // Positions count from 1, so position 1 is views[0]. The subtraction relies on
    // CollectionPosition giving a value from 1 to the size when it succeeds.
    auto* view = dynamic_cast<RheaView3D*>(views[static_cast<size_t>(position - 1)]);
    if (view == nullptr) return E_FAIL;
    return view->QueryInterface(IID_IRheaView3D, reinterpret_cast<void**>(item));
  });
}

// ---- RheaDocument ----

RheaDocumentIF& RheaDocument::Bound() const {
  if (m_document == nullptr) throw GE3D::Exception(L"This object is not bound to a document.");
  // The question goes through m_document itself, so the owner must still exist after its document
  // has closed, or be unbound from this object before it goes.
  if (const CString closed = m_document->CoComIF_DescribeClosed(); !closed.IsEmpty()) throw GE3D::Exception(closed);
  return *m_document;
}

HRESULT RheaDocument::UndoMark() {
  return Guard([&] {
    Bound().CoComIF_UndoMark();
    return S_OK;
  });
}

HRESULT RheaDocument::Undo() {
  return Guard([&] {
    Bound().CoComIF_Undo();
    return S_OK;
  });
}

HRESULT RheaDocument::Redo() {
  return Guard([&] {
    Bound().CoComIF_Redo();
    return S_OK;
  });
}

HRESULT RheaDocument::get_STEPDocument(ISTEPDocument** document) {
  if (document == nullptr) return E_POINTER;
  *document = nullptr;
  return Guard([&] {
    STPIF::STPHelper* model = Bound().CoComIF_GetSTEPModel();
    // Without a model, or when its object is no ISTEPDocument, the client gets null with S_OK.
    auto* twin = model ? dynamic_cast<ISTEPDocument*>(model->ComGetComObject()) : nullptr;
    return twin ? twin->QueryInterface(IID_ISTEPDocument, reinterpret_cast<void**>(document)) : S_OK;
  });
}

HRESULT RheaDocument::get_Path(BSTR* path) {
  if (path == nullptr) return E_POINTER;
  return Guard([&] { return UTIL::ConvStrToBstr(Bound().CoComIF_GetPath(), path); });
}

HRESULT RheaDocument::get_Utility(IUtility** utility) {
  if (utility == nullptr) return E_POINTER;
  *utility = nullptr;
  return Guard([&] { return HandOut(Bound().CoComIF_GetComUtility(), IID_IUtility, utility); });
}

HRESULT RheaDocument::Close() {
  return Guard([&] {
    // Called for its checks alone: an unbound or closed document throws before the application is
    // asked to close it.
    Bound();
    // The document goes with this object: nothing of it is touched afterwards.
    TheComApplication().ComCloseDocument(this);
    return S_OK;
  });
}

HRESULT RheaDocument::Activate() {
  return Guard([&] {
    Bound().CoComIF_Activate();
    return S_OK;
  });
}

HRESULT RheaDocument::Save() {
  return Guard([&] {
    RheaDocumentIF& document = Bound();
    if (!document.CoComIF_Save()) {
      // The path is read only after a failed save, to tell a model that has no file yet from one
      // that could not be written to its file.
      const CString path = document.CoComIF_GetPath();
      throw GE3D::Exception(path.IsEmpty() ? CString(L"The model could not be saved: it has no file yet.")
                                           : L"The model could not be saved to \"" + path + L"\".");
    }
    return S_OK;
  });
}

HRESULT RheaDocument::SaveAs(BSTR name) {
  return Guard([&] {
    const CString path = UTIL::ConvBstrToStr(name);
    // Tested before Bound, so an empty name is what gets reported even when the document is closed
    // as well.
    if (path.IsEmpty())
      throw GE3D::Exception(
          L"The model was not saved: SaveAs was given no file name. Give the path of the file to "
          L"write.");
    if (!Bound().CoComIF_SaveAs(path)) throw GE3D::Exception(L"The model could not be saved to \"" + path + L"\".");
    return S_OK;
  });
}

HRESULT RheaDocument::SendCommand(BSTR command) {
  return Guard([&] {
    Bound().CoComIF_SendCommand(UTIL::ConvBstrToStr(command));
    return S_OK;
  });
}

HRESULT RheaDocument::get_Views(IRheaViews** views) {
  if (views == nullptr) return E_POINTER;
  *views = nullptr;
  return Guard([&] {
    // A closed document's views are refused; an object a client made itself hands out its views, whose calls say
    // that they are bound to no document.
    if (m_document != nullptr) Bound();
    *views = &m_views;  // held: no reference added
    return S_OK;
  });
}

HRESULT RheaDocument::get_Editor(IEditor** editor) {
  if (editor == nullptr) return E_POINTER;
  *editor = nullptr;
  return Guard([&] {
    *editor = dynamic_cast<IEditor*>(Bound().CoComIF_GetComEditor());  // held: no reference added
    return S_OK;
  });
}

// ---- RheaDocuments ----

namespace {
// Asks the application anew on each call, so a count read earlier can be out of date by the time
// Item runs if documents were opened or closed in between.
std::vector<ComObjectA*> Documents() { return TheComApplication().ComGetComDocs(); }
}  // namespace

HRESULT RheaDocuments::get_Count(LONG* count) {
  if (count == nullptr) return E_POINTER;
  return Guard([&] {
    *count = static_cast<LONG>(Documents().size());
    return S_OK;
  });
}

HRESULT RheaDocuments::get__NewEnum(IUnknown** enumerator) {
  return NewCollectionEnum<IRheaDocuments, IRheaDocument>(Handle(), enumerator);
}

HRESULT RheaDocuments::Item(const VARIANT& index, IRheaDocument** item) {
  if (item == nullptr) return E_POINTER;
  *item = nullptr;
  return Guard([&] {
    const std::vector<ComObjectA*> documents = Documents();
    LONG position = 0;
    const HRESULT hr = CollectionPosition(index, static_cast<LONG>(documents.size()), &position, L"documents");
    if (FAILED(hr)) return hr;
    auto* document = dynamic_cast<IRheaDocument*>(documents[static_cast<size_t>(position - 1)]);
    if (document == nullptr) return E_FAIL;
    // Item adds a reference through QueryInterface, while Open and Add pass on the application's
    // pointer without one.
    return document->QueryInterface(IID_IRheaDocument, reinterpret_cast<void**>(item));
  });
}

HRESULT RheaDocuments::Open(BSTR name, IRheaDocument** document) {
  if (document == nullptr) return E_POINTER;
  *document = nullptr;
  // A null from the application, or an object that is no IRheaDocument, reaches the client as null
  // with S_OK.
  return Guard([&] {
    *document = dynamic_cast<IRheaDocument*>(TheComApplication().ComOpenDocument(UTIL::ConvBstrToStr(name)));
    return S_OK;
  });
}

HRESULT RheaDocuments::Add(IRheaDocument** document) {
  if (document == nullptr) return E_POINTER;
  *document = nullptr;
  return Guard([&] {
    *document = dynamic_cast<IRheaDocument*>(TheComApplication().ComNewDocument());
    return S_OK;
  });
}

HRESULT RheaDocuments::Close() {
  return Guard([&] {
    TheComApplication().ComCloseDocuments();
    return S_OK;
  });
}

// ---- RheaView3D ----

RheaView3DIF& RheaView3D::Bound() const {
  // Null until Bind has given this object its view, as in one that a client made itself.
  if (m_view == nullptr) throw GE3D::Exception(L"This object is not bound to a view.");
  if (const CString closed = m_view->CoComIF_DescribeClosed(); !closed.IsEmpty()) throw GE3D::Exception(closed);
  return *m_view;
}

HRESULT RheaView3D::Close() {
  return Guard([&] {
    Bound();
    TheComApplication().ComCloseView(this);
    return S_OK;
  });
}

HRESULT RheaView3D::Activate() {
  const HRESULT hr = Guard([&] {
    Bound().CoComIF_Activate();
    return S_OK;
  });
  // Redraw runs after the first Guard has ended and makes its own Bound check, so a view that
  // closed during the activation is reported from there. A failed activation returns its own error
  // and draws nothing.
  return FAILED(hr) ? hr : Redraw();
}

HRESULT RheaView3D::Redraw() {
  return Guard([&] {
    Bound().CoComIF_Redraw();
    return S_OK;
  });
}

HRESULT RheaView3D::Vectorize(const VARIANT& ids) {
  const HRESULT hr = Guard([&] {
    RheaView3DIF& view = Bound();
    // The ids are converted before the view is called, so an exception from the conversion leaves
    // the view as it was.
    view.CoComIF_Vectorise(IdsOf(ids));
    return S_OK;
  });
  return FAILED(hr) ? hr : Redraw();
}

HRESULT RheaView3D::Select(const VARIANT& ids) {
  // Set only on the path with ids: after CoComIF_SelectAll no Redraw is called from here.
  bool redraw = false;
  const HRESULT hr = Guard([&] {
    RheaView3DIF& view = Bound();
    if (IsNothing(ids)) {
      view.CoComIF_SelectAll();
      return S_OK;
    }
    view.CoComIF_Select(IdsOf(ids));
    redraw = true;
    return S_OK;
  });
  return FAILED(hr) || !redraw ? hr : Redraw();
}

HRESULT RheaView3D::Zoom(const VARIANT& ids) {
  bool redraw = false;
  const HRESULT hr = Guard([&] {
    RheaView3DIF& view = Bound();
    // As in Select, a call without ids acts on everything and skips the Redraw below.
    if (IsNothing(ids)) {
      view.CoComIF_ZoomAll();
      return S_OK;
    }
    view.CoComIF_Zoom(IdsOf(ids));
    redraw = true;
    return S_OK;
  });
  return FAILED(hr) || !redraw ? hr : Redraw();
}

HRESULT RheaView3D::get_ViewMatrix(VARIANT* matrix) {
  if (matrix == nullptr) return E_POINTER;
  return Guard([&] {
    const GE3D::Matrix3d value = Bound().CoComIF_GetViewMatrix();
    std::vector<double> entries;
    // Flattens the matrix row by row, so entry[1][0] comes directly after the last number of row
    // 0.
    for (const auto& row : value.entry) entries.insert(entries.end(), std::begin(row), std::end(row));
    VARIANT made = UTIL::ConvRealsToVariant(entries);
    // The new array is complete before the old content is released, so an exception on the way
    // leaves matrix untouched. As in GetVariable, the client must pass an initialised VARIANT.
    VariantClear(matrix);
    *matrix = std::move(made);
    return S_OK;
  });
}

HRESULT RheaView3D::put_ViewMatrix(const VARIANT& matrix) {
  const HRESULT hr = Guard([&] {
    RheaView3DIF& view = Bound();
    const GE3D::Matrix3d value = UTIL::ConvAsMatrix3d(matrix);
    // Checked before the view receives it, so a matrix that makes this call throw never replaces
    // the current one.
    GE3D::CheckCoordSystem(value);
    view.CoComIF_SetViewMatrix(value);
    return S_OK;
  });
  return FAILED(hr) ? hr : Redraw();
}

}  // namespace LibComServer
