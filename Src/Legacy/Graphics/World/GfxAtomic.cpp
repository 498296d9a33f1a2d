#include "Legacy/Graphics/World/GfxAtomic.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Core/GfxGuardedWalk.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Legacy/Graphics/Core/GfxResArena.h"
#include "Legacy/Graphics/Core/GfxStream.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxLight.h"
#include "Legacy/Graphics/World/GfxMaterial.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

GfxPluginRegistry g_oGfxAtomicRegistry = GfxPluginRegistryOfSize(sizeof(GfxAtomic));
GfxPluginRegistry g_oGfxModelRegistry = GfxPluginRegistryOfSize(sizeof(GfxModel));

namespace
{
struct SGfxAtomicModule
{
    GfxFreeList* m_pAtomics;
    GfxFreeList* m_pModels;
};

std::int32_t s_iGfxAtomicOffset = -1;
std::int32_t s_iGfxAtomicOpenCount = 0;
std::int32_t s_iGfxLightModelLink = -1;
std::int32_t s_iGfxCameraModelLink = -1;
std::uint32_t s_auGfxAtomicPending[2] = {0, 0};

SGfxAtomicModule* GfxAtomicModuleData()
{
    return s_iGfxAtomicOpenCount > 0 ? GfxEngineSlot<SGfxAtomicModule>(s_iGfxAtomicOffset) : nullptr;
}


GfxAtomic* GfxAtomicOfLink(GfxLink* a_pLink)
{
    return reinterpret_cast<GfxAtomic*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxAtomic, m_oModelLink));
}

GfxModelLink* GfxLightLink(const GfxLight* a_pLight)
{
    return reinterpret_cast<GfxModelLink*>(reinterpret_cast<unsigned char*>(const_cast<GfxLight*>(a_pLight)) + s_iGfxLightModelLink);
}
GfxModelLink* GfxCameraLink(const GfxCamera* a_pCamera)
{
    return reinterpret_cast<GfxModelLink*>(reinterpret_cast<unsigned char*>(const_cast<GfxCamera*>(a_pCamera)) + s_iGfxCameraModelLink);
}
// A light's or camera's model link taken from its model: null when it is not
// a_pModel's.
GfxModel* GfxModelUnlink(GfxModel* a_pModel, GfxModelLink* a_pLink)
{
    if (a_pLink->m_pModel != a_pModel)
        return nullptr;
    a_pLink->m_oInModel.Invalidate();
    GfxLinkRemove(&a_pLink->m_oLink);
    a_pLink->m_pModel = nullptr;
    return a_pModel;
}
// The link put at the front of a_pModel's list a_pHead, taken first from the
// model it was on. Null, nothing changed, for a link already destructed.
GfxModel* GfxModelLinkFront(GfxModel* a_pModel, GfxModelLink* a_pLink, GfxLink* a_pHead)
{
    if (a_pLink->m_bDestructed)
        return nullptr; // its member is being destroyed: the model would name it once freed
    if (a_pLink->m_pModel)
        GfxModelUnlink(a_pLink->m_pModel, a_pLink);
    a_pLink->m_pModel = a_pModel;
    GfxLinkAddFront(a_pHead, &a_pLink->m_oLink);
    return a_pModel;
}
// The member whose model link is a_pLink, in a slot at a_iOffset.
template <typename T>
T* GfxMemberOfLink(GfxLink* a_pLink, std::int32_t a_iOffset)
{
    return reinterpret_cast<T*>(reinterpret_cast<unsigned char*>(a_pLink) - offsetof(GfxModelLink, m_oLink) - a_iOffset);
}

void* GfxAtomicSyncHook(GfxFramedObject* a_pObject)
{
    auto* pAtomic = reinterpret_cast<GfxAtomic*>(a_pObject);
    if (pAtomic->m_oInterpolator.m_iFlags & GfxInterpolatorSphere)
        GfxInterpolateKeys(pAtomic);
    GfxAtomicMarkWorldSphere(pAtomic);
    return a_pObject;
}

GfxAtomic* GfxAtomicDefaultRender(GfxAtomic*)
{
    return nullptr;
}

GfxModel* GfxModelDefaultCallback(GfxModel* a_pModel)
{
    return a_pModel;
}

void* GfxModelLinkConstruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto* pLink = reinterpret_cast<GfxModelLink*>(static_cast<unsigned char*>(a_pObject) + a_iOffset);
    pLink->m_pModel = nullptr;
    GfxLinkInit(&pLink->m_oLink);
    new (&pLink->m_oInModel) oCLifeAnchor;
    pLink->m_bDestructed = false;
    return a_pObject;
}
// A member destroyed while on a model leaves it (its link would dangle), and
// the slot destructors run after this one cannot put it on one again.
void* GfxModelLinkDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t)
{
    auto* pLink = reinterpret_cast<GfxModelLink*>(static_cast<unsigned char*>(a_pObject) + a_iOffset);
    pLink->m_bDestructed = true;
    if (pLink->m_pModel)
        GfxModelUnlink(pLink->m_pModel, pLink);
    pLink->m_oInModel.Invalidate();
    return a_pObject;
}

GfxStream* GfxAtomicPipelineRead(GfxStream* a_pStream, std::int32_t a_iLength, void*, std::int32_t, std::int32_t)
{
    return GfxPipelineExtensionRead(a_pStream, a_iLength, s_auGfxAtomicPending);
}
GfxStream* GfxAtomicPipelineWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    return GfxPipelineExtensionWrite(a_pStream, static_cast<GfxAtomic*>(a_pObject)->m_pPipeline);
}
std::int32_t GfxAtomicPipelineSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    return GfxPipelineExtensionSize(static_cast<const GfxAtomic*>(a_pObject)->m_pPipeline);
}

// A struct chunk of an accepted version read into a zeroed record of
// a_uSize bytes: at most that many, the rest skipped.
bool GfxAtomicReadStruct(GfxStream* a_pStream, void* a_pOut, std::uint32_t a_uSize)
{
    if (GfxStreamReadStructChunk(a_pStream, a_pOut, a_uSize, nullptr))
        return true;
    GfxErrorSetCode(E_GFX_READ); // kept only when no error is pending
    return false;
}

bool GfxAtomicFindChunk(GfxStream* a_pStream, std::uint32_t a_uType)
{
    std::uint32_t uVersion = 0;
    if (!GfxStreamFindChunk(a_pStream, a_uType, nullptr, &uVersion))
    {
        GfxErrorSetCode(E_GFX_READ);
        return false;
    }
    if (!GfxChunkVersionAccepted(uVersion))
    {
        GfxErrorSetCode(E_GFX_BADVERSION);
        return false;
    }
    return true;
}

// Destroys every hierarchy the frames of a list belong to (roots only).
void GfxAtomicDiscardFrames(GfxFrameList* a_pList)
{
    std::vector<GfxFrame*> vRoots;
    for (std::int32_t i = 0; i < a_pList->m_iCount; ++i)
        if (!a_pList->m_ppFrames[i]->m_oObject.m_pParent)
            vRoots.push_back(a_pList->m_ppFrames[i]);
    for (GfxFrame* pRoot : vRoots)
        GfxFrameDestroyHierarchy(pRoot);
    GfxFrameListDeinit(a_pList);
}
} // namespace

// --- Atomics ------------------------------------------------------------------------

GfxAtomic* GfxAtomicCreate()
{
    SGfxAtomicModule* pModule = GfxAtomicModuleData();
    if (!pModule)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    auto* pAtomic = static_cast<GfxAtomic*>(GfxFreeListAlloc(pModule->m_pAtomics, 0x30014));
    if (!pAtomic)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    std::memset(static_cast<void*>(pAtomic), 0, std::size_t(g_oGfxAtomicRegistry.m_iSize));
    pAtomic->m_oHead.m_oObject = GfxObject{GfxObjectTypeAtomic, 0, 0x05, GfxAtomicPrivateWorldSphere, nullptr};
    GfxLinkInit(&pAtomic->m_oHead.m_oLink);
    pAtomic->m_oHead.m_pfnSync = &GfxAtomicSyncHook;
    GfxLinkInit(&pAtomic->m_oModelLink);
    pAtomic->m_pfnRender = &GfxAtomicDefaultRender;
    pAtomic->m_oInterpolator = GfxAtomicInterpolator{GfxInterpolatorInstance | GfxInterpolatorSphere, 0, 0, 1.0f, 1.0f, 0.0f};
    GfxLinkInit(&pAtomic->m_oSectors);
    new (&pAtomic->m_oLife) oCLifeAnchor;
    if (!GfxRegistryConstruct(&g_oGfxAtomicRegistry, pAtomic))
    {
        GfxFreeListFree(pModule->m_pAtomics, pAtomic);
        return nullptr;
    }
    GfxBoundsChanged();
    return pAtomic;
}

int GfxAtomicDestroy(GfxAtomic* a_pAtomic)
{
    // Destroyed again by a callback of its teardown: the destruction under
    // way frees it once.
    if (!a_pAtomic || (a_pAtomic->m_oHead.m_oObject.m_uPrivateFlags & GfxAtomicPrivateTornDown))
        return 0;
    // The instance data goes first: its destroy callback may destroy the
    // atomic (which then finds no data), and that destruction did the rest.
    if (GfxResEntry* pInstance = a_pAtomic->m_pInstanceData)
    {
        const oCLifeGuard oAtomic(a_pAtomic->m_oLife);
        GfxResArenaFree(pInstance);
        if (!oAtomic.IsAlive())
            return 1;
    }
    a_pAtomic->m_oHead.m_oObject.m_uPrivateFlags |= GfxAtomicPrivateTornDown;
    a_pAtomic->m_oLife.Invalidate(); // walks of its sectors under way end at once
    GfxRegistryDestruct(&g_oGfxAtomicRegistry, a_pAtomic);
    // The atomic lets its geometry go before the drop, whose instance data
    // callback then sees it naming none.
    VoRovorive* const pGeometry = a_pAtomic->m_pGeometry;
    a_pAtomic->m_pGeometry = nullptr;
    GfxGeometryDestroy(pGeometry);
    // Instance data given to the atomic meanwhile (by a callback of the first
    // free, a plugin's destructor or the geometry's drop) goes with it. Data a
    // callback of that free gives again is left to the arena with no owner
    // (evicted in its turn), so a callback that always gives cannot spin.
    if (GfxResEntry* pGiven = a_pAtomic->m_pInstanceData)
    {
        GfxResArenaFree(pGiven);
        if (GfxResEntry* pGivenAgain = a_pAtomic->m_pInstanceData)
        {
            pGivenAgain->m_ppOwner = nullptr;
            a_pAtomic->m_pInstanceData = nullptr;
        }
    }
    GfxObjectUnlinkFromFrame(&a_pAtomic->m_oHead);
    a_pAtomic->m_oInModel.Invalidate();
    if (a_pAtomic->m_pModel)
        GfxLinkRemove(&a_pAtomic->m_oModelLink);
    if (SGfxAtomicModule* pModule = GfxAtomicModuleData())
        GfxFreeListFree(pModule->m_pAtomics, a_pAtomic);
    return 1;
}

GfxAtomic* GfxAtomicSetFrame(GfxAtomic* a_pAtomic, GfxFrame* a_pFrame)
{
    GfxObjectSetFrame(&a_pAtomic->m_oHead, a_pFrame);
    GfxAtomicMarkWorldSphere(a_pAtomic);
    return a_pAtomic;
}

GfxFrame* GfxAtomicGetFrame(const GfxAtomic* a_pAtomic)
{
    return reinterpret_cast<GfxFrame*>(a_pAtomic->m_oHead.m_oObject.m_pParent);
}

GfxAtomic* GfxAtomicSetGeometry(GfxAtomic* a_pAtomic, VoRovorive* a_pGeometry)
{
    if (a_pAtomic->m_oHead.m_oObject.m_uPrivateFlags & GfxAtomicPrivateTornDown)
        return nullptr; // refused: a reference taken now would outlive the atomic
    if (a_pAtomic->m_pGeometry == a_pGeometry)
        return a_pAtomic;
    if (a_pGeometry && !GfxGeometryAddRef(a_pGeometry))
        return nullptr;
    // The atomic names the new geometry before the old one is dropped: the
    // old one's instance data callback sees the atomic as it will be, and a
    // geometry that callback sets on the atomic is the one it keeps.
    VoRovorive* const pOld = a_pAtomic->m_pGeometry;
    a_pAtomic->m_pGeometry = a_pGeometry;
    if (a_pGeometry && a_pGeometry->m_iMorphTargetCount > 0)
        a_pAtomic->m_oBoundingSphere = a_pGeometry->m_pMorphTargets[0].m_oSphere;
    if (pOld)
    {
        const oCLifeGuard oAtomic(a_pAtomic->m_oLife);
        GfxGeometryDestroy(pOld);
        if (!oAtomic.IsAlive())
            return nullptr; // that callback destroyed the atomic
    }
    GfxBoundsChanged();
    return a_pAtomic;
}

GfxAtomic* GfxAtomicClone(GfxAtomic* a_pAtomic)
{
    GfxAtomic* pClone = GfxAtomicCreate();
    if (!pClone)
        return nullptr;
    const GfxObject& rSource = a_pAtomic->m_oHead.m_oObject;
    pClone->m_oHead.m_oObject.m_uType = rSource.m_uType;
    pClone->m_oHead.m_oObject.m_uSubType = rSource.m_uSubType;
    pClone->m_oHead.m_oObject.m_uFlags = rSource.m_uFlags;
    pClone->m_oHead.m_oObject.m_uPrivateFlags =
        std::uint8_t((rSource.m_uPrivateFlags & ~GfxAtomicPrivateTornDown) | GfxAtomicPrivateWorldSphere);
    if (!GfxAtomicSetGeometry(pClone, a_pAtomic->m_pGeometry))
    {
        GfxAtomicDestroy(pClone);
        return nullptr;
    }
    pClone->m_oBoundingSphere = a_pAtomic->m_oBoundingSphere;
    pClone->m_pfnRender = a_pAtomic->m_pfnRender;
    pClone->m_pPipeline = a_pAtomic->m_pPipeline;
    pClone->m_oInterpolator = a_pAtomic->m_oInterpolator;
    GfxBoundsChanged();
    // A copy callback may destroy the copy or the source: the copy fails.
    const oCLifeGuard oClone(pClone->m_oLife);
    if (!GfxRegistryCopy(&g_oGfxAtomicRegistry, pClone, a_pAtomic, &pClone->m_oLife, &a_pAtomic->m_oLife))
    {
        if (oClone.IsAlive())
            GfxAtomicDestroy(pClone);
        return nullptr;
    }
    return pClone;
}

void GfxInterpolateKeys(GfxAtomic* a_pAtomic)
{
    const VoRovorive* pGeometry = a_pAtomic->m_pGeometry;
    if (!pGeometry || pGeometry->m_iMorphTargetCount <= 0)
        return;
    const GfxAtomicInterpolator& r = a_pAtomic->m_oInterpolator;
    const std::int32_t n = pGeometry->m_iMorphTargetCount;
    const std::int32_t a = r.m_iStart, b = r.m_iEnd;
    const bool bValid = a >= 0 && b >= 0 && a < n && b < n;
    if (bValid && a != b)
    {
        const float t = r.m_fPosition * r.m_fRecipTime;
        const GfxSphere& s0 = pGeometry->m_pMorphTargets[a].m_oSphere;
        const GfxSphere& s1 = pGeometry->m_pMorphTargets[b].m_oSphere;
        a_pAtomic->m_oBoundingSphere = GfxSphere{{s0.m_vCentre.x + (s1.m_vCentre.x - s0.m_vCentre.x) * t,
                                                  s0.m_vCentre.y + (s1.m_vCentre.y - s0.m_vCentre.y) * t,
                                                  s0.m_vCentre.z + (s1.m_vCentre.z - s0.m_vCentre.z) * t},
                                                 s0.m_fRadius + (s1.m_fRadius - s0.m_fRadius) * t};
    }
    else
        a_pAtomic->m_oBoundingSphere = pGeometry->m_pMorphTargets[bValid ? a : 0].m_oSphere;
    a_pAtomic->m_oInterpolator.m_iFlags &= ~GfxInterpolatorSphere;
    GfxAtomicMarkWorldSphere(a_pAtomic);
}

const GfxSphere* GfxAtomicGetWorldBoundingSphere(GfxAtomic* a_pAtomic)
{
    if (a_pAtomic->m_oInterpolator.m_iFlags & GfxInterpolatorSphere)
        GfxInterpolateKeys(a_pAtomic);
    GfxFrame* pFrame = GfxAtomicGetFrame(a_pAtomic);
    if (!pFrame)
        return &a_pAtomic->m_oWorldSphere;
    const bool bRootMoved = (pFrame->m_pRoot->m_oObject.m_uPrivateFlags & (GfxFrameRootMatrices | GfxFrameRootObjects)) != 0;
    if (!bRootMoved && !(a_pAtomic->m_oHead.m_oObject.m_uPrivateFlags & GfxAtomicPrivateWorldSphere))
        return &a_pAtomic->m_oWorldSphere;
    const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(pFrame);
    GfxSphere& rWorld = a_pAtomic->m_oWorldSphere;
    GfxVector3TransformPoint(&rWorld.m_vCentre, &a_pAtomic->m_oBoundingSphere.m_vCentre, pWorld);
    if ((pWorld->m_uFlags & GfxMatrixOrthonormal) == GfxMatrixOrthonormal)
        rWorld.m_fRadius = a_pAtomic->m_oBoundingSphere.m_fRadius;
    else
    {
        const auto Length2 = [](const GfxVector3& v) { return v.x * v.x + v.y * v.y + v.z * v.z; };
        const float fLargest = std::max({Length2(pWorld->m_vRight), Length2(pWorld->m_vUp), Length2(pWorld->m_vAt)});
        rWorld.m_fRadius = a_pAtomic->m_oBoundingSphere.m_fRadius * GfxSqrt(fLargest);
    }
    a_pAtomic->m_oHead.m_oObject.m_uPrivateFlags &= std::uint8_t(~GfxAtomicPrivateWorldSphere);
    return &rWorld;
}

bool GfxAtomicPreInstance(GfxAtomic* a_pAtomic)
{
    VoRovorive* pGeometry = a_pAtomic->m_pGeometry;
    if (!pGeometry || pGeometry->m_iMorphTargetCount != 1)
        return false;
    if (pGeometry->m_uFlags & GfxGeometryNative)
        return true;
    // The old instance data's destroy callback and the render callback may
    // destroy the atomic, or destroy or replace its geometry (one built in
    // the old one's storage is another).
    const oCLifeGuard oAtomic(a_pAtomic->m_oLife);
    const oCLifeGuard oGeometry(pGeometry->m_oLife);
    const auto fnStands = [&] { return oAtomic.IsAlive() && oGeometry.IsAlive() && a_pAtomic->m_pGeometry == pGeometry; };
    if (GfxResEntry* pInstance = pGeometry->m_pInstanceData)
    {
        GfxResArenaFree(pInstance);
        if (!fnStands())
            return false;
    }
    pGeometry->m_uFlags |= GfxGeometryPreInstancing;
    if (a_pAtomic->m_pfnRender)
        a_pAtomic->m_pfnRender(a_pAtomic);
    if (!oGeometry.IsAlive())
        return false;
    // The geometry drawn is instanced, whatever became of the atomic.
    pGeometry->m_uFlags = (pGeometry->m_uFlags & ~GfxGeometryPreInstancing) | GfxGeometryNative;
    return fnStands();
}

std::uint32_t GfxAtomicStreamGetSize(const GfxAtomic* a_pAtomic, bool a_bWithLists)
{
    // A size callback that ends the atomic (or its geometry) gives no size
    // (0); nothing of the atomic is touched after.
    const oCLifeGuard oAtomic(a_pAtomic->m_oLife);
    const std::int32_t iExtensions = GfxRegistryGetChunkSize(&g_oGfxAtomicRegistry, a_pAtomic, &a_pAtomic->m_oLife);
    if (!oAtomic.IsAlive())
        return 0;
    const std::uint32_t uSize = GfxChunkLengthWithExtensions(40, iExtensions);
    if (!uSize || a_bWithLists || !a_pAtomic->m_pGeometry)
        return uSize;
    const std::uint32_t uGeometry = GfxGeometryStreamGetSize(a_pAtomic->m_pGeometry);
    if (!uGeometry || !oAtomic.IsAlive())
        return 0;
    const std::uint64_t uWhole = std::uint64_t(uSize) + 12 + uGeometry;
    return uWhole > UINT32_MAX ? 0 : std::uint32_t(uWhole);
}

const GfxAtomic* GfxAtomicStreamWrite(const GfxAtomic* a_pAtomic, GfxAtomicWriteContext* a_pContext)
{
    const auto Fail = [&]() -> const GfxAtomic* {
        a_pContext->m_iSuccess = 0;
        return nullptr;
    };
    std::int32_t aiStruct[4] = {0, 0, a_pAtomic->m_oHead.m_oObject.m_uFlags, 0};
    const GfxFrameList* pFrames = a_pContext->m_pFrames;
    const GfxGeometryList* pGeometries = a_pContext->m_pGeometries;
    if (pFrames && pFrames->m_iCount > 0 && !GfxFrameListFindFrame(pFrames, GfxAtomicGetFrame(a_pAtomic), &aiStruct[0]))
        return Fail();
    const bool bWithList = pGeometries && pGeometries->m_iCount > 0;
    if (bWithList && !GfxGeometryListFind(pGeometries, a_pAtomic->m_pGeometry, &aiStruct[1]))
        return Fail();
    // Alone, the atomic carries its geometry; an atomic without one cannot be written.
    if (!bWithList && !a_pAtomic->m_pGeometry)
        return Fail();
    GfxStream* pStream = a_pContext->m_pStream;
    const std::uint32_t uSize = GfxAtomicStreamGetSize(a_pAtomic, bWithList);
    if (!uSize || !GfxStreamWriteChunkHeader(pStream, GfxChunkAtomic, uSize, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(pStream, GfxChunkStruct, sizeof(aiStruct), GfxLibraryVersion)
        || !GfxStreamWriteWords(pStream, aiStruct, sizeof(aiStruct)))
        return Fail();
    if (!bWithList && !GfxGeometryStreamWrite(a_pAtomic->m_pGeometry, pStream))
        return Fail();
    if (!GfxRegistryWriteChunk(&g_oGfxAtomicRegistry, pStream, a_pAtomic, &a_pAtomic->m_oLife))
        return Fail();
    return a_pAtomic;
}

GfxAtomic* GfxAtomicStreamRead(GfxStream* a_pStream, const GfxFrameList* a_pFrames, const GfxGeometryList* a_pGeometries)
{
    std::int32_t aiStruct[4];
    if (!GfxAtomicReadStruct(a_pStream, aiStruct, sizeof(aiStruct)))
        return nullptr;
    GfxAtomic* pAtomic = GfxAtomicCreate();
    if (!pAtomic)
        return nullptr;
    const auto Fail = [&]() -> GfxAtomic* {
        GfxAtomicDestroy(pAtomic);
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    };
    pAtomic->m_oHead.m_oObject.m_uFlags = std::uint8_t(aiStruct[2]);
    if (a_pFrames && a_pFrames->m_iCount > 0)
    {
        // The index names a frame of the list.
        if (aiStruct[0] < 0 || aiStruct[0] >= a_pFrames->m_iCount)
            return Fail();
        GfxAtomicSetFrame(pAtomic, a_pFrames->m_ppFrames[aiStruct[0]]);
    }
    if (a_pGeometries && a_pGeometries->m_iCount > 0)
    {
        if (aiStruct[1] < 0 || aiStruct[1] >= a_pGeometries->m_iCount
            || !GfxAtomicSetGeometry(pAtomic, a_pGeometries->m_ppGeometries[aiStruct[1]]))
            return Fail();
    }
    else
    {
        if (!GfxAtomicFindChunk(a_pStream, GfxChunkGeometry))
            return Fail();
        VoRovorive* pGeometry = GfxGeometryStreamRead(a_pStream);
        if (!pGeometry)
            return Fail();
        GfxAtomic* pSet = GfxAtomicSetGeometry(pAtomic, pGeometry);
        GfxGeometryDestroy(pGeometry); // the atomic holds the one reference
        if (!pSet)
            return Fail();
    }
    s_auGfxAtomicPending[0] = s_auGfxAtomicPending[1] = 0;
    {
        // A read callback that destroys the atomic ends the read: nothing of it is touched after.
        const oCLifeGuard oAtomic(pAtomic->m_oLife);
        if (!GfxRegistryReadChunk(&g_oGfxAtomicRegistry, a_pStream, pAtomic, &pAtomic->m_oLife))
        {
            if (!oAtomic.IsAlive())
            {
                GfxErrorSetCode(E_GFX_READ);
                return nullptr;
            }
            return Fail();
        }
    }
    if (s_auGfxAtomicPending[0])
        GfxRegistryInvokeRights(&g_oGfxAtomicRegistry, s_auGfxAtomicPending[0], pAtomic, s_auGfxAtomicPending[1]);
    return pAtomic;
}

GfxAtomic* GfxAtomicStreamReadAlone(GfxStream* a_pStream)
{
    return GfxAtomicStreamRead(a_pStream, nullptr, nullptr);
}

const GfxAtomic* GfxAtomicStreamWriteAlone(const GfxAtomic* a_pAtomic, GfxStream* a_pStream)
{
    GfxAtomicWriteContext oContext{a_pStream, nullptr, nullptr, 1};
    return GfxAtomicStreamWrite(a_pAtomic, &oContext);
}

std::int32_t GfxAtomicRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                        GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy)
{
    return GfxRegistryRegisterExtension(&g_oGfxAtomicRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct, a_pfnCopy);
}
std::int32_t GfxAtomicSetStreamCallbacks(std::uint32_t a_uId, GfxPluginStreamFn a_pfnRead, GfxPluginStreamFn a_pfnWrite,
                                         GfxPluginStreamSizeFn a_pfnSize)
{
    return GfxRegistrySetStreamCallbacks(&g_oGfxAtomicRegistry, a_uId, a_pfnRead, a_pfnWrite, a_pfnSize);
}
std::int32_t GfxAtomicSetExtensionAlwaysCallback(std::uint32_t a_uId, GfxPluginAlwaysFn a_pfnAlways)
{
    return GfxRegistrySetAlwaysCallback(&g_oGfxAtomicRegistry, a_uId, a_pfnAlways);
}
std::int32_t GfxAtomicSetExtensionRightsCallback(std::uint32_t a_uId, GfxPluginRightsFn a_pfnRights)
{
    return GfxRegistrySetRightsCallback(&g_oGfxAtomicRegistry, a_uId, a_pfnRights);
}
std::int32_t GfxAtomicGetExtensionOffset(std::uint32_t a_uId)
{
    return GfxRegistryGetOffset(&g_oGfxAtomicRegistry, a_uId);
}

// --- Models -------------------------------------------------------------------------

GfxModel* GfxModelCreate()
{
    SGfxAtomicModule* pModule = GfxAtomicModuleData();
    if (!pModule)
    {
        GfxErrorSetCode(E_GFX_PLUGINNOTINIT);
        return nullptr;
    }
    auto* pModel = static_cast<GfxModel*>(GfxFreeListAlloc(pModule->m_pModels, 0x30010));
    if (!pModel)
    {
        GfxErrorSetCode(E_GFX_NOMEM);
        return nullptr;
    }
    std::memset(static_cast<void*>(pModel), 0, std::size_t(g_oGfxModelRegistry.m_iSize));
    pModel->m_oObject.m_uType = GfxObjectTypeModel;
    GfxLinkInit(&pModel->m_oAtomics);
    GfxLinkInit(&pModel->m_oLights);
    GfxLinkInit(&pModel->m_oCameras);
    pModel->m_pfnCallback = &GfxModelDefaultCallback;
    new (&pModel->m_oInWorld) oCLifeAnchor;
    if (!GfxRegistryConstruct(&g_oGfxModelRegistry, pModel))
    {
        GfxFreeListFree(pModule->m_pModels, pModel);
        return nullptr;
    }
    return pModel;
}

GfxFrame* GfxModelGetFrame(const GfxModel* a_pModel)
{
    return reinterpret_cast<GfxFrame*>(a_pModel->m_oObject.m_pParent);
}

GfxModel* GfxModelSetFrame(GfxModel* a_pModel, GfxFrame* a_pFrame)
{
    if (a_pModel->m_oObject.m_uPrivateFlags & GfxModelPrivateTornDown)
        return nullptr; // refused: the destruction under way destroys the hierarchy it holds
    a_pModel->m_oObject.m_pParent = a_pFrame ? &a_pFrame->m_oObject : nullptr;
    return a_pModel;
}

int GfxModelDestroy(GfxModel* a_pModel)
{
    if (!a_pModel || (a_pModel->m_oObject.m_uPrivateFlags & GfxModelPrivateTornDown))
        return 0;
    // The hierarchy is the one the model holds now (no frame is set on it
    // from here on); a callback of the teardown may destroy it (another model
    // naming it destroyed, say), and it is not destroyed again. One holding a
    // frame whose extensions are being released (a call from that frame's
    // slot destructors) could not be destroyed: the model is not destroyed
    // either, so that its frames are not left without an owner.
    GfxFrame* const pRoot = GfxModelGetFrame(a_pModel);
    if (pRoot && GfxFrameHierarchyIsReleasing(pRoot))
        return 0;
    a_pModel->m_oObject.m_uPrivateFlags |= GfxModelPrivateTornDown;
    std::optional<oCLifeGuard> oRoot;
    if (pRoot)
        oRoot.emplace(pRoot->m_oLife);
    a_pModel->m_oLife.Invalidate();
    a_pModel->m_oInWorld.Invalidate();
    GfxRegistryDestruct(&g_oGfxModelRegistry, a_pModel);
    // Each of the model's lists: the members linked at its start, in list
    // order, go (a_fnGo) by the model's guarded walk, so a member a callback
    // takes off the list or destroys is passed over, also one built in its
    // storage. The model stands throughout (its destruction cannot run
    // again), so the walk goes to the end. Members linked meanwhile, or one
    // whose own destruction is under way (its destruction of the model does
    // nothing to it), are then taken off the list (a_fnOff), nothing called
    // out: none is left naming the freed model.
    const auto TearDownList = [a_pModel](GfxLink* a_pHead, auto a_fnMember, auto a_fnEntry, auto a_fnGo, auto a_fnOff) {
        (void)GfxGuardedWalk( // a teardown goes on
            a_pModel->m_oLife, a_pHead->m_pNext != a_pHead ? a_pHead->m_pNext : nullptr,
            [a_pHead](GfxLink* a_pLink) { return a_pLink->m_pNext != a_pHead ? a_pLink->m_pNext : nullptr; },
            [a_fnMember, a_fnEntry](GfxLink& a_rLink) -> const oCLifeAnchor& { return a_fnEntry(a_fnMember(&a_rLink)); },
            [a_fnMember, a_fnGo](GfxLink& a_rLink) {
                a_fnGo(a_fnMember(&a_rLink));
                return true;
            });
        while (a_pHead->m_pNext != a_pHead)
            a_fnOff(a_fnMember(a_pHead->m_pNext));
    };
    TearDownList(
        &a_pModel->m_oAtomics, [](GfxLink* a_pLink) { return GfxAtomicOfLink(a_pLink); },
        [](GfxAtomic* a_pAtomic) -> const oCLifeAnchor& { return a_pAtomic->m_oInModel; },
        [](GfxAtomic* a_pAtomic) { (void)GfxAtomicDestroy(a_pAtomic); }, // 0: its own destruction frees it
        [a_pModel](GfxAtomic* a_pAtomic) { GfxModelRemoveAtomic(a_pModel, a_pAtomic); });
    TearDownList(
        &a_pModel->m_oLights, [](GfxLink* a_pLink) { return GfxMemberOfLink<GfxLight>(a_pLink, s_iGfxLightModelLink); },
        [](GfxLight* a_pLight) -> const oCLifeAnchor& { return GfxLightLink(a_pLight)->m_oInModel; },
        [a_pModel](GfxLight* a_pLight) { GfxModelRemoveAndDestroyLight(a_pModel, a_pLight); },
        [a_pModel](GfxLight* a_pLight) { GfxModelRemoveLight(a_pModel, a_pLight); });
    TearDownList(
        &a_pModel->m_oCameras,
        [](GfxLink* a_pLink) { return GfxMemberOfLink<GfxCamera>(a_pLink, s_iGfxCameraModelLink); },
        [](GfxCamera* a_pCamera) -> const oCLifeAnchor& { return GfxCameraLink(a_pCamera)->m_oInModel; },
        [a_pModel](GfxCamera* a_pCamera) { GfxModelRemoveAndDestroyCamera(a_pModel, a_pCamera); },
        [a_pModel](GfxCamera* a_pCamera) { GfxModelRemoveCamera(a_pModel, a_pCamera); });
    // A 0 here is a hierarchy already being destroyed (the model destroyed
    // from a slot destructor of a hierarchy holding its frames): that
    // destruction frees them. None of its frames is being released here: a
    // release runs to its end before the call that began it returns, and one
    // under way around this destruction refused it above.
    if (oRoot && oRoot->IsAlive())
        (void)GfxFrameDestroyHierarchy(pRoot); // a teardown goes on
    // Guards stood on the model during its teardown end with its storage.
    a_pModel->m_oLife.Invalidate();
    if (SGfxAtomicModule* pModule = GfxAtomicModuleData())
        GfxFreeListFree(pModule->m_pModels, a_pModel);
    return 1;
}

GfxModel* GfxModelAddAtomic(GfxModel* a_pModel, GfxAtomic* a_pAtomic)
{
    if (a_pModel->m_oObject.m_uPrivateFlags & GfxModelPrivateTornDown)
        return nullptr; // refused: the destruction under way would take the atomic with it
    if (a_pAtomic->m_pModel)
        GfxModelRemoveAtomic(a_pAtomic->m_pModel, a_pAtomic);
    a_pAtomic->m_pModel = a_pModel;
    GfxLinkAddFront(&a_pModel->m_oAtomics, &a_pAtomic->m_oModelLink);
    return a_pModel;
}

GfxModel* GfxModelRemoveAtomic(GfxModel* a_pModel, GfxAtomic* a_pAtomic)
{
    if (a_pAtomic->m_pModel != a_pModel)
        return nullptr;
    a_pAtomic->m_oInModel.Invalidate();
    GfxLinkRemove(&a_pAtomic->m_oModelLink);
    a_pAtomic->m_pModel = nullptr;
    return a_pModel;
}

GfxModel* GfxModelAddLight(GfxModel* a_pModel, GfxLight* a_pLight)
{
    if (a_pModel->m_oObject.m_uPrivateFlags & GfxModelPrivateTornDown)
        return nullptr; // refused: the destruction under way would take the light with it, or leave it on the freed model
    return GfxModelLinkFront(a_pModel, GfxLightLink(a_pLight), &a_pModel->m_oLights);
}

GfxModel* GfxModelRemoveLight(GfxModel* a_pModel, GfxLight* a_pLight)
{
    return GfxModelUnlink(a_pModel, GfxLightLink(a_pLight));
}

GfxModel* GfxModelRemoveAndDestroyLight(GfxModel* a_pModel, GfxLight* a_pLight)
{
    if (!GfxModelRemoveLight(a_pModel, a_pLight))
        return nullptr;
    GfxLightDestroy(a_pLight);
    return a_pModel;
}

GfxModel* GfxModelAddCamera(GfxModel* a_pModel, GfxCamera* a_pCamera)
{
    if (a_pModel->m_oObject.m_uPrivateFlags & GfxModelPrivateTornDown)
        return nullptr; // refused: as a light's add
    return GfxModelLinkFront(a_pModel, GfxCameraLink(a_pCamera), &a_pModel->m_oCameras);
}

GfxModel* GfxModelRemoveCamera(GfxModel* a_pModel, GfxCamera* a_pCamera)
{
    return GfxModelUnlink(a_pModel, GfxCameraLink(a_pCamera));
}

GfxModel* GfxModelRemoveAndDestroyCamera(GfxModel* a_pModel, GfxCamera* a_pCamera)
{
    if (!GfxModelRemoveCamera(a_pModel, a_pCamera))
        return nullptr;
    GfxCameraDestroy(a_pCamera);
    return a_pModel;
}

namespace
{
// A model list's walk: a_fnMember(link) is the member, a_fnEntry(member)
// its entry anchor.
template <typename T, typename FMember, typename FEntry>
GfxModel* GfxModelWalk(GfxModel* a_pModel, GfxLink* a_pHead, FMember a_fnMember, FEntry a_fnEntry,
                       T* (*a_pfnCallback)(T*, void*), void* a_pData)
{
    const bool bAlive = GfxGuardedWalk(
        a_pModel->m_oLife, a_pHead->m_pNext != a_pHead ? a_pHead->m_pNext : nullptr,
        [a_pHead](GfxLink* a_pLink) { return a_pLink->m_pNext != a_pHead ? a_pLink->m_pNext : nullptr; },
        [a_fnMember, a_fnEntry](GfxLink& a_rLink) -> const oCLifeAnchor& { return a_fnEntry(a_fnMember(&a_rLink)); },
        [a_fnMember, a_pfnCallback, a_pData](GfxLink& a_rLink) {
            return a_pfnCallback(a_fnMember(&a_rLink), a_pData) != nullptr;
        });
    return bAlive ? a_pModel : nullptr;
}
} // namespace

GfxModel* GfxModelForAllAtomics(GfxModel* a_pModel, GfxAtomic* (*a_pfnCallback)(GfxAtomic*, void*), void* a_pData)
{
    return GfxModelWalk(
        a_pModel, &a_pModel->m_oAtomics, [](GfxLink* a_pLink) { return GfxAtomicOfLink(a_pLink); },
        [](GfxAtomic* a_pAtomic) -> const oCLifeAnchor& { return a_pAtomic->m_oInModel; }, a_pfnCallback, a_pData);
}

GfxModel* GfxModelForAllLights(GfxModel* a_pModel, GfxLight* (*a_pfnCallback)(GfxLight*, void*), void* a_pData)
{
    return GfxModelWalk(
        a_pModel, &a_pModel->m_oLights, [](GfxLink* a_pLink) { return GfxMemberOfLink<GfxLight>(a_pLink, s_iGfxLightModelLink); },
        [](GfxLight* a_pLight) -> const oCLifeAnchor& { return GfxLightLink(a_pLight)->m_oInModel; }, a_pfnCallback,
        a_pData);
}

GfxModel* GfxModelForAllCameras(GfxModel* a_pModel, GfxCamera* (*a_pfnCallback)(GfxCamera*, void*), void* a_pData)
{
    return GfxModelWalk(
        a_pModel, &a_pModel->m_oCameras,
        [](GfxLink* a_pLink) { return GfxMemberOfLink<GfxCamera>(a_pLink, s_iGfxCameraModelLink); },
        [](GfxCamera* a_pCamera) -> const oCLifeAnchor& { return GfxCameraLink(a_pCamera)->m_oInModel; }, a_pfnCallback,
        a_pData);
}

namespace
{
std::int32_t GfxModelCountLinks(const GfxLink* a_pHead)
{
    std::int32_t iCount = 0;
    for (const GfxLink* p = a_pHead->m_pNext; p != a_pHead; p = p->m_pNext)
        ++iCount;
    return iCount;
}
} // namespace

std::int32_t GfxModelCountAtomics(const GfxModel* a_pModel)
{
    return GfxModelCountLinks(&a_pModel->m_oAtomics);
}
std::int32_t GfxModelCountLights(const GfxModel* a_pModel)
{
    return GfxModelCountLinks(&a_pModel->m_oLights);
}
std::int32_t GfxModelCountCameras(const GfxModel* a_pModel)
{
    return GfxModelCountLinks(&a_pModel->m_oCameras);
}

GfxModel* GfxModelRender(GfxModel* a_pModel)
{
    GfxModel* pResult = a_pModel;
    for (GfxLink* p = a_pModel->m_oAtomics.m_pNext; p != &a_pModel->m_oAtomics; p = p->m_pNext)
    {
        GfxAtomic* pAtomic = GfxAtomicOfLink(p);
        if (!(pAtomic->m_oHead.m_oObject.m_uFlags & GfxAtomicDraw))
            continue;
        // The hierarchy's world matrices are brought up to date first.
        if (GfxFrame* pFrame = GfxAtomicGetFrame(pAtomic))
            GfxFrameGetWorldMatrix(pFrame);
        if (!pAtomic->m_pfnRender || !pAtomic->m_pfnRender(pAtomic))
            pResult = nullptr;
    }
    return pResult;
}

GfxModelCallbackFn GfxModelGetCallback(const GfxModel* a_pModel)
{
    return a_pModel->m_pfnCallback == &GfxModelDefaultCallback ? nullptr : a_pModel->m_pfnCallback;
}

GfxModel* GfxModelResetCallback(GfxModel* a_pModel)
{
    a_pModel->m_pfnCallback = &GfxModelDefaultCallback;
    return a_pModel;
}

GfxModel* GfxLightGetModel(const GfxLight* a_pLight)
{
    return s_iGfxLightModelLink >= 0 ? GfxLightLink(a_pLight)->m_pModel : nullptr;
}

GfxModel* GfxCameraGetModel(const GfxCamera* a_pCamera)
{
    return s_iGfxCameraModelLink >= 0 ? GfxCameraLink(a_pCamera)->m_pModel : nullptr;
}

GfxModel* GfxModelClone(GfxModel* a_pModel)
{
    GfxFrame* pRoot = GfxModelGetFrame(a_pModel);
    if (!pRoot)
        return nullptr;
    GfxModel* pClone = GfxModelCreate();
    if (!pClone)
        return nullptr;
    GfxFrame* pCloneRoot = GfxFrameCloneHierarchyKeepLinks(pRoot);
    if (!pCloneRoot)
    {
        GfxModelDestroy(pClone);
        return nullptr;
    }
    GfxModelSetFrame(pClone, pCloneRoot);
    // An atomic copy callback may take out, destroy or rebuild the source's
    // atomics (one not reached yet is passed over), add atomics (they wait),
    // or destroy the source model, an atomic's frame, the source's root frame
    // or the clone: the clone fails (null).
    const oCLifeGuard oRoot(pRoot->m_oLife);
    const oCLifeGuard oCloneLife(pClone->m_oLife);
    bool bFailed = false;
    const bool bModel = GfxGuardedWalk(
        a_pModel->m_oLife, a_pModel->m_oAtomics.m_pNext != &a_pModel->m_oAtomics ? a_pModel->m_oAtomics.m_pNext : nullptr,
        [a_pModel](GfxLink* a_pLink) { return a_pLink->m_pNext != &a_pModel->m_oAtomics ? a_pLink->m_pNext : nullptr; },
        [](GfxLink& a_rLink) -> const oCLifeAnchor& { return GfxAtomicOfLink(&a_rLink)->m_oInModel; },
        [&](GfxLink& a_rLink) {
            GfxAtomic* pSource = GfxAtomicOfLink(&a_rLink);
            GfxFrame* pFrame = GfxAtomicGetFrame(pSource);
            if (!pFrame)
            {
                const GfxError oError{GfxWorldPluginId, GfxErrAtomicWithoutFrame};
                GfxErrorSet(&oError);
                bFailed = true;
                return false;
            }
            const oCLifeGuard oFrame(pFrame->m_oLife);
            GfxAtomic* pAtomic = GfxAtomicClone(pSource);
            if (!pAtomic)
            {
                bFailed = true;
                return false;
            }
            if (!oFrame.IsAlive() || !oRoot.IsAlive() || !oCloneLife.IsAlive())
            {
                GfxAtomicDestroy(pAtomic);
                bFailed = true;
                return false;
            }
            // The hierarchy clone leaves each source frame's root naming its copy.
            GfxAtomicSetFrame(pAtomic, pFrame->m_pRoot);
            GfxModelAddAtomic(pClone, pAtomic);
            return true;
        });
    if (oRoot.IsAlive())
        GfxFrameRestoreRoots(pRoot);
    if (bFailed || !bModel)
    {
        if (oCloneLife.IsAlive())
            GfxModelDestroy(pClone);
        return nullptr;
    }
    pClone->m_pfnCallback = a_pModel->m_pfnCallback;
    // A copy callback may destroy the copy or the source: the copy fails.
    const oCLifeGuard oClone(pClone->m_oLife);
    if (!GfxRegistryCopy(&g_oGfxModelRegistry, pClone, a_pModel, &pClone->m_oLife, &a_pModel->m_oLife))
    {
        if (oClone.IsAlive())
            GfxModelDestroy(pClone);
        return nullptr;
    }
    return pClone;
}

GfxModel* GfxModelCreateBounds(const GfxVector3* a_pPosition, float a_fRadius)
{
    GfxModel* pModel = GfxModelCreate();
    GfxAtomic* pAtomic = pModel ? GfxAtomicCreate() : nullptr;
    VoRovorive* pGeometry = pAtomic ? GfxGeometryCreateBounds(a_fRadius) : nullptr;
    GfxFrame* pFrame = pGeometry ? GfxFrameCreate() : nullptr;
    // A new atomic holds no geometry whose callback could destroy it: the set
    // fails only when the geometry takes no more references.
    if (!pFrame || !GfxAtomicSetGeometry(pAtomic, pGeometry))
    {
        GfxFrameDestroy(pFrame);
        GfxGeometryDestroy(pGeometry);
        GfxAtomicDestroy(pAtomic);
        GfxModelDestroy(pModel);
        return nullptr;
    }
    GfxFrameTranslate(pFrame, a_pPosition);
    GfxGeometryDestroy(pGeometry);
    pAtomic->m_oHead.m_oObject.m_uFlags &= std::uint8_t(~GfxAtomicDraw);
    GfxAtomicSetFrame(pAtomic, pFrame);
    GfxModelSetFrame(pModel, pFrame);
    GfxModelAddAtomic(pModel, pAtomic);
    return pModel;
}

std::int32_t GfxModelRegisterExtension(std::int32_t a_iSize, std::uint32_t a_uId, GfxPluginConstructFn a_pfnConstruct,
                                       GfxPluginConstructFn a_pfnDestruct, GfxPluginCopyFn a_pfnCopy)
{
    return GfxRegistryRegisterExtension(&g_oGfxModelRegistry, a_iSize, a_uId, a_pfnConstruct, a_pfnDestruct, a_pfnCopy);
}

// --- Geometry lists -----------------------------------------------------------------

GfxGeometryList* GfxGeometryListBuild(GfxGeometryList* a_pList, const GfxModel* a_pModel)
{
    *a_pList = GfxGeometryList{nullptr, 0};
    const std::int32_t iAtomics = GfxModelCountAtomics(a_pModel);
    if (iAtomics == 0)
        return a_pList;
    a_pList->m_ppGeometries = static_cast<VoRovorive**>(GfxMalloc(sizeof(VoRovorive*) * std::size_t(iAtomics), 0x3000F));
    if (!a_pList->m_ppGeometries)
        return nullptr;
    for (const GfxLink* p = a_pModel->m_oAtomics.m_pNext; p != &a_pModel->m_oAtomics; p = p->m_pNext)
    {
        VoRovorive* pGeometry = GfxAtomicOfLink(const_cast<GfxLink*>(p))->m_pGeometry;
        // Every atomic of a written model needs a geometry.
        if (!pGeometry)
        {
            GfxErrorSetCode(E_GFX_NULLP);
            GfxGeometryListDestroy(a_pList);
            return nullptr;
        }
        if (GfxGeometryListFind(a_pList, pGeometry, nullptr))
            continue;
        if (!GfxGeometryAddRef(pGeometry))
        {
            GfxGeometryListDestroy(a_pList);
            return nullptr;
        }
        a_pList->m_ppGeometries[a_pList->m_iCount++] = pGeometry;
    }
    return a_pList;
}

bool GfxGeometryListFind(const GfxGeometryList* a_pList, const VoRovorive* a_pGeometry, std::int32_t* a_piIndex)
{
    for (std::int32_t i = 0; i < a_pList->m_iCount; ++i)
        if (a_pList->m_ppGeometries[i] == a_pGeometry)
        {
            if (a_piIndex)
                *a_piIndex = i;
            return true;
        }
    return false;
}

void GfxGeometryListDestroy(GfxGeometryList* a_pList)
{
    for (std::int32_t i = 0; i < a_pList->m_iCount; ++i)
        GfxGeometryDestroy(a_pList->m_ppGeometries[i]);
    GfxFree(a_pList->m_ppGeometries);
    *a_pList = GfxGeometryList{nullptr, 0};
}

std::uint32_t GfxGeometryListStreamGetSize(const GfxGeometryList* a_pList)
{
    // 0 when a geometry gives no size or the sum would not fit 32 bits.
    std::uint64_t uSize = 16;
    for (std::int32_t i = 0; i < a_pList->m_iCount; ++i)
    {
        const std::uint32_t uGeometry = GfxGeometryStreamGetSize(a_pList->m_ppGeometries[i]);
        if (!uGeometry)
            return 0;
        uSize += 12 + std::uint64_t(uGeometry);
        if (uSize > UINT32_MAX)
            return 0;
    }
    return std::uint32_t(uSize);
}

const GfxGeometryList* GfxGeometryListStreamWrite(const GfxGeometryList* a_pList, GfxStream* a_pStream)
{
    const std::uint32_t uSize = GfxGeometryListStreamGetSize(a_pList);
    if (!uSize || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkGeometryList, uSize, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, 4, GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, &a_pList->m_iCount, 4))
        return nullptr;
    for (std::int32_t i = 0; i < a_pList->m_iCount; ++i)
        if (!GfxGeometryStreamWrite(a_pList->m_ppGeometries[i], a_pStream))
            return nullptr;
    return a_pList;
}

GfxGeometryList* GfxGeometryListStreamRead(GfxStream* a_pStream, GfxGeometryList* a_pList)
{
    *a_pList = GfxGeometryList{nullptr, 0};
    std::int32_t aiCount[1];
    if (!GfxAtomicReadStruct(a_pStream, aiCount, sizeof(aiCount)) || aiCount[0] < 0)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    // The array grows with the geometries read, so a count claims no memory
    // that chunks have not backed.
    std::int32_t iCapacity = 0;
    for (std::int32_t i = 0; i < aiCount[0]; ++i)
    {
        if (!GfxAtomicFindChunk(a_pStream, GfxChunkGeometry))
        {
            GfxGeometryListDestroy(a_pList);
            return nullptr;
        }
        VoRovorive* pGeometry = GfxGeometryStreamRead(a_pStream);
        if (!pGeometry)
        {
            GfxGeometryListDestroy(a_pList);
            return nullptr;
        }
        if (a_pList->m_iCount == iCapacity)
        {
            const std::int32_t iGrown = iCapacity ? std::min(aiCount[0], iCapacity * 2) : std::min(aiCount[0], 8);
            auto** ppGrown = static_cast<VoRovorive**>(
                a_pList->m_ppGeometries ? GfxRealloc(a_pList->m_ppGeometries, sizeof(VoRovorive*) * std::size_t(iGrown), 0x103000F)
                                        : GfxMalloc(sizeof(VoRovorive*) * std::size_t(iGrown), 0x3000F));
            if (!ppGrown)
            {
                GfxErrorSetCode(E_GFX_NOMEM);
                GfxGeometryDestroy(pGeometry);
                GfxGeometryListDestroy(a_pList);
                return nullptr;
            }
            a_pList->m_ppGeometries = ppGrown;
            iCapacity = iGrown;
        }
        a_pList->m_ppGeometries[a_pList->m_iCount++] = pGeometry;
    }
    return a_pList;
}

// --- Model chunk ----------------------------------------------------------------------

namespace
{
// One of the model's member lists walked while its visits call out
// (GfxGuardedWalk over the model's life and the members' entries): the
// members linked at the start, in list order; one linked meanwhile waits for
// the next walk. Answers false when the model ended, a visit failed, or a
// member left the list before its turn: what was counted at the start is not
// what was walked. *a_piWalked: the members visited.
template <typename T, typename FMember, typename FEntry, typename FVisit>
bool GfxModelWalkMembers(const GfxModel* a_pModel, const GfxLink* a_pHead, FMember a_fnMember, FEntry a_fnEntry,
                         FVisit a_fnVisit, std::int32_t* a_piWalked)
{
    GfxLink* const pHead = const_cast<GfxLink*>(a_pHead);
    std::int32_t iHeld = 0;
    for (const GfxLink* p = pHead->m_pNext; p != pHead; p = p->m_pNext)
        ++iHeld;
    std::int32_t iWalked = 0;
    bool bVisited = true;
    const bool bModel = GfxGuardedWalk(
        a_pModel->m_oLife, pHead->m_pNext != pHead ? pHead->m_pNext : nullptr,
        [pHead](GfxLink* a_pLink) { return a_pLink->m_pNext != pHead ? a_pLink->m_pNext : nullptr; },
        [a_fnMember, a_fnEntry](GfxLink& a_rLink) -> const oCLifeAnchor& { return a_fnEntry(a_fnMember(&a_rLink)); },
        [&](GfxLink& a_rLink) {
            ++iWalked;
            bVisited = a_fnVisit(static_cast<T*>(a_fnMember(&a_rLink)));
            return bVisited;
        });
    *a_piWalked = iWalked;
    return bModel && bVisited && iWalked == iHeld;
}

GfxAtomic* GfxModelAtomicOf(GfxLink* a_pLink)
{
    return GfxAtomicOfLink(a_pLink);
}
const oCLifeAnchor& GfxModelAtomicEntry(GfxAtomic* a_pAtomic)
{
    return a_pAtomic->m_oInModel;
}
GfxLight* GfxModelLightOf(GfxLink* a_pLink)
{
    return GfxMemberOfLink<GfxLight>(a_pLink, s_iGfxLightModelLink);
}
const oCLifeAnchor& GfxModelLightEntry(GfxLight* a_pLight)
{
    return GfxLightLink(a_pLight)->m_oInModel;
}
GfxCamera* GfxModelCameraOf(GfxLink* a_pLink)
{
    return GfxMemberOfLink<GfxCamera>(a_pLink, s_iGfxCameraModelLink);
}
const oCLifeAnchor& GfxModelCameraEntry(GfxCamera* a_pCamera)
{
    return GfxCameraLink(a_pCamera)->m_oInModel;
}

// The model chunk's size; a_aiCounts: the atomics, lights and cameras sized.
// 0 when a part gives none (a size callback ended what it sized or the
// model), a member left its list before it was sized, or the sum would not
// fit 32 bits: the sizing stops there and nothing of the model is touched
// after.
std::uint32_t GfxModelSizeAndCount(const GfxModel* a_pModel, std::int32_t (&a_aiCounts)[3])
{
    GfxFrameList oFrames{nullptr, 0};
    GfxGeometryList oGeometries{nullptr, 0};
    if (GfxModelGetFrame(a_pModel) && !GfxFrameListBuild(&oFrames, GfxModelGetFrame(a_pModel)))
        return 0;
    if (!GfxGeometryListBuild(&oGeometries, a_pModel))
    {
        GfxFrameListDeinit(&oFrames);
        return 0;
    }
    const oCLifeGuard oModel(a_pModel->m_oLife);
    std::uint64_t uSize = 24 + 12 + 12;
    const auto Add = [&](std::uint64_t a_uFixed, std::uint32_t a_uPart) {
        if (!a_uPart || !oModel.IsAlive())
            return false;
        uSize += a_uFixed + a_uPart;
        return uSize <= UINT32_MAX;
    };
    bool bSized = Add(0, GfxFrameListStreamGetSize(&oFrames)) && Add(0, GfxGeometryListStreamGetSize(&oGeometries))
                  && Add(0, GfxChunkLengthWithExtensions(
                                12, GfxRegistryGetChunkSize(&g_oGfxModelRegistry, a_pModel, &a_pModel->m_oLife)));
    bSized = bSized
             && GfxModelWalkMembers<GfxAtomic>(
                 a_pModel, &a_pModel->m_oAtomics, &GfxModelAtomicOf, &GfxModelAtomicEntry,
                 [&](GfxAtomic* a_pAtomic) { return Add(12, GfxAtomicStreamGetSize(a_pAtomic, true)); }, &a_aiCounts[0]);
    bSized = bSized
             && GfxModelWalkMembers<GfxLight>(
                 a_pModel, &a_pModel->m_oLights, &GfxModelLightOf, &GfxModelLightEntry,
                 [&](GfxLight* a_pLight) { return Add(16 + 12, GfxLightStreamGetSize(a_pLight)); }, &a_aiCounts[1]);
    bSized = bSized
             && GfxModelWalkMembers<GfxCamera>(
                 a_pModel, &a_pModel->m_oCameras, &GfxModelCameraOf, &GfxModelCameraEntry,
                 [&](GfxCamera* a_pCamera) { return Add(16 + 12, GfxCameraStreamGetSize(a_pCamera)); }, &a_aiCounts[2]);
    GfxGeometryListDestroy(&oGeometries);
    GfxFrameListDeinit(&oFrames);
    return bSized ? std::uint32_t(uSize) : 0;
}
} // namespace

std::uint32_t GfxModelStreamGetSize(const GfxModel* a_pModel)
{
    std::int32_t aiCounts[3] = {};
    return GfxModelSizeAndCount(a_pModel, aiCounts);
}

const GfxModel* GfxModelStreamWrite(const GfxModel* a_pModel, GfxStream* a_pStream)
{
    GfxFrameList oFrames{nullptr, 0};
    GfxGeometryList oGeometries{nullptr, 0};
    const auto Finish = [&](const GfxModel* a_pResult) {
        GfxGeometryListDestroy(&oGeometries);
        GfxFrameListDeinit(&oFrames);
        return a_pResult;
    };
    if (GfxModelGetFrame(a_pModel) && !GfxFrameListBuild(&oFrames, GfxModelGetFrame(a_pModel)))
        return nullptr;
    if (!GfxGeometryListBuild(&oGeometries, a_pModel))
        return Finish(nullptr);
    // No size: a size callback may have ended the model, which is not
    // touched again. The counts written are the members sized; a member
    // linked or unlinked after (a callback of the sizing or of the write)
    // makes the write fail, so that no chunk is written whose counts lie
    // about the members that follow them.
    std::int32_t aiCounts[3] = {};
    const std::uint32_t uSize = GfxModelSizeAndCount(a_pModel, aiCounts);
    if (!uSize)
        return Finish(nullptr);
    const oCLifeGuard oModel(a_pModel->m_oLife);
    const auto Changed = [&]() {
        GfxErrorSetCode(E_GFX_WRITE);
        return Finish(nullptr);
    };
    if (aiCounts[0] != GfxModelCountAtomics(a_pModel) || aiCounts[1] != GfxModelCountLights(a_pModel)
        || aiCounts[2] != GfxModelCountCameras(a_pModel))
        return Changed();
    // A member taken out and another put in since the sizing keeps the
    // counts but may change the bytes: the chunk written must be as long as
    // its header says.
    const std::uint64_t uWrittenAtStart = a_pStream->m_uWritten;
    if (!GfxStreamWriteChunkHeader(a_pStream, GfxChunkModel, uSize, GfxLibraryVersion)
        || !GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, sizeof(aiCounts), GfxLibraryVersion)
        || !GfxStreamWriteWords(a_pStream, aiCounts, sizeof(aiCounts)) || !GfxFrameListStreamWrite(&oFrames, a_pStream)
        || !GfxGeometryListStreamWrite(&oGeometries, a_pStream))
        return Finish(nullptr);
    if (!oModel.IsAlive())
        return Finish(nullptr);
    GfxAtomicWriteContext oContext{a_pStream, &oFrames, &oGeometries, 1};
    std::int32_t iWalked = 0;
    if (!GfxModelWalkMembers<GfxAtomic>(
            a_pModel, &a_pModel->m_oAtomics, &GfxModelAtomicOf, &GfxModelAtomicEntry,
            [&](GfxAtomic* a_pAtomic) { return GfxAtomicStreamWrite(a_pAtomic, &oContext) != nullptr; }, &iWalked))
        return oModel.IsAlive() && iWalked == aiCounts[0] ? Finish(nullptr) : Changed();
    if (iWalked != aiCounts[0])
        return Changed();
    const auto WriteIndex = [&](GfxFrame* a_pFrame) {
        std::int32_t iIndex = 0;
        return GfxFrameListFindFrame(&oFrames, a_pFrame, &iIndex) && GfxStreamWriteChunkHeader(a_pStream, GfxChunkStruct, 4, GfxLibraryVersion)
               && GfxStreamWriteWords(a_pStream, &iIndex, 4);
    };
    if (!GfxModelWalkMembers<GfxLight>(
            a_pModel, &a_pModel->m_oLights, &GfxModelLightOf, &GfxModelLightEntry,
            [&](GfxLight* a_pLight) { return WriteIndex(GfxLightGetFrame(a_pLight)) && GfxLightStreamWrite(a_pLight, a_pStream); },
            &iWalked))
        return oModel.IsAlive() && iWalked == aiCounts[1] ? Finish(nullptr) : Changed();
    if (iWalked != aiCounts[1])
        return Changed();
    if (!GfxModelWalkMembers<GfxCamera>(
            a_pModel, &a_pModel->m_oCameras, &GfxModelCameraOf, &GfxModelCameraEntry,
            [&](GfxCamera* a_pCamera) {
                return WriteIndex(GfxCameraGetFrame(a_pCamera)) && GfxCameraStreamWrite(a_pCamera, a_pStream);
            },
            &iWalked))
        return oModel.IsAlive() && iWalked == aiCounts[2] ? Finish(nullptr) : Changed();
    if (iWalked != aiCounts[2])
        return Changed();
    if (!GfxRegistryWriteChunk(&g_oGfxModelRegistry, a_pStream, a_pModel, &a_pModel->m_oLife))
        return Finish(nullptr);
    if (a_pStream->m_uWritten - uWrittenAtStart != 12 + std::uint64_t(uSize))
        return Changed();
    return Finish(a_pModel);
}

GfxModel* GfxModelStreamRead(GfxStream* a_pStream)
{
    std::int32_t aiCounts[3];
    if (!GfxAtomicReadStruct(a_pStream, aiCounts, sizeof(aiCounts)))
        return nullptr;
    if (aiCounts[0] < 0 || aiCounts[1] < 0 || aiCounts[2] < 0)
    {
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    }
    GfxModel* pModel = GfxModelCreate();
    if (!pModel)
        return nullptr;
    GfxFrameList oFrames{nullptr, 0};
    GfxGeometryList oGeometries{nullptr, 0};
    const auto Fail = [&]() -> GfxModel* {
        GfxGeometryListDestroy(&oGeometries);
        GfxFrameListDeinit(&oFrames);
        GfxModelDestroy(pModel);
        GfxErrorSetCode(E_GFX_READ);
        return nullptr;
    };
    if (!GfxAtomicFindChunk(a_pStream, GfxChunkFrameList))
        return Fail();
    if (!GfxFrameListStreamRead(a_pStream, &oFrames))
        return Fail();
    // The model owns one hierarchy: every frame hangs below the first.
    for (std::int32_t i = 1; i < oFrames.m_iCount; ++i)
        if (!oFrames.m_ppFrames[i]->m_oObject.m_pParent)
        {
            GfxAtomicDiscardFrames(&oFrames);
            return Fail();
        }
    if (oFrames.m_iCount > 0)
        GfxModelSetFrame(pModel, oFrames.m_ppFrames[0]);
    if (!GfxAtomicFindChunk(a_pStream, GfxChunkGeometryList) || !GfxGeometryListStreamRead(a_pStream, &oGeometries))
        return Fail();
    for (std::int32_t i = 0; i < aiCounts[0]; ++i)
    {
        GfxAtomic* pAtomic = GfxAtomicFindChunk(a_pStream, GfxChunkAtomic) ? GfxAtomicStreamRead(a_pStream, &oFrames, &oGeometries)
                                                                            : nullptr;
        if (!pAtomic)
            return Fail();
        GfxModelAddAtomic(pModel, pAtomic);
    }
    // A light's or camera's frame index, which must name a frame of the list.
    const auto ReadFrame = [&]() -> GfxFrame* {
        std::int32_t aiIndex[1];
        if (!GfxAtomicReadStruct(a_pStream, aiIndex, sizeof(aiIndex)) || aiIndex[0] < 0 || aiIndex[0] >= oFrames.m_iCount)
            return nullptr;
        return oFrames.m_ppFrames[aiIndex[0]];
    };
    for (std::int32_t i = 0; i < aiCounts[1]; ++i)
    {
        GfxFrame* pFrame = ReadFrame();
        GfxLight* pLight = pFrame && GfxAtomicFindChunk(a_pStream, GfxChunkLight) ? GfxLightStreamRead(a_pStream) : nullptr;
        if (!pLight)
            return Fail();
        GfxLightSetFrame(pLight, pFrame);
        GfxModelAddLight(pModel, pLight);
    }
    for (std::int32_t i = 0; i < aiCounts[2]; ++i)
    {
        GfxFrame* pFrame = ReadFrame();
        GfxCamera* pCamera = pFrame && GfxAtomicFindChunk(a_pStream, GfxChunkCamera) ? GfxCameraStreamRead(a_pStream) : nullptr;
        if (!pCamera)
            return Fail();
        GfxCameraSetFrame(pCamera, pFrame);
        GfxModelAddCamera(pModel, pCamera);
    }
    GfxGeometryListDestroy(&oGeometries);
    GfxFrameListDeinit(&oFrames);
    {
        // A read callback that destroys the model ends the read: nothing of it is touched after.
        const oCLifeGuard oModel(pModel->m_oLife);
        if (!GfxRegistryReadChunk(&g_oGfxModelRegistry, a_pStream, pModel, &pModel->m_oLife))
        {
            if (!oModel.IsAlive())
            {
                GfxErrorSetCode(E_GFX_READ);
                return nullptr;
            }
            return Fail();
        }
    }
    return pModel;
}

// --- Module -------------------------------------------------------------------------

void* GfxAtomicModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = GfxEngineSlot<SGfxAtomicModule>(a_iOffset);
    pModule->m_pAtomics = GfxFreeListCreate(std::uint32_t(g_oGfxAtomicRegistry.m_iSize), 128, 8, 0, nullptr, 0x40014);
    if (!pModule->m_pAtomics)
        return nullptr;
    pModule->m_pModels = GfxFreeListCreate(std::uint32_t(g_oGfxModelRegistry.m_iSize), 128, 8, 0, nullptr, 0x40010);
    if (!pModule->m_pModels)
    {
        GfxFreeListDestroy(pModule->m_pAtomics);
        pModule->m_pAtomics = nullptr;
        return nullptr;
    }
    s_iGfxAtomicOffset = a_iOffset;
    ++s_iGfxAtomicOpenCount;
    return a_pInstance;
}

void* GfxAtomicModuleClose(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    auto* pModule = GfxEngineSlot<SGfxAtomicModule>(a_iOffset);
    GfxFreeListDestroy(pModule->m_pModels);
    GfxFreeListDestroy(pModule->m_pAtomics);
    *pModule = SGfxAtomicModule{};
    --s_iGfxAtomicOpenCount;
    return a_pInstance;
}

int GfxModelAttachLinkSlots()
{
    s_iGfxCameraModelLink = GfxCameraRegisterExtension(sizeof(GfxModelLink), GfxModelLinkExtensionId, &GfxModelLinkConstruct,
                                                       &GfxModelLinkDestruct, nullptr);
    s_iGfxLightModelLink = GfxLightRegisterExtension(sizeof(GfxModelLink), GfxModelLinkExtensionId, &GfxModelLinkConstruct,
                                                     &GfxModelLinkDestruct, nullptr);
    return s_iGfxLightModelLink >= 0 && s_iGfxCameraModelLink >= 0;
}

int GfxAtomicAttachPipelineExtension()
{
    return GfxAtomicRegisterExtension(0, GfxPipelineExtensionId, nullptr, nullptr, nullptr) >= 0
           && GfxAtomicSetStreamCallbacks(GfxPipelineExtensionId, &GfxAtomicPipelineRead, &GfxAtomicPipelineWrite,
                                          &GfxAtomicPipelineSize)
                  >= 0;
}
