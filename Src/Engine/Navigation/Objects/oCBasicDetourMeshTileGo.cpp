/*
 * Ties one separately placed tile to the tiled mesh of another object. GameRegister links the
 * pointer and makes that mesh the tile's owner, then OnPostGameRegister adds the tile's data to
 * it. Unregistering, destroying or reading the object goes through oDetachDetourTile, so the mesh
 * does not keep a slot pointing at a tile that is gone or being replaced. An unresolved pointer
 * leaves the tile out and is reported on the console and by the data check.
 */
#include "Engine/Navigation/Objects/oCBasicDetourMeshTileGo.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCBasicDetourMeshTileGo, oCBasicDetourMeshTileGo::ClassId, oCPosRotGo,
                            oEMetaRoute::Virtual)
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCBasicDetourNavMeshByTilesGo>)

void oDetachDetourTile(oCDetourMeshTile& a_rTile)
{
    oCDetourNavMeshByTiles* pMesh = a_rTile.GetOwner();
    if (pMesh == nullptr)
        return;
    if (oIDetourMeshHost* pHost = pMesh->GetHost())
    {
        // The running pass has to end first, since it may still be working on this tile; only then
        // is the tile taken off the pending list.
        pHost->FinishRebuild();
        pHost->RemovePendingTile(&a_rTile);
    }
    if (a_rTile.IsAdded())
        a_rTile.RemoveFromNavMesh(*pMesh);
    oCTVector<oCDetourMeshTile*>& rvpSlots = pMesh->GetTiles();
    // The slot is found by address, not by the tile's coordinates, so it is cleared even if those
    // no longer match the cell.
    for (std::uint32_t i = 0; i < rvpSlots.Count(); ++i)
        if (rvpSlots[i] == &a_rTile)
        {
            rvpSlots[i] = nullptr;
            break;
        }
    // Comes last because the steps above need the mesh. Without an owner a second call returns at
    // once, so unregistering and then destroying the object does the work once.
    a_rTile.SetOwner(nullptr);
}

void oCBasicDetourMeshTileGo::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetDetourGoMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Detour tile"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCBasicDetourMeshTileGo::~oCBasicDetourMeshTileGo()
{
    oDetachDetourTile(m_oTile);
}

bool oCBasicDetourMeshTileGo::Serialize(oISerializer& a_rSerializer)
{
    // A tile read while attached would leave the mesh holding a block that
    // is freed under it.
    if (!a_rSerializer.IsWriting())
        oDetachDetourTile(m_oTile);
    return oCPosRotGo::Serialize(a_rSerializer) && m_oNavMeshGo.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oTile, nullptr);
}

void oCBasicDetourMeshTileGo::AppendLabel(oCTString<char>& a_rOut) const
{
    const oCBasicDetourNavMeshByTilesGo* pMeshGo = m_oNavMeshGo.Get();
    if (pMeshGo == nullptr)
        return;
    std::int32_t iX = 0;
    std::int32_t iZ = 0;
    m_oTile.GetTileCoordinates(iX, iZ);
    // With a mesh object named "Field", column 3, row 5 and build stamp 2 this gives "Field Tile
    // 3.5  v2".
    const std::string sLabel = std::string(pMeshGo->GetName().GetText()) + " Tile " + std::to_string(iX) + "." +
                               std::to_string(iZ) + "  v" + std::to_string(m_oTile.m_uBuildStamp);
    a_rOut.AppendCStr(sLabel.c_str());
}

void oCBasicDetourMeshTileGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    if (m_oNavMeshGo.IsSet())
        m_oNavMeshGo.Link(oEGoPtrLinkReason::Link);
    // The data waits for OnPostGameRegister; here the tile only gets its owner.
    if (oCBasicDetourNavMeshByTilesGo* pMeshGo = m_oNavMeshGo.Get())
        m_oTile.SetOwner(pMeshGo->GetNavMesh());
}

oCString oCBasicDetourMeshTileGo::MeshNotFoundText(const oCString& a_rsPath)
{
    oCString sText;
    sText.AppendCStr("oCBasicDetourMeshTileGo::OnPostGameRegister MESH Not found '");
    sText.Append(a_rsPath);
    sText.AppendCStr("'");
    return sText;
}

void oCBasicDetourMeshTileGo::OnPostGameRegister()
{
    oCPosRotGo::OnPostGameRegister();
    oCBasicDetourNavMeshByTilesGo* pMeshGo = m_oNavMeshGo.Get();
    if (pMeshGo == nullptr)
    {
        // A tile that cannot reach its mesh is never walkable: say so in
        // the log (the data check reports it too).
        if (m_oNavMeshGo.IsSet())
        {
            oCString sText = MeshNotFoundText(m_oNavMeshGo.GetPath());
            sText.AppendCStr("\n");
            oConsolePrint(sText.GetText());
        }
        return;
    }
    // Adds only a tile that got this mesh as its owner in GameRegister, holds data and is not in
    // the mesh yet, so a repeated call does not add it twice.
    if (m_oTile.GetOwner() == pMeshGo->GetNavMesh() && m_oTile.HasData() && !m_oTile.IsAdded())
        m_oTile.AddToNavMesh(*pMeshGo->GetNavMesh());
}

void oCBasicDetourMeshTileGo::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCPosRotGo::CheckData(a_uLevel, a_rReport);
    if (m_oNavMeshGo.IsSet() && m_oNavMeshGo.Get() == nullptr)
        a_rReport.AddEntry(1, MeshNotFoundText(m_oNavMeshGo.GetPath()), 0, this);
}

void oCBasicDetourMeshTileGo::GameUnregister()
{
    oCPosRotGo::GameUnregister();
    // The tile reaches the mesh through its owner, not through the pointer, and leaves before the
    // pointer is unlinked.
    oDetachDetourTile(m_oTile);
    m_oNavMeshGo.Unlink();
    SetName(oCString());
}

void oCBasicDetourMeshTileGo::GetBounds(oCBox3& a_rOut) const
{
    const oCBasicDetourNavMeshByTilesGo* pMeshGo = m_oNavMeshGo.Get();
    if (pMeshGo == nullptr)
    {
        a_rOut.SetEmpty();
        return;
    }
    a_rOut = m_oTile.Bounds(*pMeshGo->GetNavMesh());
}
