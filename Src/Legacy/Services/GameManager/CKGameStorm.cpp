#include "Legacy/Services/GameManager/CKGameStorm.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Scene/Effects/IKNodeFx.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Camera/KCameraMath.h"
#include "Legacy/Services/Effect/CKSrvFx.h"
#include "Legacy/Services/Event/CKSrvEvent.h"

#include <cmath>

namespace
{
float StormFrameTime(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}

// Stops a held effect that has not finished, and drops it.
void StormDrop(IKFx*& a_rpFx)
{
    if (a_rpFx && !a_rpFx->IsIdle())
        a_rpFx->Stop();
    a_rpFx = nullptr;
}
} // namespace

int KStormRand()
{
    return oRand();
}

bool CKGameStorm::StrikePoint(const GfxVector3& a_rTarget, const GfxVector3& a_rDirection, const GfxVector3& a_rNormal,
                              float a_fD, GfxVector3& a_rPoint)
{
    const float fAlong = GfxDot3(a_rNormal, a_rDirection);
    if (fAlong == 0.0f)
        return false;
    const float t = -(GfxDot3(a_rNormal, a_rTarget) + a_fD) / fAlong;
    const GfxVector3 vPoint = KCamMad(a_rTarget, a_rDirection, t);
    if (!std::isfinite(vPoint.x) || !std::isfinite(vPoint.y) || !std::isfinite(vPoint.z))
        return false;
    a_rPoint = vPoint;
    return true;
}

CKSrvFx* CKGameStorm::FindFxService()
{
    IKBaseClass* pObject = nullptr;
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    m_pFxService = pPages && pPages->FindObject(1, CKSrvFx::ClassId, 1, &pObject) ? dynamic_cast<CKSrvFx*>(pObject) : nullptr;
    return m_pFxService;
}

IKFx* CKGameStorm::StartFromPool(std::uint32_t a_uClassWord, void* a_pOwner)
{
    CKSrvFx* pService = m_pFxService ? m_pFxService : FindFxService();
    IKFx* pFx = pService ? pService->AcquireFx(a_uClassWord, a_pOwner) : nullptr;
    if (pFx)
        pFx->Start();
    return pFx;
}

void CKGameStorm::StartFlash()
{
    m_pFlash = StartFromPool(FlashClassWord, &m_oFlashOwner);
}

void CKGameStorm::StartQuad()
{
    m_oQuadOwner.m_pPosition = &m_vPoint.x;
    m_pQuad = StartFromPool(QuadClassWord, &m_oQuadOwner);
}

void CKGameStorm::StartFilter()
{
    m_pFilter = StartFromPool(FilterClassWord, &m_oFilterOwner);
}

float CKGameStorm::DrawNextStrike() const
{
    return (float(KStormRand()) / 32767.0f * 0.5f + 0.5f) * m_fStrikePeriod;
}

void CKGameStorm::PrepareStrike()
{
    IKStormHeroGroup* pGroup = m_oLinks.m_pHeroGroup;
    if (pGroup)
        m_vTarget = pGroup->GetPosition();
    const CKSrvCamera* pCamera = KGetCameraService();
    const GfxVector3 vUp = pCamera ? pCamera->m_vViewUp : GfxVector3{0.0f, 1.0f, 0.0f};
    const GfxVector3 vRight = pCamera ? pCamera->m_vViewRight : GfxVector3{1.0f, 0.0f, 0.0f};
    const KCameraPlane oTop = pCamera ? pCamera->GetFrustumPlanes()[4] : KCameraPlane{};
    // A direction parallel to the top plane never meets it: draw again.
    m_vPoint = m_vTarget;
    for (int i = 0; i < MaxStrikeDraws; ++i)
    {
        const float r1 = float(KStormRand()), r2 = float(KStormRand());
        m_vDirection = KCamAdd(KCamScale(vUp, r1 / 32767.0f + 1.0f), KCamScale(vRight, 2.0f * r2 / 32767.0f - 1.0f));
        if (StrikePoint(m_vTarget, m_vDirection, oTop.m_vNormal, oTop.m_fD, m_vPoint))
            break;
    }
    FindFxService();
    m_pLightning = StartFromPool(LightningClassWord, &m_oLightningOwner);
    m_fNextStrike = DrawNextStrike();
    if (pGroup)
        pGroup->Notify(3, 0);
}

void CKGameStorm::StormStart()
{
    IKStormHeroGroup* pGroup = m_oLinks.m_pHeroGroup;
    if (pGroup && pGroup->Consents())
    {
        if (m_oLinks.m_pSoundHook)
            m_oLinks.m_pSoundHook->OnMessage(MessageStormSound, nullptr);
        PrepareStrike();
        StartQuad();
        StartFlash();
        m_fTime = 0.0f;
        StartFilter();
    }
    else
    {
        PrepareStrike();
        StartQuad();
        StartFilter();
        m_fTime = 0.0f;
        m_uEnding = 0;
        m_uEndingWord = 0;
    }
    if (pGroup)
        pGroup->ForgetHandedOut();
}

void CKGameStorm::StormEntry(IKTime* a_pTime)
{
    if (m_uStarted)
    {
        StormStep(a_pTime);
        return;
    }
    m_uStarted = 1;
    StormStart();
    if (CKSrvEvent* pEvents = KFindInPages<CKSrvEvent>(&CKYellowPages::GetEventService))
        pEvents->Raise(m_uEventId);
}

void CKGameStorm::StormStep(IKTime* a_pTime)
{
    if (m_pLightning)
    {
        const bool bFinished = m_pLightning->IsIdle();
        if (bFinished && m_fTime >= m_fEndTime)
        {
            IKStormHeroGroup* pGroup = m_oLinks.m_pHeroGroup;
            if (!pGroup || !pGroup->Consents())
            {
                StartFlash();
                StormEnd();
            }
            StormDrop(m_pQuad);
            StormDrop(m_pFilter);
            m_pLightning = nullptr;
            return;
        }
        if (bFinished && m_fTime >= m_fNextStrike)
        {
            PrepareStrike();
            StormDrop(m_pQuad);
            StartQuad();
            StormDrop(m_pFilter);
            StartFilter();
            m_fNextStrike = DrawNextStrike();
        }
    }
    else
        PrepareStrike();
    m_fTime += StormFrameTime(a_pTime);
}

void CKGameStorm::StormEnd()
{
    if (KStormScreenEffect* pEffect = m_oLinks.m_pScreenEffect)
        pEffect->m_auColours[0] = pEffect->m_auColours[1] = 0xFF000000u;
    else if (m_oLinks.m_pfnMoveRendererFlag)
        m_oLinks.m_pfnMoveRendererFlag(m_oLinks.m_pContext);
    if (m_oLinks.m_pfnGiveCameraValues)
        m_oLinks.m_pfnGiveCameraValues(m_oLinks.m_pContext, m_afCameraValues);
    m_fTime = 0.0f;
    m_uEnding = 1;
    if (IKStormHeroGroup* pGroup = m_oLinks.m_pHeroGroup)
    {
        pGroup->TakeBackHandedOut();
        pGroup->Notify(5, 0);
        pGroup->SwitchLives(1);
    }
}
