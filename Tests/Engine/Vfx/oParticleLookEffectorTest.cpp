// The effectors that decide how particles look (colour, alpha, size,
// texture frames, fading), the three older runtimes, and the stop plane and
// constraint zone; their stored forms at every version.
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Kernel/Math/oRandom.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/oCpntLayoutFile.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorAlphaConstant.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorAlphaRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorApplyParentColor.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorCameraOffset.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorCollisionPlane.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorColorConstant.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorColorRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorColorRampOld.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorConstraintZone.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorFadeNearCam.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorFadeWithLife.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSizeConstant.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSizeRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSizeRampOld.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSubImageIndex.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorUvRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleModSizeWithLifeOld.h"
#include "Engine/Vfx/Particles/oCQ13dParticleEffectorScaleIgnoreParticlesParticles.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/Scene/oISceneCameraView.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace oParticleLookTest
{
// Deleter that hands an object back through oDestroySerializable, the counterpart of the
// oCreateSerializable call that made it. A plain delete would bypass that pairing. It holds no
// state, so a unique_ptr using it needs nothing at construction beyond the raw pointer.
struct oSLookDestroy
{
    void operator()(oISerializable* p) const { oDestroySerializable(p); }
};
template <class T> using oTLookOwned = std::unique_ptr<T, oSLookDestroy>;
// Makes a settings object through its meta class, the same way the loading tests do. The cast down
// to T is unchecked: it relies on T's own GetStaticMetaClass naming T and not a base. The result
// goes unchecked too, and the tests dereference it straight away.
template <class T> oTLookOwned<T> Make()
{
    return oTLookOwned<T>(static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass())));
}

// A particle with a 1 s life of which a_fLife is left.
oSParticle Particle(float a_fLife = 1.0f, std::uint32_t a_uId = 0)
{
    oSParticle o;
    o.m_fLife = a_fLife;
    // With a life time of 1 the seconds left equal the fraction left, so the age that curves are
    // read at is 1 minus the argument: Particle(0.25f) is read at 0.75, Particle(1.0f) at birth
    // and Particle(0.0f) at death. Tests that need a life time of 0 overwrite this field
    // afterwards.
    o.m_fLifeTime = 1.0f;
    o.m_uId = a_uId;
    return o;
}

// A context with nothing but a time step: no scene, node or parent particle. Tests add the one
// pointer or matrix they are about. The default of 0.1 s enters the expected numbers of the
// constraint zone, so changing it changes those.
oSParticleUpdateContext Step(float a_fDelta = 0.1f)
{
    oSParticleUpdateContext o;
    o.m_oTime.m_fDelta = a_fDelta;
    return o;
}

// One update of a runtime of class R on the particles.
template <class R>
void ApplyOnce(R& a_rRuntime, std::vector<oSParticle>& a_rv, const oSParticleUpdateContext& a_rContext = Step(),
         oCVec3* a_pv3CameraOffset = nullptr)
{
    // The storage only points into the caller's vector, so effects land directly in a_rv and the
    // vector must not grow while Apply runs. The camera offset is one vector for the whole
    // storage, not one for each particle, and stays null unless a test passes it.
    oSParticleStorage oStorage{a_rv.data(), std::uint32_t(a_rv.size()), a_pv3CameraOffset};
    a_rRuntime.Apply(oStorage, a_rContext);
}

void SetLine(oCControlPointCurve& a_rCurve, float a_fA, float a_fB)
{
    // The X axis is the age from 0 at birth to 1 at death, so a_fA is the value for a new particle
    // and a_fB for a dying one. SetLine(c, 1, 0) gives 0.5 at half life and 0.25 at age 0.75.
    const oCVec2 av2[2] = {oCVec2(0.0f, a_fA), oCVec2(1.0f, a_fB)};
    a_rCurve.SetFromPoints(av2, 2);
}

// A scene context that offers a camera view.
class oCCameraView : public oIGameSceneContext, public oISceneCameraView
{
public:
    // Returns the member itself and not a copy, so a test places the camera by writing to
    // m_oCamera.
    const oCCamera& GetSceneCamera() const override { return m_oCamera; }
    oCCamera m_oCamera;
};
} // namespace oParticleLookTest

using namespace oParticleLookTest;

// --- colour and alpha

TEST(ParticleColourEffectors, AlphaRampFollowsTheCurveAndScalesItsSubsetByTheParticlesRandom)
{
    auto p = Make<oC3dParticleEffectorAlphaRampSettings>();
    SetLine(p->m_oAlphaOverLife, 1.0f, 0.0f);
    oC3dParticleEffectorAlphaRamp oRuntime;
    // The ramp runtime goes on reading these settings after this call: the loop below changes p's
    // fields without applying them again and expects the new values to count. p is declared first
    // and so outlives the runtime.
    oRuntime.ApplySettings(p.get());
    struct oSCase
    {
        // How the expected alphas come about: id 4 gives 4 % 2 = 0, below the count of 1, so it is
        // in the subset and gets 0.5 x 0.5 = 0.25. Id 5 gives 1 and keeps the curve's 0.5. A
        // random of 3 is clamped to 1 (0.5 x 1), one of -1 to 0. With modulo 0 the random of 0.1
        // must not show, or the result would be 0.05.
        const char* m_szWhat;
        bool m_bSelect;
        std::uint32_t m_uCount, m_uModulo;
        std::uint32_t m_uId;
        float m_fRandom;
        float m_fAlpha;
    };
    // Half way through its life the curve gives 0.5.
    const oSCase aCases[] = {
        {"no selection: the curve", false, 1, 2, 0, 0.5f, 0.5f},
        {"selection of count 0: the curve", true, 0, 2, 0, 0.5f, 0.5f},
        {"subset 1 of 2, even: times its random", true, 1, 2, 4, 0.5f, 0.25f},
        {"subset 1 of 2, odd: the curve", true, 1, 2, 5, 0.5f, 0.5f},
        {"a random past the range's top is clamped", true, 1, 2, 2, 3.0f, 0.5f},
        {"a random below its bottom gives the bottom", true, 1, 2, 2, -1.0f, 0.0f},
        {"modulo 0: no subset", true, 1, 0, 0, 0.1f, 0.5f},
    };
    for (const oSCase& r : aCases)
    {
        p->m_bSelect = r.m_bSelect;
        p->m_uSelectCount = r.m_uCount;
        p->m_uSelectModulo = r.m_uModulo;
        // A new particle for each case, so the alpha written by one case cannot leak into the
        // next.
        std::vector<oSParticle> v{Particle(0.5f, r.m_uId)};
        v[0].m_fRandom = r.m_fRandom;
        ApplyOnce(oRuntime, v);
        EXPECT_NEAR(v[0].m_oColor.m_fA, r.m_fAlpha, 1e-5f) << r.m_szWhat;
    }
}

// Compares what the runtimes write for a whole tank with a direct Evaluate for each particle, bit
// for bit. A faster path through the ramps may therefore not round differently from the single
// evaluation, nor mix up particles at the boundary between two passes.
TEST(ParticleLookEffectors, TheRampsGiveEveryParticleOfALargeTankTheValueAtItsOwnAge)
{
    // More particles than one pass takes at a time, and a part pass at the
    // end; each a different age, some past their end or of no life time.
    auto pColour = Make<oC3dParticleEffectorColorRampSettings>();
    pColour->m_oColorOverTime.SetKey(0.3f, oCColor(0.2f, 0.9f, 0.4f, 0.7f));
    // The evaluator is brought up to date after the key is added and before the ramp is evaluated.
    // Tests that merely store a ramp leave this step out.
    pColour->m_oColorOverTime.UpdateEvaluator();
    auto pAlpha = Make<oC3dParticleEffectorAlphaRampSettings>();
    SetLine(pAlpha->m_oAlphaOverLife, 1.0f, 0.0f);
    auto pSize = Make<oC3dParticleEffectorSizeRampSettings>();
    SetLine(pSize->m_oSizeOverLife, 0.5f, 2.0f);
    SetLine(pSize->m_oSizeYOverLife, 1.0f, 3.0f);
    pSize->m_fAspect = 0.5f;
    oC3dParticleEffectorColorRamp oColour;
    oColour.ApplySettings(pColour.get());
    oC3dParticleEffectorAlphaRamp oAlpha;
    oAlpha.ApplySettings(pAlpha.get());
    oC3dParticleEffectorSizeRamp oSize;
    oSize.ApplySettings(pSize.get());
    // Compares the bits and not the values: there is no tolerance, 0 and -0 count as different,
    // and a NaN matches only a NaN of the same pattern, where == would never match it.
    const auto Same = [](float a_fA, float a_fB) { return std::memcmp(&a_fA, &a_fB, sizeof(float)) == 0; };
    for (bool bSeparate : {false, true})
    {
        // Switched in the settings alone; the size runtime picks it up without a second
        // ApplySettings.
        pSize->m_bSeparateY = bSeparate;
        std::vector<oSParticle> v;
        for (std::uint32_t i = 0; i < 150; ++i)
        {
            // Life runs from 1 at i = 0 through 0 at i = 137 down to about -0.088 at i = 149, so
            // the last twelve particles are past their end.
            v.push_back(Particle(1.0f - float(i) / 137.0f, i));
            // Start widths of 1, 2 and 3 in turn show that the size ramp multiplies the factor it
            // finds. With a start of 1 throughout, a runtime that overwrote the factor would pass
            // as well.
            v.back().m_v2SizeFactor = oCVec2(1.0f + float(i % 3), 2.0f);
        }
        v[17].m_fLifeTime = 0.0f;
        // The runtimes write in place, so the ages and start sizes needed for the expected values
        // are kept here.
        const std::vector<oSParticle> vBefore = v;
        // The order matters: the colour ramp writes alpha too, so the alpha ramp has to come after
        // it for the alpha check below to see the alpha curve's value.
        ApplyOnce(oColour, v);
        ApplyOnce(oAlpha, v);
        ApplyOnce(oSize, v);
        for (std::size_t i = 0; i < v.size(); ++i)
        {
            SCOPED_TRACE(i);
            const float fAge = oParticleAge(vBefore[i]);
            const oCColor oColourThere = pColour->m_oColorOverTime.Evaluate(fAge);
            EXPECT_TRUE(Same(v[i].m_oColor.m_fR, oColourThere.m_fR) && Same(v[i].m_oColor.m_fG, oColourThere.m_fG) &&
                        Same(v[i].m_oColor.m_fB, oColourThere.m_fB));
            EXPECT_TRUE(Same(v[i].m_oColor.m_fA, pAlpha->m_oAlphaOverLife.Evaluate(fAge).m_fY));
            const float fWidth = pSize->m_oSizeOverLife.Evaluate(fAge).m_fY;
            // Without the separate curve the height follows the width curve; the aspect of 0.5
            // applies to the height in both cases. Particle 0 starts at (1, 2): with one curve it
            // becomes (1 x 0.5, 2 x 0.5 x 0.5) = (0.5, 0.5), with the separate one (0.5, 2 x 1 x
            // 0.5) = (0.5, 1).
            const float fHeight = bSeparate ? pSize->m_oSizeYOverLife.Evaluate(fAge).m_fY : fWidth;
            EXPECT_TRUE(Same(v[i].m_v2SizeFactor.m_fX, vBefore[i].m_v2SizeFactor.m_fX * fWidth));
            EXPECT_TRUE(Same(v[i].m_v2SizeFactor.m_fY, vBefore[i].m_v2SizeFactor.m_fY * (fHeight * 0.5f)));
        }
    }
}

// Sets side by side the ways an effector can act on colour: the ramp rewrites it in each update,
// the constant writes it once at birth, the alpha constant sets or multiplies, and the parent
// colour multiplies. Which of them compound over several updates is the main thing checked here.
TEST(ParticleColourEffectors, ColourRampConstantAlphaConstantAndParentColour)
{
    // The default ramp: opaque red at birth, transparent black at death,
    // over whatever alpha came before.
    auto pRamp = Make<oC3dParticleEffectorColorRampSettings>();
    oC3dParticleEffectorColorRamp oRamp;
    oRamp.ApplySettings(pRamp.get());
    std::vector<oSParticle> v{Particle(1.0f), Particle(0.0f)};
    v[0].m_oColor.m_fA = 0.25f;
    ApplyOnce(oRamp, v);
    EXPECT_EQ(v[0].m_oColor, oCColor(1, 0, 0, 1));
    EXPECT_EQ(v[1].m_oColor, oCColor(0, 0, 0, 0));

    // The colour constant gives new particles its copy and then leaves them;
    // recolouring reaches only particles born afterwards.
    auto pConstant = Make<oC3dParticleEffectorColorConstantSettings>();
    pConstant->m_oColor = oCColor(0.2f, 0.4f, 0.6f, 0.8f);
    oC3dParticleEffectorColorConstant oConstant;
    // A runtime without settings already has a usable colour, opaque white.
    EXPECT_EQ(oConstant.GetColor(), oCColor(1, 1, 1, 1));
    oConstant.ApplySettings(pConstant.get());
    std::vector<oSParticle> vNew{Particle(), Particle()};
    oConstant.InitParticle(vNew[0]);
    EXPECT_EQ(vNew[0].m_oColor, oCColor(0.2f, 0.4f, 0.6f, 0.8f));
    // Changed between birth and update on purpose: if Apply wrote the constant again, this green
    // of 1 would fall back to 0.4.
    vNew[0].m_oColor.m_fG = 1.0f;
    ApplyOnce(oConstant, vNew);
    EXPECT_EQ(vNew[0].m_oColor.m_fG, 1.0f) << "later changes last";
    oC3dParticleEffectorConstantColorTraverser oRecolour(oCColor(0, 1, 0, 1));
    // The traverser replaces the colour held by the runtime. The second particle, initialised
    // after the visit, is born green; the first keeps (0.2, 1, 0.6, 0.8), where the 1 comes from
    // the change above and not from the recolouring.
    EXPECT_TRUE(oRecolour.Visit(&oConstant));
    oConstant.InitParticle(vNew[1]);
    EXPECT_EQ(vNew[1].m_oColor, oCColor(0, 1, 0, 1));
    EXPECT_EQ(vNew[0].m_oColor, oCColor(0.2f, 1.0f, 0.6f, 0.8f));

    // Alpha constant 0.5: set, or halved every update (compounding).
    auto pAlpha = Make<oC3dParticleEffectorAlphaConstantSettings>();
    pAlpha->m_fAlpha = 0.5f;
    for (bool bMultiply : {false, true})
    {
        pAlpha->m_bMultiply = bMultiply;
        // Made anew for each mode and after the flag is set, because this runtime takes its values
        // when the settings are applied.
        oC3dParticleEffectorAlphaConstant oAlpha;
        oAlpha.ApplySettings(pAlpha.get());
        std::vector<oSParticle> vAlpha{Particle()};
        // Alpha after the first, second and third update. Multiplying gives 1 x 0.5 = 0.5, then
        // 0.25, then 0.125; setting gives 0.5 each time.
        for (float fExpected : {0.5f, bMultiply ? 0.25f : 0.5f, bMultiply ? 0.125f : 0.5f})
        {
            ApplyOnce(oAlpha, vAlpha);
            EXPECT_FLOAT_EQ(vAlpha[0].m_oColor.m_fA, fExpected) << bMultiply;
        }
    }
    // The copy is taken when settings are applied.
    pAlpha->m_bMultiply = false;
    oC3dParticleEffectorAlphaConstant oAlpha;
    oAlpha.ApplySettings(pAlpha.get());
    // Too late to matter: the result below stays 0.5. This differs from the ramp runtimes, which
    // follow their settings live, so an edit to this effector needs ApplySettings again.
    pAlpha->m_fAlpha = 0.9f;
    std::vector<oSParticle> vAlpha{Particle()};
    ApplyOnce(oAlpha, vAlpha);
    EXPECT_FLOAT_EQ(vAlpha[0].m_oColor.m_fA, 0.5f);

    // Parent colour multiplies every update; nothing without a parent.
    auto pParent = Make<oC3dParticleEffectorApplyParentColorSettings>();
    oC3dParticleEffectorApplyParentColor oParent;
    oParent.ApplySettings(pParent.get());
    std::vector<oSParticle> vChild{Particle()};
    vChild[0].m_oColor = oCColor(1.0f, 0.5f, 1.0f, 1.0f);
    // Step() carries no parent particle, and the colour has to come through untouched.
    ApplyOnce(oParent, vChild);
    EXPECT_EQ(vChild[0].m_oColor, oCColor(1.0f, 0.5f, 1.0f, 1.0f));
    oSParticle oParentParticle;
    oParentParticle.m_oColor = oCColor(0.5f, 0.5f, 1.0f, 0.5f);
    oSParticleUpdateContext oContext = Step();
    // The context only points at the parent, so the parent particle has to live as long as the
    // context is used.
    oContext.m_pParentParticle = &oParentParticle;
    ApplyOnce(oParent, vChild, oContext);
    // The second update multiplies again: red 1, 0.5, 0.25; green 0.5, 0.25, 0.125; blue stays at
    // 1; alpha 1, 0.5, 0.25.
    ApplyOnce(oParent, vChild, oContext);
    EXPECT_EQ(vChild[0].m_oColor, oCColor(0.25f, 0.125f, 1.0f, 0.25f));
}

// --- size

TEST(ParticleSizeEffectors, SizeRampAndConstantScaleAndReportTheirLargestSize)
{
    auto p = Make<oC3dParticleEffectorSizeRampSettings>();
    oI3dParticleEffectorSetting::SetFlatCurve(p->m_oSizeOverLife, 2.0f);
    p->m_fAspect = 0.5f;
    oC3dParticleEffectorSizeRamp oRuntime;
    oRuntime.ApplySettings(p.get());
    std::vector<oSParticle> v{Particle(0.5f)};
    ApplyOnce(oRuntime, v);
    // A factor of (1, 1) times the flat curve's 2 gives a width of 2, and the aspect of 0.5 brings
    // the height to 1.
    EXPECT_EQ(v[0].m_v2SizeFactor, oCVec2(2.0f, 1.0f));
    // The extent grows by the larger of the two sides: the width factor is 2 and the height factor
    // 1, so 10 becomes 20.
    EXPECT_FLOAT_EQ(p->AdjustMaxParticleExtent(10.0f), 20.0f);
    // A separate height curve: the height follows it (times the aspect).
    p->m_bSeparateY = true;
    oI3dParticleEffectorSetting::SetFlatCurve(p->m_oSizeYOverLife, 8.0f);
    // Reset because the ramp multiplies into the factor; going on from (2, 1) the next update
    // would give (4, 4) and not (2, 4).
    v[0].m_v2SizeFactor = oCVec2(1.0f, 1.0f);
    ApplyOnce(oRuntime, v);
    EXPECT_EQ(v[0].m_v2SizeFactor, oCVec2(2.0f, 4.0f));
    // The height now leads: 8 x 0.5 = 4 against a width of 2, so 10 becomes 40.
    EXPECT_FLOAT_EQ(p->AdjustMaxParticleExtent(10.0f), 40.0f);
    // Keys and handles below zero count by their size.
    SetLine(p->m_oSizeOverLife, -6.0f, 1.0f);
    p->m_bSeparateY = false;
    // The key at -6 outweighs the one at 1 because its magnitude counts. With a separate height
    // off and an aspect of 0.5 the height is the smaller side, so the curve's own largest value is
    // the whole factor. The next check asks for at least 6, not exactly 6, since a curve's handles
    // may reach beyond its keys.
    EXPECT_FLOAT_EQ(p->AdjustMaxParticleExtent(1.0f), oC3dParticleEffectorSizeRampSettings::LargestValue(p->m_oSizeOverLife));
    EXPECT_GE(p->AdjustMaxParticleExtent(1.0f), 6.0f);

    // Size constant 3 on a particle born (1, 2): (3, 6) once, at birth; the
    // largest size of an extent of 10 is 30 (the factor alone would cull
    // every effect whose particles are larger than it).
    auto pConstant = Make<oC3dParticleEffectorSizeConstantSettings>();
    pConstant->m_fSize = 3.0f;
    oC3dParticleEffectorSizeConstant oConstant;
    oConstant.ApplySettings(pConstant.get());
    std::vector<oSParticle> vBorn{Particle()};
    // This effector scales the particle's size itself, whereas the size ramp works on the size
    // factor.
    vBorn[0].m_v2Size = oCVec2(1.0f, 2.0f);
    oConstant.InitParticle(vBorn[0]);
    ApplyOnce(oConstant, vBorn);
    // Two updates show that Apply leaves the size alone; scaling at birth and again in both would
    // end at (27, 54).
    ApplyOnce(oConstant, vBorn);
    EXPECT_EQ(vBorn[0].m_v2Size, oCVec2(3.0f, 6.0f));
    EXPECT_FLOAT_EQ(pConstant->AdjustMaxParticleExtent(10.0f), 30.0f);
    EXPECT_FLOAT_EQ(pConstant->AdjustMaxParticleExtent(2.0f), 6.0f);
}

// The node is scaled by 2 and the particle's size factor ends at 1 / 2, so that the two together
// give the size the particle would have without the node's scale.
TEST(ParticleSizeEffectors, ScaleIgnoreUndoesTheNodesScale)
{
    oCBasic3dGraphNode oNode;
    oNode.SetUniformScale(2.0f);
    // Called after the scale is set and before the node goes into the context, so that the node's
    // world transform contains the scale.
    oNode.UpdateWorldTransform();
    auto p = Make<oCQ13dParticleEffectorScaleIgnoreParticlesParticlesSettings>();
    oCQ13dParticleEffectorScaleIgnoreParticlesParticles oRuntime;
    oRuntime.ApplySettings(p.get());
    std::vector<oSParticle> v{Particle()};
    oSParticleUpdateContext oContext = Step();
    oContext.m_pNode = &oNode; // an effect in its node's space: its own matrix is the identity
    ApplyOnce(oRuntime, v, oContext);
    EXPECT_EQ(v[0].m_v2SizeFactor, oCVec2(0.5f, 0.5f));
}

// --- texture

TEST(ParticleTextureEffectors, UvRampOffsetsStayWithTheParticleAndSubImagesFollowTheCurveOrStayFixed)
{
    auto p = Make<oC3dParticleEffectorUvRampSettings>();
    SetLine(p->m_oUOverLife, 0.0f, 1.0f);
    p->m_v2RandomOffset = oCVec2(0.25f, 0.5f);
    oC3dParticleEffectorUvRamp oRuntime;
    std::uint32_t uState = 1;
    // The runtime keeps the address and writes its generator state through it during Apply, which
    // the check of uState relies on. The variable therefore has to outlive the updates.
    oRuntime.SetRandomState(&uState);
    oRuntime.ApplySettings(p.get());
    std::vector<oSParticle> v{Particle(0.5f, 7)};
    ApplyOnce(oRuntime, v);
    // With the random flag off the offset is added as it is: U is 0.5 from the line at half life
    // plus 0.25, V is 1 from the default curve plus 0.5.
    EXPECT_EQ(v[0].m_v2UvOffset, oCVec2(0.5f + 0.25f, 1.0f + 0.5f));
    // Random offsets in (0, 1): the same identifier the same pair, in every
    // update; the state left at the particle's third step.
    p->m_bRandomOffset = true;
    // With the flag on, the same two numbers are read as the range of the random part, here 0 to
    // 1.
    p->m_v2RandomOffset = oCVec2(0.0f, 1.0f);
    // Two particles share id 7 at different ages and one has id 8. The pair shows that the offset
    // depends on the id and not on the age or the place in the tank; the third shows that another
    // id gives another offset.
    std::vector<oSParticle> vTwins{Particle(0.5f, 7), Particle(0.25f, 7), Particle(0.5f, 8)};
    ApplyOnce(oRuntime, vTwins);
    const oCVec2 v2First = vTwins[0].m_v2UvOffset;
    // Starts from 8, the id of the last particle. Apply puts the id into the state for each
    // particle, so whatever the state held before is lost and the last particle determines what
    // remains.
    std::uint32_t s = 8;
    for (int i = 0; i < 3; ++i)
        s = s * 214013u + 2531011u;
    EXPECT_EQ(uState, s);
    ApplyOnce(oRuntime, vTwins);
    // Repeating the update gives the same pair because the offset is computed again from the id
    // each time; nothing is stored in the particle, and no flicker arises between frames.
    EXPECT_EQ(vTwins[0].m_v2UvOffset, v2First);
    // A twin older by a quarter: the same random part beside its own U.
    EXPECT_FLOAT_EQ(vTwins[1].m_v2UvOffset.m_fX - 0.75f, v2First.m_fX - 0.5f);
    EXPECT_FLOAT_EQ(vTwins[1].m_v2UvOffset.m_fY, v2First.m_fY);
    EXPECT_NE(vTwins[2].m_v2UvOffset, v2First);
    // Three generator steps from id 7, in unsigned arithmetic that wraps at 32 bits. The first
    // state, 4029102, is used for neither coordinate; the second gives V and the third U, so
    // swapping the two draws would break the checks below.
    std::uint32_t s1 = 7 * 214013u + 2531011u, s2 = s1 * 214013u + 2531011u, s3 = s2 * 214013u + 2531011u;
    EXPECT_FLOAT_EQ(v2First.m_fX - 0.5f, float((s3 >> 16) & 0x7FFF) / 32767.0f);
    // Fifteen bits of the state divided by 32767 reach from 0 to 1, both included. For id 7 the
    // second state gives 17422 / 32767, about 0.532, added to the V curve's 1.
    EXPECT_FLOAT_EQ(v2First.m_fY - 1.0f, float((s2 >> 16) & 0x7FFF) / 32767.0f);

    // Sub-images: the default line from 0 at birth to 7 at death.
    auto pIndex = Make<oC3dParticleEffectorSubImageIndexSettings>();
    oC3dParticleEffectorSubImageIndex oIndex;
    oIndex.ApplySettings(pIndex.get());
    std::vector<oSParticle> vFrames{Particle(1.0f), Particle(0.5f), Particle(0.0f)};
    ApplyOnce(oIndex, vFrames);
    EXPECT_FLOAT_EQ(vFrames[0].m_fSubImage, 0.0f);
    // The frame is a fraction between images, 0.5 x 7 = 3.5; it is not rounded here.
    EXPECT_NEAR(vFrames[1].m_fSubImage, 3.5f, 1e-4f);
    EXPECT_FLOAT_EQ(vFrames[2].m_fSubImage, 7.0f);
    // Selected, indices 2 to 5: each born with one of -2 to -5, kept.
    pIndex->m_bSelect = true;
    pIndex->m_uSelectCount = 1;
    // With count 1 and modulo 1 the remainder of any id is 0, which is below 1, so the subset
    // takes in every particle whatever its id.
    pIndex->m_uSelectModulo = 1;
    pIndex->m_uFixedIndexMin = 2;
    pIndex->m_uFixedIndexMax = 5;
    // A fixed seed makes the 64 draws below repeatable, and with them the check that all four
    // frames turn up.
    oSRand(3);
    std::set<float> oSeen;
    for (int i = 0; i < 64; ++i)
    {
        std::vector<oSParticle> vOne{Particle(1.0f, std::uint32_t(i))};
        // FLT_MAX marks a particle whose frame has not been chosen yet; InitParticle draws only
        // when it finds this value. Without it the birth would leave the frame as it is.
        vOne[0].m_fSubImage = FLT_MAX;
        oIndex.InitParticle(vOne[0]);
        const float fFixed = vOne[0].m_fSubImage;
        // A fixed frame is stored as the negative of its index, which sets it apart from the
        // frames of 0 and above that the curve writes.
        EXPECT_TRUE(fFixed == -2.0f || fFixed == -3.0f || fFixed == -4.0f || fFixed == -5.0f) << fFixed;
        // At age 0.7 the curve would give 0.7 x 7 = 4.9; a particle with a fixed frame must not
        // take that over in the update.
        vOne[0].m_fLife = 0.3f;
        ApplyOnce(oIndex, vOne);
        EXPECT_EQ(vOne[0].m_fSubImage, fFixed);
        // A frame already set is not drawn again.
        oIndex.InitParticle(vOne[0]);
        EXPECT_EQ(vOne[0].m_fSubImage, fFixed);
        oSeen.insert(fFixed);
    }
    // Four different frames prove that both ends of the range, 2 and 5, can be drawn.
    EXPECT_EQ(oSeen.size(), 4u);
    // A last index below the first: the first.
    pIndex->m_uFixedIndexMin = 5;
    pIndex->m_uFixedIndexMax = 2;
    for (int i = 0; i < 16; ++i)
    {
        oSParticle o = Particle();
        o.m_fSubImage = FLT_MAX;
        oIndex.InitParticle(o);
        // With 5 to 2 each birth gives -5: a reversed range holds one index and does not wrap or
        // reach down to 2.
        EXPECT_EQ(o.m_fSubImage, -5.0f);
    }
}

// --- fading

TEST(ParticleFadeEffectors, FadeWithLifeAndNearTheCamera)
{
    auto pLife = Make<oC3dParticleEffectorFadeWithLifeSettings>();
    oC3dParticleEffectorFadeWithLife oLife;
    oLife.ApplySettings(pLife.get());
    std::vector<oSParticle> v{Particle(1.0f), Particle(0.25f)};
    ApplyOnce(oLife, v);
    EXPECT_FLOAT_EQ(v[0].m_oColor.m_fA, 1.0f);
    // Alpha follows the share of life left, not the age: with a quarter left it is 0.25, not 0.75.
    EXPECT_FLOAT_EQ(v[1].m_oColor.m_fA, 0.25f);

    // Defaults 1 to 3 m: at 0.5 m invisible, at 2 m halved, at 3 m kept.
    auto pNear = Make<oC3dParticleEffectorFadeNearCamSettings>();
    oC3dParticleEffectorFadeNearCam oNear;
    oNear.ApplySettings(pNear.get());
    oCGameScene oScene;
    oCCameraView oView;
    oView.m_oCamera.m_v3Position = oCVec3(10.0f, 0.0f, 0.0f);
    // The effect runs in its node's space, moved by (5, 0, 0): the camera is
    // at x = 5 there.
    oSParticleUpdateContext oContext = Step();
    oContext.m_pScene = &oScene;
    oContext.m_m4ParticleFrame.SetTranslation(oCVec3(5.0f, 0.0f, 0.0f));
    const float afDistance[] = {0.5f, 2.0f, 3.0f, 5.0f};
    // A start alpha of 0.8 times (distance - 1) / (3 - 1), clamped to 0 and 1: at 0.5 m 0, at 2 m
    // 0.8 x 0.5 = 0.4, at 3 m and beyond the full 0.8. A start other than 1 shows that the fade
    // multiplies the alpha.
    const float afAlpha[] = {0.0f, 0.4f, 0.8f, 0.8f};
    auto Distances = [&]
    {
        std::vector<oSParticle> vNear;
        for (float f : afDistance)
        {
            vNear.push_back(Particle());
            // X matches the camera in the effect's space, so Z alone is the distance. If the
            // camera were left at its world x of 10, all four particles would be at least 5 m away
            // and none would fade.
            vNear.back().m_v3Position = oCVec3(5.0f, 0.0f, f);
            vNear.back().m_oColor.m_fA = 0.8f;
        }
        return vNear;
    };
    // No camera view in the scene, or no scene: unchanged.
    std::vector<oSParticle> vNear = Distances();
    ApplyOnce(oNear, vNear, oContext);
    // Both runs work on the same vector, and the exact comparison below covers them together. It
    // also leaves the alphas at 0.8 for the run with a camera.
    ApplyOnce(oNear, vNear, Step());
    for (const oSParticle& r : vNear)
        EXPECT_EQ(r.m_oColor.m_fA, 0.8f);
    // The scene finds the camera among its contexts, so the same call as before now has an effect.
    ASSERT_TRUE(oScene.AddContext(&oView));
    ApplyOnce(oNear, vNear, oContext);
    for (std::size_t u = 0; u < vNear.size(); ++u)
        EXPECT_NEAR(vNear[u].m_oColor.m_fA, afAlpha[u], 1e-5f) << afDistance[u];
    // oView was declared after oScene and is destroyed first, so it has to leave the scene before
    // the test ends. The checks above use EXPECT, which does not return early, so this line is
    // reached even when one of them fails.
    oScene.RemoveContext(&oView);
}

// --- a life time of 0 ages a particle to its end, never to a NaN

TEST(ParticleLookEffectors, AParticleOfNoLifeTimeGetsFiniteSizesAlphasAndFrames)
{
    auto pSize = Make<oC3dParticleEffectorSizeRampSettings>();
    SetLine(pSize->m_oSizeOverLife, 1.0f, 3.0f);
    oC3dParticleEffectorSizeRamp oSize;
    oSize.ApplySettings(pSize.get());
    auto pIndex = Make<oC3dParticleEffectorSubImageIndexSettings>();
    oC3dParticleEffectorSubImageIndex oIndex;
    oIndex.ApplySettings(pIndex.get());
    auto pLife = Make<oC3dParticleEffectorFadeWithLifeSettings>();
    oC3dParticleEffectorFadeWithLife oLife;
    oLife.ApplySettings(pLife.get());
    oSParticle o = Particle(0.0f);
    // Life and life time are both 0, and dividing one by the other would give a NaN that spreads
    // into size, frame and alpha.
    o.m_fLifeTime = 0.0f;
    std::vector<oSParticle> v{o};
    ApplyOnce(oSize, v);
    ApplyOnce(oIndex, v);
    ApplyOnce(oLife, v);
    // All three results are those of a particle at age 1: the end of the size line (3), the last
    // default frame (7) and no life left (alpha 0).
    EXPECT_FLOAT_EQ(v[0].m_v2SizeFactor.m_fX, 3.0f);
    EXPECT_FLOAT_EQ(v[0].m_fSubImage, 7.0f);
    EXPECT_FLOAT_EQ(v[0].m_oColor.m_fA, 0.0f);
}

// --- the camera offset and the older runtimes

TEST(ParticleLookEffectors, CameraOffsetAndTheOlderRuntimesMadeByIdentifier)
{
    auto pOffset = Make<oC3dParticleEffectorCameraOffsetSettings>();
    pOffset->m_v3Offset = oCVec3(0.0f, 0.5f, 2.0f);
    oC3dParticleEffectorCameraOffset oOffset;
    oOffset.ApplySettings(pOffset.get());
    std::vector<oSParticle> v{Particle()};
    oCVec3 v3Offset;
    ApplyOnce(oOffset, v, Step(), &v3Offset);
    EXPECT_EQ(v3Offset, oCVec3(0.0f, 0.5f, 2.0f));
    ApplyOnce(oOffset, v); // a storage without a tank offset is left alone

    // The three older runtimes are made by identifier; none has settings.
    for (std::uint32_t uId : {oC3dParticleEffectorColorRampOld::ClassId, oC3dParticleEffectorSizeRampOld::ClassId,
                              oC3dParticleModSizeWithLifeOld::ClassId})
    {
        // The lookup works only if the class is registered under this identifier; that
        // registration is what is being checked along with the creation.
        oIMetaClass* pClass = oFindMetaClassById(uId);
        ASSERT_NE(pClass, nullptr) << uId;
        oIRsRuntime* pRuntime = oCreateRsRuntime(pClass);
        ASSERT_NE(pRuntime, nullptr) << uId;
        EXPECT_EQ(pRuntime->GetClassHash(), uId);
        // The cast is unchecked and holds because the identifiers in the list belong to effectors.
        // IsActive has to be true although no settings were ever applied.
        EXPECT_TRUE(static_cast<oI3dParticleEffector*>(pRuntime)->IsActive());
        // The runtime came from oCreateRsRuntime and goes back through its counterpart. The
        // assertions above return early only when there is nothing to destroy.
        oDestroyRsRuntime(pRuntime);
    }

    // Without a ramp the older ramps change nothing; their life scale
    // starts at 1.
    oC3dParticleEffectorColorRampOld oColour;
    oC3dParticleEffectorSizeRampOld oSize;
    EXPECT_EQ(oColour.m_fLifeScale, 1.0f);
    EXPECT_EQ(oSize.m_fLifeScale, 1.0f);
    std::vector<oSParticle> vOld{Particle(0.25f)};
    vOld[0].m_v2Size = oCVec2(3.0f, 4.0f);
    vOld[0].m_oColor = oCColor(0.1f, 0.2f, 0.3f, 0.4f);
    ApplyOnce(oColour, vOld);
    ApplyOnce(oSize, vOld);
    EXPECT_EQ(vOld[0].m_oColor, oCColor(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(vOld[0].m_v2Size, oCVec2(3.0f, 4.0f));
    // With ramps: evaluated at 1 - clamp(life x scale); the colour without
    // its alpha unless asked; the size set, not multiplied.
    oCColorRamp oColours;
    oColours.SetKey(0.0f, oCColor(0, 0, 0, 0));
    oColours.SetKey(1.0f, oCColor(1, 1, 1, 1));
    oColours.SetRange(0.0f, 1.0f);
    oColours.UpdateEvaluator();
    oCFloatRamp oSizes;
    oSizes.SetKey(0.0f, 0.0f);
    oSizes.SetKey(1.0f, 4.0f);
    oSizes.SetRange(0.0f, 1.0f);
    oSizes.UpdateEvaluator();
    // The ramps are handed over as plain addresses of locals, so they have to stay alive for as
    // long as the runtimes are applied.
    oColour.m_pColorRamp = &oColours;
    oSize.m_pSizeRamp = &oSizes;
    oSize.m_fSize = 2.0f;
    oSize.m_fAspect = 0.5f;
    ApplyOnce(oColour, vOld);
    ApplyOnce(oSize, vOld);
    // Life 0.25 x scale 1 gives a position of 0.75 and so a grey of 0.75; the alpha keeps the 0.4
    // set earlier because m_bWithAlpha is still off.
    EXPECT_EQ(vOld[0].m_oColor, oCColor(0.75f, 0.75f, 0.75f, 0.4f));
    // The size ramp gives 3 at 0.75; times m_fSize 2 the width is 6, times the aspect 0.5 the
    // height is 3. The earlier size of (3, 4) plays no part.
    EXPECT_EQ(vOld[0].m_v2Size, oCVec2(6.0f, 3.0f));
    oColour.m_bWithAlpha = true;
    // Life 0.25 x 8 = 2 is clamped to 1, so the ramp is read at 0. There its key is all zeros, and
    // with the flag on the alpha goes to 0 as well.
    oColour.m_fLifeScale = 8.0f;
    ApplyOnce(oColour, vOld);
    EXPECT_EQ(vOld[0].m_oColor, oCColor(0, 0, 0, 0));
    oC3dParticleModSizeWithLifeOld oWithLife;
    oWithLife.m_fSize = 2.0f;
    oWithLife.m_fScale = 3.0f;
    oWithLife.m_fAspect = 2.0f;
    ApplyOnce(oWithLife, vOld);
    // This one goes by the life left: 0.25 x scale 3 x size 2 = 1.5 for the width, times the
    // aspect 2 = 3 for the height. It replaces the (6, 3) written before.
    EXPECT_EQ(vOld[0].m_v2Size, oCVec2(1.5f, 3.0f));
}

// --- the stop plane and the constraint zone

TEST(ParticleZoneEffectors, TheStopPlaneStopsParticlesOnOrBehindIt)
{
    auto p = Make<oC3dParticleEffectorCollisionPlaneSettings>();
    oC3dParticleEffectorCollisionPlane oRuntime;
    oRuntime.ApplySettings(p.get());
    struct oSCase
    {
        const char* m_szWhat;
        float m_fZ;
        bool m_bStops;
    };
    // The default plane is z = 0 with its normal along +Z. The particle at 0.001 moves towards it
    // at 1 and would cross it within this step of 0.1, yet it keeps its speed: only the present
    // position counts, not the path ahead.
    const oSCase aCases[] = {{"on the plane", 0.0f, true}, {"in front", 0.001f, false}, {"behind", -2.0f, true}};
    for (const oSCase& r : aCases)
    {
        std::vector<oSParticle> v{Particle()};
        v[0].m_v3Position = oCVec3(3.0f, -1.0f, r.m_fZ);
        v[0].m_v3Speed = oCVec3(1.0f, 0.0f, -1.0f);
        v[0].m_fAngleSpeed = 2.0f;
        ApplyOnce(oRuntime, v);
        // Comparing two truth values checks both directions: the stopped cases must have no speed
        // left and the case in front must not lose its speed.
        EXPECT_EQ(v[0].m_v3Speed == oCVec3(), r.m_bStops) << r.m_szWhat;
        EXPECT_EQ(v[0].m_fAngleSpeed == 0.0f, r.m_bStops) << r.m_szWhat;
        // Stopping clears the linear and angular speed but does not push the particle back to the
        // plane.
        EXPECT_EQ(v[0].m_v3Position, oCVec3(3.0f, -1.0f, r.m_fZ)) << r.m_szWhat;
    }
    // Placed through the effect's matrix, or at the target: the orientation
    // still turns the normal (here +Y, a quarter turn about X).
    p->m_qOrientation = oCQuaternion(-std::sqrt(0.5f), 0.0f, 0.0f, std::sqrt(0.5f));
    oSParticleUpdateContext oContext = Step();
    // The effect's matrix lifts the plane to y = 2. With the normal along +Y, 1.9 is behind it and
    // stops, while 2.1 is in front and keeps falling.
    oContext.m_m4World.SetTranslation(oCVec3(0.0f, 2.0f, 0.0f));
    std::vector<oSParticle> v{Particle(), Particle()};
    v[0].m_v3Position = oCVec3(0.0f, 1.9f, 0.0f);
    v[1].m_v3Position = oCVec3(0.0f, 2.1f, 0.0f);
    v[0].m_v3Speed = v[1].m_v3Speed = oCVec3(0.0f, -1.0f, 0.0f);
    ApplyOnce(oRuntime, v, oContext);
    EXPECT_EQ(v[0].m_v3Speed, oCVec3());
    EXPECT_EQ(v[1].m_v3Speed, oCVec3(0.0f, -1.0f, 0.0f));
    p->m_bUseTargetPosition = true;
    // With the plane at the target's y = 5, the particle at 2.1 that was in front before is now
    // behind and stops.
    oContext.m_v3TargetPosition = oCVec3(0.0f, 5.0f, 0.0f);
    ApplyOnce(oRuntime, v, oContext);
    EXPECT_EQ(v[1].m_v3Speed, oCVec3());
}

// A particle outside the zone is moved back by its speed times the step and its speed is reversed;
// one inside keeps its speed. The test also fixes which shapes count their boundary as inside: the
// sphere and the cylinder do, the box does not.
TEST(ParticleZoneEffectors, TheZoneStepsLeavingParticlesBackAndTurnsThem)
{
    auto p = Make<oC3dParticleEffectorConstraintZoneSettings>();
    EXPECT_EQ(p->m_oExtent.m_uKind, oCExtentUnion::Sphere);
    EXPECT_EQ(p->m_oExtent.m_fSphereRadius, 1.0f);
    EXPECT_EQ(p->m_oExtent.m_v3Extent, oCVec3());
    EXPECT_EQ(p->m_oExtent.m_fCylinderRadius, 1.0f);
    EXPECT_EQ(p->m_oExtent.m_fCylinderHalfHeight, 1.0f);
    EXPECT_EQ(p->m_oExtent.m_fConeHalfHeight, 1.0f);
    EXPECT_NEAR(p->m_oExtent.GetConeRadius(), 1.0f, 1e-6f);
    oC3dParticleEffectorConstraintZone oRuntime;
    oRuntime.ApplySettings(p.get());
    struct oSCase
    {
        const char* m_szWhat;
        std::function<void(oCExtentUnion&)> m_fnShape;
        oCVec3 m_v3Position;
        bool m_bInside;
    };
    const oSCase aCases[] = {
        {"sphere 1: its surface is inside", [](oCExtentUnion& e) { e.SetSphere(1.0f); }, oCVec3(0, 0, 1.0f), true},
        {"sphere 1: 1.2 out", [](oCExtentUnion& e) { e.SetSphere(1.0f); }, oCVec3(0, 0, 1.2f), false},
        {"box 1: x = 1 is out (strict)", [](oCExtentUnion& e) { e.SetBox(oCVec3(1, 1, 1)); }, oCVec3(1.0f, 0, 0),
         false},
        {"box 1: x = 0.99 in", [](oCExtentUnion& e) { e.SetBox(oCVec3(1, 1, 1)); }, oCVec3(0.99f, 0, 0), true},
        {"cylinder: y past the half height", [](oCExtentUnion& e) { e.SetCylinder(1.0f, 1.0f); },
         oCVec3(0, 1.1f, 0), false},
        {"cylinder: on the rim", [](oCExtentUnion& e) { e.SetCylinder(1.0f, 1.0f); }, oCVec3(1.0f, 0, 0), true},
        {"cone: near the apex, wide", [](oCExtentUnion& e) { e.SetCone(0.5f, 1.0f); }, oCVec3(0.5f, -0.9f, 0),
         false},
        {"cone: on its axis", [](oCExtentUnion& e) { e.SetCone(0.5f, 1.0f); }, oCVec3(0, 0.5f, 0), true},
        {"a capsule counts as a box of the half extents",
         [](oCExtentUnion& e)
         {
             e.SetCapsule(5.0f, 5.0f);
             // Set after SetCapsule so that these half extents hold. The point at z = 1 is well
             // within a capsule of 5 but lies on the strict boundary of a box of 1, so it counts
             // as outside only if the box rule is used.
             e.m_v3Extent = oCVec3(1, 1, 1);
         },
         oCVec3(0, 0, 1.0f), false},
        {"a box with no extent holds nothing", [](oCExtentUnion& e) { e.SetBox(oCVec3()); }, oCVec3(), false},
    };
    for (const oSCase& r : aCases)
    {
        // Reshapes the zone in the settings; the runtime uses the new shape without another
        // ApplySettings.
        r.m_fnShape(p->m_oExtent);
        std::vector<oSParticle> v{Particle()};
        v[0].m_v3Position = r.m_v3Position;
        v[0].m_v3Speed = oCVec3(0.0f, 0.0f, 2.0f);
        ApplyOnce(oRuntime, v);
        EXPECT_EQ(v[0].m_v3Speed, r.m_bInside ? oCVec3(0, 0, 2.0f) : oCVec3(0, 0, -2.0f)) << r.m_szWhat;
        // Outside, the way back is the old speed of 2 times the step of 0.1, which is 0.2. Inside,
        // only the speed is checked.
        EXPECT_TRUE(r.m_bInside || v[0].m_v3Position == r.m_v3Position - oCVec3(0, 0, 0.2f)) << r.m_szWhat;
    }
    // Sphere 1.2 moving out at 2 with a step of 0.1: back to 1.0, speed -2.
    p->m_oExtent.SetSphere(1.0f);
    std::vector<oSParticle> v{Particle()};
    v[0].m_v3Position = oCVec3(0.0f, 0.0f, 1.2f);
    v[0].m_v3Speed = oCVec3(0.0f, 0.0f, 2.0f);
    ApplyOnce(oRuntime, v);
    EXPECT_NEAR(v[0].m_v3Position.m_fZ, 1.0f, 1e-6f);
    EXPECT_EQ(v[0].m_v3Speed, oCVec3(0.0f, 0.0f, -2.0f));
    // Emitted far outside: to and fro for ever, never inside.
    v[0].m_v3Position = oCVec3(0.0f, 0.0f, 5.0f);
    v[0].m_v3Speed = oCVec3(0.0f, 0.0f, 2.0f);
    std::vector<float> vZ;
    for (int i = 0; i < 6; ++i)
    {
        ApplyOnce(oRuntime, v);
        // The step must be the same 0.1 that Step() gives the effector. First round: 5.0 goes back
        // to 4.8 and the speed turns to -2, then this move leads to 4.6. Second round: stepping
        // back against -2 gives 4.8, the speed is +2 again, and the move returns to 5.0.
        v[0].m_v3Position += v[0].m_v3Speed * 0.1f; // the tank's move
        vZ.push_back(v[0].m_v3Position.m_fZ);
    }
    // Each position equals the one two updates before, so the motion has a period of two and makes
    // no progress towards the sphere of radius 1.
    for (std::size_t u = 2; u < vZ.size(); ++u)
        EXPECT_NEAR(vZ[u], vZ[u - 2], 1e-5f) << u;
    EXPECT_NEAR(vZ[0], 4.6f, 1e-5f);
    EXPECT_NEAR(vZ[1], 5.0f, 1e-5f);
    // The zone follows the effect's placement, its scale included.
    oSParticleUpdateContext oContext = Step();
    oContext.m_m4World.SetRow(0, oCVec3(2, 0, 0));
    oContext.m_m4World.SetRow(1, oCVec3(0, 2, 0));
    oContext.m_m4World.SetRow(2, oCVec3(0, 0, 2));
    // Moved by 10 along X and scaled by 2, the unit sphere reaches 2 around (10, 0, 0). The
    // particle is 1.9 from its centre, inside only because the scale counts: in the zone's own
    // space that is 0.95.
    oContext.m_m4World.SetTranslationPart(oCVec3(10, 0, 0));
    v[0].m_v3Position = oCVec3(10.0f, 0.0f, 1.9f);
    v[0].m_v3Speed = oCVec3(0.0f, 0.0f, 2.0f);
    ApplyOnce(oRuntime, v, oContext);
    EXPECT_EQ(v[0].m_v3Speed, oCVec3(0.0f, 0.0f, 2.0f));
}

// --- guides

namespace oParticleLookTest
{
// Records what the guides draw: the ends of the latest arrow and a count of lines and line strips.
// Spheres leave no trace, so a count above 0 can come only from DrawLine or DrawLineStrip.
struct oSArrowRecorder : oIDebugDrawer
{
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { ++m_uLines; }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override { ++m_uLines; }
    void DrawSphere(const oCVec3&, float, const oCColor&) override {}
    void DrawHeadedArrow(const oCVec3& a_v3From, const oCVec3& a_v3To, float, const oCColor&, float) override
    {
        m_v3From = a_v3From;
        m_v3To = a_v3To;
    }
    oCVec3 m_v3From, m_v3To;
    uint32_t m_uLines = 0;
};
} // namespace oParticleLookTest

// The guides need no particles and no update: settings, a node and a drawer are enough. The first
// half checks where the plane's normal is drawn, the second that the zone draws an outline.
TEST(ParticleZoneEffectors, GuidesDrawTheNormalAndTheVolume)
{
    auto pPlane = Make<oC3dParticleEffectorCollisionPlaneSettings>();
    pPlane->m_v3Position = oCVec3(1.0f, 0.0f, 0.0f);
    oC3dParticleEffectorCollisionPlane oPlane;
    oPlane.ApplySettings(pPlane.get());
    oCBasic3dGraphNode oNode;
    oNode.SetTranslation(oCVec3(0, 0, 5));
    oNode.UpdateWorldTransform();
    oSArrowRecorder oDrawer;
    oPlane.DebugDraw(oDrawer, 0, &oNode, oCMatrix4());
    // The plane's own x = 1 and the node's z = 5 add up to the start, and the normal is drawn one
    // unit long along +Z.
    EXPECT_EQ(oDrawer.m_v3From, oCVec3(1, 0, 5));
    EXPECT_EQ(oDrawer.m_v3To, oCVec3(1, 0, 6));
    auto pZone = Make<oC3dParticleEffectorConstraintZoneSettings>();
    oC3dParticleEffectorConstraintZone oZone;
    oZone.ApplySettings(pZone.get());
    oZone.DebugDraw(oDrawer, 0, &oNode, oCMatrix4());
    EXPECT_GT(oDrawer.m_uLines, 0u);
}

// --- stored forms

namespace oParticleLookTest
{
// Saves a float ramp, a curve or a colour ramp alone: the bytes a record
// stores in its place.
class oCLookValueCarrier : public oISerializable
{
    oMETA_CLASS_DECLARE(oCLookValueCarrier);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        // Passes straight on to the chosen value with nothing written before or after it, so the
        // carrier's fields are exactly the bytes that value stores. Any kind other than 0 and 1
        // selects the colour ramp.
        if (m_iKind == 0)
            return m_oRamp.Serialize(a_rSerializer);
        return m_iKind == 1 ? m_oCurve.Serialize(a_rSerializer) : m_oColors.Serialize(a_rSerializer);
    }
    int m_iKind = 0;
    oCFloatRamp m_oRamp;
    oCControlPointCurve m_oCurve;
    oCColorRamp m_oColors;
};
} // namespace oParticleLookTest

oMETA_CLASS_DEFINE_CONCRETE(oParticleLookTest::oCLookValueCarrier, 0x7E5A2270, oISerializable, oEMetaRoute::Virtual)

namespace oParticleLookTest
{
// Cuts the carrier's fields out of a complete binary save, so that they can be placed inside a
// hand-built record of an older version. The returned bytes are a copy and do not depend on the
// record.
std::vector<uint8_t> RootFieldsOf(oISerializable& a_rRecord)
{
    const std::vector<uint8_t> vBytes = oSaveBinary(&a_rRecord);
    const uint32_t uBegin = oCCpntLayoutFile::kBegin;
    // Searches backwards and so stops at the last begin marker. The condition tests u before
    // lowering it, so the loop body sees offset 0 as its last and the unsigned index does not wrap
    // inside it.
    for (std::size_t u = vBytes.size() - 4; u-- > 0;)
        if (std::memcmp(vBytes.data() + u, &uBegin, 4) == 0)
            return std::vector<uint8_t>(vBytes.begin() + std::ptrdiff_t(u + 8), vBytes.end() - 4);
    // Marks the test as failed without ending it; the empty result then adds no bytes to the
    // record being built.
    ADD_FAILURE() << "no record";
    return {};
}
// A float ramp (0, a)-(1, b), a curve of the same keys, or a colour ramp.
void Ramp(oCBinaryFileBuilder& b, float a_fA, float a_fB)
{
    oCLookValueCarrier o;
    o.m_oRamp.SetKey(0.0f, a_fA);
    o.m_oRamp.SetKey(1.0f, a_fB);
    const std::vector<uint8_t> v = RootFieldsOf(o);
    b.Raw(v.data(), v.size());
}
void Curve(oCBinaryFileBuilder& b, float a_fA, float a_fB)
{
    oCLookValueCarrier o;
    // Selects the curve before saving; with the default of 0 the untouched float ramp would be
    // stored.
    o.m_iKind = 1;
    SetLine(o.m_oCurve, a_fA, a_fB);
    const std::vector<uint8_t> v = RootFieldsOf(o);
    b.Raw(v.data(), v.size());
}
void Colours(oCBinaryFileBuilder& b, const oCColor& a_c0, const oCColor& a_c1, float a_fX1)
{
    oCLookValueCarrier o;
    o.m_iKind = 2;
    o.m_oColors.SetKey(0.0f, a_c0);
    o.m_oColors.SetKey(a_fX1, a_c1);
    // The range ends at the second key, so a ramp can be stored over a length other than 1. The
    // colour ramp case uses 4 to see it brought to [0, 1].
    o.m_oColors.SetRange(0.0f, a_fX1);
    const std::vector<uint8_t> v = RootFieldsOf(o);
    b.Raw(v.data(), v.size());
}
float At(const oCControlPointCurve& a_rCurve, float a_fX)
{
    return a_rCurve.Evaluate(a_fX).m_fY;
}

// One stored record and what reading it should give. The fields are written by a function because
// each version has its own layout, and the check may be null for records that are meant to be
// refused.
struct oSStored
{
    const char* m_szWhat;
    oIMetaClass* m_pClass;
    std::uint32_t m_uClassId;
    std::uint32_t m_uMinor;
    std::function<void(oCBinaryFileBuilder&)> m_fnFields;
    bool m_bLoads;
    std::function<void(oISerializable&)> m_fnCheck;
};
} // namespace oParticleLookTest

// Builds a record for each case in the layout of an older minor version and loads it into an
// object of the present class. Float ramps arrive as curves, fields a version lacks keep their
// defaults, and values that are not numbers are refused.
TEST(ParticleLookEffectorSettings, OlderVersionsReadAndConvertTheirLayouts)
{
    using Alpha = oC3dParticleEffectorAlphaRampSettings;
    using Size = oC3dParticleEffectorSizeRampSettings;
    using Index = oC3dParticleEffectorSubImageIndexSettings;
    using AlphaConstant = oC3dParticleEffectorAlphaConstantSettings;
    using ColorRamp = oC3dParticleEffectorColorRampSettings;
    using ColorConstant = oC3dParticleEffectorColorConstantSettings;
    using Uv = oC3dParticleEffectorUvRampSettings;
    using Plane = oC3dParticleEffectorCollisionPlaneSettings;
    // Captured by the cases that store a value that is not a number, as a curve key, a ramp colour
    // or a constant colour; each of them expects the load to fail.
    const float fNan = std::nanf("");
    const oSStored aCases[] = {
        {"alpha ramp 0: a ramp alone", Alpha::GetStaticMetaClass(), Alpha::ClassId, 0,
         [](oCBinaryFileBuilder& b) { Ramp(b, 1.0f, 0.0f); }, true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Alpha&>(o);
             EXPECT_FLOAT_EQ(At(r.m_oAlphaOverLife, 0.5f), 0.5f);
             EXPECT_FALSE(r.m_bSelect);
             EXPECT_EQ(r.m_uSelectCount, 0u);
         }},
        {"alpha ramp 1: the subset, the second flag counts", Alpha::GetStaticMetaClass(), Alpha::ClassId, 1,
         [](oCBinaryFileBuilder& b)
         {
             Ramp(b, 1.0f, 1.0f);
             // The first flag is 0 and the second 1, and the check wants the selection on, so the
             // second one decides. Between them stand the count and then the modulo.
             b.Byte(0).Word(2).Word(5).Byte(1);
         },
         true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Alpha&>(o);
             EXPECT_TRUE(r.m_bSelect);
             EXPECT_EQ(r.m_uSelectCount, 2u);
             EXPECT_EQ(r.m_uSelectModulo, 5u);
             EXPECT_EQ(r.m_fAlphaRangeLow, 0.0f);
             EXPECT_EQ(r.m_fAlphaRangeHigh, 1.0f);
         }},
        {"alpha ramp 2: a ramp converted, the subset kept", Alpha::GetStaticMetaClass(), Alpha::ClassId, 2,
         [](oCBinaryFileBuilder& b)
         {
             Ramp(b, 0.0f, 4.0f);
             b.Byte(1).Word(1).Word(3).Byte(1);
         },
         true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Alpha&>(o);
             // The stored ramp runs from 0 to 4, so a quarter of the way gives 1. This shows that
             // the conversion keeps the ramp's values and not just its ends.
             EXPECT_FLOAT_EQ(At(r.m_oAlphaOverLife, 0.25f), 1.0f);
             EXPECT_EQ(r.m_uSelectModulo, 3u);
         }},
        {"alpha ramp 3: a curve, no output word", Alpha::GetStaticMetaClass(), Alpha::ClassId, 3,
         [](oCBinaryFileBuilder& b)
         {
             Curve(b, 0.5f, 0.5f);
             b.Byte(0).Word(0).Word(0).Byte(0);
         },
         true, [](oISerializable& o) { EXPECT_FLOAT_EQ(At(static_cast<Alpha&>(o).m_oAlphaOverLife, 0.9f), 0.5f); }},
        {"alpha ramp 3: a curve of no number is refused", Alpha::GetStaticMetaClass(), Alpha::ClassId, 3,
         [fNan](oCBinaryFileBuilder& b)
         {
             Curve(b, fNan, 0.5f);
             b.Byte(0).Word(0).Word(0).Byte(0);
         },
         false, nullptr},
        {"size ramp 0: a ramp alone", Size::GetStaticMetaClass(), Size::ClassId, 0,
         [](oCBinaryFileBuilder& b) { Ramp(b, 2.0f, 2.0f); }, true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Size&>(o);
             EXPECT_FLOAT_EQ(At(r.m_oSizeOverLife, 0.5f), 2.0f);
             // Version 0 has no aspect and no height curve, so both keep what the new object had:
             // an aspect of 1 and no separate height.
             EXPECT_EQ(r.m_fAspect, 1.0f);
             EXPECT_FALSE(r.m_bSeparateY);
         }},
        {"size ramp 1: a ramp and the aspect", Size::GetStaticMetaClass(), Size::ClassId, 1,
         [](oCBinaryFileBuilder& b)
         {
             Ramp(b, 2.0f, 2.0f);
             b.Float(0.5f);
         },
         true, [](oISerializable& o) { EXPECT_EQ(static_cast<Size&>(o).m_fAspect, 0.5f); }},
        {"size ramp 2: the separate flag and a second ramp", Size::GetStaticMetaClass(), Size::ClassId, 2,
         [](oCBinaryFileBuilder& b)
         {
             Ramp(b, 2.0f, 2.0f);
             // In version 2 the flag stands between the aspect and the second ramp. Version 3,
             // further down, puts it last, after the height curve.
             b.Float(0.5f).Byte(1);
             Ramp(b, 3.0f, 5.0f);
         },
         true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Size&>(o);
             EXPECT_TRUE(r.m_bSeparateY);
             EXPECT_FLOAT_EQ(At(r.m_oSizeYOverLife, 0.5f), 4.0f);
             EXPECT_EQ(r.m_oSizeYOverLife.GetLo(), 0.0f);
             EXPECT_EQ(r.m_oSizeYOverLife.GetHi(), 1.0f);
         }},
        {"size ramp 3: a step too fine for [0, 1] is refused (its save would not load)", Size::GetStaticMetaClass(),
         Size::ClassId, 3,
         [](oCBinaryFileBuilder& b)
         {
             oCLookValueCarrier o;
             o.m_iKind = 1;
             // The curve's range and step are set before its points, which end exactly at that
             // range. Within it the step makes about 100000 steps; the trouble arises when the
             // range becomes [0, 1].
             o.m_oCurve.m_fHi = 1e-33f;
             o.m_oCurve.m_fStep = 1e-38f;
             const oCVec2 av2[2] = {oCVec2(0.0f, 1.0f), oCVec2(1e-33f, 1.0f)};
             o.m_oCurve.SetFromPoints(av2, 2);
             const std::vector<uint8_t> v = RootFieldsOf(o);
             b.Raw(v.data(), v.size());
             // The remaining fields are ordinary, so the first curve is the reason for the
             // refusal.
             b.Float(1.0f);
             Curve(b, 1.0f, 1.0f);
             b.Byte(0);
         },
         false, nullptr},
        {"sub-image 0: a ramp alone", Index::GetStaticMetaClass(), Index::ClassId, 0,
         [](oCBinaryFileBuilder& b) { Ramp(b, 0.0f, 3.0f); }, true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Index&>(o);
             EXPECT_FLOAT_EQ(At(r.m_oIndexOverLife, 1.0f), 3.0f);
             // The file holds no fixed indices, so the default last index of 7 stays.
             EXPECT_EQ(r.m_uFixedIndexMax, 7u);
         }},
        {"sub-image 1: the dropped float, the indices, the flag", Index::GetStaticMetaClass(), Index::ClassId, 1,
         [](oCBinaryFileBuilder& b)
         {
             Ramp(b, 0.0f, 3.0f);
             // The 9 is a field that is read and thrown away. Reading must still step over its
             // four bytes, or the indices 2 and 5 after it would be misread.
             b.Float(9.0f).Word(2).Word(5).Byte(1);
         },
         true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Index&>(o);
             EXPECT_EQ(r.m_uFixedIndexMin, 2u);
             EXPECT_EQ(r.m_uFixedIndexMax, 5u);
             EXPECT_TRUE(r.m_bSelect);
             // Version 1 has a flag but no subset: the selection is on with a count of 0.
             EXPECT_EQ(r.m_uSelectCount, 0u);
         }},
        {"sub-image 2: the subset before the indices", Index::GetStaticMetaClass(), Index::ClassId, 2,
         [](oCBinaryFileBuilder& b)
         {
             Ramp(b, 0.0f, 3.0f);
             // In order: count 1, modulo 4, the dropped float, first index 2, last index 5, the
             // flag. Compared with version 1, the two subset words come in front of the dropped
             // float.
             b.Word(1).Word(4).Float(0.0f).Word(2).Word(5).Byte(1);
         },
         true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Index&>(o);
             EXPECT_EQ(r.m_uSelectCount, 1u);
             EXPECT_EQ(r.m_uSelectModulo, 4u);
             EXPECT_EQ(r.m_uFixedIndexMax, 5u);
         }},
        {"alpha constant 0: the alpha alone", AlphaConstant::GetStaticMetaClass(), AlphaConstant::ClassId, 0,
         [](oCBinaryFileBuilder& b) { b.Float(0.25f); }, true,
         [](oISerializable& o)
         {
             EXPECT_EQ(static_cast<AlphaConstant&>(o).m_fAlpha, 0.25f);
             EXPECT_FALSE(static_cast<AlphaConstant&>(o).m_bMultiply);
         }},
        {"alpha constant 1: the alpha alone", AlphaConstant::GetStaticMetaClass(), AlphaConstant::ClassId, 1,
         [](oCBinaryFileBuilder& b) { b.Float(0.75f); }, true,
         [](oISerializable& o) { EXPECT_EQ(static_cast<AlphaConstant&>(o).m_fAlpha, 0.75f); }},
        {"colour ramp 0: no output word; the range becomes [0, 1]", ColorRamp::GetStaticMetaClass(),
         ColorRamp::ClassId, 0,
         [](oCBinaryFileBuilder& b) { Colours(b, oCColor(0, 0, 0, 1), oCColor(1, 1, 1, 1), 4.0f); }, true,
         [](oISerializable& o)
         {
             auto& r = static_cast<ColorRamp&>(o);
             EXPECT_EQ(r.m_oColorOverTime.GetXMin(), 0.0f);
             // The ramp was stored over 0 to 4 and ends at 1 after reading.
             EXPECT_EQ(r.m_oColorOverTime.GetXMax(), 1.0f);
             EXPECT_EQ(r.m_uOutput, 0u);
         }},
        {"colour ramp: a key of no number is refused", ColorRamp::GetStaticMetaClass(), ColorRamp::ClassId, 0,
         [fNan](oCBinaryFileBuilder& b) { Colours(b, oCColor(fNan, 0, 0, 1), oCColor(1, 1, 1, 1), 1.0f); }, false,
         nullptr},
        {"colour constant 0: the colour alone", ColorConstant::GetStaticMetaClass(), ColorConstant::ClassId, 0,
         [](oCBinaryFileBuilder& b) { b.Float(0.1f).Float(0.2f).Float(0.3f).Float(0.4f); }, true,
         [](oISerializable& o)
         { EXPECT_EQ(static_cast<ColorConstant&>(o).m_oColor, oCColor(0.1f, 0.2f, 0.3f, 0.4f)); }},
        {"colour constant: no number is refused", ColorConstant::GetStaticMetaClass(), ColorConstant::ClassId, 0,
         [fNan](oCBinaryFileBuilder& b) { b.Float(0.1f).Float(fNan).Float(0.3f).Float(0.4f); }, false, nullptr},
        {"UV ramp 0: two ramps", Uv::GetStaticMetaClass(), Uv::ClassId, 0,
         [](oCBinaryFileBuilder& b)
         {
             Ramp(b, 0.0f, 1.0f);
             Ramp(b, 2.0f, 2.0f);
             b.Float(0.25f).Float(0.5f).Byte(1);
         },
         true,
         [](oISerializable& o)
         {
             auto& r = static_cast<Uv&>(o);
             EXPECT_FLOAT_EQ(At(r.m_oUOverLife, 0.5f), 0.5f);
             EXPECT_FLOAT_EQ(At(r.m_oVOverLife, 0.5f), 2.0f);
             EXPECT_EQ(r.m_v2RandomOffset, oCVec2(0.25f, 0.5f));
             EXPECT_TRUE(r.m_bRandomOffset);
         }},
        {"stop plane 0: no target flag", Plane::GetStaticMetaClass(), Plane::ClassId, 0,
         [](oCBinaryFileBuilder& b) { b.Float(1).Float(2).Float(3).Float(0).Float(0).Float(0).Float(1); }, true,
         [](oISerializable& o)
         {
             EXPECT_EQ(static_cast<Plane&>(o).m_v3Position, oCVec3(1, 2, 3));
             EXPECT_FALSE(static_cast<Plane&>(o).m_bUseTargetPosition);
         }},
        {"stop plane: a record cut short is refused", Plane::GetStaticMetaClass(), Plane::ClassId, 1,
         [](oCBinaryFileBuilder& b) { b.Float(1).Float(2).Float(3); }, false, nullptr},
    };
    for (const oSStored& r : aCases)
    {
        // This object only provides the layout for the file being built; the values are loaded
        // into the separate object below.
        oTLookOwned<oISerializable> pCurrent(oCreateSerializable(r.m_pClass));
        oCCpntLayoutFile oFile(*pCurrent);
        ASSERT_TRUE(oFile.IsValid()) << r.m_szWhat;
        oFile.Version(r.m_uClassId, r.m_uMinor);
        // One byte of 1 stands ahead of the class's own fields in each record, so the cases start
        // writing after it.
        oFile.Fields().Byte(1);
        r.m_fnFields(oFile.Fields());
        // A new object, so a field missing in the older version shows its default and not
        // something left by an earlier case.
        oTLookOwned<oISerializable> pRead(oCreateSerializable(r.m_pClass));
        EXPECT_EQ(oLoadBinary(oFile.Bytes(), pRead.get()), r.m_bLoads) << r.m_szWhat;
        if (r.m_bLoads && r.m_fnCheck)
        {
            SCOPED_TRACE(r.m_szWhat);
            r.m_fnCheck(*pRead);
        }
    }
}

// Changes at least one value of each class, then saves and loads it as text and as binary. The
// text of the saved object is the reference for both, so a stored value lost on either way shows
// up as a difference.
TEST(ParticleLookEffectorSettings, EveryClassSavesAndReadsItsValuesBackInBothForms)
{
    // Each entry pairs a class with a function that moves it away from its defaults. Some entries
    // change only the inherited m_bActive. A new settings class needs an entry here to be covered.
    const std::vector<std::pair<oIMetaClass*, std::function<void(oISerializable&)>>> vClasses = {
        {oC3dParticleEffectorAlphaRampSettings::GetStaticMetaClass(),
         [](oISerializable& o)
         {
             auto& r = static_cast<oC3dParticleEffectorAlphaRampSettings&>(o);
             r.m_bSelect = true;
             r.m_uSelectCount = 3;
             r.m_uSelectModulo = 7;
             r.m_uOutput = 2;
         }},
        {oC3dParticleEffectorColorRampSettings::GetStaticMetaClass(),
         [](oISerializable& o)
         {
             auto& r = static_cast<oC3dParticleEffectorColorRampSettings&>(o);
             r.m_oColorOverTime.SetKey(0.5f, oCColor(0, 1, 0, 1));
             r.m_uOutput = 1;
         }},
        {oC3dParticleEffectorColorConstantSettings::GetStaticMetaClass(), [](oISerializable& o)
         { static_cast<oC3dParticleEffectorColorConstantSettings&>(o).m_oColor = oCColor(0, 0, 1, 0.5f); }},
        {oC3dParticleEffectorAlphaConstantSettings::GetStaticMetaClass(),
         [](oISerializable& o) { static_cast<oC3dParticleEffectorAlphaConstantSettings&>(o).m_bMultiply = true; }},
        {oC3dParticleEffectorSizeRampSettings::GetStaticMetaClass(),
         [](oISerializable& o)
         {
             auto& r = static_cast<oC3dParticleEffectorSizeRampSettings&>(o);
             r.m_bSeparateY = true;
             r.m_fAspect = 0.25f;
             SetLine(r.m_oSizeYOverLife, 1.0f, 9.0f);
         }},
        {oC3dParticleEffectorSizeConstantSettings::GetStaticMetaClass(),
         [](oISerializable& o) { static_cast<oC3dParticleEffectorSizeConstantSettings&>(o).m_fSize = 4.0f; }},
        {oC3dParticleEffectorUvRampSettings::GetStaticMetaClass(),
         [](oISerializable& o) { static_cast<oC3dParticleEffectorUvRampSettings&>(o).m_bRandomOffset = true; }},
        {oC3dParticleEffectorSubImageIndexSettings::GetStaticMetaClass(),
         [](oISerializable& o)
         {
             auto& r = static_cast<oC3dParticleEffectorSubImageIndexSettings&>(o);
             r.m_uSelectCount = 1;
             r.m_uSelectModulo = 2;
             r.m_uFixedIndexMin = 3;
             r.m_bSelect = true;
         }},
        {oC3dParticleEffectorFadeWithLifeSettings::GetStaticMetaClass(),
         [](oISerializable& o) { static_cast<oI3dParticleEffectorSetting&>(o).m_bActive = false; }},
        {oC3dParticleEffectorFadeNearCamSettings::GetStaticMetaClass(), [](oISerializable& o)
         { static_cast<oC3dParticleEffectorFadeNearCamSettings&>(o).m_oFadeInterval.Set(0.5f, 8.0f); }},
        {oC3dParticleEffectorApplyParentColorSettings::GetStaticMetaClass(),
         [](oISerializable& o) { static_cast<oI3dParticleEffectorSetting&>(o).m_bActive = false; }},
        {oC3dParticleEffectorCameraOffsetSettings::GetStaticMetaClass(), [](oISerializable& o)
         { static_cast<oC3dParticleEffectorCameraOffsetSettings&>(o).m_v3Offset = oCVec3(1, 2, 3); }},
        {oCQ13dParticleEffectorScaleIgnoreParticlesParticlesSettings::GetStaticMetaClass(),
         [](oISerializable& o) { static_cast<oI3dParticleEffectorSetting&>(o).m_bActive = false; }},
        {oC3dParticleEffectorCollisionPlaneSettings::GetStaticMetaClass(),
         [](oISerializable& o)
         {
             auto& r = static_cast<oC3dParticleEffectorCollisionPlaneSettings&>(o);
             r.m_bUseTargetPosition = true;
             r.m_qOrientation = oCQuaternion(0, 1, 0, 0);
         }},
        {oC3dParticleEffectorConstraintZoneSettings::GetStaticMetaClass(),
         [](oISerializable& o)
         {
             auto& r = static_cast<oC3dParticleEffectorConstraintZoneSettings&>(o);
             r.m_oExtent.SetCylinder(2.0f, 3.0f);
             r.UiSetForce(5.0f);
         }},
    };
    for (const auto& [pClass, fnChange] : vClasses)
    {
        SCOPED_TRACE(pClass->GetNameText());
        oTLookOwned<oISerializable> pSaved(oCreateSerializable(pClass));
        fnChange(*pSaved);
        const std::string sText = oSaveText(pSaved.get());
        oTLookOwned<oISerializable> pDefault(oCreateSerializable(pClass));
        // Guards the test itself: if the change did not reach the file, a loader that restored
        // nothing would still give equal texts below.
        EXPECT_NE(sText, oSaveText(pDefault.get())) << "the change is stored";
        oTLookOwned<oISerializable> pFromText(oCreateSerializable(pClass));
        // A failed load ends the whole test, so the classes after it in the list are not tried in
        // that run.
        ASSERT_TRUE(oLoadText(sText, pFromText.get()));
        EXPECT_EQ(oSaveText(pFromText.get()), sText);
        oTLookOwned<oISerializable> pFromBinary(oCreateSerializable(pClass));
        ASSERT_TRUE(oLoadBinary(oSaveBinary(pSaved.get()), pFromBinary.get()));
        // The object read from binary is saved as text and compared with the same reference, so
        // the two forms must agree on each stored value and no comparison of objects is needed.
        EXPECT_EQ(oSaveText(pFromBinary.get()), sText);
    }
}
