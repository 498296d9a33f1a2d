#pragma once

#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oScalar.h"

#include <cmath>
#include <cstdint>

class oISerializer;

// Squared lengths at or below this count as a zero vector: normalisations and
// cross-product guards substitute a fixed axis instead of failing.
inline constexpr float oDegenerateSquaredLength = 3e-6f;

// Largest float, the marker of an unset box or interval bound.
inline constexpr float oUnsetFloat = 3.4028235e38f;

// Relative tolerance of a non-negative magnitude m: the float whose exponent
// field is (exponent field of m) - 14 with mantissa field 1, the float of bit
// pattern 1 when that field would not be positive. About 2^-14 * m, built from
// the bits rather than by a multiplication.
inline float oRelativeTolerance(float a_fMagnitude)
{
    return oExponentRebias(a_fMagnitude);
}

// Three-component float vector: positions, directions, scales. Up is +Y, the
// horizontal plane is XZ. Plain value, defaults to (0, 0, 0).
class oCVec3
{
public:
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fZ = 0.0f;

    constexpr oCVec3() = default;
    constexpr oCVec3(float a_fX, float a_fY, float a_fZ) : m_fX(a_fX), m_fY(a_fY), m_fZ(a_fZ) {}

    float& operator[](int a_iAxis) { return (&m_fX)[a_iAxis]; }
    float operator[](int a_iAxis) const { return (&m_fX)[a_iAxis]; }

    // --- setters and conversions
    void Set(float a_fX, float a_fY, float a_fZ) { m_fX = a_fX; m_fY = a_fY; m_fZ = a_fZ; }
    void SetZero() { Set(0.0f, 0.0f, 0.0f); }
    void SetAll(float a_f) { Set(a_f, a_f, a_f); }
    void UnitX() { Set(1.0f, 0.0f, 0.0f); }
    void UnitY() { Set(0.0f, 1.0f, 0.0f); }
    void NegativeUnitY() { Set(0.0f, -1.0f, 0.0f); }
    void UnitZ() { Set(0.0f, 0.0f, 1.0f); }
    // (x, z): the vector seen from above.
    oCVec2 ToXZ() const { return {m_fX, m_fZ}; }
    // Sets x and z from a 2D vector, keeps y.
    void SetXZ(const oCVec2& a_v2) { m_fX = a_v2.m_fX; m_fZ = a_v2.m_fY; }
    // (sin a, 0, cos a).
    static oCVec3 FromHeading(float a_fAngle);

    // --- scripting accessors
    float GetX() const { return m_fX; }
    float GetY() const { return m_fY; }
    float GetZ() const { return m_fZ; }
    void SetX(float a_f) { m_fX = a_f; }
    void SetY(float a_f) { m_fY = a_f; }
    void SetZ(float a_f) { m_fZ = a_f; }
    float GetNorm() const { return Length(); }

    // --- lengths and products
    float SquaredLength() const { return m_fX * m_fX + m_fY * m_fY + m_fZ * m_fZ; }
    float Length() const { return std::sqrt(SquaredLength()); }
    static float Dot(const oCVec3& a_v3A, const oCVec3& a_v3B)
    {
        return a_v3A.m_fX * a_v3B.m_fX + a_v3A.m_fY * a_v3B.m_fY + a_v3A.m_fZ * a_v3B.m_fZ;
    }
    static oCVec3 Cross(const oCVec3& a_v3A, const oCVec3& a_v3B)
    {
        return {a_v3A.m_fY * a_v3B.m_fZ - a_v3A.m_fZ * a_v3B.m_fY, a_v3A.m_fZ * a_v3B.m_fX - a_v3A.m_fX * a_v3B.m_fZ,
                a_v3A.m_fX * a_v3B.m_fY - a_v3A.m_fY * a_v3B.m_fX};
    }
    // (a x b) / |a x b| without a guard: parallel inputs give non-finite components.
    static oCVec3 CrossNormalized(const oCVec3& a_v3A, const oCVec3& a_v3B);
    static float Distance(const oCVec3& a_v3A, const oCVec3& a_v3B) { return (a_v3A - a_v3B).Length(); }
    float LengthXZ() const { return std::sqrt(m_fX * m_fX + m_fZ * m_fZ); }
    static float DistanceXZ(const oCVec3& a_v3A, const oCVec3& a_v3B) { return (a_v3A - a_v3B).LengthXZ(); }
    // Whether b lies within a_fDistance of a: false as soon as one axis
    // difference exceeds the distance (no squared distance computed then),
    // otherwise the squared distance at most the distance squared. A point
    // exactly at the distance is within; a negative or NaN distance reaches
    // nothing.
    static bool IsWithinDistance(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fDistance)
    {
        const oCVec3 v3Delta(a_v3A.m_fX - a_v3B.m_fX, a_v3A.m_fY - a_v3B.m_fY, a_v3A.m_fZ - a_v3B.m_fZ);
        if (!(std::fabs(v3Delta.m_fX) <= a_fDistance) || !(std::fabs(v3Delta.m_fY) <= a_fDistance) ||
            !(std::fabs(v3Delta.m_fZ) <= a_fDistance))
            return false;
        return v3Delta.SquaredLength() <= a_fDistance * a_fDistance;
    }
    // False when |dx| > r or |dz| > r; otherwise dx^2 + dz^2 <= r^2.
    static bool WithinDistanceXZ(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fRadius);
    // atan2(x, z); when |z| < 1e-6, pi/2 for x >= 0 and -pi/2 otherwise.
    float HeadingXZ() const;
    // (-z, 0, x).
    oCVec3 PerpendicularXZ() const { return {-m_fZ, 0.0f, m_fX}; }

    // --- normalisation
    // Divides by the length when the squared length is above 3e-6 and returns
    // true; otherwise leaves the vector unchanged and returns false.
    bool Normalize();
    // Writes v / |v| into a_rv3Out and returns |v| when |v| (not its square)
    // exceeds 3e-6; otherwise writes nothing and returns 0.
    float NormalizedCopy(oCVec3& a_rv3Out) const;
    // Divides by the length and returns it when the squared length is above
    // 3e-6; otherwise leaves the vector unchanged and returns 0.
    float NormalizeAndGetLength();
    // Divides by the length without a guard; returns the length.
    float NormalizeFast();
    // Sets this to d * (L / |d|) when |d|^2 > 3e-6 and returns true; else unchanged, false.
    bool SetDirection(const oCVec3& a_v3Dir, float a_fLength);
    // Multiplies by L / |v| without a guard.
    void ScaleToLength(float a_fLength);
    bool IsUnitLength(float a_fTol) const { return std::fabs(SquaredLength() - 1.0f) <= a_fTol; }

    // --- projections (n must be a unit axis)
    oCVec3 Project(const oCVec3& a_v3Axis) const { return a_v3Axis * Dot(*this, a_v3Axis); }
    oCVec3 Reject(const oCVec3& a_v3Axis) const { return *this - Project(a_v3Axis); }
    void Decompose(const oCVec3& a_v3Axis, oCVec3& a_rv3Parallel, oCVec3& a_rv3Perpendicular) const;

    // --- component operations
    void Add(const oCVec3& a_v3) { *this += a_v3; }
    void Sub(const oCVec3& a_v3, oCVec3& a_rv3Out) const { a_rv3Out = *this - a_v3; }
    void MulComponents(const oCVec3& a_v3, oCVec3& a_rv3Out) const
    {
        a_rv3Out.Set(m_fX * a_v3.m_fX, m_fY * a_v3.m_fY, m_fZ * a_v3.m_fZ);
    }
    // a - b * s.
    static oCVec3 SubScaled(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fS) { return a_v3A - a_v3B * a_fS; }
    // Each component times 1 / s.
    void DivScalar(float a_fS) { *this *= 1.0f / a_fS; }
    // a * (1 - t) + b * t.
    static void Lerp(const oCVec3& a_v3A, const oCVec3& a_v3B, float a_fT, oCVec3& a_rv3Out);
    // Each component clamped between lo and hi, the lower bound tested first.
    void Clamp(const oCVec3& a_v3Lo, const oCVec3& a_v3Hi);
    // Each component clamped to [-b, b] of the bound's component.
    void ClampSymmetric(const oCVec3& a_v3Bound) { Clamp(-a_v3Bound, a_v3Bound); }
    void Min(const oCVec3& a_v3);
    void Max(const oCVec3& a_v3);
    // |x|, |y|, |z|.
    oCVec3 Abs() const { return {std::fabs(m_fX), std::fabs(m_fY), std::fabs(m_fZ)}; }
    // Every component with its sign bit set (-|x|, -|y|, -|z|; NaN stays NaN).
    void MakeNegative()
    {
        m_fX = -std::fabs(m_fX);
        m_fY = -std::fabs(m_fY);
        m_fZ = -std::fabs(m_fZ);
    }
    // The smallest of the three components.
    float MinComponent() const { return std::fmin(std::fmin(m_fX, m_fY), m_fZ); }
    // Adds |a.x|, |a.y|, |a.z|.
    void AddAbs(const oCVec3& a_v3) { m_fX += std::fabs(a_v3.m_fX); m_fY += std::fabs(a_v3.m_fY); m_fZ += std::fabs(a_v3.m_fZ); }
    // Each component keeps its magnitude and takes the sign bit of s.
    void CopySigns(const oCVec3& a_v3Signs);
    static void CopySigns(const oCVec3& a_v3Magnitudes, const oCVec3& a_v3Signs, oCVec3& a_rv3Out);
    static void Swap(oCVec3& a_rv3A, oCVec3& a_rv3B) { const oCVec3 v3 = a_rv3A; a_rv3A = a_rv3B; a_rv3B = v3; }

    float MinAbsComponent() const;
    float MaxAbsComponent() const;
    float MaxSquaredComponent() const;
    // Index of the smallest component: 2 when min(x, y) > z, else 1 when x > y, else 0.
    int SmallestAxis() const;
    // Index of the largest component; ties go to the lower index.
    int LargestAxis() const;

    // --- exact tests
    bool Equals(const oCVec3& a_v3) const { return m_fX == a_v3.m_fX && m_fY == a_v3.m_fY && m_fZ == a_v3.m_fZ; }
    bool AllGreater(const oCVec3& a_v3) const { return m_fX > a_v3.m_fX && m_fY > a_v3.m_fY && m_fZ > a_v3.m_fZ; }
    bool AllGreaterOrEqual(const oCVec3& a_v3) const
    {
        return m_fX >= a_v3.m_fX && m_fY >= a_v3.m_fY && m_fZ >= a_v3.m_fZ;
    }
    // Some component is not 0 (NaN counts as non-zero).
    bool IsNonZero() const { return !(m_fX == 0.0f) || !(m_fY == 0.0f) || !(m_fZ == 0.0f); }
    bool IsValid() const { return !std::isnan(m_fX) && !std::isnan(m_fY) && !std::isnan(m_fZ); }
    bool IsOne() const { return m_fX == 1.0f && m_fY == 1.0f && m_fZ == 1.0f; }
    // All three components hold the largest float (an unset box bound).
    bool IsUnset() const { return m_fX == oUnsetFloat && m_fY == oUnsetFloat && m_fZ == oUnsetFloat; }

    // --- tolerance tests
    // ||v| * |b| - |v . b|| < tol.
    bool IsParallel(const oCVec3& a_v3, float a_fTol) const;
    // The same with the relative tolerance of max(|v| * |b|, 1).
    bool IsParallel(const oCVec3& a_v3) const;
    // |v . b| < tol.
    bool IsPerpendicular(const oCVec3& a_v3, float a_fTol) const;
    // The same with the relative tolerance of |v| * |b|.
    bool IsPerpendicular(const oCVec3& a_v3) const;
    // k with b = k * v when v and b are parallel (relative tolerance), from the
    // first non-zero component of v in the order x, y, z; 0 otherwise.
    float ParallelScale(const oCVec3& a_v3) const;
    // min_i ||v| - |v_i|| < tol.
    bool IsAxisAligned(float a_fTol) const;
    bool IsAxisAligned() const;
    bool IsAlongX() const;
    bool IsAlongY() const;
    bool IsAlongZ() const;

    // --- motion
    // d = b - a: when s^2 >= |d|^2 or |d|^2 <= 1e-24, this becomes b and the result
    // is true (arrived); else this becomes a + d * (s / |d|) and the result is false.
    bool MoveToward(const oCVec3& a_v3From, const oCVec3& a_v3To, float a_fStep);
    bool MoveToward(const oCVec3& a_v3To, float a_fStep) { return MoveToward(*this, a_v3To, a_fStep); }
    // Keeps the vector within distance r of c: returns 0 when it already was
    // (strictly inside), else moves it onto the sphere (onto c when |v - c|^2 <= 1e-12) and returns 1.
    int LimitDistance(const oCVec3& a_v3Center, float a_fDistance);
    // Keeps the vector at least r from c: 0 when some axis difference exceeds r
    // or |v - c|^2 >= r^2; else pushes it onto the sphere and returns 1. A vector
    // exactly at c is pushed along +Y.
    int KeepMinDistance(const oCVec3& a_v3Center, float a_fDistance);
    // Damped approach per component (z, y, x): the target when the weight is 0 or
    // |c - t| < snap, else t * (w * f) + (1 - w * f) * c.
    static oCVec3 Approach(const oCVec3& a_v3Current, const oCVec3& a_v3Target, const oCVec3& a_v3Weight,
                           float a_fFactor, float a_fSnap);
    static oCVec3 Approach(const oCVec3& a_v3Current, const oCVec3& a_v3Target, float a_fWeight, float a_fFactor,
                           float a_fSnap);

    // x, y, z as floats under the keys "m_fX", "m_fY", "m_fZ"; stops at the first failure.
    bool SerializeFields(oISerializer& a_rSerializer);

    // --- operators
    oCVec3 operator+(const oCVec3& a_v3) const { return {m_fX + a_v3.m_fX, m_fY + a_v3.m_fY, m_fZ + a_v3.m_fZ}; }
    oCVec3 operator-(const oCVec3& a_v3) const { return {m_fX - a_v3.m_fX, m_fY - a_v3.m_fY, m_fZ - a_v3.m_fZ}; }
    oCVec3 operator-() const { return {-m_fX, -m_fY, -m_fZ}; }
    oCVec3 operator*(float a_fS) const { return {m_fX * a_fS, m_fY * a_fS, m_fZ * a_fS}; }
    oCVec3 operator/(float a_fS) const { return {m_fX / a_fS, m_fY / a_fS, m_fZ / a_fS}; }
    oCVec3& operator+=(const oCVec3& a_v3) { m_fX += a_v3.m_fX; m_fY += a_v3.m_fY; m_fZ += a_v3.m_fZ; return *this; }
    oCVec3& operator-=(const oCVec3& a_v3) { m_fX -= a_v3.m_fX; m_fY -= a_v3.m_fY; m_fZ -= a_v3.m_fZ; return *this; }
    oCVec3& operator*=(float a_fS) { m_fX *= a_fS; m_fY *= a_fS; m_fZ *= a_fS; return *this; }
    oCVec3& operator/=(float a_fS) { m_fX /= a_fS; m_fY /= a_fS; m_fZ /= a_fS; return *this; }
    bool operator==(const oCVec3& a_v3) const { return Equals(a_v3); }
};

inline oCVec3 operator*(float a_fS, const oCVec3& a_v3) { return a_v3 * a_fS; }

// Each of the three satisfies |x^2 + y^2 + z^2 - 1| <= 0.001.
bool oAreUnitVectors(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3C);
// The three pairwise dot products are each below tol in magnitude.
bool oArePerpendicular(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3C, float a_fTol = 0.001f);
bool oIsOrthonormalBasis(const oCVec3& a_v3A, const oCVec3& a_v3B, const oCVec3& a_v3C);
// n = (a x b) / |a x b|, m = n x a. No guard: a and b must not be parallel.
void oBuildPerpendicularPair(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3& a_rv3N, oCVec3& a_rv3M);
// Reversed form: n' = (b x a) / |b x a| into a_rv3Second and a x n' into a_rv3First.
void oBuildPerpendicularPairReversed(const oCVec3& a_v3A, const oCVec3& a_v3B, oCVec3& a_rv3First,
                                     oCVec3& a_rv3Second);
// Writes three floats into one static vector and returns it; the next call
// overwrites it. Main thread only.
oCVec3& oMakeTempVec3(float a_fX, float a_fY, float a_fZ);
