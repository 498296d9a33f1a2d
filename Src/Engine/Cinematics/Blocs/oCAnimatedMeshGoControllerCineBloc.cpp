/*
 * Holds an animated mesh at a clip time worked out from the cinematic's local time, through a
 * claim that the mesh itself records. Start links the target, may move it to the start object and
 * then claims it; Update plays only while the mesh still names this bloc; Stop gives the claim
 * back before it restores the saved placement. The claim is a raw pointer paired with a life
 * guard, and it is read through GetControlledMesh alone. Transform listeners may destroy the mesh
 * or the bloc, so Start and Stop test their guards after a notification before going on.
 */
#include "Engine/Cinematics/Blocs/oCAnimatedMeshGoControllerCineBloc.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTGoPtrMetaClass.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The pointer type of animated meshes.
template class oCTGoPtrImpl<oCAnimatedMeshGo>;
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCAnimatedMeshGo>)

oMETA_CLASS_DEFINE_CONCRETE(oCAnimatedMeshGoControllerCineBloc, oCAnimatedMeshGoControllerCineBloc::ClassId,
                            oIDurationCineBloc, oEMetaRoute::Virtual)

void oCAnimatedMeshGoControllerCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCAnimatedMeshGoControllerCineBloc;
    a_pClass->SetLabel(oSStringRef("Animated mesh controller"));
    // Serialize decides by the minor version which fields a stream holds, so a newly stored field
    // needs a higher VersionMinor and a From step of its own.
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCTGoPtrImpl<oCAnimatedMeshGo>, C>(0x19D4CE7, oSStringRef("m_pTarget"),
                                                            oMETA_OFFSETOF(C, m_pTarget));
    oCreateMetaAttribute<oCTGoPtrImpl<oCGameObject>, C>(0x19D4CE8, oSStringRef("m_pStartTransform"),
                                                        oMETA_OFFSETOF(C, m_pStartTransform));
    oCreateMetaAttribute<bool, C>(0x19D4CEC, oSStringRef("m_bApplyStartRotation"),
                                  oMETA_OFFSETOF(C, m_bApplyStartRotation));
    oCreateMetaAttribute<bool, C>(0x19D4CED, oSStringRef("m_bRestoreTransform"),
                                  oMETA_OFFSETOF(C, m_bRestoreTransform));
    // The editor's way to the animation: a new reference is resolved at once.
    oCreateMetaProperty<C>(0x1391F4F, oSStringRef("UiGetAnimRef/UiSetAnimRef"), &C::UiGetAnimRef, &C::UiSetAnimRef)
        ->SetLabel("Animation");
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(0x19D4CE9, oSStringRef("m_fAnimSpeed"),
                                                     oMETA_OFFSETOF(C, m_fAnimSpeed)),
                      oSUnit::Find(oSStringRef("Ratio"), oSStringRef("x")));
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(0x19D4CEA, oSStringRef("m_fStartTime"),
                                                     oMETA_OFFSETOF(C, m_fStartTime)),
                      oSUnit::Find(oSStringRef("Duration"), oSStringRef("s")));
    oCreateMetaAttribute<bool, C>(0x19D4CEB, oSStringRef("m_bLoop"), oMETA_OFFSETOF(C, m_bLoop));
}

oCAnimatedMeshGoControllerCineBloc::oCAnimatedMeshGoControllerCineBloc()
    : oIDurationCineBloc(1.0f), m_pTarget(this), m_pStartTransform(this)
{
}

// The two pointers are built for this bloc and take only the path from the other one. The claimed
// mesh, its guard and the life anchor are not copied but start at their defaults, so
// GetControlledMesh answers null until the copy makes a claim itself.
oCAnimatedMeshGoControllerCineBloc::oCAnimatedMeshGoControllerCineBloc(const oCAnimatedMeshGoControllerCineBloc& a_rOther)
    : oIDurationCineBloc(a_rOther), m_pTarget(this), m_pStartTransform(this), m_rAnimation(a_rOther.m_rAnimation),
      m_fStartTime(a_rOther.m_fStartTime), m_fAnimSpeed(a_rOther.m_fAnimSpeed), m_bLoop(a_rOther.m_bLoop),
      m_bApplyStartRotation(a_rOther.m_bApplyStartRotation), m_bRestoreTransform(a_rOther.m_bRestoreTransform),
      m_v3SavedPosition(a_rOther.m_v3SavedPosition), m_qSavedRotation(a_rOther.m_qSavedRotation)
{
    // A copy claims nothing: the mesh names the original.
    m_pTarget.SetPath(oSStringRef(a_rOther.m_pTarget.GetPath()));
    m_pStartTransform.SetPath(oSStringRef(a_rOther.m_pStartTransform.GetPath()));
}

oCAnimatedMeshGoControllerCineBloc::~oCAnimatedMeshGoControllerCineBloc()
{
    Release();
}

bool oCAnimatedMeshGoControllerCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oIDurationCineBloc::Serialize(s))
        return false;
    const std::uint32_t v = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // True when the stream holds the fields added in that minor version. Reading a 1.2 file,
    // From(1) and From(2) hold while From(3) and From(4) do not, so the start time and start
    // object are read and the two switches keep the fallbacks set below.
    const auto From = [&](std::uint32_t a_uVersion) { return bWriting || v >= a_uVersion; };
    if (!m_pTarget.Serialize(s) || !m_rAnimation.Serialize(s))
        return false;
    // Plain values go through locals and reach the members only after the last check. The locals
    // also carry the fallbacks for older files: start time 0, no start rotation, and restoring
    // switched on.
    float fSpeed = m_fAnimSpeed, fStart = bWriting ? m_fStartTime : 0.0f;
    bool bLoop = m_bLoop, bRotation = bWriting && m_bApplyStartRotation, bRestore = !bWriting || m_bRestoreTransform;
    if (!s.SerializeFloat(&fSpeed, nullptr) || !s.SerializeBool(&bLoop, nullptr))
        return false;
    if (From(1) && !s.SerializeFloat(&fStart, nullptr))
        return false;
    if (From(2) && !m_pStartTransform.Serialize(s))
        return false;
    if (From(3) && !s.SerializeBool(&bRotation, nullptr))
        return false;
    if (From(4) && !s.SerializeBool(&bRestore, nullptr))
        return false;
    if (bWriting)
        return true;
    // The base has already read the duration into its member. A NaN or an infinity in one of these
    // three would spread into the clip time or the gizmo's range, so the read is refused.
    if (!std::isfinite(fSpeed) || !std::isfinite(fStart) || !std::isfinite(m_fDuration))
        return false;
    m_fAnimSpeed = fSpeed;
    m_bLoop = bLoop;
    m_fStartTime = fStart;
    m_bApplyStartRotation = bRotation;
    m_bRestoreTransform = bRestore;
    return true;
}

void oCAnimatedMeshGoControllerCineBloc::AppendLabel(oCTString<char>& a_rsOut) const
{
    a_rsOut.Append(oSStringRef(m_pTarget.GetPath()));
    a_rsOut.Append(oSStringRef(" : "));
    const char* pszPath = m_rAnimation.GetPath().GetText();
    // Only the part after the last backslash is shown, so "a\b\walk" gives "walk". A path without
    // a backslash is shown whole and a null text adds nothing.
    const char* pszSlash = pszPath != nullptr ? std::strrchr(pszPath, '\\') : nullptr;
    a_rsOut.Append(oSStringRef(pszSlash != nullptr ? pszSlash + 1 : (pszPath != nullptr ? pszPath : "")));
}

void oCAnimatedMeshGoControllerCineBloc::UiSetAnimRef(const oCResourceRef& a_rRef)
{
    // The old resource is released while the member still refers to it; after the assignment the
    // reference would be the new one. An empty new reference is allowed and makes Start return
    // before it moves or claims a mesh.
    m_rAnimation.ReleaseResource();
    m_rAnimation = a_rRef;
    if (!m_rAnimation.IsEmpty())
        m_rAnimation.Resolve();
}

oCAnimatedMeshGo* oCAnimatedMeshGoControllerCineBloc::GetControlledMesh() const
{
    // The guard is asked before the raw pointer is handed out, so a mesh destroyed since the claim
    // gives null and not a dangling pointer.
    return m_oMeshAlive.has_value() && m_oMeshAlive->IsAlive() ? m_pControlledMesh : nullptr;
}

void oCAnimatedMeshGoControllerCineBloc::Claim(oCAnimatedMeshGo* a_pMesh)
{
    // The previous claim goes first, even for a null mesh, so Claim(nullptr) does the same as
    // Release.
    Release();
    if (a_pMesh == nullptr)
        return;
    m_pControlledMesh = a_pMesh;
    m_oMeshAlive.emplace(a_pMesh->GetLife());
    // This replaces whatever controller the mesh had. The bloc that held it is not told: it finds
    // out in Update, when the mesh no longer names it.
    a_pMesh->SetCurrentController(this);
}

void oCAnimatedMeshGoControllerCineBloc::Release()
{
    // A mesh that another bloc has claimed meanwhile keeps that claim. Without the comparison, a
    // bloc that ends late would clear the controller of the one now playing. A second call finds
    // no mesh and changes nothing.
    if (oCAnimatedMeshGo* pMesh = GetControlledMesh(); pMesh != nullptr && pMesh->GetCurrentController() == this)
        pMesh->SetCurrentController(nullptr);
    m_pControlledMesh = nullptr;
    m_oMeshAlive.reset();
}

void oCAnimatedMeshGoControllerCineBloc::Register()
{
    oICineBloc::Register();
    if (!m_rAnimation.IsEmpty())
        m_rAnimation.Resolve();
}

void oCAnimatedMeshGoControllerCineBloc::OnPostGameRegister()
{
    m_pStartTransform.Resolve();
    // A false answer leaves the present claim as it is. If the pointer changed to no mesh at all,
    // Claim receives null and only gives the old one back.
    if (!m_pTarget.Resolve())
        return;
    // The target changed: the old mesh no longer names this bloc.
    Claim(m_pTarget.Get());
}

void oCAnimatedMeshGoControllerCineBloc::Unregister()
{
    Release();
    m_rAnimation.ReleaseResource();
    oICineBloc::Unregister();
}

void oCAnimatedMeshGoControllerCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    if (m_rAnimation.IsEmpty())
        return;
    m_rAnimation.Resolve();
    const char* pszCategory = m_rAnimation.GetCategory().GetText();
    // An animation whose category is the default archive's name is not played from here: the start
    // ends before the target is linked, moved or claimed.
    if (pszCategory != nullptr && std::strcmp(pszCategory, oSArchiveManager::DefaultArchiveName) == 0)
        return;
    m_pTarget.Link(oEGoPtrLinkReason::Link);
    oCAnimatedMeshGo* pMesh = m_pTarget.Get();
    if (pMesh == nullptr)
        return;
    if (const oCGameObject* pStart = m_pStartTransform.Link(oEGoPtrLinkReason::Link))
    {
        if (m_bRestoreTransform)
        {
            // Saved before the move below; afterwards the mesh would report the start object's
            // placement and Stop would have nothing to go back to.
            m_v3SavedPosition = pMesh->GetWorldPosition();
            m_qSavedRotation = pMesh->GetWorldRotation();
        }
        // Both values are copied before the first notification, because a listener could move or
        // destroy the start object before the rotation is used.
        const oCVec3 v3Position = pStart->GetWorldPosition();
        const oCQuaternion qRotation = pStart->GetWorldRotation();
        // A listener may also take this bloc out of its cinematic or destroy
        // it (or the cinematic with its blocs): nothing of it is read then.
        const oCLifeGuard oPlace(GetPlaceLife());
        pMesh->SetWorldPosition(v3Position);
        // The order of the tests matters. The mesh's own answer comes first, then the bloc's
        // guard, and only then is m_pTarget read, since it is a member of a bloc that may be gone.
        if (!pMesh->NotifyTransformListeners(oCGameObject::PositionChanged) || !oPlace.IsAlive() ||
            m_pTarget.Get() != pMesh)
            return; // a listener destroyed the mesh, took it away or ended this bloc
        if (m_bApplyStartRotation)
        {
            pMesh->SetWorldRotation(qRotation);
            if (!pMesh->NotifyTransformListeners(oCGameObject::RotationChanged) || !oPlace.IsAlive() ||
                m_pTarget.Get() != pMesh)
                return;
        }
    }
    // Claimed last, when the mesh already stands in its place, so the early returns above make no
    // new claim.
    Claim(pMesh);
}

void oCAnimatedMeshGoControllerCineBloc::Update(const oSCineBlocTime& a_rTime)
{
    oCAnimatedMeshGo* pMesh = GetControlledMesh();
    // The mesh must be alive and must still name this bloc, or two blocs would set its clip in
    // turn. With a speed of 2, a start time of 0.5 and a local time of 3, the mesh is held at clip
    // time 6.5.
    if (pMesh != nullptr && pMesh->GetCurrentController() == this)
        pMesh->PlayAnimationAtTime(m_rAnimation.GetResource(), GetAnimationTime(a_rTime.m_fLocalTime), m_bLoop);
}

void oCAnimatedMeshGoControllerCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    // The mesh this bloc claimed, when it is still there (another bloc may
    // have taken the claim: the placement is put back all the same).
    oCAnimatedMeshGo* pMesh = GetControlledMesh();
    // A guard of its own is needed here because Release drops m_oMeshAlive, while the pointer is
    // still used after it.
    std::optional<oCLifeGuard> oAlive;
    if (pMesh != nullptr)
        oAlive.emplace(pMesh->GetLife());
    // The claim ends before the mesh is moved, so the listeners called below no longer find this
    // bloc as its controller.
    Release();
    // Start saves a placement only when it has a start object and restoring is on, so the same two
    // conditions are asked for here.
    if (pMesh != nullptr && m_pStartTransform.GetTarget() != nullptr && m_bRestoreTransform)
    {
        // The mesh's listeners may also destroy this bloc: nothing of it is
        // touched then (a bloc only taken out of its cinematic still stops).
        const oCLifeGuard oSelf(m_oLife);
        pMesh->SetWorldPosition(m_v3SavedPosition);
        // The guard is asked as well as the mesh's own answer. When the mesh has gone only the
        // rotation is skipped; the bloc still unlinks and stops below.
        const bool bMeshStays = pMesh->NotifyTransformListeners(oCGameObject::PositionChanged) && oAlive->IsAlive();
        if (!oSelf.IsAlive())
            return;
        if (bMeshStays)
        {
            pMesh->SetWorldRotation(m_qSavedRotation);
            // Nothing of the mesh follows; the bloc's own stop does.
            (void)pMesh->NotifyTransformListeners(oCGameObject::RotationChanged);
            if (!oSelf.IsAlive())
                return;
        }
    }
    // Reached without a controlled mesh as well, so a bloc that never claimed one still unlinks
    // its pointers and runs the base's stop.
    m_pStartTransform.Unlink();
    m_pTarget.Unlink();
    oICineBloc::Stop(a_rTime);
}

void oCAnimatedMeshGoControllerCineBloc::BuildGizmoPath(const oCAnimatedMeshGo& a_rTarget,
                                                        oCTVector<oCVec3>& a_rvPoints) const
{
    const oCAnimation* pAnimation = m_rAnimation.GetResource();
    // Points are appended to what the caller passes, and a refusal here adds none. A speed of zero
    // is turned away because the point count below divides by it.
    if (pAnimation == nullptr || pAnimation->GetTrackCount() == 0 || m_fAnimSpeed == 0.0f)
        return;
    const float fRange = m_fAnimSpeed * m_fDuration - m_fStartTime;
    if (!(fRange > 0.0f) || !std::isfinite(fRange))
        return;
    // 10 + 2 (duration / speed - start time) points, cut to a count worth
    // drawing: a negative or huge value is no count.
    const float fExtra = 2.0f * (m_fDuration / m_fAnimSpeed - m_fStartTime);
    // With a duration of 5, a speed of 2 and a start time of 1, fExtra is 3 and 13 points are
    // sampled. The cut is made in float before the cast, since converting a float that does not
    // fit the integer is undefined.
    const std::uint32_t uCount =
        10u + (fExtra > 0.0f ? std::uint32_t(std::min(fExtra, float(MaxGizmoPoints - 10u))) : 0u);
    oCMatrix4 m4Placement;
    m4Placement.SetRotationTranslation(a_rTarget.GetPosition(), a_rTarget.GetRotation());
    const oCAnimationTrack& rTrack = pAnimation->m_vTracks[0];
    // The sampled times are kept within the first track's length. A negative or NaN length counts
    // as 0, because std::clamp needs its lower bound not to exceed the upper one.
    const float fLast = rTrack.GetDuration() > 0.0f ? rTrack.GetDuration() : 0.0f;
    oSBoneTransform oKey;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const float t = std::clamp(float(i) / float(uCount) * fRange + m_fStartTime, 0.0f, fLast);
        if (!rTrack.Sample(t, oKey, true))
            return;
        const oCVec3 v3Point = m4Placement.TransformPoint(oKey.m_v3Translation);
        // A point equal to the last one is dropped, so the samples clamped to the end of the clip
        // do not pile up copies of one position.
        if (a_rvPoints.IsEmpty() || !(a_rvPoints[a_rvPoints.Count() - 1].m_fX == v3Point.m_fX &&
                                      a_rvPoints[a_rvPoints.Count() - 1].m_fY == v3Point.m_fY &&
                                      a_rvPoints[a_rvPoints.Count() - 1].m_fZ == v3Point.m_fZ))
            a_rvPoints.Add(v3Point);
    }
}

void oCAnimatedMeshGoControllerCineBloc::DrawGizmo(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext&, float)
{
    if (m_rAnimation.GetResource() == nullptr || m_fAnimSpeed == 0.0f)
        return;
    // Stop unlinks the target, so outside a run the gizmo has to link it itself before it can read
    // the mesh.
    m_pTarget.Link(oEGoPtrLinkReason::Link);
    const oCAnimatedMeshGo* pTarget = m_pTarget.Get();
    if (pTarget == nullptr)
        return;
    oCTVector<oCVec3> vv3Path;
    BuildGizmoPath(*pTarget, vv3Path);
    // When BuildGizmoPath refuses, the path is empty and the strip is drawn with a count of 0.
    a_rDrawer.DrawLineStrip(vv3Path.Data(), vv3Path.Count(), oCColor(1.0f, 0.0f, 1.0f, 1.0f), 1.0f);
}
