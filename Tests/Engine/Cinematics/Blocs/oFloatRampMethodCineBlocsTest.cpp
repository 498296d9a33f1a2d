/*
 * Checks cinematic blocs that pass a float to a method of a game object through a delegate, one
 * taking the value from a ramp and one from noise, and checks that older stored forms still load.
 * A recording target stands at the receiving end. The scene tests aim a delegate at it by path and
 * method id, register the cinematic, advance the player or the bloc, then compare what was
 * recorded. Others work on a lone bloc, sampling it, building its timeline curve, or saving it and
 * editing the bytes before loading them back.
 */
#include "ObjectCineBlocTestScene.h"

#include "Kernel/Math/oLatticeNoise.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Cinematics/Blocs/oFloatRampMethodCineBlocs.h"
#include "Engine/Cinematics/oCBasicFloatRampCineBloc.h"
#include "Engine/Cinematics/oCCinematicPlayer.h"
#include "Kernel/Math/oCFloatRamp.h"

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace oObjectCineBlocTest;
using namespace oCameraCineBlocTest;

// A target whose methods record what they receive: one float, one int, and
// none.
class oCFloatMethodTestGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCFloatMethodTestGo);

public:
    // The delegate stores these ids, not names. 0x7E237AFF must stay unregistered here, because
    // the first test uses it as the id of no method.
    static constexpr std::uint32_t SetLevelId = 0x7E237A01;
    static constexpr std::uint32_t SetCountId = 0x7E237A02;
    static constexpr std::uint32_t PokeId = 0x7E237A03;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    void SetLevel(float a_fLevel)
    {
        // Recorded before the hook runs, so a call whose hook destroys the caller is still
        // counted.
        m_vfLevels.push_back(a_fLevel);
        if (m_fnOnLevel)
            m_fnOnLevel();
    }
    void SetCount(std::int32_t a_iCount) { m_iCount = a_iCount; }
    void Poke() { ++m_iPokes; }

    std::vector<float> m_vfLevels;
    // Runs inside the bloc's call, while the cinematic is still updating. The tests capture locals
    // by reference in it, so they clear it before those locals go out of scope.
    std::function<void()> m_fnOnLevel;
    std::int32_t m_iCount = 0;
    std::int32_t m_iPokes = 0;
};

oMETA_CLASS_DEFINE_CONCRETE(oCFloatMethodTestGo, 0x7E237A00, oCGameObject, oEMetaRoute::Virtual)

void oCFloatMethodTestGo::RegisterMembers(oCMetaClass*)
{
    using C = oCFloatMethodTestGo;
    oCreateMetaMethod<C, void, float>(SetLevelId, "SetLevel", &C::SetLevel, "Level");
    // SetCount and Poke are registered properly so that a bloc can find them and still has to
    // refuse them for their signature.
    oCreateMetaMethod<C, void, std::int32_t>(SetCountId, "SetCount", &C::SetCount, "Count");
    oCreateMetaMethod<C, void>(PokeId, "Poke", &C::Poke);
}

namespace
{
void Constant(oCControlPointCurve& a_rCurve, float a_fValue)
{
    // Two keys of equal value at both ends of 0 to 1 make the curve flat, so the result does not
    // depend on the time sampled.
    const oCVec2 av2Keys[2] = {oCVec2(0.0f, a_fValue), oCVec2(1.0f, a_fValue)};
    a_rCurve.SetFromPoints(av2Keys, 2);
}

void Aim(oCGoDelegate& a_rDelegate, const char* a_pszPath, std::uint32_t a_uMethod)
{
    // Sets just the path and the id. The target is reached through registration, so this comes
    // before RegisterAll.
    a_rDelegate.m_pTarget.SetPath(oSStringRef(a_pszPath));
    a_rDelegate.m_uMethodId = a_uMethod;
}
} // namespace

TEST(oCFloatRampMethodCineBloc, PassesMagnitudeTimesTheRampEveryFrame)
{
    oSObjectScene o;
    auto* pTarget = o.Object<oCFloatMethodTestGo>("Target");
    auto* pBloc = o.Bloc<oCFloatRampMethodCineBloc>();
    Constant(pBloc->m_oRamp, 0.5f);
    pBloc->m_fMagnitude = 2.0f;
    pBloc->SetDuration(1.0f);
    Aim(pBloc->m_oDelegate, "level:Target", oCFloatMethodTestGo::SetLevelId);
    o.m_oCinematic.SetDuration(1.0f);
    o.m_oCinematic.RegisterAll();
    o.m_oCinematic.PostGameRegisterAll();
    o.m_oCinematic.GetPlayer().Play(0.0f, false);
    // Four steps of 0.125 end at 0.5, well inside the duration of 1, so the bloc is active in each
    // frame. Each call passes 2.0 * 0.5 = 1.0.
    for (int i = 0; i < 4; ++i)
        o.m_oCinematic.GetPlayer().Update(0.125f);
    // Exactly four also means that Play sends no value of its own.
    ASSERT_EQ(pTarget->m_vfLevels.size(), 4u) << "one call a frame";
    for (float f : pTarget->m_vfLevels)
        EXPECT_FLOAT_EQ(f, 1.0f);
    // Other signatures are not called.
    for (std::uint32_t uMethod : {oCFloatMethodTestGo::SetCountId, oCFloatMethodTestGo::PokeId, 0x7E237AFFu})
    {
        // Changed while the bloc is still registered, so the target is there and only the check of
        // the method can stop the call.
        pBloc->m_oDelegate.m_uMethodId = uMethod;
        pBloc->Update(At(0.5f));
    }
    EXPECT_EQ(pTarget->m_vfLevels.size(), 4u);
    EXPECT_EQ(pTarget->m_iCount, 0);
    EXPECT_EQ(pTarget->m_iPokes, 0);
    // Unregistered, the delegate holds no target.
    pBloc->m_oDelegate.m_uMethodId = oCFloatMethodTestGo::SetLevelId;
    // The valid id is back in place, so from here a missing target is the one thing that can stop
    // the call. The player is reset before the blocs are unregistered.
    EXPECT_TRUE(o.m_oCinematic.GetPlayer().Reset());
    o.m_oCinematic.UnregisterAll();
    pBloc->Update(At(0.5f));
    EXPECT_EQ(pTarget->m_vfLevels.size(), 4u);
}

TEST(oCFloatRampMethodCineBloc, ARampWithoutDurationReadsItsEnd)
{
    // Found failing: a duration of 0 read the curve's start.
    struct oSCase
    {
        float m_fDuration, m_fTime, m_fValue;
    };
    // The default ramp rises from 0 to 1, so 0.5 of 2.0 reads 0.25, and a time past the end stays
    // at 1. Zero, negative and NaN durations give no usable quotient and read the end. In the last
    // case 1e30 / 1e-30 overflows a float to infinity, which must also read the end.
    const oSCase aCases[] = {
        {2.0f, 0.5f, 0.25f}, {2.0f, 3.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {-1.0f, 0.5f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.5f, 1.0f}, {1e-30f, 1e30f, 1.0f},
    };
    for (const oSCase& r : aCases)
    {
        oCFloatRampMethodCineBloc oBloc;
        oBloc.m_fDuration = r.m_fDuration;
        EXPECT_FLOAT_EQ(oBloc.EvaluateAtLocalTime(r.m_fTime), r.m_fValue) << r.m_fDuration << " at " << r.m_fTime;
    }
    oCFloatRampMethodCineBloc oBloc;
    oBloc.m_fDuration = 4.0f;
    // Key times run from 0 to 1 and the timeline wants seconds. With a duration of 4, the key at
    // 0.25 lands at 1.0 and the key at 1.0 lands at 4.0, values unchanged.
    const oCVec2 av2Keys[3] = {oCVec2(0.0f, 0.0f), oCVec2(0.25f, 1.0f), oCVec2(1.0f, 0.5f)};
    oBloc.m_oRamp.SetFromPoints(av2Keys, 3);
    oCTVector<oCVec2> vPoints;
    oBloc.BuildTimelineCurve(vPoints);
    ASSERT_EQ(vPoints.Count(), 3u);
    EXPECT_EQ(vPoints[1], oCVec2(1.0f, 1.0f));
    EXPECT_EQ(vPoints[2], oCVec2(4.0f, 0.5f));
}

TEST(oCFloatRampMethodCineBloc, AMethodThatRemovesAddsAndDestroysBlocs)
{
    oSObjectScene o;
    auto* pTarget = o.Object<oCFloatMethodTestGo>("Target");
    auto* pFirst = o.Bloc<oCFloatRampMethodCineBloc>();
    auto* pSecond = o.Bloc<oCFloatRampMethodCineBloc>();
    for (oCFloatRampMethodCineBloc* p : {pFirst, pSecond})
    {
        Aim(p->m_oDelegate, "level:Target", oCFloatMethodTestGo::SetLevelId);
        p->SetDuration(2.0f);
    }
    o.m_oCinematic.SetDuration(2.0f);
    o.m_oCinematic.RegisterAll();
    o.m_oCinematic.GetPlayer().Play(0.0f, false);
    int iCall = 0;
    // Changes the bloc list from inside the update that walks it. The first frame makes one call,
    // as the other bloc is gone before its turn; the second makes one from the survivor; the last
    // two make none.
    pTarget->m_fnOnLevel = [&]()
    {
        ++iCall;
        if (iCall == 1)
        {
            // The other bloc goes, a new one comes.
            oICineBloc* pOther = o.m_oCinematic.GetBlocs()[0] == pFirst ? pSecond : pFirst;
            // A bloc is destroyed only once the cinematic has let go of it, otherwise its list
            // would keep a dangling pointer.
            if (o.m_oCinematic.RemoveBloc(pOther))
                oDestroySerializable(pOther);
            auto* pNew = oTCreateSerializable<oCFloatRampMethodCineBloc>();
            // No delegate is aimed, so the new bloc never reaches the hook and does not disturb
            // the count of calls.
            pNew->SetDuration(2.0f);
            o.m_oCinematic.AddBloc(pNew);
        }
        else if (iCall == 2)
        {
            // The calling bloc takes itself out and destroys itself.
            for (oICineBloc* pBloc : o.m_oCinematic.GetBlocs())
                if (pBloc == pFirst || pBloc == pSecond)
                {
                    // Control returns from here into the update of a bloc that no longer exists,
                    // so nothing after the method call may touch its members.
                    if (o.m_oCinematic.RemoveBloc(pBloc))
                        oDestroySerializable(pBloc);
                    // The loop has to end here, because the removal changed the list it is
                    // iterating over.
                    break;
                }
        }
    };
    for (int i = 0; i < 4; ++i)
        o.m_oCinematic.GetPlayer().Update(0.25f);
    EXPECT_EQ(iCall, 2) << "the survivor of the first frame was the caller of the second";
    EXPECT_EQ(o.m_oCinematic.GetBlocs().Count(), 1u);
    // The hook refers to iCall and the bloc pointers, which go out of scope before the scene does.
    pTarget->m_fnOnLevel = nullptr;
}

TEST(oCFloatRampMethodCineBloc, AMethodThatDestroysTheCinematic)
{
    oSObjectScene o;
    auto* pTarget = o.Object<oCFloatMethodTestGo>("Target");
    // On the heap and apart from the scene's own cinematic, so that the hook can delete it. Scene
    // and level are then set by hand, which the path of the delegate needs.
    auto* pCinematic = new oCCinematic();
    pCinematic->GetContext().m_pScene = &o.m_oScene;
    pCinematic->GetContext().m_pLevel = &o.m_pLevel->m_oLevel;
    for (int i = 0; i < 2; ++i)
    {
        auto* pBloc = oTCreateSerializable<oCFloatRampMethodCineBloc>();
        Aim(pBloc->m_oDelegate, "level:Target", oCFloatMethodTestGo::SetLevelId);
        pCinematic->AddBloc(pBloc);
    }
    pCinematic->RegisterAll();
    pCinematic->GetPlayer().Play(0.0f, false);
    pTarget->m_fnOnLevel = [&]()
    {
        if (pCinematic == nullptr)
            return;
        oCCinematic* p = pCinematic;
        // Cleared before the teardown, so that a further call of the hook returns at once instead
        // of deleting twice. The test also reads it afterwards as proof that the hook ran.
        pCinematic = nullptr;
        EXPECT_TRUE(p->GetPlayer().Reset());
        p->UnregisterAll();
        // The player's Update is still on the stack at this point, so it must return without
        // reading the player, the cinematic or the blocs again.
        delete p;
    };
    // Taken beforehand because pCinematic becomes null during the update. The reference dangles
    // once Update returns and must not be used after that.
    oCCinematicPlayer& rPlayer = pCinematic->GetPlayer();
    rPlayer.Update(0.25f);
    EXPECT_EQ(pCinematic, nullptr);
    EXPECT_EQ(pTarget->m_vfLevels.size(), 1u) << "the second bloc was not called";
    pTarget->m_fnOnLevel = nullptr;
}

TEST(oCFloatNoiseMethodCineBloc, Samples)
{
    oCFloatNoiseMethodCineBloc oBloc;
    oBloc.m_fDuration = 2.0f;
    oBloc.m_fMean = 3.0f;
    oBloc.m_fMagnitude = 2.0f;
    oBloc.m_fFrequency = 10.0f;
    // The fades keep their default of 0.3 here. At either end the noise is scaled to zero and the
    // base of 3 is left.
    EXPECT_FLOAT_EQ(oBloc.GetSample(0.0f, 2.0f, 3.0f), 3.0f) << "faded in from nothing";
    EXPECT_FLOAT_EQ(oBloc.GetSample(2.0f, 2.0f, 3.0f), 3.0f) << "faded out to nothing";
    // Time 1.0 lies between the fades, which cover 0 to 0.3 and 1.7 to 2.0, so the noise at 1.0 *
    // 10 counts in full.
    EXPECT_FLOAT_EQ(oBloc.GetSample(1.0f, 2.0f, 3.0f), 3.0f + 2.0f * oSmoothNoise(10.0f)) << "full between";
    // Half way through the fade in, 0.15 / 0.3 = 0.5 of the noise at 0.15 * 10 = 1.5 is added.
    EXPECT_FLOAT_EQ(oBloc.GetSample(0.15f, 2.0f, 3.0f), 3.0f + 2.0f * oSmoothNoise(1.5f) * 0.15f / 0.3f);
    // A phase above frequency x time: the coordinate is negative and its
    // integer part rounds toward zero, between N(0) and N(1).
    oBloc.m_fFadeInDuration = 0.0f;
    // With the fade in set to zero, the sample at time 0 carries the full noise; otherwise the
    // fade would hide it.
    oBloc.m_fFrequency = 1.0f;
    oBloc.m_fPhase = 0.25f;
    // The coordinate is 0 * 1 - 0.25 = -0.25, which truncates to 0 with a fraction of -0.25. The
    // cosine ignores the sign, so w is about 0.146. Rounding down instead would blend N(-1) and
    // N(0).
    const float w = float((1.0 - std::cos(double(-0.25f * 3.14159265f))) * 0.5);
    const float fExpected = (1.0f - w) * oLatticeNoise(0) + w * oLatticeNoise(1);
    // The third argument sets the level: 0 is passed and the expected value has no mean added,
    // though m_fMean is still 3.
    EXPECT_NEAR(oBloc.GetSample(0.0f, 1.0f, 0.0f), fExpected, 1e-6f);
}

TEST(oCFloatNoiseMethodCineBloc, ThePreviewIsBounded)
{
    // Found failing: a duration from a file sized the preview without a bound.
    struct oSCase
    {
        float m_fDuration;
        std::uint32_t m_uPoints;
    };
    // One point for each whole tenth of a second and a closing one: 1.0 gives 10 + 1, 0.05 gives 0
    // + 1. Huge and infinite durations stop at the maximum, and NaN counts as no duration.
    const oSCase aCases[] = {
        {1.0f, 11u}, {0.05f, 1u}, {0.0f, 1u}, {-5.0f, 1u}, {std::numeric_limits<float>::quiet_NaN(), 1u},
        {1e30f, oCFloatNoiseMethodCineBloc::MaxPreviewPoints + 1}, {std::numeric_limits<float>::infinity(),
                                                                    oCFloatNoiseMethodCineBloc::MaxPreviewPoints + 1},
    };
    for (const oSCase& r : aCases)
    {
        oCFloatNoiseMethodCineBloc oBloc;
        oBloc.m_fDuration = r.m_fDuration;
        oCTVector<oCVec2> vPoints;
        // A leftover point shows that the list is emptied first; if it were kept, each count would
        // be one too high.
        vPoints.Add(oCVec2(9.0f, 9.0f));
        oBloc.BuildTimelineCurve(vPoints);
        EXPECT_EQ(vPoints.Count(), r.m_uPoints) << r.m_fDuration;
    }
    oCFloatNoiseMethodCineBloc oBloc;
    oCTVector<oCVec2> vPoints;
    oBloc.BuildTimelineCurve(vPoints);
    ASSERT_EQ(vPoints.Count(), 11u);
    for (std::uint32_t i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(vPoints[i].m_fX, 0.1f * float(i)) << i;
    // Compared exactly, since the closing point sits on the duration itself and not on a sum of
    // steps.
    EXPECT_EQ(vPoints[10].m_fX, 1.0f);
    EXPECT_FLOAT_EQ(vPoints[0].m_fY, 0.5f) << "the mean at the start";
}

TEST(oCFloatNoiseMethodCineBloc, CallsItsMethodWithTheSample)
{
    oSObjectScene o;
    auto* pTarget = o.Object<oCFloatMethodTestGo>("Target");
    auto* pBloc = o.Bloc<oCFloatNoiseMethodCineBloc>();
    Aim(pBloc->m_oDelegate, "scene:Target", oCFloatMethodTestGo::SetLevelId);
    o.m_oCinematic.RegisterAll();
    o.m_oCinematic.PostGameRegisterAll();
    // The bloc is driven directly, without the player. The single recorded value shows that Start
    // and Stop do not call the method.
    pBloc->Start(At(0.0f));
    pBloc->Update(At(0.5f));
    pBloc->Stop(At(1.0f));
    ASSERT_EQ(pTarget->m_vfLevels.size(), 1u);
    EXPECT_FLOAT_EQ(pTarget->m_vfLevels[0], pBloc->GetSample(0.5f, 1.0f, 1.0f));
}

TEST(oFloatRampMethodCineBlocs, StoredFormsAndTheOlderNoise)
{
    oCFloatRampMethodCineBloc oRamp;
    // These values are exact in binary, so they can be compared with EXPECT_EQ after a round trip.
    // Those of the noise all differ, so swapped fields would show.
    oRamp.m_fMagnitude = 0.8125f;
    oRamp.m_fDuration = 3.0f;
    Constant(oRamp.m_oRamp, 0.25f);
    Aim(oRamp.m_oDelegate, "scene:Target", oCFloatMethodTestGo::SetLevelId);
    oCFloatNoiseMethodCineBloc oNoise;
    oNoise.m_fMean = 0.5625f;
    oNoise.m_fMagnitude = 0.6875f;
    oNoise.m_fFrequency = 12.5f;
    oNoise.m_fPhase = 0.4375f;
    oNoise.m_fFadeInDuration = 0.125f;
    oNoise.m_fFadeOutDuration = 0.375f;
    Aim(oNoise.m_oDelegate, "level:Target", oCFloatMethodTestGo::SetLevelId);
    for (oISerializable* pSaved : std::initializer_list<oISerializable*>{&oRamp, &oNoise})
    {
        const std::vector<uint8_t> vSaved = oSaveBinary(pSaved);
        oISerializable* pBack = oCreateSerializable(pSaved->GetMetaClass());
        ASSERT_TRUE(oLoadBinary(vSaved, pBack));
        // Comparing the bytes of a second save also covers stored fields that no check below
        // names.
        EXPECT_EQ(oSaveBinary(pBack), vSaved);
        oISerializable* pText = oCreateSerializable(pSaved->GetMetaClass());
        ASSERT_TRUE(oLoadText(oSaveText(pSaved), pText));
        EXPECT_EQ(oSaveBinary(pText), vSaved);
        oDestroySerializable(pBack);
        oDestroySerializable(pText);
    }
    oCFloatRampMethodCineBloc oRampBack;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oRamp), &oRampBack));
    EXPECT_EQ(oRampBack.m_fMagnitude, 0.8125f);
    EXPECT_EQ(oRampBack.m_oDelegate.m_uMethodId, oCFloatMethodTestGo::SetLevelId);
    EXPECT_STREQ(oRampBack.m_oDelegate.m_pTarget.GetPath().GetText(), "scene:Target");
    // The owner has to be the bloc that was loaded into, not the one that was saved.
    EXPECT_EQ(oRampBack.m_oDelegate.GetOwner(), &oRampBack);
    // Version 1.0 of the noise: no fades stored, 0.3 each.
    std::vector<uint8_t> v = oSaveBinary(&oNoise);
    // Both edits are needed together: the entry lowers the stored minor version from 1 to 0, and
    // the floats lose their last two. With just one of them, the reader would expect a different
    // number of floats than the data holds.
    Splice(v, ClassEntry("oCFloatNoiseMethodCineBloc", oCFloatNoiseMethodCineBloc::ClassId, 1),
           ClassEntry("oCFloatNoiseMethodCineBloc", oCFloatNoiseMethodCineBloc::ClassId, 0));
    Splice(v, Floats({0.5625f, 0.6875f, 12.5f, 0.4375f, 0.125f, 0.375f}), Floats({0.5625f, 0.6875f, 12.5f, 0.4375f}));
    oCFloatNoiseMethodCineBloc oOld;
    ASSERT_TRUE(oLoadBinary(v, &oOld));
    EXPECT_EQ(oOld.m_fMean, 0.5625f) << "the mean comes first";
    EXPECT_EQ(oOld.m_fMagnitude, 0.6875f);
    EXPECT_EQ(oOld.m_fPhase, 0.4375f);
    // 0.3 differs from the 0.125 and 0.375 of the saved bloc, so these cannot be leftovers from
    // the newer data.
    EXPECT_EQ(oOld.m_fFadeInDuration, 0.3f);
    EXPECT_EQ(oOld.m_fFadeOutDuration, 0.3f);
    // The delegate is read correctly only if the reader consumed four floats and not six.
    EXPECT_EQ(oOld.m_oDelegate.m_uMethodId, oCFloatMethodTestGo::SetLevelId);
    // Copies keep the settings, for a delegate of their own.
    const oCFloatNoiseMethodCineBloc oCopy(oNoise);
    EXPECT_EQ(oCopy.m_fFrequency, 12.5f);
    EXPECT_EQ(oCopy.m_oDelegate.GetOwner(), &oCopy);
    EXPECT_STREQ(oCopy.m_oDelegate.m_pTarget.GetPath().GetText(), "level:Target");
}

// A ramp, a curve or nothing alone as a root object: the saved bytes of each
// stored value.
class oCRampBytesCarrier : public oISerializable
{
    oMETA_CLASS_DECLARE(oCRampBytesCarrier);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        // The kind itself is not written, so saves of different kinds differ just by the bytes of
        // the value.
        if (m_iKind == 1)
            return m_oRamp.Serialize(a_rSerializer);
        return m_iKind == 2 ? m_oCurve.Serialize(a_rSerializer) : true;
    }
    // 0 writes nothing, 1 the ramp, 2 the curve.
    int m_iKind = 0;
    oCFloatRamp m_oRamp;
    oCControlPointCurve m_oCurve;
};

oMETA_CLASS_DEFINE_CONCRETE(oCRampBytesCarrier, 0x7E237A10, oISerializable, oEMetaRoute::Virtual)

namespace
{
// Cuts out the bytes of one value by saving the carrier without and with it. The carrier's kind is
// switched for the first save and put back.
oCBinaryFileBuilder StoredBytesOf(oCRampBytesCarrier& a_rCarrier)
{
    const int iKind = a_rCarrier.m_iKind;
    a_rCarrier.m_iKind = 0;
    const std::vector<uint8_t> vEmpty = oSaveBinary(&a_rCarrier);
    a_rCarrier.m_iKind = iKind;
    const std::vector<uint8_t> vFull = oSaveBinary(&a_rCarrier);
    // The same file with the value between the object's start and its end
    // mark (the last word).
    oCBinaryFileBuilder o;
    // If the empty file has 40 bytes and the full one 64, the value starts at 36 and is 24 long,
    // leaving the 4 byte end mark at 60. The sizes are checked first because the unsigned
    // subtractions would wrap; on failure the result is empty.
    if (vEmpty.size() >= 4 && vFull.size() > vEmpty.size())
        o.Raw(vFull.data() + vEmpty.size() - 4, vFull.size() - vEmpty.size());
    return o;
}
} // namespace

TEST(oCBasicFloatRampCineBloc, AFirstVersionRampBecomesACurveOfItsFiniteKeys)
{
    oCBasicFloatRampCineBloc oBloc;
    oBloc.m_fDuration = 2.0f;
    const oCVec2 av2Keys[3] = {oCVec2(0.0f, 0.125f), oCVec2(0.5f, 0.5f), oCVec2(1.0f, 0.875f)};
    oBloc.m_oRamp.SetFromPoints(av2Keys, 3);
    std::vector<uint8_t> v = oSaveBinary(&oBloc);
    ASSERT_FALSE(v.empty());

    oCRampBytesCarrier oCurve;
    oCurve.m_iKind = 2;
    // The same curve as in the bloc, so its stored bytes can be found in v and replaced.
    oCurve.m_oCurve = oBloc.m_oRamp;
    oCRampBytesCarrier oOld;
    oOld.m_iKind = 1;
    oOld.m_oRamp.SetKey(0.0f, 0.25f);
    oOld.m_oRamp.SetKey(0.25f, std::numeric_limits<float>::infinity()); // dropped: no number
    oOld.m_oRamp.SetKey(1.0f, 0.75f);
    oOld.m_oRamp.SetRange(0.0f, 1.0f);
    // The class entry goes back to minor version 0 and the curve's bytes give way to a ramp's, so
    // that version and content agree as in an old file.
    Splice(v, ClassEntry("oIFloatRampCineBloc", oIFloatRampCineBloc::ClassId, oIFloatRampCineBloc::VersionMinor),
           ClassEntry("oIFloatRampCineBloc", oIFloatRampCineBloc::ClassId, 0));
    Splice(v, StoredBytesOf(oCurve), StoredBytesOf(oOld));

    oCBasicFloatRampCineBloc oRead;
    ASSERT_TRUE(oLoadBinary(v, &oRead));
    EXPECT_EQ(oRead.m_fDuration, 2.0f);
    // Linear between the two finite keys: half way at the middle of the bloc.
    EXPECT_FLOAT_EQ(oRead.EvaluateAtLocalTime(0.0f), 0.25f);
    // Time 1.0 of 2.0 is 0.5 along the curve, and half way from 0.25 to 0.75 is 0.5. The start and
    // end values differ from the 0.125 and 0.875 of the replaced curve, which shows that the ramp
    // was read.
    EXPECT_FLOAT_EQ(oRead.EvaluateAtLocalTime(1.0f), 0.5f);
    EXPECT_FLOAT_EQ(oRead.EvaluateAtLocalTime(2.0f), 0.75f);
    // Saved again, it is a current file.
    oCBasicFloatRampCineBloc oAgain;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oRead), &oAgain));
    EXPECT_FLOAT_EQ(oAgain.EvaluateAtLocalTime(1.0f), 0.5f);
}
