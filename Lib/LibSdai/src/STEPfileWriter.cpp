// Writing an exchange file: the header with its standard entities first, the data instances in blocks formatted
// on several threads, and the outputs the text goes to (a stream, a string, a file replaced atomically).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <mutex>
#include <ostream>
#include <thread>

#include "InstanceWriter.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/TextConv.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/NameHash.h"
#include "LibSdai/Registry.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "LibSdai/STEPfile.h"
#include "STEPfileShared.h"
#include "ValueCodec.h"

using SDAI::IssueList;
namespace IssueSeverity = SDAI::IssueSeverity;

namespace {

bool IsEntity(const SDAI_Application_instance* inst, const char* name) {
  return inst->eDesc != nullptr && SDAI::EqualsNoCase(inst->eDesc->Name(), name);
}

std::string TimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return buf;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Quoted(const std::string& text) {
  std::string out;
  SDAI::WriteStringValue(out, "'" + text + "'");
  return out;
}

// The attributes a file written under a name gets from the writer whatever the model holds: the file's own name
// and the time of the write.
bool IsStamped(const std::string& entity, const std::string& attribute) {
  return entity == "FILE_NAME" && (attribute == "name" || attribute == "time_stamp");
}

// The text written for an unset attribute of a standard header entity.
std::string HeaderDefault(const std::string& entity, const std::string& attribute, const std::string& fileName,
                          const std::string& schemaName) {
  if (entity == "FILE_DESCRIPTION") {
    if (attribute == "description") return "('')";
    if (attribute == "implementation_level") return "'2;1'";
  } else if (entity == "FILE_NAME") {
    if (attribute == "name") return Quoted(BaseName(fileName));
    if (attribute == "time_stamp") return Quoted(TimeStamp());
    if (attribute == "author" || attribute == "organization") return "('')";
    if (attribute == "preprocessor_version" || attribute == "originating_system") return "'Kestrel'";
    if (attribute == "authorization") return "''";
  } else if (entity == "FILE_SCHEMA") {
    if (attribute == "schema_identifiers") return "(" + Quoted(schemaName) + ")";
  }
  return "$";
}

}  // namespace

// Where written text goes: appended in order, or, when the output can, written at offsets by several threads.
class STEPfile::Output {
 public:
  virtual ~Output() = default;
  virtual bool Append(std::string_view bytes) = 0;
  virtual bool Positional() const { return false; }
  // Safe to call from several threads for ranges that do not overlap.
  virtual bool WriteAt(std::uint64_t offset, std::string_view bytes) {
    (void)offset;
    (void)bytes;
    return false;
  }
};

class STEPfile::Writer {
 public:
  // stamp: the FILE_NAME's name and time stamp are the target's base name and the time of the write, whatever
  // the model's header holds (a file written under a name); otherwise they are written as the model holds them.
  Writer(STEPfile& file, const std::string& targetName, bool validate, bool stamp = false)
      : m_file(file), m_targetName(targetName), m_validate(validate), m_stamp(stamp) {}

  Severity Run(Output& out, IssueList& issues) {
    const std::string& eol = m_file.m_lineEnd;
    std::string head = "ISO-10303-21;" + eol + "HEADER;" + eol;
    WriteHeader(head, eol);
    head += "ENDSEC;" + eol + "DATA;" + eol;
    bool failed = !out.Append(head);

    // The data section in blocks of instances, formatted on every thread. An output that takes offsets is written
    // by the threads themselves, each block as soon as the sizes of the blocks before it are known; otherwise
    // this thread writes the blocks in order. Formatting runs at most a ring of blocks ahead, so that little
    // text is held at once.
    const InstMgr& list = m_file.m_instances;
    const auto all = list.Instances();
    const auto& opaque = list.OpaqueInstances();
    const std::size_t blocks = (all.size() + kBlockInstances - 1) / kBlockInstances + 1;
    struct BlockStats {
      SDAI::WriteState state;
      IssueList issues{kShownInvalid};
      std::size_t invalid = 0;
    };
    std::vector<BlockStats> stats(blocks);
    const unsigned threads =
        all.size() < SDAI::kParallelInstances
            ? 0
            : static_cast<unsigned>(std::min<std::size_t>({std::thread::hardware_concurrency(), 16, blocks - 1}));
    const bool positional = threads > 0 && out.Positional();
    const std::size_t ring = std::max<std::size_t>(2, 2 * static_cast<std::size_t>(threads));
    std::vector<std::string> slots(ring);
    // Room for a block of average instances up front: growing text copies it, and fresh pages are dear.
    if (threads > 0) {
      for (std::string& slot : slots) slot.reserve(kBlockInstances * 96);
    }
    std::vector<std::size_t> slotFor(ring);  // the block a slot may take next
    for (std::size_t i = 0; i < ring; ++i) slotFor[i] = i;
    std::vector<std::size_t> sizes(blocks, 0);
    std::vector<std::uint8_t> formatted(blocks, 0);
    std::vector<std::uint64_t> offsets(blocks + 1, 0);
    offsets[0] = head.size();
    std::size_t placed = 0;    // blocks whose offsets are known
    std::size_t finished = 0;  // blocks written
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stop{failed};
    std::exception_ptr error;

    auto format = [&](std::size_t k, std::string& text) {
      text.clear();
      BlockStats& b = stats[k];
      // Block k holds the listed instances [begin, end) and the unknown ones placed among them; the last block
      // holds the unknown ones placed after every listed instance.
      const std::size_t begin = std::min(k * kBlockInstances, all.size());
      const std::size_t end = k + 1 == blocks ? all.size() + 1 : std::min(begin + kBlockInstances, all.size());
      auto o = std::lower_bound(opaque.begin(), opaque.end(), begin,
                                [](const auto& entry, std::size_t pos) { return entry.first < pos; });
      for (std::size_t i = begin; i < end; ++i) {
        for (; o != opaque.end() && o->first == i; ++o)
          WriteOne(*o->second, text, b.state, b.issues, b.invalid, list, eol);
        if (i < all.size()) WriteOne(*all[i], text, b.state, b.issues, b.invalid, list, eol);
      }
    };
    // Under the lock: block k is formatted; the offsets of the blocks whose predecessors are all formatted follow.
    auto markFormatted = [&](std::size_t k, std::size_t size) {
      sizes[k] = size;
      formatted[k] = 1;
      while (placed < blocks && formatted[placed]) {
        offsets[placed + 1] = offsets[placed] + sizes[placed];
        ++placed;
      }
    };
    auto worker = [&] {
      try {
        for (;;) {
          const std::size_t k = next.fetch_add(1);
          if (k >= blocks) return;
          std::string& text = slots[k % ring];
          {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return stop.load() || slotFor[k % ring] == k; });
            if (stop.load()) return;
          }
          format(k, text);
          {
            std::unique_lock<std::mutex> lock(mutex);
            markFormatted(k, text.size());
            changed.notify_all();
            if (!positional) continue;  // this thread's writer takes it from here
            changed.wait(lock, [&] { return stop.load() || placed > k; });
            if (stop.load()) return;
          }
          const bool ok = text.empty() || out.WriteAt(offsets[k], text);
          {
            std::lock_guard<std::mutex> lock(mutex);
            if (!ok) stop.store(true);
            slotFor[k % ring] = k + ring;
            ++finished;
          }
          changed.notify_all();
        }
      } catch (...) {
        std::lock_guard<std::mutex> lock(mutex);
        if (!error) error = std::current_exception();
        stop.store(true);
        changed.notify_all();
      }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(worker);
    if (positional) {
      std::unique_lock<std::mutex> lock(mutex);
      changed.wait(lock, [&] { return stop.load() || finished == blocks; });
      failed = failed || finished != blocks;
    } else {
      for (std::size_t k = 0; k < blocks && !stop.load(); ++k) {
        std::string& text = slots[k % ring];
        if (threads == 0) {
          // A small model: format each block here, just before writing it.
          format(k, text);
          markFormatted(k, text.size());
        } else {
          std::unique_lock<std::mutex> lock(mutex);
          changed.wait(lock, [&] { return stop.load() || formatted[k]; });
          if (stop.load()) break;
        }
        const bool ok = text.empty() || out.Append(text);
        std::lock_guard<std::mutex> lock(mutex);
        if (!ok) {
          failed = true;
          stop.store(true);
        }
        slotFor[k % ring] = k + ring;
        ++finished;
        changed.notify_all();
      }
      failed = failed || finished != blocks;
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      stop.store(true);
    }
    changed.notify_all();
    for (std::thread& t : pool) t.join();
    if (error) std::rethrow_exception(error);

    const std::string tail = "ENDSEC;" + eol + "END-ISO-10303-21;" + eol;
    if (!failed) failed = positional ? !out.WriteAt(offsets[blocks], tail) : !out.Append(tail);

    for (BlockStats& b : stats) {
      m_state.cutReferences += b.state.cutReferences;
      m_state.nonFinite += b.state.nonFinite;
      m_invalid += b.invalid;
      issues.Append(b.issues);
    }
    if (m_state.cutReferences != 0) {
      issues.Add(IssueSeverity::kNote, 0, 0,
                 std::to_string(m_state.cutReferences) +
                     " references to deleted instances were cut: written as unset, or left out of their lists");
    }
    if (m_state.nonFinite != 0) {
      issues.Add(IssueSeverity::kNote, 0, 0,
                 std::to_string(m_state.nonFinite) + " real values that are not finite numbers were written as unset");
    }
    if (m_invalid > kShownInvalid) {
      issues.Add(IssueSeverity::kIncomplete, 0, 0,
                 std::to_string(m_invalid) + " attributes keep the file from being valid in all");
    }
    if (failed) return SEVERITY_EXIT;
    return static_cast<Severity>(std::min<int>(issues.Worst(), SEVERITY_NULL));
  }

 private:
  static constexpr std::size_t kBlockInstances = 4096;
  static constexpr std::size_t kShownInvalid = 50;

  void WriteOne(const SDAI_Application_instance& inst, std::string& out, SDAI::WriteState& state, IssueList& issues,
                std::size_t& invalid, const InstMgr& list, const std::string& eol) const {
    if (inst.IsDeleted()) return;
    if (m_validate) Validate(inst, issues, invalid);
    SDAI::WriteInstance(out, inst, &state, &list);
    out += eol;
  }

  static void Validate(const SDAI_Application_instance& inst, IssueList& issues, std::size_t& invalid) {
    if (inst.IsOpaque()) return;
    for (const STEPattribute& a : inst.attributes) {
      const std::string problem = SDAI::AttributeProblem(a);
      if (problem.empty()) continue;
      if (++invalid <= kShownInvalid) {
        issues.Add(IssueSeverity::kIncomplete, static_cast<std::uint64_t>(inst.StepFileId()), 0,
                   inst.EntityName() + " attribute '" + a.getADesc()->Name() + "' " + problem);
      }
    }
  }

  void WriteHeader(std::string& buf, const std::string& eol) {
    InstMgr* header = m_file.m_header.get();
    std::vector<const SDAI_Application_instance*> rest;
    const char* const standard[] = {"FILE_DESCRIPTION", "FILE_NAME", "FILE_SCHEMA"};
    std::vector<const SDAI_Application_instance*> found(3, nullptr);
    std::vector<const SDAI_Application_instance*> all;
    for (const SDAI_Application_instance* inst : header->Instances()) all.push_back(inst);
    for (const auto& entry : header->OpaqueInstances()) all.push_back(entry.second);
    for (const SDAI_Application_instance* inst : all) {
      if (inst->IsDeleted()) continue;
      bool isStandard = false;
      for (int k = 0; k < 3; ++k) {
        if (found[k] == nullptr && IsEntity(inst, standard[k])) {
          found[k] = inst;
          isStandard = true;
        }
      }
      if (!isStandard) rest.push_back(inst);
    }
    const auto& schemas = m_file.m_registry.Schemas();
    const std::string schemaName = schemas.empty() ? std::string() : schemas.front()->Name();
    for (int k = 0; k < 3; ++k) {
      const std::string entity = standard[k];
      buf += entity;
      buf.push_back('(');
      if (found[k] != nullptr) {
        bool first = true;
        for (const STEPattribute& a : found[k]->attributes) {
          if (!first) buf.push_back(',');
          first = false;
          if (m_stamp && IsStamped(entity, a.getADesc()->Name())) {
            buf += HeaderDefault(entity, a.getADesc()->Name(), m_targetName, schemaName);
          } else if (a.is_null() && !a.IsDerived()) {
            // No value of the writer's own stands for an attribute the header may leave unset.
            buf += SDAI::HeaderValueMayStayUnset(entity, a.getADesc()->Name())
                       ? std::string("$")
                       : HeaderDefault(entity, a.getADesc()->Name(), m_targetName, schemaName);
          } else {
            std::string value;
            a.STEPwrite(value);
            buf += value;
          }
        }
      } else {
        const EntityDescriptor* desc = m_file.m_headerRegistry->FindEntity(entity);
        bool first = true;
        if (desc != nullptr) {
          for (const AttrDescriptor* a : desc->Part21Attrs()) {
            if (!first) buf.push_back(',');
            first = false;
            buf += HeaderDefault(entity, a->Name(), m_targetName, schemaName);
          }
        }
      }
      buf += ");" + eol;
    }
    for (const SDAI_Application_instance* inst : rest) {
      SDAI::WriteHeaderInstance(buf, *inst, nullptr);
      buf += eol;
    }
  }

  STEPfile& m_file;
  std::string m_targetName;
  bool m_validate;
  bool m_stamp = false;
  SDAI::WriteState m_state;
  std::size_t m_invalid = 0;
};

namespace {

class StreamOutput : public STEPfile::Output {
 public:
  explicit StreamOutput(std::ostream& out) : m_out(out) {}
  bool Append(std::string_view bytes) override {
    m_out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(m_out);
  }

 private:
  std::ostream& m_out;
};

class StringOutput : public STEPfile::Output {
 public:
  explicit StringOutput(std::string& out) : m_out(out) {}
  bool Append(std::string_view bytes) override {
    m_out.append(bytes);
    return true;
  }

 private:
  std::string& m_out;
};

// The temporary file of an atomic writer, written at offsets through a descriptor of its own (the writer's
// fsync on commit covers what is written through any descriptor of the file).
class FileOutput : public STEPfile::Output {
 public:
  explicit FileOutput(PLATFORM::AtomicFileWriter& writer) : m_writer(writer) {
    m_fd = ::open(PLATFORM::ToNativePath(writer.TempPath()).c_str(), O_WRONLY | O_CLOEXEC);
  }
  ~FileOutput() override {
    if (m_fd >= 0) ::close(m_fd);
  }
  bool Append(std::string_view bytes) override {
    if (m_fd < 0) {
      m_writer.Write(bytes);
      return true;
    }
    const bool ok = WriteAt(m_end, bytes);
    m_end += bytes.size();
    return ok;
  }
  bool Positional() const override { return m_fd >= 0; }
  bool WriteAt(std::uint64_t offset, std::string_view bytes) override {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
      const ssize_t n = ::pwrite(m_fd, p, left, static_cast<off_t>(offset));
      if (n < 0) {
        if (errno == EINTR) continue;
        Fail(errno);
        return false;
      }
      p += n;
      left -= static_cast<std::size_t>(n);
      offset += static_cast<std::uint64_t>(n);
    }
    return true;
  }
  // Closes the descriptor; false (with the cause) when that fails.
  bool Close() {
    if (m_fd >= 0 && ::close(m_fd) != 0) Fail(errno);
    m_fd = -1;
    return m_error.empty();
  }
  std::string Error() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_error;
  }

 private:
  void Fail(int err) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_error.empty()) m_error = std::strerror(err);
  }

  PLATFORM::AtomicFileWriter& m_writer;
  int m_fd = -1;
  std::uint64_t m_end = 0;
  mutable std::mutex m_mutex;
  std::string m_error;
};

}  // namespace

Severity STEPfile::WriteExchangeFile(std::ostream& out, int validate, int clearError, int writeComments) {
  (void)writeComments;
  if (clearError) m_error.ClearErrorMsg();
  m_issues.Clear();
  Writer writer(*this, m_fileName, validate != 0);
  StreamOutput output(out);
  Severity s = writer.Run(output, m_issues);
  out.flush();
  if (auto* file = dynamic_cast<std::ofstream*>(&out)) {
    // Some errors of a file (a full disk, a lost network share) show only when it is closed.
    if (file->is_open()) file->close();
  }
  if (!out) {
    m_issues.Add(IssueSeverity::kFatal, 0, 0, "The exchange file could not be written completely");
    s = SEVERITY_EXIT;
  }
  m_error.severity(s);
  SDAI::Summarize(m_issues, m_error, "Writing");
  return m_error.severity();
}

Severity STEPfile::WriteExchangeText(std::string& out, int validate) {
  m_error.ClearErrorMsg();
  m_issues.Clear();
  out.clear();
  Writer writer(*this, m_fileName, validate != 0);
  StringOutput output(out);
  const Severity s = writer.Run(output, m_issues);
  m_error.severity(s);
  SDAI::Summarize(m_issues, m_error, "Writing");
  return m_error.severity();
}

Severity STEPfile::WriteExchangeFile(const std::string& fileName, int validate, int clearError, int writeComments) {
  (void)writeComments;
  if (clearError) m_error.ClearErrorMsg();
  m_issues.Clear();
  const CString target(PLATFORM::Utf8ToWide(fileName).c_str());
  Severity s = SEVERITY_NULL;
  try {
    PLATFORM::AtomicFileWriter file(target);
    Writer writer(*this, fileName, validate != 0, true);
    FileOutput output(file);
    s = writer.Run(output, m_issues);
    if (!output.Close() || s == SEVERITY_EXIT) {
      m_issues.Add(IssueSeverity::kFatal, 0, 0,
                   "Cannot write " + fileName + (output.Error().empty() ? std::string() : ": " + output.Error()));
      s = SEVERITY_EXIT;
    } else if (s >= SEVERITY_USERMSG) {
      file.Commit();
    }
    if (s < SEVERITY_USERMSG)
      m_issues.Add(IssueSeverity::kIncomplete, 0, 0, "The file " + fileName + " is left as it was");
  } catch (const PLATFORM::PlatformError& e) {
    m_issues.Add(IssueSeverity::kFatal, 0, 0, e.what());
    s = SEVERITY_EXIT;
  }
  m_error.severity(static_cast<Severity>(std::min<int>(s, m_issues.Worst())));
  SDAI::Summarize(m_issues, m_error, "Writing " + fileName);
  return m_error.severity();
}
