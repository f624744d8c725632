/*
 * Sorts the solid box colliders below the root into roads, ground and standing objects by their
 * proportions, then hangs meshes on each collider's own transform, so that what is seen lines up
 * with what is driven on. The boxes are collected before anything is added, and the same list
 * later sizes the grass plane. One set of materials is shared by the shapes of a run, and one
 * running index carries the roadside pattern from road to road. The sun comes last, and only if no
 * directional light is found.
 */
#include "content/scenes/SceneDressing.hpp"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/math/Quaternion.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/render/Light.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Renderer.hpp"

namespace {
/// Metres between roadside objects along a road, and their distance from the road's edge.
constexpr float kRoadsideSpacing = 24.0f;
// Counted from the edge: on a road 10 wide, roadside objects stand 5 + 7 = 12 from the middle.
constexpr float kRoadsideClearance = 7.0f;
/// A slab at least this wide counts as ground rather than road.
constexpr float kGroundWidth = 100.0f;
/// A solid box taller than this share of its narrower side is a standing object (a toll booth), no road.
constexpr float kSlabFlatness = 0.5f;
/// The grass plane lies below the roads' top so that it never shows through them.
constexpr float kGroundPlaneDrop = 0.08f;
// Added on both sides of the slabs' bounds, so the plane is 300 longer and 300 wider than they
// are.
constexpr float kGroundMargin = 150.0f;

std::shared_ptr<engine::Material> Lit(const char* name, engine::Color colour) {
    auto material = engine::Material::FromShaderName("Standard");
    material->name = name;
    material->SetColor("_Color", colour);
    return material;
}

// Made once per Dress and passed on by reference. The shapes share these materials, so a later
// change to one of them shows on every shape that uses it.
struct Palette {
    std::shared_ptr<engine::Material> asphalt = Lit("Asphalt", {0.22f, 0.22f, 0.24f, 1.0f});
    std::shared_ptr<engine::Material> marking = Lit("RoadMarking", {0.95f, 0.95f, 0.85f, 1.0f});
    std::shared_ptr<engine::Material> grass = Lit("Grass", {0.30f, 0.52f, 0.22f, 1.0f});
    std::shared_ptr<engine::Material> trunk = Lit("Trunk", {0.40f, 0.26f, 0.14f, 1.0f});
    std::shared_ptr<engine::Material> leaves = Lit("Leaves", {0.16f, 0.42f, 0.16f, 1.0f});
    std::shared_ptr<engine::Material> wall = Lit("Wall", {0.85f, 0.78f, 0.62f, 1.0f});
    std::shared_ptr<engine::Material> roof = Lit("Roof", {0.62f, 0.22f, 0.16f, 1.0f});
    std::shared_ptr<engine::Material> booth = Lit("Booth", {0.70f, 0.72f, 0.76f, 1.0f});
};

// The position is local to the parent, so a shape follows the slab or roadside object it hangs on
// when that is moved or turned.
engine::GameObject* Shape(const std::string& name, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh,
                          const std::shared_ptr<engine::Material>& material, engine::Vector3 local) {
    engine::GameObject* shape = engine::GameObject::Create(name, &parent);
    shape->transform().SetLocalPosition(local);
    shape->AddComponent<engine::MeshFilter>()->sharedMesh = std::move(mesh);
    shape->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return shape;
}

// The collider pointer is borrowed from the scene and is used only while Dress runs.
struct Slab {
    enum class Kind { Road, Ground, Standing };
    engine::BoxCollider* box;
    Kind kind;
};

std::vector<Slab> SolidBoxes(engine::GameObject& root) {
    std::vector<Slab> slabs;
    for (engine::BoxCollider* box : root.GetComponentsInChildren<engine::BoxCollider>(true)) {
        // Only the box's own object is checked for a renderer, while surfaces are added as
        // children. A second Dress over the same root would therefore dress the same boxes again.
        if (box->isTrigger() || box->gameObject().GetComponent<engine::MeshRenderer>() != nullptr) continue;
        const engine::Vector3 size = box->size();
        const float narrower = std::min(size.x, size.z);
        // Ground is tested first, so a wide box is ground however tall it is. A box 120 x 1 x 300
        // is ground; 10 x 0.2 x 200 is a road, as 0.2 is not above 10 * 0.5; 3 x 3 x 3 is
        // standing, as 3 is above 1.5. The sizes are the collider's own, without its transform's
        // scale.
        const Slab::Kind kind = narrower >= kGroundWidth              ? Slab::Kind::Ground
                                : size.y > narrower * kSlabFlatness ? Slab::Kind::Standing
                                                                      : Slab::Kind::Road;
        slabs.push_back({box, kind});
    }
    return slabs;
}

/// A tree or a house beside the road, alternating sides and kinds along it.
void Roadside(engine::Transform& parent, const Palette& palette, engine::Vector3 local, int index) {
    engine::GameObject* object = engine::GameObject::Create(SceneDressing::kRoadsideName, &parent);
    object->transform().SetLocalPosition(local);
    engine::Transform& at = object->transform();
    // Every third index is a house, the others are trees.
    if (index % 3 == 2) {
        // House heights repeat after four houses: index 2 gives 8, index 5 gives 6.5, index 8
        // gives 5 and index 11 gives 9.5.
        const float height = 5.0f + static_cast<float>(index % 4) * 1.5f;
        Shape("Wall", at, engine::Mesh::Box({8.0f, height, 7.0f}), palette.wall, {0.0f, height * 0.5f, 0.0f});
        // Raised by half its thickness of 0.6, so that it rests on the wall's top.
        Shape("Roof", at, engine::Mesh::Box({8.6f, 0.6f, 7.6f}), palette.roof, {0.0f, height + 0.3f, 0.0f});
    } else {
        Shape("Trunk", at, engine::Mesh::Cylinder(0.3f, 3.0f, 8), palette.trunk, {0.0f, 1.5f, 0.0f});
        // The crown spans 2.7 to 5.7 and so overlaps the trunk, which ends at 3, leaving no gap
        // between them.
        Shape("Crown", at, engine::Mesh::Box({3.0f, 3.0f, 3.0f}), palette.leaves, {0.0f, 4.2f, 0.0f});
    }
}

// Works in the slab's local space and takes z as the driving direction, whichever side is longer.
// The index is passed by reference so that the alternation goes on from one road to the next
// instead of starting again.
void DressRoad(engine::BoxCollider& box, const Palette& palette, int& roadsideIndex) {
    engine::Transform& slab = box.transform();
    const engine::Vector3 size = box.size();
    const engine::Vector3 centre = box.center();
    Shape(SceneDressing::kSurfaceName, slab, engine::Mesh::Box(size), palette.asphalt, centre);
    const float top = centre.y + size.y * 0.5f;
    // A dashed centre line, just above the surface.
    for (float z = -size.z * 0.5f + 2.0f; z < size.z * 0.5f - 2.0f; z += 8.0f) {
        // The loop's z is where a dash begins, hence the 1.5 to its centre. A slab 40 long gets
        // dashes starting at -18, -10, -2, 6 and 14, each 3 long with a gap of 5; a slab of 4 or
        // less gets none. Half the dash's height is added to the top, so its underside lies on the
        // road.
        Shape("Marking", slab, engine::Mesh::Box({0.2f, 0.02f, 3.0f}), palette.marking,
              {centre.x, top + 0.01f, centre.z + z + 1.5f});
    }
    const float side = size.x * 0.5f + kRoadsideClearance;
    // Starts half a spacing in from the end: a slab 100 long gets objects at -38, -14, 10 and 34,
    // and one of 12 or less gets none.
    for (float z = -size.z * 0.5f + kRoadsideSpacing * 0.5f; z < size.z * 0.5f; z += kRoadsideSpacing) {
        // Even indexes stand on the negative x side, odd ones on the positive side.
        const float x = (roadsideIndex % 2 == 0 ? -side : side) + centre.x;
        Roadside(slab, palette, {x, top, centre.z + z}, roadsideIndex);
        ++roadsideIndex;
    }
}

// Needs at least one road or ground slab, since otherwise the bounds keep their reversed starting
// values. Dress calls it only when it has seen a road.
void GroundPlane(engine::GameObject& root, const std::vector<Slab>& slabs, const Palette& palette) {
    engine::Vector3 lo{1e9f, 0.0f, 1e9f}, hi{-1e9f, 0.0f, -1e9f};
    float top = 0.0f;
    for (const Slab& s : slabs) {
        // Grass reaches up to the roads' top; an object standing on the road does not lift it.
        if (s.kind == Slab::Kind::Standing) continue;
        const engine::Vector3 p = s.box->transform().TransformPoint(s.box->center());
        // Half the longer side is used along both axes, so a road turned by 90 degrees is covered
        // as well. A slab 10 x 200 at the origin reaches 100 each way, which with the margin makes
        // a plane of 500 x 500.
        const float reach = std::max(s.box->size().x, s.box->size().z) * 0.5f;
        lo = {std::min(lo.x, p.x - reach), 0.0f, std::min(lo.z, p.z - reach)};
        hi = {std::max(hi.x, p.x + reach), 0.0f, std::max(hi.z, p.z + reach)};
        top = std::max(top, p.y + s.box->size().y * 0.5f);
    }
    const engine::Vector2 size{hi.x - lo.x + 2.0f * kGroundMargin, hi.z - lo.z + 2.0f * kGroundMargin};
    engine::GameObject* ground = Shape(SceneDressing::kGroundName, root.transform(), engine::Mesh::Plane(size),
                                       palette.grass, engine::Vector3::zero());
    // The bounds were gathered in world space, so the plane is placed by world position; a local
    // one would shift it whenever the root is not at the origin.
    ground->transform().SetPosition({(lo.x + hi.x) * 0.5f, top - kGroundPlaneDrop, (lo.z + hi.z) * 0.5f});
}

void Sun(engine::GameObject& root) {
    engine::GameObject* sun = engine::GameObject::Create(SceneDressing::kSunName, &root.transform());
    sun->transform().SetRotation(engine::Quaternion::Euler(50.0f, 30.0f, 0.0f));
    auto* light = sun->AddComponent<engine::Light>();
    light->type = engine::LightType::Directional;
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
    light->intensity = 1.1f;
}
}  // namespace

void SceneDressing::Dress(engine::GameObject& root) {
    const Palette palette;
    // Has to come before the shapes are made, as it also feeds GroundPlane after the loop.
    const std::vector<Slab> slabs = SolidBoxes(root);
    bool hasGround = false;
    int roadsideIndex = 0;
    bool hasRoad = false;
    for (const Slab& s : slabs) {
        switch (s.kind) {
            case Slab::Kind::Ground:
                hasGround = true;
                // Placed at the collider's centre, which need not be the object's origin.
                Shape(kSurfaceName, s.box->transform(), engine::Mesh::Box(s.box->size()), palette.grass, s.box->center());
                break;
            case Slab::Kind::Standing:
                Shape(kSurfaceName, s.box->transform(), engine::Mesh::Box(s.box->size()), palette.booth, s.box->center());
                break;
            case Slab::Kind::Road:
                hasRoad = true;
                DressRoad(*s.box, palette, roadsideIndex);
                break;
        }
    }
    if (!hasGround && hasRoad) GroundPlane(root, slabs, palette);
    // One sun for the world: a track streamed in beside the gameplay scene's road would add a second
    // and light everything twice over.
    const auto lights = engine::FindObjectsOfType<engine::Light>();
    // The search is not limited to `root`, and only a directional light counts; lights of other
    // types do not keep the sun out.
    const bool sunlit = std::any_of(lights.begin(), lights.end(),
                                    [](const engine::Light* l) { return l->type == engine::LightType::Directional; });
    if (!sunlit) Sun(root);
}
