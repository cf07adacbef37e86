/*
 * Compares the panels' active state with that of the previous call, so a panel is reported once,
 * when it switches on.
 */
#include "game/effects/OutcomeWatch.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/FadeGroup.h"
#include "game/ui/UIHandler.h"

namespace game {

OutcomeWatch::Change OutcomeWatch::Poll() {
  UIHandler* ui = UIHandler::instance;
  const bool completed = ui && ui->stageCompleted && ui->stageCompleted->GetSceneObject().ActiveInHierarchy();
  const bool failed = ui && ui->stageFailed && ui->stageFailed->GetSceneObject().ActiveInHierarchy();
  Change change = Change::None;
  if (completed && !completed_) change = Change::Completed;
  // Tested last, so a failure wins when both panels come up between two calls.
  if (failed && !failed_) change = Change::Failed;
  completed_ = completed;
  failed_ = failed;
  return change;
}

}  // namespace game
