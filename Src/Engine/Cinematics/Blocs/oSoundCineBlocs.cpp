/*
 * Puts audio on a cinematic's timeline through three blocs: one plays an event, one stops played
 * events by identifier and one plays a sound description. Registration loads the audio, Start
 * makes it sound and Stop ends it, for the event bloc only when its flag asks for that. The stop
 * bloc reaches the event blocs by walking the timelines and calling StopInstances on those with
 * its identifier. Releasing an instance runs listeners that can destroy blocs, so both sides hold
 * life guards and return without touching their members once a guard reports the bloc gone.
 */
#include "Engine/Cinematics/Blocs/oSoundCineBlocs.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <memory>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCPlayFModEventCineBloc, oCPlayFModEventCineBloc::ClassId, oICineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCStopFModEventCineBloc, oCStopFModEventCineBloc::ClassId, oICineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCCineBlocSound, oCCineBlocSound::ClassId, oICineBloc, oEMetaRoute::Virtual)

// --- play event -----------------------------------------------------------------

void oCPlayFModEventCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCPlayFModEventCineBloc;
    a_pClass->SetLabel(oSStringRef("Play FMod event"));
    // The minor version goes with the gates in Serialize: a field added to the stored form raises
    // VersionMinor and gets its own gate after the last one, so that older data still reads.
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCFModDataDrivenEvent, C>(0x06A2B21C, oSStringRef("m_oEvent"), oMETA_OFFSETOF(C, m_oEvent));
    // The value comes from the event through the getter, and the setter ignores its argument, so
    // writing this property changes nothing. The span on the timeline is m_fDuration, a separate
    // number that need not match the event's length.
    oCreateMetaProperty<C>(0x06DCE8DB,
                           oSStringRef("oThisType::_oThisUiType::GetInformativeDuration/"
                                       "oThisType::_oThisUiType::SetInformativeDuration"),
                           &C::GetInformativeDuration, &C::SetInformativeDuration)
        ->SetLabel(oSStringRef("Informative duration"));
    oCreateMetaAttribute<oCString, C>(0x06DCE8EE, oSStringRef("m_sInstanceIdentifier"),
                                      oMETA_OFFSETOF(C, m_sInstanceIdentifier));
    oCreateMetaAttribute<bool, C>(0x06DCE8EF, oSStringRef("m_b3d"), oMETA_OFFSETOF(C, m_b3d))
        ->SetLabel(oSStringRef("3D"));
    oCreateMetaAttribute<bool, C>(0x06DCE8F2, oSStringRef("m_bUpdate3d"), oMETA_OFFSETOF(C, m_bUpdate3d))
        ->SetLabel(oSStringRef("Update 3D"));
    oCreateMetaAttribute<bool, C>(0x06DCE8F1, oSStringRef("m_bStopOnBlocExit"), oMETA_OFFSETOF(C, m_bStopOnBlocExit));
}

// Only the 2D holder carries the flag. The copy constructor sets it again because it leaves both
// holders out of its initializer list.
oCPlayFModEventCineBloc::oCPlayFModEventCineBloc() : m_pPlayPosition(this) { m_o2dHolder.m_b2d = true; }

oCPlayFModEventCineBloc::oCPlayFModEventCineBloc(const oCPlayFModEventCineBloc& a_rOther)
    : oICineBloc(a_rOther), m_fDuration(a_rOther.m_fDuration), m_oEvent(a_rOther.m_oEvent),
      m_sInstanceIdentifier(a_rOther.m_sInstanceIdentifier), m_b3d(a_rOther.m_b3d),
      m_bUpdate3d(a_rOther.m_bUpdate3d), m_bStopOnBlocExit(a_rOther.m_bStopOnBlocExit), m_pPlayPosition(this)
{
    m_o2dHolder.m_b2d = true;
    // Only the path text crosses over. The pointer itself was built on this bloc, not copied, so
    // its owner is the copy, which finds its target through its own Register and Start.
    m_pPlayPosition.SetPath(oSStringRef(a_rOther.m_pPlayPosition.GetPath()));
}

bool oCPlayFModEventCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Writing uses the newest layout, reading the one the data was stored with. Data of version
    // 1.3 gives everything up to m_b3d; the tests for 4 and 5 then skip their reads, and
    // m_bStopOnBlocExit and m_bUpdate3d keep the values they had, false on a new bloc. Fields
    // carry no keys, so the order of these calls is the format.
    const std::uint32_t uMinor = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    return oICineBloc::Serialize(s) && s.SerializeFloat(&m_fDuration, nullptr) &&
           s.SerializeObject(&m_oEvent, nullptr) &&
           (uMinor < 1 || s.SerializeString(&m_sInstanceIdentifier, nullptr)) &&
           (uMinor < 2 || m_pPlayPosition.Serialize(s)) && (uMinor < 3 || s.SerializeBool(&m_b3d, nullptr)) &&
           (uMinor < 4 || s.SerializeBool(&m_bStopOnBlocExit, nullptr)) &&
           (uMinor < 5 || s.SerializeBool(&m_bUpdate3d, nullptr));
}

bool oCPlayFModEventCineBloc::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oCCineBlocFModEvent", "oCPlayFModEventCineBloc"}.Match(a_rContext) ||
           oICineBloc::FixupClassName(a_rContext);
}

bool oCPlayFModEventCineBloc::NamesObject() const
{
    const oCString& rsPath = m_pPlayPosition.GetPath();
    // The length test comes first because the index of the last character would wrap around on an
    // empty path. A path "a:" names no object, "a:b" does.
    return rsPath.Length() != 0 && rsPath.GetText()[rsPath.Length() - 1] != ':';
}

void oCPlayFModEventCineBloc::Register()
{
    oICineBloc::Register();
    if (!m_oEvent.IsLoaded())
        m_oEvent.Load();
    m_pPlayPosition.Link(oEGoPtrLinkReason::Link);
}

void oCPlayFModEventCineBloc::OnPostGameRegister()
{
    // An object missing when the bloc was linked may exist by now. Start makes the same attempt
    // again, so a target that appears even later is still picked up.
    if (NamesObject() && m_pPlayPosition.GetTarget() == nullptr)
        m_pPlayPosition.Resolve();
}

void oCPlayFModEventCineBloc::Unregister()
{
    if (m_oEvent.IsLoaded())
    {
        // Instances go before the event they were made from is unloaded. False means that a
        // listener destroyed this bloc during the release; going on to the unload, the unlink or
        // the base call would use freed memory.
        if (!StopInstances(true))
            return;
        m_oEvent.Unload();
    }
    m_pPlayPosition.Unlink();
    oICineBloc::Unregister();
}

oCVec3 oCPlayFModEventCineBloc::PlayPosition() const
{
    // The target is read afresh at each call, which lets Update follow a moving object. With
    // neither a target nor a cinematic the result is a default-constructed vector.
    if (const oCGameObject* pTarget = m_pPlayPosition.GetTarget())
        return pTarget->GetWorldPosition();
    return m_pCinematic ? m_pCinematic->GetContext().m_m4Placement.GetTranslation() : oCVec3();
}

void oCPlayFModEventCineBloc::Play(oSFModEventInstance& a_rHolder, bool a_b3d)
{
    // Attach stops and releases the holder's previous instance at once.
    if (oCAudioEventInstance* pInstance = m_oEvent.CreateInstance())
    {
        a_rHolder.Attach(pInstance);
        // Letting the previous instance go can run listeners. If the holder has something other
        // than the new instance afterwards, this start is given up and the holder's content is
        // left as it is.
        if (a_rHolder.m_pInstance != pInstance)
            return;
        m_oEvent.OnInstanceCreated(a_rHolder);
    }
    if (a_rHolder.m_pInstance == nullptr)
        return;
    // The position is set before the instance starts, so that the sound does not begin at another
    // place and jump.
    if (a_b3d)
        a_rHolder.SetPosition(PlayPosition());
    a_rHolder.Start();
}

void oCPlayFModEventCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    if (NamesObject() && m_pPlayPosition.GetTarget() == nullptr)
        m_pPlayPosition.Resolve();
    // Without a description there is nothing to make an instance from. Returning here also keeps
    // an instance still held from an earlier start from being started again by Play.
    if (m_oEvent.GetDescription() == nullptr)
        return;
    // Only the chosen holder is touched. If the flag changed since the last start, the other one
    // may still have an instance, which is why Stop and StopInstances go through both.
    if (m_b3d)
        Play(m_o3dHolder, true);
    else
        Play(m_o2dHolder, false);
}

void oCPlayFModEventCineBloc::Update(const oSCineBlocTime&)
{
    // The 3D holder keeps its instance after a fade-out or after m_b3d is turned off, so a held
    // instance alone does not mean that the position should be followed.
    if (m_o3dHolder.m_pInstance != nullptr && m_b3d && m_bUpdate3d)
        m_o3dHolder.SetPosition(PlayPosition());
}

void oCPlayFModEventCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    // Nothing is released here, so the holders keep their pointers. Without the flag the event
    // plays on past the bloc's span, until it ends, is replaced, or is stopped by a stop bloc or
    // by Unregister.
    if (m_bStopOnBlocExit)
        for (oSFModEventInstance* pHolder : {&m_o3dHolder, &m_o2dHolder})
            if (pHolder->m_pInstance != nullptr)
                pHolder->m_pInstance->Stop(oEAudioStopMode::AllowFadeOut);
    oICineBloc::Stop(a_rTime);
}

bool oCPlayFModEventCineBloc::StopInstances(bool a_bForce)
{
    // The guard is a local, so it can still be asked when this bloc is gone. It is asked after
    // each Release, because the next turn of the loop would read the other holder, a member. An
    // unforced stop releases nothing and so returns true.
    oCLifeGuard oAlive(m_oLife);
    for (oSFModEventInstance* pHolder : {&m_o3dHolder, &m_o2dHolder})
    {
        if (pHolder->m_pInstance == nullptr)
            continue;
        pHolder->m_pInstance->Stop(a_bForce ? oEAudioStopMode::Immediate : oEAudioStopMode::AllowFadeOut);
        if (!a_bForce)
            continue;
        pHolder->Release();
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

void oCPlayFModEventCineBloc::AppendLabel(oCTString<char>& a_rOut) const
{
    oCString sName;
    m_oEvent.GetName(sName);
    a_rOut.Append(sName);
    if (!m_b3d)
    {
        a_rOut.AppendCStr(" (2D)");
        return;
    }
    if (!NamesObject())
    {
        a_rOut.AppendCStr(" (3D at 'context position')");
        return;
    }
    if (const oCGameObject* pTarget = m_pPlayPosition.GetTarget())
    {
        a_rOut.AppendCStr(" (3D at ");
        a_rOut.Append(pTarget->GetName());
        a_rOut.AppendChar(')');
        return;
    }
    a_rOut.AppendCStr(" (3D at ?)");
}

// --- stop event -----------------------------------------------------------------

void oCStopFModEventCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCStopFModEventCineBloc;
    a_pClass->SetLabel(oSStringRef("Stop FMod event"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCString, C>(0x06DCE984, oSStringRef("m_sInstanceIdentifier"),
                                      oMETA_OFFSETOF(C, m_sInstanceIdentifier));
    oCreateMetaAttribute<bool, C>(0x06DCE983, oSStringRef("m_bForceStop"), oMETA_OFFSETOF(C, m_bForceStop));
}

bool oCStopFModEventCineBloc::Serialize(oISerializer& a_rSerializer)
{
    return oICineBloc::Serialize(a_rSerializer) && a_rSerializer.SerializeString(&m_sInstanceIdentifier, nullptr) &&
           a_rSerializer.SerializeBool(&m_bForceStop, nullptr);
}

bool oCStopFModEventCineBloc::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oCCineBlocStopFModEvent", "oCStopFModEventCineBloc"}.Match(a_rContext) ||
           oICineBloc::FixupClassName(a_rContext);
}

void oCStopFModEventCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    if (m_pCinematic == nullptr)
        return;
    // The list as it was, each timeline guarded before any is walked.
    oCTVector<oCCinematic*> vpCinematics(m_pCinematic->GetContext().m_vpSiblings);
    if (vpCinematics.Count() == 0)
        vpCinematics.Add(m_pCinematic);
    // A null sibling gets a null entry, which keeps the index of each guard equal to the index of
    // its cinematic.
    std::vector<std::unique_ptr<oCLifeGuard>> vpAlive;
    for (oCCinematic* pCinematic : vpCinematics)
        vpAlive.push_back(pCinematic ? std::make_unique<oCLifeGuard>(pCinematic->GetLife()) : nullptr);
    oCLifeGuard oSelf(m_oLife);
    // The identifier and the force flag are copied because a listener may destroy this bloc while
    // the walk is still running; the lambda then reads the locals and not the members.
    const oCString sIdentifier(m_sInstanceIdentifier);
    const bool bForce = m_bForceStop;
    for (std::uint32_t i = 0; i < vpCinematics.Count(); ++i)
    {
        if (!vpAlive[i] || !vpAlive[i]->IsAlive())
            continue;
        // A timeline that went is passed over: its guard tells the next turn.
        (void)vpCinematics[i]->WalkBlocs([&](oICineBloc* a_pBloc) {
            // The exact class match is what makes the static_cast below valid. Returning true lets
            // the walk go on to the next bloc.
            if (a_pBloc->GetMetaClass() != oCPlayFModEventCineBloc::GetStaticMetaClass())
                return true;
            auto* pPlay = static_cast<oCPlayFModEventCineBloc*>(a_pBloc);
            if (!(pPlay->m_sInstanceIdentifier == sIdentifier))
                return true;
            // A play bloc its holders' listeners destroyed is passed over by
            // the walk, as any bloc that went.
            (void)pPlay->StopInstances(bForce);
            return oSelf.IsAlive();
        });
        // The lambda's false ends only the walk of one cinematic, so the loop over the timelines
        // needs its own test.
        if (!oSelf.IsAlive())
            return;
    }
}

// --- sound ---------------------------------------------------------------------

void oCCineBlocSound::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCineBlocSound;
    a_pClass->SetLabel(oSStringRef("Sound cinematic bloc"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCSoundDesc, C>(0x06DCE6DC, oSStringRef("m_oDesc"), oMETA_OFFSETOF(C, m_oDesc));
    oCreateMetaAttribute<float, C>(0x06DCE6DB, oSStringRef("m_fDuration"), oMETA_OFFSETOF(C, m_fDuration));
}

bool oCCineBlocSound::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oICineBloc::Serialize(s))
        return false;
    // The two layouts differ in order as well as content: old data has the sound reference before
    // the duration, 1.2 has the whole description after it. Hence one branch on each side of the
    // duration. Writing skips this one, since old layouts are only read.
    if (!s.IsWriting() && uMinor < 2)
    {
        // The sound alone: the description's other settings stay.
        oCResourceRef oSound;
        if (!oSound.Serialize(s))
            return false;
        m_oDesc.m_rSound = oSound;
    }
    return s.SerializeFloat(&m_fDuration, nullptr) && (uMinor < 2 || s.SerializeObject(&m_oDesc, nullptr));
}

void oCCineBlocSound::Register()
{
    oICineBloc::Register();
    // Cleared here as well as in Stop, so that the first start after registration is not measured
    // against an earlier play.
    m_oDesc.m_fLastStartTime = 0.0f;
    if (!m_oDesc.m_rSound.IsEmpty())
        m_oDesc.LoadSound();
}

void oCCineBlocSound::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    const oCGameScene* pScene = GetCinematicScene();
    if (pScene == nullptr)
        return;
    // -1 asks for endless looping, 0 for a single play.
    const std::int32_t iLoops = m_oDesc.IsLooping() ? -1 : 0;
    const float fTime = pScene->GetGameTime().m_fTotal;
    // The 3D position is taken once, at the start. This class has no Update of its own, so the
    // sound stays there even if the placement moves.
    if (m_oDesc.Is2d())
        m_oDesc.oPlaySoundThrottled(fTime, 1.0f, iLoops, &m_o2d);
    else
        m_oDesc.oPlaySound3dThrottled(fTime, m_pCinematic ? m_pCinematic->GetContext().m_m4Placement.GetTranslation()
                                                          : oCVec3(),
                                      iLoops, &m_o3d);
}

void oCCineBlocSound::Stop(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Stop(a_rTime);
    // Both instances are told to stop, whichever one Start used, so a 2D setting changed during
    // the play leaves no sound running.
    m_o2d.StopWhenPlaying();
    m_o3d.StopWhenPlaying();
    m_oDesc.m_fLastStartTime = 0.0f;
}
