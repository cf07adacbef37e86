#include "game/character/PoseCapture.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/physics/RigidBody.h"
#include "engine/scene/Scene.h"
#include "game/character/PoseData.h"
#include "game/character/PoseDataCreator.h"

namespace game {
namespace {

// Poses are hand-checked in diffs: 0.01 mm and 0.001 degree are plenty.
double Rounded(float value) {
  // Widened to double first, so the result prints as a short decimal: 1.234567 scales to 123456.7,
  // rounds to 123457 and comes back as 1.23457.
  const double r = std::round(static_cast<double>(value) * 1e5) / 1e5;
  // A tiny negative such as -0.000001 rounds to -0.0, which compares equal to 0.0 and is replaced
  // by the positive zero.
  return r == 0.0 ? 0.0 : r;  // no "-0.0" in files
}

nlohmann::ordered_json Vector(const glm::vec3& v) {
  return nlohmann::ordered_json::array({Rounded(v.x), Rounded(v.y), Rounded(v.z)});
}

const engine::Transform& CaptureRoot(engine::Scene& scene, engine::SceneObject& character) {
  // The creator's own reference wins over the object it sits on, so the root may be a different
  // transform from the character's.
  if (auto* own = character.GetComponent<PoseDataCreator>(); own && own->character) return *own->character;
  for (PoseDataCreator* creator : scene.FindObjectsOfType<PoseDataCreator>()) {
    if (creator->character.Get() == &character.GetTransform()) return *creator->character;
  }
  return character.GetTransform();
}

}  // namespace

PoseData CapturePoseData(engine::Scene& scene, engine::SceneObject& character) {
  PoseData pose;
  for (engine::RigidBody* body : PoseDataCreator::RigidbodiesUnder(CaptureRoot(scene, character))) {
    const engine::Transform& t = body->GetTransform();
    PoseData::Data entry;
    entry.jointName = body->GetSceneObject().Name();
    entry.jointPosition = t.Position();
    entry.jointEulerAngles = t.EulerAngles();
    pose.data.push_back(std::move(entry));
  }
  return pose;
}

[[nodiscard]] bool CapturePose(engine::Scene& scene, engine::SceneObject& character, const std::string& outPath,
                 std::string& error) {
  const PoseData pose = CapturePoseData(scene, character);
  if (pose.data.empty()) {
    error = outPath + ": \"" + character.Name() + "\" has no rigid bodies to capture";
    return false;
  }
  // Field order as PoseData declares it, one bone per line.
  std::string text = "{\n  \"data\": [\n";
  for (size_t i = 0; i < pose.data.size(); ++i) {
    const PoseData::Data& d = pose.data[i];
    nlohmann::ordered_json entry;
    entry["jointName"] = d.jointName;
    entry["jointPosition"] = Vector(d.jointPosition);
    entry["jointEulerAngles"] = Vector(d.jointEulerAngles);
    text += "    " + entry.dump() + (i + 1 < pose.data.size() ? ",\n" : "\n");
  }
  text += "  ]\n}\n";

  const std::string temporary = outPath + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = outPath + ": cannot write: " + std::strerror(errno);
      return false;
    }
    out << text;
    out.flush();
    if (!out) {
      error = outPath + ": write failed";
      std::remove(temporary.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, outPath, ec);
  if (ec) {
    error = outPath + ": cannot replace: " + ec.message();
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace game
