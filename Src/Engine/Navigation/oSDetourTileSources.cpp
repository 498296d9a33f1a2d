/*
 * Gathers what one navigation tile is built from: For flattens the mesh and tile boxes into
 * min-then-max float arrays, while AddMesh and AddMarkCopy append triangle meshes and area marks.
 * Ownership is recorded per entry as it is added, and the destructor deletes just what those flags
 * claim.
 */
#include "Engine/Navigation/oSDetourTileSources.h"

#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Kernel/Math/oCMatrix4.h"

oSDetourTileBuildInput oSDetourTileBuildInput::For(oCDetourNavMeshByTiles& a_rMesh, oCDetourMeshTile& a_rTile)
{
    oSDetourTileBuildInput oInput;
    oInput.m_pNavMesh = &a_rMesh;
    oInput.m_pTile = &a_rTile;
    const rcConfig& c = a_rMesh.GetConfig().GetRecastConfig();
    for (int i = 0; i < 3; ++i)
    {
        oInput.m_afMeshBounds[i] = c.bmin[i];
        oInput.m_afMeshBounds[3 + i] = c.bmax[i];
    }
    const oCBox3 b3Tile = a_rTile.Bounds(a_rMesh);
    oInput.m_afTileBounds[0] = b3Tile.m_v3Min.m_fX;
    oInput.m_afTileBounds[1] = b3Tile.m_v3Min.m_fY;
    oInput.m_afTileBounds[2] = b3Tile.m_v3Min.m_fZ;
    oInput.m_afTileBounds[3] = b3Tile.m_v3Max.m_fX;
    oInput.m_afTileBounds[4] = b3Tile.m_v3Max.m_fY;
    oInput.m_afTileBounds[5] = b3Tile.m_v3Max.m_fZ;
    return oInput;
}

oSDetourTileSources::~oSDetourTileSources()
{
    for (oSDetourTileMeshEntry& rEntry : m_vEntries)
    {
        if (rEntry.m_bOwnsMesh)
            delete rEntry.m_pMesh;
        if (rEntry.m_bOwnsTransform)
            delete rEntry.m_pTransform;
    }
}

void oSDetourTileSources::AddMesh(oSTriangleMesh* a_pMesh, const oCMatrix4* a_pTransform, std::uint8_t a_u8Area,
                                  bool a_bOwnsMesh, bool a_bCopyTransform)
{
    if (!a_pMesh)
        return;
    oSDetourTileMeshEntry oEntry;
    oEntry.m_pMesh = a_pMesh;
    oEntry.m_u8Area = a_u8Area;
    oEntry.m_bOwnsMesh = a_bOwnsMesh;
    // A null transform takes the else branch even when a copy is asked for: the entry then keeps
    // null and no ownership, and the destructor has no matrix to free for it.
    if (a_pTransform && a_bCopyTransform)
    {
        oEntry.m_pTransform = new oCMatrix4(*a_pTransform);
        oEntry.m_bOwnsTransform = true;
    }
    else
        oEntry.m_pTransform = const_cast<oCMatrix4*>(a_pTransform);
    m_vEntries.Add(oEntry);
}

void oSDetourTileSources::AddMarkCopy(const oSDetourAreaMark& a_rMark)
{
    oSDetourAreaMark oCopy(a_rMark);
    if (!a_rMark.IsAxisAligned() && a_rMark.m_pTransform)
    {
        // Each matrix has its own heap allocation, so its address holds when the vector grows.
        // Matrices stored by value would move and leave the pointers of earlier marks dangling.
        m_vpMarkMatrices.push_back(std::make_unique<oCMatrix4>(*a_rMark.m_pTransform));
        oCopy.m_pTransform = m_vpMarkMatrices.back().get();
    }
    else
        oCopy.m_pTransform = &oSDetourAreaMark::SharedIdentity();
    m_vMarks.Add(oCopy);
}
