#include "Engine/Navigation/Objects/oCBasicDetourNavMeshGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oEMetaItemFlag.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Kernel/Math/oCBox3.h"
#include "Engine/Navigation/Objects/oCBasicDetourNavMeshByTilesGo.h"
#include "Engine/Navigation/Objects/oCDetourMeshTileTriangleBuilderDefault.h"
#include "Engine/Navigation/oCDetourMeshTile.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/Navigation/oDetourBuildTileData.h"
#include "Engine/Navigation/oDetourTileData.h"
#include "Engine/Navigation/oSDetourTileSources.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Engine/Navigation/oCDetourCrowd.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCBasicDetourNavMeshGo, oCBasicDetourNavMeshGo::ClassId, oCExtentGo,
                            oEMetaRoute::Virtual)

void oCBasicDetourNavMeshGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCBasicDetourNavMeshGo;
    oSetMetaClassCategory(a_pClass, oGetDetourGoMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Detour nav mesh"));
    a_pClass->SetFlag(oEMetaItemFlag::Hidden, true);
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCString, C>(0x00BC6362, oSStringRef("m_sGoSelect"), oMETA_OFFSETOF(C, m_sGoSelect))
        ->SetLabel("GO folder select");
    oCreateMetaAttribute<bool, C>(0x00BC6363, oSStringRef("m_bUseCollision"), oMETA_OFFSETOF(C, m_bUseCollision))
        ->SetLabel("Use collision");
    oCreateMetaMethod<C, void>(0x03476782, "Ui_Build", &C::Ui_Build)
        ->SetFlag(oEMetaItemFlag::UiVisible, true);
}

oCBasicDetourNavMeshGo::oCBasicDetourNavMeshGo()
{
    SetWantsGameUpdate(true);
}

oCBasicDetourNavMeshGo::~oCBasicDetourNavMeshGo()
{
    if (m_pCrowd == nullptr)
        return;
    // An object destroyed while registered gives its crowd back first: the
    // crowd queries this object's mesh.
    if (oCDetourSceneContext* pContext = oFindDetourSceneContext(*this))
    {
        oCDetourWorld& rWorld = pContext->GetWorld();
        rWorld.DestroyCrowd(m_pCrowd);
        if (rWorld.GetMainNavMesh() == &m_oNavMesh)
            rWorld.SetMainNavMesh(nullptr);
    }
    m_pCrowd = nullptr;
}

bool oCBasicDetourNavMeshGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCExtentGo::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oConfig, nullptr))
        return false;
    if (!bWriting && uMinor < 1)
        return true;
    // The crowd of the scene's mesh queries the Detour mesh as it was made:
    // a read must not replace it under the crowd.
    if (!bWriting && m_pCrowd != nullptr)
        return false;
    // As an embedded object, so that the mesh's own class version travels
    // with the file (it reads its older forms by it).
    if (!a_rSerializer.SerializeObject(&m_oNavMesh, nullptr))
        return false;
    if (!bWriting && uMinor < 2)
        return true;
    if (!a_rSerializer.SerializeObject(&m_oCrowdAgentSettings, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bBuilt, nullptr))
        return false;
    if (!bWriting && uMinor < 3)
        return true;
    return a_rSerializer.SerializeString(&m_sGoSelect, nullptr) &&
           a_rSerializer.SerializeBool(&m_bUseCollision, nullptr);
}

void oCBasicDetourNavMeshGo::GameRegister()
{
    oCExtentGo::GameRegister();
    oCDetourSceneContext* pContext = oFindDetourSceneContext(*this);
    if (pContext == nullptr)
        return;
    oCDetourWorld& rWorld = pContext->GetWorld();
    if (rWorld.GetMainNavMesh() != nullptr)
        return;
    rWorld.SetMainNavMesh(&m_oNavMesh);
    m_pCrowd = rWorld.CreateCrowd(&m_oCrowdAgentSettings);
}

void oCBasicDetourNavMeshGo::GameUnregister()
{
    oCExtentGo::GameUnregister();
    oCDetourSceneContext* pContext = oFindDetourSceneContext(*this);
    if (pContext == nullptr)
        return;
    oCDetourWorld& rWorld = pContext->GetWorld();
    if (rWorld.GetMainNavMesh() != &m_oNavMesh)
        return;
    rWorld.DestroyCrowd(m_pCrowd);
    m_pCrowd = nullptr;
    rWorld.SetMainNavMesh(nullptr);
}

void oCBasicDetourNavMeshGo::GameUpdate(const oSTime& a_rTime)
{
    oCExtentGo::GameUpdate(a_rTime);
    if (m_pCrowd != nullptr)
        m_pCrowd->Update(a_rTime.m_fDelta);
}

void oCBasicDetourNavMeshGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    if (a_rOptions.m_u8Edited != 0 && !m_bBuilt)
        return;
    oSDebugDrawContext oRed = a_rOptions;
    oRed.m_cColor = oCColor(1, 0, 0, 1);
    oRed.m_u8DrawBounds = 1;
    oCExtentGo::DebugDraw(a_rDrawer, oRed);
}

void oCBasicDetourNavMeshGo::Ui_Build()
{
    m_bBuilt = true;
    (void)BuildFromScene();
}

bool oCBasicDetourNavMeshGo::BuildFromScene()
{
    oCGameScene* pScene = GetScene();
    if (pScene == nullptr)
        return false;
    oCBox3 b3Extent;
    GetBounds(b3Extent);
    const float fCell = m_oConfig.GetRecastConfig().cs;
    const float fWidest = std::max(b3Extent.GetExtentX(), b3Extent.GetExtentZ());
    // One tile over the whole box: its side in cells, within what a build
    // voxelises (not a number fails every comparison).
    const float fCells = fCell > 0.0f ? std::ceil(fWidest / fCell) : -1.0f;
    if (!(fCells >= 1.0f && fCells <= float(oDetourMaxTileBuildCells)) ||
        !(b3Extent.GetExtentY() >= 0.0f))
        return false;

    // The tile is built as a tiled mesh of one tile over the box builds its
    // tiles: the default builder gathers the scene's walkable triangles (the
    // collision switch as this object's) and Recast's pipeline makes the
    // block.
    oCDetourNavMeshByTiles oMesh;
    oMesh.GetConfig() = m_oConfig;
    oMesh.GetConfig().GetRecastConfig().tileSize = static_cast<std::int32_t>(fCells);
    oMesh.SetLocalBounds(b3Extent);
    oMesh.m_bUseCollision = m_bUseCollision;
    if (!oMesh.Rebuild())
        return false;
    oCDetourMeshTile oTile;
    oTile.SetTileCoordinates(0, 0);
    oCDetourMeshTileTriangleBuilderDefault oBuilder(pScene);
    oSDetourTileSources oSources;
    oBuilder.CollectTileSources(oSDetourTileBuildInput::For(oMesh, oTile), oSources);
    // Given sources, no builder is called: the build always ends.
    (void)oTile.Build(oMesh, &oSources);
    if (!oTile.HasData() || oTile.GetDataSize() <= 0)
        return false;
    unsigned char* pData = oAllocDetourTileData(static_cast<std::uint32_t>(oTile.GetDataSize()));
    if (pData == nullptr)
        return false;
    std::memcpy(pData, oTile.GetData(), static_cast<std::size_t>(oTile.GetDataSize()));

    // The scene's mesh is queried by its crowd: the crowd is made again
    // over the new mesh.
    oCDetourWorld* pWorld = nullptr;
    if (m_pCrowd != nullptr)
        if (oCDetourSceneContext* pContext = oFindDetourSceneContext(*this))
        {
            pWorld = &pContext->GetWorld();
            pWorld->DestroyCrowd(m_pCrowd);
            m_pCrowd = nullptr;
        }
    const bool bMade = m_oNavMesh.InitFromTile(pData, oTile.GetDataSize());
    if (pWorld != nullptr)
        m_pCrowd = pWorld->CreateCrowd(&m_oCrowdAgentSettings);
    return bMade;
}
