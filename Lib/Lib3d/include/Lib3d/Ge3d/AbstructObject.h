// The root of the system's own polymorphic classes: nothing but a virtual destructor, so that any owned
// object can be deleted through a root pointer.
#pragma once

namespace ABSTRUCT {

class OBJECT {
 public:
  constexpr OBJECT() = default;
  constexpr OBJECT(const OBJECT&) = default;
  constexpr OBJECT& operator=(const OBJECT&) = default;
  virtual ~OBJECT() = default;
};

}  // namespace ABSTRUCT
