#pragma once

#include <cmath>
#include <cstdint>

class oCVec3;
class oCUInt2;

// Two-component float vector; the horizontal-plane helpers read (x, y) as the
// (x, z) of a three-vector seen from above. Plain value, defaults to (0, 0).
class oCVec2
{
public:
    float m_fX = 0.0f;
    float m_fY = 0.0f;

    constexpr oCVec2() = default;
    constexpr oCVec2(float a_fX, float a_fY) : m_fX(a_fX), m_fY(a_fY) {}

    static oCVec2 FromUInt2(const oCUInt2& a_u2);
    // (cos a * r, sin a * r).
    static oCVec2 FromPolar(float a_fAngle, float a_fRadius);

    void Set(float a_fX, float a_fY) { m_fX = a_fX; m_fY = a_fY; }
    void Add(const oCVec2& a_v2) { m_fX += a_v2.m_fX; m_fY += a_v2.m_fY; }
    void Sub(const oCVec2& a_v2) { m_fX -= a_v2.m_fX; m_fY -= a_v2.m_fY; }
    void AddXY(float a_fX, float a_fY) { m_fX += a_fX; m_fY += a_fY; }
    void DivScalar(float a_fS) { m_fX /= a_fS; m_fY /= a_fS; }
    // Writes this vector times a_fS into a_rv2Out.
    void Scale(float a_fS, oCVec2& a_rv2Out) const { a_rv2Out.Set(m_fX * a_fS, m_fY * a_fS); }
    void MulComponents(const oCVec2& a_v2) { m_fX *= a_v2.m_fX; m_fY *= a_v2.m_fY; }
    void MulComponents(const oCVec2& a_v2, oCVec2& a_rv2Out) const { a_rv2Out.Set(m_fX * a_v2.m_fX, m_fY * a_v2.m_fY); }
    void DivComponents(const oCVec2& a_v2, oCVec2& a_rv2Out) const { a_rv2Out.Set(m_fX / a_v2.m_fX, m_fY / a_v2.m_fY); }
    // Component-wise minimum / maximum of two vectors into this one.
    void Min(const oCVec2& a_v2A, const oCVec2& a_v2B);
    void Max(const oCVec2& a_v2A, const oCVec2& a_v2B);
    // Component-wise minimum / maximum with one vector, in place.
    void Min(const oCVec2& a_v2);
    void Max(const oCVec2& a_v2);
    // Each component: lo when lo >= component, else min(hi, component).
    void Clamp(float a_fLo, float a_fHi);
    bool AllGreater(const oCVec2& a_v2) const { return m_fX > a_v2.m_fX && m_fY > a_v2.m_fY; }
    bool AllGreaterOrEqual(const oCVec2& a_v2) const { return m_fX >= a_v2.m_fX && m_fY >= a_v2.m_fY; }
    bool IsZero() const { return m_fX == 0.0f && m_fY == 0.0f; }
    bool Equals(const oCVec2& a_v2) const { return m_fX == a_v2.m_fX && m_fY == a_v2.m_fY; }
    bool NotEquals(const oCVec2& a_v2) const { return !Equals(a_v2); }
    // Exact comparison of (x, y) with (v.x, v.z).
    bool EqualsXZ(const oCVec3& a_v3) const;

    float Length() const { return std::sqrt(m_fX * m_fX + m_fY * m_fY); }
    float SquaredLength() const { return m_fX * m_fX + m_fY * m_fY; }
    static float Dot(const oCVec2& a_v2A, const oCVec2& a_v2B) { return a_v2A.m_fX * a_v2B.m_fX + a_v2A.m_fY * a_v2B.m_fY; }
    static float Distance(const oCVec2& a_v2A, const oCVec2& a_v2B);
    // atan2(y, x).
    float Angle() const { return std::atan2(m_fY, m_fX); }
    // When |d| > 1e-4 sets this to d * (L / |d|); returns |d| in any case.
    float SetDirection(const oCVec2& a_v2Dir, float a_fLength);

    // Each component whose magnitude is <= its threshold becomes 0.
    void ZeroSmallComponents(float a_fThreshold);
    void ZeroSmallComponents(const oCVec2& a_v2Thresholds);
    // Maps each component from [a, b] to [p, q]; b == a divides by zero.
    void Remap(float a_fA, float a_fB, float a_fP, float a_fQ);
    void Remap(float a_fA, float a_fB, float a_fP, float a_fQ, oCVec2& a_rv2Out) const;

    // Damped approach, see oCVec3::Approach; components handled y then x.
    static oCVec2 Approach(const oCVec2& a_v2Current, const oCVec2& a_v2Target, const oCVec2& a_v2Weight,
                           float a_fFactor, float a_fSnap);
    static oCVec2 Approach(const oCVec2& a_v2Current, const oCVec2& a_v2Target, float a_fWeight, float a_fFactor,
                           float a_fSnap);

    oCVec2 operator+(const oCVec2& a_v2) const { return {m_fX + a_v2.m_fX, m_fY + a_v2.m_fY}; }
    oCVec2 operator-(const oCVec2& a_v2) const { return {m_fX - a_v2.m_fX, m_fY - a_v2.m_fY}; }
    oCVec2 operator-() const { return {-m_fX, -m_fY}; }
    oCVec2 operator*(float a_fS) const { return {m_fX * a_fS, m_fY * a_fS}; }
    oCVec2 operator/(float a_fS) const { return {m_fX / a_fS, m_fY / a_fS}; }
    oCVec2& operator+=(const oCVec2& a_v2) { Add(a_v2); return *this; }
    oCVec2& operator-=(const oCVec2& a_v2) { Sub(a_v2); return *this; }
    oCVec2& operator*=(float a_fS) { m_fX *= a_fS; m_fY *= a_fS; return *this; }
    oCVec2& operator/=(float a_fS) { m_fX /= a_fS; m_fY /= a_fS; return *this; }
    bool operator==(const oCVec2& a_v2) const { return Equals(a_v2); }
};

inline oCVec2 operator*(float a_fS, const oCVec2& a_v2) { return a_v2 * a_fS; }

// atan2(y, x) of two scalars.
inline float oAtan2(float a_fY, float a_fX) { return std::atan2(a_fY, a_fX); }

// (p.y - r.y)(q.x - r.x) - (q.y - r.y)(p.x - r.x): the side of r relative to p, q.
inline float oOrientation2d(const oCVec2& a_v2P, const oCVec2& a_v2Q, const oCVec2& a_v2R)
{
    return (a_v2P.m_fY - a_v2R.m_fY) * (a_v2Q.m_fX - a_v2R.m_fX) - (a_v2Q.m_fY - a_v2R.m_fY) * (a_v2P.m_fX - a_v2R.m_fX);
}
