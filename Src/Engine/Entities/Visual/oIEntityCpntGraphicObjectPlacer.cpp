/*
 * Scatters placement records over the surface of a geometry, using a seeded generator so that the
 * same settings and the same mesh give the same records. The settings load the geometry when they
 * get an owner and drop it when the owner is cleared, and sampling reads only what is loaded then.
 * The component samples while its dirty flag is up, first at spawn, then tells its kind through
 * OnPlaced and OnKindUpdate. Sampling must come before those hooks, which would otherwise see
 * stale records.
 */
#include "Engine/Entities/Visual/oIEntityCpntGraphicObjectPlacer.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <cmath>
#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oIEntityCpntPlacerSettings, oIEntityCpntPlacerSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oIEntityCpntGraphicObjectPlacer, oIEntityCpntGraphicObjectPlacer::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
void PlacerNote(const char* a_pText)
{
    char ac[256];
    // snprintf cuts a text too long for the buffer and still ends it with a zero, so a long note
    // is shortened and never overruns.
    std::snprintf(ac, sizeof ac, "%sObject placer: %s\n", oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(), a_pText);
    oConsolePrint(ac);
}

// The sampling's generator: one step, then 15 bits scaled to [0, 1].
struct oSPlacerRandom
{
    std::uint32_t m_uState;
    float Draw()
    {
        // Unsigned arithmetic wraps at 32 bits, which the generator relies on. Seed 1 steps to
        // 2745024, whose upper half is 41, so the first draw is 41 / 32767, about 0.00125.
        m_uState = m_uState * 214013u + 2531011u;
        return float((m_uState >> 16) & 0x7FFFu) * (1.0f / 32767.0f);
    }
};

float PlacerChannel(const oCColor& a_c, std::int32_t a_iChannel)
{
    switch (a_iChannel)
    {
    case 0:
        return a_c.m_fR;
    case 1:
        return a_c.m_fG;
    case 2:
        return a_c.m_fB;
    default:
        return a_c.m_fA;
    }
}
} // namespace

void oIEntityCpntPlacerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Object Placer"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oIEntityCpntPlacerSettings::Serialize(oISerializer& a_rSerializer)
{
    // The chain stops at the first part that fails. Its order is the stored layout, with the mask
    // channel before the density although the members are declared the other way round; reordering
    // the calls would misread existing files.
    return oIEntityCpntSettings::Serialize(a_rSerializer) && m_rPlacementGeometry.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeInt32(&m_iMaskChannel, nullptr) && a_rSerializer.SerializeFloat(&m_fDensity, nullptr) &&
           a_rSerializer.SerializeUInt32(&m_uSeed, nullptr);
}

void oIEntityCpntPlacerSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // An unnamed geometry is left unresolved, and GeneratePlacements then finds no resource and
    // gives no records.
    if (m_rPlacementGeometry.IsEmpty())
        return;
    m_rPlacementGeometry.Resolve();
    // A file the library could not find comes back with stand-in content:
    // there is no surface to scatter on.
    if (const oCGeometry* pGeometry = m_rPlacementGeometry.GetResource(); pGeometry && pGeometry->m_bDefaultContent)
        m_rPlacementGeometry.ReleaseResource();
}

void oIEntityCpntPlacerSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Released before the base part lets go of the owner, the reverse of SetOwner.
    m_rPlacementGeometry.ReleaseResource();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

std::uint32_t oIEntityCpntGraphicObjectPlacer::GeneratePlacements(const oIEntityCpntPlacerSettings& a_rSettings,
                                                                  oCTVector<oSPlacementRecord>& a_rvOut)
{
    // Cleared before any check, so each early return leaves an empty list and not the records of
    // an earlier sampling.
    a_rvOut.Clear();
    oCGeometry* pGeometry = a_rSettings.m_rPlacementGeometry.GetResource();
    if (pGeometry == nullptr)
        return 0;
    const std::int32_t iChannel = a_rSettings.m_iMaskChannel;
    if (iChannel < 0 || iChannel > 3)
    {
        PlacerNote("mask channel outside 0-3, nothing placed");
        return 0;
    }
    const float fDensity = a_rSettings.m_fDensity;
    // Written as a negated comparison because a NaN fails every comparison and is refused here
    // together with the negative values.
    if (!(fDensity >= 0.0f))
        return 0;
    // One generator serves the whole sampling. The number and order of draws are part of the
    // result: an added, dropped or moved draw shifts every later placement for the same seed.
    oSPlacerRandom oRandom{a_rSettings.m_uSeed};
    std::uint32_t uCount = 0;
    std::uint64_t uCandidates = 0;
    for (oCTResourcePtr<oCMesh>& rpMesh : pGeometry->m_vpMeshes)
    {
        oCMesh* pMesh = rpMesh.Get();
        oCMeshBuffer* pBuffer = pMesh ? pMesh->m_pMeshBuffer.Get() : nullptr;
        if (pBuffer == nullptr)
            continue;
        const oSTriangleMesh& rTriangles = *pBuffer->GetMesh();
        const oSVertex* pVertices = rTriangles.m_vVertices.Data();
        for (const oSTriangle& rTriangle : rTriangles.m_vTriangles)
        {
            // Must come before the vertices are fetched, since the indices go straight into the
            // array. A skipped triangle uses no draw.
            if (!rTriangles.IsTriangleValid(rTriangle))
                continue;
            const oSVertex& r0 = pVertices[rTriangle.m_au32[0]];
            const oSVertex& r1 = pVertices[rTriangle.m_au32[1]];
            const oSVertex& r2 = pVertices[rTriangle.m_au32[2]];
            // Half the length of the cross product is the triangle's area. Perpendicular edges of
            // 2 and 3 give 3, and a density of 1.5 makes that 4.5 expected candidates.
            const float fArea =
                0.5f * oCVec3::Cross(r1.m_v3Position - r0.m_v3Position, r2.m_v3Position - r0.m_v3Position).Length() *
                fDensity;
            // Also refuses a NaN or infinite area: its count would not fit.
            if (!(fArea < 4294967296.0f))
                continue;
            std::uint32_t uCandidates32 = std::uint32_t(fArea);
            // The fraction becomes a chance of one more candidate: 4.5 gives 4, and a fifth when
            // the draw is below 0.5. Small triangles thus keep their share on average instead of
            // rounding to nothing. The draw is used up even when the fraction is 0.
            if (fArea - float(uCandidates32) > oRandom.Draw())
                ++uCandidates32;
            const float fMask0 = PlacerChannel(r0.m_cColor, iChannel);
            const float fMask1 = PlacerChannel(r1.m_cColor, iChannel);
            const float fMask2 = PlacerChannel(r2.m_cColor, iChannel);
            for (std::uint32_t i = 0; i < uCandidates32; ++i)
            {
                // Tested before each candidate, so the note appears only when something is really
                // left out. The records gathered so far stay in the list.
                if (uCount >= MaxRecords || uCandidates >= MaxCandidates)
                {
                    PlacerNote(uCount >= MaxRecords ? "1,000,000 records reached, the rest is not placed"
                                                    : "too many candidates, the rest is not placed");
                    return uCount;
                }
                ++uCandidates;
                // The square root evens out the spread; without it points would crowd towards the
                // first vertex. Draws of 0.25 and 0.5 give weights 0.5, 0.25 and 0.25, which sum
                // to 1 as they do for any draws.
                const float fS = std::sqrt(oRandom.Draw());
                const float fR2 = oRandom.Draw();
                const float fW0 = 1.0f - fS;
                const float fW1 = (1.0f - fR2) * fS;
                const float fW2 = fR2 * fS;
                const float fMask = fW0 * fMask0 + fW1 * fMask1 + fW2 * fMask2;
                // The draw is at least 0, so a point whose mask is 0 is never accepted. A mask of
                // 0.25 keeps about a quarter of the candidates.
                if (!(fMask > oRandom.Draw()))
                    continue;
                oSPlacementRecord& rRecord = *a_rvOut.Add(oSPlacementRecord{});
                rRecord.m_v3Position = r0.m_v3Position * fW0 + r1.m_v3Position * fW1 + r2.m_v3Position * fW2;
                rRecord.m_v3Normal = r0.m_v3Normal * fW0 + r1.m_v3Normal * fW1 + r2.m_v3Normal * fW2;
                rRecord.m_v2TexCoord = oCVec2(0.0f, 0.0f);
                // The interpolated mask goes to red whichever channel it was read from.
                rRecord.m_cColor = oCColor(fMask, 1.0f, 1.0f, 1.0f);
                ++uCount;
            }
        }
    }
    return uCount;
}

void oIEntityCpntGraphicObjectPlacer::GenerateIfDirty()
{
    if (!m_bDirty)
        return;
    // The flag starts raised and is lowered here, so later calls cost nothing until a kind raises
    // it again. The changed flag goes up even when the sampling placed nothing.
    GeneratePlacements(PlacerSettings());
    m_bDirty = false;
    m_bChanged = true;
}

void oIEntityCpntGraphicObjectPlacer::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    GenerateIfDirty();
    OnPlaced();
}

void oIEntityCpntGraphicObjectPlacer::OnLastUpdate(const oSTime&)
{
    GenerateIfDirty();
    OnKindUpdate();
}

void oIEntityCpntGraphicObjectPlacer::_OnActivate()
{
    // Remembers that the last-update registration was made, so that _OnDeactivate undoes it once
    // and does nothing without a matching activation.
    m_bRegistered = true;
    _RegisterLastUpdate(LastUpdateOrder);
}

void oIEntityCpntGraphicObjectPlacer::_OnDeactivate()
{
    if (!m_bRegistered)
        return;
    m_bRegistered = false;
    _UnregisterLastUpdate();
}
