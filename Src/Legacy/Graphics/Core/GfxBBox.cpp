/*
 * Builds axis-aligned boxes by keeping the smallest and largest coordinate on each axis, starting
 * from a first point that must be set before others are added, and tests points against them.
 */
#include "Legacy/Graphics/Core/GfxValueTypes.h"

#include <algorithm>

GfxBBox* GfxBBoxInitialize(GfxBBox* a_pBox, const GfxVector3* a_pPoint)
{
    a_pBox->m_vUpper = *a_pPoint;
    a_pBox->m_vLower = *a_pPoint;
    return a_pBox;
}

GfxBBox* GfxBBoxAddPoint(GfxBBox* a_pBox, const GfxVector3* a_pPoint)
{
    GfxVector3& rLower = a_pBox->m_vLower;
    GfxVector3& rUpper = a_pBox->m_vUpper;
    rLower = {std::min(rLower.x, a_pPoint->x), std::min(rLower.y, a_pPoint->y), std::min(rLower.z, a_pPoint->z)};
    rUpper = {std::max(rUpper.x, a_pPoint->x), std::max(rUpper.y, a_pPoint->y), std::max(rUpper.z, a_pPoint->z)};
    return a_pBox;
}

GfxBBox* GfxBBoxCalculate(GfxBBox* a_pBox, const GfxVector3* a_pPoints, std::int32_t a_iCount)
{
    // Without points the box stays unwritten, and null tells the caller so.
    if (a_iCount <= 0)
        return nullptr;
    GfxBBoxInitialize(a_pBox, &a_pPoints[0]);
    for (std::int32_t i = 1; i < a_iCount; ++i)
        GfxBBoxAddPoint(a_pBox, &a_pPoints[i]);
    return a_pBox;
}

std::int32_t GfxBBoxContainsPoint(const GfxBBox* a_pBox, const GfxVector3* a_pPoint)
{
    const GfxVector3& l = a_pBox->m_vLower;
    const GfxVector3& u = a_pBox->m_vUpper;
    // The borders count as inside, so a box around one point contains that point.
    return l.x <= a_pPoint->x && a_pPoint->x <= u.x && l.y <= a_pPoint->y && a_pPoint->y <= u.y && l.z <= a_pPoint->z
                   && a_pPoint->z <= u.z
               ? 1
               : 0;
}
