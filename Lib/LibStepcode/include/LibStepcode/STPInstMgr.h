// The wrapped instances of one library instance list: wrapping after a read, searches by entity name or
// supertype, lookups by STEP id and by library instance, and creation by entity name with undo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Lib3d/Util/DocUndoMgr.h"
#include "Lib3d/Util/ProgressBar.h"
#include "LibPlatform/CString.h"

class InstMgr;
class SDAI_Application_instance;

namespace STPIF {

class Instance;
class STPHelper;
class STPHelperIF;

class STPInstMgr {
 public:
  class Imp;
  using Pair = std::pair<SDAI_Application_instance*, Instance*>;

  // An empty manager of the schema id (0 for the header) with an empty, not owning library list.
  STPInstMgr(int scm, STPHelper* owner, STPHelperIF* listener, UTIL::DocUndoMgr* undoMgr,
             UTIL::ProgressBarIF1* progress);
  virtual ~STPInstMgr();
  STPInstMgr(const STPInstMgr&) = delete;
  STPInstMgr& operator=(const STPInstMgr&) = delete;

  int GetSchema() const;
  // Pairs (library instance, wrapper) in wrapping order: the library list's order at read time, then the
  // created ones. Deleted (marked) instances stay in it.
  const std::vector<Pair>& GetInstances() const;
  InstMgr& GetSdaiInstMgr() const;

  // Wraps every instance of the library list, with progress every 500 instances.
  void ReadInstances();
  // Wraps one library instance and appends the pair.
  Instance* AddInstance(SDAI_Application_instance* instance);
  // The live instances whose entity is the name (any case), or with derived also a subtype of it, in list order.
  // The search looks only at the instances of the matching entities (an index by entity, built by the first
  // search and kept current); searches may run on several threads at once while the list does not change.
  std::vector<Instance*> FindInstances(const CString& name, bool derived) const;
  // A new instance of the entity, appended to the library list (state new), with an undo unit and a notice. An
  // ABSTRACT entity type is refused with GE3D::Exception ""IfcRoot" is an ABSTRACT entity type: only instances of
  // its subtypes can be created." and nothing appended.
  Instance* CreateInstance(const CString& entityName);
  // The refusal of CreateInstance for an ABSTRACT entity type, for callers that make other instances first; an
  // entity type that can be created passes. Nothing is appended either way.
  void CheckCreatable(const CString& entityName) const;
  // The live instances CreateInstance made, in the order made.
  std::vector<Instance*> GetCreatedInstances() const;
  // What kept the attributes of an instance from being written validly (attribute name, the validated save's words)
  // before its first write since the list was read or made.
  using AttrProblems = std::vector<std::pair<CString, std::string>>;
  // Notes an instance of this list before the first write of one of its attributes (the attribute wrappers tell
  // every write that records undo), with what was already wrong with it then, so that a save tells what the
  // edits left apart from what the file held. Later writes note nothing more. On the thread that changes the model.
  void NoteWritten(const Instance* instance);
  // The problems a noted instance had before its first write; null for an instance no write has changed.
  const AttrProblems* ProblemsBeforeFirstWrite(const Instance* instance) const;
  // Whether any instance was noted.
  bool AnyWritten() const;

  // The wrapper of a library instance of this list, as the first matching pair from the front; null when none.
  Instance* FindInstance(const SDAI_Application_instance* instance) const;
  // The position in GetInstances of that pair; kNoPosition when none.
  static constexpr std::size_t kNoPosition = SIZE_MAX;
  std::size_t FindPosition(const SDAI_Application_instance* instance) const;
  // The first wrapper of an instance with the STEP file id; null when none.
  Instance* FindInstanceById(std::int64_t id) const;

  // The live instances of GetInstances, in its order: how many there are, and the one at a 0-based position
  // among them (null past the end). Both answer from the positions of the live instances, worked out again on
  // the first call after any deletion mark changed (a creation, a deletion, an undo or redo of either), so that
  // going through the live instances one by one is linear. On one thread at a time.
  std::size_t GetLiveCount() const;
  Instance* GetLiveInstance(std::size_t position) const;

  // For the document: puts another library list in place of this manager's own (the header list of the file
  // object, not owned), or drops the own list.
  void ReplaceSdaiInstMgr(InstMgr* borrowed);

  Imp* GetImp() const { return m_imp.get(); }

 private:
  std::unique_ptr<Imp> m_imp;
};

}  // namespace STPIF
