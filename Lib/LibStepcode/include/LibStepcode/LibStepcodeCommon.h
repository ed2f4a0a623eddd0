// Queries shared by everything that reads a STEP model: the STEP string escapes (the stored form of texts in
// exchange files, ISO 10303-21, and the program's wide text) and the conversion of entity and attribute names
// between the schemas.
//
// Narrow text is UTF-8. A stored string value is "'" + EncodeStepString(text) + "'": apostrophes and backslashes
// of the text are doubled, every character outside printable ASCII is written as a \X2\ run of UTF-16 code units
// (surrogate pairs above the basic plane). A caller that builds a larger value ("IFCLABEL('...')") encodes only
// the text and adds the delimiters itself.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Lib3d/Ge3d/Matrix2d.h"
#include "Lib3d/Ge3d/Matrix3d.h"
#include "Lib3d/Ge3d/Vector3d.h"
#include "LibPlatform/CString.h"
#include "LibSdai/SDAI_String.h"

namespace STPIF {

class Instance;
class STPHelper;

class LibStepcodeCommon {
 public:
  class Imp;
  LibStepcodeCommon();
  virtual ~LibStepcodeCommon();
  LibStepcodeCommon(const LibStepcodeCommon&) = delete;
  LibStepcodeCommon& operator=(const LibStepcodeCommon&) = delete;

  // The value of a vector (its orientation times its magnitude), a direction or a cartesian point; a
  // missing value of three is 0. GetVector3d asserts "inst"; an attribute that is not an aggregate fails "a".
  GE3D::Vector3d GetVector3d(const Instance* inst) const;
  // T is GE3D::Vector3d or GE3D::Point3d.
  template <class T>
  T GetVector3dT(const Instance* inst) const;
  // T is GE3D::Vector2d or GE3D::Point2d; the value must have exactly two numbers ("v.size() == 2").
  template <class T>
  T GetVector2dT(const Instance* inst) const;

  // The matrix of a 2D axis placement or a 2D cartesian transformation operator; "instance" for null, "FALSE"
  // for any other type.
  GE3D::Matrix2d GetMatrix2d(const Instance* instance) const;
  // The matrix of the IFC 3D cartesian transformation operator, a 3D or 2D axis placement, or a local placement
  // (accumulated along its PlacementRelTo chain); null gives the identity, any other type fails "FALSE". A 3D
  // placement whose RefDirection is parallel to its Axis, and a placement chain that loops or is absurdly deep,
  // throw a CString naming the instance. Placement matrices are cached by instance for the life of this object;
  // any number of threads may ask at once while the model does not change.
  GE3D::Matrix3d GetMatrix3d(const Instance* instance) const;

  // An entity name as the document's schema writes it: for IFC2X3 and IFC4 "Ifc" and the name without its "_"
  // ("axis2_placement_2d" gives "Ifcaxis2placement2d": for comparisons that ignore case); for AP214 unchanged.
  // Other schemas fail the assertion "FALSE".
  CString ConvClassName(const STPHelper* document, const CString& name) const;
  // An attribute name as the document's schema writes it: without "_" for IFC2X3 and IFC4 ("Direction_Ratios"
  // gives "DirectionRatios"), unchanged for AP214; other schemas fail the assertion "FALSE".
  CString ConvAttrName(const STPHelper* document, const CString& name) const;
  // Whether the instance's entity is exactly the named one (any case); supertypes do not count.
  bool IsEntity(const Instance* inst, const CString& name) const;
  // The coordinate attribute of a direction ("DirectionRatios") or a cartesian point ("Coordinates") in the
  // instance's schema; any other entity, subtypes included, fails the assertion "FALSE".
  CString GetAttrNameForVector(const Instance* inst) const;
  // The instances an attribute references, whatever its kind: an entity reference, a SELECT holding an instance,
  // or the entity-reference and SELECT elements of an aggregate (nested aggregates are not entered), in element
  // order. A missing attribute, an unset value or a reference without a wrapper only shortens the list.
  static std::vector<Instance*> GetAttrInstances(const Instance* inst, const CString& attrName);

  // Decodes a STEP text as the library hands it over: a string value with its apostrophes ("'O''Brien'"), a
  // typed value ("IFCLABEL('caf\X2\00E9\X0\')"), a list, or a bare text. Read left to right: inside a string
  // value a doubled apostrophe gives one; everywhere a doubled backslash gives one, and \X2\...\X0\, \X4\...\X0\,
  // \X\hh, \S\c (with the page directives \PA\ to \PI\) give their characters. The delimiting apostrophes stay.
  // A malformed escape stays as literal text; an escaped NUL gives nothing. The result is UTF-8 text; the
  // decoder never reads past the input.
  static std::string DecodeStepString(std::string_view stepText);

  // Encodes a text for storage inside a string value, without the delimiting apostrophes. Pure ASCII. A NUL
  // character cannot be stored and is left out.
  static std::string EncodeStepString(const CString& text);

 private:
  std::unique_ptr<Imp> m_imp;
};

// The stored form of a text, as the string setters store it: "'" + EncodeStepString(text) + "'".
SDAI_String CStringToSdaiString(const CString& text);

// The text of a stored string value as the library hands it over ("'O''Brien'" gives O'Brien): decoded, and the
// delimiting apostrophes removed. A value of two characters or fewer is the empty text.
CString StepStringValueToCString(std::string_view storedValue);
// That text as UTF-8, converted by nobody yet: the value's own characters between its apostrophes when it holds no
// escape and no doubled apostrophe (nothing copied), else the decoded text, held by `decoded`.
std::string_view StepStringValueText(std::string_view storedValue, std::string& decoded);
// Its first characters, at most maxCharacters of them, read from as much of the value as they take (a caption of a
// text of any length).
CString StepStringValueToCString(std::string_view storedValue, std::size_t maxCharacters);

}  // namespace STPIF
