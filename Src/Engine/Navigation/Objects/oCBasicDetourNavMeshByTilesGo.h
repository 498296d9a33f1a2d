#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <cstdint>

class oCDetourNavMeshByTiles;
class oCDetourSceneContext;
class oCDetourWorld;
class oCMetaClassCategory;

// The editor category of the navigation-mesh objects: "Detour" with the
// path-finding icon.
const oCMetaClassCategory& oGetDetourGoMetaClassCategory();
// The navigation context of the object's scene (kind-of search); null when
// the object has no scene or the scene no such context.
oCDetourSceneContext* oFindDetourSceneContext(const oCGameObject& a_rObject);
// The world a tiled mesh is registered with; null when it is in none.
oCDetourWorld* oGetDetourWorldOf(const oCDetourNavMeshByTiles& a_rMesh);

// A tiled navigation mesh placed in a level: the object owns the mesh and
// adds it to its scene's path-finding world at its offset while registered.
// Its tiles come from tile objects that point at it. The mesh's enabled
// switch is the object's saved state (oCZvNavMeshGoState).
class oCBasicDetourNavMeshByTilesGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCBasicDetourNavMeshByTilesGo);

public:
    static constexpr std::uint32_t ClassId = 0x0DBC43C7;
    static constexpr std::uint16_t VersionMinor = 6;

    oMETA_CLASS_VIRTUALS()
    // "Detour nav mesh", category "Detour", version 6; nothing reflected.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicDetourNavMeshByTilesGo();
    oCBasicDetourNavMeshByTilesGo(const oCBasicDetourNavMeshByTilesGo&) = delete;
    oCBasicDetourNavMeshByTilesGo& operator=(const oCBasicDetourNavMeshByTilesGo&) = delete;
    ~oCBasicDetourNavMeshByTilesGo() override;

    // The game object's part, the mesh as an owned reference, the offset.
    // Reading replaces the mesh; a stored null reference leaves a new empty
    // mesh (the object always has one), an object of another class fails.
    bool Serialize(oISerializer& a_rSerializer) override;

    // The base, then the mesh joins the scene's world and is initialised at
    // the offset (nothing joins without a navigation context).
    void GameRegister() override;
    // The mesh leaves the world it is in, then the base.
    void GameUnregister() override;
    // The mesh's world bounds.
    void GetBounds(oCBox3& a_rOut) const override;
    // While "Path finding environment" is on: the base, then the bounds box
    // when it is not empty.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // oCZvNavMeshGoState: the mesh's enabled switch.
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    oCDetourNavMeshByTiles* GetNavMesh() const { return m_pNavMesh; }

    oCVec3 m_v3Offset = oCVec3(0, 0, 0);

private:
    oCDetourNavMeshByTiles* m_pNavMesh = nullptr;
};

// Reads or writes an owned tiled mesh reference into a_rpMesh (replacing
// and destroying what it held when reading; a null reference read leaves a
// new empty mesh). False when the serializer fails or the stored object is
// of another class.
bool oSerializeOwnedNavMeshByTiles(oISerializer& a_rSerializer, oCDetourNavMeshByTiles*& a_rpMesh);
// Draws the box when its minimum lies below its maximum on all three axes.
void oDrawDetourMeshBounds(oIDebugDrawer& a_rDrawer, const oCBox3& a_rBox);
