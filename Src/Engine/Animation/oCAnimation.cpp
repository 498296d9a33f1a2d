/*
 * Implements an animation clip as a named set of keyed tracks with a duration and bounds: it reads
 * and writes the clip, finds tracks by name, joins or copies clips, and samples bones. Clips are
 * shared through one library object, which the path helper at the end queries to hand out counted
 * references. Joining matches tracks with namespaces ignored, while the root lookup needs the
 * exact name. The duration is a field of its own, so code that edits tracks directly has to keep
 * it in step.
 */
#include "Engine/Animation/oCAnimation.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Text/oFormat.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimation, oCAnimation::ClassId, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCAnimation> s_oAnimationLibrary;

// Serves both directions, minimum corner first. A failure at the second corner leaves the first
// already replaced, which is why reading passes a local box.
bool SerializeBox(oISerializer& a_rSerializer, oCBox3& a_rb3)
{
    return oSerializeVec3(a_rSerializer, a_rb3.m_v3Min) && oSerializeVec3(a_rSerializer, a_rb3.m_v3Max);
}
} // namespace

void oCAnimation::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animation"));
    // This minor version is what Serialize gets back from GetClassVersion when reading, so a
    // change to the stored layout needs a higher number here and a matching test there.
    a_pClass->SetVersion(1, VersionMinor);
}

oCTLibrary<oCAnimation>& oCAnimation::GetLibrary()
{
    return s_oAnimationLibrary;
}

bool oCAnimation::Serialize(oISerializer& a_rSerializer)
{
    // Fields carry no keys, so this order must match the reads below exactly. The bounds are
    // written unconditionally.
    if (a_rSerializer.IsWriting())
        return a_rSerializer.SerializeString(&m_sDisplayName, nullptr) &&
               oTSerializeVector(a_rSerializer, m_vTracks, nullptr) &&
               a_rSerializer.SerializeFloat(&m_fDuration, nullptr) && SerializeBox(a_rSerializer, m_b3Bounds);
    // Everything is read into locals, so each early return leaves the members untouched.
    oCString sName;
    oCTVector<oCAnimationTrack> vTracks;
    float fDuration = 0.0f;
    // Starts from the current bounds because a stream with minor version 0 has none; the final
    // assignment then puts the same box back.
    oCBox3 b3Bounds = m_b3Bounds;
    if (!a_rSerializer.SerializeString(&sName, nullptr) || !oTSerializeVector(a_rSerializer, vTracks, nullptr) ||
        !a_rSerializer.SerializeFloat(&fDuration, nullptr))
        return false;
    if (a_rSerializer.GetClassVersion(ClassId).m_uMinor >= 1 && !SerializeBox(a_rSerializer, b3Bounds))
        return false;
    // The duration and the bounds reach playback and culling: NaN and
    // infinities are refused (an empty box, +-FLT_MAX, is finite).
    const oCVec3& v3Min = b3Bounds.m_v3Min;
    const oCVec3& v3Max = b3Bounds.m_v3Max;
    const float afValues[] = {fDuration,    v3Min.m_fX, v3Min.m_fY, v3Min.m_fZ,
                              v3Max.m_fX, v3Max.m_fY, v3Max.m_fZ};
    for (const float f : afValues)
        if (!std::isfinite(f))
            return false;
    m_sDisplayName = std::move(sName);
    m_vTracks = std::move(vTracks);
    m_fDuration = fDuration;
    m_b3Bounds = b3Bounds;
    return true;
}

void oCAnimation::ResetContent()
{
    m_fDuration = 0.0f;
    m_vTracks.Clear();
    oIResource::ResetContent();
}

void oCAnimation::AddMemoryUsage(std::uint64_t& a_ruMainTotal, std::uint64_t& a_ruVideoTotal) const
{
    oIResource::AddMemoryUsage(a_ruMainTotal, a_ruVideoTotal);
    // Counts reserved slots, not used ones, and widens before multiplying so that large tracks
    // can't wrap at 32 bits. A name capacity of 16 with 10 key slots and 12 time slots adds 16 +
    // 280 + 48 + 1 = 345 bytes.
    for (const oCAnimationTrack& rTrack : m_vTracks)
        a_ruMainTotal += std::uint64_t(rTrack.m_sName.GetCapacity()) + 28u * std::uint64_t(rTrack.m_vKeys.Capacity()) +
                         4u * std::uint64_t(rTrack.m_vfTimes.Capacity()) + 1u;
}

void oCAnimation::GetInfo(oCTString<char>& a_rOut) const
{
    a_rOut.Reset();
    oFormat(a_rOut, "{0}Tr x {1}s", m_vTracks.Count(), m_fDuration);
}

oCAnimationTrack& oCAnimation::AddTrack(const oCString& a_rsName)
{
    // Duplicate names are not rejected, but name searches return only the first match. The
    // returned reference points into the vector, so don't keep it while further tracks are added.
    m_vTracks.Add(oCAnimationTrack(a_rsName));
    return m_vTracks[m_vTracks.Count() - 1];
}

std::int32_t oCAnimation::FindTrackIndex(const oCString& a_rsName) const
{
    for (std::uint32_t i = 0; i < m_vTracks.Count(); ++i)
    {
        const oCString& rs = m_vTracks[i].m_sName;
        if (rs.Length() == a_rsName.Length() && std::memcmp(rs.GetText(), a_rsName.GetText(), rs.Length()) == 0)
            return std::int32_t(i);
    }
    return -1;
}

const oCAnimationTrack* oCAnimation::FindTrack(const oCString& a_rsName) const
{
    const std::int32_t i = FindTrackIndex(a_rsName);
    return i < 0 ? nullptr : &m_vTracks[std::uint32_t(i)];
}

std::int32_t oCAnimation::FindTrackIndexIgnoringNamespace(const oCString& a_rsName) const
{
    const char* pWanted = nullptr;
    std::uint32_t uWanted = 0;
    // With namespaces dropped, "a:Hip" matches "b:Hip" and plain "Hip". If several tracks differ
    // only by namespace, the lowest index wins.
    oNameAfterLastColon(a_rsName, pWanted, uWanted);
    for (std::uint32_t i = 0; i < m_vTracks.Count(); ++i)
    {
        const char* p = nullptr;
        std::uint32_t u = 0;
        oNameAfterLastColon(m_vTracks[i].m_sName, p, u);
        if (u == uWanted && std::memcmp(p, pWanted, u) == 0)
            return std::int32_t(i);
    }
    return -1;
}

const oCAnimationTrack* oCAnimation::FindTrackIgnoringNamespace(const oCString& a_rsName) const
{
    const std::int32_t i = FindTrackIndexIgnoringNamespace(a_rsName);
    return i < 0 ? nullptr : &m_vTracks[std::uint32_t(i)];
}

void oCAnimation::SetTracksFormat(std::uint32_t a_uFormat)
{
    for (oCAnimationTrack& rTrack : m_vTracks)
        rTrack.m_eFormat = a_uFormat;
}

void oCAnimation::Append(const oCAnimation& a_rOther)
{
    // Appending a clip to itself reads what it writes: work from a copy.
    if (&a_rOther == this)
    {
        // The copy has another address, so the nested call takes the normal path. The display name
        // is left out because appending doesn't read it.
        oCAnimation oCopy;
        oCopy.m_vTracks = m_vTracks;
        oCopy.m_fDuration = m_fDuration;
        oCopy.m_b3Bounds = m_b3Bounds;
        Append(oCopy);
        return;
    }
    // The old duration is saved before it grows, since it is the offset for the keys. Appending a
    // 1.5 s clip to a 2 s one gives 3.5 s, and a key at 0.5 lands at 2.5.
    const float fOld = m_fDuration;
    m_fDuration = fOld + a_rOther.m_fDuration;
    oCBox3& r = m_b3Bounds;
    const oCBox3& o = a_rOther.m_b3Bounds;
    r.m_v3Min = oCVec3(std::min(r.m_v3Min.m_fX, o.m_v3Min.m_fX), std::min(r.m_v3Min.m_fY, o.m_v3Min.m_fY),
                       std::min(r.m_v3Min.m_fZ, o.m_v3Min.m_fZ));
    r.m_v3Max = oCVec3(std::max(r.m_v3Max.m_fX, o.m_v3Max.m_fX), std::max(r.m_v3Max.m_fY, o.m_v3Max.m_fY),
                       std::max(r.m_v3Max.m_fZ, o.m_v3Max.m_fZ));
    for (const oCAnimationTrack& rTrack : a_rOther.m_vTracks)
    {
        const std::int32_t iOwn = FindTrackIndexIgnoringNamespace(rTrack.m_sName);
        if (iOwn < 0)
            continue;
        oCAnimationTrack& rOwn = m_vTracks[std::uint32_t(iOwn)];
        // Times and keys are separate arrays; the shorter one limits the loop, so 5 times with 4
        // keys yield 4 pairs.
        const std::uint32_t uKeys = std::min(rTrack.m_vfTimes.Count(), rTrack.m_vKeys.Count());
        // A key at exactly 0 would land on the old end of this clip, so it is skipped and this
        // clip's own ending stands at the seam.
        for (std::uint32_t j = 0; j < uKeys; ++j)
            if (rTrack.m_vfTimes[j] != 0.0f)
                rOwn.AddKey(rTrack.m_vfTimes[j] + fOld, rTrack.m_vKeys[j]);
    }
}

void oCAnimation::CopyFrom(const oCAnimation& a_rOther)
{
    // Without this test, clearing the tracks below would empty the source as well.
    if (&a_rOther == this)
        return;
    m_vTracks.Clear();
    m_fDuration = 0.0f;
    for (const oCAnimationTrack& rTrack : a_rOther.m_vTracks)
    {
        oCAnimationTrack& rCopy = AddTrack(rTrack.m_sName);
        rCopy.SetKeys(rTrack.m_vfTimes, rTrack.m_vKeys);
        // Recomputed from the tracks, not taken from the source's field: a source storing 3 s
        // whose longest track lasts 2.5 s gives a copy of 2.5 s.
        m_fDuration = std::max(m_fDuration, rTrack.GetDuration());
    }
    m_sDisplayName = a_rOther.m_sDisplayName;
    m_b3Bounds = a_rOther.m_b3Bounds;
}

const oCAnimationTrack* oCAnimation::FindRootTrack(const oCSkeleton& a_rSkeleton) const
{
    const std::int32_t iRoot = a_rSkeleton.GetRootBoneIndex();
    if (iRoot < 0)
        return nullptr;
    return FindTrack(a_rSkeleton.GetBone(std::uint32_t(iRoot)).m_sName);
}

bool oCAnimation::GetRootStartMatrix(const oCSkeleton& a_rSkeleton, oCMatrix4& a_rm4Out) const
{
    const oCAnimationTrack* pTrack = FindRootTrack(a_rSkeleton);
    if (!pTrack)
        return false;
    oSBoneTransform oStart;
    // The result is ignored on purpose of the contract: a root track without keys still counts as
    // success and leaves the transform at its initial value.
    pTrack->Sample(0.0f, oStart, true);
    a_rm4Out.SetRotationTranslation(oStart.m_v3Translation, oStart.m_qRotation);
    return true;
}

void oBoneSampleTrack(const oCBone& a_rBone, const oCAnimationTrack& a_rTrack, float a_fTime, oSBoneTransform& a_rOut,
                      bool a_bLoop)
{
    if (a_rTrack.Sample(a_fTime, a_rOut, a_bLoop))
        return;
    // Only rotation and translation fit the output, so anything else in the bind matrix is lost
    // here, whereas the matrix variant below returns it whole.
    a_rOut.m_qRotation.SetFromMatrix(a_rBone.m_m4LocalBind);
    a_rOut.m_v3Translation = a_rBone.m_m4LocalBind.GetTranslation();
}

void oBoneSampleTrackMatrix(const oCBone& a_rBone, const oCAnimationTrack& a_rTrack, float a_fTime,
                            oCMatrix4& a_rm4Out, bool a_bLoop)
{
    oSBoneTransform oKey;
    if (a_rTrack.Sample(a_fTime, oKey, a_bLoop))
        a_rm4Out.SetRotationTranslation(oKey.m_v3Translation, oKey.m_qRotation);
    else
        a_rm4Out = a_rBone.m_m4LocalBind;
}

oCMatrix4 oBoneGetTrackMatrix(const oCBone& a_rBone, const oCAnimationTrack& a_rTrack, float a_fTime, bool a_bLoop)
{
    oCMatrix4 m4;
    oBoneSampleTrackMatrix(a_rBone, a_rTrack, a_fTime, m4, a_bLoop);
    return m4;
}

oCTResourcePtr<oCAnimation> oAnimationRefFromPath(oSStringRef a_Path)
{
    oCTResourcePtr<oCAnimation> pClip;
    oCResourceRef oRef(oCAnimation::GetStaticMetaClass());
    // The dynamic category is tested first because it is a marker, not a file path to be parsed.
    if (a_Path == oSStringRef(oCResourceRef::DynamicCategory))
        oRef = oCResourceRef::GetDynamic();
    else if (!oRef.SetFromFilePath(a_Path))
        return pClip;
    // The holder keeps its reference until the function returns, so the clip stays held while the
    // typed pointer takes its own.
    oCTResourcePtr<oIResource> pHolder;
    oCAnimation::GetLibrary().FindOrCreateTyped(oRef, nullptr, pHolder);
    pClip.Assign(static_cast<oCAnimation*>(pHolder.Get()));
    return pClip;
}
