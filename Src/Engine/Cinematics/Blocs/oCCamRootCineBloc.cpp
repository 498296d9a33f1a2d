/*
 * Gives a cinematic's camera work a single modifier with one weight, placed between the scene's
 * root camera modifier and the modifiers of the camera blocs. Register looks up the scene's root
 * and keeps it as the target; Start and Stop do nothing to the tree while that target is null.
 * Other camera blocs get their parent from FindCameraTarget, which prefers this bloc's modifier
 * over the scene's root.
 */
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCCamRootCineBloc, oCCamRootCineBloc::ClassId, oIDurationCineBloc, oEMetaRoute::Virtual)

void oCCamRootCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Camera Root"));
    a_pClass->SetVersion(1, 0);
}

oCCamRootCineBloc::oCCamRootCineBloc() : oIDurationCineBloc(1.0f)
{
    m_oOwnModifier.m_bRemoveWhenFaded = true;
}

oCCamRootCineBloc::oCCamRootCineBloc(const oCCamRootCineBloc& a_rOther)
    : oIDurationCineBloc(a_rOther), m_eBlend(a_rOther.m_eBlend), m_fBlendTime(a_rOther.m_fBlendTime)
{
}

bool oCCamRootCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oIDurationCineBloc::Serialize(s))
        return false;
    // Both values go through locals, so a failed read or a refused value leaves the bloc's own two
    // settings as they were. The base part may already have been read by then.
    std::int32_t iBlend = m_eBlend;
    float fBlendTime = m_fBlendTime;
    if (!s.SerializeInt32(&iBlend, nullptr) || !s.SerializeFloat(&fBlendTime, nullptr))
        return false;
    if (s.IsWriting())
        return true;
    // A kind the blend curves do not know, or a time without value, would
    // leave the camera's weight undefined.
    if (iBlend < oCCameraModifier::BlendNone || iBlend > oCCameraModifier::BlendEaseInOut || !std::isfinite(fBlendTime))
        return false;
    m_eBlend = oCCameraModifier::EBlend(iBlend);
    m_fBlendTime = fBlendTime;
    return true;
}

void oCCamRootCineBloc::Register()
{
    oICineBloc::Register();
    const oCGameScene* pScene = m_pCinematic != nullptr ? m_pCinematic->GetContext().m_pScene : nullptr;
    if (pScene == nullptr)
    {
        m_pTargetModifier = nullptr;
        return;
    }
    if (oCCameraSceneContext* pContext = oCCameraSceneContext::Find(pScene))
        m_pTargetModifier = &pContext->GetRootModifier();
}

void oCCamRootCineBloc::Unregister()
{
    // Taken out directly, with no fade, because the target is forgotten on the next line.
    m_oOwnModifier.LeaveParents();
    m_pTargetModifier = nullptr;
    oICineBloc::Unregister();
}

void oCCamRootCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    if (m_pTargetModifier == nullptr)
        return;
    // The settings reach the modifier only here, so a change made during a run shows at the next
    // start.
    m_oOwnModifier.m_eBlend = m_eBlend;
    m_oOwnModifier.m_fBlendTime = m_fBlendTime;
    // A restart while the last run still fades out: once in the tree, not
    // twice (a list entry each would apply it twice).
    m_oOwnModifier.LeaveParents();
    m_oOwnModifier.Start(*m_pTargetModifier, false);
}

void oCCamRootCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    // This only begins the departure: the modifier is still in the tree when the method returns.
    if (m_pTargetModifier != nullptr)
        m_oOwnModifier.Stop();
    oICineBloc::Stop(a_rTime);
}

oCCameraModifier* oCCamRootCineBloc::FindCameraTarget(const oCCinematic* a_pCinematic, oSCamRootLink& a_rRoot,
                                                      oCCameraModifier* a_pWithoutContext)
{
    // Emptied first, so that the link names a root only on the path that finds one.
    a_rRoot.Reset();
    if (a_pCinematic == nullptr)
        return nullptr;
    for (oICineBloc* pBloc : a_pCinematic->GetBlocs())
        if (pBloc != nullptr && pBloc->GetMetaClass()->IsKindOf(GetStaticMetaClass()))
        {
            a_rRoot.m_pRoot = static_cast<oCCamRootCineBloc*>(pBloc);
            // The guard is taken together with the pointer, since HasLeft judges the pointer by
            // it.
            a_rRoot.m_oPlace.emplace(pBloc->GetPlaceLife());
            return &a_rRoot.m_pRoot->m_oOwnModifier;
        }
    const oCGameScene* pScene = a_pCinematic->GetContext().m_pScene;
    if (pScene == nullptr)
        return nullptr;
    oCCameraSceneContext* pContext = oCCameraSceneContext::Find(pScene);
    return pContext != nullptr ? &pContext->GetRootModifier() : a_pWithoutContext;
}
