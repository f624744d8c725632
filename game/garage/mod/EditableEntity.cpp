/*
 * Answers an editor's questions about a part from its scene object: the name, and the materials of
 * a mesh renderer on that same object.
 */
#include "game/garage/mod/EditableEntity.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/render/Renderer.hpp"

std::string EditableEntity::GetName() const { return gameObject().name(); }

bool EditableEntity::HaveMaterials() const {
    const auto* renderer = GetComponent<engine::MeshRenderer>();
    return renderer && renderer->sharedMaterial() != nullptr;
}

std::vector<std::shared_ptr<engine::Material>> EditableEntity::GetMaterials() const {
    const auto* renderer = GetComponent<engine::MeshRenderer>();
    if (!renderer) return {};
    return renderer->sharedMaterials();
}

std::string EditableEntity::EditableText() const { return gameObject().name() + " (" + editableClass().name() + ")"; }

const EditableClass& EditableEntity::EditableMembers() {
    // The table is built on the first call and then shared; its null base ends the walk up the
    // class chain.
    static const EditableClass table("EditableEntity", nullptr);
    return table;
}
