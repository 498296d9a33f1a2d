/*
 * Keeps one bone's key times and transforms in two parallel arrays, blends a pose out of them for
 * a given time, and stores them as plain floats or packed keys. Index i in both arrays is one key,
 * so inserting and removing work on both at the same index. Sampling finds its pair of keys by
 * halving, which needs rising times; AddKey and SetKeys take the order as given. Loading decodes
 * into local arrays, tests them with KeysAreSound and then moves them into the track.
 */
#include "Engine/Animation/oCAnimationTrack.h"

#include "Engine/Animation/oSAnimKeyQuantizer.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Serialize/oTSerializeVector.h"

#include <algorithm>
#include <cmath>
#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimationTrack, oCAnimationTrack::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
// Finite and within the stored bound (false for NaN).
bool IsStorable(float a_f)
{
    return std::fabs(a_f) <= oCAnimationTrack::MaxKeyValue;
}

// Times rise (equal neighbours allowed), one per key, and every time and
// key component is storable.
bool KeysAreSound(const oCTVector<float>& a_rvfTimes, const oCTVector<oSBoneTransform>& a_rvKeys)
{
    if (a_rvfTimes.Count() != a_rvKeys.Count())
        return false;
    for (uint32_t i = 0; i < a_rvfTimes.Count(); ++i)
    {
        // Times 0, 1, 1, 2 pass, while 0, 2, 1 fail at i = 2. NaN needs the first test, because
        // the comparison with the neighbour is false for it.
        if (!IsStorable(a_rvfTimes[i]) || (i > 0 && a_rvfTimes[i] < a_rvfTimes[i - 1]))
            return false;
        const oCQuaternion& q = a_rvKeys[i].m_qRotation;
        const oCVec3& v3 = a_rvKeys[i].m_v3Translation;
        if (!IsStorable(q.m_fX) || !IsStorable(q.m_fY) || !IsStorable(q.m_fZ) || !IsStorable(q.m_fW) ||
            !IsStorable(v3.m_fX) || !IsStorable(v3.m_fY) || !IsStorable(v3.m_fZ))
            return false;
    }
    return true;
}
} // namespace

// Reads or writes, as the serializer decides. The order of the calls is the stored layout, and a
// failed read can leave the key partly filled.
bool oSerializeBoneTransform(oISerializer& a_rSerializer, oSBoneTransform& a_rKey)
{
    oCQuaternion& q = a_rKey.m_qRotation;
    oCVec3& v3 = a_rKey.m_v3Translation;
    return a_rSerializer.SerializeFloat(&q.m_fX, nullptr) && a_rSerializer.SerializeFloat(&q.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&q.m_fZ, nullptr) && a_rSerializer.SerializeFloat(&q.m_fW, nullptr) &&
           a_rSerializer.SerializeFloat(&v3.m_fX, nullptr) && a_rSerializer.SerializeFloat(&v3.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&v3.m_fZ, nullptr);
}

const char* oGetAnimTrackFormatName(uint32_t a_uFormat)
{
    static const char* const s_apNames[] = {"Plain", "F2A2"};
    return a_uFormat < 2 ? s_apNames[a_uFormat] : nullptr;
}

uint32_t oFindKeyIndex(const float* a_pfTimes, float a_fTime, uint32_t a_uLastIndex)
{
    uint32_t uLo = 0, uHi = a_uLastIndex;
    while (uHi - uLo >= 2)
    {
        const uint32_t uMid = (uLo + uHi) >> 1;
        if (a_pfTimes[uMid] > a_fTime)
            uHi = uMid;
        else
            uLo = uMid;
    }
    return a_pfTimes[uHi] <= a_fTime ? uHi : uLo;
}

bool oAnimKeysAreClose(const oSBoneTransform& a_rA, const oSBoneTransform& a_rB, float a_fSquaredDistance,
                       float a_fAngle)
{
    const oCVec3& a = a_rA.m_v3Translation;
    const oCVec3& b = a_rB.m_v3Translation;
    if (a_fSquaredDistance != 0.0f)
    {
        const float fX = a.m_fX - b.m_fX, fY = a.m_fY - b.m_fY, fZ = a.m_fZ - b.m_fZ;
        if (fX * fX + fY * fY + fZ * fZ > a_fSquaredDistance)
            return false;
    }
    else if (a.m_fX != b.m_fX || a.m_fY != b.m_fY || a.m_fZ != b.m_fZ)
        return false;
    const oCQuaternion& p = a_rA.m_qRotation;
    const oCQuaternion& q = a_rB.m_qRotation;
    if (a_fAngle != 0.0f)
    {
        // Rounding can take the dot product of two unit quaternions slightly past 1, where acos
        // gives NaN; the clamp prevents that.
        const float fDot = std::clamp(p.m_fX * q.m_fX + p.m_fY * q.m_fY + p.m_fZ * q.m_fZ + p.m_fW * q.m_fW, -1.0f, 1.0f);
        // A dot product of 0.5 means 2 x 60 = 120 degrees, compared in radians. Being negated, the
        // test counts a NaN angle, or one equal to the limit, as apart; a distance equal to its
        // limit is still close.
        if (!(2.0f * std::acos(fDot) < a_fAngle))
            return false;
    }
    else if (p.m_fX != q.m_fX || p.m_fY != q.m_fY || p.m_fZ != q.m_fZ || p.m_fW != q.m_fW)
        return false;
    return true;
}

void oCAnimationTrack::RegisterMembers(oCMetaClass* a_pClass)
{
    // Serialize branches on this minor version when reading, so a new stored layout needs a higher
    // number and its own branch.
    a_pClass->SetVersion(1, VersionMinor);
}

// Settles the cases that need no blending first, so the blend at the end has a time strictly
// between the first and last key times. The negated comparisons give a NaN time the first key.
bool oCAnimationTrack::Sample(float a_fTime, oSBoneTransform& a_rOut, bool a_bLoop) const
{
    const uint32_t uCount = std::min(m_vfTimes.Count(), m_vKeys.Count());
    if (uCount == 0)
        return false;
    const float* pfTimes = m_vfTimes.Data();
    float t = a_fTime;
    if (uCount == 1 || !(t > pfTimes[0]))
    {
        a_rOut = m_vKeys[0];
        return true;
    }
    const float d = pfTimes[uCount - 1];
    // A track that ends at 0 or before (or at no time) has nothing to play
    // through: it holds its first key.
    if (!(d > 0.0f))
    {
        a_rOut = m_vKeys[0];
        return true;
    }
    // Taking away the duration until the time is in range, by remainder:
    // a time far beyond the end costs no more than one near it. An exact
    // multiple lands on the end, as the repeated subtraction would.
    if (a_bLoop && t > d && std::isfinite(t) && d > 0.0f)
    {
        // Infinity does not come here, as fmod would make it NaN; it takes the last key below.
        // With a duration of 2, a time of 2.5 becomes 0.5, and 4 becomes 0 and then 2.
        t = std::fmod(t, d);
        if (t == 0.0f)
            t = d;
    }
    if (!(t < d))
    {
        a_rOut = m_vKeys[uCount - 1];
        return true;
    }
    // Wrapping can land before the first key when that key is not at 0: with keys at 1 and 2, a
    // looped 2.5 becomes 0.5 and takes the key at 1.
    if (!(t > pfTimes[0]))
    {
        a_rOut = m_vKeys[0];
        return true;
    }
    const uint32_t i = std::min(oFindKeyIndex(pfTimes, t, uCount - 1), uCount - 2);
    const float fSpan = pfTimes[i + 1] - pfTimes[i];
    // Keys of one time: the later one holds from that time on.
    if (!(fSpan > 0.0f))
    {
        a_rOut = m_vKeys[i + 1];
        return true;
    }
    const float f = (t - pfTimes[i]) / fSpan;
    const oSBoneTransform& rA = m_vKeys[i];
    const oSBoneTransform& rB = m_vKeys[i + 1];
    a_rOut.m_qRotation.Slerp(rA.m_qRotation, rB.m_qRotation, f);
    a_rOut.m_v3Translation = rA.m_v3Translation * (1.0f - f) + rB.m_v3Translation * f;
    return true;
}

float oCAnimationTrack::WrapTime(float a_fTime, bool a_bLoop) const
{
    const float d = GetDuration();
    if (m_vfTimes.IsEmpty() || d == 0.0f || !std::isfinite(a_fTime))
        return 0.0f;
    if (!a_bLoop)
        return a_fTime <= 0.0f ? 0.0f : std::min(d, a_fTime);
    if (!(d > 0.0f))
        return 0.0f;
    if (a_fTime < 0.0f)
    {
        // fmod keeps the sign, so the duration is added: with a duration of 2, -0.5 becomes 1.5.
        // For -4 the sum is 2 itself, which the next line turns into 0, as it does when a tiny
        // negative time rounds up to the duration.
        const float t = std::fmod(a_fTime, d) + d;
        return t < d ? t : 0.0f;
    }
    if (a_fTime > d)
    {
        const float t = std::fmod(a_fTime, d);
        return t == 0.0f ? d : t;
    }
    return a_fTime;
}

// The caller keeps the order: after a time earlier than the last one, the halving search no longer
// holds and KeysAreSound refuses the saved track on loading.
void oCAnimationTrack::AddKey(float a_fTime, const oSBoneTransform& a_rKey)
{
    m_vfTimes.Add(a_fTime);
    m_vKeys.Add(a_rKey);
}

void oCAnimationTrack::SetKey(float a_fTime, const oSBoneTransform& a_rKey, float a_fTolerance)
{
    const uint32_t uCount = std::min(m_vfTimes.Count(), m_vKeys.Count());
    // This comes before the tolerance test: with the last key at 1.0 and a tolerance of 0.1, a
    // time of 1.05 adds a key, while 0.95 replaces one.
    if (uCount == 0 || a_fTime > m_vfTimes[uCount - 1])
    {
        AddKey(a_fTime, a_rKey);
        return;
    }
    for (uint32_t i = 0; i < uCount; ++i)
    {
        if (std::fabs(m_vfTimes[i] - a_fTime) <= a_fTolerance)
        {
            m_vKeys[i] = a_rKey;
            return;
        }
        if (m_vfTimes[i] > a_fTime)
        {
            m_vfTimes.Insert(i, a_fTime);
            m_vKeys.Insert(i, a_rKey);
            return;
        }
    }
}

bool oCAnimationTrack::RemoveKeyNear(float a_fTime, float a_fTolerance)
{
    const uint32_t uCount = std::min(m_vfTimes.Count(), m_vKeys.Count());
    for (uint32_t i = 0; i < uCount; ++i)
        if (std::fabs(m_vfTimes[i] - a_fTime) <= a_fTolerance)
        {
            m_vfTimes.RemoveAt(i);
            m_vKeys.RemoveAt(i);
            return true;
        }
    return false;
}

void oCAnimationTrack::SetLastKeyTime(float a_fTime)
{
    // This changes the duration too. The new time must not lie before the key next to last, as
    // nothing here reorders the others.
    if (!m_vfTimes.IsEmpty())
        m_vfTimes[m_vfTimes.Count() - 1] = a_fTime;
}

void oCAnimationTrack::SetKeys(const oCTVector<float>& a_rvfTimes, const oCTVector<oSBoneTransform>& a_rvKeys)
{
    m_vfTimes = a_rvfTimes;
    m_vKeys = a_rvKeys;
}

void oCAnimationTrack::ClearKeys()
{
    m_vfTimes.Clear();
    m_vKeys.Clear();
}

void oCAnimationTrack::Simplify(float a_fDistance, float a_fAngle)
{
    if ((a_fDistance == 0.0f && a_fAngle == 0.0f) || m_vKeys.Count() < 3 || m_vfTimes.Count() != m_vKeys.Count())
        return;
    const float fSquared = a_fDistance * a_fDistance;
    uint32_t i = 1;
    // The index stays put after a removal, so the next key is measured against the same kept
    // neighbour. Translations 0, 0.1, 0.2, 0.3, 0.4 on one axis with equal rotations, a distance
    // of 0.15 and a positive angle leave 0, 0.2 and 0.4.
    while (i + 1 < m_vKeys.Count())
    {
        if (oAnimKeysAreClose(m_vKeys[i], m_vKeys[i - 1], fSquared, a_fAngle) &&
            oAnimKeysAreClose(m_vKeys[i], m_vKeys[i + 1], fSquared, a_fAngle))
        {
            m_vfTimes.RemoveAt(i);
            m_vKeys.RemoveAt(i);
        }
        else
            ++i;
    }
}

void oCAnimationTrack::GetTranslationBounds(oCBox3& a_rb3Out) const
{
    if (m_vKeys.IsEmpty())
        return;
    a_rb3Out = oCBox3(m_vKeys[0].m_v3Translation, m_vKeys[0].m_v3Translation);
    for (const oSBoneTransform& rKey : m_vKeys)
        a_rb3Out.Grow(rKey.m_v3Translation);
}

bool oCAnimationTrack::WritePacked(oISerializer& a_rSerializer)
{
    uint32_t uCount = m_vfTimes.Count();
    if (!a_rSerializer.SerializeUInt32(&uCount, nullptr))
        return false;
    if (uCount == 0)
        return true;
    const uint32_t uKeys = std::min(uCount, m_vKeys.Count());
    oCTVector<uint8_t> vBlock;
    vBlock.Resize(uCount * oAnimPackedKeySize);
    oSAnimKeyQuantizer oQuantizer;
    // ReadPacked takes the quantiser first and decodes the block with it, so packing, quantiser
    // and block must keep this order.
    oQuantizer.SetupAndPack(m_vfTimes.Data(), m_vKeys.Data(), uKeys, GetDuration(), vBlock.Data());
    if (!oQuantizer.Serialize(a_rSerializer))
        return false;
    return a_rSerializer.SerializeBytes(vBlock.Data(), vBlock.Count(), "vF2A1Keys");
}

bool oCAnimationTrack::ReadPacked(oISerializer& a_rSerializer, oCTVector<float>& a_rvfTimes,
                                  oCTVector<oSBoneTransform>& a_rvKeys)
{
    uint32_t uCount = 0;
    if (!a_rSerializer.SerializeUInt32(&uCount, nullptr))
        return false;
    if (uCount == 0)
        return true;
    // The keys take 16 bytes each in what is left: a larger count is a lie.
    const uint64_t uBytes = uint64_t(uCount) * oAnimPackedKeySize;
    // The product is formed in 64 bits because a count of 0x10000000 times 16 would wrap to 0 in
    // 32. A false count is refused before memory is reserved for it.
    if (uBytes > a_rSerializer.GetBytesLeft() || uBytes > 0xFFFFFFFFu)
        return false;
    oSAnimKeyQuantizer oQuantizer;
    if (!oQuantizer.Serialize(a_rSerializer))
        return false;
    oCTVector<uint8_t> vBlock;
    vBlock.Resize(uint32_t(uBytes));
    // A block of another size than the count calls for fails the read, since DecodeKeys is given
    // the count and not the block's size.
    if (!a_rSerializer.SerializeBytes(vBlock.Data(), uint32_t(uBytes), "vF2A1Keys") ||
        a_rSerializer.GetByteBlockRead() != uint32_t(uBytes))
        return false;
    a_rvfTimes.Resize(uCount);
    a_rvKeys.Resize(uCount);
    oQuantizer.DecodeKeys(vBlock.Data(), uCount, a_rvfTimes.Data(), a_rvKeys.Data());
    return true;
}

// Writing uses the current layout in either format. Reading goes by the minor version: 0 has
// matrices and no format word, 1 has seven-float keys and no format word, 2 has the format word.
bool oCAnimationTrack::Serialize(oISerializer& a_rSerializer)
{
    if (a_rSerializer.IsWriting())
    {
        uint32_t uFormat = m_eFormat;
        if (!a_rSerializer.SerializeUInt32(&uFormat, nullptr) || !a_rSerializer.SerializeString(&m_sName, nullptr))
            return false;
        if (m_eFormat == oEAnimTrackFormat_F2A2)
            return WritePacked(a_rSerializer);
        return oTSerializeVector(a_rSerializer, m_vfTimes, nullptr) && oTSerializeVector(a_rSerializer, m_vKeys, nullptr);
    }
    // Read into fresh values, taken only when the whole track is sound.
    const uint32_t uMinor = a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    uint32_t uFormat = oEAnimTrackFormat_Plain;
    if (uMinor >= 2 && !a_rSerializer.SerializeUInt32(&uFormat, nullptr))
        return false;
    oCString sName;
    if (!a_rSerializer.SerializeString(&sName, nullptr))
        return false;
    oCTVector<float> vfTimes;
    oCTVector<oSBoneTransform> vKeys;
    if (uFormat == oEAnimTrackFormat_F2A2)
    {
        if (!ReadPacked(a_rSerializer, vfTimes, vKeys))
            return false;
    }
    else if (uFormat != oEAnimTrackFormat_Plain)
        return false;
    else if (!oTSerializeVector(a_rSerializer, vfTimes, nullptr))
        return false;
    else if (uMinor == 0)
    {
        oCTVector<oCMatrix4> vMatrices;
        if (!oTSerializeVector(a_rSerializer, vMatrices, nullptr))
            return false;
        vKeys.Resize(vMatrices.Count());
        for (uint32_t i = 0; i < vMatrices.Count(); ++i)
        {
            vKeys[i].m_qRotation.SetFromMatrix(vMatrices[i]);
            vKeys[i].m_v3Translation = vMatrices[i].GetTranslation();
        }
    }
    else if (!oTSerializeVector(a_rSerializer, vKeys, nullptr))
        return false;
    // Packed keys, plain keys and converted matrices all pass this one test before a member
    // changes.
    if (!KeysAreSound(vfTimes, vKeys))
        return false;
    m_eFormat = uFormat;
    m_sName = std::move(sName);
    m_vfTimes = std::move(vfTimes);
    m_vKeys = std::move(vKeys);
    return true;
}
