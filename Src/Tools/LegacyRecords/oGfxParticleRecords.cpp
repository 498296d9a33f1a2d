#include "Tools/LegacyRecords/oGfxParticleRecords.h"

void oGfxWritePropertyTable(oCGfxChunkBuilder& a_rOut, std::uint32_t a_uKey, const std::vector<oSGfxPropertyRecord>& a_vProperties,
                            std::int64_t a_iCount)
{
    a_rOut.Begin(0x25).U32(a_uKey).I32(a_iCount == -1 ? std::int32_t(a_vProperties.size()) : std::int32_t(a_iCount));
    for (const oSGfxPropertyRecord& r : a_vProperties)
        a_rOut.I32(r.m_iId);
    for (const oSGfxPropertyRecord& r : a_vProperties)
        a_rOut.I32(r.m_iSize);
    a_rOut.End();
}

void oGfxWriteParticleClass(oCGfxChunkBuilder& a_rOut, std::uint32_t a_uFlags, std::uint32_t a_uTableKey)
{
    a_rOut.Begin(0x25).U32(a_uFlags).U32(a_uTableKey).End();
}

std::vector<std::uint8_t> oGfxClassLibrary(std::uint32_t a_uVersion, const std::vector<oSGfxClassLibraryTable>& a_vTables,
                                           const std::vector<oSGfxClassRecord>& a_vParticles,
                                           const std::vector<oSGfxClassRecord>& a_vEmitters, std::int64_t a_iTableCount,
                                           std::int64_t a_iParticleCount, std::int64_t a_iEmitterCount)
{
    const auto Count = [](std::int64_t a_iGiven, std::size_t a_uOwn) {
        return a_iGiven == -1 ? std::uint32_t(a_uOwn) : std::uint32_t(a_iGiven);
    };
    oCGfxChunkBuilder oOut;
    oOut.Begin(0x25).U32(a_uVersion).U32(Count(a_iTableCount, a_vTables.size()));
    for (const oSGfxClassLibraryTable& rTable : a_vTables)
        oGfxWritePropertyTable(oOut, rTable.m_uKey, rTable.m_vProperties);
    oOut.U32(Count(a_iParticleCount, a_vParticles.size()));
    for (const oSGfxClassRecord& r : a_vParticles)
        oGfxWriteParticleClass(oOut, r.m_uFlags, r.m_uTableKey);
    oOut.U32(Count(a_iEmitterCount, a_vEmitters.size()));
    for (const oSGfxClassRecord& r : a_vEmitters)
        oGfxWriteParticleClass(oOut, r.m_uFlags, r.m_uTableKey);
    oOut.End();
    return oOut.Bytes();
}

std::vector<std::uint8_t> oGfxVersion2ClassLibrary()
{
    return oGfxClassLibrary(2, {{0x11, {{0, 12}, {1, 168}}}, {0x22, {{0, 16}, {6, 12}, {1, 12}}}}, {{0x42, 0x22}}, {{0x01, 0x11}});
}

std::vector<std::uint8_t> oGfxEmitterChunk(const std::vector<oSGfxEmitterRecord>& a_vEmitters, std::int64_t a_iCountWord)
{
    oCGfxChunkBuilder oOut;
    oOut.U32(a_iCountWord == -1 ? std::uint32_t(a_vEmitters.size()) | 0x3000000u : std::uint32_t(a_iCountWord));
    for (const oSGfxEmitterRecord& r : a_vEmitters)
    {
        oOut.U32(r.m_uClassFlags).U32(r.m_uEmitterFlags).U32(r.m_uParticleFlags).I32(r.m_iBatchCapacity).U32(r.m_bTables ? 1u : 0u);
        if (r.m_bTables)
        {
            oGfxWritePropertyTable(oOut, r.m_oParticleTable.m_uKey, r.m_oParticleTable.m_vProperties);
            oGfxWritePropertyTable(oOut, r.m_oEmitterTable.m_uKey, r.m_oEmitterTable.m_vProperties);
            oGfxWriteParticleClass(oOut, r.m_uParticleFlags, r.m_oParticleTable.m_uKey);
            oGfxWriteParticleClass(oOut, r.m_uClassFlags, r.m_oEmitterTable.m_uKey);
        }
        oOut.Raw(r.m_vData.data(), r.m_vData.size());
    }
    return oOut.Bytes();
}

std::vector<std::uint8_t> oGfxStandardEmitterData(std::uint32_t a_uDataVersion)
{
    oCGfxChunkBuilder oOut;
    oOut.U32(1).I32(0).Zeros(36).Zeros(8).Zeros(8).Zeros(16).Zeros(24);
    oOut.F32(1.0f).F32(1.0f).U32(0xFFFFFFFFu).U32(0xFFFFFFFFu);
    oOut.F32(0.0f).F32(0.0f).F32(1.0f).F32(1.0f).Zeros(16);
    oOut.U32(0);
    if (a_uDataVersion >= 3)
        oOut.F32(0.0f);
    return oOut.Bytes();
}
