/*
 * Checks animation tracks and the packed form of their keys against tables of worked cases.
 * TrackKey and Track build keys that differ in x and in a turn about y, and Times and Xs read a
 * track back as plain float vectors. The track tests cover sampling, time wrapping, editing by
 * time and simplifying. The last test sends the same keys through the quantizer one at a time and
 * as a block, and expects equal bytes.
 */
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Animation/oSAnimKeyQuantizer.h"

#include "Common/Files/ObjectFileTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace TrackTest
{
constexpr float s_fPi = 3.14159265358979f;

// The turn is in radians about y, so the quaternion holds sin(a_fTurn / 2) in y and cos(a_fTurn /
// 2) in w, with x and z at 0. A turn of 0 gives the identity.
oSBoneTransform TrackKey(float a_fX, float a_fTurn = 0.0f)
{
    oSBoneTransform o;
    o.m_v3Translation = oCVec3(a_fX, 0.0f, 0.0f);
    o.m_qRotation.SetFromAngleAxis(a_fTurn, oCVec3(0.0f, 1.0f, 0.0f));
    return o;
}

// Appends the keys in the order given and does not sort them. The loop runs over a_rvfTimes, so
// a_rvfX needs at least as many values; a shorter one would be read past its end.
oCAnimationTrack Track(const std::vector<float>& a_rvfTimes, const std::vector<float>& a_rvfX)
{
    oCAnimationTrack o(oCString("arm"));
    for (std::size_t i = 0; i < a_rvfTimes.size(); ++i)
        o.AddKey(a_rvfTimes[i], TrackKey(a_rvfX[i]));
    return o;
}

std::vector<float> Times(const oCAnimationTrack& a_r)
{
    return std::vector<float>(a_r.m_vfTimes.begin(), a_r.m_vfTimes.end());
}
std::vector<float> Xs(const oCAnimationTrack& a_r)
{
    std::vector<float> v;
    for (const oSBoneTransform& rKey : a_r.m_vKeys)
        v.push_back(rKey.m_v3Translation.m_fX);
    return v;
}
} // namespace TrackTest
using TrackTest::TrackKey;
using TrackTest::Track;
using TrackTest::Times;
using TrackTest::Xs;
using TrackTest::s_fPi;

TEST(oCAnimationTrack, SamplesLoopingOrClampedFromTheKeysAroundTheTime)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<float> m_vfTimes;
        std::vector<float> m_vfX;
        float m_fTime;
        bool m_bLoop;
        float m_fExpected;
    };
    // Looping reduces a time by the duration: 2.5 over a duration of 1 leaves 0.5, half-way from 0
    // to 10, so 5. An exact multiple such as 2.0 stays on the last key instead of going back to
    // the first. With both times at 0 there is no duration to wrap into, and the first key is the
    // answer.
    const oSCase aCases[] = {
        {"one key", {0.5f}, {7.0f}, 3.0f, true, 7.0f},
        {"one key, before", {0.5f}, {7.0f}, -3.0f, false, 7.0f},
        {"last time 0", {0.0f, 0.0f}, {1.0f, 2.0f}, 0.5f, true, 1.0f},
        {"loop 2.5", {0.0f, 1.0f}, {0.0f, 10.0f}, 2.5f, true, 5.0f},
        {"loop 2.0 is the last key", {0.0f, 1.0f}, {0.0f, 10.0f}, 2.0f, true, 10.0f},
        {"negative gives the first", {0.0f, 1.0f}, {3.0f, 10.0f}, -0.5f, true, 3.0f},
        {"clamped after the end", {0.0f, 1.0f}, {0.0f, 10.0f}, 2.5f, false, 10.0f},
        {"clamped inside", {0.0f, 1.0f}, {0.0f, 10.0f}, 0.25f, false, 2.5f},
        {"before a late first key", {1.0f, 2.0f}, {4.0f, 8.0f}, 0.5f, false, 4.0f},
        {"search among many", {0.0f, 1.0f, 2.0f, 3.0f, 4.0f}, {0.0f, 1.0f, 2.0f, 30.0f, 40.0f}, 2.5f, false, 16.0f},
        // A time far beyond the end wraps by remainder (repeated subtraction
        // never got below it).
        {"loop 1e30", {0.0f, 1.0f}, {0.0f, 10.0f}, 1e30f, true, 10.0f},
        {"loop 1e30 + fraction", {0.0f, 4.0f}, {0.0f, 8.0f}, 4e6f + 1.0f, true, 2.0f},
        // Two keys of the same time: the later holds from that time on.
        {"equal neighbours", {0.0f, 1.0f, 1.0f, 2.0f}, {0.0f, 5.0f, 9.0f, 9.0f}, 1.0f, false, 9.0f},
    };
    // Both far times are whole numbers as floats. 1e30 is a multiple of 1 and lands on the last
    // key. 4e6 + 1 over a duration of 4 leaves 1, a quarter of the way to 8, so 2.
    for (const oSCase& c : aCases)
    {
        const oCAnimationTrack o = Track(c.m_vfTimes, c.m_vfX);
        oSBoneTransform oOut = TrackKey(-99.0f);
        ASSERT_TRUE(o.Sample(c.m_fTime, oOut, c.m_bLoop)) << c.m_pWhat;
        EXPECT_NEAR(oOut.m_v3Translation.m_fX, c.m_fExpected, 1e-4f) << c.m_pWhat;
        // Two keys of equal time span a length of 0; dividing by it would put a NaN or an infinity
        // into the blend, which this catches for the rotation.
        EXPECT_TRUE(std::isfinite(oOut.m_qRotation.m_fW)) << c.m_pWhat;
    }
    // No keys: false and the fallback kept.
    oCAnimationTrack oEmpty;
    oSBoneTransform oOut = TrackKey(-99.0f);
    EXPECT_FALSE(oEmpty.Sample(0.5f, oOut, true));
    EXPECT_EQ(oOut.m_v3Translation.m_fX, -99.0f);
    // The rotation is slerped: half-way between no turn and a half turn.
    oCAnimationTrack oTurn(oCString("t"));
    oTurn.AddKey(0.0f, TrackKey(0.0f, 0.0f));
    // This key turns by 0.5 * pi, so half-way is 0.25 * pi, and the quaternion holds the sine and
    // cosine of half of that, 0.125 * pi.
    oTurn.AddKey(1.0f, TrackKey(0.0f, 0.5f * s_fPi));
    ASSERT_TRUE(oTurn.Sample(0.5f, oOut, false));
    EXPECT_NEAR(oOut.m_qRotation.m_fY, std::sin(0.125f * s_fPi), 1e-4f);
    EXPECT_NEAR(oOut.m_qRotation.m_fW, std::cos(0.125f * s_fPi), 1e-4f);
}

TEST(oCAnimationTrack, WrapsTimesIntoItsDuration)
{
    const oCAnimationTrack o = Track({0.0f, 2.0f}, {0.0f, 1.0f});
    struct oSCase
    {
        float m_fTime;
        bool m_bLoop;
        float m_fExpected;
    };
    // The duration is 2. Looping, 5 leaves 1; 4 is a whole number of rounds and gives the end, 2;
    // -0.5 counts back from the end to 1.5; -2 gives the start. Without looping the time is
    // clamped to 0..2. Sample differs below zero: a looped negative time gives the first key
    // there.
    const oSCase aCases[] = {{5.0f, true, 1.0f},  {4.0f, true, 2.0f},   {-0.5f, true, 1.5f}, {-2.0f, true, 0.0f},
                             {1e30f, true, 2.0f}, {3.0f, false, 2.0f},  {-1.0f, false, 0.0f}, {1.5f, false, 1.5f},
                             {NAN, true, 0.0f}};
    for (const oSCase& c : aCases)
        EXPECT_FLOAT_EQ(o.WrapTime(c.m_fTime, c.m_bLoop), c.m_fExpected) << c.m_fTime << " " << c.m_bLoop;
    // An empty track and a track with its one key at 0 both have a duration of 0, where a
    // remainder is undefined; the answer is 0.
    EXPECT_EQ(oCAnimationTrack().WrapTime(1.0f, true), 0.0f);
    EXPECT_EQ(Track({0.0f}, {1.0f}).WrapTime(1.0f, true), 0.0f);
}

TEST(oCAnimationTrack, EditsKeysByTime)
{
    struct oSCase
    {
        const char* m_pWhat;
        float m_fTime;
        float m_fTolerance;
        std::vector<float> m_vfTimes;
        std::vector<float> m_vfX;
    };
    // Starting from keys at 0, 1, 2 of x 0, 1, 2; the new key has x 9.
    const oSCase aCases[] = {
        {"after the last appends", 3.0f, 0.1f, {0, 1, 2, 3}, {0, 1, 2, 9}},
        {"within the tolerance replaces", 1.05f, 0.1f, {0, 1, 2}, {0, 9, 2}},
        {"between inserts", 1.5f, 0.1f, {0, 1, 1.5f, 2}, {0, 1, 9, 2}},
        {"before the first inserts", -1.0f, 0.1f, {-1, 0, 1, 2}, {9, 0, 1, 2}},
        {"at the last replaces", 2.0f, 0.0f, {0, 1, 2}, {0, 1, 9}},
    };
    for (const oSCase& c : aCases)
    {
        oCAnimationTrack o = Track({0, 1, 2}, {0, 1, 2});
        o.SetKey(c.m_fTime, TrackKey(9.0f), c.m_fTolerance);
        EXPECT_EQ(Times(o), c.m_vfTimes) << c.m_pWhat;
        EXPECT_EQ(Xs(o), c.m_vfX) << c.m_pWhat;
    }
    oCAnimationTrack o = Track({0, 1, 2}, {0, 1, 2});
    // 0.5 is farther than 0.1 from both neighbours, so nothing goes; 0.95 is 0.05 away from the
    // key at 1 and removes it. The result tells whether a key was removed.
    EXPECT_FALSE(o.RemoveKeyNear(0.5f, 0.1f));
    EXPECT_TRUE(o.RemoveKeyNear(0.95f, 0.1f));
    EXPECT_EQ(Times(o), (std::vector<float>{0, 2}));
    o.SetLastKeyTime(4.0f);
    EXPECT_EQ(o.GetDuration(), 4.0f);
    // Without keys there is no last key to move.
    oCAnimationTrack oEmpty;
    oEmpty.SetLastKeyTime(4.0f);
    EXPECT_EQ(oEmpty.GetKeyCount(), 0u);
    EXPECT_EQ(oEmpty.GetDuration(), 0.0f);
    oCBox3 b3(oCVec3(-5.0f, -5.0f, -5.0f), oCVec3(5.0f, 5.0f, 5.0f));
    // A track without keys leaves the box as it was. With keys the box is replaced, not widened:
    // -5..5 becomes 0..2, from the remaining x values 0 and 2.
    oEmpty.GetTranslationBounds(b3);
    EXPECT_EQ(b3.m_v3Min.m_fX, -5.0f);
    o.GetTranslationBounds(b3);
    EXPECT_EQ(b3.m_v3Min.m_fX, 0.0f);
    EXPECT_EQ(b3.m_v3Max.m_fX, 2.0f);
    o.ClearKeys();
    EXPECT_EQ(o.GetKeyCount(), 0u);
}

TEST(oCAnimationTrack, SimplifyDropsInnerKeysCloseToBothNeighbours)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<float> m_vfX;
        std::vector<float> m_vfTurn;
        float m_fDistance;
        float m_fAngle;
        std::vector<float> m_vfTimesLeft;
    };
    // Key times are the indices. With zero distance, key 1 differs from its neighbours, and key 2,
    // though equal to key 3, has the moved key 1 on its other side, so both stay. In the turn case
    // keys 1 and 2 each match one neighbour but not the other, across the jump of 1 radian.
    const oSCase aCases[] = {
        {"still keys collapse to the ends", {1, 1, 1, 1}, {0, 0, 0, 0}, 0.0f, 0.1f, {0, 3}},
        // A zero distance removes only keys whose translation equals both
        // neighbours' exactly.
        {"zero distance, moved key stays", {1, 1.001f, 1, 1}, {0, 0, 0, 0}, 0.0f, 0.1f, {0, 1, 2, 3}},
        {"a distance lets small moves go", {1, 1.001f, 1, 1}, {0, 0, 0, 0}, 0.01f, 0.1f, {0, 3}},
        {"a turn keeps its key", {0, 0, 0, 0}, {0, 0, 1.0f, 1.0f}, 0.1f, 0.1f, {0, 1, 2, 3}},
        {"both tolerances 0 does nothing", {1, 1, 1, 1}, {0, 0, 0, 0}, 0.0f, 0.0f, {0, 1, 2, 3}},
        {"two keys stay", {1, 1}, {0, 0}, 1.0f, 1.0f, {0, 1}},
    };
    for (const oSCase& c : aCases)
    {
        oCAnimationTrack o(oCString("arm"));
        for (std::size_t i = 0; i < c.m_vfX.size(); ++i)
            o.AddKey(float(i), TrackKey(c.m_vfX[i], c.m_vfTurn[i]));
        o.Simplify(c.m_fDistance, c.m_fAngle);
        EXPECT_EQ(Times(o), c.m_vfTimesLeft) << c.m_pWhat;
    }
    // q and -q are far apart for the angle test.
    oSBoneTransform a = TrackKey(0.0f), b = TrackKey(0.0f);
    // Negating all four components describes the same rotation, so this result depends on the sign
    // of the stored quaternion and not on the pose. The translations are equal, which leaves the
    // angle to decide.
    b.m_qRotation = oCQuaternion(-a.m_qRotation.m_fX, -a.m_qRotation.m_fY, -a.m_qRotation.m_fZ, -a.m_qRotation.m_fW);
    EXPECT_FALSE(oAnimKeysAreClose(a, b, 1.0f, 0.1f));
    EXPECT_TRUE(oAnimKeysAreClose(a, a, 0.0f, 0.0f));
}

TEST(oSAnimKeyQuantizer, PacksKeysInto16BytesAndBack)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<oSBoneTransform> m_vKeys;
        float m_fDuration;
    };
    oSBoneTransform oHalfTurn;
    oHalfTurn.m_qRotation = oCQuaternion(0.0f, 0.0f, 1.0f, 0.0f); // pi about z
    oHalfTurn.m_v3Translation = oCVec3(1.0f, 2.0f, 3.0f);
    oSBoneTransform oOther = TrackKey(-1.0f, 0.7f);
    oOther.m_v3Translation = oCVec3(1.0f, 2.0f, 3.0f);
    const oSCase aCases[] = {
        {"identity", {oSBoneTransform(), TrackKey(2.0f, 0.3f)}, 1.0f},
        {"angle pi", {oHalfTurn, TrackKey(0.0f, -2.0f)}, 2.0f},
        {"shared translation", {oHalfTurn, oOther}, 1.0f},
        {"duration 0", {TrackKey(1.0f), TrackKey(2.0f)}, 0.0f},
        // Two whole groups of four and one key more, turning both ways.
        {"nine keys",
         {TrackKey(0.0f, 0.0f), TrackKey(0.5f, 0.4f), TrackKey(1.0f, -0.8f), TrackKey(-1.5f, 1.2f),
          TrackKey(2.0f, -1.6f), TrackKey(2.5f, 2.0f), TrackKey(-3.0f, -2.4f), TrackKey(3.5f, 2.8f),
          TrackKey(4.0f, -3.1f)},
         2.0f},
    };
    for (const oSCase& c : aCases)
    {
        const uint32_t uCount = uint32_t(c.m_vKeys.size());
        std::vector<float> vfTimes;
        // Spreads the keys evenly over the duration, nine keys over 2 seconds being 0.25 apart. A
        // lone key gets time 0, which avoids dividing by uCount - 1 = 0.
        for (uint32_t i = 0; i < uCount; ++i)
            vfTimes.push_back(uCount > 1 ? c.m_fDuration * float(i) / float(uCount - 1) : 0.0f);
        // Two separate quantizers take the two routes: Setup followed by Encode per key, and
        // SetupAndPack in one go. Keeping them apart means neither can lean on ranges the other
        // worked out.
        oSAnimKeyQuantizer oQuantizer, oPacker;
        oQuantizer.Setup(vfTimes.data(), c.m_vKeys.data(), uCount, c.m_fDuration);
        std::vector<uint8_t> vPacked(uCount * oAnimPackedKeySize);
        oPacker.SetupAndPack(vfTimes.data(), c.m_vKeys.data(), uCount, c.m_fDuration, vPacked.data());
        for (uint32_t i = 0; i < uCount; ++i)
        {
            uint8_t au8[oAnimPackedKeySize];
            oQuantizer.Encode(vfTimes[i], c.m_vKeys[i], au8);
            EXPECT_EQ(std::vector<uint8_t>(au8, au8 + oAnimPackedKeySize),
                      std::vector<uint8_t>(vPacked.begin() + i * oAnimPackedKeySize,
                                           vPacked.begin() + (i + 1) * oAnimPackedKeySize))
                << c.m_pWhat;
            float fTime = -1.0f;
            oSBoneTransform oOut;
            oQuantizer.Decode(au8, fTime, oOut);
            const std::string sWhat = std::string(c.m_pWhat) + " key " + std::to_string(i);
            EXPECT_NEAR(fTime, c.m_fDuration == 0.0f ? 0.0f : vfTimes[i], 1e-4f) << sWhat;
            const oCQuaternion& q = c.m_vKeys[i].m_qRotation;
            // The absolute value is taken because q and -q are the same rotation, and a turn of pi
            // is stored as -pi, which decodes with the opposite sign. A result of 1 means equal
            // rotations.
            const float fDot = std::fabs(q.m_fX * oOut.m_qRotation.m_fX + q.m_fY * oOut.m_qRotation.m_fY +
                                         q.m_fZ * oOut.m_qRotation.m_fZ + q.m_fW * oOut.m_qRotation.m_fW);
            EXPECT_NEAR(fDot, 1.0f, 1e-3f) << sWhat;
            EXPECT_NEAR(oOut.m_v3Translation.m_fX, c.m_vKeys[i].m_v3Translation.m_fX, 1e-3f) << sWhat;
            if (std::string(c.m_pWhat) == "shared translation")
            {
                // A zero step decodes every key to the translation exactly.
                EXPECT_EQ(oOut.m_v3Translation.m_fY, 2.0f) << sWhat;
                EXPECT_EQ(oOut.m_v3Translation.m_fZ, 3.0f) << sWhat;
            }
        }
        // The block decode gives the keys one by one gives: times and
        // translations exactly, rotations to a few units in the last place.
        std::vector<float> vfDecoded(uCount, -1.0f);
        std::vector<oSBoneTransform> vDecoded(uCount);
        oQuantizer.DecodeKeys(vPacked.data(), uCount, vfDecoded.data(), vDecoded.data());
        for (uint32_t i = 0; i < uCount; ++i)
        {
            float fTime = -1.0f;
            oSBoneTransform oOne;
            oQuantizer.Decode(vPacked.data() + i * oAnimPackedKeySize, fTime, oOne);
            EXPECT_EQ(vfDecoded[i], fTime) << c.m_pWhat;
            EXPECT_EQ(vDecoded[i].m_v3Translation, oOne.m_v3Translation) << c.m_pWhat;
            EXPECT_NEAR(vDecoded[i].m_qRotation.m_fX, oOne.m_qRotation.m_fX, 1e-6f) << c.m_pWhat;
            EXPECT_NEAR(vDecoded[i].m_qRotation.m_fY, oOne.m_qRotation.m_fY, 1e-6f) << c.m_pWhat;
            EXPECT_NEAR(vDecoded[i].m_qRotation.m_fZ, oOne.m_qRotation.m_fZ, 1e-6f) << c.m_pWhat;
            EXPECT_NEAR(vDecoded[i].m_qRotation.m_fW, oOne.m_qRotation.m_fW, 1e-6f) << c.m_pWhat;
        }
    }
    // Infinite translations make an infinite range: packing the track and
    // packing key by key still agree on every code.
    {
        // Only the packed bytes are compared here. Nothing is decoded, as an infinite range gives
        // no usable step and a NaN would not compare equal to itself.
        std::vector<oSBoneTransform> vKeys = {TrackKey(-INFINITY), TrackKey(1.0f), TrackKey(INFINITY), TrackKey(NAN)};
        const std::vector<float> vfTimes = {0.0f, 0.5f, 1.0f, 1.5f};
        oSAnimKeyQuantizer oQuantizer, oPacker;
        oQuantizer.Setup(vfTimes.data(), vKeys.data(), 4, 1.5f);
        std::vector<uint8_t> vPacked(4 * oAnimPackedKeySize);
        oPacker.SetupAndPack(vfTimes.data(), vKeys.data(), 4, 1.5f, vPacked.data());
        for (uint32_t i = 0; i < 4; ++i)
        {
            uint8_t au8[oAnimPackedKeySize];
            oQuantizer.Encode(vfTimes[i], vKeys[i], au8);
            EXPECT_EQ(std::vector<uint8_t>(au8, au8 + oAnimPackedKeySize),
                      std::vector<uint8_t>(vPacked.begin() + i * oAnimPackedKeySize,
                                           vPacked.begin() + (i + 1) * oAnimPackedKeySize))
                << "infinite range, key " << i;
        }
    }
    // The identity is stored as axis (0, 0, 1), angle 0; a turn of pi as the
    // equivalent negative angle.
    oCVec3 v3Axis;
    float fAngle = 1.0f;
    oAnimRotationToAxisAngle(oCQuaternion(), v3Axis, fAngle);
    EXPECT_EQ(v3Axis.m_fZ, 1.0f);
    EXPECT_EQ(fAngle, 0.0f);
    oAnimRotationToAxisAngle(oHalfTurn.m_qRotation, v3Axis, fAngle);
    EXPECT_NEAR(fAngle, -s_fPi, 1e-5f);
    EXPECT_NEAR(v3Axis.m_fZ, 1.0f, 1e-6f);
    // The packed layout: time code, translation codes, angle code, axis codes.
    oSAnimKeyQuantizer oQuantizer;
    const oSBoneTransform aKeys[2] = {oSBoneTransform(), TrackKey(1.0f)};
    const float afTimes[2] = {0.0f, 1.0f};
    oQuantizer.Setup(afTimes, aKeys, 2, 1.0f);
    uint8_t au8[oAnimPackedKeySize];
    oQuantizer.Encode(1.0f, aKeys[1], au8);
    // Codes are 16 bits, low byte first. Time 1 and x 1 both sit at the top of their range 0..1
    // and get 0xFFFE = 65534. y is 0 in both keys, so its range is empty and its code is 0.
    EXPECT_EQ(au8[0] | (au8[1] << 8), 0xFFFE);
    EXPECT_EQ(au8[2] | (au8[3] << 8), 0xFFFE);
    EXPECT_EQ(au8[4] | (au8[5] << 8), 0);
}
