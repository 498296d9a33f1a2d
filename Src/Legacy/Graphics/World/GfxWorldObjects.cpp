#include "Legacy/Graphics/World/GfxWorldObjects.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxResArena.h"
#include "Legacy/Graphics/Extensions/GfxWorldMembership.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxLight.h"
#include "Legacy/Graphics/World/GfxWorld.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include <cstddef>
#include <new>

namespace
{
constexpr std::uint32_t GfxWorldTieAllocHint = 0x30507;
constexpr std::uint32_t GfxCameraSectorsHint = 0x1030507;

template <typename T>
T* GfxWorldSlot(const void* a_pObject, std::int32_t a_iOffset)
{
    return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(const_cast<void*>(a_pObject)) + a_iOffset);
}

GfxAtomic* GfxAtomicOfHead(GfxFramedObject* a_pObject)
{
    return reinterpret_cast<GfxAtomic*>(a_pObject);
}

// Ties the object to every world sector the box reaches: the tie goes to the
// front of the sector's list (of atomics or lights) and of the object's.
void GfxWorldTieBox(GfxWorld* a_pWorld, const GfxBBox& a_rBox, GfxFreeList* a_pPool, void* a_pObject, GfxLink* a_pObjectTies,
                    bool a_bLights)
{
    GfxSector* apStack[GfxSectorStackDepth];
    std::int32_t iTop = 0;
    GfxSector* pSector = a_pWorld->m_pRoot;
    while (pSector)
    {
        GfxSector* pNext = nullptr;
        if (pSector->m_iType >= 0)
        {
            auto* pPlane = reinterpret_cast<GfxPlaneSector*>(pSector);
            const std::int32_t a = GfxPlaneSectorAxis(pPlane);
            const float fLower = GfxVectorComponent(a_rBox.m_vLower, a);
            const float fUpper = GfxVectorComponent(a_rBox.m_vUpper, a);
            if (pPlane->m_fLeftValue > fLower)
            {
                // A full stack leaves the right side untied.
                if (fUpper > pPlane->m_fRightValue && iTop < GfxSectorStackDepth)
                    apStack[iTop++] = pPlane->m_pRight;
                pNext = pPlane->m_pLeft;
            }
            else if (fUpper > pPlane->m_fRightValue)
                pNext = pPlane->m_pRight;
        }
        else if (pSector->m_iType == GfxSectorWorld)
        {
            auto* pWorldSector = reinterpret_cast<GfxWorldSector*>(pSector);
            auto* pTie = static_cast<GfxWorldTie*>(GfxFreeListAlloc(a_pPool, GfxWorldTieAllocHint));
            if (!pTie)
                return; // an exhausted pool ties the object to fewer sectors
            new (&pTie->m_oLinked) oCLifeAnchor;
            pTie->m_pObject = a_pObject;
            pTie->m_pSector = pWorldSector;
            GfxLinkAddFront(a_bLights ? &pWorldSector->m_oLightTies : &pWorldSector->m_oAtomicTies, &pTie->m_oSectorLink);
            GfxLinkAddFront(a_pObjectTies, &pTie->m_oObjectLink);
        }
        if (!pNext && iTop > 0)
            pNext = apStack[--iTop];
        pSector = pNext;
    }
}

void GfxWorldMarkFrame(GfxObject* a_pFrame)
{
    if (a_pFrame)
        GfxFrameMarkDirty(reinterpret_cast<GfxFrame*>(a_pFrame));
}

// An atomic's or camera's link in its world's list: into a_pHead (out of the
// list it was in first; a null head leaves it in none), and out again.
void GfxWorldListUnlink(GfxLink* a_pLink)
{
    if (a_pLink->m_pNext)
    {
        GfxLinkRemove(a_pLink);
        *a_pLink = GfxLink{nullptr, nullptr};
    }
}
void GfxWorldListLink(GfxLink* a_pHead, GfxLink* a_pLink)
{
    GfxWorldListUnlink(a_pLink);
    if (a_pHead)
        GfxLinkAddFront(a_pHead, a_pLink);
}
} // namespace

GfxWorldTie* GfxWorldTieOfSectorLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxWorldTie*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxWorldTie, m_oSectorLink));
}

GfxWorldTie* GfxWorldTieOfObjectLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxWorldTie*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxWorldTie, m_oObjectLink));
}

GfxAtomicWorldData* GfxAtomicGetWorldData(const GfxAtomic* a_pAtomic)
{
    return GfxWorldSlot<GfxAtomicWorldData>(a_pAtomic, GfxWorldGetSlotOffsets().m_iAtomic);
}
GfxLightWorldData* GfxLightGetWorldData(const GfxLight* a_pLight)
{
    return GfxWorldSlot<GfxLightWorldData>(a_pLight, GfxWorldGetSlotOffsets().m_iLight);
}
GfxModelWorldData* GfxModelGetWorldData(const GfxModel* a_pModel)
{
    return GfxWorldSlot<GfxModelWorldData>(a_pModel, GfxWorldGetSlotOffsets().m_iModel);
}
GfxCameraWorldData* GfxCameraGetWorldData(const GfxCamera* a_pCamera)
{
    return GfxWorldSlot<GfxCameraWorldData>(a_pCamera, GfxWorldGetSlotOffsets().m_iCamera);
}

GfxAtomic* GfxAtomicOfWorldLink(GfxLink* a_pLink)
{
    return GfxWorldSlot<GfxAtomic>(a_pLink, -std::int32_t(offsetof(GfxAtomicWorldData, m_oWorldLink)) - GfxWorldGetSlotOffsets().m_iAtomic);
}
GfxCamera* GfxCameraOfWorldLink(GfxLink* a_pLink)
{
    return GfxWorldSlot<GfxCamera>(a_pLink, -std::int32_t(offsetof(GfxCameraWorldData, m_oWorldLink)) - GfxWorldGetSlotOffsets().m_iCamera);
}

// --- Ties -------------------------------------------------------------------------------

// Every tie leaves both lists, whatever it names: the loops that empty a
// sector's or an object's ties by taking the first one always get on.
int GfxWorldTieRemoveAtomic(GfxWorldTie* a_pTie)
{
    GfxWorldModule* pModule = GfxWorldModuleGet();
    a_pTie->m_oLinked.Invalidate(); // walks of either list pass it over
    GfxLinkRemove(&a_pTie->m_oSectorLink);
    GfxLinkRemove(&a_pTie->m_oObjectLink);
    if (pModule)
        GfxFreeListFree(pModule->m_pAtomicTies, a_pTie);
    return 1;
}

int GfxWorldTieRemoveLight(GfxWorldTie* a_pTie)
{
    GfxWorldModule* pModule = GfxWorldModuleGet();
    a_pTie->m_oLinked.Invalidate(); // walks of either list pass it over
    GfxLinkRemove(&a_pTie->m_oSectorLink);
    GfxLinkRemove(&a_pTie->m_oObjectLink);
    if (pModule)
        GfxFreeListFree(pModule->m_pLightTies, a_pTie);
    return 1;
}

// --- Atomics ----------------------------------------------------------------------------

void* GfxWorldAtomicDataConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto* pAtomic = static_cast<GfxAtomic*>(a_pObject);
    auto* pData = GfxWorldSlot<GfxAtomicWorldData>(a_pObject, a_iOffset);
    pData->m_pWorld = nullptr;
    pData->m_oWorldLink = GfxLink{nullptr, nullptr};
    pAtomic->m_uRenderFrame = std::uint16_t(GfxWorldGetRenderFrame() - 1);
    pData->m_pfnSavedSync = pAtomic->m_oHead.m_pfnSync;
    pAtomic->m_oHead.m_pfnSync = &GfxWorldAtomicSync;
    return a_pObject;
}

void* GfxWorldAtomicDataDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto* pAtomic = static_cast<GfxAtomic*>(a_pObject);
    auto* pData = GfxWorldSlot<GfxAtomicWorldData>(a_pObject, a_iOffset);
    // A destroyed atomic leaves its world's list too, so the world keeps no
    // link to freed memory.
    GfxWorldListUnlink(&pData->m_oWorldLink);
    pData->m_pWorld = nullptr;
    GfxWorldUntieAtomic(pAtomic);
    pAtomic->m_oHead.m_pfnSync = pData->m_pfnSavedSync;
    return a_pObject;
}

void* GfxWorldAtomicDataCopy(void* a_pDest, const void*, std::int32_t, std::int32_t)
{
    return a_pDest; // a copy is in no world
}

void* GfxWorldAtomicSync(GfxFramedObject* a_pObject)
{
    GfxAtomic* pAtomic = GfxAtomicOfHead(a_pObject);
    GfxAtomicWorldData* pData = GfxAtomicGetWorldData(pAtomic);
    if (pData->m_pfnSavedSync && !pData->m_pfnSavedSync(a_pObject))
        return nullptr;
    if (pData->m_pWorld)
    {
        GfxWorldUntieAtomic(pAtomic);
        GfxWorldTieAtomic(pData->m_pWorld, pAtomic);
    }
    return pAtomic;
}

void GfxWorldTieAtomic(GfxWorld* a_pWorld, GfxAtomic* a_pAtomic)
{
    GfxWorldModule* pModule = GfxWorldModuleGet();
    if (!pModule || !a_pWorld)
        return;
    const GfxSphere* pSphere = GfxAtomicGetWorldBoundingSphere(a_pAtomic);
    const GfxVector3& c = pSphere->m_vCentre;
    const float r = pSphere->m_fRadius;
    const GfxBBox oBox{{c.x + r, c.y + r, c.z + r}, {c.x - r, c.y - r, c.z - r}};
    GfxWorldTieBox(a_pWorld, oBox, pModule->m_pAtomicTies, a_pAtomic, &a_pAtomic->m_oSectors, false);
}

// A plain loop that takes the next link first: removing a tie calls out to
// nothing (it unlinks the tie from its two lists and gives it back to its
// pool), so nothing can reach the list while it is walked.
void GfxWorldUntieAtomic(GfxAtomic* a_pAtomic)
{
    GfxLink* const pHead = &a_pAtomic->m_oSectors;
    for (GfxLink* pLink = pHead->m_pNext; pLink != pHead;)
    {
        GfxLink* const pNext = pLink->m_pNext;
        GfxWorldTieRemoveAtomic(GfxWorldTieOfObjectLink(pLink));
        pLink = pNext;
    }
}

GfxAtomic* GfxWorldAddAtomic(GfxAtomic* a_pAtomic, GfxWorld* a_pWorld)
{
    if (GfxWorldIsBeingDestroyed(a_pWorld))
        return nullptr; // refused: the atomic stays where it is
    // A callback of an atomic's teardown cannot put it into a world: the world
    // would keep a link to freed memory.
    if (a_pAtomic->m_oHead.m_oObject.m_uPrivateFlags & GfxAtomicPrivateTornDown)
        return nullptr; // refused
    GfxWorldMarkFrame(a_pAtomic->m_oHead.m_oObject.m_pParent);
    GfxAtomicWorldData* pData = GfxAtomicGetWorldData(a_pAtomic);
    pData->m_pWorld = a_pWorld;
    GfxWorldListLink(a_pWorld ? &a_pWorld->m_oAtomics : nullptr, &pData->m_oWorldLink);
    return a_pAtomic;
}

GfxAtomic* GfxWorldRemoveAtomic(GfxAtomic* a_pAtomic, GfxWorld* a_pWorld)
{
    if (GfxAtomicGetWorldData(a_pAtomic)->m_pWorld != a_pWorld)
        return a_pAtomic;
    // Out of the world's sectors before anything is called out: wherever the
    // callback below puts the atomic, it keeps no tie to this world.
    GfxWorldUntieAtomic(a_pAtomic);
    if (GfxResEntry* pInstance = a_pAtomic->m_pInstanceData)
    {
        // The atomic lets its instance data go before the entry's destroy
        // callback runs: a callback that destroys the atomic finds no data to
        // free a second time, and the arena writes nothing to it afterwards.
        a_pAtomic->m_pInstanceData = nullptr;
        if (pInstance->m_ppOwner == &a_pAtomic->m_pInstanceData)
            pInstance->m_ppOwner = nullptr;
        const oCLifeGuard oAtomic(a_pAtomic->m_oLife);
        const oCLifeAnchor oNoWorld; // taken out of no world: only the atomic's own life counts
        const oCLifeGuard oWorld(a_pWorld ? a_pWorld->m_oLife : oNoWorld);
        GfxResArenaFree(pInstance);
        if (!oAtomic.IsAlive())
            return nullptr;
        // The callback took the atomic out, moved it to another world or
        // destroyed the world (a world built in its storage since is another
        // one): the atomic is where the callback left it.
        if (!oWorld.IsAlive() || GfxAtomicGetWorldData(a_pAtomic)->m_pWorld != a_pWorld)
            return a_pAtomic;
        GfxWorldUntieAtomic(a_pAtomic); // a sync from the callback tied it again
    }
    GfxAtomicWorldData* pData = GfxAtomicGetWorldData(a_pAtomic);
    GfxWorldListUnlink(&pData->m_oWorldLink);
    pData->m_pWorld = nullptr;
    return a_pAtomic;
}

// --- Lights -----------------------------------------------------------------------------

void* GfxWorldLightDataConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto* pLight = static_cast<GfxLight*>(a_pObject);
    auto* pData = GfxWorldSlot<GfxLightWorldData>(a_pObject, a_iOffset);
    pData->m_pWorld = nullptr;
    pData->m_pfnSavedSync = pLight->m_oHead.m_pfnSync;
    pLight->m_oHead.m_pfnSync = &GfxWorldLightSync;
    return a_pObject;
}

void* GfxWorldLightDataDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto* pLight = static_cast<GfxLight*>(a_pObject);
    auto* pData = GfxWorldSlot<GfxLightWorldData>(a_pObject, a_iOffset);
    // A light destroyed in a world leaves its list too, so the world keeps no
    // link to freed memory.
    if (pData->m_pWorld)
        GfxWorldRemoveLight(pLight, pData->m_pWorld);
    GfxWorldUntieLight(pLight);
    pLight->m_oHead.m_pfnSync = pData->m_pfnSavedSync;
    return a_pObject;
}

void* GfxWorldLightDataCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t)
{
    if (GfxWorld* pWorld = GfxWorldSlot<GfxLightWorldData>(a_pSource, a_iOffset)->m_pWorld)
        GfxLightAddToWorld(pWorld, static_cast<GfxLight*>(a_pDest));
    return a_pDest;
}

void* GfxWorldLightSync(GfxFramedObject* a_pObject)
{
    auto* pLight = reinterpret_cast<GfxLight*>(a_pObject);
    GfxLightWorldData* pData = GfxLightGetWorldData(pLight);
    if (pData->m_pfnSavedSync && !pData->m_pfnSavedSync(a_pObject))
    {
        GfxErrorSetCode(E_GFX_NULLP);
        return pLight;
    }
    if (GfxLightIsLocal(pLight->m_oHead.m_oObject.m_uSubType) && pData->m_pWorld && GfxLightGetFrame(pLight))
    {
        GfxWorldUntieLight(pLight);
        GfxWorldTieLight(pData->m_pWorld, pLight);
    }
    return pLight;
}

void GfxWorldTieLight(GfxWorld* a_pWorld, GfxLight* a_pLight)
{
    GfxWorldModule* pModule = GfxWorldModuleGet();
    GfxFrame* pFrame = GfxLightGetFrame(a_pLight);
    if (!pModule || !a_pWorld || !pFrame)
        return;
    const GfxVector3 p = GfxFrameGetWorldMatrix(pFrame)->m_vPos;
    const float r = a_pLight->m_fRadius;
    const GfxBBox oBox{{p.x + r, p.y + r, p.z + r}, {p.x - r, p.y - r, p.z - r}};
    GfxWorldTieBox(a_pWorld, oBox, pModule->m_pLightTies, a_pLight, &a_pLight->m_oSectors, true);
}

// The same plain loop as GfxWorldUntieAtomic's.
void GfxWorldUntieLight(GfxLight* a_pLight)
{
    GfxLink* const pHead = &a_pLight->m_oSectors;
    for (GfxLink* pLink = pHead->m_pNext; pLink != pHead;)
    {
        GfxLink* const pNext = pLink->m_pNext;
        GfxWorldTieRemoveLight(GfxWorldTieOfObjectLink(pLink));
        pLink = pNext;
    }
}

GfxLight* GfxWorldAddLightCallback(GfxLight* a_pLight, GfxWorld* a_pWorld)
{
    return GfxLightAddToWorld(a_pWorld, a_pLight) ? a_pLight : nullptr;
}

GfxLight* GfxWorldRemoveLight(GfxLight* a_pLight, GfxWorld* a_pWorld)
{
    GfxLightWorldData* pData = GfxLightGetWorldData(a_pLight);
    if (pData->m_pWorld == a_pWorld && a_pWorld)
    {
        pData->m_pWorld = nullptr;
        GfxWorldUntieLight(a_pLight);
        a_pLight->m_oInWorld.Invalidate(); // walks of the world's lights under way pass it over
        if (a_pLight->m_oWorldLink.m_pNext)
        {
            GfxLinkRemove(&a_pLight->m_oWorldLink);
            a_pLight->m_oWorldLink = GfxLink{nullptr, nullptr};
        }
    }
    return a_pLight;
}

// --- Models -----------------------------------------------------------------------------

void* GfxWorldModelDataConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto* pData = GfxWorldSlot<GfxModelWorldData>(a_pObject, a_iOffset);
    pData->m_pWorld = nullptr;
    GfxWorldModule* pModule = GfxWorldModuleGet();
    pData->m_iStamp = pModule ? pModule->m_iEnumerationStamp : 0;
    return a_pObject;
}

void* GfxWorldModelDataDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    // A model destroyed in a world leaves it first, so the world keeps no
    // link to freed memory. A callback of its removal cannot put it into a
    // world again (the add refuses a model being destroyed) nor destroy it
    // (that does nothing); were the model to go all the same, nothing of it
    // is touched again.
    auto* const pModel = static_cast<GfxModel*>(a_pObject);
    GfxModelWorldData* const pData = GfxWorldSlot<GfxModelWorldData>(a_pObject, a_iOffset);
    if (GfxWorld* pWorld = pData->m_pWorld)
    {
        const oCLifeGuard oModel(pModel->m_oLife);
        (void)GfxModelRemoveFromWorld(pWorld, pModel); // a teardown goes on
        if (!oModel.IsAlive())
            return nullptr;
    }
    return a_pObject;
}

void* GfxWorldModelDataCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t)
{
    if (GfxWorld* pWorld = GfxWorldSlot<GfxModelWorldData>(a_pSource, a_iOffset)->m_pWorld)
        if (!GfxModelAddToWorld(pWorld, static_cast<GfxModel*>(a_pDest)))
            return nullptr; // the copy is gone: the copy fails
    return a_pDest;
}

// --- Cameras ----------------------------------------------------------------------------

void* GfxWorldCameraDataConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto* pCamera = static_cast<GfxCamera*>(a_pObject);
    auto* pData = GfxWorldSlot<GfxCameraWorldData>(a_pObject, a_iOffset);
    pData->m_ppSectors = nullptr;
    pData->m_iCapacity = 0;
    pData->m_iCount = 0;
    pData->m_pWorld = nullptr;
    pData->m_oWorldLink = GfxLink{nullptr, nullptr};
    pData->m_pfnSavedBeginUpdate = pCamera->m_pfnBeginUpdate;
    pData->m_pfnSavedEndUpdate = pCamera->m_pfnEndUpdate;
    pData->m_pfnSavedSync = pCamera->m_oHead.m_pfnSync;
    pCamera->m_pfnBeginUpdate = &GfxWorldCameraBeginUpdate;
    pCamera->m_pfnEndUpdate = &GfxWorldCameraEndUpdate;
    pCamera->m_oHead.m_pfnSync = &GfxWorldCameraSync;
    return a_pObject;
}

void* GfxWorldCameraDataDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto* pCamera = static_cast<GfxCamera*>(a_pObject);
    auto* pData = GfxWorldSlot<GfxCameraWorldData>(a_pObject, a_iOffset);
    // A destroyed camera leaves its world's list too.
    GfxWorldListUnlink(&pData->m_oWorldLink);
    pData->m_pWorld = nullptr;
    GfxCameraSectorListDeinit(pData);
    pCamera->m_pfnBeginUpdate = pData->m_pfnSavedBeginUpdate;
    pCamera->m_pfnEndUpdate = pData->m_pfnSavedEndUpdate;
    pCamera->m_oHead.m_pfnSync = pData->m_pfnSavedSync;
    return a_pObject;
}

void* GfxWorldCameraDataCopy(void* a_pDest, const void* a_pSource, std::int32_t a_iOffset, std::int32_t)
{
    auto* pCopy = static_cast<GfxCamera*>(a_pDest);
    auto* pData = GfxWorldSlot<GfxCameraWorldData>(a_pDest, a_iOffset);
    GfxCameraSectorListDeinit(pData);
    // The copy goes into its source's world, unless that world is being
    // destroyed (it takes no new member): then the copy is in no world.
    GfxWorld* pWorld = GfxWorldSlot<GfxCameraWorldData>(a_pSource, a_iOffset)->m_pWorld;
    if (pWorld && !GfxWorldIsBeingDestroyed(pWorld))
    {
        GfxWorldMarkFrame(pCopy->m_oHead.m_oObject.m_pParent);
        pData->m_pWorld = pWorld;
        GfxWorldListLink(&pWorld->m_oCameras, &pData->m_oWorldLink);
    }
    return a_pDest;
}

GfxCamera* GfxWorldCameraBeginUpdate(GfxCamera* a_pCamera)
{
    GfxCameraWorldData* pData = GfxCameraGetWorldData(a_pCamera);
    GfxWorldSetCurrent(pData->m_pWorld);
    GfxWorldSetRenderFrame(std::uint16_t(GfxWorldGetRenderFrame() + 1));
    return pData->m_pfnSavedBeginUpdate ? pData->m_pfnSavedBeginUpdate(a_pCamera) : a_pCamera;
}

GfxCamera* GfxWorldCameraEndUpdate(GfxCamera* a_pCamera)
{
    GfxCameraWorldData* pData = GfxCameraGetWorldData(a_pCamera);
    GfxWorldSetCurrent(nullptr);
    return pData->m_pfnSavedEndUpdate ? pData->m_pfnSavedEndUpdate(a_pCamera) : a_pCamera;
}

void* GfxWorldCameraSync(GfxFramedObject* a_pObject)
{
    auto* pCamera = reinterpret_cast<GfxCamera*>(a_pObject);
    GfxCameraWorldData* pData = GfxCameraGetWorldData(pCamera);
    if (pData->m_pfnSavedSync && !pData->m_pfnSavedSync(a_pObject))
        return nullptr;
    if (GfxWorld* pWorld = pData->m_pWorld)
    {
        GfxWorldCollectFrustumSectors(pWorld, pCamera);
        if (GfxStandardFn pfnHint = g_pGfxEngine->m_apfnStandard[22])
            pfnHint(nullptr, nullptr, pWorld->m_iRenderOrder == 1 ? 1 : 0);
    }
    return pCamera;
}

GfxCamera* GfxWorldAddCamera(GfxCamera* a_pCamera, GfxWorld* a_pWorld)
{
    if (GfxWorldIsBeingDestroyed(a_pWorld))
        return nullptr; // refused: the camera stays where it is
    GfxWorldMarkFrame(a_pCamera->m_oHead.m_oObject.m_pParent);
    GfxCameraWorldData* pData = GfxCameraGetWorldData(a_pCamera);
    pData->m_pWorld = a_pWorld;
    GfxWorldListLink(a_pWorld ? &a_pWorld->m_oCameras : nullptr, &pData->m_oWorldLink);
    return a_pCamera;
}

GfxCamera* GfxWorldRemoveCamera(GfxCamera* a_pCamera, GfxWorld* a_pWorld)
{
    GfxCameraWorldData* pData = GfxCameraGetWorldData(a_pCamera);
    if (pData->m_pWorld == a_pWorld)
    {
        GfxWorldListUnlink(&pData->m_oWorldLink);
        pData->m_pWorld = nullptr;
        pData->m_iCount = 0;
    }
    return a_pCamera;
}

int GfxCameraSectorListGrow(GfxCameraWorldData* a_pData)
{
    if (a_pData->m_iCapacity > (1 << 24))
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return 0;
    }
    const std::int32_t iCapacity = a_pData->m_iCapacity + 50;
    const std::size_t uBytes = sizeof(GfxWorldSector*) * std::size_t(iCapacity);
    auto** ppGrown = static_cast<GfxWorldSector**>(a_pData->m_ppSectors ? GfxRealloc(a_pData->m_ppSectors, uBytes, GfxCameraSectorsHint)
                                                                        : GfxMalloc(uBytes, GfxCameraSectorsHint));
    if (!ppGrown)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return 0;
    }
    a_pData->m_ppSectors = ppGrown;
    a_pData->m_iCapacity = iCapacity;
    return 1;
}

void GfxCameraSectorListDeinit(GfxCameraWorldData* a_pData)
{
    GfxFree(a_pData->m_ppSectors);
    a_pData->m_ppSectors = nullptr;
    a_pData->m_iCapacity = 0;
    a_pData->m_iCount = 0;
}

void GfxWorldCollectFrustumSectors(GfxWorld* a_pWorld, GfxCamera* a_pCamera)
{
    GfxCameraWorldData* pData = GfxCameraGetWorldData(a_pCamera);
    const GfxBBox& rFrustum = a_pCamera->m_oFrustumBox;
    GfxVector3 vPosition{0, 0, 0};
    if (GfxFrame* pFrame = GfxCameraGetFrame(a_pCamera))
        vPosition = GfxFrameGetWorldMatrix(pFrame)->m_vPos;
    const bool bFarFirst = a_pWorld->m_iRenderOrder == 2;
    std::int32_t iCount = 0;
    GfxSector* apStack[GfxSectorStackDepth];
    std::int32_t iTop = 0;
    GfxSector* pSector = a_pWorld->m_pRoot;
    while (pSector)
    {
        GfxSector* pNext = nullptr;
        if (pSector->m_iType >= 0)
        {
            auto* pPlane = reinterpret_cast<GfxPlaneSector*>(pSector);
            const std::int32_t a = GfxPlaneSectorAxis(pPlane);
            if (GfxVectorComponent(rFrustum.m_vLower, a) >= pPlane->m_fLeftValue)
                pNext = pPlane->m_pRight;
            else if (pPlane->m_fRightValue >= GfxVectorComponent(rFrustum.m_vUpper, a))
                pNext = pPlane->m_pLeft;
            else
            {
                const bool bAbove = GfxVectorComponent(vPosition, a) > pPlane->m_fValue;
                const bool bLeftFirst = bFarFirst ? bAbove : !bAbove;
                pNext = bLeftFirst ? pPlane->m_pLeft : pPlane->m_pRight;
                // A full stack drops the other side.
                if (iTop < GfxSectorStackDepth)
                    apStack[iTop++] = bLeftFirst ? pPlane->m_pRight : pPlane->m_pLeft;
            }
        }
        else if (pSector->m_iType == GfxSectorWorld)
        {
            auto* pWorldSector = reinterpret_cast<GfxWorldSector*>(pSector);
            const GfxBBox& rRegion = pWorldSector->m_oRegion;
            bool bInside = true;
            for (const GfxFrustumPlane& rPlane : a_pCamera->m_aPlanes)
            {
                const GfxVector3 vCorner{rPlane.m_auCorner[0] ? rRegion.m_vLower.x : rRegion.m_vUpper.x,
                                         rPlane.m_auCorner[1] ? rRegion.m_vLower.y : rRegion.m_vUpper.y,
                                         rPlane.m_auCorner[2] ? rRegion.m_vLower.z : rRegion.m_vUpper.z};
                const GfxVector3& n = rPlane.m_vNormal;
                if (n.x * vCorner.x + n.y * vCorner.y + n.z * vCorner.z - rPlane.m_fDistance > 0)
                {
                    bInside = false;
                    break;
                }
            }
            if (bInside)
            {
                if (iCount >= pData->m_iCapacity && !GfxCameraSectorListGrow(pData))
                    break; // the sectors found so far
                pData->m_ppSectors[iCount++] = pWorldSector;
            }
        }
        if (!pNext && iTop > 0)
            pNext = apStack[--iTop];
        pSector = pNext;
    }
    pData->m_iCount = iCount;
}
