#pragma once

#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/Navigation/oCDetourFlagSet.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

class oCDetourNavMeshByTiles;

// Shows what the navigation knows of a box: each frame (its class's array
// step at priority 1, from GameStart to GameStop) it asks the scene's
// path-finding world for the polygon in the box at its position, and keeps
// whether one was found, its reference and its flags. The drawing shows
// the box, the box as Detour quantises it in the tile under the object, the
// found polygon and the flags' names.
class oCDetourFlagsFindTestGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCDetourFlagsFindTestGo);

public:
    static constexpr std::uint32_t ClassId = 0x4CBEC1E7;
    static constexpr std::uint16_t VersionMinor = 2;
    static constexpr std::int32_t StepPriority = 1;

    oMETA_CLASS_VIRTUALS()
    // "Detour flags find tester", category "Detour", version 2: "Nav. mesh",
    // "Radius" (m), "Flags" and the wireframe switch, the polygon reference
    // read only.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDetourFlagsFindTestGo() : m_pMeshGo(this) {}
    oCDetourFlagsFindTestGo(const oCDetourFlagsFindTestGo&) = delete;
    oCDetourFlagsFindTestGo& operator=(const oCDetourFlagsFindTestGo&) = delete;
    ~oCDetourFlagsFindTestGo() override;

    // The placed object's part, the mesh pointer, the flags byte, the half
    // extents (a file of minor 0 holds one float r: (r, r, r)), from minor 2
    // the wireframe switch.
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    void GameStop() override;
    // Moves the object at once; turning it does nothing.
    void SetPosition(const oCVec3& a_rv3Position) override { m_v3Position = a_rv3Position; }
    void SetRotation(const oCQuaternion& /*a_rqRotation*/) override {}
    // The position +/- the half extents.
    void GetBounds(oCBox3& a_rOut) const override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // The frame's query: the world's polygon in the box, its reference and
    // flags; nothing found clears them.
    void Update(const oSTime& a_rTime);
    // The tile under the object: its column, row and polygon count; false
    // without a mesh or a tile there.
    bool GetTileUnder(std::int32_t& a_riColumn, std::int32_t& a_riRow, std::int32_t& a_riPolys) const;
    // "<flag> | <flag>" in flag order, "<none>" for no flag, "<not found>"
    // when nothing was found.
    oCString FlagsText() const;

    bool IsFound() const { return m_bFound; }
    std::uint32_t Ui_GetPolyRef() const { return m_uPolyRef; }

    oCTGoPtrImpl<oCBasicDetourNavMeshByTilesGo> m_pMeshGo;
    oCVec3 m_v3HalfExtent = oCVec3(1, 1, 1);
    oCDetourFlagSet m_u8Flags;
    bool m_bWDrawPolyWireframe = true;

private:
    // The pointed mesh, else the first of the world whose bounds meet the
    // box.
    const oCDetourNavMeshByTiles* FindMesh() const;

    bool m_bFound = false;
    std::uint32_t m_uPolyRef = 0;
    oCGameScene* m_pStepScene = nullptr;
};
