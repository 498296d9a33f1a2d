/*
 * Blends a list of camera modifiers over the game's camera in a scheduler step, without letting
 * the results pile up from frame to frame. OnAttach adds the step to the scene's main scheduler
 * and OnDetach takes it out; in between, RunModifiers picks the camera and the time delta for
 * UpdateCamera. Each listed modifier carries a link back to its context, which has to change
 * together with the list.
 */
#include "Engine/Game/oCCameraSceneContext.h"

#include "Common/Kernel/Time/oSTime.h"
#include "Engine/Camera/oCCameraModifier.h"
#include "Engine/Game/oIGame.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/Scene/oIGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCCameraSceneContext, oCCameraSceneContext::ClassId, oIGameSceneContext,
                            oEMetaRoute::Virtual)

namespace
{
// Whether the camera still holds what the context wrote (the parts the
// modifiers set).
bool CameraAsWritten(const oCCamera& a_rCamera, const oCCamera& a_rWritten)
{
    // A change to a member that is not compared here goes unnoticed, and the old base stays in
    // use.
    return a_rCamera.m_v3Position == a_rWritten.m_v3Position && a_rCamera.m_v3Target == a_rWritten.m_v3Target &&
           a_rCamera.m_v3Up == a_rWritten.m_v3Up && a_rCamera.m_fFieldOfView == a_rWritten.m_fFieldOfView &&
           a_rCamera.m_fNear == a_rWritten.m_fNear && a_rCamera.m_fFar == a_rWritten.m_fFar &&
           a_rCamera.m_bUseViewMatrix == a_rWritten.m_bUseViewMatrix;
}
void CameraContextRemove(void* a_pContext, oCCameraModifier& a_rModifier)
{
    static_cast<oCCameraSceneContext*>(a_pContext)->RemoveModifier(&a_rModifier);
}
} // namespace

oCCameraSceneContext::oCCameraSceneContext()
{
    m_oModifierStep.Bind<&oCCameraSceneContext::RunModifiers>(this);
    m_oModifierStep.SetPriority(ModifierPriority);
}

oCCameraSceneContext::~oCCameraSceneContext()
{
    // The scheduler holds the address of a member of this object, so the step has to be removed
    // before the object is gone.
    if (GetScene() != nullptr)
        OnDetach(GetScene());
    // The modifiers are not owned and can outlive the context; their links would otherwise point
    // to a destroyed list.
    for (oCCameraModifier* p : m_vpModifiers)
        p->SetListLink(oCCameraModifier::oSListLink{});
}

oCCameraSceneContext* oCCameraSceneContext::Find(const oIGameScene* a_pScene)
{
    if (!a_pScene)
        return nullptr;
    const _oCTKindOfTypeTester<oCCameraSceneContext, oIGameSceneContext> oTester;
    return static_cast<oCCameraSceneContext*>(a_pScene->FindContext(oTester));
}

void oCCameraSceneContext::OnAttach(oIGameScene* a_pScene)
{
    oIGameSceneContext::OnAttach(a_pScene);
    if (a_pScene != nullptr && !m_bStepAdded)
    {
        a_pScene->GetMainScheduler().AddStep(&m_oModifierStep);
        m_bStepAdded = true;
    }
}

void oCCameraSceneContext::OnDetach(oIGameScene* a_pScene)
{
    if (a_pScene != nullptr && m_bStepAdded)
    {
        a_pScene->GetMainScheduler().RemoveStep(&m_oModifierStep);
        m_bStepAdded = false;
    }
    // The next update after a new attach then takes its base from the camera as it is at that
    // time.
    m_bHasBase = false;
    oIGameSceneContext::OnDetach(a_pScene);
}

void oCCameraSceneContext::AppendModifier(oCCameraModifier* a_pModifier)
{
    if (a_pModifier == nullptr)
        return;
    // A modifier listed in another context leaves it first.
    const oCCameraModifier::oSListLink& rLink = a_pModifier->GetListLink();
    // Only a foreign list is asked to let go; membership in this one is handled by the Remove
    // below.
    if (rLink.m_pList != nullptr && rLink.m_pList != this && rLink.m_pfnRemove != nullptr)
        rLink.m_pfnRemove(rLink.m_pList, *a_pModifier);
    // Order matters because ApplyModifiers walks the list from the front: with A, B listed,
    // appending A again gives B, A, and A is then blended last.
    m_vpModifiers.Remove(a_pModifier);
    m_vpModifiers.Add(a_pModifier);
    a_pModifier->SetListLink(oCCameraModifier::oSListLink{this, &CameraContextRemove});
}

void oCCameraSceneContext::RemoveModifier(oCCameraModifier* a_pModifier)
{
    // The link is cleared only after a successful removal, so a modifier listed in another context
    // keeps its link to that one.
    if (a_pModifier == nullptr || !m_vpModifiers.Remove(a_pModifier))
        return;
    a_pModifier->SetListLink(oCCameraModifier::oSListLink{});
}

bool oCCameraSceneContext::HasModifier(const oCCameraModifier* a_pModifier) const
{
    return m_vpModifiers.Find(const_cast<oCCameraModifier*>(a_pModifier));
}

void oCCameraSceneContext::AdvanceModifiers(float a_fDelta)
{
    for (oCCameraModifier* p : m_vpModifiers)
        p->Advance(a_fDelta);
}

void oCCameraSceneContext::ApplyModifiers(oCCamera& a_rCamera) const
{
    for (const oCCameraModifier* p : m_vpModifiers)
        p->Apply(a_rCamera, p->GetWeight());
}

void oCCameraSceneContext::UpdateCamera(oCCamera& a_rCamera, float a_fDelta)
{
    AdvanceModifiers(a_fDelta);
    if (m_vpModifiers.IsEmpty())
    {
        m_bHasBase = false;
        return;
    }
    // Suppose a modifier adds 2 to a position of 10, so 12 is written. Next frame the camera still
    // reads 12, the blend starts from 10 again and gives 12, not 14. If other code has set 20
    // meanwhile, 20 becomes the base and the result is 22.
    if (!m_bHasBase || !CameraAsWritten(a_rCamera, m_oWritten))
    {
        m_oBase = a_rCamera;
        m_bHasBase = true;
    }
    oCCamera oFrame = m_oBase;
    ApplyModifiers(oFrame);
    a_rCamera.CopySettings(oFrame);
    a_rCamera.SetUp(oFrame.m_v3Up);
    // Taken from the camera and not from oFrame, so the next comparison is with what the camera
    // really holds, whatever CopySettings carried over.
    m_oWritten = a_rCamera;
}

void oCCameraSceneContext::RunModifiers(const oSTime& a_rTime)
{
    // Without a scene the cast gives null, and the delta of the step's own time is used. Without a
    // game there is no camera to write, but the blends still move on.
    auto* pScene = dynamic_cast<oCGameScene*>(GetScene());
    oIGame* pGame = pScene != nullptr ? dynamic_cast<oIGame*>(pScene->GetGame()) : nullptr;
    const float fDelta = pScene != nullptr ? pScene->GetUnscaledTime().m_fDelta : a_rTime.m_fDelta;
    if (pGame != nullptr)
        UpdateCamera(pGame->GetGameCamera(), fDelta);
    else
        AdvanceModifiers(fDelta);
}
