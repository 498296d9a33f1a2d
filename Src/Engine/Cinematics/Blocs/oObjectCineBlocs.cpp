/*
 * Turns, attaches and shows or hides game objects that are named by stored paths. The look-at does
 * its work once, in Start, and links its pointers there. The bone attachment and the show/hide
 * bloc link at Register, resolve at OnPostGameRegister and unlink at Unregister, so their Start,
 * Update and Stop only ask for what is already bound. Objects may go at any time during play, so
 * targets are asked for again, or guarded, after calls that may run other code.
 */
#include "Engine/Cinematics/Blocs/oObjectCineBlocs.h"

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCObjectLookAtCineBloc, oCObjectLookAtCineBloc::ClassId, oICineBloc, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoBoneAttachCineBloc, oCGoBoneAttachCineBloc::ClassId, oIDurationCineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCShowHideCineBloc, oCShowHideCineBloc::ClassId, oIDurationCineBloc, oEMetaRoute::Virtual)

namespace
{
// A path that names no object: empty or ending with ':'.
bool LookAtNamesNothing(const oIGoPtr& a_rPointer)
{
    // A null text counts as empty. "a:b" names an object, while "a:" and "" do not.
    const char* psz = a_rPointer.GetPath().GetText();
    const std::size_t uLength = psz != nullptr ? std::strlen(psz) : 0;
    return uLength == 0 || psz[uLength - 1] == ':';
}

const char* LookAtPathText(const oIGoPtr& a_rPointer)
{
    // Never returns null, so the result can go straight to strcmp; a null path and an empty one
    // compare equal.
    const char* psz = a_rPointer.GetPath().GetText();
    return psz != nullptr ? psz : "";
}

// The light a target is, when it may be switched.
oCBaseLightGo* ShowHideSwitchableLight(oCGameObject* a_pObject)
{
    // A null object gives null, so callers may pass a pointer's target unchecked.
    auto* pLight = dynamic_cast<oCBaseLightGo*>(a_pObject);
    return pLight != nullptr && !pLight->m_bIgnoreCameraActivation ? pLight : nullptr;
}
} // namespace

// --- look-at ------------------------------------------------------------------

void oCObjectLookAtCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCObjectLookAtCineBloc;
    a_pClass->SetLabel(oSStringRef("Look-at cinematic bloc"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCTGoPtrImpl<oCGameObject>, C>(0x19D500A, oSStringRef("m_pTarget"),
                                                        oMETA_OFFSETOF(C, m_pTarget));
    oCreateMetaAttribute<oCTGoPtrImpl<oCGameObject>, C>(0x19D5009, oSStringRef("m_pFrom"),
                                                        oMETA_OFFSETOF(C, m_pFrom));
    oCreateMetaAttribute<oCTGoPtrImpl<oCGameObject>, C>(0x19D5008, oSStringRef("m_pAt"),
                                                        oMETA_OFFSETOF(C, m_pAt));
}

oCObjectLookAtCineBloc::oCObjectLookAtCineBloc() : m_pTarget(this), m_pFrom(this), m_pAt(this) {}

oCObjectLookAtCineBloc::oCObjectLookAtCineBloc(const oCObjectLookAtCineBloc& a_rOther)
    : oIInstantCineBloc(a_rOther), m_pTarget(this), m_pFrom(this), m_pAt(this)
{
    // The pointers are built with this bloc as their owner, so only their paths are taken over,
    // not what the other bloc's pointers are linked to.
    m_pTarget.SetPath(oSStringRef(a_rOther.m_pTarget.GetPath()));
    m_pFrom.SetPath(oSStringRef(a_rOther.m_pFrom.GetPath()));
    m_pAt.SetPath(oSStringRef(a_rOther.m_pAt.GetPath()));
}

bool oCObjectLookAtCineBloc::Serialize(oISerializer& a_rSerializer)
{
    // The order of the calls is the stored order: target, from, at. Reordering them would misread
    // existing data. The first failure ends the chain, and what was read before it stays in the
    // members.
    return oICineBloc::Serialize(a_rSerializer) && m_pTarget.Serialize(a_rSerializer) &&
           m_pFrom.Serialize(a_rSerializer) && m_pAt.Serialize(a_rSerializer);
}

oCQuaternion oCObjectLookAtCineBloc::LookRotation(const oCVec3& a_rv3From, const oCVec3& a_rv3At)
{
    // From (1, 0, 0) to (1, 0, 5) gives (0, 0, 5), which normalizes to (0, 0, 1). The rotation is
    // then built from that direction with y as up.
    oCVec3 v3Forward = a_rv3At - a_rv3From;
    // Looking at its own place, the target faces along x.
    if (!v3Forward.Normalize())
        v3Forward = oCVec3(1.0f, 0.0f, 0.0f);
    oCQuaternion q;
    q.SetFromDirectionAndUp(v3Forward, oCVec3(0.0f, 1.0f, 0.0f));
    return q;
}

void oCObjectLookAtCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    oCGameObject* pTarget = m_pTarget.Link(oEGoPtrLinkReason::Link);
    const oCGameObject* pFrom = m_pFrom.Link(oEGoPtrLinkReason::Link);
    const oCGameObject* pAt = m_pAt.Link(oEGoPtrLinkReason::Link);
    // Asked again after the other two links, so that the object used is the one the pointer holds
    // now.
    pTarget = m_pTarget.GetTarget();
    // Target and At are required, and without either nothing turns. From is optional.
    if (pTarget == nullptr || pAt == nullptr)
        return;
    // Without a From, the target looks from its own place. With one, the target takes the
    // direction from From to At, wherever the target itself stands.
    const oCVec3 v3From = (pFrom != nullptr ? pFrom : pTarget)->GetWorldPosition();
    // The target's own setter may call out (an entity spawner turns its
    // entity, whose listeners run) and destroy it.
    const oCLifeGuard oTargetAlive(pTarget->GetObjectLife());
    pTarget->SetWorldRotation(LookRotation(v3From, pAt->GetWorldPosition()));
    if (oTargetAlive.IsAlive())
        (void)pTarget->NotifyTransformListeners(oCGameObject::RotationChanged); // the last thing done
}

void oCObjectLookAtCineBloc::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut.Append(m_pTarget.GetPath());
}

void oCObjectLookAtCineBloc::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pGame)
{
    // The whole check belongs to level 0; other levels report nothing.
    if (a_uLevel != 0)
        return;
    m_pTarget.ReportSceneScope(a_rReport, a_pGame);
    m_pFrom.ReportSceneScope(a_rReport, a_pGame);
    m_pAt.ReportSceneScope(a_rReport, a_pGame);
    m_pTarget.ReportNotFound(a_rReport, oSStringRef("Invalid target"), a_pGame);
    m_pFrom.ReportNotFound(a_rReport, oSStringRef("Invalid from"), a_pGame);
    m_pAt.ReportNotFound(a_rReport, oSStringRef("Invalid to"), a_pGame);
    // Stops here because the comparison below falls back to the target's path, which would be
    // meaningless without a target.
    if (LookAtNamesNothing(m_pTarget))
    {
        a_rReport.AddEntry(1, oCString(oSStringRef("No target assigned")), 0, a_pGame);
        return;
    }
    // Mirrors the fallback in Start, where a missing From means the target itself. With target
    // "a:b", an empty From and At "a:b", both ends are the same object and the entry is added.
    const oIGoPtr& rFrom = LookAtNamesNothing(m_pFrom) ? static_cast<const oIGoPtr&>(m_pTarget) : m_pFrom;
    if (std::strcmp(LookAtPathText(rFrom), LookAtPathText(m_pAt)) == 0)
        a_rReport.AddEntry(1, oCString(oSStringRef("At is equal to From, no direction could be determined")), 0,
                           a_pGame);
}

// --- bone attach --------------------------------------------------------------

void oCGoBoneAttachCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoBoneAttachCineBloc;
    a_pClass->SetLabel(oSStringRef("GO bone attach"));
    a_pClass->SetVersion(1, 0);
    // Edited in place: the attachment is bound to its address.
    oCreateMetaAttribute<oCGoBoneAttach, C>(0x726ADB3, oSStringRef("m_oAttach"),
                                            oMETA_OFFSETOF(C, m_oAttach));
}

oCGoBoneAttachCineBloc::oCGoBoneAttachCineBloc() : oIDurationCineBloc(1.0f)
{
    m_oAttach.Init(this);
}

// The attachment is bound to its own bloc, so it is initialized for this one and its settings are
// copied one by one. A setting added to the attachment must be added here too, or copies lose it.
// The running state m_bActive is not taken over.
oCGoBoneAttachCineBloc::oCGoBoneAttachCineBloc(const oCGoBoneAttachCineBloc& a_rOther) : oIDurationCineBloc(a_rOther)
{
    m_oAttach.Init(this);
    m_oAttach.m_oBone.m_pBoneOwner.SetPath(oSStringRef(a_rOther.m_oAttach.m_oBone.m_pBoneOwner.GetPath()));
    m_oAttach.m_oBone.m_sBoneName = a_rOther.m_oAttach.m_oBone.m_sBoneName;
    m_oAttach.m_pAttached.SetPath(oSStringRef(a_rOther.m_oAttach.m_pAttached.GetPath()));
    m_oAttach.m_bApplyX = a_rOther.m_oAttach.m_bApplyX;
    m_oAttach.m_bApplyY = a_rOther.m_oAttach.m_bApplyY;
    m_oAttach.m_bApplyZ = a_rOther.m_oAttach.m_bApplyZ;
    m_oAttach.m_bApplyRotation = a_rOther.m_oAttach.m_bApplyRotation;
    m_oAttach.m_v3AttachOffset = a_rOther.m_oAttach.m_v3AttachOffset;
    m_oAttach.m_qAttachOffset = a_rOther.m_oAttach.m_qAttachOffset;
    m_oAttach.m_v3FollowOffset = a_rOther.m_oAttach.m_v3FollowOffset;
    m_oAttach.m_qFollowOffset = a_rOther.m_oAttach.m_qFollowOffset;
}

bool oCGoBoneAttachCineBloc::Serialize(oISerializer& a_rSerializer)
{
    return oIDurationCineBloc::Serialize(a_rSerializer) && m_oAttach.Serialize(a_rSerializer);
}

void oCGoBoneAttachCineBloc::Register()
{
    oICineBloc::Register();
    m_oAttach.Link();
}

void oCGoBoneAttachCineBloc::OnPostGameRegister()
{
    m_oAttach.Resolve();
}

void oCGoBoneAttachCineBloc::Unregister()
{
    // Cleared before the unlink, so that an Update arriving later applies nothing until the next
    // Start.
    m_bActive = false;
    m_oAttach.Unlink();
    oICineBloc::Unregister();
}

void oCGoBoneAttachCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    // Decides for the whole span: an attachment that is not ready now is not applied later in the
    // span, even if it becomes ready, because Update needs this flag as well.
    m_bActive = m_oAttach.IsReady();
}

void oCGoBoneAttachCineBloc::Update(const oSCineBlocTime&)
{
    // Ready is asked again: the bone or the object may have gone since.
    if (m_bActive && m_oAttach.IsReady())
        m_oAttach.Apply();
}

void oCGoBoneAttachCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    // Only ends the following. The attached object is not moved back and stays where the last
    // Apply left it.
    m_bActive = false;
    oICineBloc::Stop(a_rTime);
}

// --- show/hide ----------------------------------------------------------------

void oCShowHideCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCShowHideCineBloc;
    a_pClass->SetLabel(oSStringRef("Show/hide object"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCTGoPtrImpl<oCGameObject>, C>(0x79D2C47, oSStringRef("m_pGo"),
                                                        oMETA_OFFSETOF(C, m_pGo))
        ->SetLabel(oSStringRef("Target"));
    oCreateMetaAttribute<bool, C>(0x79D298B, oSStringRef("m_bShow"), oMETA_OFFSETOF(C, m_bShow))
        ->SetLabel(oSStringRef("Show during bloc"));
    oCreateMetaAttribute<bool, C>(0x79D2C48, oSStringRef("m_bWarnIfNotFound"),
                                  oMETA_OFFSETOF(C, m_bWarnIfNotFound));
    oCreateMetaAttribute<bool, C>(0x82FCD0E, oSStringRef("m_bForceLightVisibility"),
                                  oMETA_OFFSETOF(C, m_bForceLightVisibility));
}

oCShowHideCineBloc::oCShowHideCineBloc() : oIDurationCineBloc(1.0f), m_pGo(this) {}

oCShowHideCineBloc::oCShowHideCineBloc(const oCShowHideCineBloc& a_rOther)
    : oIDurationCineBloc(a_rOther), m_pGo(this), m_bShow(a_rOther.m_bShow),
      m_bWarnIfNotFound(a_rOther.m_bWarnIfNotFound), m_bForceLightVisibility(a_rOther.m_bForceLightVisibility),
      m_iSavedLight(a_rOther.m_iSavedLight)
{
    m_pGo.SetPath(oSStringRef(a_rOther.m_pGo.GetPath()));
}

bool oCShowHideCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oIDurationCineBloc::Serialize(s) || !m_pGo.Serialize(s))
        return false;
    // When reading, the file's own minor version decides which flags are present; when writing,
    // all of them are stored.
    const std::uint32_t v = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    const auto From = [&](std::uint32_t a_uVersion) { return bWriting || v >= a_uVersion; };
    // The values a flag keeps when the file is too old to hold it: show and warn are true, force
    // is false. A file of minor version 1 reads only the warn flag and takes the other two from
    // here.
    bool bShow = !bWriting || m_bShow, bWarn = !bWriting || m_bWarnIfNotFound,
         bForce = bWriting && m_bForceLightVisibility;
    // The show flag is the newest of the three but is stored first, so the calls must stay in this
    // order and not in that of the versions.
    if (From(4) && !s.SerializeBool(&bShow, nullptr))
        return false;
    if (From(1) && !s.SerializeBool(&bWarn, nullptr))
        return false;
    if (From(2) && !s.SerializeBool(&bForce, nullptr))
        return false;
    // Assigned only after every read succeeded, so a failure among the flags leaves all three
    // members unchanged. When writing, this gives the members their own values back.
    m_bShow = bShow;
    m_bWarnIfNotFound = bWarn;
    m_bForceLightVisibility = bForce;
    return true;
}

void oCShowHideCineBloc::Register()
{
    oICineBloc::Register();
    m_pGo.Link(oEGoPtrLinkReason::Link);
}

void oCShowHideCineBloc::OnPostGameRegister()
{
    m_pGo.Resolve();
}

void oCShowHideCineBloc::Unregister()
{
    m_pGo.Unlink();
    oICineBloc::Unregister();
}

void oCShowHideCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    oCGameObject* pObject = m_pGo.GetTarget();
    if (pObject == nullptr)
        return;
    if (auto* pLight = dynamic_cast<oCBaseLightGo*>(pObject); pLight != nullptr && m_bForceLightVisibility)
    {
        // Kept as 1 or 0, so that it stays distinct from NothingSaved, which tells Stop there is
        // no flag to restore. It has to be read before the light is forced on.
        m_iSavedLight = pLight->m_bCameraEnabled ? 1 : 0;
        if (!pLight->m_bIgnoreCameraActivation)
            pLight->SetCameraEnabled(true);
        // Switching the light may run other code that removes it or makes the pointer name another
        // object; the old address is then not touched again.
        if (m_pGo.GetTarget() != pObject)
            return;
    }
    pObject->SetVisible(m_bShow);
}

void oCShowHideCineBloc::Update(const oSCineBlocTime&)
{
    // Runs each frame because a single switch at Start would not hold against a later one. The
    // light's visibility is left to Start and Stop.
    if (!m_bForceLightVisibility)
        return;
    // A camera that switched the light off meanwhile is overridden.
    if (oCBaseLightGo* pLight = ShowHideSwitchableLight(m_pGo.GetTarget()))
        pLight->SetCameraEnabled(true);
}

void oCShowHideCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    if (oCGameObject* pObject = m_pGo.GetTarget())
    {
        // Sets the opposite of the bloc's own setting, not a remembered state: with m_bShow true
        // the object is hidden at the end, even if it was visible before the start.
        pObject->SetVisible(!m_bShow);
        // The target is compared again because the visibility change may have destroyed it. A
        // light that ignores camera activation is filtered out here, as it was at Start, although
        // its flag was saved.
        if (m_iSavedLight != NothingSaved && m_pGo.GetTarget() == pObject)
            if (oCBaseLightGo* pLight = ShowHideSwitchableLight(pObject))
                pLight->SetCameraEnabled(m_iSavedLight == 1);
    }
    oICineBloc::Stop(a_rTime);
}

void oCShowHideCineBloc::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut.Append(m_pGo.GetPath());
}

void oCShowHideCineBloc::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pGame)
{
    if (a_uLevel != 0)
        return;
    m_pGo.ReportSceneScope(a_rReport, a_pGame);
    m_pGo.ReportNotFound(a_rReport, oSStringRef("Unknown Go in show/hide"), a_pGame);
}
