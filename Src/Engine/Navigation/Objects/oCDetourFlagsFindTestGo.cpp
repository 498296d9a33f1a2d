/*
 * Runs a placed probe that looks up the navigation polygon inside a box around its position and
 * draws the answer. GameStart puts Update into the scene's main scheduler, and Update stores
 * whether a polygon was found, its reference and its flags, which FlagsText and DebugDraw then
 * only read. The query covers the scene's whole navigation world; m_pMeshGo does not narrow it,
 * but chooses the mesh used for the drawing and for GetTileUnder. m_pStepScene is set exactly
 * while the step is scheduled, so GameStop and the destructor can both remove it without doing so
 * twice.
 */
#include "Engine/Navigation/Objects/oCDetourFlagsFindTestGo.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCDetourFlagsFindTestGo, oCDetourFlagsFindTestGo::ClassId, oCPosRotGo,
                            oEMetaRoute::Virtual)

namespace
{
using oCFlagsFindStep = oCTArrayScheduleStep<oCDetourFlagsFindTestGo, &oCDetourFlagsFindTestGo::Update>;

// One axis with a gap between the boxes is enough to part them. The comparisons are strict, so
// boxes that only touch still meet: 0..1 and 1..2 on an axis count as meeting.
bool FlagsFindBoxesMeet(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCBox3& a_rBox)
{
    for (int iAxis = 0; iAxis < 3; ++iAxis)
        if (a_v3Max[iAxis] < a_rBox.m_v3Min[iAxis] || a_v3Min[iAxis] > a_rBox.m_v3Max[iAxis])
            return false;
    return true;
}
} // namespace

void oCDetourFlagsFindTestGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCDetourFlagsFindTestGo;
    oSetMetaClassCategory(a_pClass, oGetDetourGoMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Detour flags find tester"));
    a_pClass->SetVersion(1, VersionMinor);
    // The member ids run from ClassId + 1 to ClassId + 5, so a new member needs a number not used
    // here.
    AddGoPtrAttribute<oCBasicDetourNavMeshByTilesGo, C>(ClassId + 1, "m_pMeshGo", oMETA_OFFSETOF(C, m_pMeshGo))
        ->SetLabel(oSStringRef("Nav. mesh"));
    auto* pRadius = oCreateMetaAttribute<oCVec3, C>(ClassId + 2, "m_v3HalfExtent", oMETA_OFFSETOF(C, m_v3HalfExtent));
    pRadius->SetLabel(oSStringRef("Radius"));
    oSetMetaFieldUnit(pRadius, oSUnit::Find("Distance", "m"));
    auto* pFlags = oCreateMetaAttribute<oCDetourFlagSet, C>(ClassId + 3, "m_u8Flags", oMETA_OFFSETOF(C, m_u8Flags));
    pFlags->SetLabel(oSStringRef("Flags"));
    // Shown for reading: the tester finds them.
    pFlags->SetFlag(oEMetaItemFlag::UiVisible, false);
    oCreateMetaAttribute<bool, C>(ClassId + 4, "m_bWDrawPolyWireframe", oMETA_OFFSETOF(C, m_bWDrawPolyWireframe));
    // The editor reads the polygon reference; nothing sets it through here.
    oCreateMetaProperty<C>(ClassId + 5, oSStringRef("Ui_GetPolyRef"), &C::Ui_GetPolyRef);
}

oCDetourFlagsFindTestGo::~oCDetourFlagsFindTestGo()
{
    // Covers an object destroyed without GameStop: a step left in the scheduler would call Update
    // on freed memory. After GameStop the pointer is null and nothing happens here.
    if (m_pStepScene)
        oCFlagsFindStep::Unschedule(m_pStepScene->GetMainScheduler(), this, StepPriority, ClassId);
}

bool oCDetourFlagsFindTestGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing takes the largest minor, so the newest form is stored; reading takes the minor the
    // file was saved with, which picks the branches below.
    const std::uint32_t uMinor = bWriting ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The order of these calls is the stored layout and has to stay the same for reading and
    // writing. The first failure ends the chain, and members read before it keep their new values.
    if (!oCPosRotGo::Serialize(a_rSerializer) || !m_pMeshGo.Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeUInt8(&m_u8Flags.m_u8Value, nullptr))
        return false;
    if (bWriting || uMinor >= 1)
    {
        if (!oSerializeVec3(a_rSerializer, m_v3HalfExtent))
            return false;
    }
    else
    {
        float fRadius = 0.0f;
        if (!a_rSerializer.SerializeFloat(&fRadius, nullptr))
            return false;
        m_v3HalfExtent = oCVec3(fRadius, fRadius, fRadius);
    }
    // For a file of minor 0 or 1 the left side is already true, so nothing more is read and the
    // switch keeps the value it had. From minor 2, and when writing, the result is that of
    // SerializeBool.
    return !(bWriting || uMinor >= 2) || a_rSerializer.SerializeBool(&m_bWDrawPolyWireframe, nullptr);
}

void oCDetourFlagsFindTestGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    if (m_pMeshGo.IsSet())
        m_pMeshGo.Link(oEGoPtrLinkReason::Link);
}

void oCDetourFlagsFindTestGo::GameUnregister()
{
    oCPosRotGo::GameUnregister();
    m_pMeshGo.Unlink();
}

void oCDetourFlagsFindTestGo::GameStart()
{
    oCPosRotGo::GameStart();
    // The null test keeps a second GameStart from scheduling the step twice. The scene is
    // remembered because the step has to be taken out of the same scheduler it was put into.
    if (oCGameScene* pScene = GetScene(); pScene && m_pStepScene == nullptr)
    {
        oCFlagsFindStep::Schedule(pScene->GetMainScheduler(), this, StepPriority, ClassId);
        m_pStepScene = pScene;
    }
}

void oCDetourFlagsFindTestGo::GameStop()
{
    if (m_pStepScene)
    {
        // The object, priority and id repeat those given to Schedule; change them in all three
        // places together.
        oCFlagsFindStep::Unschedule(m_pStepScene->GetMainScheduler(), this, StepPriority, ClassId);
        m_pStepScene = nullptr;
    }
    oCPosRotGo::GameStop();
}

void oCDetourFlagsFindTestGo::GetBounds(oCBox3& a_rOut) const
{
    const oCVec3 v3Position = GetWorldPosition();
    a_rOut = oCBox3(v3Position - m_v3HalfExtent, v3Position + m_v3HalfExtent);
}

void oCDetourFlagsFindTestGo::Update(const oSTime& /*a_rTime*/)
{
    // Reset before the lookups, so that either early return leaves "not found" and reference 0
    // instead of the last frame's answer.
    m_bFound = false;
    m_uPolyRef = 0;
    oCDetourSceneContext* pContext = oFindDetourSceneContext(*this);
    if (pContext == nullptr)
        return;
    // The query fills locals, and the members take them over only on success. The nearest point is
    // an output the call requires; it is not kept.
    std::uint32_t uRef = 0;
    oCDetourFlagSet oFlags;
    oCVec3 v3Nearest;
    if (!pContext->GetWorld().GetAreaAt(GetWorldPosition(), m_v3HalfExtent, uRef, oFlags, v3Nearest))
        return;
    m_bFound = true;
    m_uPolyRef = uRef;
    m_u8Flags = oFlags;
}

const oCDetourNavMeshByTiles* oCDetourFlagsFindTestGo::FindMesh() const
{
    // A set pointer decides alone: whatever its object returns is the result, null included, and
    // the world is not searched.
    if (const oCBasicDetourNavMeshByTilesGo* pMeshGo = m_pMeshGo.Get())
        return pMeshGo->GetNavMesh();
    oCDetourSceneContext* pContext = oFindDetourSceneContext(*this);
    if (pContext == nullptr)
        return nullptr;
    const oCDetourWorld& rWorld = pContext->GetWorld();
    const oCVec3 v3Position = GetWorldPosition();
    // Index order decides when several meshes meet the box, and null slots are skipped. The test
    // uses the meshes' whole bounds, so the mesh returned need not have a polygon in the box.
    for (std::uint32_t i = 0; i < rWorld.GetNavMeshCount(); ++i)
        if (const oCDetourNavMeshByTiles* pMesh = rWorld.GetNavMesh(i);
            pMesh && FlagsFindBoxesMeet(v3Position - m_v3HalfExtent, v3Position + m_v3HalfExtent,
                                        pMesh->GetWorldBounds()))
            return pMesh;
    return nullptr;
}

bool oCDetourFlagsFindTestGo::GetTileUnder(std::int32_t& a_riColumn, std::int32_t& a_riRow,
                                           std::int32_t& a_riPolys) const
{
    const oCDetourNavMeshByTiles* pMesh = FindMesh();
    std::int32_t iX = 0;
    std::int32_t iZ = 0;
    if (pMesh == nullptr || !pMesh->GetTileCellOf(GetWorldPosition(), iX, iZ))
        return false;
    const dtMeshTile* pTile = pMesh->GetDetourTileAt(iX, iZ);
    // A Detour tile slot without a header holds no tile data, so the header is tested before its
    // polygon count is read.
    if (pTile == nullptr || pTile->header == nullptr)
        return false;
    // The outputs are written only on success; after false the caller's variables are unchanged.
    a_riColumn = iX;
    a_riRow = iZ;
    a_riPolys = pTile->header->polyCount;
    return true;
}

oCString oCDetourFlagsFindTestGo::FlagsText() const
{
    if (!m_bFound)
        return oCString("<not found>");
    const oCDetourFlagsMgr& rMgr = oGetDetourFlagsMgr();
    std::string sText;
    for (std::uint32_t i = 0; i < oCDetourFlagSet::FlagCount; ++i)
    {
        if (!m_u8Flags.TestBit(i))
            continue;
        // The separator goes in front of every name but the first, so none trails at the end.
        if (!sText.empty())
            sText += " | ";
        sText += rMgr.GetFlagName(i).GetText();
    }
    return oCString(sText.empty() ? "<none>" : sText.c_str());
}

void oCDetourFlagsFindTestGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    const oCVec3 v3Position = GetWorldPosition();
    const oCBox3 b3Box(v3Position - m_v3HalfExtent, v3Position + m_v3HalfExtent);
    // Taken from the pointer and not from FindMesh: without a pointed mesh, the quantised box and
    // the tile label are not drawn.
    const oCDetourNavMeshByTiles* pMesh = m_pMeshGo.Get() ? m_pMeshGo.Get()->GetNavMesh() : nullptr;
    if (pMesh != nullptr)
    {
        std::int32_t iX = 0;
        std::int32_t iZ = 0;
        const dtMeshTile* pTile =
            pMesh->GetTileCellOf(v3Position, iX, iZ) ? pMesh->GetDetourTileAt(iX, iZ) : nullptr;
        // The factor is units per metre and is divided by below, so a tile with a factor of 0 is
        // left out.
        if (pTile != nullptr && pTile->header != nullptr && pTile->header->bvQuantFactor > 0.0f)
        {
            // The box as Detour's polygon query quantises it: the lower
            // corner down to even units, the upper one up to odd units.
            std::uint16_t au16Min[3];
            std::uint16_t au16Max[3];
            oCDetourNavMeshByTiles::QuantisePointInTile(*pTile, b3Box.m_v3Min, au16Min);
            oCDetourNavMeshByTiles::QuantisePointInTile(*pTile, b3Box.m_v3Max, au16Max);
            const float* pfOrigin = pTile->header->bmin;
            const float fUnit = 1.0f / pTile->header->bvQuantFactor;
            oCVec3 v3Min;
            oCVec3 v3Max;
            for (int i = 0; i < 3; ++i)
            {
                // With a factor of 4 a unit is 0.25 m. Corners quantised to 7 and 8 become 6 and
                // 9, so from an origin of 0 the drawn side runs from 1.5 to 2.25. The drawn box
                // can therefore be larger than the one asked for.
                v3Min[i] = pfOrigin[i] + static_cast<float>(au16Min[i] & 0xFFFEu) * fUnit;
                v3Max[i] = pfOrigin[i] + static_cast<float>(au16Max[i] | 1u) * fUnit;
            }
            a_rDrawer.DrawAlignedBox(oCBox3(v3Min, v3Max), oCColor(1, 0, 1, 1), 1.0f);
            const std::string sTile = std::to_string(iX) + " | " + std::to_string(iZ) + " | " +
                                      std::to_string(pTile->header->polyCount);
            a_rDrawer.DrawLabel(sTile.c_str(), v3Position + oCVec3(0, 4, 0), 2.0f,
                                m_bFound ? oCColor(1, 1, 1, 1) : oCColor(1, 0, 0, 1));
        }
    }
    if (m_bFound)
    {
        a_rDrawer.DrawAlignedBox(b3Box, m_u8Flags.GetColor(), 1.0f);
        // The colour tells where the mesh came from: cyan for the pointed one, orange for one
        // found in the world. The reference is the one Update stored, not a new query.
        if (pMesh != nullptr)
            pMesh->DrawPoly(m_uPolyRef, a_rDrawer, 1.0f, !m_bWDrawPolyWireframe, oCColor(0, 1, 1, 1), false);
        else if (const oCDetourNavMeshByTiles* pWorldMesh = FindMesh())
            pWorldMesh->DrawPoly(m_uPolyRef, a_rDrawer, 1.0f, !m_bWDrawPolyWireframe, oCColor(1, 0.6f, 0, 1), false);
    }
    else
        a_rDrawer.DrawAlignedBox(b3Box, oCColor(1, 0, 0, 1), 0.25f);
    // The flags' text sits one unit above the top of the box and the reference half a unit higher,
    // so the labels stay apart whatever the box's height.
    const oCVec3 v3Text = v3Position + oCVec3(0, m_v3HalfExtent.m_fY + 1.0f, 0);
    a_rDrawer.DrawLabel(FlagsText().GetText(), v3Text, 1.0f, oCColor(1, 1, 1, 1));
    a_rDrawer.DrawLabel(std::to_string(m_uPolyRef).c_str(), v3Text + oCVec3(0, 0.5f, 0), 1.0f, oCColor(1, 1, 1, 1));
}
