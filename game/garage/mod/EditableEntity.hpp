// Base component of every mod-vehicle part and of the mod vehicle itself, with the hooks an editor uses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/render/Material.hpp"
#include "game/garage/mod/EditableField.hpp"

/// The hooks serve an editor of mod vehicles, which is not part of the game: apart from what overriding
/// classes call themselves, nothing in the game calls them.
class EditableEntity : public engine::Behaviour, public EditableObject {
public:
    /// Nothing in the game reads or writes it.
    int id = 0;

    /// The scene object's name.
    virtual std::string GetName() const;
    virtual void AfterActiveStateChanged() {}
    virtual void OnDataLoaded() {}
    virtual void BeforeInspectorCreate() {}
    virtual bool IsEditableTransform() const { return false; }
    virtual bool IsPredefined() const { return false; }
    virtual void OnTransformGizmoMoved() {}
    virtual bool HideInSceneTree() const { return false; }
    /// True when the object has a mesh renderer whose shared material is set.
    virtual bool HaveMaterials() const;
    /// The shared materials of the object's mesh renderer (none without one).
    virtual std::vector<std::shared_ptr<engine::Material>> GetMaterials() const;

    /// "<object name> (<class>)", the text form of a component.
    std::string EditableText() const override;

    /// A class without marked members of its own.
    static const EditableClass& EditableMembers();
    const EditableClass& editableClass() const override { return EditableMembers(); }
};

/// A method that an editor offers as a labelled button.
struct MODButtonMethod {
    std::string label;
};
