#pragma once

#include "Engine/Navigation/Objects/oCBasicDetourMultiTileNavMeshGo.h"
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oCDetourOffMeshLink;
class oCDetourNavMeshByTiles;

// Places an off-mesh link (a jump, a ladder) of its owner into a tiled
// mesh: the start from the owner's frame, the end from a pointed object or
// the owner's frame. The link enters the pointed mesh (the tiled mesh
// object, else the multi-tile one) once the pointers resolve, and again on
// the owner's moves when asked; it reaches the tiles at their next build.
// The component owns its link.
class oCDetourOffMeshLinkGoCpt : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCDetourOffMeshLinkGoCpt);

public:
    static constexpr std::uint32_t ClassId = 3900;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    // "Detour offMesh link component", version 3; nothing reflected.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDetourOffMeshLinkGoCpt();
    oCDetourOffMeshLinkGoCpt(const oCDetourOffMeshLinkGoCpt&) = delete;
    oCDetourOffMeshLinkGoCpt& operator=(const oCDetourOffMeshLinkGoCpt&) = delete;
    // The link leaves its mesh, then goes.
    ~oCDetourOffMeshLinkGoCpt() override;

    // The component's part, the mesh pointer, from minor 2 the multi-tile
    // pointer, from 3 the end pointer, the link (an owned reference; a
    // reference of another class fails the read and leaves a new link),
    // from 1 the stored switch; a minor-0 file ends there; the move switch.
    bool Serialize(oISerializer& a_rSerializer) override;

    // The end points computed (not placed), the pointers linked, the owner's
    // transform listened to.
    void GameRegister() override;
    // The pointers resolved again, then the link placed (RefreshLink): a
    // link that never moves still enters its mesh.
    void OnPostGameRegister() override;
    // Listeners and pointers let go; the link stays in its mesh.
    void GameUnregister() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // The link's radius switches and both ends from the owner's world
    // transform (the end from the end object when it resolves).
    void UpdateLinkEndpoints();
    // Out of its mesh, ends renewed, into the target mesh when both ends lie
    // on its grid (a full list leaves it out).
    void RefreshLink();
    // The mesh of the resolved tiled mesh object, else of the multi-tile
    // one; null when neither resolves.
    oCDetourNavMeshByTiles* GetTargetMesh() const;

    oCDetourOffMeshLink* GetLink() const { return m_pLink; }

    oCTGoPtrImpl<oCBasicDetourNavMeshByTilesGo> m_oNavMeshGo;
    oCTGoPtrImpl<oCBasicDetourMultiTileNavMeshGo> m_oMultiTileGo;
    oCTGoPtrImpl<oCGameObject> m_oEndGo;
    oCVec3 m_v3StartOffset = oCVec3(0, 0, 0);
    oCVec3 m_v3EndOffset = oCVec3(0, 0, 0);
    float m_fLinkRadius = 0.5f;
    bool m_bLinkBidirectional = true;
    bool m_bLinkUseRadius = false;
    bool m_bStoredSwitch = false;
    bool m_bUpdateOnMove = false;

private:
    static void OnOwnerMoved(void* a_pContext, std::uint32_t a_uFlags);
    void DestroyLink();

    oCDetourOffMeshLink* m_pLink = nullptr;
    bool m_bListening = false;
};
