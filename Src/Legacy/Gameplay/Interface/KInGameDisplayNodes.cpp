/*
 * Shows, places, sizes and animates the nodes of the in-game displays through small functions that
 * keep no state of their own. The functions that read or change a scene node's matrix go through
 * DisplayMatrix, which answers null for a missing node or frame, so that reads fall back to zero
 * and writes are skipped. Visibility needs no frame, because it is one bit of the node's flag
 * word. The 2D functions measure a node by its rectangle instead.
 */
#include "Legacy/Gameplay/Interface/KInGameDisplayNodes.h"

#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"

#include <cmath>

namespace
{
// The running bit of a node effect's flag word.
constexpr std::uint16_t DisplayFxRunning = 0x80;
// Sub-node and geometry lists are walked at most this far (a level's lists
// are checked when it is prepared; this bounds a list that was not).
constexpr int DisplayListLimit = 4096;

// Points into the frame itself, not at a copy, so the answer is good only as long as the frame.
// The placing, scaling and turning functions use it merely as a test that the node has a frame.
GfxMatrix* DisplayMatrix(const CSGLeaf* a_pNode)
{
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    return pFrame ? &pFrame->m_oModel : nullptr;
}

float DisplayLength(const GfxVector3& a_rV)
{
    return std::sqrt(a_rV.x * a_rV.x + a_rV.y * a_rV.y + a_rV.z * a_rV.z);
}

// The alpha goes into the material objects themselves, so whatever else draws with the same
// material changes too. The node must not be null.
void DisplayNodeAlpha(CNode* a_pNode, std::uint8_t a_uAlpha)
{
    int iGeometries = 0;
    for (CGeometry* pGeometry = a_pNode->m_pGeometries; pGeometry && iGeometries < DisplayListLimit;
         pGeometry = pGeometry->m_pNext, ++iGeometries)
    {
        const GfxAtomic* pAtomic = pGeometry->GetAtomic();
        const VoRovorive* pShape = pAtomic ? pAtomic->m_pGeometry : nullptr;
        // A geometry without a shape or a material table is passed over but still counts towards
        // the limit, since continue runs the loop's step.
        if (!pShape || !pShape->m_oMaterials.m_ppMaterials)
            continue;
        for (std::int32_t i = 0; i < pShape->m_oMaterials.m_iCount; ++i)
            if (GfxMaterial* pMaterial = pShape->m_oMaterials.m_ppMaterials[i])
                pMaterial->m_oColour.m_uAlpha = a_uAlpha;
    }
}
} // namespace

void KDisplayShow(CSGLeaf* a_pNode, bool a_bShown)
{
    // The other flag bits are kept. The casts bring the result back to 16 bits, because the
    // operators work on int.
    if (a_pNode)
        a_pNode->m_uFlags = a_bShown ? std::uint16_t(a_pNode->m_uFlags & ~CSGLeaf::FlagHidden)
                                     : std::uint16_t(a_pNode->m_uFlags | CSGLeaf::FlagHidden);
}

bool KDisplayIsShown(const CSGLeaf* a_pNode)
{
    return a_pNode && !(a_pNode->m_uFlags & CSGLeaf::FlagHidden);
}

void KDisplayToggle(CSGLeaf* a_pNode)
{
    if (a_pNode)
        a_pNode->m_uFlags ^= CSGLeaf::FlagHidden;
}

GfxVector3 KDisplayPosition(const CSGLeaf* a_pNode)
{
    const GfxMatrix* pMatrix = DisplayMatrix(a_pNode);
    return pMatrix ? pMatrix->m_vPos : GfxVector3{0.0f, 0.0f, 0.0f};
}

void KDisplayPlace(CSGLeaf* a_pNode, float a_fX, float a_fY)
{
    // The depth is read back first so that only x and y change. Without a frame it reads as 0, but
    // then the placing does nothing either.
    KDisplayPlace(a_pNode, a_fX, a_fY, KDisplayPosition(a_pNode).z);
}

void KDisplayPlace(CSGLeaf* a_pNode, float a_fX, float a_fY, float a_fZ)
{
    if (DisplayMatrix(a_pNode))
        SetNodePosition(a_pNode, a_fX, a_fY, a_fZ);
}

void KDisplaySetX(CSGLeaf* a_pNode, float a_fX)
{
    const GfxVector3 v = KDisplayPosition(a_pNode);
    KDisplayPlace(a_pNode, a_fX, v.y, v.z);
}

void KDisplaySetY(CSGLeaf* a_pNode, float a_fY)
{
    const GfxVector3 v = KDisplayPosition(a_pNode);
    KDisplayPlace(a_pNode, v.x, a_fY, v.z);
}

float KDisplayHeight(const CSGLeaf* a_pNode)
{
    const GfxMatrix* pMatrix = DisplayMatrix(a_pNode);
    // A length has no sign and does not change when the node is turned, so a mirrored or rotated
    // icon still answers its size.
    return pMatrix ? DisplayLength(pMatrix->m_vUp) : 0.0f;
}

float KDisplayWidth(const CSGLeaf* a_pNode)
{
    const GfxMatrix* pMatrix = DisplayMatrix(a_pNode);
    return pMatrix ? DisplayLength(pMatrix->m_vRight) : 0.0f;
}

void KDisplayScale(CSGLeaf* a_pNode, float a_fX, float a_fY, float a_fZ)
{
    if (DisplayMatrix(a_pNode))
        SetNodeScale(a_pNode, a_fX, a_fY, a_fZ);
}

void KDisplayIconScale(CSGLeaf* a_pNode, float a_fScale)
{
    // Only z is negative, so KDisplayWidth and KDisplayHeight both read the size of a_fScale back.
    KDisplayScale(a_pNode, a_fScale, a_fScale, -a_fScale);
}

void KDisplayTurn(CSGLeaf* a_pNode, float a_fDegrees, const GfxVector3& a_rAxis)
{
    if (DisplayMatrix(a_pNode))
        RotateNodeFrame(a_pNode, a_rAxis, a_fDegrees);
}

void KDisplaySetSubAlpha(CSGLeaf* a_pNode, std::uint8_t a_uAlpha)
{
    // Null and a node that is no branch both give a null branch, and the loop does not run. Only
    // direct children are reached; the branches below them are left alone.
    const CSGBranch* pBranch = dynamic_cast<const CSGBranch*>(a_pNode);
    int iChildren = 0;
    for (CSGLeaf* pChild = pBranch ? pBranch->m_pFirstChild : nullptr; pChild && iChildren < DisplayListLimit;
         pChild = pChild->m_pNext, ++iChildren)
        if (CNode* pNode = dynamic_cast<CNode*>(pChild))
            DisplayNodeAlpha(pNode, a_uAlpha);
}

void KDisplayFxActive(INodeFx* a_pFx, bool a_bOn)
{
    if (!a_pFx)
        return;
    // Particle effects are tested first because they have a switch of their own; the flag word is
    // not written here for them.
    if (CParticlesNodeFx* pParticles = dynamic_cast<CParticlesNodeFx*>(a_pFx))
    {
        pParticles->SetActive(a_bOn);
        return;
    }
    // Other effects play their legacy part while running; off stops their
    // engine effects.
    if (!a_bOn)
        a_pFx->RestartEffects(0);
    // Only the running bit changes: a word of 0x0003 becomes 0x0083 when started and 0x0003 again
    // when stopped.
    a_pFx->m_uFlags = a_bOn ? std::uint16_t(a_pFx->m_uFlags | DisplayFxRunning)
                            : std::uint16_t(a_pFx->m_uFlags & ~DisplayFxRunning);
}

void KDisplayFxFrameStep(INodeFx* a_pFx, float a_fStep)
{
    // The cast answers null for a null effect as well as for one of another class, so both are
    // ignored.
    if (CParticlesNodeFx* pParticles = dynamic_cast<CParticlesNodeFx*>(a_pFx))
        pParticles->SetFrameStep(a_fStep);
}

bool KDisplayFxIsActive(const INodeFx* a_pFx)
{
    return a_pFx && (a_pFx->m_uFlags & DisplayFxRunning);
}

void KDisplayShow2d(IKNode2d* a_pNode, bool a_bShown)
{
    if (!a_pNode)
        return;
    if (a_bShown)
        a_pNode->Show();
    else
        a_pNode->Hide();
}

void KDisplayPlace2d(IKNode2d* a_pNode, float a_fX, float a_fY)
{
    if (!a_pNode)
        return;
    const float afPoint[2] = {a_fX, a_fY};
    a_pNode->SetPosition(afPoint);
}

float KDisplayWidth2d(IKNode2d* a_pNode)
{
    if (!a_pNode)
        return 0.0f;
    KRect2d oRect;
    a_pNode->GetRect(&oRect);
    // The absolute value keeps the width positive whichever of the two edges has the larger
    // coordinate.
    return std::fabs(oRect.m_fRight - oRect.m_fLeft);
}

float KDisplayHeight2d(IKNode2d* a_pNode)
{
    if (!a_pNode)
        return 0.0f;
    KRect2d oRect;
    a_pNode->GetRect(&oRect);
    return std::fabs(oRect.m_fTop - oRect.m_fBottom);
}

void KDisplayWidenBox(IKNode2d* a_pBox, float a_fWidth)
{
    // The box only grows; a smaller width leaves it as it is. A null box fails this cast and is
    // caught by the test further down.
    if (CBillboard2d* pPicture = dynamic_cast<CBillboard2d*>(a_pBox))
    {
        if (a_fWidth > pPicture->GetWidth())
            pPicture->SetSize(a_fWidth, pPicture->GetHeight());
        return;
    }
    // A null box measures 0 here. Asking for a width above 0 also keeps the division below from
    // dividing by zero.
    const float fWidth = KDisplayWidth2d(a_pBox);
    if (a_pBox && fWidth > 0.0f && a_fWidth > fWidth)
    {
        // A box 0.2 wide that should be 0.3 is scaled by 1.5 across, while the factor 1.0 keeps
        // its height.
        const float afFactors[2] = {a_fWidth / fWidth, 1.0f};
        a_pBox->Scale(afFactors);
    }
}

float KDisplayAnimDuration(const CAnimatedNode* a_pNode)
{
    return a_pNode && a_pNode->m_pCurrent ? a_pNode->m_pCurrent->m_fDuration : 0.0f;
}

void KDisplaySetAnimTime(CAnimatedNode* a_pNode, float a_fTime)
{
    // The time is stored as given, neither held within KDisplayAnimDuration nor wrapped round it.
    if (a_pNode)
        a_pNode->m_fAnimationTime = a_fTime;
}

void KDisplayStartAnim(CAnimatedNode* a_pNode, const CAnimationDictionary* a_pAnimations)
{
    if (!a_pNode || !a_pAnimations)
        return;
    const CSAnimationPair oPair = a_pAnimations->GetPair(0);
    // A pair with neither animation leaves the node with the animation it has; one of the two is
    // enough to set it.
    if (oPair.m_pFirst || oPair.m_pAlternative)
        a_pNode->SetAnimation(oPair, 0.0f);
}
