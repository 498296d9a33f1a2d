/*
 * Keeps a tiled navigation mesh together with a full grid of its own tiles. SetGrid or a read
 * fills the grid, GameRegister puts the mesh into the scene's Detour world and then hands it the
 * tiles, and LeaveWorld undoes this in reverse for both unregistration and destruction. m_bInWorld
 * guards the whole path: while it is set, the mesh's slots point at the tiles, so neither SetGrid
 * nor a read may replace them. The tile vector holds columns x rows entries, and the loops index
 * it without further checks.
 */
#include "Engine/Navigation/Objects/oCBasicDetourMultiTileNavMeshGo.h"

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oContainerSerialize.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Navigation/Objects/oCBasicDetourMeshTileGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCBasicDetourMultiTileNavMeshGo, oCBasicDetourMultiTileNavMeshGo::ClassId, oCGameObject,
                            oEMetaRoute::Virtual)

void oCBasicDetourMultiTileNavMeshGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetDetourGoMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Detour MultiTile NavMesh"));
}

oCBasicDetourMultiTileNavMeshGo::oCBasicDetourMultiTileNavMeshGo()
    : m_pNavMesh(oTCreateSerializable<oCDetourNavMeshByTiles>())
{
}

oCBasicDetourMultiTileNavMeshGo::~oCBasicDetourMultiTileNavMeshGo()
{
    // The order matters: the tiles leave the mesh while both still exist, then the tiles are
    // freed, then the mesh. After GameUnregister the first call does nothing.
    LeaveWorld();
    DestroyTiles();
    oDestroySerializable(m_pNavMesh);
}

void oCBasicDetourMultiTileNavMeshGo::DestroyTiles()
{
    for (oCDetourMeshTile* pTile : m_vpTiles)
        oDestroySerializable(pTile);
    m_vpTiles.Clear();
    // The counts go to zero with the tiles, so loops over the grid and GetTile find nothing
    // instead of indexing an empty vector.
    m_uColumns = 0;
    m_uRows = 0;
}

bool oCBasicDetourMultiTileNavMeshGo::SetGrid(std::uint32_t a_uColumns, std::uint32_t a_uRows)
{
    // Multiplied in 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass the limit below.
    const std::uint64_t uCount = std::uint64_t(a_uColumns) * a_uRows;
    if (m_bInWorld || uCount > oVECTOR_MAX_SERIALIZED)
        return false;
    DestroyTiles();
    m_vpTiles.SetCapacity(static_cast<std::uint32_t>(uCount));
    // Rows run in the outer loop so that the order of adding matches the index i + j x columns. In
    // a grid 4 columns wide, column 1 of row 2 is added as element 9.
    for (std::uint32_t j = 0; j < a_uRows; ++j)
        for (std::uint32_t i = 0; i < a_uColumns; ++i)
        {
            oCDetourMeshTile* pTile = oTCreateSerializable<oCDetourMeshTile>();
            pTile->SetTileCoordinates(static_cast<std::int32_t>(i), static_cast<std::int32_t>(j));
            m_vpTiles.Add(pTile);
        }
    m_uColumns = a_uColumns;
    m_uRows = a_uRows;
    return true;
}

oCDetourMeshTile* oCBasicDetourMultiTileNavMeshGo::GetTile(std::uint32_t a_uColumn, std::uint32_t a_uRow) const
{
    // Both coordinates need their own test: in a grid 4 columns wide, column 4 of row 0 would
    // otherwise give element 4, the first tile of row 1.
    if (a_uColumn >= m_uColumns || a_uRow >= m_uRows)
        return nullptr;
    return m_vpTiles[a_uColumn + a_uRow * m_uColumns];
}

bool oCBasicDetourMultiTileNavMeshGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // The mesh's slots point at the tiles while registered: a read would
    // free them under it.
    if (!bWriting && m_bInWorld)
        return false;
    if (!oCGameObject::Serialize(a_rSerializer) || !oSerializeOwnedNavMeshByTiles(a_rSerializer, m_pNavMesh) ||
        !oSerializeVec3(a_rSerializer, m_v3Offset))
        return false;
    // Read into locals, so the members change only once the matching tiles are in place.
    std::uint32_t uColumns = m_uColumns;
    std::uint32_t uRows = m_uRows;
    if (!a_rSerializer.SerializeUInt32(&uColumns, nullptr) || !a_rSerializer.SerializeUInt32(&uRows, nullptr))
        return false;
    if (bWriting)
    {
        // The length and the elements are written one by one here, in the form oReadVectorCount
        // and the loop below read back.
        std::uint32_t uCount = m_vpTiles.Count();
        if (!a_rSerializer.SerializeUInt32(&uCount, "Vector.Length"))
            return false;
        for (std::uint32_t i = 0; i < uCount; ++i)
            if (!a_rSerializer.SerializeObject(m_vpTiles[i], ("Vector[" + std::to_string(i) + "]").c_str()))
                return false;
        return true;
    }
    // From here on a failed read leaves an empty grid, not a mix of old and new tiles.
    DestroyTiles();
    std::uint32_t uCount = 0;
    bool bTypeBlock = false;
    if (!oReadVectorCount(a_rSerializer, uCount, bTypeBlock))
        return false;
    // Element i + j x columns is the tile of column i and row j: any other
    // count leaves tiles without a cell or cells without a tile.
    if (std::uint64_t(uColumns) * uRows != uCount)
        return false;
    m_vpTiles.SetCapacity(uCount);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        oCDetourMeshTile* pTile = oTCreateSerializable<oCDetourMeshTile>();
        // The break leaves the vector short, and the count test after the loop turns that into a
        // failed load.
        if (pTile == nullptr)
            break;
        // Added before it is read, so that DestroyTiles frees this tile too when its read fails.
        m_vpTiles.Add(pTile);
        if (!a_rSerializer.SerializeObject(pTile, nullptr))
        {
            DestroyTiles();
            return false;
        }
    }
    if (m_vpTiles.Count() != uCount)
    {
        DestroyTiles();
        return false;
    }
    if (bTypeBlock)
    {
        // A container with a type block has one more number after its elements; it is read only to
        // move past it.
        std::uint32_t uEnd = 0;
        (void)a_rSerializer.SerializeUInt32(&uEnd, nullptr);
    }
    m_uColumns = uColumns;
    m_uRows = uRows;
    // Tiles of older files stored no box.
    if (a_rSerializer.GetClassVersion(oCDetourMeshTile::ClassId).m_uMinor < 9)
        for (oCDetourMeshTile* pTile : m_vpTiles)
            if (pTile->HasData())
                pTile->m_b3Bounds = pTile->Bounds(*m_pNavMesh);
    return true;
}

void oCBasicDetourMultiTileNavMeshGo::GameRegister()
{
    oCGameObject::GameRegister();
    oCDetourSceneContext* pContext = oFindDetourSceneContext(*this);
    // Without a Detour context the object stays out of the world and m_bInWorld stays false, so
    // LeaveWorld has nothing to undo. The second test keeps a repeated call from adding the mesh
    // twice.
    if (pContext == nullptr || m_bInWorld)
        return;
    pContext->GetWorld().AddNavMeshByTiles(m_pNavMesh);
    m_pNavMesh->Initialise(GetPosition());
    m_bInWorld = true;
    for (std::uint32_t i = 0; i < m_uColumns; ++i)
        for (std::uint32_t j = 0; j < m_uRows; ++j)
        {
            oCDetourMeshTile* pTile = m_vpTiles[i + j * m_uColumns];
            pTile->SetOwner(m_pNavMesh);
            // A tile without data still gets its owner, but there is nothing to add to the Detour
            // mesh.
            if (pTile->HasData() && !pTile->IsAdded())
                pTile->AddToNavMesh(*m_pNavMesh);
        }
}

void oCBasicDetourMultiTileNavMeshGo::LeaveWorld()
{
    if (!m_bInWorld)
        return;
    // Fetched before anything is taken apart, because the world is found through the mesh's host.
    oCDetourWorld* pWorld = oGetDetourWorldOf(*m_pNavMesh);
    // Every tile goes: the Detour mesh is freed whole rather than each tile
    // taken out of it (registration makes a new one). Its requests leave
    // first, while the mesh's query is still sound.
    if (pWorld)
    {
        pWorld->FinishRebuild();
        m_pNavMesh->DetachRequests();
    }
    m_pNavMesh->ReleaseDetourMesh();
    for (std::uint32_t i = 0; i < m_uColumns; ++i)
        for (std::uint32_t j = 0; j < m_uRows; ++j)
            oDetachDetourTile(*m_vpTiles[i + j * m_uColumns]);
    // The mesh leaves the world after its tiles, since oDetachDetourTile uses the mesh's host to
    // drop a tile from the pending list.
    if (pWorld)
        pWorld->RemoveNavMeshByTiles(m_pNavMesh);
    m_bInWorld = false;
}

void oCBasicDetourMultiTileNavMeshGo::GameUnregister()
{
    // Runs before the base, the reverse of the order in GameRegister.
    LeaveWorld();
    oCGameObject::GameUnregister();
}

void oCBasicDetourMultiTileNavMeshGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCGameObject::CheckData(a_uLevel, a_rReport);
    oCBox3 b3Mesh;
    GetBounds(b3Mesh);
    constexpr float Slack = 0.01f;
    for (std::uint32_t i = 0; i < m_uColumns; ++i)
        for (std::uint32_t j = 0; j < m_uRows; ++j)
        {
            // Tile boxes are compared directly with the mesh's world bounds. With a mesh minimum
            // of 0 on an axis, a tile minimum of -0.005 passes and one of -0.02 is reported.
            const oCBox3& rBox = m_vpTiles[i + j * m_uColumns]->m_b3Bounds;
            bool bInside = true;
            for (int iAxis = 0; iAxis < 3; ++iAxis)
                bInside = bInside && rBox.m_v3Min[iAxis] >= b3Mesh.m_v3Min[iAxis] - Slack &&
                          rBox.m_v3Max[iAxis] <= b3Mesh.m_v3Max[iAxis] + Slack;
            if (bInside)
                continue;
            oCString sText;
            sText.AppendCStr("The bounds of the navMesh '");
            sText.Append(GetName());
            sText.AppendCStr("' must contain all the tiles of this navMesh!");
            a_rReport.AddEntry(2, sText, 0, this);
            // One entry per mesh is enough, so the check stops at the first tile outside.
            return;
        }
}

void oCBasicDetourMultiTileNavMeshGo::GetBounds(oCBox3& a_rOut) const
{
    const oCBox3& rLocal = m_pNavMesh->GetLocalBounds();
    a_rOut = oCBox3(rLocal.m_v3Min + m_pNavMesh->GetPosition(), rLocal.m_v3Max + m_pNavMesh->GetPosition());
}

void oCBasicDetourMultiTileNavMeshGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    // The flag also gates the base class's drawing, not just the bounds.
    if (!oCDebugDrawFlagsMgr::IsFlagEnabled(oCDetourSceneContext::EnvironmentDrawFlagId))
        return;
    oCGameObject::DebugDraw(a_rDrawer, a_rOptions);
    oCBox3 b3Bounds;
    GetBounds(b3Bounds);
    oDrawDetourMeshBounds(a_rDrawer, b3Bounds);
}
