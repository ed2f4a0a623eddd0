// The STEP document: schema detection, reading with progress, the default header of a new model, the header
// snapshot, writing through a temporary file, and the model-wide queries.
#include "LibStepcode/STPHelper.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "InstanceImp.h"
#include "Lib3d/Base/Assert.h"
#include "Lib3d/Util/FileHelper.h"
#include "LibPlatform/Environment.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/Registry.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPfile.h"
#include "LibStepcode/AttrAggr.h"
#include "LibStepcode/Header.h"
#include "LibStepcode/Instance.h"
#include "LibStepcode/LibStepcodeCommon.h"
#include "LibStepcode/RegFacade.h"
#include "LibStepcode/STPHelperIF.h"
#include "LibStepcode/STPHelperSections.h"
#include "LibStepcode/STPInstMgr.h"
#include "SchemaNames.h"

namespace STPIF {

// Takes a STEP document from opening to writing. Open finds the schema id in the file's
// FILE_SCHEMA and CreateNew gets it from the caller; both then go through Read, which fills the
// library's lists, wraps and snapshots the header, and wraps the data instances. The state sits in
// Imp, where m_currentMgr decides whether general queries and CreateInstance work on data or
// header. Write needs the STEPfile that Read makes. Failed reads and writes throw a CString with
// the text, a cancelled read throws ReadCancelled. The names here are indexed by schema id.
const wchar_t* const s_schemaNames[4] = {L"HEADER", L"IFC2X3", L"IFC4", L"AP214"};

class STPHelper::Imp : public UTIL::ProgressBar1, public STEPfileIF {
 public:
  Imp(STPHelper* owner, int scm, STPHelperIF* listener, UTIL::DocUndoMgr* undoMgr, UTIL::ProgressBarIF1* progress)
      : UTIL::ProgressBar1(progress),
        m_owner(owner),
        m_undoMgr(undoMgr),
        m_listener(listener),
        m_scm(scm),
        m_dataMgr(std::make_unique<STPInstMgr>(scm, owner, listener, undoMgr, progress)),
        m_headerMgr(std::make_unique<STPInstMgr>(kSchemaHeader, owner, listener, undoMgr, progress)),
        m_currentMgr(m_dataMgr.get()) {}

  // After Read, m_headerMgr only borrows the list inside m_file and deletes no library instances
  // itself, so they must go while m_file still exists. m_dataMgr owns its list and deletes its
  // instances in its own destructor.
  ~Imp() override {
    // The header list does not own its instances: those made for a new model live on the heap.
    if (m_file) m_file->HeaderInstances()->DeleteInstances();
    m_file.reset();
    m_dataMgr.reset();
    m_headerMgr.reset();
    m_headers.clear();
  }

  // STEPfileIF: the library's progress and messages go to the sink, and the sink's Cancel stops the read.
  void Progress(double fraction) override { SetPos(fraction); }
  void Message(std::string text) override { SetMessage(CString(text)); }
  // The answer sticks: once the sink's flag has been seen, m_readCancelled stays true even if the
  // sink clears the flag, and Read tests it afterwards. Without a sink nothing cancels.
  bool IsCancel() override {
    if (m_pProgressBar != nullptr && m_pProgressBar->ProgressBarIF1_IsFlagSet()) m_readCancelled = true;
    return m_readCancelled;
  }
  void Done() override {}

  void SetPos(double fraction) {
    if (m_pProgressBar != nullptr) m_pProgressBar->ProgressBarIF1_SetPos(fraction);
  }
  void SetMessage(const CString& text) {
    if (m_pProgressBar != nullptr) m_pProgressBar->ProgressBarIF1_SetMessage(text);
  }

  void CheckFile(const CString& fileName) const;
  void CheckSchema(const CString& fileName) const;
  void CheckReadResult(const CString& fileName);
  void BuildHeaders();
  void CreateDefaultHeader();

  STPHelper* m_owner;
  // Null until Read has made it, and null again when CheckReadResult rejects the file.
  std::unique_ptr<STEPfile> m_file;
  UTIL::DocUndoMgr* m_undoMgr;
  STPHelperIF* m_listener;
  int m_scm;
  std::unique_ptr<STPInstMgr> m_dataMgr;
  std::unique_ptr<STPInstMgr> m_headerMgr;
  // Points to one of the two managers above without owning it. It must stay declared after
  // m_dataMgr, because members are initialised in declaration order and the constructor takes the
  // pointer from there.
  STPInstMgr* m_currentMgr;
  // Decoded text copied by BuildHeaders during Read; it does not follow later changes to the
  // header instances.
  std::vector<std::unique_ptr<Header>> m_headers;
  SDAI::IssueList m_readIssues;
  bool m_readCancelled = false;
};

namespace {

// Makes the header manager current for its lifetime.
class HeaderCurrent {
 public:
  explicit HeaderCurrent(STPHelper::Imp& imp) : m_imp(imp) { m_imp.m_currentMgr = m_imp.m_headerMgr.get(); }
  // Sets the data manager, whatever was current before the scope began.
  ~HeaderCurrent() { m_imp.m_currentMgr = m_imp.m_dataMgr.get(); }
  // A copy would switch back to the data manager as soon as it was destroyed, so copying is ruled
  // out.
  HeaderCurrent(const HeaderCurrent&) = delete;
  HeaderCurrent& operator=(const HeaderCurrent&) = delete;

 private:
  STPHelper::Imp& m_imp;
};

// The FILE_SCHEMA instance of a new model names the data schema: one string element, recorded and announced.
void AddSchemaIdentifier(Instance& fileSchema, const CString& name) {
  fileSchema.GetAttrAggr(L"schema_identifiers")->GetAggrImp()->AddValueAsStr(name, true);
}

}  // namespace

void STPHelper::Imp::CheckFile(const CString& fileName) const {
  // An empty name stands for a new model, which has no file to check.
  if (fileName.IsEmpty()) return;
  if (!UTIL::FileHelper::IsFileExist(fileName)) {
    CString text;
    text.Format(L"There is no file such as '%s'.", fileName);
    throw text;
  }
  CheckSchema(fileName);
}

// Compares the file's FILE_SCHEMA with the first schema in the registry of the current manager.
// Open has already derived its id from that value, but a document constructed with an id of the
// caller's choice meets the comparison here first.
void STPHelper::Imp::CheckSchema(const CString& fileName) const {
  const CString value = HeaderInfo(fileName).GetValue(L"FILE_SCHEMA");
  Registry& registry = RegFacadeManager::GetReg(m_currentMgr->GetSchema())->GetRegistry();
  registry.ResetSchemas();
  const Schema* schema = registry.NextSchema();
  const std::string registryName = schema != nullptr ? schema->Name() : std::string();
  if (!CompareSchemaNames(PLATFORM::WideToUtf8(value.View()), registryName)) {
    CString text;
    text.Format(L"Schema not supported.\nfileName[%s]\nSchema[%s]\n", fileName, value);
    throw text;
  }
}

// A file that is not an exchange file at all, or that has no DATA section, gives no model: the read fails with
// the library's message. Every other problem leaves the model with what could be read; the problems are kept.
void STPHelper::Imp::CheckReadResult(const CString& fileName) {
  m_readIssues = m_file->Issues();
  // Lower severity values are graver, so this takes in SEVERITY_EXIT and whatever is worse.
  const bool unreadable = m_file->Error().severity() <= SEVERITY_EXIT;
  if (!unreadable && m_file->DataSectionFound()) return;
  // The text has to be copied out before m_file, which holds the error, is released.
  CString detail = CString(m_file->Error().UserMsg());
  if (detail.IsEmpty() && !m_readIssues.Items().empty()) detail = CString(m_readIssues.Items().front().message);
  m_file.reset();
  // The instances read belong to the data manager's list and would outlive m_file. No wrapper
  // refers to them yet, as Read calls ReadInstances only after this check.
  m_dataMgr->GetSdaiInstMgr().DeleteInstances();
  CString text;
  if (unreadable) {
    text.Format(L"The file '%s' cannot be read as an ISO 10303-21 file: %s", fileName, detail);
  } else {
    text.Format(L"The file '%s' has no DATA section.", fileName);
  }
  throw text;
}

void STPHelper::Imp::BuildHeaders() {
  // The defaults go through m_headerMgr, which by now works on this same list, so the loop below
  // sees them: for a new model the count goes from 0 to 3 and three headers result.
  if (m_file->HeaderInstances()->InstanceCount() == 0) CreateDefaultHeader();
  // Built aside and moved in at the end, so an exception on the way leaves m_headers as it was.
  std::vector<std::unique_ptr<Header>> headers;
  InstMgr& list = *m_file->HeaderInstances();
  for (int i = 0; i < list.InstanceCount(); ++i) {
    const SDAI_Application_instance* instance = list.GetSTEPentity(i);
    std::vector<CString> values;
    for (const STEPattribute& attr : instance->attributes) {
      values.emplace_back(LibStepcodeCommon::DecodeStepString(attr.asStr()));
    }
    headers.push_back(std::make_unique<Header>(CString(instance->EntityName()), std::move(values)));
  }
  m_headers = std::move(headers);
}

void STPHelper::Imp::CreateDefaultHeader() {
  HeaderCurrent current(*this);
  // Instances created before a failure stay in the list, and BuildHeaders still takes them into
  // the snapshot.
  try {
    m_headerMgr->CreateInstance(L"FILE_DESCRIPTION");
    m_headerMgr->CreateInstance(L"FILE_NAME");
    Instance* schema = m_headerMgr->CreateInstance(L"FILE_SCHEMA");
    AddSchemaIdentifier(*schema, s_schemaNames[m_scm]);
  } catch (...) {
    // A new model without a complete header is still usable; the writer fills in what is missing.
  }
}

STPHelper::STPHelper(int scm, STPHelperIF* listener, UTIL::DocUndoMgr* undoMgr, UTIL::ProgressBarIF1* progress) {
  // Must come before Imp is made: its instance managers fetch their facade with GetReg while they
  // are constructed, and GetReg asserts that Fill has run.
  RegFacadeManager::Fill();
  m_imp = std::make_unique<Imp>(this, scm, listener, undoMgr, progress);
}

// The implementation goes first; the twin is released after it by the base.
STPHelper::~STPHelper() { m_imp.reset(); }

// The caller owns the returned document. The schema id is needed to construct it, so the header is
// looked at first; if Read throws, the unique_ptr deletes the document.
STPHelper* STPHelper::Open(const CString& fileName, STPHelperIF* listener, UTIL::DocUndoMgr* undoMgr,
                           UTIL::ProgressBarIF1* progress) {
  const CString value = HeaderInfo(fileName).GetValue(L"FILE_SCHEMA");
  const int scm = SchemaIdOfFileSchema(value);
  if (scm < 0) {
    CString text;
    text.Format(L"FILE_SCHEMA[%s] not supported.", value);
    throw text;
  }
  auto document = std::make_unique<STPHelper>(scm, listener, undoMgr, progress);
  document->Read(fileName);
  return document.release();
}

STPHelper* STPHelper::CreateNew(int scm, STPHelperIF* listener, UTIL::DocUndoMgr* undoMgr,
                                UTIL::ProgressBarIF1* progress) {
  auto document = std::make_unique<STPHelper>(scm, listener, undoMgr, progress);
  // The empty name sends a new model down the same path as a file, without the file checks and
  // with a default header.
  document->Read(CString());
  return document.release();
}

void STPHelper::Read(const CString& fileName) {
  Imp& imp = *m_imp;
  imp.SetMessage(L"Read step file start");
  imp.SetPos(0.0);
  imp.CheckFile(fileName);
  // Constructing the STEPfile does the reading: data instances land in the data manager's list,
  // header instances in the file's own, and progress and cancel come back through imp.
  imp.m_file = std::make_unique<STEPfile>(&imp, &RegFacadeManager::GetReg(kSchemaHeader)->GetRegistry(),
                                          RegFacadeManager::GetReg(imp.m_currentMgr->GetSchema())->GetRegistry(),
                                          imp.m_dataMgr->GetSdaiInstMgr(), PLATFORM::ToNativePath(fileName), false);
  // A read stopped by Cancel makes no model of the part read.
  if (imp.m_readCancelled) throw ReadCancelled();
  if (!fileName.IsEmpty()) imp.CheckReadResult(fileName);
  // From here the header manager works on the file's list, which both ReadInstances and
  // BuildHeaders below depend on.
  imp.m_headerMgr->ReplaceSdaiInstMgr(imp.m_file->HeaderInstances());
  {
    HeaderCurrent current(imp);
    // Has to precede BuildHeaders: default instances made there are wrapped as they are created,
    // and a later ReadInstances would wrap them a second time.
    imp.m_headerMgr->ReadInstances();
    imp.BuildHeaders();
  }
  imp.m_dataMgr->ReadInstances();
  imp.SetPos(0.0);
  imp.SetMessage(CString());
}

// Splits the detail at line breaks, trims each piece and drops the blank ones. For "a", an empty
// line and " b " the reasons become "a" and "b" on two lines; an empty detail leaves none, and the
// stock sentence is used.
CString WriteFailureText(const CString& fileName, const CString& detail) {
  // The writer's reasons, each on a line of its own (as the writer gives them) below the sentence of what failed.
  CString reasons;
  int from = 0;
  while (from <= detail.GetLength()) {
    int end = detail.Find(L'\n', from);
    if (end < 0) end = detail.GetLength();
    CString line = detail.Mid(from, end - from);
    from = end + 1;
    line.Trim();
    if (!line.IsEmpty()) reasons += L"\n" + line;
  }
  if (reasons.IsEmpty()) reasons = L" The writer gave no reason.";
  return L"The model was not written to \"" + fileName + L"\":" + reasons;
}

void STPHelper::Write(const wchar_t* fileName, bool validation) {
  Imp& imp = *m_imp;
  GE3D_ASSERT(imp.m_file);
  const Severity severity =
      imp.m_file->WriteExchangeFile(PLATFORM::ToNativePath(CString(fileName)), validation ? 1 : 0, 1, 1);
  // A severity below SEVERITY_USERMSG counts as a failed write.
  if (severity < SEVERITY_USERMSG) throw WriteFailureText(fileName, CString(imp.m_file->Error().DetailMsg()));
}

std::vector<Header*> STPHelper::GetHeaders() const {
  std::vector<Header*> headers;
  for (const auto& header : m_imp->m_headers) headers.push_back(header.get());
  return headers;
}

// Lists the entity types of the current manager's schema, whether or not the model has instances
// of them.
std::vector<Entity*> STPHelper::GetEntities() const {
  std::vector<Entity*> entities;
  for (const auto& entry : RegFacadeManager::GetReg(m_imp->m_currentMgr->GetSchema())->Entities()) {
    entities.push_back(entry.second.get());
  }
  return entities;
}

// Meant for types that occur at most once, subtypes included. No live instance gives null; two or
// more fail the assertion.
Instance* STPHelper::GetInstance(const CString& typeName) const {
  const std::vector<Instance*> instances = m_imp->m_currentMgr->FindInstances(typeName, true);
  GE3D_ASSERT_AT(instances.size() == 1 || instances.empty(), L"Instances.size() == 1 || Instances.size() == 0", L"",
                 L"GetInstance");
  if (instances.empty() || instances.front()->IsDeleted()) return nullptr;
  return instances.front();
}

Instance* STPHelper::CreateInstance(const CString& entityName) {
  return m_imp->m_currentMgr->CreateInstance(entityName);
}

// The vector is the function's own copy, so the loop is unaffected by what Delete does to the list
// the caller took it from.
void STPHelper::DeleteInstances(std::vector<Instance*> instances) {
  for (Instance* instance : instances) instance->Delete();
}

STPInstMgr* STPHelper::GetInstMgr() const { return m_imp->m_currentMgr; }
STPInstMgr* STPHelper::GetDataInstMgr() const { return m_imp->m_dataMgr.get(); }

const SDAI::IssueList& STPHelper::GetReadIssues() const { return m_imp->m_readIssues; }

int STPHelper::GetReadSeverity() const { return m_imp->m_readIssues.Worst(); }

std::vector<CString> STPHelper::GetReadMessages() const {
  std::vector<CString> lines;
  const SDAI::IssueList& issues = m_imp->m_readIssues;
  // The problems of the file as a whole (a file cut off, a section out of place) come first: they explain the
  // problems of single instances that follow from them.
  std::vector<const SDAI::ReadIssue*> ordered;
  for (const SDAI::ReadIssue& issue : issues.Items()) ordered.push_back(&issue);
  // The partition is stable, so both groups keep the order in which the problems were recorded.
  std::stable_partition(ordered.begin(), ordered.end(), [](const SDAI::ReadIssue* issue) {
    return issue->id == 0 && issue->headerEntity.empty() && issue->severity <= SDAI::IssueSeverity::kInputError;
  });
  for (const SDAI::ReadIssue* pointer : ordered) {
    const SDAI::ReadIssue& issue = *pointer;
    CString where;
    if (issue.line != 0) where.Format(L"Line %I64u", static_cast<unsigned long long>(issue.line));
    if (issue.id != 0)
      where.AppendFormat(where.IsEmpty() ? L"#%I64u" : L", #%I64u", static_cast<unsigned long long>(issue.id));
    if (!issue.headerEntity.empty()) {
      if (!where.IsEmpty()) where += L", ";
      where += CString(issue.headerEntity);
    }
    if (!where.IsEmpty()) where += L": ";
    lines.push_back(where + CString(issue.message));
  }
  // Count can exceed the number of stored items. With 1200 counted and 1000 stored, the closing
  // line speaks of 200 more problems.
  if (issues.Count() > issues.Items().size()) {
    CString more;
    more.Format(L"... and %I64u more problems",
                static_cast<unsigned long long>(issues.Count() - issues.Items().size()));
    lines.push_back(more);
  }
  return lines;
}

int STPHelper::GetSchema() const { return m_imp->m_scm; }
STPHelperIF* STPHelper::GetListener() const { return m_imp->m_listener; }
UTIL::DocUndoMgr* STPHelper::GetUndoMgr() const { return m_imp->m_undoMgr; }

// Searches the data instances even while the header manager is current, and may return an instance
// that is marked deleted.
Instance* STPHelper::FindInstanceById(std::int64_t id) const { return m_imp->m_dataMgr->FindInstanceById(id); }

Instance* STPHelper::FindInstance(const SDAI_Application_instance* instance) const {
  return m_imp->m_dataMgr->FindInstance(instance);
}

LibComServer::ComTwinA* STPHelper::ComGetComObject() { return ComGetOrCreateTwin(); }

// Reaches the header manager without making it current.
STPInstMgr* GetHeaderInstMgr(const STPHelper& model) { return model.GetImp()->m_headerMgr.get(); }

}  // namespace STPIF
