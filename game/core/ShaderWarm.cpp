/*
 * Has the engine warm up its shaders up front, in Start.
 */
#include "game/core/ShaderWarm.hpp"

#include "engine/render/Shader.hpp"

void ShaderWarm::Start() { engine::Shader::WarmupAllShaders(); }
