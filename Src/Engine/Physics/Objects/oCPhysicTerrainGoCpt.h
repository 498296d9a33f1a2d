#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oITransformedGoCpt.h"

#include <cstdint>

class oCGameObject;
class oIPhysicTerrain;
class oIPhysicWorld;

// "Terrain Col component": a grid of heights with its bounds and cell size,
// saved with the level, standing in the scene's world as a terrain object
// from registration to unregistration (made when there are heights, not
// enabled: its users switch it in). The grid is width samples per row along
// x and length rows along z, row after row; the terrain object reads the
// component's heights in place, so they change only while no object exists.
class oCPhysicTerrainGoCpt : public oITransformedGoCpt
{
    oMETA_CLASS_DECLARE(oCPhysicTerrainGoCpt);

public:
    static constexpr std::uint32_t ClassId = 0x0EB89779;
    static constexpr std::uint16_t VersionMinor = 4;
    // The largest grid a recompute makes (16 MB of heights).
    static constexpr std::uint32_t MaxSampleCount = 1u << 22;
    // The smallest distance between samples (1 mm).
    static constexpr float MinCellSize = 0.001f;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPhysicTerrainGoCpt();
    oCPhysicTerrainGoCpt(const oCPhysicTerrainGoCpt&) = delete;
    oCPhysicTerrainGoCpt& operator=(const oCPhysicTerrainGoCpt&) = delete;
    ~oCPhysicTerrainGoCpt() override;

    // The transformed component's part, the world bounds, the target, the
    // cell size; from version 2 the grid (width, length, heights), from 3 the
    // filter, from 4 the local bounds (older files: the world bounds less the
    // owner's position). A grid whose count is not width x length, or with
    // fewer than two samples a side, fails the load; what is read is applied
    // only when the whole item is sound.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Links the target, then makes the terrain object.
    void GameRegister() override;
    // Destroys the object and unlinks the target.
    void GameUnregister() override;
    void OnOwnerTransformChanged(std::uint32_t a_uFlags, bool a_bTransform) override;
    // The world bounds; selected, the grid's cell edges in blue.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    void SetLocalBounds(const oCBox3& a_rBox);
    // The local bounds moved by the owner's world position.
    void UpdateWorldBounds();
    // With heights, cells of at least MinCellSize and finite bounds: the world's
    // terrain over the grid, scaled by the cell size and centred in the
    // world bounds (static, not enabled). Nothing while one exists.
    void CreatePhysicObject();
    void DestroyPhysicObject();
    const oCBox3& GetWorldBounds() const { return m_b3WorldBounds; }
    const oCBox3& GetLocalBounds() const { return m_b3LocalBounds; }
    // The identity placement with the world bounds.
    void GetOrientedBounds(oCMatrix4& a_rm4Transform, oCBox3& a_rBox) const;
    // Samples the target's first geometry component from above at every
    // grid point of the world bounds (the bounds' minimum y where it is
    // absent) and makes the terrain object again. Nothing without a named,
    // found target, with a cell below MinCellSize, or for a grid above
    // MaxSampleCount; the old object goes before the heights change.
    void RecomputeHeightMapFromGo();

    oIPhysicTerrain* GetTerrain() const { return m_pTerrain; }
    const oCTVector<float>& GetHeights() const { return m_vfHeights; }
    std::uint32_t GetWidth() const { return m_uWidth; }
    std::uint32_t GetLength() const { return m_uLength; }
    // Resizes the grid keeping each (x, z) sample; new samples are 0. The
    // terrain object is destroyed first.
    void SetGridSize(std::uint32_t a_uWidth, std::uint32_t a_uLength);
    // Takes the grid whole (count width x length); destroys the object first.
    bool SetGrid(std::uint32_t a_uWidth, std::uint32_t a_uLength, const oCTVector<float>& a_rvfHeights);

    oCPhysicFilter m_oFilter{0x0001, 0xFFFE};
    float m_fCellX = 1.0f;
    float m_fCellZ = 1.0f;
    oCTGoPtrImpl<oCGameObject> m_oTarget{this};

private:
    oIPhysicWorld* GetWorld() const;
    oCVec3 OwnerPosition() const;

    oCTVector<float> m_vfHeights;
    std::uint32_t m_uWidth = 0;
    std::uint32_t m_uLength = 0;
    oCBox3 m_b3WorldBounds;
    oCBox3 m_b3LocalBounds;
    oIPhysicTerrain* m_pTerrain = nullptr;
};
