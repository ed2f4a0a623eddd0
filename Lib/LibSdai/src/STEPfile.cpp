// An ISO 10303-21 exchange file: reading it into instance lists and writing the model back.
#include "LibSdai/STEPfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <fstream>
#include <mutex>
#include <thread>
#include <ostream>

#include "InstanceBinder.h"
#include "InstanceWriter.h"
#include "LibPlatform/Environment.h"
#include "LibPlatform/Files.h"
#include "LibPlatform/PlatformError.h"
#include "LibPlatform/TextConv.h"
#include "LibSdai/InputFile.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/NameHash.h"
#include "LibSdai/P21Scanner.h"
#include "LibSdai/Registry.h"
#include "LibSdai/SchemaInit.h"
#include "ModelStore.h"
#include "ParallelFor.h"
#include "ValueCodec.h"

namespace SDAI {
namespace {

// Below this many instances a model is merged, resolved and written on the calling thread alone.
constexpr std::size_t kParallelInstances = 50000;

double MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Problems met while reading or writing, kept with their severities.
constexpr std::size_t kKeptIssues = 200;

std::string IssueLine(const ReadIssue& issue) {
  std::string line;
  if (issue.line != 0) line += std::string("Line ") + std::to_string(issue.line);
  if (issue.id != 0) line += (line.empty() ? "#" : ", #") + std::to_string(issue.id);
  if (!line.empty()) line += ": ";
  return line + issue.message;
}

void Summarize(const IssueList& issues, ErrorDescriptor& error, const std::string& what) {
  error.severity(static_cast<Severity>(std::min<int>(issues.Worst(), error.severity())));
  if (issues.Empty()) return;
  std::string detail;
  for (const ReadIssue& issue : issues.Items()) detail += IssueLine(issue) + "\n";
  if (issues.Count() > issues.Items().size()) {
    detail += std::string("... and ") + std::to_string(issues.Count() - issues.Items().size()) + " more problems\n";
  }
  error.AppendToDetailMsg(detail);
  if (error.UserMsg().empty()) {
    error.UserMsg(what + std::string(": ") + std::to_string(issues.Count()) + (issues.Count() == 1 ? " problem" : " problems") +
                  "; the first: " + IssueLine(issues.Items().front()));
  }
}

}  // namespace
}  // namespace SDAI

using SDAI::IssueList;
namespace IssueSeverity = SDAI::IssueSeverity;

STEPfile::STEPfile(STEPfileIF* callback, Registry* headerRegistry, Registry& registry, InstMgr& instances,
                   const std::string& fileName, bool strict)
    : m_callback(callback),
      m_headerRegistry(headerRegistry),
      m_registry(registry),
      m_instances(instances),
      m_header(std::make_unique<InstMgr>(0)),
      m_fileName(fileName),
      m_strict(strict),
      m_issues(SDAI::kKeptIssues) {
  if (m_headerRegistry == nullptr) {
    // The library's own header registry, made once: registries are only read while files are read and written.
    static Registry header(HeaderSchemaInit);
    m_headerRegistry = &header;
  }
  if (!fileName.empty()) ReadExchangeFile(fileName);
}

STEPfile::~STEPfile() = default;

Severity STEPfile::ReadExchangeFile(const std::string& fileName) {
  m_fileName = fileName;
  m_issues.Clear();
  m_error.ClearErrorMsg();
  m_dataFound = false;
  std::string error;
  std::unique_ptr<SDAI::InputFile> file = SDAI::InputFile::Open(fileName, error);
  if (!file) {
    m_issues.Add(IssueSeverity::kFatal, 0, 0, error);
    Finish(SEVERITY_EXIT);
    return m_error.severity();
  }
  return Read(*file);
}

Severity STEPfile::ReadExchangeBytes(std::string_view bytes, const std::string& name) {
  m_fileName = name;
  m_issues.Clear();
  m_error.ClearErrorMsg();
  m_dataFound = false;
  std::unique_ptr<SDAI::InputFile> file = SDAI::InputFile::Borrow(bytes);
  return Read(*file);
}

void STEPfile::Finish(Severity worst) {
  m_issues.SortByLine();
  m_error.severity(worst);
  SDAI::Summarize(m_issues, m_error, m_fileName.empty() ? std::string("Reading") : "Reading " + m_fileName);
  if (m_callback != nullptr) {
    if (!m_error.UserMsg().empty()) m_callback->Message(m_error.UserMsg());
    m_callback->Done();
  }
}

namespace {

// Moves the instances read by the binders into the list, in file order, indexing them by id; a second instance
// with an id already taken is left out (the first one wins). Returns the binders' instances that were kept
// (null where one was left out), for resolving their references.
struct Merged {
  SDAI::InstanceBinder* binder;
  std::uint64_t lineBase;
};

void MergeInto(InstMgr& list, std::vector<Merged>& parts, IssueList& issues) {
  std::size_t total = 0;
  for (const Merged& m : parts) total += m.binder->m_instances.size() + m.binder->m_opaque.size();
  list.Reserve(total);
  list.Index().Reserve(total);
  for (Merged& m : parts) {
    SDAI::InstanceBinder& b = *m.binder;
    auto take = [&](SDAI_Application_instance*& inst, std::int64_t id, std::uint32_t line, bool opaque) {
      SDAI_Application_instance* holder = list.Index().Insert(id, inst);
      if (holder != inst) {
        issues.Add(IssueSeverity::kWarning, static_cast<std::uint64_t>(id), line + m.lineBase,
                   std::string("The id #") + std::to_string(id) + " is given twice; the first instance with it is kept, this " +
                       inst->EntityName() + " is left out");
        delete inst;
        inst = nullptr;
        return;
      }
      list.NoteId(id);
      if (opaque) list.AppendReadOpaque(inst);
      else list.AppendRead(inst);
    };
    std::size_t o = 0;
    for (std::size_t i = 0; i < b.m_instances.size(); ++i) {
      while (o < b.m_opaque.size() && b.m_opaque[o].position == i) {
        take(b.m_opaque[o].instance, b.m_opaque[o].id, b.m_opaque[o].line, true);
        ++o;
      }
      take(b.m_instances[i], b.m_ids[i], b.m_lines[i], false);
    }
    for (; o < b.m_opaque.size(); ++o) take(b.m_opaque[o].instance, b.m_opaque[o].id, b.m_opaque[o].line, true);
  }
}

// Calls fn(id, instance, line, opaque, j) for the instances of a binder in file order, j counting from 0.
template <class Fn>
void ForEachInOrder(SDAI::InstanceBinder& b, Fn fn) {
  std::size_t o = 0;
  std::uint32_t j = 0;
  for (std::size_t i = 0; i < b.m_instances.size(); ++i) {
    for (; o < b.m_opaque.size() && b.m_opaque[o].position == i; ++o) {
      fn(b.m_opaque[o].id, b.m_opaque[o].instance, b.m_opaque[o].line, true, j++);
    }
    fn(b.m_ids[i], b.m_instances[i], b.m_lines[i], false, j++);
  }
  for (; o < b.m_opaque.size(); ++o) fn(b.m_opaque[o].id, b.m_opaque[o].instance, b.m_opaque[o].line, true, j++);
}

// The same as MergeInto, on every thread, for the usual case: an empty list and ids that fit a table indexed by
// id. The first instance of an id wins as in file order: the smallest (chunk, position) key of each id is found
// with an atomic minimum. False, with nothing done, when the case does not apply.
bool MergeParallel(InstMgr& list, std::vector<Merged>& parts, IssueList& issues, unsigned threads) {
  if (!list.Instances().empty() || !list.OpaqueInstances().empty() || list.Index().Size() != 0) return false;
  std::size_t total = 0;
  std::int64_t minId = INT64_MAX;
  std::int64_t maxId = INT64_MIN;
  for (const Merged& m : parts) {
    total += m.binder->m_instances.size() + m.binder->m_opaque.size();
    minId = std::min(minId, m.binder->m_minId);
    maxId = std::max(maxId, m.binder->m_maxId);
  }
  // Threads pay only for large models.
  if (total < SDAI::kParallelInstances || parts.size() >= (std::size_t(1) << 31)) return false;
  if (minId < 0 || static_cast<std::uint64_t>(maxId) >= 2 * total + 1024) return false;
  const std::size_t n = static_cast<std::size_t>(maxId) + 1;

  // The table by id holds first the smallest key of each id (0: no instance; a key orders by chunk, then by
  // place in the chunk), then the instance of that key. Its memory is touched first on every thread.
  SDAI::PageArray<SDAI_Application_instance*> dense;
  dense.resize(n);
  auto keyOf = [](std::size_t k, std::uint32_t j) { return ((static_cast<std::uint64_t>(k) + 1) << 32) | j; };
  auto slotOf = [&](std::int64_t id) {
    return std::atomic_ref<std::uintptr_t>(reinterpret_cast<std::uintptr_t&>(dense[static_cast<std::size_t>(id)]));
  };
  SDAI::ParallelFor(parts.size(), [&](std::size_t k) {
    ForEachInOrder(*parts[k].binder, [&](std::int64_t id, SDAI_Application_instance*, std::uint32_t, bool,
                                         std::uint32_t j) {
      const std::uint64_t key = keyOf(k, j);
      auto slot = slotOf(id);
      std::uintptr_t current = slot.load(std::memory_order_relaxed);
      while ((current == 0 || key < current) && !slot.compare_exchange_weak(current, key, std::memory_order_relaxed)) {
      }
    });
  }, threads);

  std::vector<std::vector<std::uint8_t>> won(parts.size());
  std::vector<std::size_t> winners(parts.size(), 0);  // instances of schema entities that keep their id
  std::vector<std::size_t> indexed(parts.size(), 0);  // all instances that keep their id
  std::vector<std::uint8_t> anyLost(parts.size(), 0);
  SDAI::ParallelFor(parts.size(), [&](std::size_t k) {
    SDAI::InstanceBinder& b = *parts[k].binder;
    won[k].assign(b.m_instances.size() + b.m_opaque.size(), 0);
    ForEachInOrder(b, [&](std::int64_t id, SDAI_Application_instance*, std::uint32_t, bool opaque, std::uint32_t j) {
      if (slotOf(id).load(std::memory_order_relaxed) != keyOf(k, j)) {
        anyLost[k] = 1;
        return;
      }
      won[k][j] = 1;
      ++indexed[k];
      if (!opaque) ++winners[k];
    });
  }, threads);
  SDAI::ParallelFor(parts.size(), [&](std::size_t k) {
    ForEachInOrder(*parts[k].binder, [&](std::int64_t id, SDAI_Application_instance* inst, std::uint32_t, bool,
                                         std::uint32_t j) {
      if (won[k][j]) dense[static_cast<std::size_t>(id)] = inst;
    });
  }, threads);
  // Ids no instance has still hold 0, that is null.

  // The list: every chunk's winners at its offset.
  std::vector<std::size_t> offsets(parts.size() + 1, 0);
  for (std::size_t k = 0; k < parts.size(); ++k) offsets[k + 1] = offsets[k] + winners[k];
  SDAI::PageArray<SDAI_Application_instance*>& out = list.ReadList();
  out.resize(offsets.back());
  SDAI::ParallelFor(parts.size(), [&](std::size_t k) {
    std::size_t at = offsets[k];
    ForEachInOrder(*parts[k].binder, [&](std::int64_t id, SDAI_Application_instance* inst, std::uint32_t, bool opaque,
                                         std::uint32_t) {
      if (!opaque && dense[static_cast<std::size_t>(id)] == inst) out[at++] = inst;
    });
  }, threads);

  // In file order, on this thread: the unknown instances in their places, and the instances left out.
  for (std::size_t k = 0; k < parts.size(); ++k) {
    SDAI::InstanceBinder& b = *parts[k].binder;
    if (!anyLost[k] && b.m_opaque.empty()) continue;
    std::size_t at = offsets[k];
    std::size_t o = 0;
    for (std::size_t i = 0; i <= b.m_instances.size(); ++i) {
      for (; o < b.m_opaque.size() && b.m_opaque[o].position == i; ++o) {
        auto& entry = b.m_opaque[o];
        if (dense[static_cast<std::size_t>(entry.id)] == entry.instance) {
          list.AppendReadOpaqueAt(at, entry.instance);
        } else {
          issues.Add(IssueSeverity::kWarning, static_cast<std::uint64_t>(entry.id), entry.line + parts[k].lineBase,
                     std::string("The id #") + std::to_string(entry.id) + " is given twice; the first instance with it is kept, "
                     "this " + entry.instance->EntityName() + " is left out");
          delete entry.instance;
          entry.instance = nullptr;
        }
      }
      if (i == b.m_instances.size()) break;
      if (dense[static_cast<std::size_t>(b.m_ids[i])] == b.m_instances[i]) {
        ++at;
      } else if (anyLost[k]) {
        issues.Add(IssueSeverity::kWarning, static_cast<std::uint64_t>(b.m_ids[i]), b.m_lines[i] + parts[k].lineBase,
                   std::string("The id #") + std::to_string(b.m_ids[i]) + " is given twice; the first instance with it is kept, "
                   "this " + b.m_instances[i]->EntityName() + " is left out");
        delete b.m_instances[i];
        b.m_instances[i] = nullptr;
      }
    }
  }
  std::size_t count = 0;
  for (std::size_t c : indexed) count += c;
  list.Index().AdoptDense(std::move(dense), count);
  list.NoteId(maxId);
  return true;
}

}  // namespace

Severity STEPfile::Read(SDAI::InputFile& file) {
  const std::string_view text = file.Bytes();
  m_stats = ReadStats();
  m_stats.bytes = text.size();
  if (m_callback != nullptr) {
    m_callback->Message("Reading " + (m_fileName.empty() ? std::string("the exchange file") : m_fileName));
    m_callback->Progress(0.0);
  }
  SDAI::Arena scratch(16 * 1024);
  IssueList local(SDAI::kKeptIssues);
  std::size_t pos = (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") ? 3 : 0;  // a UTF-8 byte order mark
  std::uint64_t lineBase = 0;

  auto flushLocal = [&](std::uint64_t base) {
    m_issues.Append(local, base);
    local.Clear();
  };

  // Magic and header.
  {
    SDAI::P21Scanner sc(text, pos, scratch, local);
    sc.SkipSpace();
    const std::string_view magic = sc.ReadKeyword();
    if (magic != "ISO-10303-21") {
      flushLocal(0);
      m_issues.Add(IssueSeverity::kFatal, 0, 1,
                   text.empty() ? "The file is empty"
                                : "The file is not an ISO 10303-21 exchange file: it does not begin with "
                                  "\"ISO-10303-21;\"");
      Finish(SEVERITY_EXIT);
      return m_error.severity();
    }
    if (!sc.Accept(';')) local.Add(IssueSeverity::kWarning, 0, sc.Lines() + 1, "ISO-10303-21 is not followed by ';'");
    sc.SkipSpace();
    const std::size_t beforeHeader = sc.Pos();
    if (sc.ReadKeyword() != "HEADER") {
      local.Add(IssueSeverity::kInputError, 0, sc.Lines() + 1, "The HEADER section is missing");
      sc.Seek(beforeHeader);
    } else {
      sc.Accept(';');
      SDAI::ReadContext context(*m_headerRegistry);
      SDAI::Arena arena(16 * 1024);
      SDAI::InstanceBinder binder(context, arena);
      SDAI::RawInstance raw;
      std::uint64_t headerId = 0;
      for (bool more = true; more;) {
        switch (sc.NextHeaderEntity(raw)) {
          case SDAI::P21Scanner::Result::Instance:
            raw.id = ++headerId;
            binder.OnInstance(raw, local);
            scratch.Reset();
            break;
          case SDAI::P21Scanner::Result::Skipped:
            break;
          case SDAI::P21Scanner::Result::EndSec:
            more = false;
            break;
          case SDAI::P21Scanner::Result::End:
            local.Add(IssueSeverity::kInputError, 0, sc.Lines() + 1, "The file ends inside the HEADER section");
            more = false;
            break;
        }
      }
      std::vector<Merged> parts{{&binder, 0}};
      MergeInto(*m_header, parts, local);
      auto store = std::make_unique<SDAI::ModelStore>();
      store->arenas.push_back(std::move(arena));
      context.MoveLayouts(*store);
      m_header->AdoptStore(std::move(store));
    }
    pos = sc.Pos();
    lineBase = sc.Lines();
    flushLocal(0);
  }

  // Sections up to END-ISO-10303-21.
  SDAI::ReadContext context(m_registry);
  // One arena per reading thread: a chunk read again leaves its first objects behind unused (they own no other
  // memory), which costs less than an arena per chunk with its partly filled blocks.
  std::vector<std::unique_ptr<SDAI::Arena>> arenas(SDAI::DataSectionReader::kMaxWorkers);
  // A model takes about three times the bytes of its text; small files get small blocks.
  const std::size_t arenaBlock =
      std::clamp<std::size_t>(text.size() * 3, 16 * 1024, SDAI::Arena::kHugeBlock);
  std::vector<SDAI::DataSectionReader::Chunk> chunks;
  bool dataFound = false;
  bool cancelled = false;
  bool ended = false;
  for (;;) {
    SDAI::P21Scanner sc(text, pos, scratch, local);
    sc.SkipSpace();
    if (sc.AtEnd()) break;
    const std::uint64_t line = sc.Lines() + 1;
    const std::string_view word = sc.ReadKeyword();
    if (word == "DATA") {
      sc.SkipSpace();
      if (sc.Peek() == '(') {
        SDAI::RawValue ignored;
        sc.ReadValue(ignored);
      }
      if (!sc.Accept(';')) local.Add(IssueSeverity::kWarning, 0, line, "DATA is not followed by ';'");
      dataFound = true;
      const std::size_t begin = sc.Pos();
      const std::uint64_t linesBefore = lineBase + sc.Lines();
      flushLocal(lineBase);
      SDAI::DataSectionReader::Monitor monitor;
      if (m_callback != nullptr) {
        monitor.progress = [&](double f) { m_callback->Progress(0.9 * f); };
        monitor.cancel = [&] { return m_callback->IsCancel(); };
      }
      const auto dataStart = std::chrono::steady_clock::now();
      auto result = SDAI::DataSectionReader::Read(
          file, begin, linesBefore,
          [&](unsigned worker) {
            auto& arena = arenas[worker];
            if (!arena) arena = std::make_unique<SDAI::Arena>(arenaBlock);
            return std::make_unique<SDAI::InstanceBinder>(context, *arena);
          },
          m_readOptions, monitor);
      m_stats.dataMs += SDAI::MsSince(dataStart);
      for (auto& c : result.chunks) chunks.push_back(std::move(c));
      if (result.cancelled) {
        cancelled = true;
        m_issues.Add(IssueSeverity::kWarning, 0, 0, "Reading was cancelled; the instances read so far are kept");
        break;
      }
      pos = result.endPos;
      lineBase = result.endLines;
      if (!result.endSec) {
        m_issues.Add(IssueSeverity::kInputError, 0, lineBase + 1,
                     "The file ends inside the DATA section: it is cut off");
        break;
      }
      continue;
    }
    if (word == "END-ISO-10303-21") {
      sc.Accept(';');
      ended = true;
      flushLocal(lineBase);
      break;
    }
    if (word == "ANCHOR" || word == "REFERENCE" || word == "SIGNATURE") {
      local.Add(IssueSeverity::kNote, 0, line, std::string("The ") + std::string(word) + " section is not read");
      sc.Accept(';');
      SDAI::RawInstance raw;
      for (;;) {
        const auto r = sc.NextHeaderEntity(raw);
        scratch.Reset();
        if (r == SDAI::P21Scanner::Result::EndSec || r == SDAI::P21Scanner::Result::End) break;
      }
    } else {
      local.Add(IssueSeverity::kInputError, 0, line,
                word.empty() ? "Unexpected text between the sections" : std::string("Unexpected ") + std::string(word) +
                                                                              " between the sections");
      sc.SkipStatement();
    }
    pos = sc.Pos();
    const std::uint64_t consumed = sc.Lines();
    flushLocal(lineBase);
    lineBase += consumed;
  }
  if (!ended && !cancelled && dataFound && m_issues.Worst() > IssueSeverity::kInputError) {
    m_issues.Add(IssueSeverity::kInputError, 0, lineBase + 1, "The file ends without \"END-ISO-10303-21;\"");
  }
  if (!dataFound) m_issues.Add(IssueSeverity::kInputError, 0, 0, "The file has no DATA section");
  m_dataFound = dataFound;

  // Instances into the list, in file order; then the references, on every thread.
  if (m_callback != nullptr) m_callback->Message("Resolving references");
  std::vector<Merged> parts;
  for (auto& c : chunks) {
    m_issues.Append(c.issues, c.lineBase);
    c.issues.Clear();
    parts.push_back(Merged{static_cast<SDAI::InstanceBinder*>(c.sink.get()), c.lineBase});
  }
  IssueList mergeIssues(SDAI::kKeptIssues);
  const auto mergeStart = std::chrono::steady_clock::now();
  if (!MergeParallel(m_instances, parts, mergeIssues, m_readOptions.threads == 0 ? 0 : m_readOptions.threads + 1)) {
    MergeInto(m_instances, parts, mergeIssues);
  }
  m_issues.Append(mergeIssues);
  m_stats.mergeMs = SDAI::MsSince(mergeStart);
  if (m_callback != nullptr) m_callback->Progress(0.92);
  const auto resolveStart = std::chrono::steady_clock::now();
  std::vector<IssueList> resolveIssues(parts.size(), IssueList(SDAI::kKeptIssues));
  const SDAI::IdIndex& index = m_instances.Index();
  const unsigned resolveThreads = m_instances.Instances().size() < SDAI::kParallelInstances ? 1
                                  : m_readOptions.threads == 0                           ? 0
                                                                                          : m_readOptions.threads + 1;
  SDAI::ParallelFor(parts.size(), [&](std::size_t k) {
    SDAI::InstanceBinder& b = *parts[k].binder;
    for (std::size_t i = 0; i < b.m_instances.size(); ++i) {
      if (b.m_instances[i] != nullptr) SDAI::ResolveReferences(*b.m_instances[i], index, resolveIssues[k], b.m_lines[i]);
    }
  }, resolveThreads);
  for (std::size_t k = 0; k < parts.size(); ++k) m_issues.Append(resolveIssues[k], parts[k].lineBase);
  m_stats.resolveMs = SDAI::MsSince(resolveStart);

  // What the schema does not know is kept: say so once per entity name.
  std::map<std::string, std::size_t> unknown;
  for (const Merged& m : parts) {
    for (const auto& [name, n] : m.binder->m_unknownNames) unknown[name] += n;
  }
  for (const auto& [name, n] : unknown) {
    m_issues.Add(IssueSeverity::kNote, 0, 0,
                 "The schema does not know the entity " + name + std::string(": ") + std::to_string(n) +
                     (n == 1 ? " instance is" : " instances are") + " kept as read and written back unchanged");
  }

  // The memory of the instances goes to the list.
  auto store = std::make_unique<SDAI::ModelStore>();
  for (auto& arena : arenas) {
    if (!arena) continue;
    m_stats.modelBytes += arena->BytesReserved();
    store->arenas.push_back(std::move(*arena));
  }
  context.MoveLayouts(*store);
  m_instances.AdoptStore(std::move(store));
  chunks.clear();

  if (m_callback != nullptr) m_callback->Progress(1.0);
  Finish(static_cast<Severity>(std::min<int>(m_issues.Worst(), SEVERITY_NULL)));
  return m_error.severity();
}

// Writing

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
  Writer(STEPfile& file, const std::string& targetName, bool validate)
      : m_file(file), m_targetName(targetName), m_validate(validate) {}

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
    std::size_t placed = 0;   // blocks whose offsets are known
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
        for (; o != opaque.end() && o->first == i; ++o) WriteOne(*o->second, text, b.state, b.issues, b.invalid, list, eol);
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
                 std::to_string(m_state.nonFinite) +
                     " real values that are not finite numbers were written as unset");
    }
    if (m_invalid > kShownInvalid) {
      issues.Add(IssueSeverity::kIncomplete, 0, 0,
                 std::to_string(m_invalid) + " attributes that are not optional are unset in all");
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
      if (a.IsDerived() || a.Nullable() || !a.is_null()) continue;
      if (++invalid <= kShownInvalid) {
        issues.Add(IssueSeverity::kIncomplete, static_cast<std::uint64_t>(inst.StepFileId()), 0,
                   inst.EntityName() + " attribute '" + a.getADesc()->Name() + "' is not optional but unset");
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
          if (a.is_null() && !a.IsDerived()) {
            buf += HeaderDefault(entity, a.getADesc()->Name(), m_targetName, schemaName);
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
    Writer writer(*this, fileName, validate != 0);
    FileOutput output(file);
    s = writer.Run(output, m_issues);
    if (!output.Close() || s == SEVERITY_EXIT) {
      m_issues.Add(IssueSeverity::kFatal, 0, 0,
                   "Cannot write " + fileName + (output.Error().empty() ? std::string() : ": " + output.Error()));
      s = SEVERITY_EXIT;
    } else if (s >= SEVERITY_USERMSG) {
      file.Commit();
    }
    if (s < SEVERITY_USERMSG) m_issues.Add(IssueSeverity::kIncomplete, 0, 0, "The file " + fileName + " is left as it was");
  } catch (const PLATFORM::PlatformError& e) {
    m_issues.Add(IssueSeverity::kFatal, 0, 0, e.what());
    s = SEVERITY_EXIT;
  }
  m_error.severity(static_cast<Severity>(std::min<int>(s, m_issues.Worst())));
  SDAI::Summarize(m_issues, m_error, "Writing " + fileName);
  return m_error.severity();
}
