/*
 * Reads and writes texture names for the water hooks and answers their small questions about time,
 * sectors, camera view, alpha and random numbers. The texture reader and writer agree on one
 * layout, a 16-bit length followed by that many bytes, so a length of zero stands for no texture.
 * The sector and camera queries look up the level or service on each call and fall back to 0 or
 * false when it is absent. The node visitor walks a scene tree under a depth limit and a shared
 * budget.
 */
#include "Legacy/Gameplay/Water/KWaterShared.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLevelSectors.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/KServiceRecord.h"

#include <algorithm>
#include <cmath>

bool KWaterReadTexture(IKFile* a_pFile, GfxTexture*& a_rpTexture)
{
    // Emptied before any read, so a false return leaves the slot null.
    GfxTextureHold(a_rpTexture, nullptr);
    // Taken before the length is read, so both checks below count the two length bytes too. A
    // negative value turns them off.
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    if (a_pFile->GetReader())
    {
        // A reader without a texture entry answers 0 having read nothing.
        void* pTexture = nullptr;
        const int iRead = a_pFile->ReadNamedObject(&pTexture);
        if (iRead != 0)
        {
            if (iRead < 2 || (iLeft >= 0 && iRead > iLeft))
                return false;
            GfxTextureHold(a_rpTexture, static_cast<GfxTexture*>(pTexture));
            return true;
        }
    }
    std::uint16_t uLength = 0;
    if (!KReadValue(a_pFile, uLength))
        return false;
    const int iName = uLength == 0xFFFF ? 0 : uLength;
    // With 11 bytes left, a length of 10 needs 12 and fails before any of the name is read.
    if (iLeft >= 0 && 2 + iName > iLeft)
        return false;
    char acName[256];
    // The name is discarded in pieces that fit the buffer: 600 bytes go as 256, 256 and 88.
    for (int iDone = 0; iDone < iName;)
    {
        const int iPart = std::min(iName - iDone, int(sizeof(acName)));
        if (a_pFile->ReadValues(acName, 1, iPart) != iPart)
            return false;
        iDone += iPart;
    }
    return true;
}

void KWaterWriteTexture(IKFile* a_pFile, const GfxTexture* a_pTexture)
{
    if (a_pFile->GetWriter() && a_pFile->WriteNamedObject(const_cast<GfxTexture*>(a_pTexture)))
        return;
    const std::uint16_t uNone = 0;
    a_pFile->WriteValues(&uNone, 2, 1);
}

float KWaterTimeStep(IKTime* a_pTime)
{
    return KFxTimeStep(a_pTime);
}

int KWaterCurrentSector()
{
    const IKLevelSectors* pLevel = KGetLevelSectors();
    return pLevel ? pLevel->GetCurrentSector() : 0;
}

int KWaterNodeSector(const CSGLeaf* a_pNode)
{
    const IKLevelSectors* pLevel = KGetLevelSectors();
    if (!pLevel || !a_pNode)
        return 0;
    const int iCount = pLevel->GetSectorCount();
    int iDepth = 0;
    // Climbing from the node itself means the nearest enclosing sector root wins; the depth bound
    // ends the climb even if the parent links form a loop.
    for (const CSGLeaf* p = a_pNode; p && iDepth <= CSGLeaf::MaxDepth; p = p->m_pParent, ++iDepth)
        for (int i = 0; i < iCount; ++i)
        {
            KLevelSectorView oView;
            if (pLevel->GetSectorView(i, oView) && oView.m_pSceneRoot == p)
                return i;
        }
    return 0;
}

bool KWaterViewDirection(GfxVector3& a_rDirection)
{
    const CKSrvCamera* pCamera = KFindInPages<const CKSrvCamera>(&CKYellowPages::GetCameraService);
    if (!pCamera || !pCamera->m_pViewNode)
        return false;
    a_rDirection = pCamera->m_vViewDirection;
    return true;
}

std::uint8_t KWaterClampAlpha(float a_fValue, std::uint8_t a_u8Least, std::uint8_t a_u8Greatest)
{
    // Not a number, or beyond a byte, is held at the bounds of a byte first.
    float fValue = std::isnan(a_fValue) ? 0.0f : std::trunc(a_fValue);
    fValue = fValue < 0.0f ? 0.0f : (fValue > 255.0f ? 255.0f : fValue);
    // Converting a float outside the byte's range would be undefined, hence the clamp before it.
    std::uint8_t u8Value = std::uint8_t(fValue);
    if (u8Value < a_u8Least)
        u8Value = a_u8Least;
    // Runs last: 50 with bounds 200 and 100 is raised to 200, then lowered to 100.
    if (u8Value > a_u8Greatest)
        u8Value = a_u8Greatest;
    return u8Value;
}

float KWaterRandomSymmetric()
{
    return 1.0f - 2.0f * KFxRandomFraction();
}

namespace
{
// The budget is passed by reference, so it limits the whole walk, not each branch; leaves that are
// not nodes use it up too.
void WaterVisit(const CSGLeaf* a_pLeaf, int a_iDepth, std::uint32_t& a_rBudget,
                void (*a_pfnVisit)(const CNode*, void*), void* a_pContext)
{
    if (!a_pLeaf || a_iDepth > CSGLeaf::MaxDepth || a_rBudget == 0)
        return;
    --a_rBudget;
    if (const CNode* pNode = a_pLeaf->IsNode() ? dynamic_cast<const CNode*>(a_pLeaf) : nullptr)
        a_pfnVisit(pNode, a_pContext);
    if (const CSGBranch* pBranch = a_pLeaf->IsBranch() ? dynamic_cast<const CSGBranch*>(a_pLeaf) : nullptr)
        for (const CSGLeaf* p = pBranch->m_pFirstChild; p && a_rBudget; p = p->m_pNext)
            WaterVisit(p, a_iDepth + 1, a_rBudget, a_pfnVisit, a_pContext);
}
} // namespace

void KWaterVisitNodes(const CSGLeaf* a_pFrom, void (*a_pfnVisit)(const CNode*, void*), void* a_pContext)
{
    std::uint32_t uBudget = KMaxFrameworkList;
    WaterVisit(a_pFrom, 0, uBudget, a_pfnVisit, a_pContext);
}
