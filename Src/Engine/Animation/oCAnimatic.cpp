/*
 * Holds a clip reference together with the timeline that accompanies it, and manages their
 * loading, copying and storage. Activate registers the timeline's blocs and resolves the clip;
 * Deactivate undoes both, stopping the timeline before its blocs are unregistered. Bloc code run
 * by these calls can destroy the animatic, so results are taken from a local life guard or a
 * return value and no member is touched after a failure. Serialize picks the stored fields by
 * minor version.
 */
#include "Engine/Animation/oCAnimatic.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Animation/oCEventTrack.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimatic, oCAnimatic::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCAnimatic::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCAnimatic;
    a_pClass->SetLabel(oSStringRef("Animatic"));
    a_pClass->SetVersion(1, VersionMinor);
    auto* pSpeed =
        oCreateMetaAttribute<float, C>(PlaySpeedMemberId, "m_fPlaySpeed", oMETA_OFFSETOF(C, m_fPlaySpeed));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pSpeed, 0.01f);
    oSetMetaFieldUnit(pSpeed, oSUnit::Find(oSStringRef("Ratio"), oSStringRef("x")));
    oCreateMetaAttribute<bool, C>(RevertAnimationMemberId, "m_bRevertAnimation",
                                  oMETA_OFFSETOF(C, m_bRevertAnimation));
    oCreateMetaAttribute<oCCinematic, C>(CinematicMemberId, "m_oCinematic", oMETA_OFFSETOF(C, m_oCinematic));
}

oCAnimatic::oCAnimatic() = default;

oCAnimatic::oCAnimatic(oSStringRef a_Folder, oSStringRef a_Path) { m_rAnimation.Set(a_Folder, a_Path); }

oCAnimatic::oCAnimatic(const oCAnimatic& a_rOther) : oISerializable(a_rOther) { CopyAnimaticFrom(a_rOther); }

oCAnimatic& oCAnimatic::operator=(const oCAnimatic& a_rOther)
{
    if (this != &a_rOther)
        CopyAnimaticFrom(a_rOther);
    return *this;
}

oCAnimatic::~oCAnimatic()
{
    // The timeline deletes its blocs without stopping them.
    if (m_oCinematic.GetPlayer().IsPlaying() && !m_oCinematic.GetPlayer().Reset())
        return;
    if (m_oCinematic.IsRegistered())
        m_oCinematic.UnregisterAll();
}

void oCAnimatic::CopyAnimaticFrom(const oCAnimatic& a_rOther)
{
    // The reference alone: the held clip stays with the source.
    m_rAnimation = static_cast<const oCResourceRef&>(a_rOther.m_rAnimation);
    // The timeline has its own copy routine because its blocs are cloned, so the two animatics
    // share none.
    m_oCinematic.CopyFrom(a_rOther.m_oCinematic);
    m_fPlaySpeed = a_rOther.m_fPlaySpeed;
    m_bRevertAnimation = a_rOther.m_bRevertAnimation;
}

bool oCAnimatic::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // The version decides which fields follow. A 1.2 file gives reference, event track and
    // timeline, while speed and reverse flag keep the values the object had; a 1.5 file gives
    // reference, timeline, speed and flag.
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!m_rAnimation.Serialize(s))
        return false;
    // Files up to 1.4 hold an event track: read and kept aside (see
    // m_pFormerTrack). Destroyed here, it would free keys the loader reads
    // after this record.
    if (!bWriting)
        m_pFormerTrack.reset();
    if (!bWriting && uVersion <= 4)
    {
        m_pFormerTrack = std::make_unique<oCEventTrack>();
        if (!s.SerializeObject(m_pFormerTrack.get(), nullptr))
            return false;
    }
    if ((bWriting || uVersion >= 1) && !s.SerializeObject(&m_oCinematic, nullptr))
        return false;
    // Read into a local, so a failed or non-finite read leaves the member unchanged; for files
    // before 1.3 the local simply carries the present speed through.
    float fPlaySpeed = m_fPlaySpeed;
    if ((bWriting || uVersion >= 3) && !s.SerializeFloat(&fPlaySpeed, nullptr))
        return false;
    // The speed scales the clip's time: NaN and infinities fail the read.
    if (!bWriting && !std::isfinite(fPlaySpeed))
        return false;
    m_fPlaySpeed = fPlaySpeed;
    return (!bWriting && uVersion < 4) || s.SerializeBool(&m_bRevertAnimation, nullptr);
}

bool oCAnimatic::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oISerializable::FixupClassName(a_rContext))
        return true;
    if (!a_rContext.m_sStoredName.EqualsCStr("oCAnimRefWithEvents"))
        return false;
    // The old name is accepted just where the reader expects one of these two classes; otherwise
    // the context is left unchanged and false is returned.
    if (!a_rContext.m_sCurrentName.EqualsCStr("oCAnimatic") && !a_rContext.m_sCurrentName.EqualsCStr("oCAlternateAnimatic"))
        return false;
    // The stored version stays: it tells which fields the file holds.
    a_rContext.m_sStoredName.Assign(a_rContext.m_sCurrentName);
    a_rContext.m_uStoredId = a_rContext.m_uCurrentId;
    return true;
}

// Replaces what a_rOut held, whereas AppendName adds to it.
void oCAnimatic::AppendLabel(oCTString<char>& a_rOut) const { a_rOut.Assign(m_rAnimation.GetPath()); }

void oCAnimatic::AppendName(oCTString<char>& a_rOut) const { a_rOut.Append(m_rAnimation.GetPath()); }

bool oCAnimatic::Activate(const std::uint32_t* a_puLoadFlags)
{
    if (!m_oCinematic.IsRegistered())
    {
        // A bloc's registration may destroy the animatic.
        oCLifeGuard oAlive(m_oCinematic.GetLife());
        m_oCinematic.RegisterAll();
        if (!oAlive.IsAlive())
            return false;
    }
    // Tested after the blocs are registered: an animatic without a clip still arms its timeline
    // and returns false, so false does not mean that there is nothing to deactivate.
    if (m_rAnimation.IsEmpty())
        return false;
    // The outcome of the load is not part of the result: after true, GetClip may still be null.
    m_rAnimation.Resolve(a_puLoadFlags);
    return true;
}

bool oCAnimatic::Deactivate()
{
    m_rAnimation.ReleaseResource();
    if (!m_oCinematic.IsRegistered())
        return true;
    // The player is reset while the blocs are still registered. When it reports false, the
    // function leaves without reading a member.
    if (!m_oCinematic.GetPlayer().Reset())
        return false;
    oCLifeGuard oAlive(m_oCinematic.GetLife());
    m_oCinematic.UnregisterAll();
    // The guard is a local, so it can be asked even if unregistering a bloc destroyed this object.
    return oAlive.IsAlive();
}

float oCAnimatic::GetClipDuration() const
{
    const oCAnimation* pClip = GetClip();
    return pClip ? pClip->GetDuration() : 0.0f;
}
