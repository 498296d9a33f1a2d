/*
 * Turns the shadow descriptions into flat byte vectors, one function per kind of object. The
 * component and service functions append their fields to a local builder and hand over its bytes.
 * The geometry function goes through two stages: it fills a builder with per-particle data, wraps
 * that in a particle block, then wraps the block in a geometry record. The functions share no
 * state, so they can be called in any order.
 */
#include "Tools/LegacyRecords/oLegacyShadowRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

std::vector<std::uint8_t> oLegacyShadowCpntData(const oSLegacyShadowCpntRecord& a_rCpnt)
{
    oCLegacyRecordBuilder o;
    o.F32(a_rCpnt.m_fWidth)
        .F32(a_rCpnt.m_fLength)
        .F32(a_rCpnt.m_fFadeHeight)
        .F32(a_rCpnt.m_fMinimumScale)
        .F32(a_rCpnt.m_fMaximumDistance)
        .F32(a_rCpnt.m_fFadeDistance)
        .U32(a_rCpnt.m_uColour)
        .F32(a_rCpnt.m_fColourRate)
        .F32(a_rCpnt.m_fDirectionRate)
        .U8(a_rCpnt.m_uPriorityList)
        .U8(a_rCpnt.m_uShape)
        .U8(a_rCpnt.m_uAlways)
        .U8(a_rCpnt.m_uSmoothDirection);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyShadowServiceData(const oSLegacyShadowServiceRecord& a_rService)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rService.m_uSpots).U32(a_rService.m_uRequests).U32(a_rService.m_uNode).U32(a_rService.m_uGeometry);
    o.String(a_rService.m_sTexture.c_str());
    // Any negative count means the number of shapes. The default record stores 1, then 0, 0, 1, 1.
    // A given count of 3 changes this byte alone: the loop still writes the shapes present. One
    // byte holds 0 to 255.
    o.U8(std::uint8_t(a_rService.m_iShapeCount >= 0 ? a_rService.m_iShapeCount : int(a_rService.m_vShapes.size())));
    for (const std::array<float, 4>& rShape : a_rService.m_vShapes)
        for (float f : rShape)
            o.F32(f);
    o.U8(a_rService.m_auBytes[0]).U8(a_rService.m_auBytes[1]).F32(a_rService.m_fCameraBias);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyShadowGeometryData(std::int32_t a_iCapacity)
{
    // Per-particle matrix (flag bit 15), colour (13) and texture rectangle
    // (19): tank channels 0x08, 0x02 and 0x80.
    constexpr std::uint32_t uFormat = 0x08 | 0x02 | 0x80;
    oCLegacyRecordBuilder oFields;
    const std::size_t uCapacity = a_iCapacity > 0 ? std::size_t(a_iCapacity) : 0;
    // The arrays follow one another whole, in ascending channel order: colours, matrices,
    // rectangles. Capacity 2 gives 8 colour bytes, 32 matrix floats and 8 rectangle floats. A
    // capacity of zero or less writes none.
    for (std::size_t i = 0; i < uCapacity; ++i)
        oFields.U8(0).U8(0).U8(0).U8(0);
    // Ones go to elements 0, 5 and 10; the last diagonal element, 15, stays 0.
    for (std::size_t i = 0; i < uCapacity; ++i)
        for (int k = 0; k < 16; ++k)
            oFields.F32(k == 0 || k == 5 || k == 10 ? 1.0f : 0.0f);
    for (std::size_t i = 0; i < uCapacity; ++i)
        oFields.F32(0.0f).F32(0.0f).F32(1.0f).F32(1.0f);
    const float afSphere[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    oSLegacyGeometryRecord oGeometry;
    // These bits must name the same channels as uFormat: adding a channel means changing both, and
    // writing its array above.
    oGeometry.m_uFlags = 0x80 | (1u << 13) | (1u << 15) | (1u << 19);
    oGeometry.m_vBlock = oLegacyParticleBlock(uFormat, 0, a_iCapacity, afSphere, oFields.Take());
    return oLegacyGeometryData(oGeometry);
}
