/*
 * Tests beam effectors in three ways. Most cases drive a single effector through a small rig: the
 * test builds beams by hand, sets the setting's fields, runs updates with chosen time steps and
 * reads the values written to the points or the beam's offsets. A second group saves settings and
 * loads them back, including kinds the loader must refuse. The last two tests run a complete beam
 * effect on a scene graph stepped by a scheduler, first to follow a fade-out to its end, then to
 * feed extreme stored values through loading and sixty frames.
 */
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Vfx/Beams/oC3dBeamEffect.h"
#include "Engine/Vfx/Beams/oC3dBeamEffectSetting.h"
#include "Engine/Vfx/Beams/oC3dBeamEmitter.h"
#include "Engine/Vfx/Beams/oC3dBeamRenderers.h"
#include "Engine/Vfx/Beams/oC3dBeamEffectors.h"
#include "Engine/Vfx/Beams/oCBeamGraphic3dObject.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Resources/oILibrary.h"

namespace oBeamEffectorTest
{
// An effector of class TRuntime on its own setting, over a graphic object
// whose beams the test builds.
template <class TRuntime, class TSetting> struct oSEffectorRig
{
    // The effector and the context get the addresses of members of this rig, so a rig has to stay
    // where it was built. Tests change m_oSetting after this constructor has run, and the effector
    // sees the new values without a further ApplySettings.
    oSEffectorRig()
    {
        m_pEffector = static_cast<TRuntime*>(oCreateRsRuntime(TRuntime::GetStaticMetaClass()));
        m_pEffector->ApplySettings(&m_oSetting);
        m_oContext.m_pGraphicObject = &m_oObject;
    }
    // The destructor body runs before the members are destroyed, so the effector goes while the
    // setting and the graphic object it was given still exist.
    ~oSEffectorRig() { oDestroyRsRuntime(m_pEffector); }
    // Points at the given distances.
    oSBeam& AddBeam(std::initializer_list<float> a_lDistances)
    {
        // Tests keep the returned reference while they add more beams, so they rely on earlier
        // beams staying at their address.
        oSBeam& r = m_oObject.AddBeam();
        oCBeamGraphic3dObject::ResizePoints(r, uint32_t(a_lDistances.size()));
        uint32_t i = 0;
        // Nothing in the rig derives distances from positions, so these numbers alone decide where
        // a ramp is sampled. The last one acts as the beam's length: in {0, 1, 4} the middle point
        // lies at 1 / 4 = 0.25. Colours and sizes keep their initial values, with an alpha of 1.
        for (float f : a_lDistances)
            r.m_voPoints[i++].m_fDistance = f;
        return r;
    }
    // Start is a separate step so that a test can first set the fields that are read at the start,
    // such as the redraw delay. The ramp tests skip it, since ramps depend on no elapsed time.
    void Start() { m_pEffector->Start(m_oContext); }
    // One update as the effect runs it: offsets reset, then the effector.
    void Apply(float a_fDt)
    {
        m_oContext.m_fDeltaTime = a_fDt;
        // Offset effectors add to what the beam holds, so without this reset a constant offset of
        // 2 would read 6 after three updates. Colours, sizes and uv offsets are not reset; a test
        // that needs fresh values there writes them itself.
        m_oObject.ResetBeamOffsets();
        m_pEffector->Apply(m_oContext);
    }

    TSetting m_oSetting;
    TRuntime* m_pEffector = nullptr;
    oCBeamGraphic3dObject m_oObject;
    oSBeamUpdateContext m_oContext;
};

using oSOscillationRig = oSEffectorRig<oC3dBeamEffectorOscillation, oC3dBeamEffectorOscillationSetting>;
using oSFadeRig = oSEffectorRig<oC3dBeamEffectorFade, oC3dBeamEffectorFadeSetting>;
using oSRandomRig = oSEffectorRig<oC3dBeamEffectorRandomOffset, oC3dBeamEffectorRandomOffsetSetting>;

// The oscillation's curve y = x over the period.
void RampUp(oCControlPointCurve& a_rCurve)
{
    // With y = x a sampled value equals the place it was sampled at, so expectations can be worked
    // out directly as distance / length or phase / period.
    a_rCurve.Reset();
}
} // namespace oBeamEffectorTest
using namespace oBeamEffectorTest;

TEST(BeamEffectors, DefaultsPaintWhiteKeepAlphaAndWidthAndAddNothing)
{
    {
        oSEffectorRig<oC3dBeamEffectorColorRamp, oC3dBeamEffectorColorRampSetting> o;
        oSBeam& r = o.AddBeam({0, 1, 2});
        // Zeros make the difference visible: the ramp replaces colour and alpha, so they come back
        // as 1. Had it multiplied, they would have stayed 0.
        r.m_voPoints[1].m_afColour[0] = 0.0f;
        r.m_voPoints[1].m_afColour[3] = 0.0f;
        o.Apply(0.1f);
        for (const oCBeamPoint& p : r.m_voPoints)
            for (float f : p.m_afColour)
                EXPECT_FLOAT_EQ(f, 1.0f);
    }
    {
        oSEffectorRig<oC3dBeamEffectorSizeRamp, oC3dBeamEffectorSizeRampSetting> o;
        oSBeam& r = o.AddBeam({0, 1, 2});
        // The size ramp scales the size that is already there, so a default curve gives 3 * 1 = 3
        // and not 1.
        r.m_voPoints[2].m_fSize = 3.0f;
        o.Apply(0.1f);
        EXPECT_FLOAT_EQ(r.m_voPoints[2].m_fSize, 3.0f);
    }
    {
        oSEffectorRig<oC3dBeamEffectorUvOffset, oC3dBeamEffectorUvOffsetSetting> o;
        oSBeam& r = o.AddBeam({0, 1, 2});
        // Uv offsets are replaced, not added to: the 3 and 4 placed here have to be gone after one
        // update with the default curves.
        r.m_voPoints[2].m_v2UvOffset = oCVec2(3, 4);
        o.Apply(0.1f);
        EXPECT_EQ(r.m_voPoints[2].m_v2UvOffset.m_fX, 0.0f);
        EXPECT_EQ(r.m_voPoints[2].m_v2UvOffset.m_fY, 0.0f);
    }
    {
        oSOscillationRig o;
        oSBeam& r = o.AddBeam({0, 1});
        o.Start();
        o.Apply(0.3f);
        EXPECT_EQ(r.m_v3StartOffset, oCVec3());
        EXPECT_EQ(r.m_v3EndOffset, oCVec3());
        EXPECT_TRUE(o.m_oSetting.m_oOffsetOverPeriod.m_bLinkEnds);
    }
    {
        // A default fade does nothing and lets the effect end at the first
        // update after a stop request.
        oSFadeRig o;
        oSBeam& r = o.AddBeam({0, 1});
        r.m_voPoints[0].m_afColour[3] = 0.5f;
        o.Start();
        o.Apply(0.1f);
        EXPECT_EQ(r.m_voPoints[0].m_afColour[3], 0.5f);
        EXPECT_FALSE(o.m_pEffector->IsFinished());
        // The request alone is not what is checked here: the fade learns that its time is over in
        // the Apply that follows. The oscillation, by contrast, is finished as soon as it is asked
        // to stop.
        o.m_pEffector->RequestStop();
        o.Apply(0.1f);
        EXPECT_TRUE(o.m_pEffector->IsFinished());
        EXPECT_EQ(r.m_voPoints[0].m_afColour[3], 0.5f);
    }
}

TEST(BeamEffectors, RampsSampleAlongTheBeamAndAZeroLengthBeamTakesTheirStart)
{
    oSEffectorRig<oC3dBeamEffectorAlphaRamp, oC3dBeamEffectorAlphaRampSetting> oAlpha;
    RampUp(oAlpha.m_oSetting.m_oAlphaAlongBeam);
    oSEffectorRig<oC3dBeamEffectorSizeRamp, oC3dBeamEffectorSizeRampSetting> oSize;
    RampUp(oSize.m_oSetting.m_oSizeAlongBeam);
    oSEffectorRig<oC3dBeamEffectorUvOffset, oC3dBeamEffectorUvOffsetSetting> oUv;
    RampUp(oUv.m_oSetting.m_oUAlongBeam);
    // V is held at 1 while U rises, so swapped curves would show at the middle point, which
    // expects 0.5 and 1.
    oUv.m_oSetting.m_oVAlongBeam.ResetToOne();

    // The uneven spacing shows that the ramp goes by distance and not by point index: the middle
    // point reads 0.25, where its index would give 0.5.
    oSBeam& rA = oAlpha.AddBeam({0, 1, 4});
    // A length of zero must not end in 0 / 0; such points take the curve's value at x = 0.
    oSBeam& rFlat = oAlpha.AddBeam({0, 0, 0});
    // A beam without points has no last point to take the length from, so the effector has to pass
    // over it without reading one.
    oSBeam& rEmpty = oAlpha.AddBeam({});
    (void)rEmpty;
    oAlpha.Apply(0.1f);
    EXPECT_NEAR(rA.m_voPoints[0].m_afColour[3], 0.0f, 1e-3f);
    EXPECT_NEAR(rA.m_voPoints[1].m_afColour[3], 0.25f, 1e-2f);
    EXPECT_NEAR(rA.m_voPoints[2].m_afColour[3], 1.0f, 1e-3f);
    for (const oCBeamPoint& p : rFlat.m_voPoints)
        EXPECT_NEAR(p.m_afColour[3], 0.0f, 1e-3f);

    oSBeam& rS = oSize.AddBeam({0, 2, 4});
    // A size other than 1 proves the multiplication: halfway along, 2 * 0.5 = 1, and at the end 2
    // * 1 = 2.
    for (oCBeamPoint& p : rS.m_voPoints)
        p.m_fSize = 2.0f;
    oSize.Apply(0.1f);
    EXPECT_NEAR(rS.m_voPoints[1].m_fSize, 1.0f, 1e-2f);
    EXPECT_NEAR(rS.m_voPoints[2].m_fSize, 2.0f, 1e-3f);

    oSBeam& rU = oUv.AddBeam({0, 2, 4});
    oSBeam& rUFlat = oUv.AddBeam({0, 0});
    oUv.Apply(0.1f);
    EXPECT_NEAR(rU.m_voPoints[1].m_v2UvOffset.m_fX, 0.5f, 1e-2f);
    EXPECT_NEAR(rU.m_voPoints[1].m_v2UvOffset.m_fY, 1.0f, 1e-3f);
    EXPECT_NEAR(rUFlat.m_voPoints[1].m_v2UvOffset.m_fX, 0.0f, 1e-3f);
}

TEST(BeamEffectors, TheLaterOfAColourAndAnAlphaRampDecidesTheAlpha)
{
    oSEffectorRig<oC3dBeamEffectorColorRamp, oC3dBeamEffectorColorRampSetting> oColour;
    // The same colour on both end keys makes the ramp constant, so the sampled position plays no
    // part and the alpha is 0.5 wherever the colour ramp writes last.
    oColour.m_oSetting.m_oColorAlongBeam.SetKey(0.0f, oCColor(1, 0, 0, 0.5f));
    oColour.m_oSetting.m_oColorAlongBeam.SetKey(1.0f, oCColor(1, 0, 0, 0.5f));
    oSEffectorRig<oC3dBeamEffectorAlphaRamp, oC3dBeamEffectorAlphaRampSetting> oAlpha;
    oAlpha.m_oSetting.m_oAlphaAlongBeam.ResetToZero();
    oSBeam& r = oColour.AddBeam({0, 1});
    for (int iAlphaLast = 0; iAlphaLast < 2; ++iAlphaLast)
    {
        // Both effectors have to write to the same beam, so the alpha rig's context is pointed at
        // the colour rig's object and its own object stays unused.
        oAlpha.m_oContext.m_pGraphicObject = &oColour.m_oObject;
        if (iAlphaLast)
        {
            oColour.Apply(0.1f);
            oAlpha.m_pEffector->Apply(oAlpha.m_oContext);
        }
        else
        {
            oAlpha.m_pEffector->Apply(oAlpha.m_oContext);
            oColour.Apply(0.1f);
        }
        EXPECT_NEAR(r.m_voPoints[1].m_afColour[3], iAlphaLast ? 0.0f : 0.5f, 1e-4f);
        // Green is 0 in either order, while a fresh point has 1 there: the colour ramp has written
        // it and the alpha ramp has left it alone.
        EXPECT_EQ(r.m_voPoints[1].m_afColour[1], 0.0f);
    }
}

TEST(BeamEffectors, TheOscillationAddsOneOffsetToEveryBeamOnTheChosenEndAndAxis)
{
    for (bool bOnStart : {true, false})
    {
        oSOscillationRig o;
        // A flat curve at 2 gives the same offset at each phase, so the expectation needs no
        // knowledge of the period and can be compared exactly.
        const oCVec2 av2[] = {oCVec2(0, 2), oCVec2(1, 2)};
        o.m_oSetting.m_oOffsetOverPeriod.SetFromPoints(av2, 2);
        o.m_oSetting.m_eAxis = 1;
        o.m_oSetting.m_bOnStart = bOnStart;
        oSBeam& r1 = o.AddBeam({0, 1});
        // The offsets belong to the beam and not to its points, so a beam without points gets the
        // same offset as the others.
        oSBeam& r2 = o.AddBeam({});
        o.Start();
        // Repeated updates show that the offset does not pile up: each one starts from zero and
        // adds 2 once.
        for (int i = 0; i < 3; ++i)
        {
            o.Apply(0.4f);
            for (oSBeam* p : {&r1, &r2})
            {
                EXPECT_EQ(p->m_v3StartOffset, bOnStart ? oCVec3(0, 2, 0) : oCVec3());
                EXPECT_EQ(p->m_v3EndOffset, bOnStart ? oCVec3() : oCVec3(0, 2, 0));
            }
        }
    }
}

// Keys within the stored bound but placed close around the first sample
// (as a damaged file can hold them) make the curve's blend reach far past
// the keys' values just after the range start: the offset added stays
// within the bound every stored value is held to.
TEST(BeamEffectors, TheOscillationOffsetStaysWithinTheBoundOfItsCurvesKeys)
{
    oSOscillationRig o;
    oCControlPointCurve& rCurve = o.m_oSetting.m_oOffsetOverPeriod;
    const oCVec2 av2Ramp[] = {oCVec2(0, 0), oCVec2(1, 1)};
    rCurve.SetFromPoints(av2Ramp, 2);
    // The ramp is set first just to learn where the curve places its sample at index 1; the keys
    // are then put 1e-6 to either side of that x.
    const float fFirst = rCurve.GetSamples()[1].m_fX;
    const float fMax = oI3dParticleEffectorSetting::MaxValue;
    // The values fall from fMax to -fMax within about 2e-6 of x, a slope so steep that carrying it
    // on even a short way leaves the allowed range.
    const oCVec2 av2Keys[] = {oCVec2(fFirst - 1e-6f, fMax), oCVec2(fFirst + 1e-6f, -fMax)};
    rCurve.SetFromPoints(av2Keys, 2);
    // The keys themselves pass the check for stored curves, so refusing the setting cannot cover
    // this case; the limit has to hold where the curve is evaluated.
    ASSERT_TRUE(oI3dParticleEffectorSetting::IsFiniteCurve(rCurve));
    o.m_oSetting.m_fPeriod = 1.0f;
    oSBeam& r = o.AddBeam({0, 1});
    o.Start();
    // With a period of 1 this step reads the curve at x = 0.001, close to the range start, where
    // the blend reaches far.
    o.Apply(0.001f);
    EXPECT_LE(std::fabs(r.m_v3StartOffset.m_fX), fMax);
    EXPECT_TRUE(std::isfinite(r.m_v3StartOffset.m_fX));
}

TEST(BeamEffectors, TheOscillationPhaseWrapsInOneStepAndStopsAtThePeriod)
{
    struct oSCase
    {
        std::vector<float> m_vSteps;
        float m_fPeriod;
        // A negative value marks a case whose exact phase is not predicted; the loop below then
        // checks the range alone.
        float m_fPhase; // after the steps
    };
    const float fInf = std::numeric_limits<float>::infinity();
    const oSCase aCases[] = {
        {{0.5f, 1.0f, 1.0f}, 1.0f, 0.5f}, // 2.5 s in steps
        {{2.5f}, 1.0f, 0.5f},             // 2.5 s at once
        {{1.0f}, 1.0f, 1.0f},             // exactly a period reads x = 1
        {{2.0f}, 1.0f, 1.0f},             // two periods land on the period too
        {{1e30f}, 1e-3f, -1.0f},          // many periods: done at once, in (0, P]
        {{0.25f, fInf}, 1.0f, 0.0f},      // a non-finite step starts again
        {{0.25f, std::nanf("")}, 1.0f, 0.0f},
        {{0.5f}, 0.0f, 0.0f},             // no period: off, the phase stays
        {{0.5f}, -1.0f, 0.0f},
    };
    // A new rig for each case keeps the phase of one case from leaking into the next.
    for (const oSCase& c : aCases)
    {
        oSOscillationRig o;
        RampUp(o.m_oSetting.m_oOffsetOverPeriod);
        o.m_oSetting.m_fPeriod = c.m_fPeriod;
        oSBeam& r = o.AddBeam({0, 1});
        o.Start();
        for (float f : c.m_vSteps)
            o.Apply(f);
        const float fPhase = o.m_pEffector->GetPhaseTime();
        // For a step of 1e30 and a period of 1e-3 the remainder is down to rounding, so just the
        // range (0, P] is tested. Taking off one period at a time would never end, because 1e30 -
        // 1e-3 is 1e30 again in a float.
        if (c.m_fPhase < 0.0f)
        {
            EXPECT_GT(fPhase, 0.0f);
            EXPECT_LE(fPhase, c.m_fPeriod);
            continue;
        }
        EXPECT_FLOAT_EQ(fPhase, c.m_fPhase) << c.m_vSteps.size() << " " << c.m_fPeriod;
        // The curve is y = x, so the offset is phase / period. A full period therefore reads 1
        // where a phase wrapped to 0 would read 0, which is why the range includes its upper end.
        // A period of zero or less adds nothing.
        const float fExpected = c.m_fPeriod > 0.0f ? c.m_fPhase / c.m_fPeriod : 0.0f;
        EXPECT_NEAR(r.m_v3StartOffset.m_fX, fExpected, 1e-3f);
    }
    oSOscillationRig o;
    o.m_oSetting.m_fPeriod = 1.0f;
    o.Start();
    o.Apply(0.75f);
    // A second Start has to drop the 0.75 s gathered so far.
    o.Start();
    EXPECT_EQ(o.m_pEffector->GetPhaseTime(), 0.0f);
    EXPECT_FALSE(o.m_pEffector->IsFinished());
    // No Apply follows before the check: an oscillation has nothing to play out, so it is finished
    // at once and does not hold up the end of the effect.
    o.m_pEffector->RequestStop();
    EXPECT_TRUE(o.m_pEffector->IsFinished());
}

TEST(BeamEffectors, TheFadeAppearsAndSlides)
{
    {
        oSFadeRig o;
        o.m_oSetting.m_fFadeInTime = 2.0f;
        oSBeam& r = o.AddBeam({0, 1, 2});
        o.Start();
        // 0.5 s of a 2 s fade-in gives 0.5 / 2 = 0.25.
        o.Apply(0.5f);
        for (const oCBeamPoint& p : r.m_voPoints)
            EXPECT_FLOAT_EQ(p.m_afColour[3], 0.25f);
        for (oCBeamPoint& p : r.m_voPoints)
            p.m_afColour[3] = 0.8f; // the emitter's alpha of the next update
        // The total is now 0.5 + 1.5 = 2 s, exactly the fade-in time. From there on the fade no
        // longer writes the alpha, so the emitter's 0.8 has to survive.
        o.Apply(1.5f);
        for (const oCBeamPoint& p : r.m_voPoints)
            EXPECT_FLOAT_EQ(p.m_afColour[3], 0.8f);
        EXPECT_FALSE(o.m_pEffector->IsFinished());
    }
    {
        oSFadeRig o;
        o.m_oSetting.m_fFadeInTime = 1.0f;
        o.m_oSetting.m_eFadeType = oBEAM_FADE_SLIDE;
        // Halfway through the fade the front has covered 0.5 * 3 = 1.5 of the three segments.
        // Point 0 is passed and full, point 1 gets 1.5 - 1 = 0.5, and points 2 and 3 are not
        // reached yet and stay at 0.
        oSBeam& r = o.AddBeam({0, 1, 2, 3});
        // A single point forms no segment to slide along, so its alpha is left as it was.
        oSBeam& rOne = o.AddBeam({0});
        rOne.m_voPoints[0].m_afColour[3] = 0.7f;
        // All distances are equal here, so a division by the spacing or by the length would be 0 /
        // 0. The test asks for finite alphas and leaves the exact value open.
        oSBeam& rSame = o.AddBeam({0, 0, 0});
        o.Start();
        o.Apply(0.5f);
        const float afAlpha[] = {1.0f, 0.5f, 0.0f, 0.0f};
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(r.m_voPoints[i].m_afColour[3], afAlpha[i]) << i;
        EXPECT_EQ(rOne.m_voPoints[0].m_afColour[3], 0.7f);
        for (const oCBeamPoint& p : rSame.m_voPoints)
            EXPECT_TRUE(std::isfinite(p.m_afColour[3]));
    }
}

TEST(BeamEffectors, TheFadeOutEndsTheEffectOnceItsTimeHasPassed)
{
    oSFadeRig o;
    o.m_oSetting.m_fFadeInTime = 1.0f;
    o.m_oSetting.m_fFadeOutTime = 1.0f;
    oSBeam& r = o.AddBeam({0, 1});
    o.Start();
    o.Apply(0.5f);
    // A stop during the fade-in fades out at once from full alpha.
    o.m_pEffector->RequestStop();
    EXPECT_FALSE(o.m_pEffector->IsFinished());
    // The alpha was 0.5 when the stop came, yet a quarter of the fade-out gives 1 - 0.25 = 0.75.
    // The fade writes the alpha outright, so neither the half-done fade-in nor the old value of
    // the point has a part in it.
    o.Apply(0.25f);
    EXPECT_FLOAT_EQ(r.m_voPoints[0].m_afColour[3], 0.75f);
    EXPECT_FALSE(o.m_pEffector->IsFinished());
    // 0.25 + 0.75 = 1 s equals the fade-out time, and reaching it counts as finished.
    o.Apply(0.75f);
    EXPECT_TRUE(o.m_pEffector->IsFinished());
    // A start during the fade-out fades in again.
    o.m_pEffector->RequestStop();
    o.Apply(0.5f);
    // Start has to clear the stop request as well as the elapsed time: the next 0.5 s then counts
    // as half of a new fade-in.
    o.Start();
    EXPECT_FALSE(o.m_pEffector->IsFinished());
    o.Apply(0.5f);
    EXPECT_FLOAT_EQ(r.m_voPoints[0].m_afColour[3], 0.5f);
    // A fade-out time that is not a number ends with the stop.
    o.m_oSetting.m_fFadeOutTime = std::nanf("");
    o.m_pEffector->RequestStop();
    o.Apply(0.1f);
    EXPECT_TRUE(o.m_pEffector->IsFinished());
}

TEST(BeamEffectors, RandomOffsetsAreDrawnAfterTheirDelayAndHeldInBetween)
{
    oSRandomRig o;
    o.m_oSetting.m_v3StartOffsetRange = oCVec3(1, 2, 3);
    o.m_oSetting.m_v3EndOffsetRange = oCVec3(0, 0, 1);
    // Equal lower and upper delays make the timer exactly 0.5 whatever number is drawn, though the
    // draw still uses up one step of the generator.
    o.m_oSetting.m_v2RedrawDelay = oCVec2(0.5f, 0.5f);
    oSBeam& r1 = o.AddBeam({0, 1});
    oSBeam& r2 = o.AddBeam({0, 1});
    uint32_t uState = 7u * 214013u + 2531011u;
    // The effector advances the caller's state through this pointer, so comparing states later
    // reveals how many numbers it has drawn.
    o.m_pEffector->SetRandomState(&uState);
    o.Start();
    EXPECT_FLOAT_EQ(o.m_pEffector->GetTimer(), 0.5f);
    // The first delay draw, then z, y, x of the start box and of the end box.
    uint32_t uMirror = 7u * 214013u + 2531011u;
    // Repeats the effector's generator: one step of the state, then bits 16 to 30 as 0 to 32767,
    // scaled by about 1 / 32767 to the range 0 to 1. Each call moves uMirror on by one, so the
    // calls below must follow the effector's order.
    auto Unit = [&]() {
        uMirror = uMirror * 214013u + 2531011u;
        return float((uMirror >> 16) & 0x7FFF) * 3.0518509e-5f;
    };
    // Accounts for the delay drawn by Start; without it every later value would be off by one
    // draw.
    Unit();
    o.Apply(0.3f);
    EXPECT_EQ(r1.m_v3StartOffset, oCVec3());
    o.Apply(0.3f); // 0.6 s: drawn
    oCVec3 v3Start, v3End;
    // A range of 3 means -3 to 3, so a unit value u maps to -3 + 6 * u; u = 0.25 gives -1.5.
    v3Start.m_fZ = -3 + 6 * Unit();
    v3Start.m_fY = -2 + 4 * Unit();
    v3Start.m_fX = -1 + 2 * Unit();
    v3End.m_fZ = -1 + 2 * Unit();
    v3End.m_fY = 0;
    // An axis with a range of 0 still uses up a draw. This call is for the end's y, the next for
    // its x, and the third for the delay until the next redraw.
    Unit();
    v3End.m_fX = 0;
    Unit();
    Unit();
    EXPECT_EQ(uState, uMirror);
    // Both beams share one set of offsets. Drawing per beam would also have moved uState further
    // than the seven steps mirrored here.
    for (oSBeam* p : {&r1, &r2})
    {
        EXPECT_FLOAT_EQ(p->m_v3StartOffset.m_fX, v3Start.m_fX);
        EXPECT_FLOAT_EQ(p->m_v3StartOffset.m_fY, v3Start.m_fY);
        EXPECT_FLOAT_EQ(p->m_v3StartOffset.m_fZ, v3Start.m_fZ);
        EXPECT_FLOAT_EQ(p->m_v3EndOffset.m_fZ, v3End.m_fZ);
        EXPECT_EQ(p->m_v3EndOffset.m_fX, 0.0f);
    }
    // Held (the overshoot of 0.1 s is lost: the next draw is 0.5 s on).
    o.Apply(0.45f);
    EXPECT_FLOAT_EQ(r1.m_v3StartOffset.m_fX, v3Start.m_fX);
    EXPECT_EQ(uState, uMirror);
    // 0.45 + 0.06 = 0.51 s passes the delay of 0.5 s, so new numbers are drawn.
    o.Apply(0.06f);
    EXPECT_NE(uState, uMirror);

    // Default delays redraw every update: six values and one delay.
    oSRandomRig oDefault;
    oDefault.AddBeam({0, 1});
    uint32_t uDefault = 1;
    oDefault.m_pEffector->SetRandomState(&uDefault);
    oDefault.Start();
    uint32_t uExpected = 1;
    // One delay from Start and seven draws in each of the two updates make 15 steps.
    for (int i = 0; i < 1 + 7 * 2; ++i)
        uExpected = uExpected * 214013u + 2531011u;
    oDefault.Apply(0.01f);
    oDefault.Apply(0.01f);
    EXPECT_EQ(uDefault, uExpected);
    // The default ranges are zero, so the numbers are drawn but the offset stays zero.
    EXPECT_EQ(oDefault.m_oObject.GetBeam(0).m_v3StartOffset, oCVec3());
}

TEST(BeamEffectorSettings, StoreTheirValuesInOrderAndRefuseOutOfRangeKinds)
{
    {
        oC3dBeamEffectorOscillationSetting oSaved;
        // The axis and the end differ from their defaults, so a field that is skipped on saving or
        // loading shows up as a difference.
        oSaved.m_fPeriod = 2.5f;
        oSaved.m_eAxis = 2;
        oSaved.m_bOnStart = false;
        oSaved.m_oOffsetOverPeriod.Reset();
        oC3dBeamEffectorOscillationSetting oRead;
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oRead));
        // Comparing the text forms also covers the curve, which the single checks below leave out.
        EXPECT_EQ(oSaveText(&oRead), oSaveText(&oSaved));
        EXPECT_EQ(oRead.m_fPeriod, 2.5f);
        EXPECT_EQ(oRead.m_eAxis, 2);
        EXPECT_FALSE(oRead.m_bOnStart);
        // Axes run from 0 to 2. Saving writes the 3 without complaint, so it is the loader that
        // has to turn it down.
        oSaved.m_eAxis = 3;
        oC3dBeamEffectorOscillationSetting oRefused;
        EXPECT_FALSE(oLoadText(oSaveText(&oSaved), &oRefused));
    }
    {
        oC3dBeamEffectorFadeSetting oSaved;
        oSaved.m_fFadeInTime = 0.5f;
        oSaved.m_fFadeOutTime = 1.5f;
        oSaved.m_eFadeType = oBEAM_FADE_SLIDE;
        oC3dBeamEffectorFadeSetting oRead;
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oRead));
        EXPECT_EQ(oRead.m_fFadeOutTime, 1.5f);
        EXPECT_EQ(oRead.m_eFadeType, oBEAM_FADE_SLIDE);
        oSaved.m_eFadeType = 2;
        oC3dBeamEffectorFadeSetting oRefused;
        EXPECT_FALSE(oLoadText(oSaveText(&oSaved), &oRefused));
        // The refused kind must not reach the setting: it keeps the type it was created with.
        EXPECT_EQ(oRefused.m_eFadeType, oBEAM_FADE_APPEAR);
    }
    {
        oC3dBeamEffectorRandomOffsetSetting oSaved;
        oSaved.m_v3EndOffsetRange = oCVec3(1, 2, 3);
        oSaved.m_v2RedrawDelay = oCVec2(0.25f, 0.75f);
        oC3dBeamEffectorRandomOffsetSetting oRead;
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oRead));
        EXPECT_EQ(oRead.m_v3EndOffsetRange, oCVec3(1, 2, 3));
        EXPECT_EQ(oRead.m_v2RedrawDelay.m_fY, 0.75f);
    }
    {
        oC3dBeamEffectorColorRampSetting oSaved;
        oSaved.m_oColorAlongBeam.SetKey(0.5f, oCColor(0, 1, 0, 1));
        oC3dBeamEffectorColorRampSetting oRead;
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oRead));
        // A new ramp already has two keys, and the one set at 0.5 makes three.
        EXPECT_EQ(oRead.m_oColorAlongBeam.GetKeyCount(), 3u);
        EXPECT_EQ(oSaveText(&oRead), oSaveText(&oSaved));
    }
}

namespace oBeamEffectorTest
{
// Stands in for a view that offers no camera, culler, lights or default material. Rendering has to
// cope with null for each of them; the test then counts the primitives in the inherited
// m_vPrimitives.
struct oSNoCameraView : oIDrawPrimitiveHandler
{
    bool HandlePrimitive(const oSDrawPrimitive&) override { return true; }
    bool InsertPrimitive(const oSDrawPrimitive&) override { return true; }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return nullptr; }
    oIRenderCuller* GetCuller() const override { return nullptr; }
};
} // namespace oBeamEffectorTest

TEST(BeamEffectWithItsParts, ADirectBeamFadesOutAfterAStopAndTheTubeBoundsIt)
{
    oSScheduler oHost;
    oCSceneGraph oGraph;
    // Connects the graph to the scheduler, so each oHost.Run below is one frame for the effect on
    // the node.
    oGraph.SetStepHost(&oHost);
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pNode));
    auto* pSetting = static_cast<oC3dBeamEffectSetting*>(oCreateSerializable(oC3dBeamEffectSetting::GetStaticMetaClass()));
    pSetting->m_v3TargetPosition = oCVec3(0, 0, 10);
    pSetting->m_oEmitters.AddSettings(
        static_cast<oC3dBeamEmitterSettings*>(oCreateSerializable(oC3dBeamEmitterSettings::GetStaticMetaClass())));
    auto* pFade = static_cast<oC3dBeamEffectorFadeSetting*>(
        oCreateSerializable(oC3dBeamEffectorFadeSetting::GetStaticMetaClass()));
    pFade->m_fFadeInTime = 0.25f;
    pFade->m_fFadeOutTime = 0.25f;
    // Settings handed over with AddSettings are not destroyed by the test; it destroys pSetting
    // alone at the end.
    pSetting->m_oEffectors.AddSettings(pFade);
    auto* pTube = static_cast<oC3dMeshBeamRendererSetting*>(
        oCreateSerializable(oC3dMeshBeamRendererSetting::GetStaticMetaClass()));
    oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
    pTube->m_rMaterial.HoldResource(pMaterial.Get());
    pSetting->m_oRenderers.AddSettings(pTube);
    {
        // The effect lives in its own scope so that it is gone before the setting it uses is
        // destroyed.
        oC3dBeamEffect oEffect;
        oEffect.ApplySettings(pSetting);
        oEffect.AttachToNode(pNode);
        oSTime oTime;
        oEffect.Start(oTime);
        oTime.m_fDelta = 0.1f;
        EXPECT_TRUE(oHost.Run(oTime));
        const oSBeam& rBeam = oEffect.GetGraphicObject().GetBeam(0);
        ASSERT_EQ(rBeam.m_voPoints.Count(), 15u);
        // One frame of 0.1 s in a fade-in of 0.25 s gives 0.1 / 0.25 = 0.4; Start itself has added
        // no time.
        EXPECT_FLOAT_EQ(rBeam.m_voPoints[0].m_afColour[3], 0.4f);
        oSNoCameraView oView;
        oEffect.GetGraphicObject().Render(oView);
        EXPECT_EQ(oView.m_vPrimitives.Count(), 1u);
        // The hexagonal tube of radius 0.5 around the beam along z bounds the
        // object (a corner on x, flat sides 0.5 sin 60 degrees off in y).
        const oCBox3& rBounds = oEffect.GetGraphicObject().GetLocalBounds();
        EXPECT_NEAR(rBounds.m_v3Max.m_fZ, 10.0f, 1e-4f);
        EXPECT_NEAR(rBounds.m_v3Max.m_fX, 0.5f, 1e-3f);
        EXPECT_NEAR(rBounds.m_v3Min.m_fY, -0.4330127f, 1e-3f);

        // Passing false lets the effectors play out their ending, so the effect stays scheduled
        // until the fade is finished.
        oEffect.Stop(false);
        EXPECT_TRUE(oHost.Run(oTime));
        EXPECT_TRUE(oEffect.IsScheduled());
        // The fade-out again starts from full alpha: 1 - 0.1 / 0.25 = 0.6, although the fade-in
        // had reached just 0.4.
        EXPECT_FLOAT_EQ(oEffect.GetGraphicObject().GetBeam(0).m_voPoints[7].m_afColour[3], 0.6f);
        EXPECT_TRUE(oHost.Run(oTime));
        EXPECT_TRUE(oEffect.IsScheduled());
        EXPECT_TRUE(oHost.Run(oTime)); // 0.3 s after the stop: ended
        EXPECT_FALSE(oEffect.IsScheduled());
        // The end of the effect removes its beams, so rBeam from above must not be read any more.
        // The emitter has to drop its pointer to the beam and the renderer its meshes, or they
        // would outlast what they were built from.
        EXPECT_EQ(oEffect.GetGraphicObject().GetBeamCount(), 0u);
        EXPECT_EQ(oEffect.GetEmitters().Get(0)->GetBeam(), nullptr);
        EXPECT_TRUE(oEffect.GetRenderers().Get(0)->GetMeshBuffer()->m_oParts.m_vpMeshes.IsEmpty());
        oEffect.Detach();
    }
    oDestroySerializable(pSetting);
}

namespace oBeamEffectorTest
{
bool IsFiniteVec(const oCVec3& a_v3)
{
    return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
}

// The first value of a beam of a_rObject that is not finite (its offsets,
// then every point's place, direction, colour, size, uv offset and
// distance), as "beam b point p what"; empty when all are.
std::string FirstNonFiniteBeamValue(oCBeamGraphic3dObject& a_rObject)
{
    // An object without beams yields the empty string too, so frames after the effect has ended
    // count as finite.
    for (uint32_t b = 0; b < a_rObject.GetBeamCount(); ++b)
    {
        const oSBeam& rBeam = a_rObject.GetBeam(b);
        const std::string sBeam = "beam " + std::to_string(b);
        if (!IsFiniteVec(rBeam.m_v3StartOffset) || !IsFiniteVec(rBeam.m_v3EndOffset))
            return sBeam + " offsets";
        for (uint32_t p = 0; p < rBeam.m_voPoints.Count(); ++p)
        {
            const oCBeamPoint& r = rBeam.m_voPoints[p];
            bool bFinite = IsFiniteVec(r.m_v3Position) && IsFiniteVec(r.m_v3Direction) && std::isfinite(r.m_fSize) &&
                           std::isfinite(r.m_v2UvOffset.m_fX) && std::isfinite(r.m_v2UvOffset.m_fY) &&
                           std::isfinite(r.m_fDistance);
            for (float f : r.m_afColour)
                bFinite = bFinite && std::isfinite(f);
            // The text gives the size and the x position whichever value failed, so both can look
            // normal when, for instance, a colour channel is the cause.
            if (!bFinite)
                return sBeam + " point " + std::to_string(p) + " size " + std::to_string(r.m_fSize) + " x " +
                       std::to_string(r.m_v3Position.m_fX);
        }
    }
    return std::string();
}
} // namespace oBeamEffectorTest

// A beam effect file whose emitter or effector stores a value that is not
// finite or is past +/- 1e7 is refused; at the bound, 60 frames of the
// effect with the node and the target moving keep every offset and point
// value finite.
TEST(BeamEffectWithItsParts, StoredValuesPastTheBoundAreRefusedAndValuesAtItStayFinite)
{
    using Random = oC3dBeamEffectorRandomOffsetSetting;
    using Oscillation = oC3dBeamEffectorOscillationSetting;
    using Fade = oC3dBeamEffectorFadeSetting;
    using Size = oC3dBeamEffectorSizeRampSetting;
    using Alpha = oC3dBeamEffectorAlphaRampSetting;
    using Uv = oC3dBeamEffectorUvOffsetSetting;
    using Colour = oC3dBeamEffectorColorRampSetting;
    using Flat = oI3dParticleEffectorSetting;
    struct oSRow
    {
        const char* m_szWhat;
        oIMetaClass* m_pClass;
        // Sets the value on the effector's setting, or on the emitter's when
        // the effector is a size ramp doubling the size.
        std::function<void(oISerializable&, oC3dBeamEmitterSettings&, float)> m_fnSet;
    };
    // Each row puts the tested value where it matters and sets what it needs to have an effect:
    // short delays of 0.05 to 0.1 s give many redraws within the 2 s run, and the doubling size
    // ramp turns a stored 1e7 into 2e7.
    const oSRow aRows[] = {
        {"random start range", Random::GetStaticMetaClass(),
         [](oISerializable& o, oC3dBeamEmitterSettings&, float f)
         {
             static_cast<Random&>(o).m_v3StartOffsetRange = oCVec3(f, f, f);
             static_cast<Random&>(o).m_v2RedrawDelay = oCVec2(0.05f, 0.1f);
         }},
        {"random end range", Random::GetStaticMetaClass(),
         [](oISerializable& o, oC3dBeamEmitterSettings&, float f)
         {
             static_cast<Random&>(o).m_v3EndOffsetRange = oCVec3(f, -f, f);
             static_cast<Random&>(o).m_v2RedrawDelay = oCVec2(0.05f, 0.1f);
         }},
        {"random delay", Random::GetStaticMetaClass(),
         [](oISerializable& o, oC3dBeamEmitterSettings&, float f)
         {
             static_cast<Random&>(o).m_v3StartOffsetRange = oCVec3(1, 1, 1);
             static_cast<Random&>(o).m_v2RedrawDelay = oCVec2(-f, f);
         }},
        {"oscillation curve", Oscillation::GetStaticMetaClass(), [](oISerializable& o, oC3dBeamEmitterSettings&, float f)
         { Flat::SetFlatCurve(static_cast<Oscillation&>(o).m_oOffsetOverPeriod, f); }},
        {"oscillation period", Oscillation::GetStaticMetaClass(), [](oISerializable& o, oC3dBeamEmitterSettings&, float f)
         {
             static_cast<Oscillation&>(o).m_oOffsetOverPeriod.Reset();
             static_cast<Oscillation&>(o).m_fPeriod = f;
         }},
        {"fade times", Fade::GetStaticMetaClass(),
         [](oISerializable& o, oC3dBeamEmitterSettings&, float f)
         {
             static_cast<Fade&>(o).m_fFadeInTime = f;
             static_cast<Fade&>(o).m_fFadeOutTime = f;
             static_cast<Fade&>(o).m_eFadeType = oBEAM_FADE_SLIDE;
         }},
        {"size curve", Size::GetStaticMetaClass(), [](oISerializable& o, oC3dBeamEmitterSettings&, float f)
         { Flat::SetFlatCurve(static_cast<Size&>(o).m_oSizeAlongBeam, f); }},
        {"emitter size", Size::GetStaticMetaClass(),
         [](oISerializable& o, oC3dBeamEmitterSettings& e, float f)
         {
             Flat::SetFlatCurve(static_cast<Size&>(o).m_oSizeAlongBeam, 2.0f);
             e.m_fSize = f;
         }},
        {"emitter offsets and tangents", Size::GetStaticMetaClass(),
         [](oISerializable&, oC3dBeamEmitterSettings& e, float f)
         {
             e.m_v3StartOffset = oCVec3(f, f, f);
             e.m_v3EndTangent = oCVec3(-f, f, f);
         }},
        {"emitter stiffness, damping and chord", Size::GetStaticMetaClass(),
         [](oISerializable&, oC3dBeamEmitterSettings& e, float f)
         {
             e.m_fStiffness = f;
             e.m_fDamping = -f;
             e.m_fMaxSegmentLength = f;
         }},
        {"emitter colour and uv length", Size::GetStaticMetaClass(),
         [](oISerializable&, oC3dBeamEmitterSettings& e, float f)
         {
             e.m_afColor[0] = f;
             e.m_afColor[3] = -f;
             e.m_fUvLength = f;
         }},
        {"alpha curve", Alpha::GetStaticMetaClass(), [](oISerializable& o, oC3dBeamEmitterSettings&, float f)
         { Flat::SetFlatCurve(static_cast<Alpha&>(o).m_oAlphaAlongBeam, f); }},
        {"uv curves", Uv::GetStaticMetaClass(),
         [](oISerializable& o, oC3dBeamEmitterSettings&, float f)
         {
             Flat::SetFlatCurve(static_cast<Uv&>(o).m_oUAlongBeam, f);
             Flat::SetFlatCurve(static_cast<Uv&>(o).m_oVAlongBeam, -f);
         }},
        {"colour ramp", Colour::GetStaticMetaClass(),
         [](oISerializable& o, oC3dBeamEmitterSettings&, float f)
         {
             static_cast<Colour&>(o).m_oColorAlongBeam.SetKey(0.0f, oCColor(f, f, f, f));
             static_cast<Colour&>(o).m_oColorAlongBeam.SetKey(1.0f, oCColor(f, -f, f, f));
         }},
    };
    // Whole numbers below 2^24 are exact in a float, so the marker has one fixed byte pattern to
    // search for. It also has to differ from the other values in the saved effect, or the
    // replacement would change those as well.
    const float fMarker = 1234567.0f;
    const float fInf = std::numeric_limits<float>::infinity();
    for (const oSRow& r : aRows)
    {
        // The effect saved with the marker in the value's place, then the
        // marker's bytes replaced.
        std::vector<uint8_t> vMarked;
        {
            oC3dBeamEffectSetting oSaved;
            oSaved.m_v3TargetPosition = oCVec3(0, 0, 10);
            auto* pEmitter = oTCreateSerializable<oC3dBeamEmitterSettings>();
            auto* pEffector = oCreateSerializable(r.m_pClass);
            r.m_fnSet(*pEffector, *pEmitter, fMarker);
            oSaved.m_oEmitters.AddSettings(pEmitter);
            oSaved.m_oEffectors.AddSettings(static_cast<oIRsSettings*>(pEffector));
            vMarked = oSaveBinary(&oSaved);
        }
        // Near 1e7 neighbouring floats are 1 apart, so 1.0000001e7 is the very next float above
        // the bound and has to be refused, while 1e7 and -1e7 themselves are accepted.
        for (float fValue : {1e30f, -1e30f, std::numeric_limits<float>::max(), std::nanf(""), fInf, -fInf,
                             1.0000001e7f, 1e7f, -1e7f})
        {
            const std::string sCase = std::string(r.m_szWhat) + " " + std::to_string(fValue);
            std::vector<uint8_t> vBytes = vMarked;
            // At least one replacement is required: otherwise the unchanged file would load and
            // the case would show nothing.
            ASSERT_GT(oReplaceFloatBytes(vBytes, fMarker, fValue), 0) << sCase;
            oC3dBeamEffectSetting oLoaded;
            const bool bLoaded = oLoadBinary(vBytes, &oLoaded);
            // For a NaN this comparison is false, so it counts as outside the bound like the
            // infinities.
            const bool bWithin = std::fabs(fValue) <= 1e7f;
            EXPECT_EQ(bLoaded, bWithin) << sCase;
            if (!bLoaded)
                continue;
            oSScheduler oHost;
            oCSceneGraph oGraph;
            oGraph.SetStepHost(&oHost);
            auto* pNode = new oCBasic3dGraphNode();
            ASSERT_TRUE(oGraph.AddNode(pNode));
            // Declared after the loaded setting, the scheduler and the graph, so the effect is
            // destroyed before any of them.
            oC3dBeamEffect oEffect;
            oEffect.ApplySettings(&oLoaded);
            oEffect.AttachToNode(pNode);
            oSTime oTime;
            oTime.m_fDelta = 1.0f / 30.0f;
            oEffect.Start(oTime);
            std::string sFault;
            // Sixty frames of 1/30 s make 2 s. The loop ends at the first fault, so the message
            // names the frame where it began and not later ones it spread to.
            for (int i = 0; i < 60 && sFault.empty(); ++i)
            {
                // Node and target move apart along x, from 0 to 59 and -59, so the beam is rebuilt
                // with a new length and direction in each frame.
                pNode->SetTranslation(oCVec3(float(i), 0.5f * float(i), -2.0f));
                oEffect.SetTarget(oCVec3(-float(i), 3.0f, 10.0f + float(i)));
                // Stopping at frame 40 leaves 20 frames in which the ending of the effectors is
                // checked as well.
                if (i == 40)
                    oEffect.Stop(false);
                oTime.m_fTotal += oTime.m_fDelta;
                EXPECT_TRUE(oHost.Run(oTime));
                sFault = FirstNonFiniteBeamValue(oEffect.GetGraphicObject());
                if (!sFault.empty())
                    sFault += " at frame " + std::to_string(i);
            }
            EXPECT_EQ(sFault, "") << sCase;
            // With a fade-out time of 1e7 s the stop of frame 40 is still being played out here,
            // so the effect is stopped with true before it leaves the node.
            oEffect.Stop(true);
            oEffect.Detach();
        }
    }
}
