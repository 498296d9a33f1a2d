/*
 * Serialises particle property tables, class records, class libraries and stored emitters, and
 * builds one complete sample from them. The table and class writers append to a builder passed in,
 * so that libraries and emitter chunks can both nest them; the other byte-vector functions return
 * finished bytes. A class is tied to its table only by key, and nothing here checks that the table
 * was written.
 */
#include "Tools/LegacyRecords/oGfxParticleRecords.h"

#include "Tools/LegacyRecords/oGfxGeometryRecords.h"

void oGfxWritePropertyTable(oCGfxChunkBuilder& a_rOut, std::uint32_t a_uKey, const std::vector<oSGfxPropertyRecord>& a_vProperties,
                            std::int64_t a_iCount)
{
    // The count is compared as 64 bits, so -1 can mean the list's own size while 0xFFFFFFFF can
    // still be forced as a count word.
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
    // Tables and classes are chunks inside the still open library chunk, with the three counts as
    // bare words between them. A forced count changes only its word, not the number of records
    // written.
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
    // The keys 0x11 and 0x22 are not computed by oGfxPropertyTableKey; they only have to match
    // between table and class: particle class 0x42 names 0x22, emitter class 0x01 names 0x11.
    return oGfxClassLibrary(2, {{0x11, {{0, 12}, {1, 168}}}, {0x22, {{0, 16}, {6, 12}, {1, 12}}}}, {{0x42, 0x22}}, {{0x01, 0x11}});
}

std::vector<std::uint8_t> oGfxEmitterChunk(const std::vector<oSGfxEmitterRecord>& a_vEmitters, std::int64_t a_iCountWord)
{
    oCGfxChunkBuilder oOut;
    // The version sits in the top byte above the count, so one emitter gives 0x03000001.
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
        // No length precedes the data, so finding the next record depends on knowing how much this
        // one's properties store.
        oOut.Raw(r.m_vData.data(), r.m_vData.size());
    }
    return oOut.Bytes();
}

std::uint32_t oGfxPropertyTableKey(const std::vector<oSGfxPropertyRecord>& a_vProperties)
{
    // Summed unsigned so that overflow wraps; the signed copy makes the right shift carry the sign
    // down. Ids 0, 6, 1, 2 sum to 9: 0x50 | 0 | 0x2400 gives 0x2450. Order and declared sizes do
    // not enter the key.
    std::uint32_t uSum = 0;
    for (const oSGfxPropertyRecord& r : a_vProperties)
        uSum += std::uint32_t(r.m_iId);
    const std::int32_t iSum = std::int32_t(uSum);
    return (std::uint32_t(16 * a_vProperties.size() + 16) & 0xFFFFu) | std::uint32_t(iSum >> 10) | (uSum << 10);
}

std::vector<std::uint8_t> oGfxStandardEmitterData(const oSGfxStdEmitterValues& a_rValues, std::uint32_t a_uDataVersion)
{
    oCGfxChunkBuilder oOut;
    const auto Floats = [&](const float* a_pf, int a_iCount) {
        for (int i = 0; i < a_iCount; ++i)
            oOut.F32(a_pf[i]);
    };
    const oSGfxStdEmitterValues& v = a_rValues;
    oOut.U32(v.m_uRandom).I32(v.m_iTankCapacity);
    Floats(v.m_afTargetVelocity, 3);
    Floats(v.m_afPositionCentre, 3);
    Floats(v.m_afPositionSpread, 3);
    oOut.F32(v.m_fGap).F32(v.m_fGapSpread).I32(v.m_iPerEmission).I32(v.m_iPerEmissionSpread);
    oOut.F32(v.m_fSpeed).F32(v.m_fSpeedSpread).F32(v.m_fLifetime).F32(v.m_fLifetimeSpread);
    Floats(v.m_afDirectionCentre, 3);
    Floats(v.m_afDirectionSpread, 3);
    Floats(v.m_afSize, 2);
    oOut.Raw(v.m_auColour, 4);
    // The colour again as one word with the first byte on top: bytes 1, 2, 3, 4 give 0x01020304.
    oOut.U32(std::uint32_t(v.m_auColour[0]) << 24 | std::uint32_t(v.m_auColour[1]) << 16 | std::uint32_t(v.m_auColour[2]) << 8 | v.m_auColour[3]);
    Floats(v.m_afTexRect, 4);
    Floats(v.m_afTexRect2, 4);
    oOut.U32(0); // no texture
    if (a_uDataVersion >= 3)
        oOut.F32(v.m_fRotationSpeed);
    return oOut.Bytes();
}

std::vector<std::uint8_t> oGfxSampleParticles()
{
    oSGfxStdEmitterValues oValues;
    oValues.m_iTankCapacity = 64;
    oValues.m_afTargetVelocity[1] = 2.0f;
    oValues.m_afPositionSpread[0] = oValues.m_afPositionSpread[2] = 0.25f;
    oValues.m_fGap = 0.1f;
    oValues.m_iPerEmission = 4;
    oValues.m_fSpeed = 1.0f;
    oValues.m_fLifetime = 2.0f;
    oValues.m_fLifetimeSpread = 0.5f;
    oValues.m_afDirectionCentre[1] = 1.0f;
    oValues.m_afDirectionSpread[0] = oValues.m_afDirectionSpread[2] = 0.2f;
    oValues.m_afSize[0] = oValues.m_afSize[1] = 0.2f;
    std::vector<std::uint8_t> vData = oGfxStandardEmitterData(oValues);
    // Colour ranges: white at the start, white fading out at the end.
    oCGfxChunkBuilder oRanges;
    // Sixteen floats, four per colour: c 0 and 1 are the start range, c 2 and 3 the end range,
    // where only alpha (k 3) is 0.
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k)
            oRanges.F32(c < 2 || k < 3 ? 255.0f : 0.0f);
    // The tank link's record: update mask, emit mask, source and destination blend, vertex alpha.
    oRanges.U32(0xFFFFFFFFu).U32(0xFFFFFFFFu).U32(2).U32(2).U32(1);
    vData.insert(vData.end(), oRanges.Bytes().begin(), oRanges.Bytes().end());
    // The sizes are declared ones and differ from the stored bytes: property 1 declares 172 here
    // but stores 156.
    const std::vector<oSGfxPropertyRecord> vEmitter = {{0, 40}, {1, 172}, {2, 64}, {6, 52}};
    const std::vector<oSGfxPropertyRecord> vParticle = {{0, 16}, {6, 12}, {1, 12}, {2, 32}};
    oSGfxEmitterRecord oEmitter{0x23, 0x7F, 0x46, 64, true, {oGfxPropertyTableKey(vParticle), vParticle},
                                {oGfxPropertyTableKey(vEmitter), vEmitter}, vData};
    oSGfxAtomicRecord oAtomic;
    oAtomic.m_bEmbedGeometry = true;
    // One default target makes the derived target count 1 while the vertex and triangle counts
    // stay 0.
    oAtomic.m_oGeometry.m_vTargets = {oSGfxMorphTargetRecord{}};
    oAtomic.m_vExtensions = {{0x130, oGfxEmitterChunk({oEmitter})}};
    oCGfxChunkBuilder oOut;
    oGfxWriteAtomicChunk(oOut, oAtomic);
    return oOut.Bytes();
}
