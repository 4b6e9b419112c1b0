/*
 * Drives component lifecycles: Awake and OnEnable on activation, a queued Start, Update in each
 * pass, OnDisable, and destruction in two stages. QueueDestroy marks an object and its subtree at
 * once, so handles read as absent, and ProcessDestroyed later runs the final callbacks and lets
 * the references go. Callbacks run through Guarded, which sets the current component for error
 * reports and keeps a thrown std::exception from ending the pass. Because callbacks can change the
 * lists being walked, lifecycle flags change before the call they stand for, and loops go by index
 * or hold shared pointers.
 */
#include "engine/core/World.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
const Object* g_context = nullptr;
World::ErrorDescriber g_describer = nullptr;
} // namespace

void World::ReportOnce(const std::string& key, const std::string& line) {
    // Errors that differ every time (a count in the message) are not all remembered: memory stays flat.
    constexpr std::size_t Remembered = 4096;
    // Without a running engine there is nowhere to remember keys, so each call logs. Once 4096
    // keys are held, a new error is logged at every repeat.
    if (Engine::HasCurrent()) {
        std::unordered_set<std::string>& reported = Engine::Current().GetWorld()._reportedErrors;
        if (reported.contains(key))
            return;
        if (reported.size() < Remembered)
            reported.insert(key);
    }
    Log::Error(line);
}

// Grants the world access to the private lifecycle state of objects.
class EngineAccess {
public:
    static void MarkDestroyed(Object& o) { o._destroyed = true; }
};

// Scopes nest: if A's Start activates B, the context is B during B's Awake and A again afterwards.
CallbackScope::CallbackScope(const Object* context) : _previous(g_context) {
    g_context = context;
}
CallbackScope::~CallbackScope() {
    g_context = _previous;
}

const Object* World::CurrentContext() {
    return g_context;
}

std::string World::CurrentContextName() {
    return g_context != nullptr ? g_context->Name() : std::string();
}

void World::ReportException(const Object* context, const std::exception& error) {
    if (context == nullptr) {
        ReportException(std::string_view("(engine)"), error);
        return;
    }
    ErrorContext described;
    if (g_describer != nullptr) {
        try {
            // A describer that throws a std::exception costs only the added detail; the error
            // itself is still reported.
            described = g_describer(*context, error);
        } catch (const std::exception&) {
            described = {};
        }
    }
    const std::string& name = context->Name();
    // A template's instances are many: its file, not the instance's name, tells a repeat.
    const std::string key = (described.Source.empty() ? "object " + name : described.Source) + "\n" +
                            error.what() + described.Detail;
    // Two instances with the same Source and the same error share a key, so only the first one's
    // name is logged.
    ReportOnce(key, name + ": " + error.what() + described.Detail);
}

void World::ReportException(std::string_view name, const std::exception& error) {
    // The same key as an object of that name without a file gets.
    ReportOnce("object " + std::string(name) + "\n" + error.what(), std::string(name) + ": " + error.what());
}

void World::SetErrorDescriber(ErrorDescriber describer) {
    g_describer = describer;
}

// The scope outlives the catch, so the component is still the context while its error is reported.
// Exceptions not derived from std::exception pass through.
template <class F>
void World::Guarded(Component& component, F&& call) {
    CallbackScope scope(&component);
    try {
        call();
    } catch (const std::exception& e) {
        ReportException(&component, e);
    }
}

ActivationBatch::ActivationBatch() {
    ++Engine::Current().GetWorld()._batchDepth;
}

ActivationBatch::~ActivationBatch() {
    World& world = Engine::Current().GetWorld();
    // Only the outermost batch drains the list. The depth is 0 by then, so objects activated by
    // these callbacks are handled at once. A callback that opens its own batch drains and clears
    // this same list, and the size test then ends the loop.
    if (--world._batchDepth > 0)
        return;
    // Objects activated while batching, in the order they were activated; ActivateTree skips what is done.
    for (std::size_t i = 0; i < world._pendingActivation.size(); ++i)
        if (GameObject* o = world._pendingActivation[i].Get(); o != nullptr && o->ActiveInHierarchy())
            world.ActivateTree(*o);
    world._pendingActivation.clear();
}

World::World() = default;
World::~World() = default;

// ---- activation ----

void World::Activated(GameObject& object) {
    if (_batchDepth > 0) {
        _pendingActivation.emplace_back(object);
        return;
    }
    ActivateTree(object);
}

void World::ActivateTree(GameObject& object) {
    if (object.IsDestroyed() || !object._activeSelf)
        return;
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        std::shared_ptr<Component> c = object._components[i];
        if (c->IsDestroyed())
            continue;
        if (!c->_awoken) {
            // Set before the call, so that a nested activation of the same object cannot run Awake
            // twice.
            c->_awoken = true;
            Guarded(*c, [&] { c->Awake(); });
        }
        // Awake may have disabled or destroyed the component or switched the object off, so
        // everything is tested afresh.
        if (c->_enabled && !c->_enableCalled && !c->IsDestroyed() && object.ActiveInHierarchy())
            EnableOne(*c);
    }
    // Callbacks may change the list: hold each child, and look at an index again when it shifted.
    for (std::size_t i = 0; i < object._children.size() && object.ActiveInHierarchy();) {
        std::shared_ptr<GameObject> child = object._children[i];
        ActivateTree(*child);
        if (i < object._children.size() && object._children[i] == child)
            ++i;
    }
}

void World::Deactivated(GameObject& object) {
    // An object queued for destruction itself can still be disabled here. Descendants that are
    // only marked are passed over, and FinishDestroy sends their OnDisable.
    if (object.IsDestroyed() && !object._destroyQueued)
        return;
    Engine& engine = Engine::Current();
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        std::shared_ptr<Component> c = object._components[i];
        engine.Routines().StopAll(*c);
        if (c->_enableCalled)
            DisableOne(*c);
    }
    for (std::size_t i = 0; i < object._children.size();) {
        std::shared_ptr<GameObject> child = object._children[i];
        if (child->_activeSelf)
            Deactivated(*child);
        if (i < object._children.size() && object._children[i] == child)
            ++i;
    }
}

void World::ComponentEnabled(Component& component) {
    GameObject& object = component.GetGameObject();
    if (!object.ActiveInHierarchy())
        return;
    // OnEnable must not overtake Awake, so the object goes through ActivateTree, now or at the end
    // of the batch, which runs Awake first.
    if (_batchDepth > 0 || !component._awoken) {
        Activated(object);
        return;
    }
    if (!component._enableCalled)
        EnableOne(component);
}

void World::ComponentDisabled(Component& component) {
    if (component._enableCalled)
        DisableOne(component);
}

// The flag and update slot are set before OnEnable, so a ComponentDisabled call from inside it
// finds and undoes them. Start is queued once, even if the component goes off and on again before
// RunStarts.
void World::EnableOne(Component& c) {
    c._enableCalled = true;
    AddUpdate(c);
    if (!c._started && !c._startQueued) {
        c._startQueued = true;
        _startQueue.emplace_back(c);
    }
    Guarded(c, [&] { c.OnEnable(); });
}

void World::DisableOne(Component& c) {
    c._enableCalled = false;
    RemoveUpdate(c);
    Guarded(c, [&] { c.OnDisable(); });
}

// ---- per-frame lists ----

void World::AddUpdate(Component& c) {
    if (!c._wantsUpdate || c._updateSlot >= 0)
        return;
    c._updateSlot = static_cast<int>(_updates.size());
    _updates.push_back(&c);
}

void World::RemoveUpdate(Component& c) {
    if (c._updateSlot < 0)
        return;
    // Leaves a hole instead of shifting, since RunUpdates may be walking the list and the other
    // components' slots must stay right.
    _updates[static_cast<std::size_t>(c._updateSlot)] = nullptr;
    c._updateSlot = -1;
    _updatesDirty = true;
}

// Turns [A, null, C] into [A, C], with C's slot going from 2 to 1 and the order kept. The write
// position never passes the element being read, so no unread entry is lost.
void World::CompactUpdates() {
    if (!_updatesDirty)
        return;
    std::size_t out = 0;
    for (Component* c : _updates) {
        if (c == nullptr)
            continue;
        c->_updateSlot = static_cast<int>(out);
        _updates[out++] = c;
    }
    _updates.resize(out);
    _updatesDirty = false;
}

int World::UpdateCount() const {
    return static_cast<int>(
        std::count_if(_updates.begin(), _updates.end(), [](auto* c) { return c != nullptr; }));
}

void World::RunStarts() {
    // Only what was queued before this pass: components enabled by a Start get theirs next frame.
    const std::size_t count = _startQueue.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _startQueue[i].Get();
        if (c == nullptr)
            continue;
        // Cleared even if the component is switched off: it gives up its place, and EnableOne
        // queues it again when it is next enabled.
        c->_startQueued = false;
        if (c->_started || !c->IsActiveAndEnabled())
            continue;
        c->_started = true;
        Guarded(*c, [&] { c->Start(); });
    }
    _startQueue.erase(_startQueue.begin(), _startQueue.begin() + static_cast<std::ptrdiff_t>(count));
}

void World::RunUpdates() {
    CompactUpdates();
    // The size is read on each turn: a started component re-enabled during the pass lands at the
    // end and updates in this same pass, while one not yet started is skipped.
    for (std::size_t i = 0; i < _updates.size(); ++i) {
        Component* c = _updates[i];
        if (c == nullptr || c->_destroyed || !c->_started)
            continue;
        Guarded(*c, [&] { c->Update(); });
        if (!c->_wantsUpdate)
            RemoveUpdate(*c);
    }
    CompactUpdates();
}

// ---- destruction ----

void World::QueueDestroy(Object& object) {
    if (object.IsDestroyed())
        return;
    ++_destroyRequests;
    Engine& engine = Engine::Current();
    // Collected first and handled last, so StopAll and Cancel run when the whole subtree reads as
    // destroyed and the object is queued. Components destroyed earlier are left out.
    std::vector<Component*> fired;
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        go->_destroyQueued = true;
        // The whole subtree reads as destroyed from now on.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            EngineAccess::MarkDestroyed(*o);
            for (auto& c : o->_components) {
                if (!c->IsDestroyed()) {
                    EngineAccess::MarkDestroyed(*c);
                    fired.push_back(c.get());
                }
            }
            for (auto& child : o->_children)
                stack.push_back(child.get());
        }
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        if (dynamic_cast<Transform*>(component) != nullptr) {
            Log::Error("Destroying a Transform is not allowed; destroy its GameObject instead.");
            return;
        }
        EngineAccess::MarkDestroyed(*component);
        fired.push_back(component);
    } else {
        EngineAccess::MarkDestroyed(object);
    }
    // Keeps the object alive until ProcessDestroyed. It must already be owned by a shared_ptr, or
    // shared_from_this throws.
    _destroyQueue.push_back(std::const_pointer_cast<Object>(object.shared_from_this()));
    for (Component* c : fired) {
        engine.Routines().StopAll(*c);
        c->_destroySource.Cancel();
    }
}

void World::ProcessDestroyed() {
    // Destruction callbacks may queue more: each round takes what is queued. The two lists trade places,
    // so that neither loses its room.
    while (!_destroyQueue.empty()) {
        std::vector<std::shared_ptr<Object>> queue;
        queue.swap(_destroying);
        queue.swap(_destroyQueue);
        for (auto& object : queue) {
            if (auto* go = dynamic_cast<GameObject*>(object.get()))
                FinishDestroy(*go);
            else if (auto* c = dynamic_cast<Component*>(object.get()))
                FinishDestroy(*c);
        }
        // Frees the objects that nothing else holds; FinishDestroy has already taken them out of
        // their owner and the update list.
        queue.clear();
        queue.swap(_destroying);
    }
    CompactUpdates();
}

void World::FinishDestroy(GameObject& object) {
    auto keep =
        std::static_pointer_cast<GameObject>(std::const_pointer_cast<Object>(object.shared_from_this()));
    // OnDisable, then OnDestroy, parent first.
    std::vector<GameObject*> order;
    // Children go on in reverse so that they come off in sibling order: P with children A (parent
    // of A1) and B gives P, A, A1, B.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it)
            stack.push_back(it->get());
    }
    // Callbacks can reshape the hierarchy, so the subtree is fixed and held alive before the first
    // one runs.
    std::vector<std::shared_ptr<GameObject>> alive;
    for (GameObject* o : order)
        alive.push_back(
            std::static_pointer_cast<GameObject>(std::const_pointer_cast<Object>(o->shared_from_this())));
    for (auto& o : alive)
        for (std::size_t i = 0; i < o->_components.size(); ++i)
            if (auto c = o->_components[i]; c->_enableCalled)
                DisableOne(*c);
    // A component that never had Awake gets no OnDestroy. A child queued along with its ancestor
    // can come through here twice, and the cleared flag keeps the second pass silent.
    for (auto& o : alive)
        for (std::size_t i = 0; i < o->_components.size(); ++i)
            if (auto c = o->_components[i]; c->_awoken) {
                c->_awoken = false; // once only
                Guarded(*c, [&] { c->OnDestroy(); });
            }
    // The update list holds raw pointers, so each component leaves it here, whatever the callbacks
    // did, before its memory can go.
    for (auto& o : alive)
        for (auto& c : o->_components)
            RemoveUpdate(*c);

    // Detach from the owner.
    if (object._parent != nullptr) {
        auto& siblings = object._parent->_children;
        std::erase_if(siblings, [&](auto& c) { return c.get() == &object; });
        object._parent = nullptr;
        // The transform's copy of the parent link has to be cleared together with the object's
        // own.
        object.GetTransform()._parent = nullptr;
    } else if (object._scene != nullptr) {
        std::erase_if(object._scene->_roots, [&](auto& c) { return c.get() == &object; });
        object._scene = nullptr;
    }
}

void World::FinishDestroy(Component& component) {
    // Erasing the owner's pointer below may drop another reference, so this one keeps the
    // component valid to the end of the method.
    auto keep =
        std::static_pointer_cast<Component>(std::const_pointer_cast<Object>(component.shared_from_this()));
    if (component._enableCalled)
        DisableOne(component);
    if (component._awoken) {
        component._awoken = false;
        Guarded(component, [&] { component.OnDestroy(); });
    }
    RemoveUpdate(component);
    if (GameObject* owner = component._gameObject) {
        std::erase_if(owner->_components, [&](auto& c) { return c.get() == &component; });
        component._gameObject = nullptr;
    }
}

// ---- whole world ----

void World::SendApplicationQuit() {
    SceneManager& scenes = Engine::Current().Scenes();
    for (Scene* scene : {&scenes.ActiveScene(), &scenes.PersistentScene()}) {
        const auto roots = scene->_roots;
        for (const auto& root : roots) {
            std::vector<GameObject*> stack{root.get()};
            while (!stack.empty()) {
                GameObject* o = stack.back();
                stack.pop_back();
                if (!o->ActiveInHierarchy() || o->IsDestroyed())
                    continue;
                // Disabled components are told too, as long as their object is active and they
                // have had Awake.
                for (std::size_t i = 0; i < o->_components.size(); ++i)
                    if (auto c = o->_components[i]; c->_awoken && !c->IsDestroyed())
                        Guarded(*c, [&] { c->OnApplicationQuit(); });
                for (auto it = o->_children.rbegin(); it != o->_children.rend(); ++it)
                    stack.push_back(it->get());
            }
        }
    }
}

void World::DestroyAll() {
    SceneManager& scenes = Engine::Current().Scenes();
    // OnDestroy may create new roots, so passes repeat until one finds none, which is the second
    // pass when nothing new appears. The limit of 8 ends the loop if callbacks keep creating.
    for (int pass = 0; pass < 8; ++pass) {
        bool any = false;
        for (Scene* scene : {&scenes.ActiveScene(), &scenes.PersistentScene()}) {
            const auto roots = scene->_roots;
            for (const auto& root : roots) {
                any = true;
                Object::Destroy(root.get());
            }
        }
        ProcessDestroyed();
        if (!any)
            break;
    }
    _startQueue.clear();
    _pendingActivation.clear();
}

} // namespace engine

namespace engine {

// The scene's list owns the object, and _scene only points back. The object must have no parent,
// because FinishDestroy and SetParent look at _parent first and would leave this entry in the
// list.
void World::AddRoot(GameObject& object, std::shared_ptr<GameObject> owner, Scene& scene) {
    object._scene = &scene;
    scene._roots.push_back(std::move(owner));
}

} // namespace engine
