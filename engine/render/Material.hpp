// Materials: a shader plus named colours, floats, vectors, textures and keywords; property blocks.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/math/Color.hpp"
#include "engine/math/Vector.hpp"
#include "engine/render/RenderResource.hpp"

namespace engine {

class Shader;
class Texture;

/// Named values that override a material's for one renderer, without copying the material.
class MaterialPropertyBlock {
public:
    void SetColor(const std::string& name, Color value) { colors_[name] = value; }
    void SetFloat(const std::string& name, float value) { floats_[name] = value; }
    void SetVector(const std::string& name, Vector4 value) { vectors_[name] = value; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> value) { textures_[name] = std::move(value); }
    Color GetColor(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    Vector4 GetVector(const std::string& name) const;
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    bool HasProperty(std::string_view name) const;
    /// The value set under that name, or nullptr.
    const Color* FindColor(std::string_view name) const;
    const float* FindFloat(std::string_view name) const;
    const Vector4* FindVector(std::string_view name) const;
    const std::shared_ptr<Texture>* FindTexture(std::string_view name) const;
    bool isEmpty() const { return colors_.empty() && floats_.empty() && vectors_.empty() && textures_.empty(); }
    void Clear();

protected:
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vector4, std::less<>> vectors_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
    friend class Material;
};

/// Values not set read as the shader's defaults: white for "_Color", black otherwise, 0, none.
class Material : public RenderResource {
public:
    /// A material without a shader draws nothing and logs once when drawn.
    explicit Material(const Shader* shader);
    Material(const Material& other) = default;

    std::string name;

    const Shader* shader() const { return shader_; }
    void SetShader(const Shader* shader) { shader_ = shader; }
    /// The shader's name, or "" without a shader.
    std::string shaderName() const;

    bool HasProperty(std::string_view property) const;
    void SetColor(const std::string& property, Color value);
    void SetFloat(const std::string& property, float value);
    void SetVector(const std::string& property, Vector4 value);
    void SetTexture(const std::string& property, std::shared_ptr<Texture> value);
    Color GetColor(std::string_view property) const;
    float GetFloat(std::string_view property) const;
    Vector4 GetVector(std::string_view property) const;
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;

    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.find(keyword) != keywords_.end(); }
    const std::set<std::string, std::less<>>& shaderKeywords() const { return keywords_; }

    /// A new material of the named shader; nullptr (with the shader's error) when there is none.
    static std::shared_ptr<Material> FromShaderName(std::string_view shaderName);

private:
    const Shader* shader_;
    MaterialPropertyBlock values_;
    std::set<std::string, std::less<>> keywords_;
};

}  // namespace engine
