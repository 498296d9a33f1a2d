/*
 * Counts a period down, one step per update, switches other entity components when it runs out,
 * and publishes the state through outputs. The settings load the pickers and convert older
 * layouts; _ResolveLinks binds them to listeners, which has to happen before _OnActivate reads
 * them. Updates then pass through PhaseDelta to Tick. Publishing or switching can destroy the
 * timer, so survival is checked before a member is used again.
 */
#include "Engine/Entities/oCEntityCpntTimer.h"

#include "Kernel/Math/oRandom.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/Entities/oEntityFloatDisplay.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntTimerSettings, oCEntityCpntTimerSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntTimer, oCEntityCpntTimer::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntTimerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Timer"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntTimerSettings::oCEntityCpntTimerSettings()
    : m_oRandomRange(this), m_oLoopCount(this), m_oTickCpnt(this), m_oEndCpnt(this), m_oEndDeactivateCpnt(this),
      m_oPaused(this), m_oDuration(this)
{
    // With these defaults the timer runs for 3 seconds without variation and ends at its first
    // tick, which already reaches the loop count of 1.
    m_oRandomRange.m_oDefaultValue.SetFloat(0.0f);
    m_oLoopCount.m_oDefaultValue.SetInt(1);
    m_oPaused.m_oDefaultValue.SetBool(false);
    m_oDuration.m_oDefaultValue.SetFloat(3.0f);
}

namespace
{
// A plain number of an older file: the picker's constant default.
void TakeConstant(oCEntityCpntValuePicker& a_rPicker, const oCEntityValueUnion& a_rValue)
{
    a_rPicker.m_sCpntName = oCHashId();
    a_rPicker.m_iOutputId = oCEntityCpntValuePicker::NoOutput;
    a_rPicker.m_oDefaultValue = a_rValue;
}
} // namespace

bool oCEntityCpntTimerSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the newest layout, so the conversion branches apply to reading alone. Each
    // version must read exactly what it stored, in that order, or the fields after it shift.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    if (!bWriting && uVersion <= 3)
    {
        float fDuration = 0.0f;
        if (!a_rSerializer.SerializeFloat(&fDuration, nullptr))
            return false;
        TakeConstant(m_oDuration, oCEntityValueUnion(fDuration));
    }
    if (!bWriting && uVersion <= 5)
    {
        // A minor version 0 file has no range, so fRange stays 0 and DrawPeriod returns the bare
        // duration. A stored loop count of 4294967295 becomes -1 here and is cast back in
        // _OnActivate.
        float fRange = 0.0f;
        std::uint32_t uLoops = 0;
        if ((uVersion >= 1 && !a_rSerializer.SerializeFloat(&fRange, nullptr)) ||
            !a_rSerializer.SerializeUInt32(&uLoops, nullptr))
            return false;
        TakeConstant(m_oRandomRange, oCEntityValueUnion(fRange));
        TakeConstant(m_oLoopCount, oCEntityValueUnion(std::int32_t(uLoops)));
    }
    else if (!a_rSerializer.SerializeObject(&m_oRandomRange, nullptr) ||
             !a_rSerializer.SerializeObject(&m_oLoopCount, nullptr))
        return false;
    if (!a_rSerializer.SerializeObject(&m_oTickCpnt, nullptr) || !a_rSerializer.SerializeObject(&m_oEndCpnt, nullptr))
        return false;
    if ((bWriting || uVersion >= 7) && !a_rSerializer.SerializeObject(&m_oEndDeactivateCpnt, nullptr))
        return false;
    if ((bWriting || uVersion >= 2) && !a_rSerializer.SerializeObject(&m_oPaused, nullptr))
        return false;
    if ((bWriting || uVersion >= 3) && !a_rSerializer.SerializeBool(&m_bIgnoreEntityTimeScale, nullptr))
        return false;
    if ((bWriting || uVersion >= 4) && !a_rSerializer.SerializeObject(&m_oDuration, nullptr))
        return false;
    if ((bWriting || uVersion >= 5) && !a_rSerializer.SerializeBool(&m_bUnscaledTime, nullptr))
        return false;
    return true;
}

void oCEntityCpntTimerSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                    oCGameObject* a_pObject) const
{
    oIEntityCpntSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    // The tag is tested before AsBool, so a default of another type gives no note. A picker that
    // names an output is skipped, because its value is known only at run time.
    if (a_uMode != 0 || m_oPaused.NamesOutput() || m_oPaused.m_oDefaultValue.GetTag() != oCEntityValueUnion::oEType::Bool ||
        !m_oPaused.m_oDefaultValue.AsBool())
        return;
    oCString sName, sText;
    GetFullName(sName, false);
    oFormat(sText, "{} : Paused Timer picker has no value and default is set at true. Timer will not work.", sName);
    a_rReport.AddEntry(UnresolvedNoteSeverity, sText, 0, a_pObject);
}

oIMetaClass* oCEntityCpntTimerSettings::GetCpntMetaClass() const { return oCEntityCpntTimer::GetStaticMetaClass(); }

oIEntityCpnt* oCEntityCpntTimerSettings::CreateCpnt() const { return new oCEntityCpntTimer(this); }

void oCEntityCpntTimerSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCEntityCpntValuePicker* p : {&m_oRandomRange, &m_oLoopCount, &m_oPaused, &m_oDuration})
        p->ResolveRefs();
}

void oCEntityCpntTimerSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCEntityCpntValuePicker* p : {&m_oRandomRange, &m_oLoopCount, &m_oPaused, &m_oDuration})
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntTimer::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case ProgressOutputId:
        return &m_oProgressOutput;
    case RemainingOutputId:
        return &m_oRemainingOutput;
    case TickCountOutputId:
        return &m_oTickCountOutput;
    case TextOutputId:
        return &m_oTextOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntTimer::_ResolveLinks()
{
    const oCEntityCpntTimerSettings& rSettings = Settings();
    // The targets are kept as plain pointers until _UnresolveLinks nulls them. The values are
    // bound, not copied, so pause, duration and range can change during a run.
    m_pTickCpnt = rSettings.m_oTickCpnt.Resolve(m_pEntity);
    m_pEndCpnt = rSettings.m_oEndCpnt.Resolve(m_pEntity);
    m_pEndDeactivateCpnt = rSettings.m_oEndDeactivateCpnt.Resolve(m_pEntity);
    m_oPaused.Bind(m_pEntity, rSettings.m_oPaused);
    m_oDuration.Bind(m_pEntity, rSettings.m_oDuration);
    m_oRandomRange.Bind(m_pEntity, rSettings.m_oRandomRange);
    m_oLoopCount.Bind(m_pEntity, rSettings.m_oLoopCount);
}

void oCEntityCpntTimer::_UnresolveLinks()
{
    m_pTickCpnt = m_pEndCpnt = m_pEndDeactivateCpnt = nullptr;
    m_oPaused.Unbind();
    m_oDuration.Unbind();
    m_oRandomRange.Unbind();
    m_oLoopCount.Unbind();
}

float oCEntityCpntTimer::DrawPeriod() const
{
    const float fDuration = m_oDuration.GetFloat();
    const float fRange = m_oRandomRange.GetFloat();
    // The negated test also sends a range that is not a number to the plain duration.
    if (!(fRange > 0.0f))
        return fDuration;
    // With a duration of 3 and a range of 1, a draw of 250 gives 3 + 0.25 x 2 - 1 = 2.5. The draw
    // ends at 999, so the largest result is about 3.998.
    const float fDraw = float(oRand() % 1000);
    return fDuration + (fDraw * 0.001f) * (2.0f * fRange) - fRange;
}

void oCEntityCpntTimer::_OnActivate()
{
    m_fPeriod = DrawPeriod();
    m_fRemaining = m_fPeriod;
    // Read once here, so a later change of this input counts from the next activation on. A
    // negative count turns into a huge one: -1 means 4294967295 ticks.
    m_uLoopCount = std::uint32_t(m_oLoopCount.GetInt());
    m_iTickCount = 0;
    // Receivers and the components asked to switch may destroy this one
    // (its entity despawned by a spawner they switch off): each call out
    // ends the hook when it did.
    if (!m_oProgressOutput.PublishFloat(0.0f) || !m_oTickCountOutput.PublishInt(0) || !PublishText())
        return;
    // The phase is joined before the empty period is handled, so that a deactivation requested
    // below finds the registration in place to undo.
    if (Settings().m_bUnscaledTime)
        _RegisterUnscaledUpdate(UnscaledPriority);
    else
        _RegisterPreUpdate(PrePriority);
    if (m_fPeriod <= 0.0f)
    {
        // Taken while the timer still exists, since m_pEndCpnt and the other members may be read
        // only if it survived. The loop count plays no part here: an endless timer ends too.
        const oCLifeGuard oAlive(GetLife());
        oRequestEntityCpntActivate(m_pTickCpnt);
        if (!oAlive.IsAlive())
            return;
        oRequestEntityCpntActivate(m_pEndCpnt);
        if (!oAlive.IsAlive())
            return;
        oRequestEntityCpntDeactivate(m_pEndDeactivateCpnt);
        if (!oAlive.IsAlive())
            return;
        RequestDeactivate();
    }
}

void oCEntityCpntTimer::_OnDeactivate()
{
    _UnregisterPreUpdate();
    _UnregisterUnscaledUpdate();
}

float oCEntityCpntTimer::PhaseDelta(const oSTime& a_rTime) const
{
    return Settings().m_bIgnoreEntityTimeScale ? GetTime().m_fDelta : a_rTime.m_fDelta;
}

void oCEntityCpntTimer::OnPreUpdate(const oSTime& a_rTime) { Tick(PhaseDelta(a_rTime)); }

void oCEntityCpntTimer::OnUnscaledUpdate(const oSTime& a_rTime) { Tick(PhaseDelta(a_rTime)); }

void oCEntityCpntTimer::Tick(float a_fDelta)
{
    // A paused update returns before publishing as well; the time left stays in m_fRemaining.
    if (m_oPaused.GetBool())
        return;
    m_fRemaining -= a_fDelta;
    if (m_fRemaining <= 0.0f)
    {
        const oCLifeGuard oAlive(GetLife());
        // The period is added, not assigned: with 0.01 left, a step of 0.05 and a new period of 3,
        // 2.96 remains. After an overshoot longer than the new period, the next update ticks
        // again.
        m_fPeriod = DrawPeriod();
        m_fRemaining += m_fPeriod;
        oRequestEntityCpntActivate(m_pTickCpnt);
        if (!oAlive.IsAlive())
            return;
        // With a loop count of 0 the tick count is neither raised nor published, so the 0 sent on
        // activation is the last one.
        if (m_uLoopCount != 0)
        {
            ++m_iTickCount;
            if (!m_oTickCountOutput.PublishInt(m_iTickCount))
                return;
            if (std::uint32_t(m_iTickCount) >= m_uLoopCount)
            {
                // Drops the period just added, so that the closing PublishFractions sends a
                // remaining fraction of 0 and a progress of 1.
                m_fRemaining = 0.0f;
                RequestDeactivate();
                if (!oAlive.IsAlive())
                    return;
                oRequestEntityCpntActivate(m_pEndCpnt);
                if (!oAlive.IsAlive())
                    return;
                oRequestEntityCpntDeactivate(m_pEndDeactivateCpnt);
                if (!oAlive.IsAlive())
                    return;
            }
        }
    }
    if (PublishFractions())
        (void)PublishText(); // nothing follows
}

bool oCEntityCpntTimer::PublishFractions()
{
    // A period of 0 or less has no fraction: the period counts as over.
    const float fRemaining = m_fPeriod > 0.0f ? m_fRemaining / m_fPeriod : 0.0f;
    // With 0.5 left of a period of 2, this sends 0.25, then 0.75. The && matters: if the first
    // call destroyed the timer, m_oProgressOutput must not be touched.
    return m_oRemainingOutput.PublishFloat(fRemaining) && m_oProgressOutput.PublishFloat(1.0f - fRemaining);
}

bool oCEntityCpntTimer::PublishText()
{
    if (m_oTextOutput.Count() == 0)
        return true;
    oCString sText;
    FormatFloat(sText, oSFloatDisplay::TimeMinutes, m_fRemaining);
    const oCEntityValueUnion oValue{oSStringRef(sText)};
    return m_oTextOutput.Publish(oValue);
}
