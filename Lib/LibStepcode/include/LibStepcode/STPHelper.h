// An open STEP physical file (ISO 10303-21) held as one model of one schema: its header and data instances,
// each wrapped, with schema detection on open, a default header for new models, reading with progress and
// writing through a temporary file that replaces the target in one step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Lib3d/Util/DocUndoMgr.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibPlatform/CString.h"
#include "LibSdai/ReadIssue.h"
#include "LibStepcode/ComInterface.h"

class SDAI_Application_instance;

namespace STPIF {

class Entity;
class Header;
class Instance;
class STPHelperIF;
class STPInstMgr;

// Schema names by schema id: "HEADER", "IFC2X3", "IFC4", "AP214".
extern const wchar_t* const s_schemaNames[4];

// What a failed write says: "The model was not written to "<file>":" and the writer's reasons, each on a line of its
// own (what kept the model from being written, that the file is left as it was), or " The writer gave no reason."
CString WriteFailureText(const CString& fileName, const CString& detail);

// Thrown by STPHelper::Open when the progress sink's Cancel (ProgressBarIF1_IsFlagSet) stopped the read: no model
// is made of the part read.
struct ReadCancelled {};

class STPHelper : public LibComServer::ComSTEPDocument {
 public:
  class Imp;

  // An empty document of the schema id; listener, undo manager and progress sink may be null. The first
  // document of the process builds the schema registries.
  STPHelper(int scm, STPHelperIF* listener, UTIL::DocUndoMgr* undoMgr, UTIL::ProgressBarIF1* progress);
  ~STPHelper() override;
  STPHelper(const STPHelper&) = delete;
  STPHelper& operator=(const STPHelper&) = delete;

  // Detects the schema from the header and reads the file; the caller owns the result. Throws a CString
  // message when the schema is not supported or the file cannot be read, and ReadCancelled when the progress
  // sink's Cancel stopped the read (asked as the read reports its progress).
  static STPHelper* Open(const CString& fileName, STPHelperIF* listener, UTIL::DocUndoMgr* undoMgr,
                         UTIL::ProgressBarIF1* progress);
  // A new model of the schema id with the default header; the caller owns it.
  static STPHelper* CreateNew(int scm, STPHelperIF* listener, UTIL::DocUndoMgr* undoMgr,
                              UTIL::ProgressBarIF1* progress);

  // Reads the file, or with an empty name sets up an empty model with the default header. Called once, right
  // after construction. Throws a CString for a missing file, a schema that does not match, a file that is not
  // an exchange file at all or that has no DATA section. Problems inside the data do not throw: the model
  // holds what could be read and GetReadIssues tells the rest.
  void Read(const CString& fileName);
  // Writes the model. The target is replaced only by a complete file; on an error or a severity below
  // "user message" it is left as it was and the sentence of WriteFailureText is thrown as a CString.
  void Write(const wchar_t* fileName, bool validation);

  // The header snapshot taken by Read (the objects stay the document's).
  std::vector<Header*> GetHeaders() const;
  // The entity types of the current manager's schema.
  std::vector<Entity*> GetEntities() const;
  // The one live instance of the type or a subtype; null when none. Two or more fail an assertion.
  Instance* GetInstance(const CString& typeName) const;
  Instance* CreateInstance(const CString& entityName);
  void DeleteInstances(std::vector<Instance*> instances);
  // The current instance manager: the data manager except while the header is wrapped or made.
  STPInstMgr* GetInstMgr() const;
  // The data instance manager, whichever is current.
  STPInstMgr* GetDataInstMgr() const;

  // The problems the last read met, in line order (the first ones kept, all counted), and the worst severity
  // among them on the library's scale (SEVERITY_NULL, 3, when there were none).
  const SDAI::IssueList& GetReadIssues() const;
  int GetReadSeverity() const;
  // The problems as lines for the user ("Line 12, #5: ..."), the first ones, with a last line counting the rest;
  // the errors of the file as a whole (one cut off inside its data, for example) first, then the others in line
  // order.
  std::vector<CString> GetReadMessages() const;

  // The schema id of the data instances.
  int GetSchema() const;
  STPHelperIF* GetListener() const;
  UTIL::DocUndoMgr* GetUndoMgr() const;
  // The wrapper of a data instance by STEP file id (the first one wrapped with that id); null when none.
  Instance* FindInstanceById(std::int64_t id) const;
  // The wrapper of a library data instance; null when it has none. Answers as a search of the data list from the
  // front would, through an index.
  Instance* FindInstance(const SDAI_Application_instance* instance) const;

  Imp* GetImp() const { return m_imp.get(); }

  // The automation twin: made on the first request while automation is served, otherwise null.
  virtual LibComServer::ComTwinA* ComGetComObject();

 private:
  std::unique_ptr<Imp> m_imp;
};

}  // namespace STPIF
