/*
 * Turns scene and service records into byte vectors, field after field. Branch, node and sector
 * root each extend the leaf's layout at its end, so the links they share keep their offsets; code
 * that patches finished records, such as the sample river's, relies on that. References are
 * written as given, without a check that they name an object.
 */
#include "Tools/LegacyRecords/oLegacySceneRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// The matrix takes 64 bytes, then come parent at 64, flags at 68, bone at 70 and next leaf at 71.
// A changed width here moves the links that are patched by offset.
void SceneRecordsLeaf(oCLegacyRecordBuilder& a_rOut, const oSLegacyLeafRecord& a_rLeaf)
{
    const oSLegacyMatrix& m = a_rLeaf.m_oMatrix;
    a_rOut.F32(m.m_afRight[0]).F32(m.m_afRight[1]).F32(m.m_afRight[2]).U32(m.m_uFlags);
    a_rOut.F32(m.m_afUp[0]).F32(m.m_afUp[1]).F32(m.m_afUp[2]).U32(0);
    a_rOut.F32(m.m_afAt[0]).F32(m.m_afAt[1]).F32(m.m_afAt[2]).U32(0);
    a_rOut.F32(m.m_afPosition[0]).F32(m.m_afPosition[1]).F32(m.m_afPosition[2]).U32(0);
    a_rOut.U32(a_rLeaf.m_uParent).U16(a_rLeaf.m_uFlags).U8(a_rLeaf.m_uBone).U32(a_rLeaf.m_uNext);
}

// The default -0x10000 lies outside the 16-bit range, so it can stand for the real length while -1
// can still be stored, as 0xFFFF. The characters are written in full whatever length is stored,
// with no terminator.
void SceneRecordsName(oCLegacyRecordBuilder& a_rOut, const std::string& a_sName, int a_iStoredLength)
{
    a_rOut.U16(std::uint16_t(a_iStoredLength == -0x10000 ? int(a_sName.size()) : a_iStoredLength));
    a_rOut.Bytes(a_sName.data(), a_sName.size());
}

// First child at 75, first geometry at 79, name length at 83: a node named "River" takes 83 + 2 +
// 5 = 90 bytes.
void SceneRecordsNode(oCLegacyRecordBuilder& a_rOut, const oSLegacyLeafRecord& a_rLeaf, std::uint32_t a_uFirstChild,
                      std::uint32_t a_uFirstGeometry, const std::string& a_sName, int a_iStoredLength)
{
    SceneRecordsLeaf(a_rOut, a_rLeaf);
    a_rOut.U32(a_uFirstChild).U32(a_uFirstGeometry);
    SceneRecordsName(a_rOut, a_sName, a_iStoredLength);
}
} // namespace

// The matrix flags keep their default 0x20003 whatever the position; a caller that needs another
// word sets it on the result.
oSLegacyLeafRecord oLegacyLeafAt(float a_fX, float a_fY, float a_fZ, std::uint32_t a_uParent, std::uint16_t a_uFlags)
{
    oSLegacyLeafRecord oLeaf;
    oLeaf.m_oMatrix.m_afPosition[0] = a_fX;
    oLeaf.m_oMatrix.m_afPosition[1] = a_fY;
    oLeaf.m_oMatrix.m_afPosition[2] = a_fZ;
    oLeaf.m_uParent = a_uParent;
    oLeaf.m_uFlags = a_uFlags;
    return oLeaf;
}

std::vector<std::uint8_t> oLegacyLeafData(const oSLegacyLeafRecord& a_rLeaf)
{
    oCLegacyRecordBuilder o;
    SceneRecordsLeaf(o, a_rLeaf);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBranchData(const oSLegacyLeafRecord& a_rLeaf, std::uint32_t a_uFirstChild)
{
    oCLegacyRecordBuilder o;
    SceneRecordsLeaf(o, a_rLeaf);
    o.U32(a_uFirstChild);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyNodeData(const oSLegacyLeafRecord& a_rLeaf, std::uint32_t a_uFirstChild,
                                          std::uint32_t a_uFirstGeometry, const std::string& a_sName,
                                          int a_iStoredLength)
{
    oCLegacyRecordBuilder o;
    SceneRecordsNode(o, a_rLeaf, a_uFirstChild, a_uFirstGeometry, a_sName, a_iStoredLength);
    return o.Take();
}

std::vector<std::uint8_t> oLegacySectorRootData(const oSLegacyLeafRecord& a_rLeaf, std::uint32_t a_uFirstChild,
                                                std::uint32_t a_uFirstGeometry, const std::string& a_sName,
                                                std::uint32_t a_uCompanion)
{
    oCLegacyRecordBuilder o;
    SceneRecordsNode(o, a_rLeaf, a_uFirstChild, a_uFirstGeometry, a_sName, -0x10000);
    // Follows the name, so its offset varies: 90 after a five-letter name.
    o.U32(a_uCompanion);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyGeometryData(const oSLegacyGeometryRecord& a_rGeometry)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rGeometry.m_uNext).U32(a_rGeometry.m_uFlags);
    // Flag bit 7 leaves out count and chunks, even if m_vAtomics is filled.
    if (!(a_rGeometry.m_uFlags & 0x80))
    {
        // A count of 0 or more is stored as given, even if it differs from the number of chunks
        // written; a negative one stores that number.
        if (a_rGeometry.m_uFlags & 0x2000)
            o.U32(std::uint32_t(a_rGeometry.m_iOutfitCount >= 0 ? a_rGeometry.m_iOutfitCount
                                                                 : std::int64_t(a_rGeometry.m_vAtomics.size())));
        for (const std::vector<std::uint8_t>& rAtomic : a_rGeometry.m_vAtomics)
            o.Bytes(rAtomic);
    }
    if (a_rGeometry.m_bWithNames)
    {
        SceneRecordsName(o, a_rGeometry.m_sName, a_rGeometry.m_iNameLength);
        SceneRecordsName(o, a_rGeometry.m_sSecondName, -0x10000);
        o.I32(a_rGeometry.m_iStoredValue);
    }
    // Written whatever the flags, so it stays empty for a geometry without a particle block.
    o.Bytes(a_rGeometry.m_vBlock);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyParticleBlock(std::uint32_t a_uFormat, std::int32_t a_iActive, std::int32_t a_iCapacity,
                                               const float (&a_afSphere)[4], const std::vector<std::uint8_t>& a_rFields)
{
    oCLegacyRecordBuilder o;
    o.U32(a_uFormat).I32(a_iActive).I32(a_iCapacity);
    for (float f : a_afSphere)
        o.F32(f);
    o.Bytes(a_rFields);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyRendererData(const oSLegacyRendererRecord& a_rRenderer)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rRenderer.m_uSceneRoot);
    for (float f : a_rRenderer.m_afAmbient)
        o.F32(f);
    for (float f : a_rRenderer.m_afDirectional)
        o.F32(f);
    o.U32(a_rRenderer.m_uFogColour).F32(a_rRenderer.m_fFogStart).U32(a_rRenderer.m_uRenderFlags).U8(a_rRenderer.m_uLast);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyLifeServiceData(std::uint32_t a_uFirstBundle)
{
    oCLegacyRecordBuilder o;
    o.U32(a_uFirstBundle);
    return o.Take();
}

// To put a bundle at the head of the life service's list, pass the old first bundle as a_uNext,
// then store the new bundle's reference in the service.
std::vector<std::uint8_t> oLegacyBundleData(std::uint32_t a_uNext, std::uint8_t a_uPriority, std::uint32_t a_uGroupLife,
                                            std::uint32_t a_uFirstList, std::uint32_t a_uSecondList)
{
    oCLegacyRecordBuilder o;
    o.U32(a_uNext).U8(a_uPriority).U32(a_uGroupLife).U32(a_uFirstList).U32(a_uSecondList);
    return o.Take();
}
