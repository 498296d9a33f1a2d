/*
 * Checks that animation clips survive saving and loading, in text and binary, and that track
 * lookup, appending, copying, bone sampling and library sharing behave as expected. The tests
 * start from the small "wave" clip or one built in place, save it, and either read it back or
 * first edit the saved text or bytes to get an older or damaged file. Loads that must fail go into
 * a clip already holding "wave", so a partial read shows up as a changed name, track or key.
 * ClipKey and ExpectSameKeys work as a pair: the first derives every component from two numbers,
 * so the second can compare only some of them. The last test works on the shared archive manager
 * and clip library and has to undo its changes there.
 */
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Engine/Resources/oSArchiveManager.h"

#include "AnimationSeeds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

namespace ClipTest
{
// Builds a key from one distance and one turn about Y: ClipKey(2.0f) sits at (2, 1, -2). Since Y
// is half of X and the quaternion's X and Z stay zero, ExpectSameKeys can leave those components
// out.
oSBoneTransform ClipKey(float a_fX, float a_fTurn = 0.0f)
{
    oSBoneTransform o;
    o.m_v3Translation = oCVec3(a_fX, 0.5f * a_fX, -a_fX);
    o.m_qRotation.SetFromAngleAxis(a_fTurn, oCVec3(0.0f, 1.0f, 0.0f));
    return o;
}

// "wave": the arm swings over a second, the hand follows; "still" has no keys.
struct oSWave
{
    oCAnimation m_oClip;
    oSWave()
    {
        // The tests count on these numbers: tracks in the order arm 0, hand 1, still 2; five arm
        // keys at 0, 0.25, 0.5, 0.75 and 1 with X from 0 to 4; two hand keys ending at X = 2;
        // seven keys in all. Changing one breaks literal expectations further down.
        m_oClip.m_sDisplayName = oCString("wave");
        oCAnimationTrack& rArm = m_oClip.AddTrack(oCString("rig:arm"));
        for (int i = 0; i <= 4; ++i)
            rArm.AddKey(0.25f * float(i), ClipKey(float(i), 0.3f * float(i)));
        oCAnimationTrack& rHand = m_oClip.AddTrack(oCString("hand"));
        rHand.AddKey(0.0f, ClipKey(0.0f));
        rHand.AddKey(1.0f, ClipKey(2.0f, -0.5f));
        m_oClip.AddTrack(oCString("still"));
        m_oClip.m_fDuration = 1.0f;
        m_oClip.m_b3Bounds = oCBox3(oCVec3(-1.0f, -2.0f, -3.0f), oCVec3(1.0f, 2.0f, 3.0f));
    }
};

// Compares times within the tolerance and key components within four times it, so 1e-4 allows 4e-4
// on a translation. A tolerance of 0 demands equal values. Keys that differ only in translation Y,
// or in rotation X or Z, pass unnoticed.
void ExpectSameKeys(const oCAnimationTrack& a_rA, const oCAnimationTrack& a_rB, float a_fTolerance,
                    const std::string& a_sWhat)
{
    // Guards the loop, which indexes both tracks by the first one's count. A failed ASSERT returns
    // from this helper only; the calling test is marked failed but runs on.
    ASSERT_EQ(a_rA.GetKeyCount(), a_rB.GetKeyCount()) << a_sWhat;
    for (uint32_t i = 0; i < a_rA.GetKeyCount(); ++i)
    {
        EXPECT_NEAR(a_rA.m_vfTimes[i], a_rB.m_vfTimes[i], a_fTolerance) << a_sWhat << " " << i;
        const oSBoneTransform& a = a_rA.m_vKeys[i];
        const oSBoneTransform& b = a_rB.m_vKeys[i];
        EXPECT_NEAR(a.m_v3Translation.m_fX, b.m_v3Translation.m_fX, 4.0f * a_fTolerance) << a_sWhat << " " << i;
        EXPECT_NEAR(a.m_v3Translation.m_fZ, b.m_v3Translation.m_fZ, 4.0f * a_fTolerance) << a_sWhat << " " << i;
        EXPECT_NEAR(a.m_qRotation.m_fY, b.m_qRotation.m_fY, 4.0f * a_fTolerance) << a_sWhat << " " << i;
        EXPECT_NEAR(a.m_qRotation.m_fW, b.m_qRotation.m_fW, 4.0f * a_fTolerance) << a_sWhat << " " << i;
    }
}

// Loads the text in both object-file forms into a clip that already holds
// "wave"; the clip after each load.
bool LoadBoth(const std::string& a_sText, oSWave (&a_rvOut)[2])
{
    // Needed only as the root object for the conversion to binary; the results land in the two
    // clips of a_rvOut, one per form.
    oCAnimation oRoot;
    const std::vector<uint8_t> vBinary = oTextAsBinary(a_sText, &oRoot);
    const bool bText = oLoadText(a_sText, &a_rvOut[0].m_oClip);
    // An empty conversion counts as a failed binary load and leaves the second clip untouched.
    const bool bBinary = !vBinary.empty() && oLoadBinary(vBinary, &a_rvOut[1].m_oClip);
    // Both forms must agree. Without this check a false result could mean that only one of them
    // refused the file, and the tests for damaged input would still pass.
    EXPECT_EQ(bText, bBinary) << a_sText;
    return bText && bBinary;
}
} // namespace ClipTest
using ClipTest::ClipKey;
using ClipTest::oSWave;
using ClipTest::ExpectSameKeys;
using ClipTest::LoadBoth;

TEST(oCAnimation, ClipsReadBackInPlainAndPackedForms)
{
    struct oSCase
    {
        const char* m_pWhat;
        uint32_t m_uFormat;
        float m_fTolerance;
    };
    // Plain keys must come back exactly. Packed keys lose precision, so they get 1e-4 on times
    // and, through ExpectSameKeys, 4e-4 on the other components.
    const oSCase aCases[] = {{"Plain", oEAnimTrackFormat_Plain, 0.0f}, {"F2A2", oEAnimTrackFormat_F2A2, 1e-4f}};
    for (const oSCase& c : aCases)
    {
        oSWave oSaved;
        oSaved.m_oClip.SetTracksFormat(c.m_uFormat);
        oAnimationSeed(std::string("clip_") + c.m_pWhat, 1, oSaveBinary(&oSaved.m_oClip));
        for (bool bBinary : {false, true})
        {
            const std::string sWhat = std::string(c.m_pWhat) + (bBinary ? " binary" : " text");
            // Starts empty, so the name, duration, bounds and tracks checked below can only have
            // come from the file.
            oCAnimation oIn;
            ASSERT_TRUE(bBinary ? oLoadBinary(oSaveBinary(&oSaved.m_oClip), &oIn)
                                : oLoadText(oSaveText(&oSaved.m_oClip), &oIn))
                << sWhat;
            EXPECT_STREQ(oIn.m_sDisplayName.GetText(), "wave") << sWhat;
            EXPECT_EQ(oIn.GetDuration(), 1.0f) << sWhat;
            EXPECT_EQ(oIn.m_b3Bounds.m_v3Max.m_fZ, 3.0f) << sWhat;
            ASSERT_EQ(oIn.GetTrackCount(), 3u) << sWhat;
            for (uint32_t i = 0; i < 3; ++i)
            {
                EXPECT_EQ(oIn.m_vTracks[i].m_sName, oSaved.m_oClip.m_vTracks[i].m_sName) << sWhat;
                EXPECT_EQ(oIn.m_vTracks[i].m_eFormat, c.m_uFormat) << sWhat;
                ExpectSameKeys(oIn.m_vTracks[i], oSaved.m_oClip.m_vTracks[i], c.m_fTolerance, sWhat);
            }
        }
    }
    // A packed track without keys stores its format, its name and a zero count.
    oSWave oPacked;
    oPacked.m_oClip.SetTracksFormat(oEAnimTrackFormat_F2A2);
    const std::string sText = oSaveText(&oPacked.m_oClip);
    EXPECT_NE(sText.find("{\nu|(null)=1\ns|(null)=still\nu|(null)=0\n}\n"), std::string::npos) << sText;
    // The packed key data is stored under the label vF2A1Keys, although the format constant ends
    // in F2A2. The label is part of the saved text, so renaming it changes the file format.
    EXPECT_NE(sText.find("vF2A1Keys"), std::string::npos) << sText;
}

TEST(oCAnimation, OlderTrackLayoutsStillLoad)
{
    oCAnimation oClip;
    oCAnimationTrack& rTrack = oClip.AddTrack(oCString("arm"));
    rTrack.AddKey(0.0f, ClipKey(1.0f));
    rTrack.AddKey(2.0f, ClipKey(3.0f, 0.8f));
    oClip.m_fDuration = 2.0f;
    const std::string sText = oSaveText(&oClip);
    // 1.1: no format word, keys as seven floats.
    std::string sOld11 = oReplaceFirst(sText, "oCAnimationTrack[5624](1.2)", "oCAnimationTrack[5624](1.1)");
    // Takes out the format word that stands before the track name, since a 1.1 track begins with
    // its name.
    sOld11 = oReplaceFirst(sOld11, "{\nu|(null)=0\ns|(null)=arm\n", "{\ns|(null)=arm\n");
    // 1.0: the keys as 4x4 matrices, and a clip of 1.0 without bounds.
    std::string sMatrices = "u|Vector.Length=2\n";
    // Writes 16 floats per key, 32 lines for the two keys, under a length that still counts keys
    // and not floats.
    for (const oSBoneTransform& rKey : rTrack.m_vKeys)
    {
        oCMatrix4 m4;
        m4.SetRotationTranslation(rKey.m_v3Translation, rKey.m_qRotation);
        for (int i = 0; i < 16; ++i)
            sMatrices += "f|value[]=" + std::to_string(m4[i]) + "\n";
    }
    // The times and the keys both open with a length of 2. Searching from the second time,
    // "f|Vector[1]=2", skips the length of the times and lands on that of the keys.
    const std::size_t uKeys = sOld11.find("u|Vector.Length=2\n", sOld11.find("f|Vector[1]=2"));
    const std::size_t uEnd = sOld11.find("}\n", uKeys);
    std::string sOld10 = sOld11.substr(0, uKeys) + sMatrices + sOld11.substr(uEnd);
    sOld10 = oReplaceFirst(sOld10, "oCAnimationTrack[5624](1.1)", "oCAnimationTrack[5624](1.0)");
    sOld10 = oReplaceFirst(sOld10, "oCAnimation[5533](1.1)", "oCAnimation[5533](1.0)");
    // The last "f|(null)=2" is the clip's duration. The match is 11 characters long, newline
    // included, so the cut falls right behind it: the bounds go and the closing brace is put back.
    const std::size_t uBounds = sOld10.rfind("f|(null)=2\n") + 11;
    sOld10 = sOld10.substr(0, uBounds) + "}\n";
    oCAnimation oSeedRoot;
    oAnimationSeed("clip_track_1_1", 1, oTextAsBinary(sOld11, &oSeedRoot));
    oAnimationSeed("clip_track_1_0", 1, oTextAsBinary(sOld10, &oSeedRoot));
    for (const std::string& s : {sOld11, sOld10})
    {
        oSWave vIn[2];
        ASSERT_TRUE(LoadBoth(s, vIn)) << s;
        for (oSWave& r : vIn)
        {
            // The target held the three "wave" tracks before the load, so a count of 1 shows that
            // loading replaces tracks instead of adding to them.
            ASSERT_EQ(r.m_oClip.GetTrackCount(), 1u) << s;
            // Neither old layout carries a format word, so the loaded track has to end up as
            // plain, format 0.
            EXPECT_EQ(r.m_oClip.m_vTracks[0].m_eFormat, 0u);
            // The 1.0 keys went through a matrix and std::to_string, which prints six decimals, so
            // exact equality can't be expected.
            ExpectSameKeys(r.m_oClip.m_vTracks[0], rTrack, 1e-5f, s);
        }
        // A 1.0 clip keeps the bounds it had.
        if (&s == &sOld10)
            EXPECT_EQ(vIn[0].m_oClip.m_b3Bounds.m_v3Max.m_fZ, 3.0f);
    }
}

// Damaged tracks fail the load and leave the clip as it was.
TEST(oCAnimation, DamagedTracksFailTheReadAndLeaveTheClip)
{
    oCAnimation oClip;
    oCAnimationTrack& rTrack = oClip.AddTrack(oCString("arm"));
    rTrack.AddKey(0.0f, ClipKey(1.0f));
    rTrack.AddKey(1.0f, ClipKey(2.0f));
    rTrack.AddKey(2.0f, ClipKey(3.0f));
    oClip.m_fDuration = 2.0f;
    const std::string sPlain = oSaveText(&oClip);
    // Repacks the same clip in place, so the plain text has to be saved before this line.
    oClip.SetTracksFormat(oEAnimTrackFormat_F2A2);
    const std::string sPacked = oSaveText(&oClip);
    struct oSCase
    {
        const char* m_pWhat;
        std::string m_sText;
    };
    // Drops the first time and renumbers the other two, leaving the times 1 and 2 against three
    // keys. Both arrays stay well formed by themselves; only their counts disagree.
    const std::string sTwoTimes =
        oReplaceFirst(oReplaceFirst(sPlain, "u|Vector.Length=3\nf|Vector[0]=0\n", "u|Vector.Length=2\n"),
                      "f|Vector[1]=1\nf|Vector[2]=2\n", "f|Vector[0]=1\nf|Vector[1]=2\n");
    // Each case spoils one thing. The falling times read 0, 5, 2. The infinite time comes last, so
    // the order still rises and only a check for finite values can refuse it. Format 2 lies past
    // the two in use, 0 and 1. The packed count claims 300000 keys where data for three follows.
    const oSCase aCases[] = {
        {"times and keys of different counts", sTwoTimes},
        {"falling times", oReplaceFirst(sPlain, "f|Vector[1]=1\n", "f|Vector[1]=5\n")},
        {"a time not a number", oReplaceFirst(sPlain, "f|Vector[1]=1\n", "f|Vector[1]=nan\n")},
        {"an infinite time", oReplaceFirst(sPlain, "f|Vector[2]=2\n", "f|Vector[2]=inf\n")},
        {"an unknown format", oReplaceFirst(sPlain, "{\nu|(null)=0\ns|(null)=arm", "{\nu|(null)=2\ns|(null)=arm")},
        {"more packed keys than bytes", oReplaceFirst(sPacked, "s|(null)=arm\nu|(null)=3\n", "s|(null)=arm\nu|(null)=300000\n")},
        {"a time range of no number",
         oReplaceFirst(sPacked, "uc|(null)=0\nf|(null)=0\nf|(null)=2\n", "uc|(null)=0\nf|(null)=nan\nf|(null)=2\n")},
    };
    for (const oSCase& c : aCases)
    {
        oSWave vIn[2];
        EXPECT_FALSE(LoadBoth(c.m_sText, vIn)) << c.m_pWhat;
        for (const oSWave& r : vIn)
        {
            // An untouched "wave" to compare with. Tolerance 0 below means that even a small
            // change to the arm's keys counts as a partial read.
            oSWave oFresh;
            ASSERT_EQ(r.m_oClip.GetTrackCount(), 3u) << c.m_pWhat;
            EXPECT_STREQ(r.m_oClip.m_sDisplayName.GetText(), "wave") << c.m_pWhat;
            EXPECT_EQ(r.m_oClip.GetDuration(), 1.0f) << c.m_pWhat;
            ExpectSameKeys(r.m_oClip.m_vTracks[0], oFresh.m_oClip.m_vTracks[0], 0.0f, c.m_pWhat);
        }
    }
    // The undamaged texts load.
    oSWave vIn[2];
    // Shows that the base texts load, so the refusals above come from the edits. The second call
    // loads over clips that now hold the first text.
    EXPECT_TRUE(LoadBoth(sPlain, vIn));
    EXPECT_TRUE(LoadBoth(sPacked, vIn));
}

// Words of a damaged clip file over the values a clip stores: NaN and
// infinities fail the read wherever they stand; key values beyond the
// track's bound fail too, and every clip that loads saves, in either track
// form, to a file that loads again (the round trip is the test).
TEST(oCAnimation, HostileValuesFailTheReadAndEveryClipThatLoadsRoundTrips)
{
    // Marker values, each stored once, at the places a word is replaced.
    oCAnimation oClip;
    oCAnimationTrack& rTrack = oClip.AddTrack(oCString("arm"));
    oSBoneTransform oFirst = ClipKey(0.0f), oSecond = ClipKey(0.0f);
    oFirst.m_v3Translation = oCVec3(2222.5f, 1.0f, 2.0f);
    oSecond.m_v3Translation = oCVec3(2223.5f, 1.0f, 2.0f);
    // Set directly on the quaternion to give the rotation a marker too, so this key is not of unit
    // length; it has to load and save all the same.
    oSecond.m_qRotation.m_fX = 0.375f;
    rTrack.AddKey(0.0f, oFirst);
    rTrack.AddKey(1111.5f, oSecond);
    oClip.m_fDuration = 4444.5f;
    oClip.m_b3Bounds = oCBox3(oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(5555.5f, 1.0f, 1.0f));
    const std::vector<uint8_t> vSaved = oSaveBinary(&oClip);
    ASSERT_FALSE(vSaved.empty());
    // Returns a copy of the saved bytes with each marker's first match overwritten by its new
    // word. The search goes byte by byte, since a float may sit at any offset, and it relies on
    // the file keeping floats in the host's byte order. Pairs are applied in turn to the same
    // copy, so a new word must not equal a later marker.
    const auto Damaged = [&vSaved](std::initializer_list<std::pair<float, float>> a_lWords)
    {
        std::vector<uint8_t> v = vSaved;
        for (const auto& [fMarker, fWord] : a_lWords)
        {
            uint8_t au8[4];
            std::memcpy(au8, &fMarker, 4);
            bool bFound = false;
            for (std::size_t i = 0; i + 4 <= v.size() && !bFound; ++i)
                if (std::memcmp(v.data() + i, au8, 4) == 0)
                {
                    std::memcpy(v.data() + i, &fWord, 4);
                    bFound = true;
                }
            // Without this, a marker that no longer occurs in the file would leave the bytes
            // undamaged, and the case would test nothing.
            EXPECT_TRUE(bFound) << fMarker;
        }
        return v;
    };
    // Turns a bit pattern into a float by copying bytes, which lets the test choose exact NaN
    // encodings.
    const auto Word = [](uint32_t a_u)
    {
        float f;
        std::memcpy(&f, &a_u, 4);
        return f;
    };
    const float fMax = std::numeric_limits<float>::max();
    // Three NaNs with different payload and sign bits, then plus and minus infinity.
    const float afNotFinite[] = {Word(0x7FC00000u), Word(0x7FFFFFFFu), Word(0xFFFFFFFFu), Word(0x7F800000u),
                                 Word(0xFF800000u)};
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<uint8_t> m_vBytes;
        bool m_bLoads;
    };
    std::vector<oSCase> vCases;
    for (const float f : afNotFinite)
        for (const float fMarker : {1111.5f, 2222.5f, 0.375f, 4444.5f, 5555.5f})
            vCases.push_back({"not finite", Damaged({{fMarker, f}}), false});
    // Only the time, translation and rotation markers are used here, because the key limit does
    // not cover the duration or the bounds; those accept the largest float further down. With
    // 1.5e30 refused and 1.0e30 accepted, the cases pin the limit closely.
    for (const float f : {fMax, -fMax, 1.5e30f})
        for (const float fMarker : {1111.5f, 2222.5f, 0.375f})
            vCases.push_back({"a key beyond the bound", Damaged({{fMarker, f}}), false});
    vCases.push_back({"the last time at the bound", Damaged({{1111.5f, 1.0e30f}}), true});
    // Two words change at once, giving a span of 2e30 between the keys. That still fits in a
    // float, so packing has a finite range to work with.
    vCases.push_back({"translations across the whole bound", Damaged({{2222.5f, -1.0e30f}, {2223.5f, 1.0e30f}}), true});
    vCases.push_back({"a rotation at the bound", Damaged({{0.375f, 1.0e30f}}), true});
    vCases.push_back({"the largest duration", Damaged({{4444.5f, fMax}}), true});
    vCases.push_back({"the largest bound", Damaged({{5555.5f, fMax}}), true});
    vCases.push_back({"undamaged", vSaved, true});
    for (std::size_t uCase = 0; uCase < vCases.size(); ++uCase)
    {
        const oSCase& c = vCases[uCase];
        SCOPED_TRACE(c.m_pWhat);
        // The name holds the case's index, so inserting a case in the middle renames the seeds
        // after it.
        oAnimationSeed("clip_hostile_" + std::to_string(uCase), 1, c.m_vBytes);
        oSWave oIn;
        const bool bLoaded = oLoadBinary(c.m_vBytes, &oIn.m_oClip);
        EXPECT_EQ(bLoaded, c.m_bLoads);
        if (!bLoaded)
        {
            // A refused read leaves the clip as it was.
            EXPECT_STREQ(oIn.m_oClip.m_sDisplayName.GetText(), "wave");
            EXPECT_EQ(oIn.m_oClip.GetTrackCount(), 3u);
            continue;
        }
        for (const uint32_t uFormat : {uint32_t(oEAnimTrackFormat_Plain), uint32_t(oEAnimTrackFormat_F2A2)})
        {
            SCOPED_TRACE(uFormat);
            // Both rounds use the same loaded clip: it is saved plain first and then converted to
            // packed.
            oIn.m_oClip.SetTracksFormat(uFormat);
            oCAnimation oAgain;
            ASSERT_TRUE(oLoadBinary(oSaveBinary(&oIn.m_oClip), &oAgain));
            ASSERT_EQ(oAgain.GetTrackCount(), 1u);
            // The packed keys stay within the ranges they were measured over.
            const oCAnimationTrack& rRead = oAgain.m_vTracks[0];
            for (uint32_t i = 0; i < rRead.GetKeyCount(); ++i)
                EXPECT_LE(std::fabs(rRead.m_vfTimes[i]), oCAnimationTrack::MaxKeyValue);
            // Saves what was just read and loads it once more. Packing rounds values, and a key at
            // the limit that came back slightly above it would be refused here.
            oCAnimation oThird;
            EXPECT_TRUE(oLoadBinary(oSaveBinary(&oAgain), &oThird));
        }
    }
}

TEST(oCAnimation, FindsTracksByNameWithOrWithoutNamespaces)
{
    oCAnimation o;
    o.AddTrack(oCString("rig:arm"));
    o.AddTrack(oCString("hand"));
    o.AddTrack(oCString("ns:"));
    o.AddTrack(oCString("a:b:Spine"));
    struct oSCase
    {
        const char* m_pName;
        int32_t m_iExact;
        int32_t m_iIgnoring;
    };
    // Ignoring namespaces cuts both names after their last colon: "other:arm" becomes "arm" and
    // finds "rig:arm" at 0, and "b:Spine" finds "a:b:Spine" at 3. What remains must match whole
    // and in case, so "pine" and "Hand" find nothing.
    const oSCase aCases[] = {{"rig:arm", 0, 0},   {"arm", -1, 0},         {"other:arm", -1, 0}, {"hand", 1, 1},
                             {"x:hand", -1, 1},   {"Hand", -1, -1},       {"", -1, 2},          {"Spine", -1, 3},
                             {"b:Spine", -1, 3},  {"a:b:Spine", 3, 3},    {"pine", -1, -1}};
    for (const oSCase& c : aCases)
    {
        EXPECT_EQ(o.FindTrackIndex(oCString(c.m_pName)), c.m_iExact) << c.m_pName;
        EXPECT_EQ(o.FindTrackIndexIgnoringNamespace(oCString(c.m_pName)), c.m_iIgnoring) << c.m_pName;
        // The pointer lookup follows the exact one: null just where the exact index is -1.
        EXPECT_EQ(o.FindTrack(oCString(c.m_pName)) != nullptr, c.m_iExact >= 0) << c.m_pName;
    }
}

TEST(oCAnimation, AppendAndCopyFollowTheOtherClipsTracks)
{
    // A clip of duration 2 and one of duration 1 whose tracks start at 0.
    oSWave oFirst;
    // Longer than the tracks, whose last keys are at 1. Appended keys therefore show whether they
    // are shifted by the clip's duration or by the last key time.
    oFirst.m_oClip.m_fDuration = 2.0f;
    oCAnimation oSecond;
    oSecond.m_fDuration = 1.0f;
    oCAnimationTrack& rArm = oSecond.AddTrack(oCString("other:arm"));
    rArm.AddKey(0.0f, ClipKey(10.0f));
    rArm.AddKey(0.5f, ClipKey(11.0f));
    rArm.AddKey(1.0f, ClipKey(12.0f));
    oSecond.AddTrack(oCString("tail")).AddKey(0.5f, ClipKey(1.0f));
    oSecond.m_b3Bounds = oCBox3(oCVec3(-5.0f, 0.0f, 0.0f), oCVec3(0.0f, 7.0f, 0.0f));
    oFirst.m_oClip.Append(oSecond);
    // Durations add up, 2 + 1, and the bounds become the union of both boxes: X reaches down to -5
    // and Y up to 7 from the second clip, while Z keeps its 3 from the first.
    EXPECT_EQ(oFirst.m_oClip.GetDuration(), 3.0f);
    EXPECT_EQ(oFirst.m_oClip.m_b3Bounds.m_v3Min.m_fX, -5.0f);
    EXPECT_EQ(oFirst.m_oClip.m_b3Bounds.m_v3Max.m_fY, 7.0f);
    EXPECT_EQ(oFirst.m_oClip.m_b3Bounds.m_v3Max.m_fZ, 3.0f);
    // "other:arm" extends "rig:arm", so Append matches tracks without their namespaces. Its keys
    // at 0.5 and 1 move by 2 to 2.5 and 3, while the key at 0 is not carried over, which makes
    // seven keys and puts X = 11 at index 5.
    const oCAnimationTrack& rOwn = oFirst.m_oClip.m_vTracks[0];
    EXPECT_EQ(std::vector<float>(rOwn.m_vfTimes.begin(), rOwn.m_vfTimes.end()),
              (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 2.5f, 3.0f}));
    EXPECT_EQ(rOwn.m_vKeys[5].m_v3Translation.m_fX, 11.0f);
    EXPECT_EQ(oFirst.m_oClip.GetTrackCount(), 3u);  // "tail" dropped
    EXPECT_EQ(oFirst.m_oClip.m_vTracks[1].GetKeyCount(), 2u);  // "hand" not extended

    oCAnimation oCopy;
    // The old track and the duration of 50 have to vanish, since CopyFrom replaces the content and
    // does not merge.
    oCopy.AddTrack(oCString("old"));
    oCopy.m_fDuration = 50.0f;
    oFirst.m_oClip.SetTracksFormat(oEAnimTrackFormat_F2A2);
    oCopy.CopyFrom(oFirst.m_oClip);
    ASSERT_EQ(oCopy.GetTrackCount(), 3u);
    EXPECT_EQ(oCopy.m_vTracks[0].m_sName, oCString("rig:arm"));
    // The source was packed just before, yet the copy's track is plain: CopyFrom does not take
    // over the format.
    EXPECT_EQ(oCopy.m_vTracks[0].m_eFormat, uint32_t(oEAnimTrackFormat_Plain));
    EXPECT_EQ(oCopy.GetDuration(), 3.0f);  // from the tracks, not the stored 3
    EXPECT_STREQ(oCopy.m_sDisplayName.GetText(), "wave");
    EXPECT_EQ(oCopy.m_b3Bounds.m_v3Min.m_fX, -5.0f);
}

TEST(oCAnimation, InfoTextRootTrackAndReset)
{
    oCAnimation oEmpty;
    oCString sInfo;
    oEmpty.GetInfo(sInfo);
    EXPECT_STREQ(sInfo.GetText(), "0Tr x 0s");
    oSWave o;
    o.m_oClip.GetInfo(sInfo);
    EXPECT_STREQ(sInfo.GetText(), "3Tr x 1s");

    oCSkeleton oSkeleton;
    // Makes bone 1 the parent of bone 0, so the root is not the first bone and a lookup that just
    // took index 0 would return the hand's track.
    oSkeleton.AddBone(oCString("hand")).m_iParentIndex = 1;
    oSkeleton.AddBone(oCString("rig:arm"));
    oSkeleton.Rebuild();
    EXPECT_EQ(o.m_oClip.FindRootTrack(oSkeleton), &o.m_oClip.m_vTracks[0]);
    oCMatrix4 m4;
    ASSERT_TRUE(o.m_oClip.GetRootStartMatrix(oSkeleton, m4));
    EXPECT_FLOAT_EQ(m4.GetTranslation().m_fX, 0.0f);
    oSkeleton.GetBone(1).SetName(oCString("arm"));  // exact names only
    // The matrix held a translation of 0 from the call before. Setting 4 first makes it visible
    // that a failed call leaves the output alone.
    m4.SetTranslation(oCVec3(4.0f, 4.0f, 4.0f));
    EXPECT_FALSE(o.m_oClip.GetRootStartMatrix(oSkeleton, m4));
    EXPECT_EQ(m4.GetTranslation().m_fX, 4.0f);

    // A bone sampled from a track without keys takes its bind transform.
    oCBone& rBone = oSkeleton.GetBone(0);
    oCMatrix4 m4Bind;
    m4Bind.SetTranslation(oCVec3(0.0f, 3.0f, 0.0f));
    rBone.SetLocalMatrix(m4Bind);
    oSBoneTransform oOut;
    oBoneSampleTrack(rBone, o.m_oClip.m_vTracks[2], 0.5f, oOut, true);
    EXPECT_EQ(oOut.m_v3Translation.m_fY, 3.0f);
    // The hand track's last key is at time 1 with X = 2, so the sample is that key and not the
    // bind translation.
    oBoneSampleTrackMatrix(rBone, o.m_oClip.m_vTracks[1], 1.0f, m4, false);
    EXPECT_FLOAT_EQ(m4.GetTranslation().m_fX, 2.0f);
    // The same as a new matrix: the sampled key, or the bind matrix.
    EXPECT_EQ(oBoneGetTrackMatrix(rBone, o.m_oClip.m_vTracks[1], 1.0f, false), m4);
    // The "still" track has no keys, so the whole bind matrix comes back, not only its
    // translation.
    const oCMatrix4 m4Still = oBoneGetTrackMatrix(rBone, o.m_oClip.m_vTracks[2], 0.5f, true);
    EXPECT_EQ(m4Still, m4Bind);

    uint64_t uMain = 0, uVideo = 0;
    o.m_oClip.AddMemoryUsage(uMain, uVideo);
    // A lower bound, so containers may hold more. The seven keys take 28 bytes each, three
    // translation and four rotation floats, and each time takes 4: 196 + 28 bytes.
    EXPECT_GE(uMain, sizeof(oCAnimation) + 3u + 28u * 7u + 4u * 7u);
    // Clears the tracks and the duration but keeps the display name.
    o.m_oClip.ResetContent();
    EXPECT_EQ(o.m_oClip.GetTrackCount(), 0u);
    EXPECT_EQ(o.m_oClip.GetDuration(), 0.0f);
    EXPECT_STREQ(o.m_oClip.m_sDisplayName.GetText(), "wave");
}

// Clips by path are the library's, shared: one named by a file the resource
// cache records is read from that cooked file. ">DYN" makes a new clip each
// time; a path that names no resource holds nothing.
TEST(oCAnimation, ClipsComeFromTheLibraryByPathOrNewAndDynamic)
{
    oCFilesTestFolder oFolder;
    oSWave oSaved;
    const std::vector<uint8_t> vBytes = oSaveBinary(&oSaved.m_oClip);
    oFolder.Write("wave.bin", std::string(vBytes.begin(), vBytes.end()));
    oSArchiveManager& rManager = oSArchiveManager::Get();
    oCArchive* pArchive = rManager.CreateArchive(oSStringRef("ClipRefs"), false);
    ASSERT_NE(pArchive, nullptr);
    // The entry names wave.oanim, but the test writes only wave.bin, so a successful load has to
    // go through the cooked path set next. The full resource path is the archive's name, a
    // backslash and the entry's name.
    oSArchiveEntry* pEntry =
        pArchive->AddEntry(oSStringRef(oFolder.Engine("wave.oanim").c_str()), oSStringRef("Samples\\wave.oanim"));
    pEntry->m_sCookedPath = oCString(oSStringRef(oFolder.Engine("wave.bin").c_str()));
    rManager.m_bUseResourceCache = true;
    oCTResourcePtr<oCAnimation> pA = oAnimationRefFromPath(oSStringRef("ClipRefs\\Samples\\wave.oanim"));
    oCTResourcePtr<oCAnimation> pB = oAnimationRefFromPath(oSStringRef("ClipRefs\\Samples\\wave.oanim"));
    // Switched off before the first check that follows, because a failed ASSERT leaves the test at
    // once and would leave the shared manager with the flag set.
    rManager.m_bUseResourceCache = false;
    ASSERT_TRUE(pA);
    EXPECT_EQ(pA.Get(), pB.Get());
    // Just the two pointers held here are counted; the library's own listing of the clip adds no
    // reference.
    EXPECT_EQ(pA->GetRefCount(), 2);
    EXPECT_FALSE(pA->m_bDefaultContent);
    ASSERT_EQ(pA->GetTrackCount(), 3u);
    EXPECT_STREQ(pA->m_vTracks[0].m_sName.GetText(), "rig:arm");
    EXPECT_EQ(pA->GetDuration(), 1.0f);
    EXPECT_EQ(pA->GetResourceRef(), oCResourceRef(oSStringRef("ClipRefs"), oSStringRef("Samples\\wave.oanim"),
                                                  oCAnimation::GetStaticMetaClass()));

    oCTResourcePtr<oCAnimation> pDynamic = oAnimationRefFromPath(oSStringRef(">DYN"));
    oCTResourcePtr<oCAnimation> pOther = oAnimationRefFromPath(oSStringRef(">DYN"));
    ASSERT_TRUE(pDynamic && pOther);
    EXPECT_NE(pDynamic.Get(), pOther.Get());
    EXPECT_EQ(pDynamic->GetRefCount(), 1);
    EXPECT_EQ(pDynamic->GetOwningList(), &oCAnimation::GetLibrary().GetDynamic());
    EXPECT_FALSE(oAnimationRefFromPath(oSStringRef("")));
    EXPECT_FALSE(oAnimationRefFromPath(oSStringRef("no-folder.oanim")));

    // The pointers let go first, because at the end of the scope they would do so only after
    // ReleaseAll has emptied the library. Removing the archive last keeps "ClipRefs" out of the
    // shared manager for the tests that follow.
    pA.Release();
    pB.Release();
    pDynamic.Release();
    pOther.Release();
    oCAnimation::GetLibrary().ReleaseAll();
    rManager.RemoveArchive(pArchive);
}
