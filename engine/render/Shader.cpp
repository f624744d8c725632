#include "engine/render/Shader.hpp"

namespace engine {

void Shader::WarmupAllShaders() { ++warmups_; }

int Shader::warmupCount() { return warmups_; }

}  // namespace engine
