/*
 * Loads the settings of an animation with its timeline, and drives a play node from them at run
 * time. Linking copies the settings into the play node and binds three value listeners; a handler
 * then moves either the speed or the time, never both. Activation picks the animation to play.
 * Setting the time goes through SetTime, which keeps the play node and the base class's timeline
 * together.
 */
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"

#include "Kernel/Containers/oEnumSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Engine/Animation/oCAnimatic.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAnimaticSettings, oCEntityCpntAnimaticSettings::ClassId,
                            oIEntityCpntAnimaticNodeSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAnimatic, oCEntityCpntAnimatic::ClassId, oIEntityCpntAnimaticNode,
                            oEMetaRoute::Virtual)

void oCEntityCpntAnimaticSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animatic"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntAnimaticSettings::oCEntityCpntAnimaticSettings()
{
    // These defaults are neutral: factor 1 leaves the speed as set, time 0 is the start, and false
    // picks the main animation.
    m_oSpeedFactor.m_oDefaultValue.SetFloat(1.0f);
    m_oNormalizedTime.m_oDefaultValue.SetFloat(0.0f);
    m_oUseAltAnimation.m_oDefaultValue.SetBool(false);
    SetAnimaticPickerOwners();
}

oCEntityCpntAnimaticSettings::~oCEntityCpntAnimaticSettings() = default;

void oCEntityCpntAnimaticSettings::SetAnimaticPickerOwners()
{
    SetAnimNodePickerOwners();
    m_oSpeedFactor.m_pOwner = this;
    m_oNormalizedTime.m_pOwner = this;
    m_oUseAltAnimation.m_pOwner = this;
}

// Reads or writes the record in a fixed field order. Writing always takes the newest form, as From
// is then true for each version; reading skips the fields that the file's version lacks, and these
// keep their present values. The first failing read ends the call with false, with the earlier
// fields already changed.
bool oCEntityCpntAnimaticSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    const auto From = [&](std::uint32_t a_uVersion) { return bWriting || uVersion >= a_uVersion; };
    if (From(2))
    {
        if (!oIEntityCpntAnimaticNodeSettings::Serialize(s))
            return false;
    }
    else
    {
        if (!oIEntityCpntAnimNodeSettings::Serialize(s) || !s.SerializeObject(&m_oGraphicObject, nullptr))
            return false;
        if (uVersion == 1 &&
            (!s.SerializeObject(&m_oAnimaticPlayer, nullptr) || !s.SerializeFloat(&m_fBlendDuration, nullptr)))
            return false;
    }
    if (!s.SerializeBool(&m_bLoop, nullptr))
        return false;
    // These versions hold a plain flag in place of the mode. It must be read even when false to
    // keep the stream in step, and false leaves the mode as it was. Version 5, for example, reads
    // this flag and then the scale, but no mode.
    if (!bWriting && uVersion >= 4 && uVersion <= 6)
    {
        bool bRootMotion = false;
        if (!s.SerializeBool(&bRootMotion, nullptr))
            return false;
        if (bRootMotion)
            m_eRootMotion = oSRootMotion::TranslationXZRotationY;
    }
    if (From(7) && !oTSerializeBoundedEnum(s, m_eRootMotion, 2))
        return false;
    if (From(5) && !s.SerializeFloat(&m_fRootMotionScale, nullptr))
        return false;
    if (From(2))
    {
        if (!s.SerializeFloat(&m_fSpeed, nullptr) || !m_rAnimation.Serialize(s))
            return false;
    }
    else
    {
        m_pFormerAnimatic = std::make_unique<oCAnimatic>();
        if (!s.SerializeObject(m_pFormerAnimatic.get(), nullptr))
            return false;
        // Copies what the embedded object holds into the present members, so that the runtime
        // needs no case for old files.
        m_oTimeline.CopyFrom(m_pFormerAnimatic->m_oCinematic);
        m_rAnimation = m_pFormerAnimatic->m_rAnimation;
        m_fSpeed = m_pFormerAnimatic->m_fPlaySpeed;
    }
    // Must follow both branches above, since each sets the speed: a version 11 file that stores
    // 0.5 still ends up at 1.
    if (!bWriting && uVersion <= 11)
        m_fSpeed = 1.0f;
    if (From(3) && (!s.SerializeObject(&m_oUseAltAnimation, nullptr) || !m_rAltAnimation.Serialize(s)))
        return false;
    if (From(6) && !s.SerializeObject(&m_oSpeedFactor, nullptr))
        return false;
    if (From(10) && !s.SerializeBool(&m_bTimeFromValue, nullptr))
        return false;
    if (From(11) && !s.SerializeObject(&m_oNormalizedTime, nullptr))
        return false;
    // Set again after reading, so that the pickers point at this object whatever the read did to
    // them.
    SetAnimaticPickerOwners();
    return true;
}

oIMetaClass* oCEntityCpntAnimaticSettings::GetCpntMetaClass() const
{
    return oCEntityCpntAnimatic::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntAnimaticSettings::CreateCpnt() const
{
    return new oCEntityCpntAnimatic(this);
}

// The pickers need their owner before ResolveRefs runs. An animation is resolved only if one is
// named and not yet loaded, so a repeated call does not load it again.
void oCEntityCpntAnimaticSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntAnimaticNodeSettings::SetOwner(a_pOwner);
    SetAnimaticPickerOwners();
    for (oCTResourceRef<oCAnimation>* pRef : {&m_rAnimation, &m_rAltAnimation})
        if (!pRef->IsEmpty() && !pRef->GetResource())
            pRef->Resolve();
    for (oCEntityCpntValuePicker* p : {&m_oSpeedFactor, &m_oNormalizedTime, &m_oUseAltAnimation})
        p->ResolveRefs();
}

// Undoes SetOwner in reverse: the value references and animations are let go first, the base class
// last.
void oCEntityCpntAnimaticSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCEntityCpntValuePicker* p : {&m_oSpeedFactor, &m_oNormalizedTime, &m_oUseAltAnimation})
        p->ReleaseRefs();
    m_rAnimation.ReleaseResource();
    m_rAltAnimation.ReleaseResource();
    oIEntityCpntAnimaticNodeSettings::ClearOwner(a_pOwner);
}

void oCEntityCpntAnimaticSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                       oCGameObject* a_pObject) const
{
    oIEntityCpntAnimaticNodeSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    // The file checks below belong to mode 0 only; other modes get just the base class's notes.
    if (a_uMode != 0)
        return;
    for (const oCTResourceRef<oCAnimation>* pRef : {&m_rAnimation, &m_rAltAnimation})
    {
        oCString sMessage;
        // An unnamed animation is no error. CheckFileExists fills the message that the entry shows
        // when the file is missing.
        if (pRef->IsEmpty() || pRef->CheckFileExists(sMessage))
            continue;
        oCString sName, sText;
        GetFullName(sName, true);
        oFormat(sText, "{} : {}", sName, sMessage);
        a_rReport.AddEntry(MissingAnimationSeverity, sText, 0, a_pObject);
    }
}

// --- runtime -----------------------------------------------------------------

bool oCEntityCpntAnimatic::WillReachEnd(float a_fDelta) const
{
    if (Settings().m_bLoop)
        return false;
    // The time after the step. At speed 2, time 0.9 and delta 0.1 it is 1.1, which reaches the end
    // of a 1 second animation. Backwards at speed -1 from 0.05 it is -0.05, past the start;
    // landing exactly on 0 does not count yet.
    const float fStep = m_oPlay.m_fSpeed * a_fDelta + m_oPlay.GetTime();
    if (m_oPlay.m_fSpeed < 0.0f)
        return fStep < 0.0f;
    return m_oPlay.GetDuration() <= fStep;
}

void oCEntityCpntAnimatic::SetTime(float a_fTime)
{
    m_oPlay.SetTime(a_fTime);
    oIEntityCpntAnimaticNode::SetTime(a_fTime);
}

// Binds the listeners and prepares the play node. The speed factor is bound first because the
// effective speed is computed from its current value, and the play node takes that speed.
void oCEntityCpntAnimatic::_ResolveLinks()
{
    oIEntityCpntAnimaticNode::_ResolveLinks();
    const oCEntityCpntAnimaticSettings& r = Settings();
    m_oSpeedFactorListener.Bind(m_pEntity, r.m_oSpeedFactor);
    m_fEffectiveSpeed = r.m_fSpeed * m_oSpeedFactorListener.GetFloat();
    m_bNodeSetUp = false;
    if (m_pGraphicObject && (m_pGraphicObject->IsAnimated() || m_pGraphicObject->IsRootDriven()))
    {
        m_oPlay.SetAnimation(r.m_rAnimation.GetResource());
        m_oPlay.m_bLoop = r.m_bLoop;
        m_oPlay.m_fSpeed = m_fEffectiveSpeed;
        m_oPlay.m_eRootMotion = r.m_eRootMotion;
        m_oPlay.m_fRootMotionScale = r.m_fRootMotionScale;
        // A skinned object gives the node its skeleton; without one the node runs in direct mode.
        if (const oCSkeleton* pSkeleton = GetSkinnedSkeleton())
            m_oPlay.SetSkeleton(pSkeleton);
        else
            m_oPlay.SetDirectMode(true);
        m_bNodeSetUp = true;
    }
    m_oAltListener.Bind(m_pEntity, r.m_oUseAltAnimation);
    m_oNormalizedTimeListener.Bind(m_pEntity, r.m_oNormalizedTime);
    if (r.m_bTimeFromValue)
    {
        // Speed 0 stops the node from advancing by itself, so that only the value moves it. The
        // speed handler is left out in this mode because it would overwrite that 0. The effective
        // speed keeps its product, and IsReversed still follows it.
        m_oPlay.m_fSpeed = 0.0f;
        m_oNormalizedTimeListener.SetHandler(this, &OnNormalizedTimeChanged);
    }
    else
        m_oSpeedFactorListener.SetHandler(this, &OnSpeedFactorChanged);
}

void oCEntityCpntAnimatic::_UnresolveLinks()
{
    // At most one handler was set, but clearing all three spares a test of the mode. The handlers
    // hold a pointer to this component, so they must go with the links.
    for (oCEntityCpntValueListener* p : {&m_oAltListener, &m_oSpeedFactorListener, &m_oNormalizedTimeListener})
    {
        p->ClearHandler();
        p->Unbind();
    }
    oIEntityCpntAnimaticNode::_UnresolveLinks();
}

void oCEntityCpntAnimatic::OnSpeedFactorChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    auto* p = static_cast<oCEntityCpntAnimatic*>(a_pThis);
    p->m_fEffectiveSpeed = p->Settings().m_fSpeed * a_rValue.AsFloat();
    p->m_oPlay.m_fSpeed = p->m_fEffectiveSpeed;
}

void oCEntityCpntAnimatic::OnNormalizedTimeChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    auto* p = static_cast<oCEntityCpntAnimatic*>(a_pThis);
    // The value is a fraction of the animation's length: 0.25 on a 4 second animation sets 1
    // second. It is not clamped here, and without an animation the change is ignored.
    if (const oCAnimation* pAnimation = p->m_oPlay.GetAnimation())
        p->SetTime(a_rValue.AsFloat() * pAnimation->GetDuration());
}

// The choice is read once here, as its listener has no handler: a change during play waits for the
// next activation. The animation is set before the base class activates, and only if it differs
// from the one in the node.
void oCEntityCpntAnimatic::_OnActivate()
{
    const oCEntityCpntAnimaticSettings& r = Settings();
    const oCAnimation* pChosen =
        m_oAltListener.GetBool() ? r.m_rAltAnimation.GetResource() : r.m_rAnimation.GetResource();
    if (pChosen != m_oPlay.GetAnimation())
        m_oPlay.SetAnimation(pChosen);
    oIEntityCpntAnimaticNode::_OnActivate();
    // Root motion is measured from the time the node has once the base class has activated, hence
    // the order.
    if (r.m_eRootMotion != oSRootMotion::None)
        m_oPlay.m_fRootMotionRefTime = m_oPlay.GetTime();
}
