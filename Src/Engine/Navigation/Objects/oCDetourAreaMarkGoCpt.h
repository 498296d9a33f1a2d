#pragma once

#include "Engine/Navigation/oSDetourAreaMark.h"
#include "Engine/World/GameObjects/oCGoComponent.h"
#include "Engine/World/GameObjects/oIGameObject.h"

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"

#include <cstdint>

class oCDetourSceneContext;
class oCDetourNavMeshByTiles;

// A box of its owner that writes navigation flags into the polygons it
// covers: the component keeps one mark record in the scene's path-finding
// world from registration to unregistration (the world's list, in priority
// order, and its intersection check), applies its value under its mask
// when asked, and applies its current choice (plain or inverted) again
// after every tile rebuild pass, since a rebuilt tile comes back with the
// flags it was built with. Flags written stay when the mark goes.
//
// Axis-aligned marks hold the box moved by the owner's position; oriented
// ones keep the box local and a frame with the owner's position and
// rotation. With m_bFollowOwner the box follows the owner's moves (without
// applying again).
class oCDetourAreaMarkGoCpt : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCDetourAreaMarkGoCpt);

public:
    static constexpr std::uint32_t ClassId = 3800;
    static constexpr std::uint16_t VersionMinor = 9;

    oMETA_CLASS_VIRTUALS()
    // "Detour area mark", version 9; nothing reflected.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDetourAreaMarkGoCpt();
    oCDetourAreaMarkGoCpt(const oCDetourAreaMarkGoCpt&) = delete;
    oCDetourAreaMarkGoCpt& operator=(const oCDetourAreaMarkGoCpt&) = delete;
    // A mark destroyed while registered leaves the world first.
    ~oCDetourAreaMarkGoCpt() override;

    // The component's part, the record, then by minor: the extent (1), the
    // frame (9; minor 8 holds one Bool, dropped), the move switch (1), the
    // five old switches (up to minor 6), one dropped Bool (minors 4 to 8),
    // the box switch (4), the contained-only switch (5); a file below
    // minor 6 ends there; then the affected-zone switch.
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void GameUnregister() override;
    // While "Path finding environment" is on: the box in the colour of its
    // flags, the grown box when asked, and a second pass when asked.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // The record's frame is m_oTransform; the box is the extent (oriented)
    // or the extent moved by the owner's position.
    void UpdateMarkBox();
    void SetUseOwnerRotation(bool a_bUse);
    bool GetUseOwnerRotation() const { return m_bUseOwnerRotation; }
    // Writes value under mask (0xFF: the mark's own mask) into the
    // polygons of the box, in every enabled tiled mesh of the world; nothing
    // while not registered or without a navigation context.
    void ApplyFlags(std::uint8_t a_u8Value, std::uint8_t a_u8Mask);
    // The mark's value, or its inverted value (~value & 0x3F), under its
    // mask.
    void ApplyCurrentChoice();

    // Area-type choices for editing tools: every preset of the flags
    // manager in order, then -1 ("Custom").
    static void ListAreaTypes(oCTVector<std::int32_t>& a_rvOut);
    // "Custom", the preset's name, or "Unknown ({})".
    static oCString AreaTypeLabel(std::int32_t a_iAreaType);
    // Stores the choice; a preset also gives its value and mask.
    void ChooseAreaType(std::int32_t a_iAreaType);

    bool IsInWorld() const { return m_pSceneContext != nullptr; }

    oCBox3 m_oExtent = oCBox3(oCVec3(-1, -1, -1), oCVec3(1, 1, 1));
    oCMatrix4 m_oTransform;
    oSDetourAreaMark m_oMark;
    bool m_bDrawBox = true;
    bool m_bDrawAffectedZone = false;
    bool m_abLegacy[5] = {false, false, false, false, false};
    bool m_bMoveNotify = false;
    bool m_bContainedOnly = true;
    bool m_bDrawSecondPass = false;
    float m_fSecondPassFactor = 0.3f;
    bool m_bFollowOwner = false;
    bool m_bInvertedApplied = false;

private:
    static void OnRebuilt(void* a_pUser, oCDetourNavMeshByTiles* a_pMesh);
    static void OnOwnerMoved(void* a_pContext, std::uint32_t a_uFlags);
    void ResetTransform();
    void SetListeners(bool a_bAdd);

    oCDetourSceneContext* m_pSceneContext = nullptr;
    bool m_bUseOwnerRotation = false;
    bool m_bListening = false;
};
