#include "Legacy/Graphics/Extensions/GfxWorldMembership.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxGuardedWalk.h"
#include "Legacy/Graphics/Core/GfxPipeline.h"
#include "Legacy/Graphics/Core/GfxResArena.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxLight.h"
#include "Legacy/Graphics/World/GfxWorld.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"
#include "Legacy/Graphics/World/GfxWorldObjects.h"

#include <cstddef>
#include <vector>

namespace
{
constexpr std::uint32_t GfxWorldDefaultPipelineId = 2;
constexpr std::int32_t GfxWorldPipelineCurrentSlot = 0;
constexpr std::int32_t GfxWorldPipelineDefaultSlot = 6;

GfxAtomic* GfxAtomicOfModelLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxAtomic*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxAtomic, m_oModelLink));
}

GfxLight* GfxLightOfWorldLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxLight*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxLight, m_oWorldLink));
}

// The entry anchors of the walked lists' elements.
const oCLifeAnchor& GfxTieOfSectorLinked(GfxLink* a_pLink)
{
    return GfxWorldTieOfSectorLink(a_pLink)->m_oLinked;
}
const oCLifeAnchor& GfxTieOfObjectLinked(GfxLink* a_pLink)
{
    return GfxWorldTieOfObjectLink(a_pLink)->m_oLinked;
}
const oCLifeAnchor& GfxAtomicInModel(GfxLink* a_pLink)
{
    return GfxAtomicOfModelLink(a_pLink)->m_oInModel;
}

void GfxMemberMarkFrame(GfxObject* a_pFrame)
{
    if (a_pFrame)
        GfxFrameMarkDirty(reinterpret_cast<GfxFrame*>(a_pFrame));
}

// The world list a light belongs to: local lights (subtype bit 7) or global ones.
GfxLink* GfxMemberLightList(GfxWorld* a_pWorld, const GfxLight* a_pLight)
{
    return GfxLightIsLocal(a_pLight->m_oHead.m_oObject.m_uSubType) ? &a_pWorld->m_oLocalLights : &a_pWorld->m_oGlobalLights;
}

// Out of the world's list: the walks under way pass it over.
void GfxMemberUnlinkWorldLink(GfxLink* a_pLink, oCLifeAnchor& a_rInWorld)
{
    a_rInWorld.Invalidate();
    if (a_pLink->m_pNext)
    {
        GfxLinkRemove(a_pLink);
        *a_pLink = GfxLink{nullptr, nullptr};
    }
}

std::int32_t GfxMemberRaiseStamp()
{
    GfxWorldModule* pModule = GfxWorldModuleGet();
    return pModule ? ++pModule->m_iEnumerationStamp : 0;
}

bool GfxMemberSphereInside(const GfxCamera* a_pCamera, const GfxSphere* a_pSphere)
{
    for (const GfxFrustumPlane& rPlane : a_pCamera->m_aPlanes)
    {
        const GfxVector3& n = rPlane.m_vNormal;
        const GfxVector3& c = a_pSphere->m_vCentre;
        if (n.x * c.x + n.y * c.y + n.z * c.z - rPlane.m_fDistance > a_pSphere->m_fRadius)
            return false;
    }
    return true;
}

// Each visible atomic of the camera's sectors not yet visited by this walk
// (stamp c, as 16 bits): a_fnVisit(atomic) returns false to end the walk.
// The ties of every sector in view are held at the start, as one walk: an
// atomic tied meanwhile (to any of these sectors) waits for the next walk, one
// untied or destroyed is passed over (also all of them, when a visitor
// destroys the world and its sectors), and the camera's list of sectors,
// which a visitor may collect again or free with the camera, is not read
// again. A visitor that destroyed the camera ends the walk.
template <typename TVisit>
void GfxMemberWalkInView(GfxCamera* a_pCamera, TVisit a_fnVisit)
{
    const std::int32_t iStamp = GfxMemberRaiseStamp();
    const std::uint16_t uStamp = std::uint16_t(iStamp);
    const GfxCameraWorldData* pData = GfxCameraGetWorldData(a_pCamera);
    std::vector<GfxLink*> vHeld;
    for (std::int32_t i = 0; i < pData->m_iCount; ++i)
    {
        GfxWorldSector* pSector = pData->m_ppSectors[i];
        if (!pSector)
            break;
        for (GfxLink* pLink = pSector->m_oAtomicTies.m_pNext; pLink != &pSector->m_oAtomicTies; pLink = pLink->m_pNext)
            vHeld.push_back(pLink);
    }
    if (vHeld.empty())
        return;
    GfxLink** const ppEnd = vHeld.data() + vHeld.size();
    // Nothing of the camera is touched after the walk.
    static_cast<void>(GfxGuardedWalk(
        a_pCamera->m_oLife, vHeld.data(), [ppEnd](GfxLink** a_ppHeld) { return a_ppHeld + 1 != ppEnd ? a_ppHeld + 1 : nullptr; },
        [](GfxLink*& a_rpLink) -> const oCLifeAnchor& { return GfxTieOfSectorLinked(a_rpLink); },
        [&](GfxLink*& a_rpLink) {
            auto* pAtomic = static_cast<GfxAtomic*>(GfxWorldTieOfSectorLink(a_rpLink)->m_pObject);
            if (pAtomic->m_uRenderFrame == uStamp)
                return true;
            if (!GfxMemberSphereInside(a_pCamera, GfxAtomicGetWorldBoundingSphere(pAtomic)))
                return true;
            pAtomic->m_uRenderFrame = uStamp;
            return a_fnVisit(pAtomic, iStamp);
        }));
}

ZoVararaze*& GfxWorldPipelineWord(std::int32_t a_iSlot)
{
    return GfxPipelineModuleGet()->m_apStored[a_iSlot];
}

ZoVararaze* GfxWorldMakeDefaultPipeline(std::int32_t a_iKind)
{
    ZoVararaze* pPipeline = GfxPipelineCreate();
    if (!pPipeline)
        return nullptr;
    pPipeline->m_uPluginId = GfxWorldDefaultPipelineId;
    if (!GfxPipelineLock(pPipeline) || !GfxPipelineUnlock(pPipeline))
    {
        GfxPipelineDestroy(pPipeline);
        return nullptr;
    }
    GfxWorldPipelineWord(GfxWorldPipelineDefaultSlot + a_iKind) = pPipeline;
    GfxWorldPipelineWord(GfxWorldPipelineCurrentSlot + a_iKind) = pPipeline;
    return pPipeline;
}

void GfxWorldDropDefaultPipeline(std::int32_t a_iKind)
{
    if (!GfxPipelineModuleGet())
        return;
    ZoVararaze*& rDefault = GfxWorldPipelineWord(GfxWorldPipelineDefaultSlot + a_iKind);
    GfxWorldPipelineWord(GfxWorldPipelineCurrentSlot + a_iKind) = rDefault;
    if (rDefault)
        GfxPipelineDestroy(rDefault);
    rDefault = nullptr;
    GfxWorldPipelineWord(GfxWorldPipelineCurrentSlot + a_iKind) = nullptr;
}

ZoVararaze* GfxWorldResetPipeline(std::int32_t a_iKind)
{
    if (!GfxPipelineModuleGet())
        return nullptr;
    ZoVararaze* pDefault = GfxWorldPipelineWord(GfxWorldPipelineDefaultSlot + a_iKind);
    GfxWorldPipelineWord(GfxWorldPipelineCurrentSlot + a_iKind) = pDefault;
    return pDefault;
}
} // namespace

// --- Lights -------------------------------------------------------------------------------

GfxWorld* GfxLightAddToWorld(GfxWorld* a_pWorld, GfxLight* a_pLight)
{
    if (GfxWorldIsBeingDestroyed(a_pWorld))
        return nullptr; // refused: the light stays where it is
    GfxLightWorldData* pData = GfxLightGetWorldData(a_pLight);
    // A light in another world (or twice in this one) leaves its list first.
    if (pData->m_pWorld)
        GfxWorldRemoveLight(a_pLight, pData->m_pWorld);
    pData->m_pWorld = a_pWorld;
    if (GfxLightIsLocal(a_pLight->m_oHead.m_oObject.m_uSubType))
        GfxMemberMarkFrame(a_pLight->m_oHead.m_oObject.m_pParent);
    // Linked again, it is another entry: walks under way pass it over.
    a_pLight->m_oInWorld.Invalidate();
    GfxLinkAddFront(GfxMemberLightList(a_pWorld, a_pLight), &a_pLight->m_oWorldLink);
    return a_pWorld;
}

GfxWorld* GfxLightRemoveFromWorld(GfxWorld* a_pWorld, GfxLight* a_pLight)
{
    GfxLightGetWorldData(a_pLight)->m_pWorld = nullptr;
    GfxWorldUntieLight(a_pLight);
    GfxMemberUnlinkWorldLink(&a_pLight->m_oWorldLink, a_pLight->m_oInWorld);
    return a_pWorld;
}

GfxWorld* GfxLightGetWorld(const GfxLight* a_pLight)
{
    return GfxLightGetWorldData(a_pLight)->m_pWorld;
}

// --- Atomics ------------------------------------------------------------------------------

GfxWorld* GfxAtomicAddToWorld(GfxWorld* a_pWorld, GfxAtomic* a_pAtomic)
{
    return GfxWorldAddAtomic(a_pAtomic, a_pWorld) ? a_pWorld : nullptr;
}

GfxWorld* GfxAtomicRemoveFromWorld(GfxWorld* a_pWorld, GfxAtomic* a_pAtomic)
{
    // Only from the world named: an atomic that a callback moved to another
    // world stays there.
    const oCLifeAnchor oNoWorld;
    const oCLifeGuard oWorld(a_pWorld ? a_pWorld->m_oLife : oNoWorld);
    if (!GfxWorldRemoveAtomic(a_pAtomic, a_pWorld))
        return nullptr; // its instance data's destroy callback destroyed it
    if (!oWorld.IsAlive())
        return nullptr; // that callback destroyed the world
    return a_pWorld;
}

GfxWorld* GfxAtomicGetWorld(const GfxAtomic* a_pAtomic)
{
    return GfxAtomicGetWorldData(a_pAtomic)->m_pWorld;
}

// --- Models -------------------------------------------------------------------------------

GfxWorld* GfxModelAddToWorld(GfxWorld* a_pWorld, GfxModel* a_pModel)
{
    if (GfxWorldIsBeingDestroyed(a_pWorld))
        return nullptr; // refused: the model stays where it is
    // A callback of a model's teardown cannot put it into a world: the world
    // would keep a link to freed memory.
    if (a_pModel->m_oObject.m_uPrivateFlags & GfxModelPrivateTornDown)
        return nullptr; // refused
    GfxModelWorldData* pData = GfxModelGetWorldData(a_pModel);
    // A model already in a world leaves it first, so it sits in one list
    // (gone if a destroy callback of its atomics' data destroyed it; the add
    // stops too when such a callback destroyed either world).
    if (pData->m_pWorld)
    {
        const oCLifeGuard oWorld(a_pWorld->m_oLife);
        if (!GfxModelRemoveFromWorld(pData->m_pWorld, a_pModel) || !oWorld.IsAlive())
            return nullptr;
        // Such a callback put the model into a world again: it stays there.
        if (pData->m_pWorld)
            return pData->m_pWorld == a_pWorld ? a_pWorld : nullptr;
    }
    // Linked again, it is another entry: walks under way pass it over.
    a_pModel->m_oInWorld.Invalidate();
    GfxLinkAddFront(&a_pWorld->m_oModels, &a_pModel->m_oWorldLink);
    ++a_pWorld->m_iModelCount;
    pData->m_pWorld = a_pWorld;
    // Adding an atomic calls out to nothing (it marks the atomic's frame
    // dirty), yet the walk is the model's guarded one: were the model to go,
    // nothing of it is touched again.
    if (GfxWorldLinkWalkOwned(a_pModel->m_oLife, &a_pModel->m_oAtomics, &GfxAtomicInModel, [a_pWorld](GfxLink* a_pLink) {
            GfxWorldAddAtomic(GfxAtomicOfModelLink(a_pLink), a_pWorld);
            return true;
        }) == GfxWorldWalkEnd::OwnerGone)
        return nullptr;
    // The world's own callbacks never destroy the model; were one to, nothing
    // of it is touched again.
    if (!GfxModelForAllLights(
            a_pModel,
            [](GfxLight* a_pLight, void* a_pWorldData) { return GfxWorldAddLightCallback(a_pLight, static_cast<GfxWorld*>(a_pWorldData)); },
            a_pWorld)
        || !GfxModelForAllCameras(
            a_pModel,
            [](GfxCamera* a_pCamera, void* a_pWorldData) { return GfxWorldAddCamera(a_pCamera, static_cast<GfxWorld*>(a_pWorldData)); },
            a_pWorld))
        return nullptr;
    if (GfxFrame* pFrame = GfxModelGetFrame(a_pModel))
    {
        GfxMatrixUpdateFlags(&pFrame->m_oModel);
        GfxFrameMarkDirty(pFrame);
    }
    GfxWorldModule* pModule = GfxWorldModuleGet();
    pData->m_iStamp = pModule ? pModule->m_iEnumerationStamp : 0;
    return a_pWorld;
}

GfxWorld* GfxModelRemoveFromWorld(GfxWorld* a_pWorld, GfxModel* a_pModel)
{
    GfxModelWorldData* pData = GfxModelGetWorldData(a_pModel);
    GfxWorld* pWorld = pData->m_pWorld;
    if (!pWorld)
    {
        const GfxError oError{GfxWorldPluginId, GfxErrModelInNoWorld};
        GfxErrorSet(&oError);
        return nullptr;
    }
    // In no world from here on: a model destroyed during its removal is not
    // taken out a second time by its destruction.
    pData->m_pWorld = nullptr;
    --pWorld->m_iModelCount;
    if (pWorld->m_pCurrentModelLink == &a_pModel->m_oWorldLink)
        pWorld->m_pCurrentModelLink = a_pModel->m_oWorldLink.m_pNext;
    GfxMemberUnlinkWorldLink(&a_pModel->m_oWorldLink, a_pModel->m_oInWorld);
    // Taking an atomic out frees its instance data, whose resource entry may
    // hold a destroy callback: the model's guarded walk. An atomic the
    // callback destroyed is gone from the model's list too; the walk goes on.
    // A callback that destroyed the world ends it: the world's destruction
    // took the model's other members out. A callback that put the model into
    // a world again (this one or another) linked it anew, which ends the
    // guard on its place: that add stands, with all the model's members, so
    // the walk puts the atomic whose removal ran into it too and ends.
    const oCLifeGuard oWorld(pWorld->m_oLife);
    const oCLifeGuard oOut(a_pModel->m_oInWorld);
    if (GfxWorldLinkWalkOwned(a_pModel->m_oLife, &a_pModel->m_oAtomics, &GfxAtomicInModel,
                              [a_pModel, pData, pWorld, &oWorld, &oOut](GfxLink* a_pLink) {
                                  GfxAtomic* const pAtomic = GfxAtomicOfModelLink(a_pLink);
                                  const oCLifeGuard oAtomic(pAtomic->m_oLife);
                                  const oCLifeGuard oModel(a_pModel->m_oLife);
                                  static_cast<void>(GfxAtomicRemoveFromWorld(pWorld, pAtomic)); // gone or not, the guards tell
                                  if (oOut.IsAlive())
                                      return oWorld.IsAlive();
                                  if (oModel.IsAlive() && oAtomic.IsAlive() && pAtomic->m_pModel == a_pModel && pData->m_pWorld
                                      && !GfxAtomicGetWorld(pAtomic))
                                      static_cast<void>(GfxWorldAddAtomic(pAtomic, pData->m_pWorld)); // no call out
                                  return false;
                              })
        == GfxWorldWalkEnd::OwnerGone)
        return nullptr;
    if (!oWorld.IsAlive())
        return nullptr;
    if (!oOut.IsAlive())
        return a_pWorld ? a_pWorld : pWorld; // the model is where the callback put it
    if (!GfxModelForAllLights(
            a_pModel, [](GfxLight* a_pLight, void* a_pWorldData) { return GfxWorldRemoveLight(a_pLight, static_cast<GfxWorld*>(a_pWorldData)); },
            pWorld)
        || !GfxModelForAllCameras(
            a_pModel,
            [](GfxCamera* a_pCamera, void* a_pWorldData) { return GfxWorldRemoveCamera(a_pCamera, static_cast<GfxWorld*>(a_pWorldData)); },
            pWorld))
        return nullptr;
    return a_pWorld ? a_pWorld : pWorld;
}

GfxWorld* GfxModelGetWorld(const GfxModel* a_pModel)
{
    return GfxModelGetWorldData(a_pModel)->m_pWorld;
}

// --- Cameras ------------------------------------------------------------------------------

GfxWorld* GfxCameraAddToWorld(GfxWorld* a_pWorld, GfxCamera* a_pCamera)
{
    return GfxWorldAddCamera(a_pCamera, a_pWorld) ? a_pWorld : nullptr;
}

GfxWorld* GfxCameraRemoveFromWorld(GfxWorld* a_pWorld, GfxCamera* a_pCamera)
{
    GfxCameraWorldData* pData = GfxCameraGetWorldData(a_pCamera);
    if (!pData->m_pWorld)
        return nullptr;
    GfxWorldRemoveCamera(a_pCamera, pData->m_pWorld);
    return a_pWorld;
}

GfxWorld* GfxCameraGetWorld(const GfxCamera* a_pCamera)
{
    return GfxCameraGetWorldData(a_pCamera)->m_pWorld;
}

// --- Walks --------------------------------------------------------------------------------

GfxLight* GfxLightForAllSectors(GfxLight* a_pLight, GfxMemberSectorCallback a_pfnCallback, void* a_pData)
{
    if (GfxLightIsLocal(a_pLight->m_oHead.m_oObject.m_uSubType))
        // Nothing of the light is touched after the walk.
        static_cast<void>(GfxWorldLinkWalkOwned(a_pLight->m_oLife, &a_pLight->m_oSectors, &GfxTieOfObjectLinked, [&](GfxLink* a_pLink) {
            return a_pfnCallback(GfxWorldTieOfObjectLink(a_pLink)->m_pSector, a_pData) != nullptr;
        }));
    else if (GfxWorld* pWorld = GfxLightGetWorld(a_pLight))
        GfxWorldForAllWorldSectors(pWorld, a_pfnCallback, a_pData);
    return a_pLight;
}

GfxWorldSector* GfxWorldSectorForAllAffectingLights(GfxWorldSector* a_pSector, GfxMemberLightCallback a_pfnCallback, void* a_pData)
{
    // The sector's light ties, then the world's global lights, as one walk:
    // both lists are held at the start (a light tied or linked meanwhile
    // waits). The world goes only with its sectors, whose contents are
    // released first, so the sector's life ends the walk for both.
    struct SAffecting
    {
        GfxLink* m_pLink;
        bool m_bGlobal; // a global light's world link, else a tie's sector link
    };
    std::vector<SAffecting> vHeld;
    for (GfxLink* pLink = a_pSector->m_oLightTies.m_pNext; pLink != &a_pSector->m_oLightTies; pLink = pLink->m_pNext)
        vHeld.push_back({pLink, false});
    if (GfxWorld* pWorld = GfxWorldSectorGetWorld(a_pSector))
        for (GfxLink* pLink = pWorld->m_oGlobalLights.m_pNext; pLink != &pWorld->m_oGlobalLights; pLink = pLink->m_pNext)
            vHeld.push_back({pLink, true});
    if (vHeld.empty())
        return a_pSector;
    SAffecting* const pEnd = vHeld.data() + vHeld.size();
    // Nothing of the sector is touched after the walk.
    static_cast<void>(GfxGuardedWalk(
        a_pSector->m_oLife, vHeld.data(), [pEnd](SAffecting* a_pHeld) { return a_pHeld + 1 != pEnd ? a_pHeld + 1 : nullptr; },
        [](SAffecting& a_rHeld) -> const oCLifeAnchor& {
            return a_rHeld.m_bGlobal ? GfxLightOfWorldLink(a_rHeld.m_pLink)->m_oInWorld : GfxTieOfSectorLinked(a_rHeld.m_pLink);
        },
        [&](SAffecting& a_rHeld) {
            GfxLight* pLight = a_rHeld.m_bGlobal ? GfxLightOfWorldLink(a_rHeld.m_pLink)
                                                 : static_cast<GfxLight*>(GfxWorldTieOfSectorLink(a_rHeld.m_pLink)->m_pObject);
            return a_pfnCallback(pLight, a_pData) != nullptr;
        }));
    return a_pSector;
}

GfxWorldSector* GfxWorldSectorForAllAtomics(GfxWorldSector* a_pSector, GfxMemberAtomicCallback a_pfnCallback, void* a_pData)
{
    // Nothing of the sector is touched after the walk.
    static_cast<void>(GfxWorldLinkWalkOwned(a_pSector->m_oLife, &a_pSector->m_oAtomicTies, &GfxTieOfSectorLinked, [&](GfxLink* a_pLink) {
        return a_pfnCallback(static_cast<GfxAtomic*>(GfxWorldTieOfSectorLink(a_pLink)->m_pObject), a_pData) != nullptr;
    }));
    return a_pSector;
}

GfxAtomic* GfxAtomicForAllWorldSectors(GfxAtomic* a_pAtomic, GfxMemberSectorCallback a_pfnCallback, void* a_pData)
{
    // Nothing of the atomic is touched after the walk.
    static_cast<void>(GfxWorldLinkWalkOwned(a_pAtomic->m_oLife, &a_pAtomic->m_oSectors, &GfxTieOfObjectLinked, [&](GfxLink* a_pLink) {
        return a_pfnCallback(GfxWorldTieOfObjectLink(a_pLink)->m_pSector, a_pData) != nullptr;
    }));
    return a_pAtomic;
}

GfxCamera* GfxCameraForAllAtomicsInView(GfxCamera* a_pCamera, GfxMemberAtomicCallback a_pfnCallback, void* a_pData)
{
    GfxMemberWalkInView(a_pCamera, [&](GfxAtomic* a_pAtomic, std::int32_t) { return a_pfnCallback(a_pAtomic, a_pData) != nullptr; });
    return a_pCamera;
}

GfxCamera* GfxCameraForAllModelsInView(GfxCamera* a_pCamera, void*)
{
    GfxMemberWalkInView(a_pCamera, [](GfxAtomic* a_pAtomic, std::int32_t a_iStamp) {
        GfxModel* pModel = a_pAtomic->m_pModel;
        if (!pModel)
            return true;
        GfxModelWorldData* pData = GfxModelGetWorldData(pModel);
        if (pData->m_iStamp == a_iStamp)
            return true;
        pData->m_iStamp = a_iStamp;
        return !pModel->m_pfnCallback || pModel->m_pfnCallback(pModel) != nullptr;
    });
    return a_pCamera;
}

GfxCamera* GfxCameraRenderSectors(GfxCamera* a_pCamera)
{
    GfxCameraWorldData* pData = GfxCameraGetWorldData(a_pCamera);
    GfxWorld* pWorld = GfxWorldGetCurrent();
    for (std::int32_t i = 0; i < pData->m_iCount; ++i)
    {
        GfxWorldSector* pSector = pData->m_ppSectors[i];
        if (!pSector)
            break;
        if (pWorld && pWorld->m_pfnRender && pWorld->m_pfnRender(pSector))
            GfxWorldSectorRenderAtomics(pSector);
    }
    return a_pCamera;
}

// --- Default pipelines --------------------------------------------------------------------

int GfxWorldPipelinesOpen()
{
    if (!GfxPipelineModuleGet())
        return 0;
    for (std::int32_t i = 0; i < 9; ++i)
        GfxWorldPipelineWord(i) = nullptr;
    if (!GfxWorldMakeDefaultPipeline(GfxWorldPipelineMaterial) || !GfxWorldMakeDefaultPipeline(GfxWorldPipelineAtomic)
        || !GfxWorldMakeDefaultPipeline(GfxWorldPipelineSector))
    {
        GfxWorldPipelinesClose();
        return 0;
    }
    return 1;
}

void GfxWorldPipelinesClose()
{
    GfxWorldDropDefaultPipeline(GfxWorldPipelineAtomic);
    GfxWorldDropDefaultPipeline(GfxWorldPipelineSector);
    GfxWorldDropDefaultPipeline(GfxWorldPipelineMaterial);
}

ZoVararaze* GfxWorldGetCurrentPipeline(std::int32_t a_iKind)
{
    return GfxPipelineModuleGet() ? GfxWorldPipelineWord(GfxWorldPipelineCurrentSlot + a_iKind) : nullptr;
}
ZoVararaze* GfxWorldGetDefaultPipeline(std::int32_t a_iKind)
{
    return GfxPipelineModuleGet() ? GfxWorldPipelineWord(GfxWorldPipelineDefaultSlot + a_iKind) : nullptr;
}
ZoVararaze* GfxWorldResetAtomicPipeline()
{
    return GfxWorldResetPipeline(GfxWorldPipelineAtomic);
}
ZoVararaze* GfxWorldResetSectorPipeline()
{
    return GfxWorldResetPipeline(GfxWorldPipelineSector);
}
ZoVararaze* GfxWorldResetMaterialPipeline()
{
    return GfxWorldResetPipeline(GfxWorldPipelineMaterial);
}
ZoVararaze* GfxWorldCreateAtomicPipeline()
{
    return GfxPipelineModuleGet() ? GfxWorldMakeDefaultPipeline(GfxWorldPipelineAtomic) : nullptr;
}
ZoVararaze* GfxWorldCreateSectorPipeline()
{
    return GfxPipelineModuleGet() ? GfxWorldMakeDefaultPipeline(GfxWorldPipelineSector) : nullptr;
}
ZoVararaze* GfxWorldCreateMaterialPipeline()
{
    return GfxPipelineModuleGet() ? GfxWorldMakeDefaultPipeline(GfxWorldPipelineMaterial) : nullptr;
}
void GfxWorldDestroyAtomicPipeline()
{
    GfxWorldDropDefaultPipeline(GfxWorldPipelineAtomic);
}
void GfxWorldDestroySectorPipeline()
{
    GfxWorldDropDefaultPipeline(GfxWorldPipelineSector);
}
void GfxWorldDestroyMaterialPipeline()
{
    GfxWorldDropDefaultPipeline(GfxWorldPipelineMaterial);
}
