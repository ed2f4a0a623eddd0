// The schema's answer to a value about to be written into an attribute: one routine that every road taking a value
// from a person or a program asks before it records or writes anything (the automation objects, the properties
// pane and the instance explorer alike). The internal edits of the program (a creation filling a new instance, a
// deletion clearing references) do not ask: they keep the model's rules themselves.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "LibPlatform/CString.h"

namespace STPIF {

class Attr;
class Instance;

// What a write would leave in an attribute (or, for the wrapper of one element of a list, in that element).
struct ProposedWrite {
  enum class Kind {
    kUnset,       // no value: an unset attribute, a cleared reference
    kReference,   // an instance (null stands for kUnset)
    kText,        // a STRING value
    kCount,       // a list attribute left with that many elements
    kReferences,  // a list attribute's new elements, all of them instances
    kNumber,      // an INTEGER or REAL value
    kValues,      // a list attribute's new elements, all of them values (numbers or texts: values)
  };
  Kind kind = Kind::kUnset;
  const Instance* reference = nullptr;
  std::wstring_view text;  // the caller's text, read where it is (it outlives the check)
  std::size_t count = 0;
  std::vector<const Instance*> references;
  // kReferences: the instances are appended to the elements the list holds (count: the list's length after),
  // rather than all of its elements.
  bool appended = false;
  double number = 0.0;
  bool integer = false;  // kNumber: the number is an INTEGER
  // For a SELECT: the type the value is written as ("IfcPositiveLengthMeasure"); empty: the attribute's own type.
  std::wstring_view typeName;
  // kValues: the elements, each a kNumber or kText proposal (count: their number).
  std::vector<ProposedWrite> values;

  static ProposedWrite Unset() { return {}; }
  static ProposedWrite Reference(const Instance* target) {
    ProposedWrite write;
    write.kind = target ? Kind::kReference : Kind::kUnset;
    write.reference = target;
    return write;
  }
  // A proposal views the text: it is made and checked while the text lives.
  static ProposedWrite Text(const CString& value) { return Text(value.View()); }
  static ProposedWrite Text(const wchar_t* value) { return Text(std::wstring_view(value)); }
  static ProposedWrite Text(std::wstring_view value) {
    ProposedWrite write;
    write.kind = Kind::kText;
    write.text = value;
    return write;
  }
  static ProposedWrite Count(std::size_t elements) {
    ProposedWrite write;
    write.kind = Kind::kCount;
    write.count = elements;
    return write;
  }
  static ProposedWrite References(std::vector<const Instance*> targets) {
    ProposedWrite write;
    write.kind = Kind::kReferences;
    write.count = targets.size();
    write.references = std::move(targets);
    return write;
  }
  // Instances appended to a list that holds held elements now.
  static ProposedWrite Appended(std::vector<const Instance*> targets, std::size_t held) {
    ProposedWrite write = References(std::move(targets));
    write.count += held;
    write.appended = true;
    return write;
  }
  static ProposedWrite Real(double value, std::wstring_view typed = {}) {
    ProposedWrite write;
    write.kind = Kind::kNumber;
    write.number = value;
    write.typeName = typed;
    return write;
  }
  static ProposedWrite Integer(std::int64_t value, std::wstring_view typed = {}) {
    ProposedWrite write = Real(static_cast<double>(value), typed);
    write.integer = true;
    return write;
  }
  // The whole list of a list attribute of numbers or texts (an enumeration's items as texts), in order.
  static ProposedWrite Values(std::vector<ProposedWrite> elements) {
    ProposedWrite write;
    write.kind = Kind::kValues;
    write.count = elements.size();
    write.values = std::move(elements);
    return write;
  }
  static ProposedWrite Text(std::wstring_view value, std::wstring_view typed) {
    ProposedWrite write = Text(value);
    write.typeName = typed;
    return write;
  }
};

// Why the schema refuses the write, as a sentence that names the attribute (and its instance), what it takes and
// what it was given, ending "nothing was written."; empty when the schema takes it. The rules, from the attribute's
// declared type (for an element, its list's element type):
// - no value into an attribute that is not OPTIONAL (or into an element of a list whose elements are not optional);
// - a reference only to an instance of the declared entity type or a subtype, or, for a SELECT, of an entity type
//   the select names (through nested selects too); no instance into an attribute of any other type; never an
//   instance that is deleted;
// - a list keeps the bounds its type gives (IfcCartesianPoint's Coordinates: 1 to 3 elements); bounds worked out
//   per instance are not checked;
// - a SET (or a list of UNIQUE elements) never holds one instance or one value twice: a list given whole,
//   instances appended and one element written are each checked against the rest; values are the same when they
//   are equal numbers (31 and 31.0) or exactly the same texts (enumeration items included);
// - a number keeps the range rules of its defined type and of every type that one is defined over
//   (IfcPositiveLengthMeasure "SELF > 0.", IfcDimensionCount "{ 0 < SELF <= 3 }"), as the schema tables carry
//   them (TypeDescriptor::Ranges); a value that is not a number (NaN) keeps none of them;
// - a text keeps the width its type gives (exactly that many characters for a FIXED width, at most that many
//   otherwise), and an IfcGloballyUniqueId only the 64 characters of the compressed form (0-9, A-Z, a-z, _, $);
//   an attribute "GlobalId" takes no text that another instance of the model (not deleted) holds in it: that
//   question reads the model once (a GlobalId is rarely written), no other does.
// For a SELECT, the value's type is the one named (typeName), when the select has it.
// A proposal of a kind that does not fit the attribute's kind (a text for a reference) is left to the writer.
// The write alone: WriteRefusal of a batch of that one write.
CString WriteRefusal(const Attr& attr, const ProposedWrite& write);
// Throws WriteRefusal's sentence as a GE3D::Exception when it is not empty.
void CheckWrite(const Attr& attr, const ProposedWrite& write);

// One write of an edit that makes several: the attribute (or the element of a list) and what it is given.
struct AttributeWrite {
  const Attr* attr = nullptr;
  ProposedWrite write;
};
// The writes of one edit (the properties pane's or the instance explorer's Apply, over one or several instances),
// checked together, as the model will be once all of them are made; the first refusal, or empty. Each write keeps
// the rules above, and the writes keep them against each other as well as against the model:
// - a GlobalId is checked against the other GlobalIds the edit writes (two instances given the same one: the second
//   is refused, naming the first) and against the model as the edit leaves it: an instance whose GlobalId the edit
//   changes no longer holds its old one (two instances may swap theirs), every other instance keeps its own;
// - the elements of one SET (or list of unique elements) that the edit writes are checked against each other and
//   against the elements it leaves as they are.
// An instance's attribute written twice keeps the last write.
CString WriteRefusal(std::span<const AttributeWrite> writes);
// Throws that sentence as a GE3D::Exception when it is not empty.
void CheckWrites(std::span<const AttributeWrite> writes);

}  // namespace STPIF
