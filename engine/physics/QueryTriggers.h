#pragma once

namespace engine {

/// Whether a query (raycast, overlap) sees trigger colliders.
enum class QueryTriggers {
  /// The world's setting (PhysicsWorld::QueriesHitTriggers, on by default).
  UseGlobal,
  Ignore,
  Collide,
};

}  // namespace engine
