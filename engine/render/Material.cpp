/*
 * Stores and looks up named shader values. A Material keeps its own values in a
 * MaterialPropertyBlock, the same type that overrides them for one renderer, so both share the
 * lookup helpers. Get methods answer a fallback for an unset name, while Find methods answer
 * nullptr, which lets a caller tell "unset" from a value that equals the fallback.
 */
#include "engine/render/Material.hpp"

#include "engine/render/Shader.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

namespace {

// Returns a copy, so a texture found this way shares ownership with the map. The maps' std::less<>
// lets a string_view be searched without building a string.
template <class Map>
auto Lookup(const Map& map, std::string_view key, typename Map::mapped_type fallback) {
    auto it = map.find(key);
    return it == map.end() ? fallback : it->second;
}

}  // namespace

Color MaterialPropertyBlock::GetColor(const std::string& name) const { return Lookup(colors_, name, Color::clear()); }
float MaterialPropertyBlock::GetFloat(const std::string& name) const { return Lookup(floats_, name, 0.0f); }
Vector4 MaterialPropertyBlock::GetVector(const std::string& name) const { return Lookup(vectors_, name, Vector4{}); }
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(const std::string& name) const {
    return Lookup(textures_, name, nullptr);
}

// One name may be set in several of the maps, since each kind of value is kept apart; a hit in one
// is enough.
bool MaterialPropertyBlock::HasProperty(std::string_view name) const {
    return colors_.contains(name) || floats_.contains(name) || vectors_.contains(name) || textures_.contains(name);
}

namespace {
// The pointer leads into the map itself: it stays valid when other names are added, but not after
// Clear(). For textures it can be non-null and point to an empty shared_ptr, when null was set on
// purpose.
template <class Map>
const typename Map::mapped_type* Find(const Map& map, std::string_view key) {
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}
}  // namespace

const Color* MaterialPropertyBlock::FindColor(std::string_view name) const { return Find(colors_, name); }
const float* MaterialPropertyBlock::FindFloat(std::string_view name) const { return Find(floats_, name); }
const Vector4* MaterialPropertyBlock::FindVector(std::string_view name) const { return Find(vectors_, name); }
const std::shared_ptr<Texture>* MaterialPropertyBlock::FindTexture(std::string_view name) const {
    return Find(textures_, name);
}

void MaterialPropertyBlock::Clear() {
    colors_.clear();
    floats_.clear();
    vectors_.clear();
    textures_.clear();
}

// The shader is held by plain pointer and not owned, so it must outlive the material and its
// copies.
Material::Material(const Shader* shader) : shader_(shader) {}

std::string Material::shaderName() const { return shader_ ? shader_->name() : std::string(); }

// True also for a property the shader declares but nobody has set; the getters then answer their
// fallback.
bool Material::HasProperty(std::string_view property) const {
    return (shader_ && shader_->HasProperty(property)) || values_.HasProperty(property);
}

// The setters do not ask the shader: an undeclared name is stored too, and HasProperty then
// reports it.
void Material::SetColor(const std::string& property, Color value) { values_.colors_[property] = value; }
void Material::SetFloat(const std::string& property, float value) { values_.floats_[property] = value; }
void Material::SetVector(const std::string& property, Vector4 value) { values_.vectors_[property] = value; }
void Material::SetTexture(const std::string& property, std::shared_ptr<Texture> value) {
    values_.textures_[property] = std::move(value);
}

Color Material::GetColor(std::string_view property) const {
    return Lookup(values_.colors_, property, property == "_Color" ? Color::white() : Color::black());
}
float Material::GetFloat(std::string_view property) const { return Lookup(values_.floats_, property, 0.0f); }
Vector4 Material::GetVector(std::string_view property) const { return Lookup(values_.vectors_, property, Vector4{}); }
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    return Lookup(values_.textures_, property, nullptr);
}

std::shared_ptr<Material> Material::FromShaderName(std::string_view shaderName) {
    const Shader* shader = Shader::Find(shaderName);
    if (!shader) return nullptr;
    return std::make_shared<Material>(shader);
}

}  // namespace engine
