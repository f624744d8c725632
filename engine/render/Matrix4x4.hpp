// 4x4 matrices for transforms and projections, column-major as OpenGL reads them.
#pragma once

#include <array>

#include "engine/math/Quaternion.hpp"
#include "engine/math/Vector.hpp"

namespace engine {

/// m[column * 4 + row]. Points are columns: p' = M * p. Projections follow OpenGL's clip space
/// (camera looks down -z, depth in [-1, 1]).
struct Matrix4x4 {
    std::array<float, 16> m{};

    static Matrix4x4 identity();
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 TRS(Vector3 t, Quaternion q, Vector3 s);
    /// Symmetric perspective projection; fov is the vertical field of view in degrees.
    static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    /// Perspective projection with an off-centre window on the near plane.
    static Matrix4x4 Frustum(float left, float right, float bottom, float top, float zNear, float zFar);

    float operator()(int row, int column) const { return m[static_cast<std::size_t>(column * 4 + row)]; }
    float& operator()(int row, int column) { return m[static_cast<std::size_t>(column * 4 + row)]; }
    Matrix4x4 operator*(const Matrix4x4& o) const;
    bool operator==(const Matrix4x4&) const = default;

    /// Full transform with the divide by w (for projections).
    Vector3 MultiplyPoint(Vector3 p) const;
    /// Affine transform (no divide).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Vector4 operator*(Vector4 v) const;
    /// General inverse; a singular matrix gives all zeros.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
};

}  // namespace engine
