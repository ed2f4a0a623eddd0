// Aggregate values and their element nodes.
#include "LibSdai/STEPaggregate.h"

#include <array>
#include <istream>
#include <iterator>
#include <mutex>

#include "LibSdai/AggrTypeDescriptor.h"
#include "LibSdai/PackedNumbers.h"
#include "LibSdai/SDAI_Application_instance.h"
#include "ValueCodec.h"

namespace SDAI {
// Holds the elements of an aggregate either as a singly linked list of typed nodes or, for
// numbers, as one packed block that is turned into nodes on demand. While the packed bit is set,
// m_head points to the block and not to a node, so list code must test the bit or unpack before
// following it. ReadNode and STEPaggregate::StrToVal bind text into a fresh object first, so a
// refusal leaves the old value in place. Refusals pass through Refuse, which records the message
// in LastReadError. Enumeration, select and inner aggregate nodes own their value object and
// delete it with themselves.
std::string& LastReadError();

namespace {

// The message is recorded even when err is null; with an err, it is also appended as a line of its
// own and the severity is raised to at least a warning.
Severity Refuse(ErrorDescriptor* err, const std::string& error) {
  LastReadError() = error;
  if (err != nullptr) {
    err->GreaterSeverity(SEVERITY_WARNING);
    err->AppendToDetailMsg(error + "\n");
  }
  return SEVERITY_WARNING;
}

// Reads text into a fresh node of the same kind (built by make) and, on success, assigns it to the node.
template <class Node, class Make>
Severity ReadNode(Node& node, const char* text, ErrorDescriptor* err, InstMgr* instances, int addFileId,
                  const TypeDescriptor* type, Make make) {
  // Declared ahead of raw, so the memory handed to the parser outlives the parsed value that
  // BindNode reads.
  Arena scratch(4096);
  RawValue raw;
  std::string error;
  if (!ParseValueText(text == nullptr ? "" : text, raw, scratch, error)) return Refuse(err, error);
  Node fresh = make();
  BindState st;
  st.instances = instances;
  st.addFileId = addFileId;
  if (!BindNode(raw, type, fresh, st)) return Refuse(err, st.error);
  // Assigned through the node's own operator, after both the parse and the binding have succeeded.
  node = fresh;
  return SEVERITY_NULL;
}

}  // namespace
}  // namespace SDAI

// Nodes

void SingleLinkNode::operator delete(SingleLinkNode* p, std::destroying_delete_t) {
  // The flag has to be fetched before the destructor runs. An arena node is only destroyed, since
  // its memory goes away with the arena, so list code can use plain delete for both kinds of node.
  const bool arena = p->InArena();
  p->~SingleLinkNode();
  if (!arena) ::operator delete(p);
}

std::string IntNode::asStr() const {
  if (is_null()) return std::string();
  std::string out;
  SDAI::WriteInteger(out, value);
  return out;
}
void IntNode::STEPwrite(std::string& out) const { SDAI::WriteNode(out, *this, nullptr); }
Severity IntNode::StrToVal(const char* text, ErrorDescriptor* err, InstMgr* instances, int addFileId) {
  return SDAI::ReadNode(*this, text, err, instances, addFileId, t_sdaiINTEGER, [] { return IntNode(); });
}

std::string RealNode::asStr() const {
  if (is_null()) return std::string();
  std::string out;
  // Uses the same writer as STEPwrite, so both give the same text for a value that is set.
  SDAI::WriteNode(out, *this, nullptr);
  return out;
}
void RealNode::STEPwrite(std::string& out) const { SDAI::WriteNode(out, *this, nullptr); }
Severity RealNode::StrToVal(const char* text, ErrorDescriptor* err, InstMgr* instances, int addFileId) {
  return SDAI::ReadNode(*this, text, err, instances, addFileId, t_sdaiREAL, [] { return RealNode(); });
}

// Returns the plain value, whereas STEPwrite goes through WriteNode for the exchange form.
std::string StringNode::asStr() const { return is_null() ? std::string() : value.asStr(); }
void StringNode::STEPwrite(std::string& out) const { SDAI::WriteNode(out, *this, nullptr); }
Severity StringNode::StrToVal(const char* text, ErrorDescriptor* err, InstMgr* instances, int addFileId) {
  return SDAI::ReadNode(*this, text, err, instances, addFileId, t_sdaiSTRING, [] { return StringNode(); });
}

BinaryNode::BinaryNode(const char* text) {
  // A text that is no binary value raises no error here: the node just isn't marked as set.
  if (text != nullptr && value.Assign(text)) SetNull(false);
}
std::string BinaryNode::asStr() const { return is_null() ? std::string() : value.asStr(); }
void BinaryNode::STEPwrite(std::string& out) const { SDAI::WriteNode(out, *this, nullptr); }
// Does not go through the value parser: SDAI_Binary::Assign takes the text directly, with double
// quotes, with single quotes or bare. Only blanks are trimmed around it, and an empty text or $
// makes the element null.
Severity BinaryNode::StrToVal(const char* text, ErrorDescriptor* err, InstMgr* instances, int addFileId) {
  (void)instances;
  (void)addFileId;
  std::string_view t = text == nullptr ? "" : text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (t.empty() || t == "$") {
    value.set_null();
    SetNull(true);
    return SEVERITY_NULL;
  }
  if (!value.Assign(t)) return SDAI::Refuse(err, std::string(t) + " is not a binary value");
  SetNull(false);
  return SEVERITY_NULL;
}

// EnumNode

namespace SDAI {
namespace {

SDAI_Enum* CopyOf(const SDAI_Enum& v) { return v.Clone(); }
SDAI_Select* CopyOf(const SDAI_Select& v) { return new SDAI_Select(v); }
// Only the item number is carried over, so the target object and pointers to it stay valid.
void AssignValue(SDAI_Enum& to, const SDAI_Enum& from) { to.put(from.asInt()); }
void AssignValue(SDAI_Select& to, const SDAI_Select& from) { to = from; }

// The value object a node holds from now on: the given one, or a copy when a node or attribute owns it.
template <class T>
T* TakeValue(T* v) {
  if (v == nullptr) return nullptr;
  // Two holders of one object would both delete it, so an object already marked as owned is
  // copied. An unmarked one is taken over as it is, and the caller must not delete it any more.
  if (v->StorageFlags() & StorageFlag::kOwned) v = CopyOf(*v);
  v->StorageFlags() |= StorageFlag::kOwned;
  return v;
}

// Assignment of the node's value object: the value only, the object stays.
template <class T>
void AssignOwned(T*& to, const T* from) {
  if (from == nullptr) {
    // The object is kept although it has no value: StrToVal refuses to read into a node that has
    // no object, since it would not know the type.
    if (to != nullptr) to->set_null();
  } else if (to == nullptr) {
    to = TakeValue(CopyOf(*from));
  } else {
    AssignValue(*to, *from);
  }
}

}  // namespace
}  // namespace SDAI

// The node starts out null or set according to the object it was given; without an object it can't
// be read from text later.
EnumNode::EnumNode(SDAI_Enum* e) : node(SDAI::TakeValue(e)) {
  if (node != nullptr) SetNull(node->is_null());
}

EnumNode::EnumNode(const EnumNode& other)
    : SingleLinkNode(other), node(other.node == nullptr ? nullptr : SDAI::TakeValue(other.node->Clone())) {}

EnumNode& EnumNode::operator=(const EnumNode& other) {
  // Assigning a node to itself has nothing to do, and the value step below assumes two separate
  // nodes.
  if (this == &other) return *this;
  SDAI::AssignOwned(node, other.node);
  CopyState(other);
  return *this;
}

EnumNode::~EnumNode() { delete node; }

std::string EnumNode::asStr() const { return (is_null() || node == nullptr) ? std::string() : node->asStr(); }
void EnumNode::STEPwrite(std::string& out) const { SDAI::WriteNode(out, *this, nullptr); }
Severity EnumNode::StrToVal(const char* text, ErrorDescriptor* err, InstMgr* instances, int addFileId) {
  (void)instances;
  (void)addFileId;
  // The value object carries the list of items, so without it no text can be matched.
  if (node == nullptr) return SDAI::Refuse(err, "the element knows no enumeration type");
  std::string_view t = text == nullptr ? "" : text;
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (t.empty() || t == "$") {
    node->set_null();
    SetNull(true);
    return SEVERITY_NULL;
  }
  // A failed put returns before SetNull, so the null state of the node is not touched by an
  // unknown item.
  if (!node->put(t))
    return SDAI::Refuse(err, std::string("'") + std::string(t) + "' is not an item of the enumeration");
  SetNull(false);
  return SEVERITY_NULL;
}

// EntityNode

std::string EntityNode::asStr() const {
  // An unresolved reference is a marked value in the pointer, not an instance, and must not be
  // followed. It gives an empty text, just as null does.
  if (is_null() || node == nullptr || SDAI::IsPendingRef(node)) return std::string();
  std::string out;
  SDAI::WriteInstanceRef(out, node, nullptr);
  return out;
}
void EntityNode::STEPwrite(std::string& out) const { SDAI::WriteNode(out, *this, nullptr); }
Severity EntityNode::StrToVal(const char* text, ErrorDescriptor* err, InstMgr* instances, int addFileId) {
  SDAI::Arena scratch(1024);
  SDAI::RawValue raw;
  std::string error;
  if (!SDAI::ParseValueText(text == nullptr ? "" : text, raw, scratch, error)) return SDAI::Refuse(err, error);
  // Null is settled here without binding; the node pointer itself isn't cleared, so code must ask
  // is_null before using it.
  if (raw.kind == SDAI::RawKind::Null) {
    SetNull(true);
    return SEVERITY_NULL;
  }
  EntityNode fresh;
  SDAI::BindState st;
  st.instances = instances;
  st.addFileId = addFileId;
  // No element type is passed along, so BindNode gets no declared entity type to work with.
  if (!SDAI::BindNode(raw, nullptr, fresh, st)) return SDAI::Refuse(err, st.error);
  *this = fresh;
  return SEVERITY_NULL;
}

// SelectNode

SelectNode::SelectNode(SDAI_Select* s) : node(SDAI::TakeValue(s)) {
  // Mirrors the object's null state at this moment. Later changes made directly to the select do
  // not pass through the node, so StrToVal sets the state again after each successful read.
  if (node != nullptr) SetNull(node->is_null());
}

SelectNode::SelectNode(const SelectNode& other)
    : SingleLinkNode(other), node(other.node == nullptr ? nullptr : SDAI::TakeValue(new SDAI_Select(*other.node))) {}

SelectNode& SelectNode::operator=(const SelectNode& other) {
  if (this == &other) return *this;
  SDAI::AssignOwned(node, other.node);
  CopyState(other);
  return *this;
}

SelectNode::~SelectNode() { delete node; }

std::string SelectNode::asStr() const { return (is_null() || node == nullptr) ? std::string() : node->asStr(); }
void SelectNode::STEPwrite(std::string& out) const { SDAI::WriteNode(out, *this, nullptr); }
Severity SelectNode::StrToVal(const char* text, ErrorDescriptor* err, InstMgr* instances, int addFileId) {
  if (node == nullptr) return SDAI::Refuse(err, "the element knows no select type");
  // The select reads the text itself and reports its own errors; the node only follows its null
  // state on success.
  const Severity s = node->StrToVal(text, err, instances, addFileId);
  if (s == SEVERITY_NULL) SetNull(node->is_null());
  return s;
}

// GenericAggrNode

GenericAggrNode::GenericAggrNode(STEPaggregate* aggregate) : value(aggregate) {
  SetNull(value == nullptr || value->is_null());
}

GenericAggrNode::GenericAggrNode(const GenericAggrNode& other) : SingleLinkNode(other) {
  // A deep copy, because both nodes will delete their aggregate.
  if (other.value != nullptr) value = new STEPaggregate(*other.value);
}

GenericAggrNode& GenericAggrNode::operator=(const GenericAggrNode& other) {
  if (this == &other) return *this;
  if (other.value == nullptr) {
    // The inner aggregate stays, only emptied of its value, so that it still knows its element
    // type for a later StrToVal.
    if (value != nullptr) value->set_null();
  } else if (value == nullptr) {
    value = new STEPaggregate(*other.value);
  } else {
    *value = *other.value;
  }
  CopyState(other);
  return *this;
}

GenericAggrNode::~GenericAggrNode() { delete value; }

std::string GenericAggrNode::asStr() const { return (is_null() || value == nullptr) ? std::string() : value->asStr(); }
void GenericAggrNode::STEPwrite(std::string& out) const { SDAI::WriteNode(out, *this, nullptr); }
Severity GenericAggrNode::StrToVal(const char* text, ErrorDescriptor* err, InstMgr* instances, int addFileId) {
  if (value == nullptr) return SDAI::Refuse(err, "the element knows no aggregate type");
  // The null stands for the element type: the inner aggregate then reads with the type it already
  // has.
  const Severity s = value->StrToVal(text, err, nullptr, instances, addFileId);
  if (s == SEVERITY_NULL) SetNull(value->is_null());
  return s;
}

// STEPaggregate

namespace {

// Aggregates with packed numbers turn them into nodes under one of these locks, chosen by address.
std::mutex& UnpackLock(const void* aggregate) {
  static std::array<std::mutex, 64> locks;
  // Dropping the low five bits spreads neighbouring objects: address 4096 gives 128 and lock 0,
  // address 4128 gives 129 and lock 1. Unrelated aggregates can share a lock, and it is not
  // recursive, so code holding one must not take another.
  return locks[(reinterpret_cast<std::uintptr_t>(aggregate) >> 5) % locks.size()];
}

// A node of the element type holding the number k of the block.
SingleLinkNode* NumberNode(const TypeDescriptor* elementType, const SDAI::PackedNumbers& block, std::uint32_t k) {
  // Any element type that does not make an integer node is treated as real, so the block must hold
  // the kind of number that the element type calls for.
  SingleLinkNode* node = SDAI::MakeNode(elementType, nullptr);
  if (node->NodeKind() == SingleLinkNode::Kind::Integer)
    static_cast<IntNode*>(node)->value = block.Ints()[k];
  else
    static_cast<RealNode*>(node)->value = block.Reals()[k];
  node->SetNull(false);
  return node;
}

}  // namespace

STEPaggregate::STEPaggregate(const STEPaggregate& other)
    : m_type(reinterpret_cast<std::uintptr_t>(other.ElementType())) {
  *this = other;
}

STEPaggregate& STEPaggregate::operator=(const STEPaggregate& other) {
  if (this == &other) return *this;
  // Drops the nodes or block but not the element type, which is replaced below only if there was
  // none.
  Empty();
  if (ElementType() == nullptr) ElementType(other.ElementType());
  // The element type pointer and the flags share this word, so only the set bit is exchanged. It
  // is what tells an empty aggregate from a null one, and AppendBuilt does not set it.
  m_type = (m_type & ~kSet) | (other.Bits() & kSet);
  // The block is copied under the lock of the other aggregate, so no thread can unpack and free it
  // meanwhile. AdoptPacked takes no lock itself, which keeps this from locking twice.
  if (other.ReadPacked([&](const SDAI::PackedNumbers& block) { AdoptPacked(block.Copy(nullptr)); })) return *this;
  for (const SingleLinkNode* n = other.m_head; n != nullptr; n = n->NextNode()) {
    SingleLinkNode* copy = n->Clone();
    copy->SetDeleted(n->IsDeleted());
    AppendBuilt(copy);
  }
  return *this;
}

// Counts nodes marked as deleted too, as the walk does not look at that mark.
int STEPaggregate::EntryCount() const {
  int n = 0;
  if (ReadPacked([&](const SDAI::PackedNumbers& block) { n = static_cast<int>(block.Elements()); })) return n;
  for (const SingleLinkNode* p = m_head; p != nullptr; p = p->NextNode()) ++n;
  return n;
}

bool STEPaggregate::ReadPacked(const std::function<void(const SDAI::PackedNumbers&)>& read) const {
  // Once nodes, an aggregate never turns packed while others read it: only the first test needs the lock.
  if ((Bits() & kPacked) == 0) return false;
  const std::lock_guard<std::mutex> lock(UnpackLock(this));
  // Tested again under the lock, because another thread may have unpacked the block since the
  // first test. On false, the caller has to walk the nodes instead.
  if ((m_type & kPacked) == 0) return false;
  read(*Block());
  return true;
}

// Takes ownership of the block, which Empty or Unpack frees later. The element type must already
// fit its numbers, because Unpack builds the nodes from that type.
void STEPaggregate::AdoptPacked(SDAI::PackedNumbers* block) {
  Empty();
  m_head = reinterpret_cast<SingleLinkNode*>(block);
  m_tail = nullptr;
  m_type |= kPacked | kSet;
}

// Const because the value stays the same and only its form changes, so readers on several threads
// may get here together. The first one does the work under the lock; the others find the bit
// cleared and return the finished list.
SingleLinkNode* STEPaggregate::Unpack() const {
  const std::lock_guard<std::mutex> lock(UnpackLock(this));
  if ((m_type & kPacked) == 0) return m_head;
  auto* self = const_cast<STEPaggregate*>(this);
  SDAI::PackedNumbers* block = Block();
  const TypeDescriptor* elementType = ElementType();
  SingleLinkNode* head = nullptr;
  SingleLinkNode* tail = nullptr;
  auto link = [&](SingleLinkNode* node) {
    node->SetBit(SingleLinkNode::kLinked, true);
    if (tail == nullptr)
      head = node;
    else
      tail->SetNext(node);
    tail = node;
  };
  // Without rows the numbers are the elements themselves. With rows, each row becomes an inner
  // aggregate: numbers 1, 2, 3 with row ranges 0 to 2 and 2 to 3 give ((1,2),(3)).
  if (block->Rows() == 0) {
    for (std::uint32_t k = 0; k < block->Count(); ++k) link(NumberNode(elementType, *block, k));
  } else {
    for (std::uint32_t r = 0; r < block->Rows(); ++r) {
      auto* row = static_cast<GenericAggrNode*>(SDAI::MakeNode(elementType, nullptr));
      STEPaggregate& inner = *row->value;
      for (std::uint32_t k = block->RowBegin(r); k < block->RowEnd(r); ++k) {
        inner.AppendBuilt(NumberNode(inner.ElementType(), *block, k));
      }
      // A row without numbers adds no node but is still an empty aggregate and not null.
      inner.MarkSet();
      row->SetNull(false);
      link(row);
    }
  }
  self->m_head = head;
  self->m_tail = tail;
  SDAI::PackedNumbers::Free(block);
  // Stored last, after head and tail: ReadPacked tests the bit without the lock, and a reader that
  // finds it cleared goes straight to the nodes.
  std::atomic_ref<std::uintptr_t>(self->m_type).store(m_type & ~kPacked, std::memory_order_release);
  return m_head;
}

// Takes over a node that is in no list and puts it at the end in constant time. It leaves the set
// bit alone, so callers mark the aggregate themselves.
void STEPaggregate::AppendBuilt(SingleLinkNode* node) {
  if ((m_type & kPacked) != 0) Unpack();
  node->SetNext(nullptr);
  node->SetBit(SingleLinkNode::kLinked, true);
  if (m_tail == nullptr) {
    m_head = m_tail = node;
  } else {
    m_tail->SetNext(node);
    m_tail = node;
  }
}

void STEPaggregate::AddNode(SingleLinkNode* node) {
  // A node already in a list is ignored without a report; linking it again would overwrite its
  // next pointer and cut the other list.
  if (node == nullptr || node->IsLinked()) return;
  AppendBuilt(node);
  m_type |= kSet;
}

SingleLinkNode* STEPaggregate::TakeHead() {
  // Fetched through GetHead, as m_head may be a packed block. The caller owns the returned node,
  // and the aggregate stays set even when its last node is taken.
  SingleLinkNode* head = GetHead();
  if (head == nullptr) return nullptr;
  m_head = head->NextNode();
  if (m_head == nullptr) m_tail = nullptr;
  head->SetNext(nullptr);
  head->SetBit(SingleLinkNode::kLinked, false);
  return head;
}

// The list has no back pointers, so the caller must supply the node just before, or null for the
// head. The aggregate must already be in node form, and the caller owns the node afterwards.
SingleLinkNode* STEPaggregate::Unlink(SingleLinkNode* prev, SingleLinkNode* node) {
  if (prev == nullptr)
    m_head = node->NextNode();
  else
    prev->SetNext(node->NextNode());
  if (m_tail == node) m_tail = prev;
  node->SetNext(nullptr);
  node->SetBit(SingleLinkNode::kLinked, false);
  return node;
}

SingleLinkNode* STEPaggregate::NewNode() const { return SDAI::MakeNode(ElementType(), nullptr); }

void STEPaggregate::Empty() {
  if ((m_type & kPacked) != 0) {
    SDAI::PackedNumbers::Free(Block());
    m_head = m_tail = nullptr;
    // Must go together with the pointers, or the next call would treat the null head as a block.
    // The set bit is not changed here.
    m_type &= ~kPacked;
    return;
  }
  SingleLinkNode* n = m_head;
  m_head = m_tail = nullptr;
  while (n != nullptr) {
    // Read before the delete, which ends the life of the node.
    SingleLinkNode* next = n->NextNode();
    delete n;
    n = next;
  }
}

std::string STEPaggregate::asStr(const char* currSch) const {
  (void)currSch;
  if (is_null()) return std::string();
  std::string out;
  SDAI::WriteAggregate(out, *this, nullptr);
  return out;
}

void STEPaggregate::STEPwrite(std::string& out) const { SDAI::WriteAggregate(out, *this, nullptr); }

Severity STEPaggregate::StrToVal(const char* text, ErrorDescriptor* err, const TypeDescriptor* elementType,
                                 InstMgr* instances, int addFileId) {
  std::string_view t = text == nullptr ? "" : text;
  while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') t.remove_prefix(1);
  // Declared outside the condition because t goes on viewing it while the text is parsed.
  std::string wrapped;
  if (!t.empty() && t.front() != '(' && t != "$") {
    // Elements without their parentheses ("1,2" or a single ".T.").
    wrapped = std::string("(") + std::string(t) + ")";
    t = wrapped;
  }
  SDAI::Arena scratch(4096);
  SDAI::RawValue raw;
  std::string error;
  if (!SDAI::ParseValueText(t, raw, scratch, error)) return SDAI::Refuse(err, error);
  STEPaggregate fresh(elementType != nullptr ? elementType : ElementType());
  SDAI::BindState st;
  st.instances = instances;
  st.addFileId = addFileId;
  if (!SDAI::BindAggregate(raw, fresh.ElementType(), fresh, st)) return SDAI::Refuse(err, st.error);
  // Take the fresh nodes over.
  Empty();
  if (ElementType() == nullptr) ElementType(fresh.ElementType());
  m_head = fresh.m_head;
  m_tail = fresh.m_tail;
  // Only the set and packed bits come from the fresh aggregate; the arena bit must stay, as it
  // says how this object itself is released.
  m_type = (m_type & ~(kSet | kPacked)) | (fresh.m_type & (kSet | kPacked));
  // The fresh aggregate gives up both pointers and its packed bit, so that its destructor releases
  // nothing that now belongs here.
  fresh.m_head = fresh.m_tail = nullptr;
  fresh.m_type &= ~kPacked;
  return SEVERITY_NULL;
}

Severity STEPaggregate::STEPread(std::istream& in, ErrorDescriptor* err, const TypeDescriptor* elementType,
                                 InstMgr* instances, int addFileId, const char* currSch) {
  (void)currSch;
  // Consumes the stream to its end, so the stream should hold just this one value.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return StrToVal(text.c_str(), err, elementType, instances, addFileId);
}

void STEPaggregate::operator delete(STEPaggregate* p, std::destroying_delete_t) {
  const bool arena = (p->m_type & kArena) != 0;
  p->~STEPaggregate();
  if (!arena) ::operator delete(p);
}
