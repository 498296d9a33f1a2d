/*
 * Composes 2D affine transforms and forms the adjugate, whose six values divided by a non-zero
 * determinant give the inverse.
 */
#include "Kernel/Math/oSAffine2d.h"

void oSAffine2d::Multiply(const oSAffine2d& a_A, const oSAffine2d& a_B)
{
    // Copied first because MultiplyInPlace passes *this as A, which the assignments below
    // overwrite.
    const oSAffine2d A = a_A, B = a_B;
    m_fA = B.m_fA * A.m_fA + B.m_fB * A.m_fC;
    m_fB = B.m_fA * A.m_fB + B.m_fB * A.m_fD;
    m_fC = B.m_fC * A.m_fA + B.m_fD * A.m_fC;
    m_fD = B.m_fC * A.m_fB + B.m_fD * A.m_fD;
    m_fTx = B.m_fTx * A.m_fA + B.m_fTy * A.m_fC + A.m_fTx;
    m_fTy = B.m_fTx * A.m_fB + B.m_fTy * A.m_fD + A.m_fTy;
}

oSAffine2d oSAffine2d::GetAdjugate() const
{
    oSAffine2d adj;
    adj.m_fA = m_fD;
    adj.m_fB = -m_fB;
    adj.m_fC = -m_fC;
    adj.m_fD = m_fA;
    adj.m_fTx = m_fC * m_fTy - m_fD * m_fTx;
    adj.m_fTy = m_fB * m_fTx - m_fA * m_fTy;
    return adj;
}
