#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxResArena.h"
#include "Legacy/Graphics/Extensions/GfxWorldMembership.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxLight.h"
#include "Legacy/Graphics/World/GfxWorld.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Graphics/World/GfxWorldObjects.h"

#include <cstddef>
#include <new>
#include <cstring>

namespace
{
constexpr std::uint32_t GfxWorldRecordHint = 0x3000B;
constexpr std::uint32_t GfxWorldListEntryHint = 0x40507;

GfxWorldListEntry* GfxWorldEntryOfLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxWorldListEntry*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxWorldListEntry, m_oLink));
}

bool GfxWorldTreeHolds(GfxSector* a_pRoot, const GfxWorldSector* a_pSector)
{
    GfxWorldSectorSearch oSearch{a_pSector, 0};
    GfxSectorWalk(a_pRoot, [&oSearch](GfxWorldSector* a_pVisited) { return GfxWorldSectorFindCallback(a_pVisited, &oSearch) != nullptr; });
    return oSearch.m_iFound != 0;
}

void GfxWorldSectorFreeArrays(GfxWorldSector* a_pSector)
{
    GfxFree(a_pSector->m_pTriangles);
    GfxFree(a_pSector->m_pVertices);
    GfxFree(a_pSector->m_puNormals);
    GfxFree(a_pSector->m_pPreLit);
    for (GfxTexCoords*& rSet : a_pSector->m_apTexCoords)
    {
        GfxFree(rSet);
        rSet = nullptr;
    }
    a_pSector->m_pTriangles = nullptr;
    a_pSector->m_pVertices = nullptr;
    a_pSector->m_puNormals = nullptr;
    a_pSector->m_pPreLit = nullptr;
}

// Visits a tree of separately allocated records, with an explicit stack, each
// record before its children.
template <typename TVisit>
void GfxWorldVisitSeparateTree(GfxSector* a_pRoot, TVisit a_fVisit)
{
    GfxSector* apStack[GfxSectorStackDepth + 1];
    std::int32_t iTop = 0;
    if (a_pRoot)
        apStack[iTop++] = a_pRoot;
    while (iTop > 0)
    {
        GfxSector* pSector = apStack[--iTop];
        if (pSector->m_iType >= 0)
        {
            auto* pPlane = reinterpret_cast<GfxPlaneSector*>(pSector);
            // Children past the stack are left (only read trees, which are
            // one block, can be that deep).
            if (pPlane->m_pRight && iTop < GfxSectorStackDepth + 1)
                apStack[iTop++] = pPlane->m_pRight;
            if (pPlane->m_pLeft && iTop < GfxSectorStackDepth + 1)
                apStack[iTop++] = pPlane->m_pLeft;
        }
        a_fVisit(pSector);
    }
}

// Releases the world sectors of a tree of separate records; the records stay
// (the world's extension destructors, run next, may still reach them).
void GfxWorldReleaseSeparateTree(GfxSector* a_pRoot)
{
    GfxWorldVisitSeparateTree(a_pRoot, [](GfxSector* a_pSector) {
        if (a_pSector->m_iType == GfxSectorWorld)
            GfxWorldSectorReleaseContents(reinterpret_cast<GfxWorldSector*>(a_pSector), true);
    });
}

// Frees the records of a tree released by GfxWorldReleaseSeparateTree.
void GfxWorldFreeSeparateTree(GfxSector* a_pRoot)
{
    GfxWorldVisitSeparateTree(a_pRoot, [](GfxSector* a_pSector) {
        if (a_pSector->m_iType == GfxSectorWorld)
        {
            auto* pWorldSector = reinterpret_cast<GfxWorldSector*>(a_pSector);
            GfxWorldSectorFreeArrays(pWorldSector);
            // Data given to the sector once released (by a callback of another
            // sector's release or by a world's extension destructor) names no
            // slot of the freed record.
            GfxResArenaDisownWithin(pWorldSector, std::size_t(g_oGfxWorldSectorRegistry.m_iSize));
        }
        GfxFree(a_pSector);
    });
}
} // namespace

// --- World list -------------------------------------------------------------------------

void GfxWorldRegister(GfxWorld* a_pWorld, std::uint32_t a_uBlockSize)
{
    GfxWorldListModule* pModule = GfxWorldListModuleGet();
    if (!pModule)
        return;
    auto* pEntry = static_cast<GfxWorldListEntry*>(GfxFreeListAlloc(pModule->m_pEntries, GfxWorldListEntryHint));
    if (!pEntry)
        return;
    pEntry->m_pWorld = a_pWorld;
    pEntry->m_uBlockSize = a_uBlockSize;
    GfxLinkAddFront(&pModule->m_oWorlds, &pEntry->m_oLink);
}

std::uint32_t GfxWorldUnregister(GfxWorld* a_pWorld)
{
    GfxWorldListModule* pModule = GfxWorldListModuleGet();
    if (!pModule)
        return 0;
    for (GfxLink* pLink = pModule->m_oWorlds.m_pNext; pLink != &pModule->m_oWorlds; pLink = pLink->m_pNext)
    {
        GfxWorldListEntry* pEntry = GfxWorldEntryOfLink(pLink);
        if (pEntry->m_pWorld == a_pWorld)
        {
            const std::uint32_t uBlockSize = pEntry->m_uBlockSize;
            GfxLinkRemove(pLink);
            GfxFreeListFree(pModule->m_pEntries, pEntry);
            return uBlockSize;
        }
    }
    return 0;
}

GfxWorld* GfxWorldSectorGetWorld(const GfxWorldSector* a_pSector)
{
    GfxWorldListModule* pModule = GfxWorldListModuleGet();
    if (!pModule || !a_pSector)
        return nullptr;
    const auto uAddress = reinterpret_cast<std::uintptr_t>(a_pSector);
    for (GfxLink* pLink = pModule->m_oWorlds.m_pNext; pLink != &pModule->m_oWorlds; pLink = pLink->m_pNext)
    {
        GfxWorldListEntry* pEntry = GfxWorldEntryOfLink(pLink);
        GfxWorld* pWorld = pEntry->m_pWorld;
        if (pWorld->m_oObject.m_uPrivateFlags & GfxWorldPrivateOneBlock)
        {
            const auto uStart = reinterpret_cast<std::uintptr_t>(pWorld);
            if (uAddress >= uStart && uAddress - uStart < pEntry->m_uBlockSize)
                return pWorld;
        }
        else if (GfxWorldTreeHolds(pWorld->m_pRoot, a_pSector))
            return pWorld;
    }
    return nullptr;
}

// --- Lifetime ---------------------------------------------------------------------------

GfxWorld* GfxWorldCreate(const GfxBBox* a_pBox)
{
    const std::size_t uWorldBytes = std::size_t(g_oGfxWorldRegistry.m_iSize);
    auto* pWorld = static_cast<GfxWorld*>(GfxCalloc(1, uWorldBytes, GfxWorldRecordHint));
    if (!pWorld)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    pWorld->m_oObject = GfxObject{GfxObjectTypeWorld, 0, 0, 0, nullptr};
    pWorld->m_iRenderOrder = 2;
    GfxMaterialListInit(&pWorld->m_oMaterials);
    new (&pWorld->m_oLife) oCLifeAnchor;
    GfxLinkInit(&pWorld->m_oModels);
    GfxLinkInit(&pWorld->m_oLocalLights);
    GfxLinkInit(&pWorld->m_oGlobalLights);
    GfxLinkInit(&pWorld->m_oAtomics);
    GfxLinkInit(&pWorld->m_oCameras);
    pWorld->m_pCurrentModelLink = &pWorld->m_oModels;
    pWorld->m_oBox = *a_pBox;
    GfxWorldSetDefaultRenderCallback(pWorld);
    auto* pSector = static_cast<GfxWorldSector*>(GfxCalloc(1, std::size_t(g_oGfxWorldSectorRegistry.m_iSize), GfxWorldRecordHint));
    if (!pSector)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        GfxFree(pWorld);
        return nullptr;
    }
    pSector->m_iType = GfxSectorWorld;
    new (&pSector->m_oLife) oCLifeAnchor;
    GfxLinkInit(&pSector->m_oAtomicTies);
    GfxLinkInit(&pSector->m_oLightTies);
    pSector->m_oRegion = *a_pBox;
    pSector->m_oBox = *a_pBox;
    GfxWorldRegister(pWorld, std::uint32_t(uWorldBytes));
    if (!GfxRegistryConstruct(&g_oGfxWorldRegistry, pWorld))
    {
        GfxWorldUnregister(pWorld);
        GfxFree(pSector);
        GfxFree(pWorld);
        return nullptr;
    }
    if (!GfxRegistryConstruct(&g_oGfxWorldSectorRegistry, pSector))
    {
        pSector->m_iType = GfxSectorFreeOnly;
        pWorld->m_pRoot = reinterpret_cast<GfxSector*>(pSector);
        GfxWorldDestroy(pWorld);
        return nullptr;
    }
    pWorld->m_pRoot = reinterpret_cast<GfxSector*>(pSector);
    if (!GfxWorldBuildSectorMeshes(pWorld))
    {
        GfxWorldDestroy(pWorld);
        return nullptr;
    }
    return pWorld;
}

void GfxWorldSectorReleaseContents(GfxWorldSector* a_pSector, bool a_bConstructed)
{
    // The entry's destroy callback may release this sector again (that
    // release did the rest) or give the sector data again, which is freed the
    // same way once.
    for (int iFree = 0; iFree < 2; ++iFree)
        if (GfxResEntry* pInstance = a_pSector->m_pInstanceData)
        {
            const oCLifeGuard oSector(a_pSector->m_oLife);
            GfxResArenaFree(pInstance);
            if (!oSector.IsAlive())
                return;
        }
    // Walks of the sector's lists under way in a visitor that got here end
    // at once; walks of the objects' ties pass the ties removed here over.
    a_pSector->m_oLife.Invalidate();
    if (a_pSector->m_oAtomicTies.m_pNext)
    {
        while (!GfxLinkIsEmpty(&a_pSector->m_oAtomicTies))
            GfxWorldTieRemoveAtomic(GfxWorldTieOfSectorLink(a_pSector->m_oAtomicTies.m_pNext));
        while (!GfxLinkIsEmpty(&a_pSector->m_oLightTies))
            GfxWorldTieRemoveLight(GfxWorldTieOfSectorLink(a_pSector->m_oLightTies.m_pNext));
    }
    if (a_bConstructed)
        GfxRegistryDestruct(&g_oGfxWorldSectorRegistry, a_pSector);
    GfxMeshHeaderFree(a_pSector->m_pMeshHeader);
    a_pSector->m_pMeshHeader = nullptr;
    // Data given after (by the second free's callback or an extension's
    // destructor) is left to the arena with no owner, evicted in its turn: a
    // sector has no mark of its release that would refuse a second one from a
    // callback run here.
    if (GfxResEntry* pGiven = a_pSector->m_pInstanceData)
    {
        if (pGiven->m_ppOwner == &a_pSector->m_pInstanceData)
            pGiven->m_ppOwner = nullptr;
        a_pSector->m_pInstanceData = nullptr;
    }
}

namespace
{
// Takes a link out of the world's list whatever its object says of its world,
// so that an emptying loop always gets on.
void GfxWorldUnlinkListed(GfxLink* a_pLink, oCLifeAnchor& a_rInWorld)
{
    a_rInWorld.Invalidate();
    GfxLinkRemove(a_pLink);
    *a_pLink = GfxLink{nullptr, nullptr};
}

// Before a world goes, every member leaves it as its removal does: its models
// (each with its atomics, lights and cameras), lights, atomics and cameras,
// and the atomics still tied to its sectors: none is left in a freed list or
// naming the freed world. A removal may call out (an atomic's instance data
// has a destroy callback), so each round takes whatever is first now; every
// round takes that link out.
void GfxWorldTakeOutObjects(GfxWorld* a_pWorld)
{
    while (!GfxLinkIsEmpty(&a_pWorld->m_oModels))
    {
        GfxLink* const pLink = a_pWorld->m_oModels.m_pNext;
        auto* pModel = reinterpret_cast<GfxModel*>(reinterpret_cast<unsigned char*>(pLink) - offsetof(GfxModel, m_oWorldLink));
        if (GfxModelGetWorldData(pModel)->m_pWorld == a_pWorld)
            (void)GfxModelRemoveFromWorld(a_pWorld, pModel); // a teardown goes on; it takes the link out first
        else
            GfxWorldUnlinkListed(pLink, pModel->m_oInWorld);
    }
    for (GfxLink* pHead : {&a_pWorld->m_oGlobalLights, &a_pWorld->m_oLocalLights})
        while (!GfxLinkIsEmpty(pHead))
        {
            GfxLink* const pLink = pHead->m_pNext;
            auto* pLight = reinterpret_cast<GfxLight*>(reinterpret_cast<unsigned char*>(pLink) - offsetof(GfxLight, m_oWorldLink));
            if (GfxLightGetWorldData(pLight)->m_pWorld == a_pWorld)
                GfxWorldRemoveLight(pLight, a_pWorld); // takes its link out
            else
                GfxWorldUnlinkListed(pLink, pLight->m_oInWorld);
        }
    // The atomics and cameras added on their own, tied or not. An atomic's
    // removal takes its link out, and so does its destruction (its instance
    // data's destroy callback may destroy it).
    while (!GfxLinkIsEmpty(&a_pWorld->m_oAtomics))
    {
        GfxLink* const pLink = a_pWorld->m_oAtomics.m_pNext;
        GfxAtomic* const pAtomic = GfxAtomicOfWorldLink(pLink);
        if (GfxAtomicGetWorldData(pAtomic)->m_pWorld == a_pWorld)
            (void)GfxWorldRemoveAtomic(pAtomic, a_pWorld); // a teardown goes on
        else
        {
            GfxLinkRemove(pLink);
            *pLink = GfxLink{nullptr, nullptr};
        }
    }
    while (!GfxLinkIsEmpty(&a_pWorld->m_oCameras))
    {
        GfxLink* const pLink = a_pWorld->m_oCameras.m_pNext;
        GfxCamera* const pCamera = GfxCameraOfWorldLink(pLink);
        if (GfxCameraGetWorldData(pCamera)->m_pWorld == a_pWorld)
            GfxWorldRemoveCamera(pCamera, a_pWorld); // takes its link out
        else
        {
            GfxLinkRemove(pLink);
            *pLink = GfxLink{nullptr, nullptr};
        }
    }
    // What is still tied to its sectors is an atomic of another world (or of
    // none) not synced since it left this one: only the ties go.
    GfxSectorWalk(a_pWorld->m_pRoot, [a_pWorld](GfxWorldSector* a_pSector) {
        GfxLink* const pHead = &a_pSector->m_oAtomicTies;
        while (pHead->m_pNext && !GfxLinkIsEmpty(pHead))
        {
            GfxWorldTie* const pTie = GfxWorldTieOfSectorLink(pHead->m_pNext);
            auto* pAtomic = static_cast<GfxAtomic*>(pTie->m_pObject);
            if (GfxAtomicGetWorldData(pAtomic)->m_pWorld == a_pWorld)
                (void)GfxWorldRemoveAtomic(pAtomic, a_pWorld); // a teardown goes on; it unties it everywhere
            else
                GfxWorldTieRemoveAtomic(pTie);
        }
        return true;
    });
}
} // namespace

void GfxWorldTakeOutMembers(GfxWorld* a_pWorld)
{
    GfxWorldTakeOutObjects(a_pWorld);
}

int GfxWorldDestroy(GfxWorld* a_pWorld)
{
    if (!a_pWorld)
        return 0;
    // A destroy callback run while its members are taken out may destroy it
    // again: refused, the destruction under way goes on.
    if (GfxWorldIsBeingDestroyed(a_pWorld))
    {
        const GfxError oError{GfxWorldPluginId, GfxErrWorldBeingDestroyed};
        GfxErrorSet(&oError);
        return 0;
    }
    // A call out of its read: the world's life ends now (the read's guard
    // sees it), it takes no new member, and the read frees it.
    if (a_pWorld->m_oObject.m_uPrivateFlags & GfxWorldPrivateBeingRead)
    {
        a_pWorld->m_oObject.m_uPrivateFlags |= GfxWorldPrivateBeingDestroyed;
        a_pWorld->m_oLife.Invalidate();
        return 1;
    }
    GfxWorldTearDown(a_pWorld);
    return 1;
}

void GfxWorldTearDown(GfxWorld* a_pWorld)
{
    a_pWorld->m_oObject.m_uPrivateFlags |= GfxWorldPrivateBeingDestroyed; // it takes no new member
    a_pWorld->m_oLife.Invalidate(); // walks of its lists under way end at once
    GfxWorldTakeOutObjects(a_pWorld);
    const std::uint32_t uBlockSize = GfxWorldUnregister(a_pWorld);
    GfxWorldFreeSectorMeshes(a_pWorld);
    GfxMaterialListDestroy(&a_pWorld->m_oMaterials);
    if (a_pWorld->m_oObject.m_uPrivateFlags & GfxWorldPrivateOneBlock)
    {
        // The sectors' releases call out; a destruction of the world from
        // there is refused, so its life, guarded here, holds: were it to end,
        // whoever ended it would finish the world, and nothing more is
        // touched here.
        const oCLifeGuard oWorld(a_pWorld->m_oLife);
        GfxSectorWalk(a_pWorld->m_pRoot, [&oWorld](GfxWorldSector* a_pSector) {
            GfxWorldSectorReleaseContents(a_pSector, true);
            return oWorld.IsAlive();
        });
        if (!oWorld.IsAlive())
            return;
    }
    else
        GfxWorldReleaseSeparateTree(a_pWorld->m_pRoot);
    GfxSector* const pRoot = a_pWorld->m_pRoot;
    a_pWorld->m_pRoot = nullptr;
    // The world's extension destructors run while the sectors' records stand.
    GfxRegistryDestruct(&g_oGfxWorldRegistry, a_pWorld);
    if (!(a_pWorld->m_oObject.m_uPrivateFlags & GfxWorldPrivateOneBlock))
        GfxWorldFreeSeparateTree(pRoot);
    // Data a callback gave a sector already released (or one an extension's
    // destructor gave one) names no slot of the freed block.
    if (a_pWorld->m_oObject.m_uPrivateFlags & GfxWorldPrivateOneBlock)
        GfxResArenaDisownWithin(a_pWorld, uBlockSize);
    GfxFree(a_pWorld); // a read world's block starts with the world
}

// --- Upkeep -----------------------------------------------------------------------------

GfxWorld* GfxWorldComputeSectorRegions(GfxWorld* a_pWorld)
{
    struct SPending
    {
        GfxSector* m_pSector;
        GfxBBox m_oRegion;
    };
    SPending aStack[GfxSectorStackDepth];
    std::int32_t iTop = 0;
    GfxSector* pSector = a_pWorld->m_pRoot;
    GfxBBox oRegion = a_pWorld->m_oBox;
    while (pSector)
    {
        if (pSector->m_iType >= 0 && iTop < GfxSectorStackDepth)
        {
            auto* pPlane = reinterpret_cast<GfxPlaneSector*>(pSector);
            const std::int32_t a = GfxPlaneSectorAxis(pPlane);
            SPending& rRight = aStack[iTop++];
            rRight.m_pSector = pPlane->m_pRight;
            rRight.m_oRegion = oRegion;
            GfxVectorSetComponent(rRight.m_oRegion.m_vLower, a, pPlane->m_fRightValue);
            GfxVectorSetComponent(oRegion.m_vUpper, a, pPlane->m_fLeftValue);
            pSector = pPlane->m_pLeft;
            continue;
        }
        if (pSector->m_iType == GfxSectorWorld)
            reinterpret_cast<GfxWorldSector*>(pSector)->m_oRegion = oRegion;
        if (iTop == 0)
            break;
        --iTop;
        pSector = aStack[iTop].m_pSector;
        oRegion = aStack[iTop].m_oRegion;
    }
    return a_pWorld;
}

int GfxWorldComputeBoundingBox(GfxWorld* a_pWorld, GfxBBox* a_pBox)
{
    bool bFirst = true;
    GfxSectorWalk(a_pWorld->m_pRoot, [&](GfxWorldSector* a_pSector) {
        if (bFirst)
        {
            *a_pBox = a_pSector->m_oBox;
            bFirst = false;
        }
        GfxBBoxAddPoint(a_pBox, &a_pSector->m_oBox.m_vUpper);
        GfxBBoxAddPoint(a_pBox, &a_pSector->m_oBox.m_vLower);
        return true;
    });
    return 1;
}

GfxMeshHeader* GfxWorldSectorBuildMesh(GfxBuildMesh* a_pBuildMesh, const GfxWorld* a_pWorld, GfxWorldSector* a_pSector)
{
    const GfxMaterialList& rList = a_pWorld->m_oMaterials;
    const std::int32_t iBase = a_pSector->m_uMaterialBase;
    GfxMaterial* const* ppWindow = iBase < rList.m_iCount ? rList.m_ppMaterials + iBase : nullptr;
    const std::uint32_t uTriangles = a_pSector->m_pTriangles ? a_pSector->m_uTriangleCount : 0;
    GfxBuildMeshAddTriangles(a_pBuildMesh, a_pSector->m_pTriangles, uTriangles, ppWindow,
                             ppWindow ? rList.m_iCount - iBase : 0);
    GfxMeshHeader* pHeader = nullptr;
    if (uTriangles == 0)
    {
        GfxBuildMeshDestroy(a_pBuildMesh);
        pHeader = &g_oGfxEmptyMeshHeader;
    }
    else if (!(pHeader = GfxMeshHeaderBuild(a_pBuildMesh, a_pWorld->m_uFlags & GfxGeometryTriStrip)))
    {
        GfxBuildMeshDestroy(a_pBuildMesh);
        return nullptr;
    }
    a_pSector->m_pMeshHeader = pHeader;
    return pHeader;
}

GfxWorld* GfxWorldBuildSectorMeshes(GfxWorld* a_pWorld)
{
    const int iResult = GfxSectorWalk(a_pWorld->m_pRoot, [a_pWorld](GfxWorldSector* a_pSector) {
        if (a_pSector->m_pMeshHeader)
            return true;
        GfxBuildMesh* pBuild = GfxBuildMeshCreate(a_pSector->m_uTriangleCount);
        return pBuild && GfxWorldSectorBuildMesh(pBuild, a_pWorld, a_pSector);
    });
    return iResult == 1 ? a_pWorld : nullptr;
}

void GfxWorldFreeSectorMeshes(GfxWorld* a_pWorld)
{
    GfxSectorWalk(a_pWorld->m_pRoot, [](GfxWorldSector* a_pSector) {
        GfxMeshHeaderFree(a_pSector->m_pMeshHeader);
        a_pSector->m_pMeshHeader = nullptr;
        return true;
    });
}

int GfxWorldInstance(GfxWorld* a_pWorld)
{
    if (a_pWorld->m_uFlags & GfxGeometryNative)
        return 1;
    GfxWorld* pCurrent = GfxWorldGetCurrent();
    a_pWorld->m_uFlags |= GfxWorldInstancing;
    GfxWorldSectorRenderFn pfnRender = pCurrent ? pCurrent->m_pfnRender : nullptr;
    // A sector's instance data has a destroy callback, which may destroy the
    // world: the walk stops and the world is not touched again.
    const oCLifeGuard oWorld(a_pWorld->m_oLife);
    GfxSectorWalk(a_pWorld->m_pRoot, [pfnRender, &oWorld](GfxWorldSector* a_pSector) {
        if (a_pSector->m_pInstanceData)
            GfxResArenaFree(a_pSector->m_pInstanceData);
        if (!oWorld.IsAlive())
            return false;
        if (pfnRender)
            pfnRender(a_pSector);
        return oWorld.IsAlive();
    });
    if (!oWorld.IsAlive())
        return 0;
    a_pWorld->m_uFlags = (a_pWorld->m_uFlags & ~GfxWorldInstancing) | GfxGeometryNative;
    return 1;
}

// --- Traversal --------------------------------------------------------------------------

GfxWorldSector* GfxWorldSectorFindCallback(GfxWorldSector* a_pSector, void* a_pData)
{
    auto* pSearch = static_cast<GfxWorldSectorSearch*>(a_pData);
    if (a_pSector != pSearch->m_pWanted)
        return a_pSector;
    pSearch->m_iFound = 1;
    return nullptr;
}

GfxWorldSector* GfxWorldSectorContinueCallback(GfxWorldSector* a_pSector, void*)
{
    return a_pSector;
}

GfxWorld* GfxWorldForAllWorldSectors(GfxWorld* a_pWorld, GfxWorldSectorCallback a_pfnCallback, void* a_pData)
{
    GfxSectorWalk(a_pWorld->m_pRoot,
                  [a_pfnCallback, a_pData](GfxWorldSector* a_pSector) { return a_pfnCallback(a_pSector, a_pData) != nullptr; });
    return a_pWorld;
}

namespace
{
GfxLight* GfxLightOfWorldLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxLight*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxLight, m_oWorldLink));
}

const oCLifeAnchor& GfxLightInWorld(GfxLink* a_pLink)
{
    return GfxLightOfWorldLink(a_pLink)->m_oInWorld;
}

// The world's lights of a_pHead, then of a_pThenHead (null: none), as one walk.
[[nodiscard]] GfxWorldWalkEnd GfxWorldWalkLights(GfxWorld* a_pWorld, GfxLink* a_pHead, GfxLink* a_pThenHead, GfxWorldLightCallback a_pfnCallback,
                                   void* a_pData)
{
    return GfxWorldLinkWalkTwoOwned(a_pWorld->m_oLife, a_pHead, a_pThenHead, &GfxLightInWorld, [&](GfxLink* a_pLink) {
        return a_pfnCallback(GfxLightOfWorldLink(a_pLink), a_pData) != nullptr;
    });
}
} // namespace

GfxWorld* GfxWorldForAllLights(GfxWorld* a_pWorld, GfxWorldLightCallback a_pfnCallback, void* a_pData)
{
    // The global lights, then the local ones, held at the start: a light
    // linked to either list meanwhile waits. Nothing of the world is touched
    // after the walk, so how it ended does not matter.
    static_cast<void>(GfxWorldWalkLights(a_pWorld, &a_pWorld->m_oGlobalLights, &a_pWorld->m_oLocalLights, a_pfnCallback, a_pData));
    return a_pWorld;
}

GfxWorld* GfxWorldForAllModels(GfxWorld* a_pWorld, GfxWorldModelCallback a_pfnCallback, void* a_pData)
{
    // Nothing of the world is touched after the walk, so how it ended does not matter.
    static_cast<void>(GfxWorldLinkWalkOwned(
        a_pWorld->m_oLife, &a_pWorld->m_oModels,
        [](GfxLink* a_pLink) -> const oCLifeAnchor& {
            return reinterpret_cast<GfxModel*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxModel, m_oWorldLink))->m_oInWorld;
        },
        [&](GfxLink* a_pLink) {
        auto* pModel = reinterpret_cast<GfxModel*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxModel, m_oWorldLink));
        return a_pfnCallback(pModel, a_pData) != nullptr;
    }));
    return a_pWorld;
}

GfxWorld* GfxWorldForAllMaterials(GfxWorld* a_pWorld, GfxWorldMaterialCallback a_pfnCallback, void* a_pData)
{
    for (std::int32_t i = 0; i < a_pWorld->m_oMaterials.m_iCount; ++i)
        if (!a_pfnCallback(a_pWorld->m_oMaterials.m_ppMaterials[i], a_pData))
            break;
    return a_pWorld;
}

GfxWorldSector* GfxWorldSectorForAllLights(GfxWorldSector* a_pSector, GfxWorldLightCallback a_pfnCallback, void* a_pData)
{
    // Nothing of the sector is touched after the walk.
    static_cast<void>(GfxWorldLinkWalkOwned(
        a_pSector->m_oLife, &a_pSector->m_oLightTies,
        [](GfxLink* a_pLink) -> const oCLifeAnchor& { return GfxWorldTieOfSectorLink(a_pLink)->m_oLinked; }, [&](GfxLink* a_pLink) {
        return a_pfnCallback(static_cast<GfxLight*>(GfxWorldTieOfSectorLink(a_pLink)->m_pObject), a_pData) != nullptr;
    }));
    return a_pSector;
}

int GfxWorldForAllGlobalLightsOfCurrentWorld(GfxWorldLightCallback a_pfnCallback, void* a_pData)
{
    if (GfxWorld* pWorld = GfxWorldGetCurrent())
        static_cast<void>(GfxWorldWalkLights(pWorld, &pWorld->m_oGlobalLights, nullptr, a_pfnCallback, a_pData));
    return 1;
}

// --- Rendering --------------------------------------------------------------------------

GfxWorldSectorRenderFn GfxWorldGetRenderCallback(const GfxWorld* a_pWorld)
{
    return a_pWorld->m_pfnRender;
}

GfxWorld* GfxWorldSetRenderCallback(GfxWorld* a_pWorld, GfxWorldSectorRenderFn a_pfnRender)
{
    a_pWorld->m_pfnRender = a_pfnRender;
    return a_pWorld;
}

GfxWorld* GfxWorldSetDefaultRenderCallback(GfxWorld* a_pWorld)
{
    a_pWorld->m_pfnRender = &GfxWorldSectorDefaultRender;
    return a_pWorld;
}

GfxWorldSector* GfxWorldSectorDefaultRender(GfxWorldSector* a_pSector)
{
    return a_pSector->m_uTriangleCount == 0 ? a_pSector : nullptr;
}

GfxWorldSector* GfxWorldSectorRender(GfxWorldSector* a_pSector)
{
    GfxWorld* pWorld = GfxWorldGetCurrent();
    if (pWorld && pWorld->m_pfnRender && pWorld->m_pfnRender(a_pSector))
        GfxWorldSectorRenderAtomics(a_pSector);
    return a_pSector;
}

GfxWorldSector* GfxWorldSectorRenderAtomics(GfxWorldSector* a_pSector)
{
    const std::uint16_t uFrame = GfxWorldGetRenderFrame();
    const GfxCamera* pCamera = GfxCameraGetCurrent();
    // Nothing of the sector is touched after the walk.
    static_cast<void>(GfxWorldLinkWalkOwned(
        a_pSector->m_oLife, &a_pSector->m_oAtomicTies,
        [](GfxLink* a_pLink) -> const oCLifeAnchor& { return GfxWorldTieOfSectorLink(a_pLink)->m_oLinked; }, [&](GfxLink* a_pLink) {
        auto* pAtomic = static_cast<GfxAtomic*>(GfxWorldTieOfSectorLink(a_pLink)->m_pObject);
        if (!(pAtomic->m_oHead.m_oObject.m_uFlags & GfxAtomicDraw) || pAtomic->m_uRenderFrame == uFrame)
            return true;
        const GfxSphere* pSphere = GfxAtomicGetWorldBoundingSphere(pAtomic);
        bool bOutside = false;
        if (pCamera)
            for (const GfxFrustumPlane& rPlane : pCamera->m_aPlanes)
            {
                const GfxVector3& n = rPlane.m_vNormal;
                const GfxVector3& c = pSphere->m_vCentre;
                if (n.x * c.x + n.y * c.y + n.z * c.z - rPlane.m_fDistance > pSphere->m_fRadius)
                {
                    bOutside = true;
                    break;
                }
            }
        if (!bOutside && pAtomic->m_pfnRender)
        {
            // The render callback may destroy the atomic: its frame is then not marked.
            const oCLifeGuard oAtomic(pAtomic->m_oLife);
            pAtomic->m_pfnRender(pAtomic);
            if (!oAtomic.IsAlive())
                return true;
        }
        pAtomic->m_uRenderFrame = uFrame;
        return true;
    }));
    return a_pSector;
}

// --- Engine words -----------------------------------------------------------------------

GfxWorld* GfxWorldGetCurrent()
{
    return g_pGfxEngine ? static_cast<GfxWorld*>(g_pGfxEngine->m_pCurrentWorld) : nullptr;
}

void GfxWorldSetCurrent(GfxWorld* a_pWorld)
{
    g_pGfxEngine->m_pCurrentWorld = a_pWorld;
}

std::uint16_t GfxWorldGetRenderFrame()
{
    return g_pGfxEngine ? std::uint16_t(g_pGfxEngine->m_uRenderFrame) : 0;
}

void GfxWorldSetRenderFrame(std::uint16_t a_uFrame)
{
    g_pGfxEngine->m_uRenderFrame = a_uFrame;
}

GfxWorldSector* GfxWorldSectorForAllMeshes(GfxWorldSector* a_pSector,
                                           GfxMesh* (*a_pfnCallback)(GfxMesh*, GfxMeshHeader*, void*), void* a_pData)
{
    if (!a_pSector->m_pMeshHeader)
        return nullptr;
    GfxMeshHeaderForAllMeshes(a_pSector->m_pMeshHeader, a_pfnCallback, a_pData);
    return a_pSector;
}
