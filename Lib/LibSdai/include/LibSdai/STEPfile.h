// An ISO 10303-21 exchange file: reading it into an instance list (header instances into a list of its own),
// with progress, messages and a cancel query through a callback, and writing the model back.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "LibSdai/ErrorDescriptor.h"
#include "LibSdai/ReadIssue.h"
#include "LibSdai/ReadOptions.h"

class InstMgr;
class Registry;

namespace SDAI {
class InputFile;
}

// What a file object tells its user while it reads. Called only on the thread that built the file object.
class STEPfileIF {
 public:
  virtual void Progress(double fraction) = 0;  // 0 .. 1
  virtual void Message(std::string text) = 0;
  virtual bool IsCancel() = 0;  // true stops the read; what was read so far is kept
  virtual void Done() = 0;      // the read has ended

 protected:
  ~STEPfileIF() = default;
};

class STEPfile {
 public:
  // With a non-empty name the whole file is read while the object is built, into instances (data) and into a
  // header list of the object's own; with an empty name nothing is read. The registries are only read: the
  // header one may be null (the file object then uses the header schema of the library). Failures do not throw:
  // Error() and Issues() tell what happened.
  STEPfile(STEPfileIF* callback, Registry* headerRegistry, Registry& registry, InstMgr& instances,
           const std::string& fileName = std::string(), bool strict = true);
  ~STEPfile();
  STEPfile(const STEPfile&) = delete;
  STEPfile& operator=(const STEPfile&) = delete;

  // How the DATA section is read (chunks and threads); takes effect for the next read.
  void SetReadOptions(const SDAI::ReadOptions& options) { m_readOptions = options; }
  // Reads a file, or bytes held in memory, into the instance lists. Returns the worst severity met.
  Severity ReadExchangeFile(const std::string& fileName);
  Severity ReadExchangeBytes(std::string_view bytes, const std::string& name = std::string());

  InstMgr* HeaderInstances() { return m_header.get(); }
  InstMgr& Instances() { return m_instances; }
  const std::string& FileName() const { return m_fileName; }

  // The worst severity of the last read or write, a short user message and the detail: one line per problem,
  // with its line and instance id.
  ErrorDescriptor& Error() { return m_error; }
  // The problems of the last read or write, each with severity, instance id and line.
  const SDAI::IssueList& Issues() const { return m_issues; }
  // Whether the last read met a DATA section.
  bool DataSectionFound() const { return m_dataFound; }

  // Where the time of the last read went, and the memory of the model it made.
  struct ReadStats {
    std::size_t bytes = 0;
    double dataMs = 0;     // the DATA section: scanning and typed instances, on every thread
    double mergeMs = 0;    // instances into the list and the index by id
    double resolveMs = 0;  // references from ids to instances
    std::size_t modelBytes = 0;
  };
  const ReadStats& Stats() const { return m_stats; }

  // Line end of written files: "\r\n" (the default) or "\n".
  void SetLineEnd(std::string_view lineEnd) { m_lineEnd = std::string(lineEnd); }
  // Writes the model: header (FILE_DESCRIPTION, FILE_NAME, FILE_SCHEMA first), the data instances without the
  // ones with the deletion mark, with their ids. A reference to a left-out instance is written "$" (an element of
  // an aggregate is left out) and counted in Error(). With validate, unset attributes that are not optional make
  // the result SEVERITY_INCOMPLETE. A failed write of the stream gives SEVERITY_EXIT. Returns the severity.
  Severity WriteExchangeFile(std::ostream& out, int validate = 1, int clearError = 1, int writeComments = 1);
  // Writes the file through a temporary file beside it that replaces it only when the whole content is on disk
  // and the severity is at least SEVERITY_USERMSG; otherwise the file is left as it was. The FILE_NAME written
  // names the file (its base name) and the time of the write (UTC); the rest of the header is the model's.
  Severity WriteExchangeFile(const std::string& fileName, int validate = 1, int clearError = 1, int writeComments = 1);
  // Writes the exchange-file text into a string.
  Severity WriteExchangeText(std::string& out, int validate = 1);

 private:
  class Writer;

 public:
  class Output;

 private:
  // A read in its phases, in this order.
  struct ReadPass;
  Severity Read(SDAI::InputFile& file);
  bool ReadHeader(ReadPass& pass);
  void ReadSections(ReadPass& pass);
  void MergeInstances(ReadPass& pass);
  void ResolveReferences(ReadPass& pass);
  void ReportUnknownEntities(ReadPass& pass);
  void HandOver(ReadPass& pass);
  void Finish(Severity worst);

  STEPfileIF* m_callback;
  Registry* m_headerRegistry;
  Registry& m_registry;
  InstMgr& m_instances;
  std::unique_ptr<InstMgr> m_header;
  std::string m_fileName;
  bool m_strict;
  SDAI::ReadOptions m_readOptions;
  ErrorDescriptor m_error;
  SDAI::IssueList m_issues;
  std::string m_lineEnd = "\r\n";
  ReadStats m_stats;
  bool m_dataFound = false;
};
