/*
 * Tests a line segment or a screen rectangle against an oriented box. PickSegment and PickRect
 * obtain the box from the virtual GetPickBox and pass it to the matching InBox function, which
 * does the geometry. The segment test moves the segment into the box frame and clips it axis by
 * axis; the rectangle test projects the eight corners to the screen. Both first turn away an
 * all-zero or inverted box as NothingToPick, which callers can tell from a Miss.
 */
#include "Common/Reflection/oIPick3dAccess.h"

#include "Kernel/Math/oCVec3.h"

oMETA_CLASS_DEFINE_KIND(oIPick3dAccess, 0x1F70A2, oIAccess, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_KIND(oCFuncPick3dAccess, 0x1F70A3, oIPick3dAccess, oEMetaRoute::Virtual)

namespace
{
// Only zeros in all six bounds count; a point box with both corners at (1, 1, 1) is still tested.
bool oPick3dIsAllZero(const oCBox3& a_rBox)
{
    return a_rBox.m_v3Min.m_fX == 0.0f && a_rBox.m_v3Min.m_fY == 0.0f && a_rBox.m_v3Min.m_fZ == 0.0f &&
           a_rBox.m_v3Max.m_fX == 0.0f && a_rBox.m_v3Max.m_fY == 0.0f && a_rBox.m_v3Max.m_fZ == 0.0f;
}

// Equal bounds are not inverted, so a flat box stays pickable.
bool oPick3dIsInverted(const oCBox3& a_rBox)
{
    return a_rBox.m_v3Min.m_fX > a_rBox.m_v3Max.m_fX || a_rBox.m_v3Max.m_fY < a_rBox.m_v3Min.m_fY ||
           a_rBox.m_v3Max.m_fZ < a_rBox.m_v3Min.m_fZ;
}

// Rows 0 to 2 of a transform are the box axes and row 3 is its origin, since points multiply from
// the left.
oCVec3 oPick3dRow(const oCMatrix4& a_m4, int a_iRow)
{
    return {a_m4.At(a_iRow, 0), a_m4.At(a_iRow, 1), a_m4.At(a_iRow, 2)};
}
} // namespace

std::int32_t oIPick3dAccess::PickSegment(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Start,
                                         const oCVec3& a_v3End, float& a_rfFraction)
{
    oSPickBox oBox;
    GetPickBox(a_rTarget, oBox);
    return PickSegmentInBox(oBox, a_v3Start, a_v3End, a_rfFraction);
}

std::int32_t oIPick3dAccess::PickRect(const oS3dAccessTarget& a_rTarget, const oSPickRect& a_rRect,
                                      const oSPickView& a_rView, bool a_bWhole)
{
    oSPickBox oBox;
    GetPickBox(a_rTarget, oBox);
    return PickRectInBox(oBox, a_rRect, a_rView, a_bWhole);
}

bool oIPick3dAccess::IsPickable(const oS3dAccessTarget&)
{
    return true;
}

bool oIPick3dAccess::IsPickPriority()
{
    return false;
}

std::int32_t oIPick3dAccess::PickSegmentInBox(const oSPickBox& a_rBox, const oCVec3& a_v3Start,
                                              const oCVec3& a_v3End, float& a_rfFraction)
{
    const oCBox3& rBox = a_rBox.m_b3Box;
    if (oPick3dIsAllZero(rBox) || oPick3dIsInverted(rBox))
        return NothingToPick;

    // Both ends into the box frame; scaled axes are divided out. A zero axis
    // has no frame to pick in.
    const oCVec3 v3Origin = oPick3dRow(a_rBox.m_m4Transform, 3);
    float afStart[3];
    float afEnd[3];
    for (int i = 0; i < 3; ++i)
    {
        const oCVec3 v3Axis = oPick3dRow(a_rBox.m_m4Transform, i);
        const float fAxisSq = oCVec3::Dot(v3Axis, v3Axis);
        // Written as a negated comparison so that a NaN length is turned away too.
        if (!(fAxisSq > 0.0f))
            return NothingToPick;
        // Dividing by the squared length removes the scale: for axis (2, 0, 0) an offset of 6
        // along x gives 12 / 4 = 3 box units. This holds for axes perpendicular to each other.
        afStart[i] = oCVec3::Dot(a_v3Start - v3Origin, v3Axis) / fAxisSq;
        afEnd[i] = oCVec3::Dot(a_v3End - v3Origin, v3Axis) / fAxisSq;
    }

    // The part of the segment inside the box, as fractions from start to end. Each axis can only
    // narrow it.
    float fEntry = 0.0f;
    float fExit = 1.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float fS = afStart[i];
        const float fE = afEnd[i];
        const float fMin = rBox.m_v3Min[i];
        const float fMax = rBox.m_v3Max[i];
        float fAxisEntry = 0.0f;
        float fAxisExit = 1.0f;
        if (fS < fE)
        {
            // Touching a face is not a miss. For a slab 0 to 1, a segment from -1 to 3 enters at 1
            // / 4 = 0.25 and leaves at 2 / 4 = 0.5.
            if (fS > fMax || fE < fMin)
                return Miss;
            if (fS < fMin)
                fAxisEntry = (fMin - fS) / (fE - fS);
            if (fE > fMax)
                fAxisExit = (fMax - fS) / (fE - fS);
        }
        else
        {
            // Also the parallel case (S equal to E): both conditions below are
            // then false inside the slab, so nothing divides by zero.
            if (fE > fMax || fS < fMin)
                return Miss;
            // Running downwards, the maximum face is met first: from 3 to -1 through a slab 0 to
            // 1, entry is -2 / -4 = 0.5 and exit -3 / -4 = 0.75.
            if (fS > fMax)
                fAxisEntry = (fMax - fS) / (fE - fS);
            if (fE < fMin)
                fAxisExit = (fMin - fS) / (fE - fS);
        }
        fEntry = fAxisEntry > fEntry ? fAxisEntry : fEntry;
        fExit = fAxisExit < fExit ? fAxisExit : fExit;
        // An entry past the exit means the axes are never inside together; equality, a graze at an
        // edge, still hits.
        if (fEntry > fExit)
            return Miss;
    }
    // Written on a hit only; a segment that starts inside the box gives 0.
    a_rfFraction = fEntry;
    return Hit;
}

std::int32_t oIPick3dAccess::PickRectInBox(const oSPickBox& a_rBox, const oSPickRect& a_rRect,
                                           const oSPickView& a_rView, bool a_bWhole)
{
    const oCBox3& rBox = a_rBox.m_b3Box;
    if (oPick3dIsAllZero(rBox) || oPick3dIsInverted(rBox))
        return NothingToPick;

    const oCVec3& v3Min = rBox.m_v3Min;
    const oCVec3& v3Max = rBox.m_v3Max;
    const oCMatrix4& rM = a_rView.m_m4ViewProjection;
    const oCMatrix4& rT = a_rBox.m_m4Transform;
    std::uint32_t uInside = 0;
    for (int iCorner = 0; iCorner < 8; ++iCorner)
    {
        // The bits of the corner number choose the bounds: corner 5 takes maximum x, minimum y and
        // maximum z.
        const float fLocalX = (iCorner & 4) ? v3Max.m_fX : v3Min.m_fX;
        const float fLocalY = (iCorner & 2) ? v3Max.m_fY : v3Min.m_fY;
        const float fLocalZ = (iCorner & 1) ? v3Max.m_fZ : v3Min.m_fZ;
        const float fX = fLocalX * rT.At(0, 0) + fLocalY * rT.At(1, 0) + fLocalZ * rT.At(2, 0) + rT.At(3, 0);
        const float fY = fLocalX * rT.At(0, 1) + fLocalY * rT.At(1, 1) + fLocalZ * rT.At(2, 1) + rT.At(3, 1);
        const float fZ = fLocalX * rT.At(0, 2) + fLocalY * rT.At(1, 2) + fLocalZ * rT.At(2, 2) + rT.At(3, 2);

        const float fW = fX * rM.At(0, 3) + fY * rM.At(1, 3) + fZ * rM.At(2, 3) + rM.At(3, 3);
        // A corner on or behind the eye plane has no place on the screen: it
        // is outside (dividing by such a w would mirror it into the view).
        bool bInside = false;
        if (fW > 0.0f)
        {
            const float fClipX = fX * rM.At(0, 0) + fY * rM.At(1, 0) + fZ * rM.At(2, 0) + rM.At(3, 0);
            const float fClipY = fX * rM.At(0, 1) + fY * rM.At(1, 1) + fZ * rM.At(2, 1) + rM.At(3, 1);
            // Maps -1..1 to pixels with y pointing down: 0.5 on both axes in an 800 by 600
            // viewport gives x 600 and y 150.
            const float fScreenX = (fClipX / fW * 0.5f + 0.5f) * a_rView.m_fViewportWidth;
            const float fScreenY = (0.5f - fClipY / fW * 0.5f) * a_rView.m_fViewportHeight;
            // The comparisons are strict, so a corner exactly on the rectangle's edge is outside.
            bInside = a_rRect.m_fX < fScreenX && fScreenX < a_rRect.m_fX + a_rRect.m_fWidth &&
                      a_rRect.m_fY < fScreenY && fScreenY < a_rRect.m_fY + a_rRect.m_fHeight;
        }
        if (bInside)
        {
            ++uInside;
            if (!a_bWhole)
                return Hit;
        }
        else if (a_bWhole)
        {
            // One corner outside settles the whole-box test.
            return Miss;
        }
    }
    // The whole-box test arrives here with all eight corners inside; the other arrives with none,
    // having returned at its first.
    return uInside == 8 ? Hit : Miss;
}

bool oCFuncPick3dAccess::GetPickBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox)
{
    // Without a bound function a_rBox is left untouched.
    return m_pfnGetPickBox ? m_pfnGetPickBox(a_rTarget, a_rBox) : false;
}
