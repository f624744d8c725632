/*
 * Keeps a fixed table of shader descriptions, built on the first call to all() and constant from
 * then on. Find walks that table, so a pointer it answers stays valid while the table lives, and
 * two lookups of one name give the same pointer. Warm-up calls only move a counter and leave the
 * table alone.
 */
#include "engine/render/Shader.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {

Shader::Shader(std::string name, ShaderProgram program, std::vector<std::string> properties)
    : name_(std::move(name)), program_(program), properties_(std::move(properties)) {}

// The match is exact and case-sensitive: "_color" does not find "_Color".
bool Shader::HasProperty(std::string_view property) const {
    return std::find(properties_.begin(), properties_.end(), property) != properties_.end();
}

const std::vector<Shader>& Shader::all() {
    static const std::vector<Shader> shaders = [] {
        const std::vector<std::string> lit{"_Color", "_MainTex", "_EmissionColor", "_EmissionMap", "_Glossiness",
                                           "_ReflStrength", "_ReflSmoothness"};
        const std::vector<std::string> unlit{"_Color", "_MainTex"};
        const std::vector<std::string> rain{"_Color",        "_MainTex",    "_RainTex",    "_DryForce",
                                            "_RainTexShift", "_LWiperFrom", "_LWiperTo",   "_RWiperFrom",
                                            "_RWiperTo",     "_TWiperFrom", "_TWiperTo",   "_ReflStrength",
                                            "_ReflSmoothness"};
        const std::vector<std::string> strobe{"_Color", "_MainTex", "_AnimTex", "_AnimTime", "_EmissionColor"};
        const std::vector<std::string> lamp{"_Color", "_MainTex", "_EmissionMap", "_glowTexMultiply"};
        // Shaders on the same program can declare different properties: "Custom/WindscreenRain"
        // draws as Lit like "Standard", yet HasProperty("_Glossiness") is true only for the
        // latter.
        return std::vector<Shader>{
            {"Standard", ShaderProgram::Lit, lit},
            {"Legacy Shaders/Diffuse", ShaderProgram::Lit, lit},
            {"Custom/WindscreenRain", ShaderProgram::Lit, rain},
            {"Unlit/Texture", ShaderProgram::Unlit, unlit},
            {"Unlit/Color", ShaderProgram::Unlit, unlit},
            {"Sprites/Default", ShaderProgram::Unlit, unlit},
            {"Custom/Strobe", ShaderProgram::Strobe, strobe},
            {"Custom/VehicleLamp", ShaderProgram::Lamp, lamp},
        };
    }();
    return shaders;
}

const Shader* Shader::Find(std::string_view name) {
    // The loop variable has to be a reference, since the address of a copy would dangle after the
    // return.
    for (const Shader& s : all()) {
        if (s.name() == name) return &s;
    }
    Log::Error("Shader '" + std::string(name) + "' not found");
    return nullptr;
}

void Shader::WarmupAllShaders() { ++warmups_; }

int Shader::warmupCount() { return warmups_; }

}  // namespace engine
