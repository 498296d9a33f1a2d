#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Navigation/oCDetourCrowdAgentSettings.h"
#include "Engine/Navigation/oCDetourNavMesh.h"
#include "Engine/Navigation/oCDetourNavMeshConfig.h"
#include "Engine/World/GameObjects/Periphery/oCExtentGo.h"

#include <cstdint>

class oCDetourCrowd;

// A box-shaped object owning a single-tile navigation mesh, its build
// configuration and the settings of the crowd it drives. The first such
// object registered in a scene becomes the scene's navigation mesh and owns
// a crowd over it, updated every frame; later ones stay inert (they never
// take over: the test is made only at their own registration).
class oCBasicDetourNavMeshGo : public oCExtentGo
{
    oMETA_CLASS_DECLARE(oCBasicDetourNavMeshGo);

public:
    static constexpr std::uint32_t ClassId = 0x4CBEC1D2;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    // "Detour nav mesh", category "Detour", hidden from class lists,
    // version 3; "GO folder select", "Use collision" and the "Build" button.
    static void RegisterMembers(oCMetaClass* a_pClass);

    // Asks for GameUpdate calls.
    oCBasicDetourNavMeshGo();
    oCBasicDetourNavMeshGo(const oCBasicDetourNavMeshGo&) = delete;
    oCBasicDetourNavMeshGo& operator=(const oCBasicDetourNavMeshGo&) = delete;
    ~oCBasicDetourNavMeshGo() override;

    // The extent object's part; the configuration; the mesh as an embedded
    // object (from version 1); the crowd settings and the built switch (from 2); the folder text
    // and the collision switch (from 3). Older files stop early and succeed.
    // The mesh is not read while it is the scene's mesh (a crowd queries it).
    bool Serialize(oISerializer& a_rSerializer) override;

    // The base; the first mesh of the scene's world becomes its mesh and
    // gets a crowd made with the agent settings.
    void GameRegister() override;
    // The base; the scene's mesh gives back its crowd and the world forgets it.
    void GameUnregister() override;
    // The children, then the crowd over the frame's time.
    void GameUpdate(const oSTime& a_rTime) override;
    // The extent box in red, emphasised; nothing while the options ask for
    // the edited object only and the mesh was never built.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // The "Build" button: marks the mesh built, then BuildFromScene.
    void Ui_Build();
    // Builds the mesh's one tile over the object's box from the scene's
    // walkable triangles (the default builder, with this object's
    // collision switch, and the tile pipeline with its configuration) and
    // makes the mesh anew from it; the scene's crowd is made again over it.
    // False, the mesh kept as it was, without a scene, for a box that is
    // empty or wider than a build voxelises, or when no polygon came out.
    // The folder selection is kept for the editor: scenes here have no
    // folders, so every object of the scene is a candidate.
    bool BuildFromScene();
    oCDetourCrowd* GetCrowd() const { return m_pCrowd; }

    oCDetourNavMesh m_oNavMesh;
    oCDetourNavMeshConfig m_oConfig;
    oCDetourCrowd* m_pCrowd = nullptr;
    oCDetourCrowdAgentSettings m_oCrowdAgentSettings;
    bool m_bBuilt = false;
    oCString m_sGoSelect;
    bool m_bUseCollision = false;
};
