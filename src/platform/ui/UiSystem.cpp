/*
 * Flattens the active objects under the root canvases into one list in draw order, which drawing
 * reads forwards and hit testing reads backwards, so what looks topmost also takes the press. A
 * frame runs UpdateLayout first because both uses depend on settled rectangles, then feeds
 * presses, drags and releases to the handlers. An entry in _presses ties these together: a press
 * creates it, drags move it on and the release removes it. The lists for roots, layout and visible
 * graphics are scratch members refilled by each use, so their contents hold only until the next
 * call that fills them.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Exceptions.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLookup.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace tako {

namespace {

// Visits o and every active object below it, parents first (the order of VisitSubtree without inactive ones).
template <class Fn>
void VisitActive(SceneObject& o, Fn& visit) {
    // An inactive or dead object cuts off its whole subtree, not just itself.
    if (!o.IsAlive() || !o.ActiveInHierarchy()) {
        return;
    }
    visit(o);
    // The child count is read again on each turn, so a visit that changes the children does not
    // leave a stale iterator.
    for (std::size_t i = 0; i < o.Children().size(); ++i) {
        VisitActive(*o.Children()[i], visit);
    }
}

// T may be a handler interface that knows nothing of enabling, hence the cast across to Component.
// The result is a separate list, so a handler that adds or removes components does not disturb the
// loop calling it.
template <class T>
std::vector<T*> ActiveComponents(const SceneObject& o) {
    std::vector<T*> out;
    if (!o.ActiveInHierarchy()) {
        return out;
    }
    for (T* c : o.GetComponents<T>()) {
        if (auto* component = dynamic_cast<Component*>(c); component != nullptr && component->IsEnabled()) {
            out.push_back(c);
        }
    }
    return out;
}

bool HasHandler(const SceneObject& o) { return !ActiveComponents<IPointerHandler>(o).empty(); }

// The search starts at `from` itself and climbs; a null `from` gives null.
SceneObject* NearestWith(SceneObject* from, bool (*has)(const SceneObject&)) {
    for (SceneObject* o = from; o != nullptr; o = o->Parent()) {
        if (has(*o)) {
            return o;
        }
    }
    return nullptr;
}

// Drags have their own lookup because the object that is pressed and the one that is dragged can
// differ, as with a button inside a draggable panel.
bool HasDragHandler(const SceneObject& o) { return !ActiveComponents<IPointerDrag>(o).empty(); }

// May a click handler on `o` hear the click: selectables when interactable, others unless a group forbids.
bool MayClick(Component& handler) {
    // A selectable gives its own answer; for any other handler the groups around its owner decide.
    if (auto* selectable = dynamic_cast<Selectable*>(&handler)) {
        return selectable->IsInteractable();
    }
    return CanvasGroup::InteractableAt(handler.Owner());
}

// The raycaster rule for `o`: the nearest canvas at or above it that has a raycaster decides; none: hit.
bool RaycasterAllows(const SceneObject& o) {
    // A canvas without a raycaster does not end the climb, which matches CollectVisible, where
    // such a canvas keeps the setting inherited from above.
    for (const SceneObject* p = &o; p != nullptr; p = p->Parent()) {
        if (FirstOf<Canvas>(*p) != nullptr) {
            if (const auto* raycaster = FirstOf<GraphicRaycaster>(*p)) {
                return raycaster->IsEnabled();
            }
        }
    }
    return true;
}

// Without a RectTransform the result is a default rectangle, not an error.
ScreenRect ScreenRectOf(const SceneObject& o) {
    if (const RectTransform* rect = RectOf(o)) {
        return rect->WorldRect();
    }
    return ScreenRect{};
}

PointerEventData MakeData(PointerSource source, int id, Vec2 position, Vec2 pressPosition, SceneObject* target) {
    PointerEventData data;
    data.Source = source;
    data.PointerId = id;
    data.Position = position;
    data.PressPosition = pressPosition;
    data.PressTarget = target;
    return data;
}

// The handlers are gathered before the first one runs, so one that is enabled by an earlier
// handler waits for the next event.
void SendDown(SceneObject& target, const PointerEventData& data) {
    for (IPointerDown* h : ActiveComponents<IPointerDown>(target)) {
        CallGuarded("OnPointerDown", [&] { h->OnPointerDown(data); });
    }
}

void SendUp(SceneObject& target, const PointerEventData& data) {
    for (IPointerUp* h : ActiveComponents<IPointerUp>(target)) {
        CallGuarded("OnPointerUp", [&] { h->OnPointerUp(data); });
    }
}

// MayClick is asked just before each call, so a handler that turns interaction off also stops the
// click for those after it.
void SendClick(SceneObject& target, const PointerEventData& data) {
    for (IPointerClick* h : ActiveComponents<IPointerClick>(target)) {
        auto* component = dynamic_cast<Component*>(h);
        if (component != nullptr && MayClick(*component)) {
            CallGuarded("OnPointerClick", [&] { h->OnPointerClick(data); });
        }
    }
}

// What an object inherits from its ancestors during the walk. It is passed by value, so a change
// made for one subtree never reaches its siblings.
struct WalkState {
    float alpha = 1.0f;
    bool raycaster = true;
    bool blocks = true;
    bool clipped = false;
    ScreenRect clip;
};

}  // namespace

UiSystem& UiSystem::Instance() {
    static UiSystem system;
    return system;
}

// _roots and the layout lists need no clearing here, since each use empties them first.
void UiSystem::Reset() {
    _presses.clear();
    _visible.clear();
    _drawList.clear();
}

// Root canvases that draw, by sort order; equal orders keep hierarchy order.
const std::vector<Canvas*>& UiSystem::RootCanvases() {
    // The caller gets a reference to this member, so the next call to RootCanvases changes the
    // list under it.
    _roots.clear();
    for (Canvas* c : Canvas::EnabledCanvases()) {
        const SceneObject& o = c->Owner();
        // Where an object carries several canvases, only the first live one counts; otherwise its
        // subtree would be walked twice.
        if (c->IsAlive() && c->IsEnabled() && o.IsAlive() && o.ActiveInHierarchy() && o.IsInScene() &&
            FirstOf<Canvas>(o) == c && c->IsRootCanvas()) {
            _roots.push_back(c);
        }
    }
    // std::sort does not keep the order of equal elements, so ties are settled by hierarchy
    // position. Orders 0, 5, 0 come out as both zeros in hierarchy order, then the 5.
    std::sort(_roots.begin(), _roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->SortOrder() != b->SortOrder()) {
            return a->SortOrder() < b->SortOrder();
        }
        return SceneObject::VisitedBefore(a->Owner(), b->Owner());
    });
    return _roots;
}

void UiSystem::CollectVisible(std::vector<Visible>& out) {
    out.clear();
    // The lambda receives itself as `self` in order to recurse. `order` is the root's sort order
    // and goes down unchanged, so a nested canvas does not reorder its graphics.
    const auto walk = [&](const auto& self, SceneObject& o, WalkState state, int order, bool isRoot) -> void {
        if (const Canvas* canvas = FirstOf<Canvas>(o)) {
            // A disabled nested canvas hides everything below it. Roots skip the test because
            // RootCanvases has already made it.
            if (!isRoot && !canvas->IsEnabled()) {
                return;
            }
            if (const auto* raycaster = FirstOf<GraphicRaycaster>(o)) {
                state.raycaster = raycaster->IsEnabled();
            }
        }
        // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. Blocking can only be
        // switched off, so a group that lets presses through does so for all of its descendants.
        ForEachOf<CanvasGroup>(o, [&state](const CanvasGroup& group) {
            if (group.IsEnabled()) {
                state.alpha *= group.Alpha();
                state.blocks = state.blocks && group.BlocksRaycasts();
            }
        });
        // The mask is applied before this object's graphics are listed, so it clips them as well
        // as the children. Under another mask, the clip becomes the overlap of both.
        if (const RectMask2D* mask = FirstOf<RectMask2D>(o); mask != nullptr && mask->IsEnabled()) {
            const ScreenRect rect = ScreenRectOf(o);
            state.clip = state.clipped ? ScreenRect::Intersect(state.clip, rect) : rect;
            state.clipped = true;
        }
        // Graphics on an object without a RectTransform are left out, because HitTest and
        // BuildDrawList use the transform of each listed graphic without a null check.
        if (RectOf(o) != nullptr) {
            ForEachOf<Graphic>(o, [&](Graphic& g) {
                if (g.IsEnabled()) {
                    out.push_back(Visible{&g, order, state.alpha, state.raycaster && state.blocks, state.clipped, state.clip});
                }
            });
        }
        // Children follow their parent's graphics, so they draw over it and are hit before it.
        for (SceneObject* child : o.Children()) {
            if (child->ActiveInHierarchy() && !child->IsDestroyed()) {
                self(self, *child, state, order, false);
            }
        }
    };
    for (Canvas* canvas : RootCanvases()) {
        walk(walk, canvas->Owner(), WalkState{}, canvas->SortOrder(), true);
    }
}

// The pointers are copied into a new vector, which stays intact when _visible is refilled. Unlike
// the draw list, it includes graphics that are fully transparent.
std::vector<Graphic*> UiSystem::GraphicsInDrawOrder() {
    CollectVisible(_visible);
    std::vector<Graphic*> out;
    out.reserve(_visible.size());
    for (const Visible& v : _visible) {
        out.push_back(v.graphic);
    }
    return out;
}

// Alpha plays no part here: a graphic faded to zero still takes presses unless its raycast target
// or group says otherwise.
Graphic* UiSystem::HitTest(Vec2 point) {
    CollectVisible(_visible);
    // The last graphic drawn lies on top, so the walk runs backwards and the first match wins.
    for (auto it = _visible.rbegin(); it != _visible.rend(); ++it) {
        const Visible& v = *it;
        if (!v.raycastable || !v.graphic->RaycastTarget()) {
            continue;
        }
        // A part cut away by a mask does not take the press, which goes on to whatever lies
        // beneath.
        if (v.clipped && !v.clip.Contains(point)) {
            continue;
        }
        if (v.graphic->GetRectTransform()->WorldRect().Contains(point)) {
            return v.graphic;
        }
    }
    return nullptr;
}

// Only the ancestors of the hit graphic are searched, so a graphic with no handler above it blocks
// the graphics underneath and gives no target.
SceneObject* UiSystem::TargetFor(Graphic* hit) {
    return hit != nullptr ? NearestWith(&hit->Owner(), &HasHandler) : nullptr;
}

void UiSystem::UpdateLayout() {
    std::vector<RectTransform*>& rects = _layout.rects;
    std::vector<ContentSizeFitter*>& fitters = _layout.fitters;
    std::vector<VerticalLayoutGroup*>& groups = _layout.groups;
    std::vector<ScrollRect*>& scrolls = _layout.scrolls;
    // Clearing keeps the capacity, so a steady scene stops allocating after the first frames.
    rects.clear();
    fitters.clear();
    groups.clear();
    scrolls.clear();
    auto collect = [&](SceneObject& o) {
        if (RectTransform* rect = RectOf(o)) {
            rects.push_back(rect);
        }
        ForEachOf<ContentSizeFitter>(o, [&](ContentSizeFitter& f) {
            if (f.IsEnabled()) fitters.push_back(&f);
        });
        ForEachOf<VerticalLayoutGroup>(o, [&](VerticalLayoutGroup& g) {
            if (g.IsEnabled()) groups.push_back(&g);
        });
        ForEachOf<ScrollRect>(o, [&](ScrollRect& sr) {
            if (sr.IsEnabled()) scrolls.push_back(&sr);
        });
    };
    // Parents are collected before their children. The passes below rely on this order, and the
    // fitters run it in reverse.
    for (Canvas* canvas : RootCanvases()) {
        VisitActive(canvas->Owner(), collect);
    }
    // Moves made through Transform first, so the layout below starts from them.
    for (RectTransform* rect : rects) {
        rect->SyncTransform();
    }
    // Children before parents: a fitted child's size feeds its parent's layout group.
    for (auto it = fitters.rbegin(); it != fitters.rend(); ++it) {
        (*it)->ApplyLayout();
    }
    // Groups come after the fitters so that they stack children whose sizes are already fitted,
    // and outer groups run before inner ones.
    for (VerticalLayoutGroup* g : groups) {
        g->ApplyLayout();
    }
    // Scroll views go last because they depend on the size of content that fitters and groups may
    // just have changed.
    for (ScrollRect* s : scrolls) {
        s->UpdateLayout();
    }
    // The steps above may have moved rectangles, so the transforms are synced a second time.
    for (RectTransform* rect : rects) {
        rect->SyncTransform();
    }
}

// Presses go before releases so that a tap which begins and ends within one frame still finds its
// entry in _presses and becomes a click.
void UiSystem::UiEvents() {
    UpdateLayout();
    for (const PointerEvent& press : Input::Presses()) {
        HandlePress(press);
    }
    HandleDrags();
    for (const PointerEvent& release : Input::Releases()) {
        HandleRelease(release);
    }
    for (const std::string& path : Input::TakeUiClicks()) {
        ClickPath(path);
    }
}

void UiSystem::HandlePress(const PointerEvent& press) {
    // An entry left over for the same pointer is dropped, so there is at most one per source and
    // id. HandleRelease relies on this when it takes the first match.
    std::erase_if(_presses, [&](const Press& p) { return p.source == press.Source && p.id == press.FingerId; });
    Graphic* hit = HitTest(press.Position);
    SceneObject* target = TargetFor(hit);
    // A press anywhere outside the focused field ends its editing, even one that hits nothing, and
    // this happens before the new target hears the press.
    if (InputField* focused = InputField::Focused(); focused != nullptr && &focused->Owner() != target) {
        focused->EndEdit();
    }
    // A press without a target is neither withheld nor tracked, so world input keeps it and its
    // release is ignored here.
    if (target == nullptr) {
        return;
    }
    if (press.Source == PointerSource::Touch) {
        Input::Withhold(press.FingerId);
    } else {
        Input::WithholdMouse();
    }
    Press tracked;
    tracked.source = press.Source;
    tracked.id = press.FingerId;
    tracked.target = target;
    // The search starts from the hit graphic, not from `target`. `hit` cannot be null here,
    // because a null hit gives a null target.
    tracked.dragTarget = NearestWith(&hit->Owner(), &HasDragHandler);
    tracked.pressPosition = press.Position;
    tracked.lastPosition = press.Position;
    // The entry is stored before the down handlers run, so it is already in place if one of them
    // calls back into the system.
    _presses.push_back(tracked);
    SendDown(*target, MakeData(press.Source, press.FingerId, press.Position, press.Position, target));
}

void UiSystem::HandleDrags() {
    // Iterating by index, with the size read each time, keeps the loop valid if a handler changes
    // _presses.
    for (std::size_t i = 0; i < _presses.size(); ++i) {
        Press& p = _presses[i];
        // Starting from the last position means that a finger missing from the touch list counts
        // as not having moved.
        Vec2 position = p.lastPosition;
        if (p.source == PointerSource::Mouse) {
            position = Input::MousePosition();
        } else {
            for (const Touch& t : Input::AllTouches()) {
                if (t.FingerId == p.id) {
                    position = t.Position;
                }
            }
        }
        if (position == p.lastPosition) {
            continue;
        }
        PointerEventData data = MakeData(p.source, p.id, position, p.pressPosition, p.target.Get());
        // Delta is the movement since the last reported position, not since the press: from (10,
        // 10) to (14, 9) it is (4, -1).
        data.Delta = position - p.lastPosition;
        // Stored before any handler runs and even without a drag target, so the same movement is
        // never reported twice.
        p.lastPosition = position;
        SceneObject* dragTarget = p.dragTarget.Get();
        if (dragTarget == nullptr) {
            continue;
        }
        for (IPointerDrag* h : ActiveComponents<IPointerDrag>(*dragTarget)) {
            CallGuarded("OnDrag", [&] { h->OnDrag(data); });
        }
    }
}

void UiSystem::HandleRelease(const PointerEvent& release) {
    // Releases whose press had no target find no entry and end here.
    auto it = std::find_if(_presses.begin(), _presses.end(),
                           [&](const Press& p) { return p.source == release.Source && p.id == release.FingerId; });
    if (it == _presses.end()) {
        return;
    }
    // The entry is copied and erased before any handler runs, so a handler that changes _presses
    // cannot invalidate what is used below.
    const Press press = *it;
    _presses.erase(it);
    SceneObject* target = press.target.Get();
    // If the pressed object has been destroyed in the meantime, neither up nor click is sent.
    if (target == nullptr) {
        return;
    }
    // Where the release lands is decided before the up handlers change anything.
    SceneObject* releasedOn = release.Canceled ? nullptr : TargetFor(HitTest(release.Position));
    const PointerEventData data = MakeData(release.Source, release.FingerId, release.Position, press.pressPosition, target);
    SendUp(*target, data);
    // A click needs the release to land on the pressed target, however far the pointer went in
    // between. A canceled release has no landing object, so it sends up without click. The
    // reference is read again because an up handler may have destroyed the target.
    if (releasedOn == target && press.target.Get() != nullptr) {
        SendClick(*target, data);
    }
}

// No hit test is made, so an object covered by another can still be clicked. The click leaves
// _presses alone and withholds no input.
bool UiSystem::ClickPath(std::string_view path) {
    SceneObject* object = SceneObject::Find(path);
    if (object == nullptr) {
        Log::PlatformWarning("ClickUi: no active object at \"" + std::string(path) + "\"");
        return false;
    }
    SceneObject* target = NearestWith(object, &HasHandler);
    if (target == nullptr) {
        Log::PlatformWarning("ClickUi: \"" + std::string(path) + "\" has no pointer handler");
        return false;
    }
    // The test applies to the named object, while the events go to the nearest handler at or above
    // it.
    if (!RaycasterAllows(*object) || !CanvasGroup::BlocksRaycastsAt(*object)) {
        Log::PlatformWarning("ClickUi: \"" + std::string(path) + "\" does not take presses now");
        return false;
    }
    const Vec2 centre = ScreenRectOf(*object).Center();
    const PointerEventData data = MakeData(PointerSource::Touch, PointerEvent::MouseId, centre, centre, target);
    // Each stage may destroy the target, so this reference is checked before the next one is sent.
    const Ref<SceneObject> alive(target);
    SendDown(*target, data);
    if (alive.Get() != nullptr) {
        SendUp(*target, data);
    }
    if (alive.Get() != nullptr) {
        SendClick(*target, data);
    }
    // True means that the events were sent; SendClick may still have passed over handlers that are
    // not interactable.
    return true;
}

void UiSystem::Install() {
    // Repeated calls do nothing, so the system and the overlay are registered only once.
    static bool installed = false;
    if (installed) {
        return;
    }
    installed = true;
    Engine::Instance().AddSystem(Instance(), SystemOrder);
    RenderSystem::Instance().AddOverlay(Instance());
}

void UiSystem::DrawOverlay(IRenderBackend& backend, const FrameInfo& frame) {
    // Objects may have moved since UiEvents, so the layout is brought up to date before drawing.
    UpdateLayout();
    // The list is built even when the backend cannot draw UI, which keeps DrawList() current.
    BuildDrawList();
    if (auto* ui = dynamic_cast<IUiRenderBackend*>(&backend)) {
        CallGuarded("UI drawing", [&] { ui->DrawUi(_drawList, frame); });
    }
}

const std::vector<UiDrawItem>& UiSystem::BuildDrawList() {
    CollectVisible(_visible);
    _drawList.clear();
    for (const Visible& v : _visible) {
        const Graphic& g = *v.graphic;
        Color color = g.GetColor();
        // `color` is a copy, so the graphic keeps its own alpha: 0.8 under a group at 0.5 is drawn
        // at 0.4.
        color.a *= v.alpha;
        if (color.a <= 0.0f) {
            continue;
        }
        UiDrawItem item;
        item.graphic = &g;
        item.canvasSortOrder = v.sortOrder;
        item.rect = g.GetRectTransform()->WorldRect();
        item.clipped = v.clipped;
        item.clip = v.clip;
        item.color = color;
        const TypeInfo& type = g.GetTypeInfo();
        // IsA also accepts types derived from Image, and it is what makes the static_cast valid.
        if (type.IsA(Image::StaticTypeInfo())) {
            const auto* image = static_cast<const Image*>(&g);
            item.kind = UiDrawItem::Kind::Image;
            item.sprite = image->GetSprite();
            item.imageType = image->Type();
            item.fillAmount = image->FillAmount();
            item.fillMethod = image->GetFillMethod();
            item.fillOrigin = image->FillOrigin();
            item.fillClockwise = image->FillClockwise();
            // Both heights are divisors below, so an empty sprite or rectangle keeps its size as
            // it is.
            if (image->PreserveAspect() && item.sprite != nullptr && item.sprite->Rect().height > 0.0f &&
                item.rect.height > 0.0f) {
                const float spriteAspect = item.sprite->Rect().width / item.sprite->Rect().height;
                const float rectAspect = item.rect.width / item.rect.height;
                const Vec2 centre = item.rect.Center();
                Vec2 size = item.rect.Size();
                // The sprite is fitted inside the rectangle and centred. A 200x100 sprite (aspect
                // 2) in a 100x100 rectangle at the origin becomes 100x50 at (0, 25); a 100x200 one
                // (aspect 0.5) becomes 50x100 at (25, 0).
                if (spriteAspect > rectAspect) {
                    size.y = size.x / spriteAspect;
                } else {
                    size.x = size.y * spriteAspect;
                }
                item.rect = ScreenRect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
            }
        } else if (type.IsA(Text::StaticTypeInfo())) {
            const auto* text = static_cast<const Text*>(&g);
            item.kind = UiDrawItem::Kind::Text;
            item.lines = text->LayoutOnScreen();
            item.font = text->Font();
            // The size follows the vertical scale on screen. The absolute value keeps it positive
            // when the object is flipped: 20 at scale -1.5 gives 30.
            item.fontSize = static_cast<float>(text->FontSize()) *
                            std::abs(g.GetRectTransform()->WorldScale().y);
            item.alignment = text->Alignment();
            item.lineSpacing = text->LineSpacing();
        } else {
            continue;  // a graphic kind the backend does not know
        }
        _drawList.push_back(std::move(item));
    }
    return _drawList;
}

}  // namespace tako
