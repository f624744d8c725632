/*
 * Implements the stateless helpers shared across the game. The object helpers accept null and then
 * do nothing, which lets callers pass a reference that may have gone. Cloning instantiates under
 * the source's parent and then goes through one placement step. The two bounds calculations grow a
 * box from the first real element they find, one over renderers in world space and the other over
 * collider vertices carried into the vehicle's space. The remaining functions work on values, text
 * or stored settings.
 */
#include "game/core/Util.hpp"

#include <cmath>

#include "engine/physics/Collider.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/storage/StoredSettings.hpp"
#include "engine/ui/Text.hpp"

engine::GameObject* Util::Clone(const engine::GameObject* source, bool forceSetActive) {
    if (source == nullptr) return nullptr;
    engine::GameObject* copy = engine::Instantiate(*source, source->transform().parent(), false);
    PlaceLikeSource(*copy, *source, forceSetActive);
    return copy;
}

// Used by both Clone overloads. Local values are copied, which puts the copy exactly on the source
// only because both have the same parent. With forceSetActive false the active state is left
// alone; the copy is never deactivated here.
void Util::PlaceLikeSource(engine::GameObject& copy, const engine::GameObject& source, bool forceSetActive) {
    engine::Transform& to = copy.transform();
    const engine::Transform& from = source.transform();
    to.SetLocalPosition(from.localPosition());
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    if (forceSetActive) copy.SetActive(true);
}

void Util::DestroyIfNotNull(engine::Object* o) {
    if (o != nullptr) engine::Destroy(o);
}

void Util::SetActiveIfNotNull(engine::GameObject* target, bool state) {
    if (target != nullptr) target->SetActive(state);
}

void Util::SetActiveIfNotNull(engine::Component* target, bool state) {
    if (target != nullptr) target->gameObject().SetActive(state);
}

// The object's own flag is flipped, not its effective state, so under an inactive parent the flag
// still changes although the object stays hidden.
void Util::ToggleActiveIfNotNull(engine::GameObject* target) {
    if (target != nullptr) target->SetActive(!target->activeSelf());
}

// The null test has to come before gameObject() is reached, since the other overload can only
// check the object it is given.
void Util::ToggleActiveIfNotNull(engine::Transform* target) {
    if (target != nullptr) ToggleActiveIfNotNull(&target->gameObject());
}

// Leaving out the square root keeps comparisons cheap, but limits must be squared too: points 3
// and 4 units apart on two axes give 25, to be compared with 5 * 5.
float Util::DistanceSQR(const engine::Component& behaviour, const engine::Component& other) {
    return (behaviour.transform().position() - other.transform().position()).sqrMagnitude();
}

float Util::DistanceSQR(const engine::Component& behaviour, const engine::GameObject& other) {
    return (behaviour.transform().position() - other.transform().position()).sqrMagnitude();
}

// Despite the names, src is the object that moves and dst is only read.
void Util::SetPositionRotationAs(engine::Component& src, const engine::Component& dst) {
    src.transform().SetPositionAndRotation(dst.transform().position(), dst.transform().rotation());
}

void Util::SetPositionRotationAs(engine::GameObject& src, const engine::Component& dst) {
    src.transform().SetPositionAndRotation(dst.transform().position(), dst.transform().rotation());
}

void Util::SetLocalPositionY(engine::Transform& transform, float y) {
    engine::Vector3 p = transform.localPosition();
    p.y = y;
    transform.SetLocalPosition(p);
}

engine::Bounds Util::ToLocalSpace(const engine::Bounds& bounds, const engine::Transform& root) {
    return {root.InverseTransformPoint(bounds.center), root.InverseTransformDirection(bounds.size)};
}

void Util::SetAlpha(engine::Text& text, float a) { text.SetColor(SetAlpha(text.color(), a)); }

engine::Color Util::SetAlpha(engine::Color color, float a) {
    color.a = a;
    return color;
}

engine::Color Util::SetColor(engine::Color color, float r, float g, float b) { return {r, g, b, color.a}; }

// A miss returns the same value as a hit at the world origin, so the result alone does not tell
// them apart.
engine::Vector3 Util::Raycast(const engine::Plane& plane, const engine::Ray& ray) {
    if (auto enter = plane.Raycast(ray)) return ray.GetPoint(*enter);
    return engine::Vector3::zero();
}

bool Util::NotIsNaN(engine::Vector3 v) { return !std::isnan(v.x) && !std::isnan(v.y) && !std::isnan(v.z); }

bool Util::NotIsNaN(engine::Quaternion q) {
    return !std::isnan(q.x) && !std::isnan(q.y) && !std::isnan(q.z) && !std::isnan(q.w);
}

std::string Util::RemoveHTMLTags(const std::string& text) {
    // Same as removing every match of "<[^>]*>": a tag runs from a "<" to the next ">".
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto open = text.find('<', pos);
        // The search for ">" is skipped when there is no "<", because npos + 1 wraps to 0 and
        // would find a ">" from the start of the text.
        const auto close = open == std::string::npos ? std::string::npos : text.find('>', open + 1);
        // Covers both a missing "<" and an unclosed one: the rest is copied unchanged, so "a < b"
        // survives whole.
        if (close == std::string::npos) {
            out.append(text, pos, std::string::npos);
            break;
        }
        out.append(text, pos, open - pos);
        // Continues just past the tag. For "a<b>c", open is 1 and close is 3, so "a" is copied,
        // pos becomes 4 and the next pass appends "c".
        pos = close + 1;
    }
    return out;
}

bool Util::GetPlayerPrefsBool(const std::string& key, bool defaultValue) {
    // Presence is tested separately so that a stored 0 reads as false even when defaultValue is
    // true.
    if (!engine::StoredSettings::HasKey(key)) return defaultValue;
    return engine::StoredSettings::GetInt(key, 0) == 1;
}

void Util::SetPlayerPrefsBool(const std::string& key, bool value) {
    engine::StoredSettings::SetInt(key, value ? 1 : 0);
}

void Util::SetEnabledIfNotNull(engine::Renderer* renderer, bool state) {
    if (renderer != nullptr) renderer->SetEnabled(state);
}

engine::Bounds Util::GetBoundsWorldSpace(const engine::GameObject& object) {
    bool any = false;
    engine::Bounds box(object.transform().position(), engine::Vector3::zero());
    for (engine::MeshRenderer* renderer : object.GetComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->enabled()) continue;
        const engine::Bounds b = renderer->bounds();
        // The first box replaces the starting one instead of extending it; otherwise the object's
        // own position would always be included, even when its meshes lie elsewhere.
        if (!any) {
            box = b;
            any = true;
        } else {
            box.Encapsulate(b);
        }
    }
    return box;
}

engine::Vector3 Util::GetBoundsWorldSpaceCenter(const engine::GameObject& object) {
    return GetBoundsWorldSpace(object).center;
}

engine::Vector3 Util::ColliderToBusSpace(const engine::Transform& vehicle, const engine::Component& collider,
                                         engine::Vector3 v) {
    // Goes through world space, so the collider need not be a direct child of the vehicle or share
    // its scale or rotation.
    return vehicle.InverseTransformPoint(collider.transform().TransformPoint(v));
}

engine::Bounds Util::CalculateVehicleLocalBounds(const engine::Transform& vehicle,
                                                 const engine::MeshCollider* collider) {
    engine::Bounds box(engine::Vector3::zero(), engine::Vector3::zero());
    if (collider == nullptr || collider->vertices().empty()) return box;
    const auto& vertices = collider->vertices();
    // Starting from the first vertex keeps the vehicle's origin out of the box unless the mesh
    // reaches it: x values 2 and 5 give a range of 2 to 5, not 0 to 5.
    box = engine::Bounds(ColliderToBusSpace(vehicle, *collider, vertices.front()), engine::Vector3::zero());
    for (std::size_t i = 1; i < vertices.size(); ++i) box.Encapsulate(ColliderToBusSpace(vehicle, *collider, vertices[i]));
    return box;
}

engine::Bounds Util::CalculateVehicleLocalBounds(const engine::Transform& vehicle,
                                                 const engine::Transform* colliderTransform) {
    // A null transform and one without a mesh collider both end as a null collider, which the
    // other overload turns into the zero box.
    const engine::MeshCollider* collider =
        colliderTransform ? colliderTransform->gameObject().GetComponent<engine::MeshCollider>() : nullptr;
    return CalculateVehicleLocalBounds(vehicle, collider);
}
