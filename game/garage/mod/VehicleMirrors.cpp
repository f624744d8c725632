/*
 * Gives each registered mirror surface a camera, a picture buffer and a material, then renders the
 * wanted mirrors one after another. RegisterMirror links the three, so what the camera draws into
 * the buffer appears on the surface through the material. Start launches RenderInTurn, which walks
 * the shared mirrors list and enables one camera for a frame at a time, reading enabledMirrors
 * again before each turn. OnDestroy destroys the cameras and empties the list.
 */
#include "game/garage/mod/VehicleMirrors.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Renderer.hpp"
#include "game/garage/mod/VehicleSettings.hpp"
#include "game/garage/mod/ZVKVehicle.hpp"

namespace {

int BufferSize() {
    const VehicleSettings* settings = VehicleSettings::I();
    // Without a settings asset the size comes from a default-constructed one, 128.
    return settings ? settings->bufferSize : VehicleSettings().bufferSize;
}

}  // namespace

VehicleMirrors::Mirror::Mirror() {
    const VehicleSettings* settings = VehicleSettings::I();
    buffer = CreateMirrorBuffer(nullptr);
    material = std::make_shared<engine::Material>(settings ? settings->mirrorMaterialShader : nullptr);
    material->SetMainTexture(buffer);
    ClearBuffer();
}

void VehicleMirrors::Mirror::ClearBuffer() {
    if (buffer) buffer->Clear(engine::Color(0, 0, 0, 1));
}

void VehicleMirrors::Mirror::Clear() {
    if (camera) engine::Destroy(&camera->gameObject());
    camera = nullptr;
    buffer.reset();
    material.reset();
}

std::shared_ptr<engine::Material> VehicleMirrors::CreateMirrorMaterial(std::shared_ptr<engine::Material> material,
                                                                       std::shared_ptr<engine::RenderTexture> buffer) {
    if (material) return material;
    const VehicleSettings* settings = VehicleSettings::I();
    auto made = std::make_shared<engine::Material>(settings ? settings->mirrorMaterialShader : nullptr);
    made->SetMainTexture(std::move(buffer));
    return made;
}

std::shared_ptr<engine::RenderTexture> VehicleMirrors::CreateMirrorBuffer(std::shared_ptr<engine::RenderTexture> texture) {
    if (texture) return texture;
    const int size = BufferSize();
    auto made = std::make_shared<engine::RenderTexture>(size, size, 16);
    made->Create();
    return made;
}

std::shared_ptr<VehicleMirrors::Mirror> VehicleMirrors::RegisterMirror(engine::GameObject* object,
                                                                       VehiclePart::PartType type) {
    auto mirror = std::make_shared<Mirror>();
    mirrors.push_back(mirror);
    mirror->type = type;
    // A mirror without an object stays in the list with no camera, which is why RenderInTurn tests
    // the camera before using it.
    if (!object) return mirror;
    engine::Camera* camera = CreateMirrorCamera(object);
    camera->targetTexture = mirror->buffer;
    mirror->camera = camera;
    for (engine::MeshRenderer* renderer : object->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // The slot count stays the same: a renderer with 3 materials gets 3 references to this
        // mirror's one.
        std::vector<std::shared_ptr<engine::Material>> slots(renderer->sharedMaterials().size(), mirror->material);
        renderer->SetSharedMaterials(std::move(slots));
    }
    return mirror;
}

engine::Camera* VehicleMirrors::CreateMirrorCamera(engine::GameObject* surfaceObject) {
    auto* vehicle = transform().root().GetComponent<ZVKVehicle>();
    // Without a ZVKVehicle on the root, the root itself becomes the parent.
    engine::Transform* parent = vehicle ? &vehicle->transform() : &transform().root();
    engine::GameObject* object = engine::GameObject::Create(surfaceObject->name() + "_mirror", parent);
    object->transform().SetLocalPosition({});
    object->transform().SetLocalRotation(engine::Quaternion::identity());
    auto* camera = object->AddComponent<engine::Camera>();
    const VehicleSettings defaults;
    const VehicleSettings& settings = VehicleSettings::I() ? *VehicleSettings::I() : defaults;
    camera->cullingMask = settings.cameraCullingMask;
    camera->fieldOfView = settings.cameraFOV;
    camera->nearClipPlane = settings.cameraNear;
    camera->farClipPlane = settings.cameraFar;
    return camera;
}

bool VehicleMirrors::Wanted(const Mirror& mirror) const {
    switch (mirror.type) {
        case VehiclePart::PartType::Mirror_Left: return enabledMirrors.left;
        case VehiclePart::PartType::Mirror_Right: return enabledMirrors.right;
        case VehiclePart::PartType::Mirror_Center: return enabledMirrors.center;
        // Other part types never get a turn, whatever the flags say.
        default: return false;
    }
}

void VehicleMirrors::Start() { StartRoutine(RenderInTurn()); }

engine::Routine VehicleMirrors::RenderInTurn() {
    for (;;) {
        for (const auto& mirror : mirrors)
            if (mirror->camera) mirror->camera->SetEnabled(false);
        // The comparison covers forceNotRender too, so switching it either way also blackens the
        // buffers. A mirror that is no longer wanted then shows black instead of its last picture.
        if (!(enabledMirrors == lastEnabled)) {
            for (const auto& mirror : mirrors) mirror->ClearBuffer();
            lastEnabled = enabledMirrors;
        }
        if (enabledMirrors.forceNotRender) {
            co_await engine::NextFrame{};
            continue;
        }
        bool rendered = false;
        // By index: a mirror registered while the pass waits joins it.
        for (std::size_t i = 0; i < mirrors.size(); ++i) {
            // Held by its own reference, since the list can grow or be emptied during the wait;
            // the camera is tested again afterwards for the same reason. Three wanted mirrors take
            // three frames, so each is redrawn every third frame.
            std::shared_ptr<Mirror> mirror = mirrors[i];
            if (!Wanted(*mirror)) continue;
            if (mirror->camera) mirror->camera->SetEnabled(true);
            co_await engine::NextFrame{};
            if (mirror->camera) mirror->camera->SetEnabled(false);
            rendered = true;
        }
        // With no mirror wanted, nothing above has waited; without this wait the loop would never
        // give control back.
        if (!rendered) co_await engine::NextFrame{};
    }
}

void VehicleMirrors::OnDestroy() {
    // The camera objects sit under the vehicle, so dropping the list alone would leave them in the
    // scene.
    for (const auto& mirror : mirrors) mirror->Clear();
    mirrors.clear();
}
