#include "Engine/Camera/Objects/oCCameraSceneContext.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Time/oSTime.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Camera/Objects/oCCameraSceneContextDebugObject.h"
#include "Engine/Camera/Objects/oCCameraStagingGO.h"
#include "Engine/Camera/Objects/oCameraDebugDraw.h"
#include "Engine/Camera/Objects/oCameraOrientation.h"
#include "Engine/Camera/Objects/oICameraInterfaceGo.h"
#include "Engine/Game/oIGame.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCCameraSceneContext, oCCameraSceneContext::ClassId, oIGameSceneContext,
                            oEMetaRoute::Virtual)

    namespace
{
    constexpr float ContextPi = 3.14159265358979f;

    // A ratio of two non-negative measures in [0, 1]; with a denominator of 0,
    // 1 when the numerator is above 0, else 0.
    float ContextRatio(float a_fNumerator, float a_fDenominator)
    {
        if (!(a_fDenominator > 0.0f))
            return a_fNumerator > 0.0f ? 1.0f : 0.0f;
        const float fRatio = a_fNumerator / a_fDenominator;
        return std::isfinite(fRatio) ? std::clamp(fRatio, 0.0f, 1.0f) : 1.0f;
    }
} // namespace

oCCameraSceneContext::oCCameraSceneContext()
{
    m_oClearStep.Bind<&oCCameraSceneContext::ClearCurCam>(this);
    m_oClearStep.SetPriority(ClearPriority);
    m_oFinalStep.Bind<&oCCameraSceneContext::FinalCamUpd>(this);
    m_oFinalStep.SetPriority(FinalPriority);
}

oCCameraSceneContext::~oCCameraSceneContext()
{
    if (GetScene() != nullptr)
        OnDetach(GetScene());
    while (!m_lStagings.IsEmpty())
        oUnlinkListNode(m_lStagings, m_lStagings.GetFirst());
}

oCCameraSceneContext* oCCameraSceneContext::Find(const oIGameScene* a_pScene)
{
    return a_pScene != nullptr ? a_pScene->m_pCameraSceneContext : nullptr;
}

void oCCameraSceneContext::OnAttach(oIGameScene* a_pScene)
{
    oIGameSceneContext::OnAttach(a_pScene);
    if (a_pScene == nullptr)
        return;
    if (a_pScene->m_pCameraSceneContext == nullptr)
        a_pScene->m_pCameraSceneContext = this;
    if (m_pDebugObject == nullptr)
        m_pDebugObject = oMetaNew<oCCameraSceneContextDebugObject>(this);
    if (!m_bStepsAdded)
    {
        m_oClearStep.SetPriority(ClearPriority);
        m_oFinalStep.SetPriority(FinalPriority);
        a_pScene->GetMainScheduler().AddStep(&m_oClearStep);
        a_pScene->GetMainScheduler().AddStep(&m_oFinalStep);
        m_bStepsAdded = true;
    }
}

void oCCameraSceneContext::OnDetach(oIGameScene* a_pScene)
{
    if (a_pScene != nullptr && m_bStepsAdded)
    {
        a_pScene->GetMainScheduler().RemoveStep(&m_oClearStep);
        a_pScene->GetMainScheduler().RemoveStep(&m_oFinalStep);
        m_bStepsAdded = false;
    }
    if (m_pDebugObject != nullptr)
    {
        oMetaDelete(m_pDebugObject);
        m_pDebugObject = nullptr;
    }
    if (a_pScene != nullptr && a_pScene->m_pCameraSceneContext == this)
        a_pScene->m_pCameraSceneContext = nullptr;
    oIGameSceneContext::OnDetach(a_pScene);
}

void oCCameraSceneContext::Reset()
{
    m_pPreviousCamera = nullptr;
    m_pBlendSource = nullptr;
    m_pFrameCamera = nullptr;
    m_pCurrentStaging = nullptr;
    m_pPreviousStaging = nullptr;
    m_fBlendElapsed = 0.0f;
    m_fBlendDuration = 0.0f;
    m_bFirstSwitch = true;
}

oCCamera& oCCameraSceneContext::GetMain()
{
    auto* pScene = dynamic_cast<oCGameScene*>(GetScene());
    if (oIGame* pGame = pScene != nullptr ? dynamic_cast<oIGame*>(pScene->GetGame()) : nullptr)
        return pGame->GetGameCamera();
    return m_oOwnMain;
}

const oCCamera& oCCameraSceneContext::GetSceneCamera() const
{
    return const_cast<oCCameraSceneContext*>(this)->GetMain();
}

oSTime oCCameraSceneContext::GetModifierTime(const oSTime& a_rTime) const
{
    if (const auto* pScene = dynamic_cast<const oCGameScene*>(GetScene()))
        return pScene->GetUnscaledTime();
    return a_rTime;
}

// --- Debug drawing -------------------------------------------------------------------------------

void oCCameraSceneContext::DebugDraw(void* a_pDrawer, std::uint32_t)
{
    if (a_pDrawer == nullptr)
        return;
    oIDebugDrawer& rDrawer = *static_cast<oIDebugDrawer*>(a_pDrawer);
    if (oCDebugDrawFlagsMgr::IsFlagEnabled(oCameraDebugDrawFlagId))
    {
        const oCCamera& rMain = GetMain();
        const oCColor cYellow(1.0f, 1.0f, 0.0f, 1.0f);
        const oCVec3& rEye = rMain.m_v3Position;
        const oCVec3 v3View = rMain.m_v3Target - rEye;
        const float fSquared = v3View.SquaredLength();
        if (std::isfinite(fSquared) && oCameraDrawFinite(rEye))
        {
            const oCVec3 v3Direction = fSquared < 1e-7f ? oCVec3(0.0f, 0.0f, 1.0f) : v3View / std::sqrt(fSquared);
            rDrawer.DrawHeadedArrow(rEye, rEye + v3Direction, 0.3f, cYellow, 1.0f);
            rDrawer.DrawHeadedArrow(rEye, rMain.m_v3Target, 0.3f, cYellow, 1.0f);
            if (fSquared > oDegenerateSquaredLength)
                oDrawCameraFrustum(rDrawer, rEye, v3Direction, rMain.m_v3Up,
                                   rMain.m_fFieldOfView * (ContextPi / 180.0f), rMain.m_fNear, rMain.m_fFar,
                                   cYellow);
        }
    }
    if (m_pCurrentStaging != nullptr)
    {
        const oCVec3 v3Grow(0.1f, 0.1f, 0.1f);
        oDrawCameraBox(rDrawer, m_pCurrentStaging->m_v3BoxMin - v3Grow, m_pCurrentStaging->m_v3BoxMax + v3Grow,
                       m_pCurrentStaging->GetBoxTransform(), oCColor(0.0f, 1.0f, 0.0f, 1.0f), false);
    }
}

// --- Stagings ------------------------------------------------------------------------------------

bool oCCameraSceneContext::TakesPrecedence(const oCCameraStagingGO* a_pA, const oCCameraStagingGO* a_pB)
{
    if (a_pA == nullptr)
        return false;
    if (a_pB == nullptr)
        return true;
    const oCCameraStagingGO* p = a_pB->GetParentStaging();
    for (int i = 0; i < MaxParentLinks && p != nullptr; ++i, p = p->GetParentStaging())
        if (p == a_pA)
            return false;
    return a_pB->GetPriority() < a_pA->GetPriority();
}

void oCCameraSceneContext::AddStaging(oCCameraStagingGO* a_pStaging)
{
    if (a_pStaging == nullptr || oListNodeOf<0>(a_pStaging).m_pList != nullptr)
        return;
    if (m_pCurrentStaging == nullptr || TakesPrecedence(a_pStaging, m_pCurrentStaging))
        m_pCurrentStaging = a_pStaging;
    oPushListNodeBack(m_lStagings, a_pStaging);
}

oCCameraStagingGO* oCCameraSceneContext::BestRemaining() const
{
    oCCameraStagingGO* pBest = m_lStagings.GetLast();
    if (pBest == nullptr)
        return nullptr;
    for (oCCameraStagingGO* p = oListNodeOf<0>(pBest).m_pPrevious; p != nullptr;
         p = oListNodeOf<0>(p).m_pPrevious)
        if (TakesPrecedence(p, pBest))
            pBest = p;
    return pBest;
}

void oCCameraSceneContext::RemoveStaging(oCCameraStagingGO* a_pStaging)
{
    if (a_pStaging == nullptr || oListNodeOf<0>(a_pStaging).m_pList != &m_lStagings)
        return;
    oUnlinkListNode(m_lStagings, a_pStaging);
    if (m_pCurrentStaging == a_pStaging)
        m_pCurrentStaging = BestRemaining();
}

void oCCameraSceneContext::ForgetStaging(oCCameraStagingGO* a_pStaging)
{
    RemoveStaging(a_pStaging);
    if (m_pCurrentStaging == a_pStaging)
        m_pCurrentStaging = BestRemaining();
    if (m_pPreviousStaging == a_pStaging)
        m_pPreviousStaging = nullptr;
}

void oCCameraSceneContext::ForgetCamera(oICameraInterfaceGo* a_pCamera)
{
    if (a_pCamera == nullptr)
        return;
    if (m_pPreviousCamera == a_pCamera)
        m_pPreviousCamera = nullptr;
    if (m_pFrameCamera == a_pCamera)
        m_pFrameCamera = nullptr;
    if (m_pBlendSource == a_pCamera)
        m_pBlendSource = nullptr;
}

void oCCameraSceneContext::AppendModifier(oCCameraModifier* a_pModifier)
{
    if (a_pModifier != nullptr && !m_oRoot.HasChild(a_pModifier))
        m_oRoot.AddChild(a_pModifier);
}

// --- The frame -----------------------------------------------------------------------------------

void oCCameraSceneContext::ClearCurCam(const oSTime&)
{
    m_pPreviousCamera = m_pFrameCamera;
    m_pFrameCamera = nullptr;
    m_pPreviousStaging = m_pCurrentStaging;
}

float oCCameraSceneContext::ShortenedDuration(float a_fDuration)
{
    oCCamera oA = m_oSnapshot, oB = m_oSnapshot;
    m_pPreviousCamera->ComputeCameraParams(oA);
    m_pFrameCamera->ComputeCameraParams(oB);
    const oCQuaternion qA = oCameraOrientation(oA), qS = oCameraOrientation(m_oSnapshot),
                       qB = oCameraOrientation(oB);
    const float fAngle = ContextRatio(oCameraOrientationAngle(qS, qB), oCameraOrientationAngle(qA, qB));
    const float fDistance =
        std::sqrt(ContextRatio((m_oSnapshot.m_v3Position - oB.m_v3Position).SquaredLength(),
                               (oA.m_v3Position - oB.m_v3Position).SquaredLength()));
    return a_fDuration * std::max(fAngle, fDistance);
}

void oCCameraSceneContext::SetUpBlend()
{
    const bool bWasBlending = m_fBlendDuration > 0.0f;
    float fDuration = 0.0f;
    if (m_pCurrentStaging != nullptr)
    {
        const oCCameraStagingGO* pTransition = m_pCurrentStaging->GetTransitionStaging();
        fDuration = pTransition != nullptr && pTransition == m_pPreviousStaging
                        ? m_pCurrentStaging->GetTransitionBlendTime()
                        : m_pCurrentStaging->GetBlendTime();
    }
    if (!std::isfinite(fDuration))
        fDuration = 0.0f;
    if (fDuration > 0.0f)
    {
        m_fBlendElapsed = 0.0f;
        if (bWasBlending)
        {
            m_pBlendSource = nullptr;
            if (m_pPreviousCamera != nullptr && m_pFrameCamera != nullptr)
                fDuration = ShortenedDuration(fDuration);
        }
        else
            m_pBlendSource = m_pPreviousCamera;
    }
    else
        m_pBlendSource = nullptr;
    m_fBlendDuration = fDuration;
}

void oCCameraSceneContext::Switch(oCLifeGuard& a_rAlive)
{
    m_oSnapshot = m_oLastOutput;
    oICameraInterfaceGo* const pFrame = m_pFrameCamera;
    const bool bListAlive = m_lListeners.ForEach(
        [&](oSListener& a_rListener)
        {
            if (a_rListener.m_pfnCall != nullptr)
                a_rListener.m_pfnCall(a_rListener.m_pObject, pFrame);
            return a_rAlive.IsAlive();
        });
    if (!bListAlive || !a_rAlive.IsAlive())
        return;
    // A call above may have made the context forget a camera: each step
    // reads the references again.
    if (m_pPreviousCamera != nullptr)
    {
        m_pPreviousCamera->SetCameraActive(false);
        if (!a_rAlive.IsAlive())
            return;
    }
    if (m_pFrameCamera != nullptr)
    {
        m_pFrameCamera->SetCameraActive(true);
        if (!a_rAlive.IsAlive())
            return;
        if (!m_bFirstSwitch && m_pFrameCamera != nullptr)
            SetUpBlend();
    }
    else if (m_pPreviousCamera != nullptr)
        m_pPreviousCamera->ComputeCameraParams(m_oLastOutput);
    if (a_rAlive.IsAlive())
        m_bFirstSwitch = false;
}

void oCCameraSceneContext::FinalCamUpd(const oSTime& a_rTime)
{
    const oCLifeGuard oAliveGuard(m_oLife);
    oCLifeGuard& rAlive = const_cast<oCLifeGuard&>(oAliveGuard);
    // 1. Selection.
    m_pFrameCamera = nullptr;
    if (m_pCurrentStaging != nullptr)
        m_pFrameCamera = m_pCurrentStaging->GetCamera();
    if (m_pFrameCamera != nullptr)
    {
        m_pFrameCamera->OnCameraSelected();
        if (!rAlive.IsAlive())
            return;
    }
    // 2. Switch.
    if (m_pFrameCamera != m_pPreviousCamera)
    {
        Switch(rAlive);
        if (!rAlive.IsAlive())
            return;
    }
    // 3. Output.
    oCCamera& rOut = GetMain();
    if (m_pFrameCamera != nullptr)
    {
        if (m_fBlendDuration > 0.0f)
        {
            const float fDelta = std::isfinite(a_rTime.m_fDelta) ? a_rTime.m_fDelta : 0.0f;
            m_fBlendElapsed += fDelta;
            const float fT = std::clamp(m_fBlendElapsed / m_fBlendDuration, 0.0f, 1.0f);
            oCCamera oA = m_oSnapshot;
            const bool bFromCamera = m_pBlendSource != nullptr;
            if (bFromCamera)
                m_pBlendSource->ComputeCameraParams(oA);
            oCCamera oB = rOut;
            if (m_pFrameCamera != nullptr)
                m_pFrameCamera->ComputeCameraParams(oB);
            float fWeight = bFromCamera
                                ? (1.0f - std::cos(ContextPi * fT)) * 0.5f
                                : 1.0f - std::sqrt(std::max(0.0f, 1.0f - std::sin(ContextPi * fT * 0.5f)));
            fWeight = std::isfinite(fWeight) ? std::clamp(fWeight, 0.0f, 1.0f) : 1.0f;
            if (m_pCurrentStaging != nullptr)
                m_pCurrentStaging->ComputeTransition(oA, oB, fWeight, rOut);
            else
            {
                const float fKeep = 1.0f - fWeight;
                rOut.SetPosition(oA.m_v3Position * fKeep + oB.m_v3Position * fWeight);
                rOut.SetTarget(oA.m_v3Target * fKeep + oB.m_v3Target * fWeight);
                rOut.SetUp(oA.m_v3Up * fKeep + oB.m_v3Up * fWeight);
                rOut.m_fTargetDistance = oA.m_fTargetDistance * fKeep + oB.m_fTargetDistance * fWeight;
                rOut.SetFieldOfView(oA.m_fFieldOfView * fKeep + oB.m_fFieldOfView * fWeight);
                rOut.SetNear(oA.m_fNear * fKeep + oB.m_fNear * fWeight);
                rOut.SetFar(oA.m_fFar * fKeep + oB.m_fFar * fWeight);
            }
            if (fWeight >= 1.0f)
            {
                m_pBlendSource = nullptr;
                m_fBlendDuration = 0.0f;
            }
        }
        if (!(m_fBlendDuration > 0.0f) && m_pFrameCamera != nullptr)
            m_pFrameCamera->ComputeCameraParams(rOut);
        if (!rAlive.IsAlive())
            return;
        m_oLastOutput = rOut;
    }
    // 4. The modifiers, with or without a frame camera.
    m_oRoot.Update(GetModifierTime(a_rTime), rOut, 1.0f);
}
