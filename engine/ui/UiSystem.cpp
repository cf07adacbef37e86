#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#include "engine/platform/Log.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiRect.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiLayout.h"

namespace engine {

UiSystem::UiSystem(Scene& scene, UiDrawList* drawList) : scene_(scene), drawList_(drawList) {
  // Ancestor paths for ordering canvases: room for any ordinary depth, so a
  // card first shown mid-game costs no allocation in that frame.
  chainA_.reserve(32);
  chainB_.reserve(32);
  scene_.AddSystem(*this);
}

// The scene has to outlive this object, because unregistering calls back into it.
UiSystem::~UiSystem() { scene_.RemoveSystem(*this); }

namespace {

/// Canvas pixels (x, y, w, h) everything is drawn inside when no mask is above.
constexpr glm::vec4 kNoClip{-1e9f, -1e9f, 2e9f, 2e9f};

// Extents are held at zero, so disjoint rectangles never give a negative size: (0, 0, 100, 100)
// with (150, 0, 50, 50) gives (150, 0, 0, 50). BuildDrawList relies on this to spot an empty clip.
glm::vec4 Intersect(const glm::vec4& a, const glm::vec4& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.z, b.x + b.z), y1 = std::min(a.y + a.w, b.y + b.w);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

/// Depth first over a canvas, parents before children, with the node, the
/// multiplied alpha, whether every group so far blocks raycasts, and the
/// canvas-pixel rectangle the masks above leave visible.
template <class F>
void Walk(const SceneObject& object, const Canvas& canvas, const UiNode& parentNode, float alpha, bool blocks,
          bool skipInvisible, glm::vec4 clip, F& visit) {
  const bool isRoot = &object == &canvas.GetSceneObject();
  if (!isRoot && !object.ActiveSelf()) return;
  // A nested canvas is drawn as a root of its own.
  if (!isRoot && object.GetComponent<Canvas>()) return;
  const UiNode node = isRoot ? parentNode : UiLayout::Child(parentNode, object);
  for (const auto& component : object.Components()) {
    const auto* group = ComponentCast<const FadeGroup>(component.get());
    if (!group || !group->Enabled()) continue;
    alpha *= group->Alpha();
    blocks = blocks && group->blocksRaycasts;
  }
  // Alpha multiplies down: below a faded-out group nothing shows.
  if (skipInvisible && alpha <= 0.0f) return;
  // Component by component (GetComponents would allocate a list every frame).
  for (const auto& component : object.Components()) {
    const auto* mask = ComponentCast<const RectMask>(component.get());
    if (mask && mask->Enabled()) clip = Intersect(clip, node.CanvasBounds(node.rect));
  }
  visit(object, node, alpha, blocks, clip);
  for (const Transform* child : object.GetTransform().Children()) {
    Walk(child->GetSceneObject(), canvas, node, alpha, blocks, skipInvisible, clip, visit);
  }
}

/// Every object of the canvas with its layout; `skipInvisible` leaves out
/// subtrees faded to nothing (drawing does; presses still meet them).
template <class F>
void WalkCanvas(const Canvas& canvas, bool skipInvisible, F&& visit) {
  const SceneObject& root = canvas.GetSceneObject();
  float alpha = 1.0f;
  bool blocks = true;
  // The walk starts at the canvas object, so fade groups above it are folded in here. Starting
  // from the parent keeps a group on the canvas itself from counting twice, as Walk applies that
  // one.
  if (const Transform* parent = root.GetTransform().Parent()) {
    alpha = FadeGroup::ChainAlpha(parent->GetSceneObject());
    blocks = FadeGroup::ChainBlocksRaycasts(parent->GetSceneObject());
  }
  Walk(root, canvas, UiLayout::Root(canvas), alpha, blocks, skipInvisible, kNoClip, visit);
}

/// Cuts one item to `clip` (canvas pixels, scaled by `k`
/// into the list's): false means drop the item.
bool ClipItem(UiDrawItem& item, const glm::vec4& clip, float k) {
  // Example with k = 1: an item from (0, 0) to (100, 50) with full UVs, cut to clip (25, 0, 50,
  // 50), becomes (25, 0) to (75, 50) with u running from 0.25 to 0.75.
  const glm::vec2 lo = glm::vec2(clip.x, clip.y) * k;
  const glm::vec2 hi = glm::vec2(clip.x + clip.z, clip.y + clip.w) * k;
  const bool inside = item.min.x >= lo.x && item.min.y >= lo.y && item.max.x <= hi.x && item.max.y <= hi.y;
  if (inside) return true;
  // These items cannot be cut by moving corners and UVs, so they are dropped whole once the test
  // above fails.
  if (item.kind == UiDrawItem::Kind::Text || item.rotation != 0.0f || item.radialFill < 1.0f) return false;
  const glm::vec2 mn = glm::max(item.min, lo), mx = glm::min(item.max, hi);
  // Passing this test also means the item has a positive size on both axes, which the divisions
  // below need.
  if (mx.x <= mn.x || mx.y <= mn.y) return false;
  const glm::vec2 size = item.max - item.min;
  const glm::vec2 uvSize = item.uvMax - item.uvMin;
  // Both UV corners are worked out before the item is changed, because each formula reads the old
  // min and uvMin.
  const glm::vec2 uvMin = item.uvMin + (mn - item.min) / size * uvSize;
  const glm::vec2 uvMax = item.uvMin + (mx - item.min) / size * uvSize;
  item.min = mn;
  item.max = mx;
  item.uvMin = uvMin;
  item.uvMax = uvMax;
  return true;
}

/// An item covering `r` (in the node's layout frame), scaled by `k` into the list's pixels.
UiDrawItem PlaceItem(const UiNode& node, const glm::vec4& r, float k) {
  // Splits the node's map into centre, scale and angle: min and max describe the box before
  // rotation, and the angle is stored apart. With a quarter turn and scale 2, r = (0, 0, 10, 20)
  // and k = 1 give a half size of (10, 20) and rotation 90.
  UiDrawItem item;
  const glm::vec2 centre = node.ToCanvas(glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f)) * k;
  const float sx = glm::length(glm::vec2(node.toCanvas[0]));
  const float sy = glm::length(glm::vec2(node.toCanvas[1]));
  const glm::vec2 half = glm::vec2(r.z * sx, r.w * sy) * (0.5f * k);
  item.min = centre - half;
  item.max = centre + half;
  float angle = glm::degrees(std::atan2(node.toCanvas[0].y, node.toCanvas[0].x));
  // Rounding noise is set to exactly zero because ClipItem compares the rotation with zero and
  // would drop the item instead of cutting it.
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
  item.overScene = base.overScene;
  item.canvasToWorld = base.canvasToWorld;
  list.items.push_back(std::move(item));
}

void AddText(const TextLabel& label, const UiNode& node, float alpha, float k, UiDrawList& list, UiDrawItem base) {
  glm::vec4 color = label.color;
  color.w *= alpha;
  if (color.w <= 0.0f) return;
  // The text goes into a string the list kept from an earlier frame, so a
  // label drawn every frame allocates nothing.
  std::string text = list.TakeText();
  TextLabel::StripTags(label.text, text);
  if (text.empty()) {
    list.GiveBackText(std::move(text));
    return;
  }
  UiDrawItem item = PlaceItem(node, node.rect, k);
  item.kind = UiDrawItem::Kind::Text;
  item.color = color;
  item.text = std::move(text);
  item.fontSize = label.fontSize * glm::length(glm::vec2(node.toCanvas[1])) * k;
  item.alignment = label.alignment == TextLabel::Alignment::Left    ? -1
                   : label.alignment == TextLabel::Alignment::Right ? 1
                                                                    : 0;
  item.worldSpace = base.worldSpace;
  item.overScene = base.overScene;
  item.canvasToWorld = base.canvasToWorld;
  list.items.push_back(std::move(item));
}


/// FNV-1a, four bytes at a time, over the values a draw list is made from.
/// Floats go in by their bits: any write that changes a value changes the print.
struct Fingerprint {
  uint64_t value = 14695981039346656037ull;
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 4 <= size; i += 4) {
      uint32_t word;
      std::memcpy(&word, p + i, 4);
      value = (value ^ word) * 1099511628211ull;
    }
    for (; i < size; ++i) value = (value ^ p[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof v);
  }
  void Add(const std::string& text) {
    Add(text.size());
    Bytes(text.data(), text.size());
  }
};

/// What Walk and the draw-list fill read of `object` and, as they do, of
/// everything below it that is active and not faded to nothing.
void PrintObject(const SceneObject& object, const Canvas& canvas, float alpha, Fingerprint& print) {
  const bool isRoot = &object == &canvas.GetSceneObject();
  print.Add(&object);
  print.Add(object.ActiveSelf());
  if (!isRoot && !object.ActiveSelf()) return;
  const Transform& t = object.GetTransform();
  print.Add(t.LocalRotation());
  print.Add(t.LocalScale());
  for (const auto& component : object.Components()) {
    const Component* c = component.get();
    print.Add(c);
    print.Add(c->Enabled());
    print.Add(c->IsDestroyed());
    if (const auto* group = ComponentCast<const FadeGroup>(c)) {
      print.Add(group->Alpha());
      if (group->Enabled()) alpha *= group->Alpha();
    } else if (const auto* rect = ComponentCast<const UiRect>(c)) {
      print.Add(rect->anchorMin);
      print.Add(rect->anchorMax);
      print.Add(rect->pivot);
      print.Add(rect->anchoredPosition);
      print.Add(rect->sizeDelta);
    } else if (const auto* image = ComponentCast<const Image>(c)) {
      print.Add(image->sprite.Get());
      print.Add(image->color);
      print.Add(image->type);
      print.Add(image->fillMethod);
      print.Add(image->fillOrigin);
      print.Add(image->FillAmount());
    } else if (const auto* label = ComponentCast<const TextLabel>(c)) {
      print.Add(label->text);
      print.Add(label->fontSize);
      print.Add(label->color);
      print.Add(label->alignment);
    } else if (!isRoot && ComponentCast<const Canvas>(c)) {
      // A nested canvas is drawn as a root of its own, printed as one.
      return;
    }
  }
  if (alpha <= 0.0f) return;
  print.Add(t.Children().size());
  for (const Transform* child : t.Children()) PrintObject(child->GetSceneObject(), canvas, alpha, print);
}
}  // namespace

void UiSystem::OnComponentAdded(Component& component) {
  if (auto* canvas = dynamic_cast<Canvas*>(&component)) {
    canvases_.push_back(canvas);
  } else if (auto* slider = dynamic_cast<Slider*>(&component)) {
    sliders_.push_back(slider);
  }
}

void UiSystem::OnComponentDestroyed(Component& component) {
  if (auto* canvas = dynamic_cast<Canvas*>(&component)) {
    std::erase(canvases_, canvas);
    // The sorted list still holds the pointers of its last refill, so a destroyed canvas has to
    // leave it as well.
    std::erase(sorted_, canvas);
  } else if (auto* slider = dynamic_cast<Slider*>(&component)) {
    std::erase(sliders_, slider);
  }
}

// Each chain runs from the object up to its root, so shared ancestors sit at the back. For
// root/A/B against root/C the chains are [B, A, root] and [C, root]; dropping the root leaves A
// and C to be compared as siblings.
bool UiSystem::InTreeOrder(const SceneObject& a, const SceneObject& b) const {
  auto chain = [](const SceneObject& o, std::vector<const SceneObject*>& out) {
    out.clear();
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) out.push_back(&t->GetSceneObject());
  };
  chain(a, chainA_);
  chain(b, chainB_);
  // Walk down from the roots to where the two paths part.
  size_t i = chainA_.size(), j = chainB_.size();
  while (i > 0 && j > 0 && chainA_[i - 1] == chainB_[j - 1]) {
    --i;
    --j;
  }
  // The same object on both sides gives false, which keeps the ordering strict.
  if (i == 0 || j == 0) return i == 0 && j > 0;  // an ancestor comes before what is below it
  const SceneObject* x = chainA_[i - 1];
  const SceneObject* y = chainB_[j - 1];
  const Transform* parent = x->GetTransform().Parent();
  // Everything above x and y matched, so they share this parent; without one, both are roots and
  // the scene's root list decides.
  const std::vector<Transform*>& siblings = parent ? parent->Children() : scene_.Roots();
  for (const Transform* t : siblings) {
    if (&t->GetSceneObject() == x) return true;
    if (&t->GetSceneObject() == y) return false;
  }
  return false;
}

const std::vector<Canvas*>& UiSystem::SortedCanvases() const {
  sorted_.clear();
  // Room for every canvas, shown or not: the frame a hidden card first shows
  // takes nothing from the heap.
  sorted_.reserve(canvases_.size());
  for (Canvas* canvas : canvases_) {
    if (canvas->Enabled() && !canvas->IsDestroyed() && canvas->GetSceneObject().ActiveInHierarchy()) {
      sorted_.push_back(canvas);
    }
  }
  // World space first, then by sorting order, ties in scene order. An
  // insertion sort: a handful of canvases, stable, and no scratch memory.
  auto before = [this](const Canvas* a, const Canvas* b) {
    if (a->IsWorldSpace() != b->IsWorldSpace()) return a->IsWorldSpace();
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    if (&a->GetSceneObject() == &b->GetSceneObject()) return false;  // keep component order
    return InTreeOrder(a->GetSceneObject(), b->GetSceneObject());
  };
  for (size_t i = 1; i < sorted_.size(); ++i) {
    Canvas* moving = sorted_[i];
    size_t j = i;
    while (j > 0 && before(moving, sorted_[j - 1])) {
      sorted_[j] = sorted_[j - 1];
      --j;
    }
    sorted_[j] = moving;
  }
  return sorted_;
}

void UiSystem::Render() {
  Input& input = scene_.GetInput();
  if (input.GetPointerDownIgnoringCapture()) {
    if (Button* button = ButtonAt(input.PointerPosition())) button->Click();
  }
  for (Slider* slider : sliders_) {
    if (slider->GetSceneObject().ActiveInHierarchy()) slider->UpdateFill();
  }
  if (!drawList_) return;
  // A UI that changes every frame (an animated hint) would pay for the
  // fingerprint on top of the fill: after a few changed frames in a row the
  // list is refilled without looking for a while, then looked at again.
  if (unlookedFrames_ > 0) {
    --unlookedFrames_;
    BuildDrawList(*drawList_);
    listValid_ = false;
    ++drawListBuilds_;
    return;
  }
  const uint64_t inputs = DrawListInputs();
  if (listValid_ && inputs == listInputs_) {
    changedFrames_ = 0;
    return;
  }
  BuildDrawList(*drawList_);
  listInputs_ = inputs;
  listValid_ = true;
  ++drawListBuilds_;
  if (++changedFrames_ >= kChangedFramesBeforeBackOff) {
    changedFrames_ = 0;
    unlookedFrames_ = kUnlookedFrames;
  }
}

uint64_t UiSystem::DrawListInputs() const {
  Fingerprint print;
  print.Add(scene_.GetInput().ScreenSize());
  const std::vector<Canvas*>& canvases = SortedCanvases();
  print.Add(canvases.size());
  for (const Canvas* canvas : canvases) {
    print.Add(canvas);
    print.Add(canvas->renderMode);
    print.Add(canvas->sortingOrder);
    print.Add(canvas->overScene);
    print.Add(canvas->Size());
    if (canvas->IsWorldSpace()) {
      print.Add(canvas->CanvasToWorld());
    } else {
      print.Add(canvas->ScreenScale());
    }
    float alpha = 1.0f;
    if (const Transform* parent = canvas->GetSceneObject().GetTransform().Parent()) {
      alpha = FadeGroup::ChainAlpha(parent->GetSceneObject());
    }
    print.Add(alpha);
    PrintObject(canvas->GetSceneObject(), *canvas, alpha, print);
  }
  return print.value;
}

void UiSystem::BuildDrawList(UiDrawList& list) const {
  list.Clear();
  const std::vector<Canvas*>& canvases = SortedCanvases();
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
      base.overScene = canvas->overScene;
      base.canvasToWorld = canvas->CanvasToWorld();
    } else {
      k = canvas->ScreenScale() / listScale;
    }
    WalkCanvas(*canvas, true, [&](const SceneObject& object, const UiNode& node, float alpha, bool, const glm::vec4& clip) {
      if (alpha <= 0.0f || clip.z <= 0.0f || clip.w <= 0.0f) return;
      const size_t first = list.items.size();
      for (const auto& component : object.Components()) {
        if (!component->Enabled() || component->IsDestroyed()) continue;
        if (const auto* image = ComponentCast<const Image>(component.get())) {
          AddImage(*image, node, alpha, k, list, base);
        } else if (const auto* label = ComponentCast<const TextLabel>(component.get())) {
          AddText(*label, node, alpha, k, list, base);
        }
      }
      if (clip == kNoClip || base.worldSpace) return;
      size_t kept = first;
      for (size_t i = first; i < list.items.size(); ++i) {
        if (ClipItem(list.items[i], clip, k)) {
          if (kept != i) list.items[kept] = std::move(list.items[i]);
          ++kept;
        }
      }
      // Dropped texts keep their strings for the next frame.
      for (size_t i = kept; i < list.items.size(); ++i) {
        if (list.items[i].text.capacity() > std::string().capacity()) list.GiveBackText(std::move(list.items[i].text));
      }
      list.items.resize(kept);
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
    WalkCanvas(*canvas, false, [&](const SceneObject& object, const UiNode& node, float, bool blocks, const glm::vec4& clip) {
      if (!blocks) return;
      if (point.x < clip.x || point.y < clip.y || point.x > clip.x + clip.z || point.y > clip.y + clip.w) return;
      bool target = false;
      for (const auto& component : object.Components()) {
        if (!component->Enabled() || component->IsDestroyed()) continue;
        if (const auto* image = ComponentCast<const Image>(component.get())) target = target || image->raycastTarget;
        if (ComponentCast<const Button>(component.get())) target = true;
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

// Goes straight to the component, so position, masks, fade groups and covering objects play no
// part.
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
  // The scale applies to all four parts: bounds (100, 200, 300, 40) at scale 0.5 become (50, 100,
  // 150, 20).
  return node->CanvasBounds(node->rect) * scale;
}

// The reverse of the division in ButtonAt. Unlike ScreenRect, it does not ask whether the canvas
// is enabled or the object active.
std::optional<glm::vec2> UiSystem::CanvasToWindow(const SceneObject& object, glm::vec2 canvasPoint) const {
  Canvas* canvas = UiLayout::CanvasOf(object);
  if (!canvas || canvas->IsWorldSpace()) return std::nullopt;
  return canvasPoint * canvas->ScreenScale();
}

}  // namespace engine
