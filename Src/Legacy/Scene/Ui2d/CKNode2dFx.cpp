/*
 * Puts screen effects on show by placing their picture in the 2D manager's main scene. The base
 * does the joining and leaving and sets the playing and idle flags; the flash and the filter set
 * the picture up in Start, change it in each Update and take it out in Stop. A node that is not a
 * CBillboard2d still shows and hides, but is not driven.
 */
#include "Legacy/Scene/Ui2d/CKNode2dFx.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"

namespace
{
const CKTClassRegistration<CKFlashNode2dFx> s_oFlashNode2dFxRegistration(12, CKFlashNode2dFx::ClassId);
const CKTClassRegistration<CKFilterNode2dFx> s_oFilterNode2dFxRegistration(12, CKFilterNode2dFx::ClassId);

CScene2d* Node2dFxMainScene()
{
    CManager2d* pManager = KGetManager2d();
    return pManager ? pManager->GetMainScene() : nullptr;
}

// The picture at the centre of the screen, its width following the screen.
void Node2dFxCentre(CBillboard2d* a_pPicture, float a_fWidth, float a_fHeight)
{
    const float afCentre[2] = {0.5f, 0.5f};
    a_pPicture->SetPosition(afCentre);
    a_pPicture->SetSize(a_fWidth, a_fHeight);
    a_pPicture->SetWidthFollowsScreen(true);
}
} // namespace

// ---------------------------------------------------------------- base

int IKNode2dFx::DeclareSave(int a_iKind)
{
    if (m_pNode)
        m_pNode->DeclareSave(a_iKind);
    return 1;
}

int IKNode2dFx::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    KSceneWriteRef(a_pFile, m_pNode);
    return 1;
}

int IKNode2dFx::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    return KSceneReadRef(a_pFile, m_pNode) ? 1 : 0;
}

void IKNode2dFx::Show()
{
    if (CScene2d* pScene = Node2dFxMainScene(); pScene && m_pNode)
        pScene->AppendNode2d(m_pNode);
}

// Pause comes here as well, so a paused effect leaves the scene with its playing and idle flags
// unchanged. No manager, scene or node means nothing to do.
void IKNode2dFx::Hide()
{
    if (CScene2d* pScene = Node2dFxMainScene(); pScene && m_pNode)
        pScene->RemoveNode2d(m_pNode);
}

void IKNode2dFx::Start()
{
    SetPlaying(true);
    SetIdle(false);
}

void IKNode2dFx::Stop()
{
    SetPlaying(false);
    SetIdle(true);
}

CBillboard2d* IKNode2dFx::Picture() const
{
    return dynamic_cast<CBillboard2d*>(m_pNode);
}

// ---------------------------------------------------------------- flash

int CKFlashNode2dFx::DeclareSave(int a_iKind)
{
    KUi2dRegisterForSaves(this);
    return IKNode2dFx::DeclareSave(a_iKind);
}

void CKFlashNode2dFx::Start()
{
    IKNode2dFx::Start();
    m_uAlphaLeft = 255;
    CSFlashFxParams* pOwner = static_cast<CSFlashFxParams*>(m_pParams);
    // Without an owner the flash counts as small, which is why pOwner can be read below without
    // another test.
    const bool bSmall = !pOwner || pOwner->m_uFlags & CSFlashFxParams::FlagFromSmall;
    m_fWidth = bSmall ? 0.01f : pOwner->m_fSize;
    m_fHeight = bSmall ? 0.01f : pOwner->m_fStartHeight;
    if (CBillboard2d* pPicture = Picture())
    {
        if (pOwner && pOwner->m_pTexture)
        {
            pPicture->SetTexture(pOwner->m_pTexture);
            // Written into the owner's own parameters, so the full alpha stays there and the
            // SetColour further down repeats it. Without a texture the owner's alpha is used as it
            // stands.
            pOwner->m_oColour.m_uAlpha = 255;
            pPicture->SetColour(pOwner->m_oColour);
            pPicture->Build();
        }
        if (pOwner)
            pPicture->SetColour(pOwner->m_oColour);
        Node2dFxCentre(pPicture, m_fWidth, m_fHeight);
    }
    Show();
}

void CKFlashNode2dFx::Update(IKTime* a_pTime)
{
    const CSFlashFxParams* pOwner = GetFlashParams();
    CBillboard2d* pPicture = Picture();
    if (!pOwner || !pPicture)
        return;
    const float fDt = KFxTimeStep(a_pTime);
    const float fGrowth = pOwner->m_fGrowth * fDt;
    m_fWidth += fGrowth;
    m_fHeight += fGrowth;
    pPicture->SetSize(m_fWidth, m_fHeight);
    // Growth goes on during the fade; only the part below waits for the width. From 0.01 at growth
    // 2, a step of 0.1 gives 0.21, which for a size of 0.2 starts the fade in the same update.
    if (!(m_fWidth > pOwner->m_fSize))
        return;
    GfxRGBA oColour = pPicture->GetColour();
    if (oColour.m_uAlpha == 0)
    {
        Stop();
        return;
    }
    // Only whole units come off: fade 100 over 0.016 is 1.6, so 255 becomes 254. The count is
    // unsigned, and the comparison keeps it from passing below 0.
    const float fFade = pOwner->m_fFade * fDt;
    if (float(m_uAlphaLeft) > fFade)
        // A fade below 0 takes nothing off.
        m_uAlphaLeft -= fFade > 0.0f ? std::uint32_t(fFade) : 0u;
    else
        m_uAlphaLeft = 0;
    oColour.m_uAlpha = std::uint8_t(m_uAlphaLeft);
    pPicture->SetColour(oColour);
}

void CKFlashNode2dFx::Stop()
{
    IKNode2dFx::Stop();
    if (CBillboard2d* pPicture = Picture())
        pPicture->ResetBrush();
    Hide();
}

// ---------------------------------------------------------------- filter

int CKFilterNode2dFx::DeclareSave(int a_iKind)
{
    KUi2dRegisterForSaves(this);
    return IKNode2dFx::DeclareSave(a_iKind);
}

void CKFilterNode2dFx::Start()
{
    IKNode2dFx::Start();
    const CSFilterFxParams* pOwner = GetFilterParams();
    CBillboard2d* pPicture = Picture();
    if (pOwner && pOwner->m_pTexture && pPicture)
    {
        pPicture->SetTexture(pOwner->m_pTexture);
        pPicture->SetColour(pOwner->m_oStart);
        pPicture->Build();
    }
    // The fade is a copy, so Update needs no owner, and later changes to the parameters count only
    // from the next Start.
    if (pOwner)
    {
        m_oFade.m_oTarget = pOwner->m_oTarget;
        m_oFade.m_oCurrent = pOwner->m_oStart;
        m_oFade.m_fSpeed = pOwner->m_fSpeed;
    }
    if (pPicture)
    {
        Node2dFxCentre(pPicture, 1.0f, 1.0f);
        // White stands only until the first Update puts the fade's colour on the picture; it
        // replaces the start colour set above.
        pPicture->SetColour(GfxRGBA{255, 255, 255, 255});
    }
    Show();
}

void CKFilterNode2dFx::Update(IKTime* a_pTime)
{
    KStepColourFade(m_oFade, KFxTimeStep(a_pTime));
    if (CBillboard2d* pPicture = Picture())
        pPicture->SetColour(m_oFade.m_oCurrent);
}

void CKFilterNode2dFx::Stop()
{
    IKNode2dFx::Stop();
    Hide();
}
