#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiLayout.h"

namespace engine {

UiSystem::UiSystem(Scene& scene, UiDrawList* drawList) : scene_(scene), drawList_(drawList) {
  scene_.AddSystem(*this);
}

UiSystem::~UiSystem() { scene_.RemoveSystem(*this); }

namespace {

/// Depth first over a canvas, parents before children, with the node, the
/// multiplied alpha and whether every group so far blocks raycasts.
template <class F>
void Walk(const SceneObject& object, const Canvas& canvas, const UiNode& parentNode, float alpha, bool blocks,
          F& visit) {
  const bool isRoot = &object == &canvas.GetSceneObject();
  if (!isRoot && !object.ActiveSelf()) return;
  // A nested canvas is drawn as a root of its own.
  if (!isRoot && object.GetComponent<Canvas>()) return;
  const UiNode node = isRoot ? parentNode : UiLayout::Child(parentNode, object);
  for (const FadeGroup* group : object.GetComponents<FadeGroup>()) {
    if (!group->Enabled()) continue;
    alpha *= group->Alpha();
    blocks = blocks && group->blocksRaycasts;
  }
  visit(object, node, alpha, blocks);
  for (const Transform* child : object.GetTransform().Children()) {
    Walk(child->GetSceneObject(), canvas, node, alpha, blocks, visit);
  }
}

template <class F>
void WalkCanvas(const Canvas& canvas, F&& visit) {
  const SceneObject& root = canvas.GetSceneObject();
  float alpha = 1.0f;
  bool blocks = true;
  if (const Transform* parent = root.GetTransform().Parent()) {
    alpha = FadeGroup::ChainAlpha(parent->GetSceneObject());
    blocks = FadeGroup::ChainBlocksRaycasts(parent->GetSceneObject());
  }
  Walk(root, canvas, UiLayout::Root(canvas), alpha, blocks, visit);
}

/// An item covering `r` (in the node's layout frame), scaled by `k` into the list's pixels.
UiDrawItem PlaceItem(const UiNode& node, const glm::vec4& r, float k) {
  UiDrawItem item;
  const glm::vec2 centre = node.ToCanvas(glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f)) * k;
  const float sx = glm::length(glm::vec2(node.toCanvas[0]));
  const float sy = glm::length(glm::vec2(node.toCanvas[1]));
  const glm::vec2 half = glm::vec2(r.z * sx, r.w * sy) * (0.5f * k);
  item.min = centre - half;
  item.max = centre + half;
  float angle = glm::degrees(std::atan2(node.toCanvas[0].y, node.toCanvas[0].x));
  if (std::abs(angle) < 1e-4f) angle = 0.0f;
  item.rotation = angle;
  return item;
}

void AddImage(const Image& image, const UiNode& node, float alpha, float k, UiDrawList& list, UiDrawItem base) {
  glm::vec4 r = node.rect;
  glm::vec2 uvMin(0.0f), uvMax(1.0f);
  float radial = 1.0f;
  if (image.type == Image::Type::Filled) {
    const float f = image.FillAmount();
    if (f <= 0.0f) return;
    switch (image.fillMethod) {
      case Image::FillMethod::Horizontal:
        if (image.fillOrigin == 1) {
          r.x += r.z * (1.0f - f);
          uvMin.x = 1.0f - f;
        } else {
          uvMax.x = f;
        }
        r.z *= f;
        break;
      case Image::FillMethod::Vertical:
        // Origin 0 is the bottom; y grows downwards.
        if (image.fillOrigin == 1) {
          uvMax.y = f;
        } else {
          r.y += r.w * (1.0f - f);
          uvMin.y = 1.0f - f;
        }
        r.w *= f;
        break;
      case Image::FillMethod::Radial360:
        radial = f;
        break;
    }
  }
  glm::vec4 color = image.color;
  color.w *= alpha;
  if (color.w <= 0.0f) return;
  UiDrawItem item = PlaceItem(node, r, k);
  // A pie of plain colour still needs the image path, which honours radialFill.
  item.kind = image.sprite || radial < 1.0f ? UiDrawItem::Kind::Image : UiDrawItem::Kind::Rect;
  item.texture = image.sprite.Get();
  item.color = color;
  item.uvMin = uvMin;
  item.uvMax = uvMax;
  item.radialFill = radial;
  item.worldSpace = base.worldSpace;
  item.canvasToWorld = base.canvasToWorld;
  list.items.push_back(std::move(item));
}

void AddText(const TextLabel& label, const UiNode& node, float alpha, float k, UiDrawList& list, UiDrawItem base) {
  glm::vec4 color = label.color;
  color.w *= alpha;
  if (color.w <= 0.0f) return;
  std::string text = label.DisplayText();
  if (text.empty()) return;
  UiDrawItem item = PlaceItem(node, node.rect, k);
  item.kind = UiDrawItem::Kind::Text;
  item.color = color;
  item.text = std::move(text);
  item.fontSize = label.fontSize * glm::length(glm::vec2(node.toCanvas[1])) * k;
  item.alignment = label.alignment == TextLabel::Alignment::Left    ? -1
                   : label.alignment == TextLabel::Alignment::Right ? 1
                                                                    : 0;
  item.worldSpace = base.worldSpace;
  item.canvasToWorld = base.canvasToWorld;
  list.items.push_back(std::move(item));
}

}  // namespace

std::vector<Canvas*> UiSystem::SortedCanvases() const {
  std::vector<Canvas*> canvases;
  for (Canvas* canvas : scene_.FindObjectsOfType<Canvas>()) {
    if (canvas->Enabled() && !canvas->IsDestroyed()) canvases.push_back(canvas);
  }
  std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
    if (a->IsWorldSpace() != b->IsWorldSpace()) return a->IsWorldSpace();
    return a->sortingOrder < b->sortingOrder;
  });
  return canvases;
}

void UiSystem::Render() {
  Input& input = scene_.GetInput();
  if (input.GetPointerDownIgnoringCapture()) {
    if (Button* button = ButtonAt(input.PointerPosition())) button->Click();
  }
  for (Slider* slider : scene_.FindObjectsOfType<Slider>()) slider->UpdateFill();
  if (drawList_) BuildDrawList(*drawList_);
}

void UiSystem::BuildDrawList(UiDrawList& list) const {
  list.Clear();
  const std::vector<Canvas*> canvases = SortedCanvases();
  // The list's screen pixels are those of the first screen-space canvas.
  float listScale = 0.0f;
  for (const Canvas* canvas : canvases) {
    if (canvas->IsWorldSpace()) continue;
    listScale = canvas->ScreenScale();
    list.referenceSize = canvas->Size();
    break;
  }
  if (listScale <= 0.0f) {
    const glm::vec2 screen = scene_.GetInput().ScreenSize();
    const glm::vec2 reference(1080.0f, 1920.0f);
    listScale = (screen.x > 0.0f && screen.y > 0.0f) ? std::min(screen.x / reference.x, screen.y / reference.y) : 1.0f;
    list.referenceSize = (screen.x > 0.0f && screen.y > 0.0f) ? screen / listScale : reference;
  }
  for (const Canvas* canvas : canvases) {
    UiDrawItem base;
    float k = 1.0f;
    if (canvas->IsWorldSpace()) {
      base.worldSpace = true;
      base.canvasToWorld = canvas->CanvasToWorld();
    } else {
      k = canvas->ScreenScale() / listScale;
    }
    WalkCanvas(*canvas, [&](const SceneObject& object, const UiNode& node, float alpha, bool) {
      if (alpha <= 0.0f) return;
      for (const auto& component : object.Components()) {
        if (!component->Enabled() || component->IsDestroyed()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) {
          AddImage(*image, node, alpha, k, list, base);
        } else if (const auto* label = dynamic_cast<const TextLabel*>(component.get())) {
          AddText(*label, node, alpha, k, list, base);
        }
      }
    });
  }
}

UiSystem* UiSystem::Find(const Scene& scene) {
  for (SceneSystem* system : scene.Systems()) {
    if (auto* ui = dynamic_cast<UiSystem*>(system)) return ui;
  }
  return nullptr;
}

Button* UiSystem::ButtonAt(glm::vec2 windowPoint) const {
  const SceneObject* hit = nullptr;
  const Canvas* hitCanvas = nullptr;
  for (const Canvas* canvas : SortedCanvases()) {
    if (canvas->IsWorldSpace()) continue;
    const glm::vec2 point = windowPoint / canvas->ScreenScale();
    WalkCanvas(*canvas, [&](const SceneObject& object, const UiNode& node, float, bool blocks) {
      if (!blocks) return;
      bool target = false;
      for (const auto& component : object.Components()) {
        if (!component->Enabled() || component->IsDestroyed()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get())) target = target || image->raycastTarget;
        if (dynamic_cast<const Button*>(component.get())) target = true;
      }
      if (!target) return;
      const glm::vec2 local = node.FromCanvas(point);
      const glm::vec4& r = node.rect;
      if (local.x >= r.x && local.x <= r.x + r.z && local.y >= r.y && local.y <= r.y + r.w) {
        hit = &object;  // later in draw order is on top
        hitCanvas = canvas;
      }
    });
  }
  if (!hit) return nullptr;
  for (const Transform* t = &hit->GetTransform(); t; t = t->Parent()) {
    for (Button* button : t->GetSceneObject().GetComponents<Button>()) {
      if (button->Enabled()) return button;
    }
    if (&t->GetSceneObject() == &hitCanvas->GetSceneObject()) break;
  }
  return nullptr;
}

bool UiSystem::Click(SceneObject& buttonObject) {
  Button* button = buttonObject.GetComponent<Button>();
  if (!button) {
    Log::Warning("UI click: " + buttonObject.Name() + " has no Button");
    return false;
  }
  return button->Click();
}

std::optional<glm::vec4> UiSystem::ScreenRect(const SceneObject& object) const {
  Canvas* canvas = nullptr;
  std::optional<UiNode> node = UiLayout::Resolve(object, &canvas);
  if (!node || canvas->IsWorldSpace() || !canvas->Enabled() || !object.ActiveInHierarchy()) return std::nullopt;
  const float scale = canvas->ScreenScale();
  return node->CanvasBounds(node->rect) * scale;
}

std::optional<glm::vec2> UiSystem::CanvasToWindow(const SceneObject& object, glm::vec2 canvasPoint) const {
  Canvas* canvas = UiLayout::CanvasOf(object);
  if (!canvas || canvas->IsWorldSpace()) return std::nullopt;
  return canvasPoint * canvas->ScreenScale();
}

}  // namespace engine
