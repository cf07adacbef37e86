#pragma once

#include <string>
#include <utility>

namespace game {

/// An attribution event, built from its token (6 lowercase letters and digits,
/// from the account configuration, never from code).
class AttributionEvent {
 public:
  AttributionEvent() = default;
  explicit AttributionEvent(std::string token) : token_(std::move(token)) {}

  const std::string& Token() const { return token_; }
  bool operator==(const AttributionEvent&) const = default;

 private:
  std::string token_;
};

}  // namespace game
