// The application's automation object (class RheaApplication) and what the program installs to serve automation:
// the makers of the classes it implements and the factory of the objects its application, documents and views
// hold.
#pragma once

#include <memory>

#include "LibComServer/AutomationIF.h"
#include "LibComServer/TCoClass.h"
#include "LibComServer/generated/Interfaces.h"

namespace LibComServer {

// The holder's side of an automation object: the holder's Release reaches the object's own count.
class ComObjectHeld : public ComObjectA {
 public:
  void Release() final { ReleaseHeld(); }

 protected:
  virtual void ReleaseHeld() = 0;
};

// The application registered with SetComApplication; asserts that there is one.
ComRheaApplication& TheComApplication();

class RheaDocuments;

// The entry point of an outside program: the open documents, the active document, the system variables by name,
// and the end of the application. Every instance reaches the one running application through the application
// registered with SetComApplication; it holds nothing of its own but its collection of documents.
class RheaApplication final : public TCoClass<IRheaApplication>, public ComObjectHeld {
 public:
  RheaApplication();
  ~RheaApplication() override;
  using TCoClass<IRheaApplication>::Release;
  const char* GetCoClassName() override { return "RheaApplication"; }

  // The object's own collection, without an added reference.
  HRESULT get_Documents(IRheaDocuments** documents) override;
  // The active document's object, without an added reference; null when none is active (or it has no object).
  HRESULT get_ActiveDocument(IRheaDocument** document) override;
  // A system variable's value; asserts "sysVal != NULL" (no such name), "sysVal->IsExposed()" and
  // "sysVal->GetType() != GLOBAL::enmSysValTypeFont" with the texts of each.
  HRESULT GetVariable(BSTR name, VARIANT* value) override;
  // Sets a system variable after the same checks; a refused value leaves the old one. The value is stored in the
  // settings at once; a settings file that cannot be written fails the call with a text that names it ("... is set
  // for this run, but not stored: The settings could not be saved: ..."), the value holding for the run as it does
  // after the options dialog.
  HRESULT SetVariable(BSTR name, const VARIANT& value) override;
  // -1 when a system variable of that name exists (exposed or not), else 0.
  HRESULT IsExistVariable(BSTR name, VARIANT_BOOL* exists) override;
  // Ends the application after the call has returned.
  HRESULT Quit() override;

 protected:
  void ReleaseHeld() override { TCoClass<IRheaApplication>::Release(); }

 private:
  std::unique_ptr<RheaDocuments> m_documents;
};

// Installs the makers of the classes the program implements, for their class objects (SetComClassMaker).
void InstallComClassMakers();
// The factory the program installs while it serves automation (SetComObjectFactory): the object of a kind made
// through its published class object and bound to its owner (the RheaDocumentIF, EditorIF, UtilityIF or
// RheaView3DIF the owner passes; the application's object needs none).
ComObjectA* MakeComObject(ComObjectKind kind, void* owner);

}  // namespace LibComServer
