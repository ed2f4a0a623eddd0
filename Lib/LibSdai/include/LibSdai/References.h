// The references an attribute's value makes to other instances, and the check the validated save makes of it:
// what the STEP layer reads to take instances out of a model without leaving a reference to them behind.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class SDAI_Application_instance;
class STEPattribute;

namespace SDAI {

// Hands visit each instance the attribute's value refers to: as an entity reference, in a SELECT, or as an element
// of its aggregate (aggregates within aggregates too), in order, until visit answers true; whether it did. Unset
// values and references not yet resolved refer to nothing; derived attributes have no value.
bool AnyReference(const STEPattribute& attribute, const std::function<bool(const SDAI_Application_instance*)>& visit);

// Hands visit each number (REAL or NUMBER) the attribute's value holds: its own, a SELECT's, the elements of its
// aggregate (aggregates within aggregates too; numbers held packed are read in place), in order, until visit answers
// true; whether it did. Unset values and derived attributes hold none; integers are not handed over.
bool AnyReal(const STEPattribute& attribute, const std::function<bool(double)>& visit);

// The positions, among the live elements of the attribute's aggregate, of the elements that refer to a deleted
// instance (an entity reference or a SELECT holding one), in order; none for an attribute of another kind or an
// unset one.
std::vector<std::size_t> ElementsReferringToDeleted(const STEPattribute& attribute);

// What keeps the attribute from being written validly, as the end of a sentence that begins with its name ("is not
// optional but unset"); empty when nothing does: the validated save's check. A reference to an instance with the
// deletion mark counts as unset, and an element that refers to one as left out of its list.
std::string AttributeProblem(const STEPattribute& attribute);

}  // namespace SDAI
