/*
 * Lets an animation node carry a timeline of cinematic blocs that runs along with its animation.
 * The settings hold the template timeline; on spawn the component takes its own copy, and while
 * its links are resolved it keeps the copy's placement on the graphic object. BlendIn starts the
 * timeline's player, OnAnimUpdated moves it to the node's time and turns the progress of the move
 * ramp into root motion, and BlendOut stops it. Blocs run inside the player's calls and may
 * destroy the component, so after Reset or Advance no member is touched until the component is
 * known to stand.
 */
#include "Engine/Entities/Visual/oIEntityCpntAnimaticNode.h"

#include "Common/Files/oSClassRenameContext.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Cinematics/oCBasicFloatRampCineBloc.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>

oMETA_CLASS_DEFINE_ABSTRACT(oIEntityCpntAnimaticNodeSettings, oIEntityCpntAnimaticNodeSettings::ClassId,
                            oIEntityCpntAnimNodeSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIEntityCpntAnimaticNode, oIEntityCpntAnimaticNode::ClassId, oIEntityCpntAnimNode,
                            oEMetaRoute::Virtual)

void oIEntityCpntAnimaticNodeSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animatic node"));
    a_pClass->SetVersion(1, VersionMinor);
}

// Reads the node fields from where older files keep them, in this class's part instead of the
// base's. The order is the stored one, with the start time reference, when there is one, ahead of
// the blend duration.
bool oIEntityCpntAnimaticNodeSettings::SerializeOldNodeFields(oISerializer& a_rSerializer, bool a_bStartTime)
{
    oISerializer& s = a_rSerializer;
    if (!s.SerializeObject(&m_oGraphicObject, nullptr) || !s.SerializeObject(&m_oAnimaticPlayer, nullptr))
        return false;
    if (a_bStartTime && !s.SerializeObject(&m_oAnimaticStartTimeRef, nullptr))
        return false;
    if (!s.SerializeFloat(&m_fBlendDuration, nullptr))
        return false;
    SetAnimNodePickerOwners();
    return true;
}

bool oIEntityCpntAnimaticNodeSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntAnimNodeSettings::Serialize(s))
        return false;
    // Taken only when reading. Version 0 holds both pickers and the blend duration here, version 1
    // the start time reference too; from version 2 the base part has already read them.
    if (!bWriting && uVersion < 2 && !SerializeOldNodeFields(s, uVersion >= 1))
        return false;
    return s.SerializeObject(&m_oTimeline, nullptr);
}

bool oIEntityCpntAnimaticNodeSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The alias is tried only when the base's own renames did not match.
    return oIEntityCpntAnimNodeSettings::FixupClassName(a_rContext) ||
           oSClassAlias{"oIEntityCpntAnimNodeSettings",
                        "oIEntityCpntAnimaticNodeSettings"}.MatchAndResetVersion(a_rContext);
}

bool oIEntityCpntAnimaticNodeSettings::SerializeNodeParts(oISerializer& a_rSerializer, bool a_bOlderLayout)
{
    if (!a_bOlderLayout)
        return oIEntityCpntAnimaticNodeSettings::Serialize(a_rSerializer);
    return oIEntityCpntAnimNodeSettings::Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oGraphicObject, nullptr) &&
           a_rSerializer.SerializeObject(&m_oAnimaticPlayer, nullptr);
}

void oIEntityCpntAnimaticNodeSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntAnimNodeSettings::SetOwner(a_pOwner);
    m_oTimeline.AddOwner(this, GetMetaClass());
    // The blocs see the template's game object: its scene and level, its
    // orientation and position.
    const oCGameObject* pGo = a_pOwner != nullptr ? a_pOwner->GetOwner() : nullptr;
    oSCinematicContext& rContext = m_oTimeline.GetContext();
    // Without a game object the scene and level become null, while the placement keeps its last
    // value. The context is filled before RegisterAll, so blocs are registered with it in place.
    rContext.m_pScene = pGo != nullptr ? pGo->GetScene() : nullptr;
    rContext.m_pLevel = pGo != nullptr ? pGo->GetLevel() : nullptr;
    if (pGo != nullptr)
        rContext.m_m4Placement.SetRotationTranslation(pGo->GetPosition(), pGo->GetRotation());
    m_oTimeline.RegisterAll();
}

void oIEntityCpntAnimaticNodeSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Undoes SetOwner in reverse: the blocs are unregistered while the timeline still has its
    // owner and context.
    m_oTimeline.UnregisterAll();
    m_oTimeline.RemoveOwner(this);
    // The owner's scene and level may go before the settings do.
    m_oTimeline.GetContext().m_pScene = nullptr;
    m_oTimeline.GetContext().m_pLevel = nullptr;
    oIEntityCpntAnimNodeSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oIEntityCpntAnimaticNode::~oIEntityCpntAnimaticNode()
{
    // Blocs still running are stopped before the timeline goes; a stop that
    // destroyed the timeline destroyed this component: nothing is left.
    if (!m_oTimeline.GetPlayer().Reset())
        return;
    m_oTimeline.UnregisterAll();
}

void oIEntityCpntAnimaticNode::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpntAnimNode::_OnSpawn(a_rEntity);
    // The component plays a copy of its own, so running it leaves the template in the settings
    // alone. Owner and context are set after the copy, so nothing it brings can replace them.
    m_oTimeline.CopyFrom(AnimaticNodeSettings().m_oTimeline);
    m_oTimeline.AddOwner(this, GetMetaClass());
    oSCinematicContext& rContext = m_oTimeline.GetContext();
    rContext.m_pNamedEventReceiver = this;
    // The scene stays null without a scene context, and also when the scene is not an oCGameScene.
    rContext.m_pScene = a_rEntity.m_pSceneContext != nullptr
                            ? dynamic_cast<oCGameScene*>(a_rEntity.m_pSceneContext->GetScene())
                            : nullptr;
}

void oIEntityCpntAnimaticNode::_OnDespawn()
{
    // A bloc's stop may destroy the component (and the timeline with it).
    if (!m_oTimeline.GetPlayer().Reset())
        return;
    m_oTimeline.RemoveOwner(this);
    m_oTimeline.GetContext().m_pNamedEventReceiver = nullptr;
    m_oTimeline.GetContext().m_pScene = nullptr;
    oIEntityCpntAnimNode::_OnDespawn();
}

void oIEntityCpntAnimaticNode::_ResolveLinks()
{
    oIEntityCpntAnimNode::_ResolveLinks();
    m_oTimeline.RegisterAll();
    FindMoveRamp();
    // The listeners below report only later changes, so the placement is taken once here.
    Place();
    if (m_pGraphicObject)
        m_pGraphicObject->AddTransformChangedCallback(this, &OnTransformChanged);
    // The entity is followed as well as the graphic object; either report ends in the same Place.
    if (m_pEntity)
        m_pEntity->AddMovedListener(oCEntity::oSMovedListener{this, &OnMoved});
    m_bPlacementFollowed = true;
}

void oIEntityCpntAnimaticNode::_UnresolveLinks()
{
    // The flag limits the removal to listeners that _ResolveLinks did add. It has to happen before
    // the base call, which clears m_pGraphicObject.
    if (m_bPlacementFollowed)
    {
        if (m_pGraphicObject)
            m_pGraphicObject->RemoveTransformChangedCallback(this, &OnTransformChanged);
        if (m_pEntity)
            m_pEntity->RemoveMovedListener(oCEntity::oSMovedListener{this, &OnMoved});
        m_bPlacementFollowed = false;
    }
    m_pMoveRamp = nullptr;
    m_oMoveRampPlace.reset();
    m_oTimeline.UnregisterAll();
    oIEntityCpntAnimNode::_UnresolveLinks();
}

void oIEntityCpntAnimaticNode::FindMoveRamp()
{
    // Null when the timeline has no such bloc or when it is not a float ramp. The life of the
    // ramp's place is kept beside the pointer, because an address alone cannot tell the ramp from
    // another built in the same storage.
    m_pMoveRamp = dynamic_cast<oCBasicFloatRampCineBloc*>(m_oTimeline.FindMoveAnimBloc());
    if (m_pMoveRamp)
        m_oMoveRampPlace.emplace(m_pMoveRamp->GetPlaceLife());
    else
        m_oMoveRampPlace.reset();
}

void oIEntityCpntAnimaticNode::Place()
{
    // Without a graphic object the placement stays as it was.
    if (m_pGraphicObject)
        m_oTimeline.GetContext().m_m4Placement = m_pGraphicObject->GetWorldMatrix();
}

void oIEntityCpntAnimaticNode::OnTransformChanged(void* a_pThis, oCEntityCpnt3dNode&)
{
    // The pointer was registered as an oIEntityCpntAnimaticNode and must be cast back to exactly
    // that type: the class has several bases, whose addresses may differ.
    static_cast<oIEntityCpntAnimaticNode*>(a_pThis)->Place();
}

void oIEntityCpntAnimaticNode::OnMoved(void* a_pThis, const oCVec3&, const oCVec3&)
{
    static_cast<oIEntityCpntAnimaticNode*>(a_pThis)->Place();
}

void oIEntityCpntAnimaticNode::SetTime(float a_fTime)
{
    oCCinematicPlayer& rPlayer = m_oTimeline.GetPlayer();
    // Writes the player's clock and nothing else: there is no Advance, so no bloc runs for the
    // jump.
    rPlayer.m_fCurTime = a_fTime;
}

void oIEntityCpntAnimaticNode::BlendIn()
{
    oIEntityCpntBlendable::BlendIn();
    // Starts from the node's own time, so a start time set on activation holds for the blocs too.
    m_oTimeline.GetPlayer().Play(GetTime(), IsLooping());
}

void oIEntityCpntAnimaticNode::BlendOut()
{
    // False means that a stopped bloc destroyed this component, so the base must not be called.
    if (!m_oTimeline.GetPlayer().Reset())
        return;
    oIEntityCpntBlendable::BlendOut();
}

void oIEntityCpntAnimaticNode::OnAnimUpdated(const oSTime& /*a_rTime*/)
{
    const float fDuration = GetDuration();
    // The inner max keeps the upper bound from falling below 0, for which clamp is undefined.
    // Reversed nodes count from the end: with a duration of 2, time 0.5 becomes 1.5.
    float fTime = std::clamp(GetTime(), 0.0f, std::max(fDuration, 0.0f));
    if (IsReversed())
        fTime = fDuration - fTime;
    oCCinematicPlayer& rPlayer = m_oTimeline.GetPlayer();
    const float fBefore = rPlayer.GetTime();
    float fDelta = fTime - fBefore;
    // A time that went back on a looping node is read as a wrap: with a duration of 2, going from
    // 1.9 to 0.1 gives -1.8 + 2 = 0.2.
    if (IsLooping() && fDelta < 0.0f)
        fDelta += fDuration;
    if (rPlayer.IsPlaying())
    {
        // A bloc may destroy the component (and the timeline with it).
        const oCLifeGuard oAlive(m_oTimeline.GetLife());
        // A held player is still advanced, but by 0.
        rPlayer.Advance(rPlayer.IsHeld() ? 0.0f : fDelta);
        if (!oAlive.IsAlive())
            return;
    }

    // A bloc may have taken the ramp out, destroyed it or built another in
    // its storage: the timeline is asked again.
    if (m_pMoveRamp && !GetMoveRamp())
        FindMoveRamp();
    if (!m_pMoveRamp || !m_pGraphicObject)
        return;
    // A ramp of length 0 has no progress to hand out (and would divide by 0).
    const float fLength = m_pMoveRamp->GetDuration();
    // Written as a negation so that NaN returns here as well.
    if (!(fLength > 0.0f))
        return;
    const float fStart = m_pMoveRamp->m_fStartTime;
    // Both times are clamped into the ramp, so only the part of the step that overlaps it counts.
    // For a ramp from 1 to 3, a step from 0.5 to 1.5 compares its values at 1 and 1.5.
    const float fPrevious = m_pMoveRamp->EvaluateAtCinematicTime(std::clamp(fBefore - fStart, 0.0f, fLength) + fStart);
    const float fCurrent = m_pMoveRamp->EvaluateAtCinematicTime(std::clamp(fTime - fStart, 0.0f, fLength) + fStart);
    // Only an increase is sent, as a move along Z. When a rising ramp starts over at a loop its
    // value drops, and that update sends no motion.
    if (fCurrent - fPrevious > 0.0f)
    {
        oCMatrix4 m4Motion;
        m4Motion.SetTranslation(oCVec3(0.0f, 0.0f, fCurrent - fPrevious));
        // The last thing done: a listener may end the entity, this node with it.
        (void)m_pGraphicObject->SendRootMotion(m4Motion);
    }
}

void oIEntityCpntAnimaticNode::ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    // The blocs' events arrive here because _OnSpawn made this component their receiver. The
    // entity is passed the name alone, and without an entity the event is dropped.
    if (m_pEntity)
        m_pEntity->SendNamedEvent(a_rEvent.GetName());
}
