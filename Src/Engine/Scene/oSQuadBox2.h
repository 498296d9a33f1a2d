#pragma once

// A 2D box of the ground plane: min X, min Y, max X, max Y (Y is world Z for
// 3D users).
struct oSQuadBox2
{
    float m_fMinX, m_fMinY, m_fMaxX, m_fMaxY;

    // The reset box: every bound at the lowest finite float.
    static oSQuadBox2 Reset() { return {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f, -3.4028235e38f}; }
    // Inclusive on every side (touching boxes overlap); a NaN bound fails.
    bool Overlaps(const oSQuadBox2& a_rOther) const
    {
        return m_fMaxX >= a_rOther.m_fMinX && m_fMaxY >= a_rOther.m_fMinY && a_rOther.m_fMaxX >= m_fMinX &&
               a_rOther.m_fMaxY >= m_fMinY;
    }
    // All four bounds equal (a NaN bound never is).
    bool operator==(const oSQuadBox2& a_rOther) const
    {
        return m_fMinX == a_rOther.m_fMinX && m_fMinY == a_rOther.m_fMinY && m_fMaxX == a_rOther.m_fMaxX &&
               m_fMaxY == a_rOther.m_fMaxY;
    }
};
