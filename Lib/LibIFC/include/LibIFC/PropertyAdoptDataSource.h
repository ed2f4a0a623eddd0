// Writing edited property values back into the STEP model: each edit pairs the new value of a properties-pane
// cell with the property the cell was made from.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "LibPlatform/Variant.h"

namespace PSET {
class Property;
}

namespace LIBIFC {

// The value of the edited cell (text for yes/no, logical and enumeration cells) and the property it shows.
using PropertyEdit = std::pair<VARIANT, PSET::Property*>;

class PropertyAdoptDataSource {
 public:
  class Imp;
  // Takes the implementation over.
  explicit PropertyAdoptDataSource(Imp* imp);
  virtual ~PropertyAdoptDataSource();
  PropertyAdoptDataSource(const PropertyAdoptDataSource&) = delete;
  PropertyAdoptDataSource& operator=(const PropertyAdoptDataSource&) = delete;

  Imp* GetImp() const { return m_imp.get(); }

 private:
  std::unique_ptr<Imp> m_imp;
};

class PropertyAdoptDataSource::Imp {
 public:
  Imp() = default;
  virtual ~Imp();
  Imp(const Imp&) = delete;
  Imp& operator=(const Imp&) = delete;

  // Writes the edits in list order through the STEP layer's setters (each write with its undo unit and its
  // notice to the listener). The properties must come from the STEP layer's property trees (their data pointers
  // are its instances and attribute wrappers). The attribute written is the property's name up to "(" (the
  // "NominalValue" of a single property value), on the instance found from the property up through its parents;
  // an element of an aggregate is written in place. Values by the property's kind:
  // - yes/no: "yes", "true", "on", "1", "-1" (any case) true, "no", "false", "off", "0" false; any other text
  //   fails the edit with GE3D::Exception;
  // - logical: "true", "false", "unset", "unknown" (any case), any other text unknown;
  // - integer kinds (integer, unsigned, colour, time): a text by its leading digits (0 when none), another type
  //   converted to a 32-bit integer;
  // - real: a text by its leading number (0 when none), another type converted to a double; a value that is not
  //   finite fails the edit with GE3D::Exception;
  // - text and enumeration: the text.
  // A SELECT keeps the type of the value it holds. An edit fails and writes nothing when the property has no
  // instance (assertion "inst"), names an attribute the instance lacks (GE3D::Exception), or its kind does not
  // fit the attribute (assertion "FALSE"); a value that does not become text throws PLATFORM::ComError. The
  // edits before a failing one stay written; the rest are not made. Check runs first: a value the schema refuses
  // writes nothing at all.
  void Execute(std::vector<PropertyEdit> edits);
  // The schema's word on the edits before anything is recorded, all of them together as one batch
  // (STPIF::CheckWrites): a text written into a STRING attribute or element keeps the width of its type (a GlobalId
  // its 22 characters of the compressed form, held by no other instance of the model as the edits leave it and
  // given to no two instances), a number the rules of its type, the elements of a SET distinct values. The first
  // refusal is thrown as GE3D::Exception with its sentence.
  void Check(const std::vector<PropertyEdit>& edits) const;
};

}  // namespace LIBIFC
