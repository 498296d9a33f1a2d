/*
 * Plays an entity's own timeline from activation until it ends, then asks to be deactivated.
 * Spawning copies the timeline out of the settings, and linking registers it. Activation joins one
 * of two update lists and starts the player, and Step advances it while placing it at the entity.
 * Named events pass both ways between entity and timeline. Blocs may destroy the component while
 * they run, so code that stops or updates the player checks for this before touching a member.
 */
#include "Engine/Entities/Visual/oCEntityCpntCinematic.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCinematicSettings, oCEntityCpntCinematicSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCinematic, oCEntityCpntCinematic::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntCinematicSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetAnimationMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Cinematic"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntCinematicSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uVersion = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // The parts are read in stored order and the first failure stops the chain. Files older than
    // version 2 have no time flag, so the member keeps its value.
    return oIEntityCpntSettings::Serialize(s) && s.SerializeObject(&m_oTimeline, nullptr) &&
           (uVersion < 2 || s.SerializeBool(&m_bUnscaledTime, nullptr));
}

oIMetaClass* oCEntityCpntCinematicSettings::GetCpntMetaClass() const
{
    return oCEntityCpntCinematic::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntCinematicSettings::CreateCpnt() const { return new oCEntityCpntCinematic(this); }

void oCEntityCpntCinematicSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oTimeline.AddOwner(this, GetMetaClass());
}

void oCEntityCpntCinematicSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Registrations go before the owner they were made under, and the base class is cleared last.
    m_oTimeline.UnregisterAll();
    m_oTimeline.RemoveOwner(this);
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntCinematic::~oCEntityCpntCinematic()
{
    // The blocs go with the timeline; none may still run. A stop that
    // destroyed the timeline destroyed this component: nothing is left.
    if (!m_oTimeline.GetPlayer().Reset())
        return;
    // Reached only if the timeline outlived the stop, so it can still be used here.
    m_oTimeline.UnregisterAll();
}

void oCEntityCpntCinematic::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    // Each component plays its own copy, so the timeline in the settings is not changed by
    // playing.
    m_oTimeline.CopyFrom(Settings().m_oTimeline);
    m_oTimeline.AddOwner(this, GetMetaClass());
    oSCinematicContext& rContext = m_oTimeline.GetContext();
    rContext.m_pNamedEventReceiver = this;
    // The scene is null when the entity has no scene context or its scene is not an oCGameScene.
    rContext.m_pScene = a_rEntity.m_pSceneContext != nullptr
                            ? dynamic_cast<oCGameScene*>(a_rEntity.m_pSceneContext->GetScene())
                            : nullptr;
    Place();
}

// Copies the entity's position and orientation into the timeline's context; without an entity the
// last placement stays.
void oCEntityCpntCinematic::Place()
{
    if (m_pEntity != nullptr)
        m_oTimeline.GetContext().m_m4Placement.SetRotationTranslation(m_pEntity->GetPosition(),
                                                                       m_pEntity->GetOrientation());
}

void oCEntityCpntCinematic::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    m_oTimeline.RegisterAll();
}

void oCEntityCpntCinematic::_UnresolveLinks()
{
    m_oTimeline.UnregisterAll();
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntCinematic::_OnActivate()
{
    // The flag picks which update list the component joins, and so which kind of time drives the
    // timeline.
    if (Settings().m_bUnscaledTime)
        _RegisterUnscaledUpdate(UnscaledUpdatePriority);
    else
        _RegisterPostUpdate(PostUpdatePriority);
    // The entity is remembered in m_pListened, so that a second activation adds no second receiver
    // and the removal goes to the same entity that was given it.
    if (m_pEntity != nullptr && m_pListened == nullptr)
    {
        m_pListened = m_pEntity;
        m_pListened->AddNamedEventReceiver(this, &OnEntityNamedEvent);
    }
    m_oTimeline.GetPlayer().Play(0.0f, false);
}

void oCEntityCpntCinematic::_OnDeactivate()
{
    // A bloc's stop may destroy the component (and the timeline with it).
    if (!m_oTimeline.GetPlayer().Reset())
        return;
    if (m_pListened != nullptr)
        m_pListened->RemoveNamedEventReceiver(this, &OnEntityNamedEvent);
    m_pListened = nullptr;
    // Only one of the two was registered; both are dropped so that the flag need not be looked up
    // again.
    _UnregisterPostUpdate();
    _UnregisterUnscaledUpdate();
}

// Runs one frame: places the timeline, advances the player, and asks for deactivation once it no
// longer plays. Placing comes first so that the blocs see where the entity is in this frame.
void oCEntityCpntCinematic::Step(float a_fDelta)
{
    Place();
    oCCinematicPlayer& rPlayer = m_oTimeline.GetPlayer();
    const float fDuration = m_oTimeline.GetDuration();
    if (rPlayer.IsPlaying())
    {
        const float fTime = rPlayer.GetTime();
        // A bloc may destroy the component (and the timeline with it).
        oCLifeGuard oAlive(m_oTimeline.GetLife());
        // Update takes a step, not a time, so the target is clamped to the timeline and the
        // current time taken off again. At 9.9 of 10 seconds a delta of 0.3 gives a step of about
        // 0.1, which lands on the end. A negative duration counts as 0.
        rPlayer.Update(std::clamp(fTime + a_fDelta, 0.0f, std::max(fDuration, 0.0f)) - fTime);
        if (!oAlive.IsAlive())
            return;
        // A timeline without duration has nothing to play: it ends on its
        // first frame (the player alone would hold it at 0 for ever).
        if (rPlayer.IsPlaying() && !(fDuration > 0.0f) && !rPlayer.Reset())
            return;
    }
    // Also true when the player had stopped before this frame, so the component does not stay
    // active with nothing to play.
    if (!rPlayer.IsPlaying())
        RequestDeactivate();
}

// The way out: an event raised by the timeline is sent on to the entity by its name alone.
void oCEntityCpntCinematic::ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent)
{
    if (m_pEntity != nullptr)
        m_pEntity->SendNamedEvent(a_rEvent.GetName());
}

// The way in: an event of the entity goes to the player. The void pointer is the component passed
// at registration.
void oCEntityCpntCinematic::OnEntityNamedEvent(void* a_pThis, const oCGameNamedEvent& a_rEvent)
{
    static_cast<oCEntityCpntCinematic*>(a_pThis)->m_oTimeline.GetPlayer().OnNamedEvent(a_rEvent);
}

void oCEntityCpntCinematicSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                        oCGameObject* a_pObject) const
{
    oIEntityCpntSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    m_oTimeline.CheckData(a_uMode, a_rReport, a_pObject);
}
