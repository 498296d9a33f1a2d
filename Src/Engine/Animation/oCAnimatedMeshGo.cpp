/*
 * Ties a mesh's clip to the game life cycle, to scripts and to saves. Registration resolves the
 * clip, GameStart may loop it, and the script calls replay it through PlayOwnClip. Playback is
 * asked of the animated object's clip player with a request holding loop flag, speed and start
 * time; that player can be missing, so the code tests for it. SaveState copies the player's
 * situation into an oCAnimatedMeshGoState, and LoadState starts the player again from it.
 */
#include "Engine/Animation/oCAnimatedMeshGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Animation/oCMeshClipPlayer.h"
#include "Engine/Animation/oSkeletonClipTools.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Resources/oIResourceRefMetaClass.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"

#include <cmath>

// The state's reflected clip reference.
oMETA_RESOURCE_REF_DEFINE(oCAnimation)

oMETA_CLASS_DEFINE_CONCRETE(oCAnimatedMeshGo, oCAnimatedMeshGo::ClassId, oCStaticMeshGO, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCAnimatedMeshGoState, oCAnimatedMeshGoState::ClassId, oCGoStateStaticMesh,
                            oEMetaRoute::Virtual)

void oCAnimatedMeshGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animated mesh"));
    a_pClass->SetVersion(1, 0);
    RegisterMethods(a_pClass);
}

void oCAnimatedMeshGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oCAnimatedMeshGo;
    oCGoMethodRegistrar oMethods(a_pClass, "oCAnimatedMeshGo");
    oMethods.Add<C, void>(&C::Sc_PlayAnimationOnce);
    oMethods.Add<C, void>(&C::Sc_PlayAnimationLoop);
    oMethods.Add<C, void, float>(&C::Sc_SetCurAnimSpeed);
}

oCAnimatedMeshGo::oCAnimatedMeshGo()
{
    SetWantsGameUpdate(false);
}

bool oCAnimatedMeshGo::Serialize(oISerializer& a_rSerializer)
{
    // The chain stops at the first failure: members before it keep what was read, and those after
    // it keep their former values.
    return oCStaticMeshGO::Serialize(a_rSerializer) && m_rAnimation.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeFloat(&m_fStartSpeed, nullptr) &&
           a_rSerializer.SerializeBool(&m_bPlayOnStart, nullptr);
}

void oCAnimatedMeshGo::GameRegister()
{
    // The base places the mesh at its stored world transform.
    oCStaticMeshGO::GameRegister();
    if (!m_rAnimation.IsEmpty())
        m_rAnimation.Resolve();
}

void oCAnimatedMeshGo::GameUnregister()
{
    m_rAnimation.ReleaseResource();
    oCStaticMeshGO::GameUnregister();
}

void oCAnimatedMeshGo::GameStart()
{
    oCStaticMeshGO::GameStart();
    // Set before the early return, so a speed that a script left from an earlier run is dropped
    // even when nothing plays at the start.
    m_fCurrentSpeed = m_fStartSpeed;
    if (!m_bPlayOnStart || m_rAnimation.IsEmpty())
        return;
    if (oIMeshClipPlayer* pPlayer = GetClipPlayer())
    {
        oSMeshClipRequest oRequest;
        oRequest.m_bLoop = true;
        oRequest.m_fSpeed = m_fStartSpeed;
        pPlayer->Play(m_rAnimation.GetResource(), oRequest, 0.0f);
    }
}

void oCAnimatedMeshGo::GameStop()
{
    oCStaticMeshGO::GameStop();
    StopAnimation();
}

void oCAnimatedMeshGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCAnimGraphic3dObject* pObject = GetAnimatedObject();
    const oCAnimation* pClip = m_rAnimation.GetResource();
    if (!a_rOptions.m_u8Selected || !pObject || !pObject->GetSkeleton() || !pClip)
        return;
    const oCBasic3dGraphNode* pNode = GetGeometry().GetNode();
    const oCMatrix4 m4World = pNode ? pNode->GetWorldTransform() : oCMatrix4();
    oSkeletonDrawClipTrajectories(*pObject->GetSkeleton(), a_rDrawer, m4World, *pClip, 0.0f, pClip->GetDuration());
}

void oCAnimatedMeshGo::RefreshTransform()
{
    oCStaticMeshGO::RefreshTransform();
    // The player is looked up after the base has refreshed, so the one cleared belongs to the
    // object present at that point.
    if (oIMeshClipPlayer* pPlayer = GetClipPlayer())
        pPlayer->Clear();
}

oIMetaClass* oCAnimatedMeshGo::GetSaveStateClass() const
{
    return oCAnimatedMeshGoState::GetStaticMetaClass();
}

void oCAnimatedMeshGo::SaveState(oIGoState* a_pState)
{
    oCStaticMeshGO::SaveState(a_pState);
    // The cast is unchecked: the caller must pass a state of the class that GetSaveStateClass
    // returns.
    auto* pState = static_cast<oCAnimatedMeshGoState*>(a_pState);
    oCAnimGraphic3dObject* pObject = GetAnimatedObject();
    oCMeshClipPlayer* pPlayer = pObject ? oFindMeshClipPlayer(*pObject) : nullptr;
    // Without a current clip the clip fields are left as they were. In a fresh state the reference
    // is then empty, and LoadState restores the base part alone.
    const oIResource* pClip = pPlayer ? pPlayer->GetCurrentClip() : nullptr;
    if (!pClip)
        return;
    pState->m_rrAnim = pClip->GetResourceRef();
    pState->m_fCurAnimTime = pPlayer->GetCurrentTime();
    pState->m_fCurAnimSpeed = pPlayer->GetCurrentSpeed();
    pState->m_bCurAnimLoop = pPlayer->IsCurrentLooping();
}

void oCAnimatedMeshGo::LoadState(oIGoState* a_pState)
{
    oCStaticMeshGO::LoadState(a_pState);
    auto* pState = static_cast<oCAnimatedMeshGoState*>(a_pState);
    if (pState->m_rrAnim.IsEmpty() || !IsAnimated())
        return;
    // A save is outside input: its reference names no file outside the root.
    if (!pState->m_rrAnim.StaysUnderRoot())
    {
        SetAnimDiagnostic("Anim '{0}' leaves the resource root", pState->m_rrAnim.GetPath().GetText());
        return;
    }
    // A local reference is resolved, so the state object itself is not made to load the clip.
    oCTResourceRef<oCAnimation> rClip = pState->m_rrAnim;
    rClip.Resolve();
    // A non-null clip is not enough: one flagged m_bDefaultContent is turned away below just as a
    // null one is.
    oCAnimation* pClip = rClip.GetResource();
    oIMeshClipPlayer* pPlayer = GetClipPlayer();
    // A saved time or speed that is not a number is refused as
    // PlayAnimationAtTime refuses such a time: the player is left alone.
    if (!pClip || pClip->m_bDefaultContent || !pPlayer || !std::isfinite(pState->m_fCurAnimTime) ||
        !std::isfinite(pState->m_fCurAnimSpeed))
        return;
    oSMeshClipRequest oRequest;
    oRequest.m_bLoop = pState->m_bCurAnimLoop;
    oRequest.m_fStartTime = pState->m_fCurAnimTime;
    oRequest.m_fSpeed = 0.0f;
    // The clip is placed at its saved time with speed 0 and gets its saved speed right after. A
    // clip that was held at speed 0 when saved is therefore held again at the same time.
    pPlayer->Play(pClip, oRequest, 0.0f);
    pPlayer->SetSpeed(pState->m_fCurAnimSpeed);
}

void oCAnimatedMeshGo::PlayOwnClip(bool a_bLoop)
{
    oSMeshClipRequest oRequest;
    oRequest.m_bLoop = a_bLoop;
    // The current speed is used, not the start speed: with a start speed of 1,
    // Sc_SetCurAnimSpeed(2) followed by Sc_PlayAnimationOnce plays at 2.
    oRequest.m_fSpeed = m_fCurrentSpeed;
    PlayAnimationRef(m_rAnimation, oRequest, 0.0f);
}

void oCAnimatedMeshGo::PlayAnimationAtTime(oCAnimation* a_pClip, float a_fTime, bool a_bLoop)
{
    oIMeshClipPlayer* pPlayer = GetClipPlayer();
    // NaN and infinite times are refused before the player is touched, so what it was playing goes
    // on.
    if (a_pClip == nullptr || pPlayer == nullptr || !std::isfinite(a_fTime))
        return;
    oSMeshClipRequest oRequest;
    oRequest.m_bLoop = a_bLoop;
    oRequest.m_fStartTime = a_fTime;
    oRequest.m_fSpeed = 0.0f;
    pPlayer->Play(a_pClip, oRequest, 0.0f);
}

void oCAnimatedMeshGo::Sc_PlayAnimationOnce()
{
    PlayOwnClip(false);
}

void oCAnimatedMeshGo::Sc_PlayAnimationLoop()
{
    PlayOwnClip(true);
}

void oCAnimatedMeshGo::Sc_SetCurAnimSpeed(float a_fSpeed)
{
    // Stored even when there is no player yet, so that the next PlayOwnClip starts at this speed.
    m_fCurrentSpeed = a_fSpeed;
    if (oIMeshClipPlayer* pPlayer = GetClipPlayer())
        pPlayer->SetSpeed(a_fSpeed);
}

void oCAnimatedMeshGoState::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCAnimatedMeshGoState;
    a_pClass->SetLabel(oSStringRef("Animated mesh state"));
    // Serialize writes by this same minor and compares stored data with it. A field added at the
    // end of the stored form needs a higher VersionMinor and its own test on reading, or older
    // saves would be read past their end.
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCTResourceRef<oCAnimation>, C>(0x82E197C, "m_rrAnim", oMETA_OFFSETOF(C, m_rrAnim));
    // The two floats share their identifier: the stored form is positional.
    oCreateMetaAttribute<float, C>(0x82E197D, "m_fCurAnimSpeed", oMETA_OFFSETOF(C, m_fCurAnimSpeed));
    oCreateMetaAttribute<float, C>(0x82E197D, "m_fCurAnimTime", oMETA_OFFSETOF(C, m_fCurAnimTime));
    oCreateMetaAttribute<bool, C>(0x82E197E, "m_bHilightActive", oMETA_OFFSETOF(C, m_bHilightActive));
}

bool oCAnimatedMeshGoState::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The time comes before the speed here, although the class declares them the other way round.
    // With no keys, values are told apart by position alone, so swapping two calls would misread
    // existing saves.
    if (!oCGoStateStaticMesh::Serialize(a_rSerializer) || !m_rrAnim.Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeFloat(&m_fCurAnimTime, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bHilightActive, nullptr))
        return false;
    // A minor 0 state ends after the highlight flag and gets speed 1 and no loop; a minor 1 state
    // reads its speed and gets no loop; a minor 2 state reads both.
    if (!bWriting && uMinor < 1)
        m_fCurAnimSpeed = 1.0f;
    else if (!a_rSerializer.SerializeFloat(&m_fCurAnimSpeed, nullptr))
        return false;
    if (!bWriting && uMinor < 2)
    {
        // Assigned rather than left alone, so a state object read a second time does not keep the
        // loop flag of its former content.
        m_bCurAnimLoop = false;
        return true;
    }
    return a_rSerializer.SerializeBool(&m_bCurAnimLoop, nullptr);
}
