#pragma once

#include "Kernel/Math/oCVec3.h"

class oCMatrix4;
class oISerializer;

// Rotation as a unit quaternion (x, y, z, w), w last; identity (0, 0, 0, 1).
// a * b is the Hamilton product a (x) b: rotates by b first, then by a.
// Euler angles are radians about x, y and z, applied x first, then y, then z.
class oCQuaternion
{
public:
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;
    float m_fW = 1.0f;

    constexpr oCQuaternion() = default;
    constexpr oCQuaternion(float a_fX, float a_fY, float a_fZ, float a_fW) : m_fX(a_fX), m_fY(a_fY), m_fZ(a_fZ), m_fW(a_fW) {}

    void Set(float a_fX, float a_fY, float a_fZ, float a_fW) { m_fX = a_fX; m_fY = a_fY; m_fZ = a_fZ; m_fW = a_fW; }
    void SetIdentity() { Set(0.0f, 0.0f, 0.0f, 1.0f); }

    // From Euler angles; normalised unless the squared norm is exactly 1.
    void SetFromEuler(const oCVec3& a_v3Angles);
    // Euler angles of this rotation, each in [-pi, pi); the pitch is clamped at +-pi/2.
    oCVec3 Ui_ComputeEuler() const;
    // Rotation whose matrix has these rows (Shepperd's method with the 1e-4 trace threshold).
    void SetFromRows(const oCVec3& a_v3Row0, const oCVec3& a_v3Row1, const oCVec3& a_v3Row2);
    // SetFromRows with the matrix's first three rows (they should be unscaled).
    void SetFromMatrix(const oCMatrix4& a_m4);
    // Rotation whose z axis points along the direction and whose y axis is as
    // close to up as possible; degenerate inputs fall back to the unit axes.
    void SetFromDirectionAndUp(const oCVec3& a_v3Direction, const oCVec3& a_v3Up);
    // Spherical interpolation along the shorter arc; a normalised linear blend
    // when the rotations are closer than 1 - dot < 0.05.
    void Slerp(const oCQuaternion& a_qFrom, const oCQuaternion& a_qTo, float a_fT);
    // (axis * sin(angle / 2), cos(angle / 2)); the axis is used as given.
    void SetFromAngleAxis(float a_fAngle, const oCVec3& a_v3Axis);
    // Shortest rotation taking a onto b. Nearly parallel inputs (squared cross
    // below 3e-6): identity when they agree, a half turn about a_v3HalfTurnAxis
    // when their dot product is below -1e-7.
    void SetShortestArc(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3HalfTurnAxis);

    // Divides by the norm unless the squared norm is exactly 1.
    void Normalize();
    float SquaredNorm() const { return m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ + m_fW * m_fW; }
    static float Dot(const oCQuaternion& a_qA, const oCQuaternion& a_qB)
    {
        return a_qA.m_fX * a_qB.m_fX + a_qA.m_fY * a_qB.m_fY + a_qA.m_fZ * a_qB.m_fZ + a_qA.m_fW * a_qB.m_fW;
    }
    oCQuaternion Conjugate() const { return {-m_fX, -m_fY, -m_fZ, m_fW}; }
    // a_rOut = a_q (x) this: this rotation first, then a_q. a_rOut may alias either.
    void Multiply(const oCQuaternion& a_q, oCQuaternion& a_rOut) const { a_rOut = a_q * *this; }
    // 2 acos(clamp(dot, -1, 1)).
    float AngleTo(const oCQuaternion& a_q) const;

    // The three rows of the rotation matrix: the rotated x, y and z axes.
    void GetAxes(oCVec3& a_rv3X, oCVec3& a_rv3Y, oCVec3& a_rv3Z) const;
    oCVec3 GetAxisX() const;
    oCVec3 GetAxisY() const;
    oCVec3 GetAxisZ() const;
    // v + 2w (u x v) + 2 u x (u x v), u the vector part.
    oCVec3 Rotate(const oCVec3& a_v3) const;
    // (a - b) rotated by the inverse rotation: a point into this frame about b.
    oCVec3 InverseRotateDifference(const oCVec3& a_v3A, const oCVec3& a_v3B) const;

    // Four floats x, y, z, w: the first under a_pKey, the others without a key.
    bool Serialize(oISerializer& a_rSerializer, const char* a_pKey);

    oCQuaternion operator*(const oCQuaternion& a_q) const;
    bool operator==(const oCQuaternion&) const = default;
};
