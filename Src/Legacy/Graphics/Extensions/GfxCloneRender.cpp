#include "Legacy/Graphics/Extensions/GfxClone.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Core/GfxPipeline.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
struct SGfxClonePipelineRow
{
    std::uint32_t m_uValue;
    ZoVararaze* m_pPipeline;
    std::uint32_t m_uSecond;
    bool m_bUsed;
};
SGfxClonePipelineRow s_aGfxClonePipelines[GfxClonePipelineRows] = {};
ZoVararaze* s_pGfxCloneLastPipeline = nullptr;

void GfxCloneSetReady(GfxCloneSet* a_pSet)
{
    a_pSet->m_iListsReady = a_pSet->m_iListBValid && a_pSet->m_iListCValid ? 1 : 0;
}

GfxVector3 GfxCloneSub(const GfxVector3& a_rA, const GfxVector3& a_rB)
{
    return {a_rA.x - a_rB.x, a_rA.y - a_rB.y, a_rA.z - a_rB.z};
}
GfxVector3 GfxCloneScaled(const GfxVector3& a_rV, float a_f)
{
    return {a_rV.x * a_f, a_rV.y * a_f, a_rV.z * a_f};
}

GfxCamera* GfxCloneCameraOf(const GfxCloneSet* a_pSet)
{
    return a_pSet->m_pCamera ? a_pSet->m_pCamera : static_cast<GfxCamera*>(g_pGfxEngine->m_pCurrentCamera);
}

// The matrix of the member's node that carries the element (its frame's world matrix
// when the member has no hierarchy or the node is not in it).
const GfxMatrix* GfxCloneNodeMatrix(GfxCloneMember* a_pMember, const GfxCloneElement* a_pElement)
{
    const GfxHierarchy* pHierarchy = GfxFrameGetHierarchy(a_pMember->m_pFrame);
    const GfxAtomic* pAtomic = a_pElement->m_apAtomics[0];
    if (pHierarchy && pAtomic && pHierarchy->m_pMatrices)
    {
        const std::int32_t iIndex = GfxHierarchyGetNodeIndex(pHierarchy, GfxFrameGetNodeId(GfxAtomicGetFrame(pAtomic)));
        if (iIndex >= 0 && iIndex < pHierarchy->m_iNumNodes)
            return &GfxHierarchyGetMatrices(pHierarchy)[iIndex];
    }
    return GfxFrameGetWorldMatrix(a_pMember->m_pFrame);
}

// Builds the list of elements of a_uKind (1: list A, 2: list B) in its area.
void GfxCloneBuildList(GfxCloneSet* a_pSet, std::uint32_t a_uKind)
{
    GfxCloneDictionary* pDictionary = a_pSet->m_pDictionary;
    const bool bListA = a_uKind == GfxCloneKindNode;
    GfxCloneListEntry* pEntries = bListA ? a_pSet->m_pListA : a_pSet->m_pListB;
    std::int32_t& riCount = bListA ? a_pSet->m_iListACount : a_pSet->m_iListBCount;
    riCount = 0;
    if (!bListA)
        a_pSet->m_pListBSkin = nullptr;
    if (!pDictionary || !pEntries)
        return;
    const auto* piActive = static_cast<const std::int32_t*>(a_pSet->m_pScratch);
    std::int32_t iSum = 0;
    for (std::uint32_t e = 0; e < pDictionary->m_uCount; ++e)
        if ((pDictionary->m_pElements[e].m_uKind & a_uKind) && piActive[e] > 0)
        {
            iSum += piActive[e];
            ++riCount;
        }
    if (iSum == 0)
    {
        riCount = 0;
        return;
    }
    auto* pItems = reinterpret_cast<GfxCloneListItem*>(pEntries + riCount);
    std::int32_t iEntry = 0;
    for (std::uint32_t e = 0; e < pDictionary->m_uCount; ++e)
    {
        GfxCloneElement* pElement = &pDictionary->m_pElements[e];
        if (!(pElement->m_uKind & a_uKind) || piActive[e] <= 0)
            continue;
        pEntries[iEntry] = GfxCloneListEntry{piActive[e], 0, pElement, pItems};
        pItems += piActive[e];
        pDictionary->m_piListPositions[e] = iEntry++;
        if (!bListA && !a_pSet->m_pListBSkin && pElement->m_apAtomics[0] && pElement->m_apAtomics[0]->m_pGeometry)
            a_pSet->m_pListBSkin = GfxGeometryGetSkin(pElement->m_apAtomics[0]->m_pGeometry);
    }
    for (std::uint32_t m = 0; m < a_pSet->m_uMemberCount; ++m)
    {
        GfxCloneMember* pMember = &a_pSet->m_pMembers[m];
        if (!(pMember->m_uFlags & GfxCloneMemberActive) || !(pMember->m_uKinds & a_uKind) || !pMember->m_pFrame)
            continue;
        for (std::uint32_t p = 0; p < a_pSet->m_uPartsPerMember; ++p)
        {
            const std::int32_t iElement = pMember->m_piParts[p];
            if (iElement < 0 || std::uint32_t(iElement) >= pDictionary->m_uCount
                || !(pDictionary->m_pElements[iElement].m_uKind & a_uKind))
                continue;
            GfxCloneListEntry& rEntry = pEntries[pDictionary->m_piListPositions[iElement]];
            const GfxMatrix* pMatrix = bListA ? GfxCloneNodeMatrix(pMember, rEntry.m_pElement) : pMember->m_pPalette;
            if (rEntry.m_iCount < rEntry.m_iCapacity && pMatrix)
                rEntry.m_pItems[rEntry.m_iCount++] = GfxCloneListItem{pMatrix, pMember};
        }
    }
}

void GfxCloneSetBuildListA(GfxCloneSet* a_pSet)
{
    GfxCloneBuildList(a_pSet, GfxCloneKindNode);
}
} // namespace

// --- Lists --------------------------------------------------------------------------------------------

void GfxCloneListCommit(GfxCloneSet* a_pSet)
{
    if (!a_pSet)
        return;
    for (std::uint32_t i = 0; i < a_pSet->m_uMemberCount; ++i)
    {
        GfxCloneMember* pMember = GfxCloneSetGetMember(a_pSet, std::int32_t(i));
        if (GfxCloneMemberIsActive(pMember))
        {
            pMember->m_uFlags |= GfxCloneMemberVisible;
            pMember->m_iVisibility = (pMember->m_uFlags & GfxCloneMemberClipped) ? 3 : 1;
        }
        else
        {
            pMember->m_uFlags &= ~GfxCloneMemberVisible;
            pMember->m_iVisibility = 0;
        }
    }
}

GfxCloneSet* GfxCloneSetRebuildLists(GfxCloneSet* a_pSet, std::uint32_t a_uBits)
{
    if ((a_uBits & GfxCloneKindNode) && !a_pSet->m_iListAValid)
    {
        GfxCloneSetBuildListA(a_pSet);
        a_pSet->m_iListAValid = 1;
    }
    if ((a_uBits & GfxCloneKindSkinned) && !a_pSet->m_iListBValid)
    {
        GfxCloneBuildList(a_pSet, GfxCloneKindSkinned);
        a_pSet->m_iListBValid = 1;
    }
    if (a_uBits & GfxCloneKindOther)
        a_pSet->m_iListCValid = 1;
    GfxCloneSetReady(a_pSet);
    return a_pSet;
}

GfxCloneSet* GfxCloneSetUpdate(GfxCloneSet* a_pSet)
{
    const std::uint32_t uFlags = a_pSet->m_uFlags;
    a_pSet->m_uFlags = 0;
    if (uFlags & GfxCloneSetRebuild)
        return GfxCloneSetRebuildLists(a_pSet, GfxCloneKindNode | GfxCloneKindSkinned | GfxCloneKindOther);
    return (uFlags & GfxCloneSetKeepResult) ? a_pSet : nullptr;
}

GfxCloneSet* GfxCloneSetSetListsValid(std::uint32_t a_uBits, GfxCloneSet* a_pSet, std::int32_t a_iValue)
{
    if (a_uBits & GfxCloneKindNode)
        a_pSet->m_iListAValid = a_iValue;
    if (a_uBits & GfxCloneKindSkinned)
        a_pSet->m_iListBValid = a_iValue;
    if (a_uBits & GfxCloneKindOther)
        a_pSet->m_iListCValid = a_iValue;
    GfxCloneSetReady(a_pSet);
    return a_pSet;
}

GfxCloneSet* GfxCloneSetInvalidateLists(GfxCloneSet* a_pSet)
{
    GfxCloneSetInvalidateListA(a_pSet);
    GfxCloneSetInvalidateListB(a_pSet);
    return GfxCloneSetInvalidateListC(a_pSet);
}
GfxCloneSet* GfxCloneSetInvalidateListA(GfxCloneSet* a_pSet)
{
    a_pSet->m_iListAValid = 0;
    a_pSet->m_iListACount = 0;
    return a_pSet;
}
GfxCloneSet* GfxCloneSetInvalidateListB(GfxCloneSet* a_pSet)
{
    a_pSet->m_iListBValid = 0;
    a_pSet->m_iListBCount = 0;
    a_pSet->m_pListBSkin = nullptr;
    GfxCloneSetReady(a_pSet);
    return a_pSet;
}
GfxCloneSet* GfxCloneSetInvalidateListC(GfxCloneSet* a_pSet)
{
    a_pSet->m_iListCValid = 0;
    GfxCloneSetReady(a_pSet);
    return a_pSet;
}
GfxCloneSet* GfxCloneSetValidateListC(GfxCloneSet* a_pSet)
{
    a_pSet->m_iListCValid = 1;
    GfxCloneSetReady(a_pSet);
    return a_pSet;
}

// --- Members before drawing ----------------------------------------------------------------------------

GfxCloneSet* GfxCloneSetPrepareMembers(GfxCloneSet* a_pSet)
{
    for (std::uint32_t m = 0; m < a_pSet->m_uMemberCount; ++m)
    {
        GfxCloneMember& rMember = a_pSet->m_pMembers[m];
        if (a_pSet->m_pLightList)
            rMember.m_oLightList = *a_pSet->m_pLightList;
        if (rMember.m_uFlags & GfxCloneMemberActive)
        {
            rMember.m_uFlags |= GfxCloneMemberVisible;
            rMember.m_iVisibility = (rMember.m_uFlags & GfxCloneMemberClipped) ? 3 : 1;
        }
        else
        {
            rMember.m_uFlags &= ~GfxCloneMemberVisible;
            rMember.m_iVisibility = 0;
        }
    }
    return a_pSet;
}

GfxCloneSet* GfxCloneSetUpdateLods(GfxCloneSet* a_pSet)
{
    for (std::uint32_t m = 0; m < a_pSet->m_uMemberCount; ++m)
    {
        GfxCloneMember& rMember = a_pSet->m_pMembers[m];
        if ((rMember.m_uFlags & GfxCloneMemberActive) && rMember.m_iLodEnable)
            rMember.m_iLod = a_pSet->m_pfnLod ? a_pSet->m_pfnLod(a_pSet, std::int32_t(m), a_pSet->m_pLodData) : 0;
    }
    return a_pSet;
}

std::int32_t GfxCloneSetDefaultLod(GfxCloneSet* a_pSet, std::int32_t a_iMember, void*)
{
    const GfxCloneMember* pMember = GfxCloneSetGetMember(a_pSet, a_iMember);
    GfxCamera* pCamera = GfxCloneCameraOf(a_pSet);
    GfxFrame* pCameraFrame = pCamera ? GfxCameraGetFrame(pCamera) : nullptr;
    if (!pMember || !pMember->m_pFrame || !pCameraFrame)
        return 0;
    const GfxMatrix* pMember0 = GfxFrameGetWorldMatrix(pMember->m_pFrame);
    const GfxMatrix* pEye = GfxFrameGetWorldMatrix(pCameraFrame);
    const float fDepth = GfxDot3(GfxCloneSub(pMember0->m_vPos, pEye->m_vPos), pEye->m_vAt);
    const float fLevel = fDepth * a_pSet->m_fLodScale;
    // Compared as a real first: truncating a huge or undefined value is not defined.
    if (!(fLevel > 0.0f))
        return 0;
    if (fLevel >= 5.0f)
        return 4;
    return std::min(std::int32_t(fLevel), 4);
}

std::int32_t GfxCloneSetDefaultVisibility(GfxCloneSet*, std::int32_t, GfxCamera* a_pCamera, const GfxSphere* a_pWorldSphere, void*)
{
    if (!a_pCamera)
        return 0;
    std::int32_t iResult = 2;
    for (std::int32_t i = 0; i < 6; ++i)
    {
        const GfxFrustumPlane& rPlane = a_pCamera->m_aPlanes[i];
        const float fSide = GfxDot3(rPlane.m_vNormal, a_pWorldSphere->m_vCentre) - rPlane.m_fDistance;
        if (fSide > a_pWorldSphere->m_fRadius)
            return 0;
        if (fSide > -a_pWorldSphere->m_fRadius)
        {
            if (i < 2)
                return 0;
            iResult = 1;
        }
    }
    return iResult;
}

std::int32_t GfxCloneMemberEvaluate(GfxCloneMember* a_pMember)
{
    GfxCloneSet* pSet = a_pMember->m_pSet;
    if (pSet->m_pLightList)
        a_pMember->m_oLightList = *pSet->m_pLightList;
    a_pMember->m_iKeptLights = 0;
    a_pMember->m_uLightMask = 0;
    if (!a_pMember->m_pFrame)
    {
        a_pMember->m_iVisibility = 0;
        return 0;
    }
    GfxMatrix oWorld = *GfxFrameGetWorldMatrix(a_pMember->m_pFrame);
    if ((oWorld.m_uFlags & GfxMatrixOrthonormal) != GfxMatrixOrthonormal)
        GfxMatrixOrthonormalize(&oWorld, &oWorld);
    GfxVector3 vCentre;
    GfxVector3TransformPoint(&vCentre, &a_pMember->m_oSphere.m_vCentre, &oWorld);
    const float fRadius = a_pMember->m_oSphere.m_fRadius;
    GfxCamera* pCamera = static_cast<GfxCamera*>(g_pGfxEngine->m_pCurrentCamera);
    const GfxSphere oSphere{vCentre, fRadius};
    static constexpr std::int32_t s_aiClasses[3] = {0, 3, 1};
    const std::int32_t iVisible = pSet->m_pfnVisibility
                                      ? pSet->m_pfnVisibility(pSet, GfxCloneMemberGetIndex(a_pMember), pCamera, &oSphere,
                                                              pSet->m_pVisibilityData)
                                      : 2;
    a_pMember->m_iVisibility = iVisible >= 0 && iVisible < 3 ? s_aiClasses[iVisible] : 0;

    const GfxCloneLightList& rLights = a_pMember->m_oLightList;
    if (!(a_pMember->m_uFlags & GfxCloneMemberLit) || !pSet->m_pLightList || !rLights.m_pShadowPlane)
        return a_pMember->m_iVisibility;
    const GfxMatrix* pPlane = GfxFrameGetWorldMatrix(rLights.m_pShadowPlane);
    const GfxVector3 vNormal = pPlane->m_vUp;
    const GfxVector3 vPoint = pPlane->m_vPos;
    GfxMatrix oInverse;
    GfxMatrixInvert(&oInverse, &oWorld);
    const float afScale[3] = {GfxSqrt(GfxDot3(oWorld.m_vRight, oWorld.m_vRight)), GfxSqrt(GfxDot3(oWorld.m_vUp, oWorld.m_vUp)),
                              GfxSqrt(GfxDot3(oWorld.m_vAt, oWorld.m_vAt))};
    const std::int32_t iCount = std::min(std::max(rLights.m_iCount, 0), 4);
    for (std::int32_t k = 0; k < iCount; ++k)
    {
        if (!rLights.m_apLightFrames[k])
            continue;
        const GfxVector3 vLight = GfxFrameGetWorldMatrix(rLights.m_apLightFrames[k])->m_vPos;
        const GfxVector3 vRay = GfxCloneSub(vCentre, vLight);
        const float fAlong = GfxDot3(vNormal, vRay);
        if (fAlong == 0.0f)
            continue; // the light's rays run along the plane: no shadow on it
        const float fT = 1.0f / fAlong;
        const GfxVector3 vScaled{afScale[0] * fT * vRay.x, afScale[1] * fT * vRay.y, afScale[2] * fT * vRay.z};
        GfxVector3 vMemberProjection;
        GfxVector3TransformVector(&vMemberProjection, &vScaled, &oInverse);
        const GfxVector3 vWorldProjection = GfxCloneScaled(vRay, fT);
        const float fOnPlane = GfxDot3(vNormal, GfxCloneSub(vPoint, vCentre));
        const GfxVector3 vHit{vCentre.x + fOnPlane * vWorldProjection.x, vCentre.y + fOnPlane * vWorldProjection.y,
                              vCentre.z + fOnPlane * vWorldProjection.z};
        bool bDropped = false;
        bool bCrossing = false;
        for (std::int32_t i = 0; pCamera && i < 6 && !bDropped; ++i)
        {
            const GfxFrustumPlane& rPlane = pCamera->m_aPlanes[i];
            const float fG = GfxDot3(rPlane.m_vNormal, vHit) - rPlane.m_fDistance;
            const float fH = GfxDot3(rPlane.m_vNormal, vNormal);
            const float fR = (1.0f - fH * fH) * (GfxDot3(vRay, vRay) * fRadius * fRadius) / (fAlong * fAlong);
            if (fR <= fG * fG && fG > 0.0f)
                bDropped = true;
            else if (fR > fG * fG)
                bCrossing = true;
        }
        if (bDropped)
            continue;
        const std::int32_t iSlot = a_pMember->m_iKeptLights++;
        a_pMember->m_avProjections[iSlot] = vMemberProjection;
        a_pMember->m_avWorldProjections[iSlot] = vWorldProjection;
        a_pMember->m_apLights[iSlot] = rLights.m_apLights[k];
        if (bCrossing)
            a_pMember->m_uLightMask |= 1u << iSlot;
    }
    GfxVector3 vMemberNormal;
    GfxVector3TransformVector(&vMemberNormal, &vNormal, &oInverse);
    GfxVector3Normalize(&a_pMember->m_vPlaneNormal, &vMemberNormal);
    GfxVector3TransformPoint(&a_pMember->m_vPlanePoint, &vPoint, &oInverse);
    a_pMember->m_vWorldPlaneNormal = vNormal;
    a_pMember->m_vWorldPlanePoint = vPoint;
    return a_pMember->m_iKeptLights + a_pMember->m_iVisibility;
}

// --- Drawing and pipelines --------------------------------------------------------------------------------

GfxAtomic* GfxCloneMemberDrawAtomic(void* a_pContext, GfxAtomic* a_pAtomic, GfxCloneMember* a_pMember)
{
    const std::int32_t iMember = GfxCloneMemberGetIndex(a_pMember);
    std::int32_t iBefore = 1;
    if (a_pMember->m_pfnBeforeDraw)
        iBefore = a_pMember->m_pfnBeforeDraw(a_pContext, iMember, a_pAtomic, a_pMember->m_pDrawData);
    GfxCloneSwitchPipeline(a_pAtomic);
    if (iBefore && a_pMember->m_pfnAfterDraw)
        a_pMember->m_pfnAfterDraw(a_pContext, iMember, a_pAtomic, a_pMember->m_pDrawData);
    return a_pAtomic;
}

// Pipelines of this library hold no begin or end function: a switch only
// records the pipeline now in use.
GfxAtomic* GfxCloneSwitchPipeline(GfxAtomic* a_pAtomic)
{
    s_pGfxCloneLastPipeline = a_pAtomic->m_pPipeline;
    return a_pAtomic;
}

ZoVararaze* GfxCloneGetLastPipeline()
{
    return s_pGfxCloneLastPipeline;
}

std::int32_t GfxClonePipelineTableAdd(std::uint32_t a_uValue, ZoVararaze* a_pPipeline, std::uint32_t a_uSecond)
{
    for (std::int32_t i = 0; i < GfxClonePipelineRows; ++i)
        if (!s_aGfxClonePipelines[i].m_bUsed)
        {
            s_aGfxClonePipelines[i] = SGfxClonePipelineRow{a_uValue, a_pPipeline, a_uSecond, true};
            return i;
        }
    return -1;
}

void GfxClonePipelineTableRemove(std::int32_t a_iRow)
{
    if (a_iRow < 0 || a_iRow >= GfxClonePipelineRows)
        return;
    SGfxClonePipelineRow& rRow = s_aGfxClonePipelines[a_iRow];
    if (rRow.m_pPipeline)
    {
        if (s_pGfxCloneLastPipeline == rRow.m_pPipeline)
            s_pGfxCloneLastPipeline = nullptr;
        GfxPipelineDestroy(rRow.m_pPipeline);
    }
    rRow = SGfxClonePipelineRow{};
}

ZoVararaze* GfxClonePipelineTableGet(std::int32_t a_iRow)
{
    return a_iRow >= 0 && a_iRow < GfxClonePipelineRows ? s_aGfxClonePipelines[a_iRow].m_pPipeline : nullptr;
}

GfxMaterial* GfxMaterialRemapPipeline(GfxMaterial* a_pMaterial, ZoVararaze* const* a_ppPipelines, std::int32_t a_iCount)
{
    if (a_pMaterial->m_pPipeline && a_pMaterial->m_pPipeline->m_uPluginData < std::uint32_t(std::max(a_iCount, 0)))
        a_pMaterial->m_pPipeline = a_ppPipelines[a_pMaterial->m_pPipeline->m_uPluginData];
    return a_pMaterial;
}

GfxAtomic* GfxAtomicRemapPipelines(GfxAtomic* a_pAtomic, ZoVararaze* const* a_ppPipelines, std::int32_t a_iCount)
{
    if (a_pAtomic->m_pPipeline && a_pAtomic->m_pPipeline->m_uPluginData < std::uint32_t(std::max(a_iCount, 0)))
        a_pAtomic->m_pPipeline = a_ppPipelines[a_pAtomic->m_pPipeline->m_uPluginData];
    if (VoRovorive* pGeometry = a_pAtomic->m_pGeometry)
        for (std::int32_t i = 0; i < pGeometry->m_oMaterials.m_iCount; ++i)
            GfxMaterialRemapPipeline(pGeometry->m_oMaterials.m_ppMaterials[i], a_ppPipelines, a_iCount);
    return a_pAtomic;
}

GfxAtomic* GfxAtomicClearPipeline(GfxAtomic* a_pAtomic)
{
    a_pAtomic->m_pPipeline = nullptr;
    return a_pAtomic;
}

const GfxClonePair* GfxCloneFindPair(const GfxClonePair* a_pPairs, std::int32_t a_iCount, std::int32_t a_iKey)
{
    for (std::int32_t i = 0; i < a_iCount; ++i)
        if (a_pPairs[i].m_iKey == a_iKey)
            return &a_pPairs[i];
    return nullptr;
}
