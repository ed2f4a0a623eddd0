// An ISO 10303-21 exchange file: reading it, phase by phase, into instance lists (the writer is STEPfileWriter.cpp).
#include "LibSdai/STEPfile.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "InputFile.h"
#include "InstMgrReader.h"
#include "InstanceBinder.h"
#include "LibPlatform/ParallelFor.h"
#include "LibSdai/InstMgr.h"
#include "LibSdai/Registry.h"
#include "LibSdai/SchemaInit.h"
#include "ModelStore.h"
#include "P21Scanner.h"
#include "STEPfileShared.h"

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
  SDAI::InstMgrReader::Reserve(list, total);
  SDAI::InstMgrReader::Index(list).Reserve(total);
  for (Merged& m : parts) {
    SDAI::InstanceBinder& b = *m.binder;
    auto take = [&](SDAI_Application_instance*& inst, std::int64_t id, std::uint32_t line, bool opaque) {
      SDAI_Application_instance* holder = SDAI::InstMgrReader::Index(list).Insert(id, inst);
      if (holder != inst) {
        issues.Add(IssueSeverity::kWarning, static_cast<std::uint64_t>(id), line + m.lineBase,
                   std::string("The id #") + std::to_string(id) +
                       " is given twice; the first instance with it is kept, this " + inst->EntityName() +
                       " is left out");
        delete inst;
        inst = nullptr;
        return;
      }
      SDAI::InstMgrReader::NoteId(list, id);
      if (opaque)
        SDAI::InstMgrReader::AppendReadOpaque(list, inst);
      else
        SDAI::InstMgrReader::AppendRead(list, inst);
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
  if (!list.Instances().empty() || !list.OpaqueInstances().empty() || SDAI::InstMgrReader::Index(list).Size() != 0)
    return false;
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
  PLATFORM::ParallelFor(
      parts.size(),
      [&](std::size_t k) {
        ForEachInOrder(*parts[k].binder,
                       [&](std::int64_t id, SDAI_Application_instance*, std::uint32_t, bool, std::uint32_t j) {
                         const std::uint64_t key = keyOf(k, j);
                         auto slot = slotOf(id);
                         std::uintptr_t current = slot.load(std::memory_order_relaxed);
                         while ((current == 0 || key < current) &&
                                !slot.compare_exchange_weak(current, key, std::memory_order_relaxed)) {
                         }
                       });
      },
      threads);

  std::vector<std::vector<std::uint8_t>> won(parts.size());
  std::vector<std::size_t> winners(parts.size(), 0);  // instances of schema entities that keep their id
  std::vector<std::size_t> indexed(parts.size(), 0);  // all instances that keep their id
  std::vector<std::uint8_t> anyLost(parts.size(), 0);
  PLATFORM::ParallelFor(
      parts.size(),
      [&](std::size_t k) {
        SDAI::InstanceBinder& b = *parts[k].binder;
        won[k].assign(b.m_instances.size() + b.m_opaque.size(), 0);
        ForEachInOrder(b,
                       [&](std::int64_t id, SDAI_Application_instance*, std::uint32_t, bool opaque, std::uint32_t j) {
                         if (slotOf(id).load(std::memory_order_relaxed) != keyOf(k, j)) {
                           anyLost[k] = 1;
                           return;
                         }
                         won[k][j] = 1;
                         ++indexed[k];
                         if (!opaque) ++winners[k];
                       });
      },
      threads);
  PLATFORM::ParallelFor(
      parts.size(),
      [&](std::size_t k) {
        ForEachInOrder(*parts[k].binder,
                       [&](std::int64_t id, SDAI_Application_instance* inst, std::uint32_t, bool, std::uint32_t j) {
                         if (won[k][j]) dense[static_cast<std::size_t>(id)] = inst;
                       });
      },
      threads);
  // Ids no instance has still hold 0, that is null.

  // The list: every chunk's winners at its offset.
  std::vector<std::size_t> offsets(parts.size() + 1, 0);
  for (std::size_t k = 0; k < parts.size(); ++k) offsets[k + 1] = offsets[k] + winners[k];
  SDAI::PageArray<SDAI_Application_instance*>& out = SDAI::InstMgrReader::ReadList(list);
  out.resize(offsets.back());
  PLATFORM::ParallelFor(
      parts.size(),
      [&](std::size_t k) {
        std::size_t at = offsets[k];
        ForEachInOrder(*parts[k].binder, [&](std::int64_t id, SDAI_Application_instance* inst, std::uint32_t,
                                             bool opaque, std::uint32_t) {
          if (!opaque && dense[static_cast<std::size_t>(id)] == inst) out[at++] = inst;
        });
      },
      threads);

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
          SDAI::InstMgrReader::AppendReadOpaqueAt(list, at, entry.instance);
        } else {
          issues.Add(IssueSeverity::kWarning, static_cast<std::uint64_t>(entry.id), entry.line + parts[k].lineBase,
                     std::string("The id #") + std::to_string(entry.id) +
                         " is given twice; the first instance with it is kept, "
                         "this " +
                         entry.instance->EntityName() + " is left out");
          delete entry.instance;
          entry.instance = nullptr;
        }
      }
      if (i == b.m_instances.size()) break;
      if (dense[static_cast<std::size_t>(b.m_ids[i])] == b.m_instances[i]) {
        ++at;
      } else if (anyLost[k]) {
        issues.Add(IssueSeverity::kWarning, static_cast<std::uint64_t>(b.m_ids[i]), b.m_lines[i] + parts[k].lineBase,
                   std::string("The id #") + std::to_string(b.m_ids[i]) +
                       " is given twice; the first instance with it is kept, "
                       "this " +
                       b.m_instances[i]->EntityName() + " is left out");
        delete b.m_instances[i];
        b.m_instances[i] = nullptr;
      }
    }
  }
  std::size_t count = 0;
  for (std::size_t c : indexed) count += c;
  SDAI::InstMgrReader::Index(list).AdoptDense(std::move(dense), count);
  SDAI::InstMgrReader::NoteId(list, maxId);
  return true;
}

}  // namespace

// What the phases of one read share.
struct STEPfile::ReadPass {
  ReadPass(SDAI::InputFile& input, const Registry& registry) : file(input), text(input.Bytes()), context(registry) {}

  SDAI::InputFile& file;
  std::string_view text;
  SDAI::Arena scratch{16 * 1024};
  IssueList local{SDAI::kKeptIssues};  // problems of the scanner, moved to the file's list with their line base
  std::size_t pos = 0;
  std::uint64_t lineBase = 0;
  SDAI::ReadContext context;
  // One arena per reading thread: a chunk read again leaves its first objects behind unused (they own no other
  // memory), which costs less than an arena per chunk with its partly filled blocks.
  std::vector<std::unique_ptr<SDAI::Arena>> arenas{SDAI::DataSectionReader::kMaxWorkers};
  std::vector<SDAI::DataSectionReader::Chunk> chunks;
  std::vector<Merged> parts;
  bool dataFound = false;
  bool cancelled = false;
  bool ended = false;

  void FlushLocal(IssueList& issues, std::uint64_t base) {
    issues.Append(local, base);
    local.Clear();
  }
};

Severity STEPfile::Read(SDAI::InputFile& file) {
  m_stats = ReadStats();
  m_stats.bytes = file.Bytes().size();
  if (m_callback != nullptr) {
    m_callback->Message("Reading " + (m_fileName.empty() ? std::string("the exchange file") : m_fileName));
    m_callback->Progress(0.0);
  }
  ReadPass pass(file, m_registry);
  if (!ReadHeader(pass)) {
    Finish(SEVERITY_EXIT);
    return m_error.severity();
  }
  ReadSections(pass);
  if (m_callback != nullptr) m_callback->Message("Resolving references");
  MergeInstances(pass);
  if (m_callback != nullptr) m_callback->Progress(0.92);
  ResolveReferences(pass);
  ReportUnknownEntities(pass);
  HandOver(pass);
  if (m_callback != nullptr) m_callback->Progress(1.0);
  Finish(static_cast<Severity>(std::min<int>(m_issues.Worst(), SEVERITY_NULL)));
  return m_error.severity();
}

// The magic line and the HEADER section, into the header list. False when the text is no exchange file at all.
bool STEPfile::ReadHeader(ReadPass& pass) {
  const std::string_view text = pass.text;
  pass.pos = (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") ? 3 : 0;  // a UTF-8 byte order mark
  SDAI::P21Scanner sc(text, pass.pos, pass.scratch, pass.local);
  sc.SkipSpace();
  const std::string_view magic = sc.ReadKeyword();
  if (magic != "ISO-10303-21") {
    pass.FlushLocal(m_issues, 0);
    m_issues.Add(IssueSeverity::kFatal, 0, 1,
                 text.empty() ? "The file is empty"
                              : "The file is not an ISO 10303-21 exchange file: it does not begin with "
                                "\"ISO-10303-21;\"");
    return false;
  }
  if (!sc.Accept(';'))
    pass.local.Add(IssueSeverity::kWarning, 0, sc.Lines() + 1, "ISO-10303-21 is not followed by ';'");
  sc.SkipSpace();
  const std::size_t beforeHeader = sc.Pos();
  std::vector<std::string> headerNames;  // of the header's instances by their place, from 1
  if (sc.ReadKeyword() != "HEADER") {
    pass.local.Add(IssueSeverity::kInputError, 0, sc.Lines() + 1, "The HEADER section is missing");
    sc.Seek(beforeHeader);
  } else {
    sc.Accept(';');
    SDAI::ReadContext context(*m_headerRegistry);
    SDAI::Arena arena(16 * 1024);
    SDAI::InstanceBinder binder(context, arena);
    binder.m_reportUnsetMandatory = true;
    SDAI::RawInstance raw;
    std::uint64_t headerId = 0;
    for (bool more = true; more;) {
      switch (sc.NextHeaderEntity(raw)) {
        case SDAI::P21Scanner::Result::Instance:
          raw.id = ++headerId;
          headerNames.emplace_back(raw.name);
          binder.OnInstance(raw, pass.local);
          pass.scratch.Reset();
          break;
        case SDAI::P21Scanner::Result::Skipped:
          break;
        case SDAI::P21Scanner::Result::EndSec:
          more = false;
          break;
        case SDAI::P21Scanner::Result::End:
          pass.local.Add(IssueSeverity::kInputError, 0, sc.Lines() + 1, "The file ends inside the HEADER section");
          more = false;
          break;
      }
    }
    std::vector<Merged> parts{{&binder, 0}};
    MergeInto(*m_header, parts, pass.local);
    auto store = std::make_unique<SDAI::ModelStore>();
    store->arenas.push_back(std::move(arena));
    context.MoveLayouts(*store);
    SDAI::InstMgrReader::AdoptStore(*m_header, std::move(store));
  }
  pass.pos = sc.Pos();
  pass.lineBase = sc.Lines();
  // The header's instances are numbered by their place only: a problem names the entity, not that number.
  pass.local.MarkAsHeader([&](std::uint64_t id) {
    std::string name = id <= headerNames.size() ? headerNames[id - 1] : std::string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name.empty() ? std::string("a header entity") : name;
  });
  pass.FlushLocal(m_issues, 0);
  return true;
}

// The sections up to END-ISO-10303-21: DATA sections through the chunked reader, the others passed over.
void STEPfile::ReadSections(ReadPass& pass) {
  const std::string_view text = pass.text;
  // A model takes about three times the bytes of its text; small files get small blocks.
  const std::size_t arenaBlock = std::clamp<std::size_t>(text.size() * 3, 16 * 1024, SDAI::Arena::kHugeBlock);
  for (;;) {
    SDAI::P21Scanner sc(text, pass.pos, pass.scratch, pass.local);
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
      if (!sc.Accept(';')) pass.local.Add(IssueSeverity::kWarning, 0, line, "DATA is not followed by ';'");
      pass.dataFound = true;
      const std::size_t begin = sc.Pos();
      const std::uint64_t linesBefore = pass.lineBase + sc.Lines();
      pass.FlushLocal(m_issues, pass.lineBase);
      SDAI::DataSectionReader::Monitor monitor;
      if (m_callback != nullptr) {
        monitor.progress = [&](double f) { m_callback->Progress(0.9 * f); };
        monitor.cancel = [&] { return m_callback->IsCancel(); };
      }
      const auto dataStart = std::chrono::steady_clock::now();
      auto result = SDAI::DataSectionReader::Read(
          pass.file, begin, linesBefore,
          [&](unsigned worker) {
            auto& arena = pass.arenas[worker];
            if (!arena) arena = std::make_unique<SDAI::Arena>(arenaBlock);
            return std::make_unique<SDAI::InstanceBinder>(pass.context, *arena);
          },
          m_readOptions, monitor);
      m_stats.dataMs += SDAI::MsSince(dataStart);
      for (auto& c : result.chunks) pass.chunks.push_back(std::move(c));
      if (result.cancelled) {
        pass.cancelled = true;
        m_issues.Add(IssueSeverity::kWarning, 0, 0, "Reading was cancelled; the instances read so far are kept");
        break;
      }
      pass.pos = result.endPos;
      pass.lineBase = result.endLines;
      if (!result.endSec) {
        m_issues.Add(IssueSeverity::kInputError, 0, pass.lineBase + 1,
                     "The file ends inside the DATA section: it is cut off");
        break;
      }
      continue;
    }
    if (word == "END-ISO-10303-21") {
      sc.Accept(';');
      pass.ended = true;
      pass.FlushLocal(m_issues, pass.lineBase);
      break;
    }
    if (word == "ANCHOR" || word == "REFERENCE" || word == "SIGNATURE") {
      pass.local.Add(IssueSeverity::kNote, 0, line, std::string("The ") + std::string(word) + " section is not read");
      sc.Accept(';');
      SDAI::RawInstance raw;
      for (;;) {
        const auto r = sc.NextHeaderEntity(raw);
        pass.scratch.Reset();
        if (r == SDAI::P21Scanner::Result::EndSec || r == SDAI::P21Scanner::Result::End) break;
      }
    } else {
      pass.local.Add(IssueSeverity::kInputError, 0, line,
                     word.empty() ? "Unexpected text between the sections"
                                  : std::string("Unexpected ") + std::string(word) + " between the sections");
      sc.SkipStatement();
    }
    pass.pos = sc.Pos();
    const std::uint64_t consumed = sc.Lines();
    pass.FlushLocal(m_issues, pass.lineBase);
    pass.lineBase += consumed;
  }
  if (!pass.ended && !pass.cancelled && pass.dataFound && m_issues.Worst() > IssueSeverity::kInputError) {
    m_issues.Add(IssueSeverity::kInputError, 0, pass.lineBase + 1, "The file ends without \"END-ISO-10303-21;\"");
  }
  if (!pass.dataFound) m_issues.Add(IssueSeverity::kInputError, 0, 0, "The file has no DATA section");
  m_dataFound = pass.dataFound;
}

// The chunks' instances into the list, in file order, indexed by id (on every thread for large models).
void STEPfile::MergeInstances(ReadPass& pass) {
  for (auto& c : pass.chunks) {
    m_issues.Append(c.issues, c.lineBase);
    c.issues.Clear();
    pass.parts.push_back(Merged{static_cast<SDAI::InstanceBinder*>(c.sink.get()), c.lineBase});
  }
  IssueList mergeIssues(SDAI::kKeptIssues);
  const auto mergeStart = std::chrono::steady_clock::now();
  if (!MergeParallel(m_instances, pass.parts, mergeIssues,
                     m_readOptions.threads == 0 ? 0 : m_readOptions.threads + 1)) {
    MergeInto(m_instances, pass.parts, mergeIssues);
  }
  m_issues.Append(mergeIssues);
  m_stats.mergeMs = SDAI::MsSince(mergeStart);
}

// The references from ids to instances, on every thread for large models.
void STEPfile::ResolveReferences(ReadPass& pass) {
  const auto resolveStart = std::chrono::steady_clock::now();
  std::vector<IssueList> resolveIssues(pass.parts.size(), IssueList(SDAI::kKeptIssues));
  const SDAI::IdIndex& index = SDAI::InstMgrReader::Index(m_instances);
  const unsigned resolveThreads = m_instances.Instances().size() < SDAI::kParallelInstances ? 1
                                  : m_readOptions.threads == 0                              ? 0
                                                                                            : m_readOptions.threads + 1;
  PLATFORM::ParallelFor(
      pass.parts.size(),
      [&](std::size_t k) {
        SDAI::InstanceBinder& b = *pass.parts[k].binder;
        for (std::size_t i = 0; i < b.m_instances.size(); ++i) {
          if (b.m_instances[i] != nullptr)
            SDAI::ResolveReferences(*b.m_instances[i], index, resolveIssues[k], b.m_lines[i]);
        }
      },
      resolveThreads);
  for (std::size_t k = 0; k < pass.parts.size(); ++k) m_issues.Append(resolveIssues[k], pass.parts[k].lineBase);
  m_stats.resolveMs = SDAI::MsSince(resolveStart);
}

// What the schema does not know is kept: said once per entity name.
void STEPfile::ReportUnknownEntities(ReadPass& pass) {
  std::map<std::string, std::size_t> unknown;
  for (const Merged& m : pass.parts) {
    for (const auto& [name, n] : m.binder->m_unknownNames) unknown[name] += n;
  }
  for (const auto& [name, n] : unknown) {
    m_issues.Add(IssueSeverity::kNote, 0, 0,
                 "The schema does not know the entity " + name + std::string(": ") + std::to_string(n) +
                     (n == 1 ? " instance is" : " instances are") + " kept as read and written back unchanged");
  }
}

// The memory of the instances goes to the list.
void STEPfile::HandOver(ReadPass& pass) {
  auto store = std::make_unique<SDAI::ModelStore>();
  for (auto& arena : pass.arenas) {
    if (!arena) continue;
    m_stats.modelBytes += arena->BytesReserved();
    store->arenas.push_back(std::move(*arena));
  }
  pass.context.MoveLayouts(*store);
  SDAI::InstMgrReader::AdoptStore(m_instances, std::move(store));
  pass.parts.clear();
  pass.chunks.clear();
}
