// Shaders as the game sees them: named programs with their declared properties, found by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Which of the render server's programs draws a shader.
/// Lamp is lit and adds its emission map, tinted by the colour, times "_glowTexMultiply".
enum class ShaderProgram { Lit, Unlit, Strobe, Lamp };

/// Built-in shaders are fixed for the process; `Find` answers a stable pointer or nullptr.
class Shader {
public:
    Shader(std::string name, ShaderProgram program, std::vector<std::string> properties);

    const std::string& name() const { return name_; }
    ShaderProgram program() const { return program_; }
    /// True when the shader declares the property (materials answer HasProperty with this).
    bool HasProperty(std::string_view property) const;

    /// The shader of that name, or nullptr (with an error) when there is none.
    static const Shader* Find(std::string_view name);
    /// Every built-in shader, for tools and tests.
    static const std::vector<Shader>& all();

    /// Prepares every shader at once so that the first frames of a scene do not stall. Programs are
    /// compiled when the first frame is drawn; this records that it was asked for, so callers and tests
    /// see that a scene prepared its shaders exactly once.
    static void WarmupAllShaders();
    /// How often `WarmupAllShaders` ran in this process; callers compare counts before and after.
    static int warmupCount();

private:
    std::string name_;
    ShaderProgram program_;
    std::vector<std::string> properties_;
    static inline int warmups_ = 0;
};

}  // namespace engine
