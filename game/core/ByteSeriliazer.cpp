/*
 * Copies engine vectors of two to four components into the four-float record, leaving absent ones
 * at 0, and reads them back as three-component vectors.
 */
#include "game/core/ByteSeriliazer.hpp"

ByteSeriliazer::Vector::Vector(engine::Vector2 v) : x(v.x), y(v.y) {}

ByteSeriliazer::Vector::Vector(engine::Vector3 v) : x(v.x), y(v.y), z(v.z) {}

ByteSeriliazer::Vector::Vector(engine::Vector4 v) : x(v.x), y(v.y), z(v.z), w(v.w) {}

engine::Vector3 ByteSeriliazer::Vector::AsVector2() const { return {x, y, 0.0f}; }

engine::Vector3 ByteSeriliazer::Vector::AsVector3() const { return {x, y, z}; }

engine::Vector3 ByteSeriliazer::Vector::AsVector4() const { return {x, y, z}; }
