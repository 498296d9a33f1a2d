/*
 * Registers, stores and draws an off-mesh link, and carries its flags over to polygons that are
 * already built. Reflection exposes the values for editing, while Serialize moves the stored ones
 * in a fixed order and adapts to older layouts. GetEffectiveRadius and UpdateConnectionFlags work
 * through m_pNavMesh and both accept a link that has none. Setting m_oFlags or m_bOpen touches no
 * Detour polygon by itself; UpdateConnectionFlags has to be called afterwards.
 */
#include "Engine/Navigation/oCDetourOffMeshLink.h"

#include "Engine/Navigation/oCDetourNavMeshByTiles.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oEMetaItemFlag.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCDetourOffMeshLink, oCDetourOffMeshLink::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCDetourOffMeshLink::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCDetourOffMeshLink;
    // VersionMinor is also the layout Serialize writes, so a change to the stored fields needs a
    // higher number here and a branch for the older layout there.
    a_pClass->SetVersion(1, VersionMinor);
    // The points are world coordinates as stored: the accessors apply no
    // transform.
    oCreateMetaProperty<C>(0x0E41D5F8, "GetStartWorldPosition/Ui_SetStartPosition", &C::GetStartWorldPosition,
                           &C::Ui_SetStartPosition)
        ->SetLabel(oSStringRef("Start position"));
    oCreateMetaProperty<C>(0x0E41D5F9, "GetEndWorldPosition/Ui_SetEndPosition", &C::GetEndWorldPosition,
                           &C::Ui_SetEndPosition)
        ->SetLabel(oSStringRef("End position"));
    auto* pRadius = oCreateMetaAttribute<float, C>(0x0E41D5FC, "m_fRadius", oMETA_OFFSETOF(C, m_fRadius));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pRadius, 0.0f);
    oCreateMetaAttribute<bool, C>(0x0E41D5FB, "m_bUseRadius", oMETA_OFFSETOF(C, m_bUseRadius));
    oCreateMetaAttribute<bool, C>(0x0E41D5FA, "m_bBidirectional", oMETA_OFFSETOF(C, m_bBidirectional));
    // Given by the mesh, never edited.
    auto* pId = oCreateMetaAttribute<std::uint32_t, C>(0x0E41D5FE, "m_uId", oMETA_OFFSETOF(C, m_uId));
    pId->SetLabel(oSStringRef("ID"));
    pId->SetFlag(oEMetaItemFlag::ReadOnlyForEditing, true);
}

float oCDetourOffMeshLink::GetEffectiveRadius() const
{
    // The || binds tighter than the ?:, so the mesh is dereferenced only when it exists. With
    // m_fRadius 0.5, m_bUseRadius false and a mesh whose walkable radius is 0.6, the result is
    // 0.6.
    return m_bUseRadius || !m_pNavMesh ? m_fRadius : m_pNavMesh->GetConfig().GetWalkableRadius();
}

namespace
{
bool LinkNear(const float* a_pfStored, const oCVec3& a_v3Point)
{
    const float fX = a_pfStored[0] - a_v3Point.m_fX;
    const float fY = a_pfStored[1] - a_v3Point.m_fY;
    const float fZ = a_pfStored[2] - a_v3Point.m_fZ;
    // Compares squared distances, which spares the root: 0.01 is 0.1 squared.
    return fX * fX + fY * fY + fZ * fZ <= 0.01f;
}
} // namespace

void oCDetourOffMeshLink::UpdateConnectionFlags() const
{
    if (m_uId == NoId || !m_pNavMesh || !m_pNavMesh->GetDetourMesh())
        return;
    dtNavMesh& rMesh = *m_pNavMesh->GetDetourMesh();
    std::int32_t iColumn = 0, iRow = 0;
    if (!m_pNavMesh->GetTileCellOf(m_v3Start, iColumn, iRow))
        return;
    const unsigned short u16Flags = GetConnectionFlags().m_u8Value;
    // Looks at nine cells, not just the start's own, because a stored start up to 0.1 away can lie
    // across a tile border. Cells without a built tile are skipped.
    for (std::int32_t z = iRow - 1; z <= iRow + 1; ++z)
        for (std::int32_t x = iColumn - 1; x <= iColumn + 1; ++x)
        {
            const dtMeshTile* pTile = static_cast<const dtNavMesh&>(rMesh).getTileAt(x, z, 0);
            if (!pTile || !pTile->header)
                continue;
            const dtPolyRef uBase = rMesh.getPolyRefBase(pTile);
            for (int i = 0; i < pTile->header->offMeshConCount; ++i)
            {
                const dtOffMeshConnection& rCon = pTile->offMeshCons[i];
                if (!LinkNear(&rCon.pos[0], m_v3Start) && !LinkNear(&rCon.pos[3], m_v3End))
                    continue;
                // The base reference carries the tile with polygon index 0, so or-ing in the
                // connection's polygon index gives the full reference. A closed link writes 0
                // here.
                rMesh.setPolyFlags(uBase | static_cast<dtPolyRef>(rCon.poly), u16Flags);
            }
        }
}

bool oCDetourOffMeshLink::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing always uses the current layout; reading follows the version found in the data, so
    // each v test below concerns old data alone.
    const std::uint32_t v = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    std::uint32_t uDropped = 0;
    // Layouts up to 5 begin with a number that is no longer kept. It must still be read, or all
    // later fields would be taken from the wrong place.
    if (!bWriting && v <= 5 && !a_rSerializer.SerializeUInt32(&uDropped, nullptr))
        return false;
    float* apfPoints[6] = {&m_v3Start.m_fX, &m_v3Start.m_fY, &m_v3Start.m_fZ,
                           &m_v3End.m_fX,   &m_v3End.m_fY,   &m_v3End.m_fZ};
    for (float* pf : apfPoints)
        if (!a_rSerializer.SerializeFloat(pf, nullptr))
            return false;
    if (!bWriting && v == 0)
    {
        std::int32_t iFlags = 0;
        if (!a_rSerializer.SerializeInt32(&iFlags, nullptr))
            return false;
        // Version 0 held the flags as a signed 32-bit value; only the low byte survives, so 0x0103
        // becomes 0x03.
        m_oFlags.Set(static_cast<std::uint8_t>(static_cast<std::uint32_t>(iFlags) & 0xFF));
    }
    if (!bWriting && v <= 5)
    {
        oISerializable* pDropped = nullptr;
        if (!a_rSerializer.SerializeReference(&pDropped, nullptr))
            return false;
        // Another field owns what the reference names, if anything.
        a_rSerializer.ReturnReference(pDropped);
    }
    // Version 0 has none of these three, so such a link keeps the values it had before the read.
    if ((bWriting || v >= 1) &&
        (!a_rSerializer.SerializeFloat(&m_fRadius, nullptr) || !a_rSerializer.SerializeBool(&m_bUseRadius, nullptr) ||
         !a_rSerializer.SerializeBool(&m_bBidirectional, nullptr)))
        return false;
    // Version 0 delivered its flags above, ahead of the dropped reference, and has no flag set at
    // the end.
    if (!bWriting && v == 0)
        return true;
    return m_oFlags.Serialize(a_rSerializer);
}

void oDrawDetourOffMeshLink(oIDebugDrawer& a_rDrawer, const oCDetourOffMeshLink& a_rLink,
                            const oCDetourNavMeshByTiles& a_rMesh)
{
    const oCVec3 v3Raise(0, a_rMesh.m_fDebugDrawValue + 0.1f, 0);
    const oCVec3 v3Start = a_rLink.m_v3Start + v3Raise;
    const oCVec3 v3End = a_rLink.m_v3End + v3Raise;
    const float fRadius = a_rLink.GetEffectiveRadius();
    a_rDrawer.DrawCircleAbout(v3Start, fRadius, oCVec3(0, 1, 0), oCColor(0.5f, 0.5f, 1, 1));
    a_rDrawer.DrawCircleAbout(v3End, fRadius, oCVec3(0, 1, 0), oCColor(0, 0, 0.5f, 1));
    // Red stands unless the grid test passes, so a link that has a mesh but lies outside this grid
    // is still drawn red.
    oCColor cState(1, 0, 0, 1);
    if (a_rMesh.IsInsideMeshGrid(a_rLink))
        cState = a_rLink.m_pNavMesh == nullptr ? oCColor(1, 0, 1, 1) : oCColor(0, 1, 0, 1);
    a_rDrawer.DrawLine(v3Start, v3End, cState, 1.0f);
}
