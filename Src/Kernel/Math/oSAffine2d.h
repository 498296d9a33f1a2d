#pragma once

#include <compare>

// 2D affine transform in the row-vector form of oCMatrix4:
// p' = (x a + y c + tx, x b + y d + ty).
struct oSAffine2d
{
    float m_fA = 1.0f;
    float m_fB = 0.0f;
    float m_fC = 0.0f;
    float m_fD = 1.0f;
    float m_fTx = 0.0f;
    float m_fTy = 0.0f;

    // this = A after B (B applied first), like oCMatrix4::Multiply; may alias.
    void Multiply(const oSAffine2d& a_A, const oSAffine2d& a_B);
    // this = this after a_B.
    void MultiplyInPlace(const oSAffine2d& a_B) { Multiply(*this, a_B); }
    float GetDeterminant() const { return m_fA * m_fD - m_fB * m_fC; }
    // Adjugate of the 3x3 form, not divided by the determinant.
    oSAffine2d GetAdjugate() const;

    // Element-wise ordering in member order.
    auto operator<=>(const oSAffine2d&) const = default;
};
