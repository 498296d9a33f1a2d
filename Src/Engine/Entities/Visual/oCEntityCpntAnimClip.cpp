/*
 * Loads and saves the settings of a three-part animation sequence and runs that sequence as a
 * state machine. Settings are read by file version, then their pickers are resolved into node
 * pointers and bound value listeners when the component links up. Activation enters the start
 * state, and the post-update steps the current state through start, loop and end. No state leads
 * back to an earlier one, and each path that completes the sequence goes through Finish. The node
 * pointers may be null, so the states test them before use.
 */
#include "Engine/Entities/Visual/oCEntityCpntAnimClip.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"
#include "Engine/Entities/Visual/oIEntityCpntAnimNode.h"
#include "Engine/Entities/oCSteeringAngleSettings.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAnimClipSettings, oCEntityCpntAnimClipSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAnimClip, oCEntityCpntAnimClip::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntAnimClipSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetAnimationMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Anim clip"));
    a_pClass->SetVersion(1, VersionMinor);
}

// The three node pickers are limited to animation node settings; the on-end picker gets no such
// class.
oCEntityCpntAnimClipSettings::oCEntityCpntAnimClipSettings()
    : m_oOnEndCpnt(this), m_oStartNode(this, oIEntityCpntAnimNodeSettings::GetStaticMetaClass()),
      m_oLoopNode(this, oIEntityCpntAnimNodeSettings::GetStaticMetaClass()),
      m_oEndNode(this, oIEntityCpntAnimNodeSettings::GetStaticMetaClass()), m_oLoopByCycles(this),
      m_oLoopCycles(this), m_oLoopDuration(this), m_oStopLoop(this)
{
    // With these defaults the loop goes by time and the time is 0, which means no limit, so an
    // untouched clip loops until its stop value turns true.
    m_oLoopByCycles.m_oDefaultValue.SetBool(false);
    m_oLoopCycles.m_oDefaultValue.SetFloat(1.0f);
    m_oLoopDuration.m_oDefaultValue.SetFloat(0.0f);
    m_oStopLoop.m_oDefaultValue.SetBool(false);
}

bool oCEntityCpntAnimClipSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bReading = !s.IsWriting();
    // When writing, the version is the current one, so each "from version" test below passes and
    // the "up to version" parts are skipped by their bReading test.
    const std::uint32_t uVersion = bReading ? s.GetClassVersion(ClassId).m_uMinor : VersionMinor;
    if (!oIEntityCpntSettings::Serialize(s) || (uVersion >= 5 && !s.SerializeObject(&m_oOnEndCpnt, nullptr)))
        return false;
    // Members of former layouts are read into scratch objects and dropped.
    oCEntityCpntValuePicker oDroppedValue(this);
    // Dropped members must still be read in their stored place, because the stream has no names
    // here and a skipped one would shift everything after it. A version 3 file, for example, holds
    // the base part, a link and a float to drop, the three nodes and one float for the loop time,
    // then ends.
    if (bReading && uVersion <= 1 &&
        (!s.SerializeObject(&oDroppedValue, nullptr) || !s.SerializeObject(&oDroppedValue, nullptr)))
        return false;
    if (bReading && uVersion == 3)
    {
        oCEntityCpntPicker oDroppedLink(this);
        float fDropped = 0.0f;
        if (!s.SerializeObject(&oDroppedLink, nullptr) || !s.SerializeFloat(&fDropped, nullptr))
            return false;
    }
    if (!s.SerializeObject(&m_oStartNode, nullptr) || !s.SerializeObject(&m_oLoopNode, nullptr) ||
        !s.SerializeObject(&m_oEndNode, nullptr))
        return false;
    if (bReading && uVersion <= 6)
    {
        float fLoopDuration = 0.0f;
        if (!s.SerializeFloat(&fLoopDuration, nullptr))
            return false;
        // The old plain number becomes the picker's constant, so the runtime reads the loop time
        // through the same listener for old and new files.
        m_oLoopDuration.m_oDefaultValue.SetFloat(fLoopDuration);
    }
    if (uVersion >= 7 &&
        (!s.SerializeObject(&m_oLoopDuration, nullptr) || !s.SerializeObject(&m_oStopLoop, nullptr)))
        return false;
    if (bReading && uVersion <= 1)
    {
        bool bDropped = false;
        oCSteeringAngleSettings oDroppedTurn;
        if (!s.SerializeBool(&bDropped, nullptr) || !s.SerializeObject(&oDroppedTurn, nullptr))
            return false;
    }
    if (bReading && uVersion == 1 && !s.SerializeObject(&oDroppedValue, nullptr))
        return false;
    // Files below version 6 end here, and the two cycle pickers keep the values they had before
    // the read, which on a new object are the constructor's defaults.
    return uVersion < 6 ||
           (s.SerializeObject(&m_oLoopByCycles, nullptr) && s.SerializeObject(&m_oLoopCycles, nullptr));
}

bool oCEntityCpntAnimClipSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oIEntityCpntSettings::FixupClassName(a_rContext) ||
           oSClassAlias{OldClassName, "oCEntityCpntAnimClipSettings"}.Match(a_rContext);
}

oIMetaClass* oCEntityCpntAnimClipSettings::GetCpntMetaClass() const
{
    return oCEntityCpntAnimClip::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntAnimClipSettings::CreateCpnt() const { return new oCEntityCpntAnimClip(this); }

void oCEntityCpntAnimClipSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    // The base part takes the owner before the value pickers resolve their references. ClearOwner
    // runs the reverse order, releasing them while the owner is still set.
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCEntityCpntValuePicker* p : {&m_oLoopByCycles, &m_oLoopCycles, &m_oLoopDuration, &m_oStopLoop})
        p->ResolveRefs();
}

void oCEntityCpntAnimClipSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCEntityCpntValuePicker* p : {&m_oLoopByCycles, &m_oLoopCycles, &m_oLoopDuration, &m_oStopLoop})
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntAnimClip::_ResolveLinks()
{
    const oCEntityCpntAnimClipSettings& r = Settings();
    m_pOnEnd = r.m_oOnEndCpnt.Resolve(m_pEntity);
    m_pStartNode = oResolveEntityCpntPicker<oIEntityCpntAnimNode>(r.m_oStartNode, m_pEntity);
    m_pLoopNode = oResolveEntityCpntPicker<oIEntityCpntAnimNode>(r.m_oLoopNode, m_pEntity);
    m_pEndNode = oResolveEntityCpntPicker<oIEntityCpntAnimNode>(r.m_oEndNode, m_pEntity);
    m_oLoopByCycles.Bind(m_pEntity, r.m_oLoopByCycles);
    m_oLoopCycles.Bind(m_pEntity, r.m_oLoopCycles);
    m_oLoopDuration.Bind(m_pEntity, r.m_oLoopDuration);
    m_oStopLoop.Bind(m_pEntity, r.m_oStopLoop);
}

void oCEntityCpntAnimClip::_UnresolveLinks()
{
    m_pOnEnd = nullptr;
    m_pStartNode = m_pLoopNode = m_pEndNode = nullptr;
    for (oCEntityCpntValueListener* p : {&m_oLoopByCycles, &m_oLoopCycles, &m_oLoopDuration, &m_oStopLoop})
        p->Unbind();
}

void oCEntityCpntAnimClip::_OnActivate()
{
    _RegisterPostUpdate(PostUpdatePriority);
    // The timer is reset here and not on entering the loop state, which is enough because the loop
    // is entered at most once per activation.
    m_fLoopTimer = 0.0f;
    SetState(GetTime(), &oCEntityCpntAnimClip::_StateStart);
}

void oCEntityCpntAnimClip::_OnDeactivate()
{
    ExitState(GetTime());
    _UnregisterPostUpdate();
}

// Callers must not touch a member after this returns, since the component may be gone. The states
// keep to this by making it their last action.
void oCEntityCpntAnimClip::Finish()
{
    // The end component may destroy this one.
    const oCLifeGuard oAlive(GetLife());
    oRequestEntityCpntActivate(m_pOnEnd);
    if (oAlive.IsAlive())
        RequestDeactivate();
}

// Computed anew at each loop update, so a change of cycles, duration or speed counts while the
// loop is running. With 3 cycles of a 2 s node the result is 6 s; if that node is an animatic at
// speed 1.5 it is 4 s.
float oCEntityCpntAnimClip::GetLoopTime() const
{
    if (!m_oLoopByCycles.GetBool())
        return m_oLoopDuration.GetFloat();
    if (m_pLoopNode == nullptr)
        return 0.0f;
    const float fCycles = m_oLoopCycles.GetFloat() * m_pLoopNode->GetDuration();
    // The class test must come before the cast, as other kinds of animation node have no effective
    // speed to ask for.
    if (oIsKindOfMetaClass(m_pLoopNode->GetMetaClass(), oCEntityCpntAnimatic::GetStaticMetaClass()))
    {
        const float fSpeed = static_cast<const oCEntityCpntAnimatic*>(m_pLoopNode)->GetEffectiveSpeed();
        return fSpeed > 1e-7f ? fCycles / fSpeed : 0.0f;
    }
    return fCycles;
}

void oCEntityCpntAnimClip::_StateStart(std::int32_t a_iEvent, const oSTime& a_rTime)
{
    if (a_iEvent == EventEnter)
    {
        // Without a start node the loop state is entered even if there is no loop node either.
        // That state then passes on to the end state, and that one to Finish, so a clip with no
        // nodes at all still completes.
        if (m_pStartNode != nullptr)
            m_pStartNode->RequestActivate();
        else
            SetState(a_rTime, &oCEntityCpntAnimClip::_StateLoop);
        return;
    }
    if (a_iEvent != EventUpdate || m_pStartNode == nullptr || !m_pStartNode->WillReachEnd(a_rTime.m_fDelta))
        return;
    if (m_pLoopNode != nullptr)
        SetState(a_rTime, &oCEntityCpntAnimClip::_StateLoop);
    else if (m_pEndNode != nullptr)
        SetState(a_rTime, &oCEntityCpntAnimClip::_StateEnd);
    else
        Finish();
}

void oCEntityCpntAnimClip::_StateLoop(std::int32_t a_iEvent, const oSTime& a_rTime)
{
    if (a_iEvent == EventEnter)
    {
        if (m_pLoopNode != nullptr)
            m_pLoopNode->RequestActivate();
        else
            SetState(a_rTime, &oCEntityCpntAnimClip::_StateEnd);
        return;
    }
    if (a_iEvent != EventUpdate)
        return;
    const float fLoopTime = GetLoopTime();
    bool bTimeUp = false;
    // Time is counted only under a positive limit. With a limit of 1 s and steps of 0.4 s the
    // timer reads 0.4, 0.8 and 1.2, so the third update ends the loop. With a limit of 0 the timer
    // stands still and the stop value alone can end it.
    if (fLoopTime > 0.0f)
    {
        m_fLoopTimer += a_rTime.m_fDelta;
        bTimeUp = fLoopTime <= m_fLoopTimer;
    }
    // The stop value is tested on updates and not on entry, so a value that is already true still
    // lets the loop node be asked active first.
    if (!m_oStopLoop.GetBool() && !bTimeUp)
        return;
    if (m_pEndNode != nullptr)
        SetState(a_rTime, &oCEntityCpntAnimClip::_StateEnd);
    else
        Finish();
}

void oCEntityCpntAnimClip::_StateEnd(std::int32_t a_iEvent, const oSTime& a_rTime)
{
    if (a_iEvent == EventEnter)
    {
        if (m_pEndNode != nullptr)
            m_pEndNode->RequestActivate();
        else
            Finish();
        return;
    }
    // Without an end node the enter event has already finished the clip, so the null test keeps a
    // further update from finishing it again.
    if (a_iEvent == EventUpdate && m_pEndNode != nullptr && m_pEndNode->WillReachEnd(a_rTime.m_fDelta))
        Finish();
}
