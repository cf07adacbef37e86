#pragma once

#include <memory>

namespace engine {

/// Anything a `Ref` can point at: scene objects, components and transforms.
/// Each carries a life token; a `Ref` watches the token, so a reference to a
/// destroyed target reads as empty without anyone having to clear it.
class Object {
 public:
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// Shared with every `Ref` to this object; released when the object really
  /// goes away (at the end of the frame it was destroyed in).
  virtual const std::shared_ptr<void>& Life() const = 0;

 protected:
  Object() = default;
};

}  // namespace engine
