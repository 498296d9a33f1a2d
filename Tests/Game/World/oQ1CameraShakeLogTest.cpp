/*
 * Checks when a camera view counts as shaking and when that is logged. oQ1CameraShakes searches
 * the modifiers below a root, and oQ1LogCameraShake reports on a scene context. The logger's
 * memory is a bool owned by the caller: it prints when the state differs from that bool and then
 * updates it, so the same bool must be handed to each call.
 */
#include "Game/World/oQ1CameraShakeLog.h"

#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCNoiseCameraModifier.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"

#include <gtest/gtest.h>

#include <string>

// A shake is a noise modifier that is on, weighs something and moves or
// turns the view, wherever it hangs under the root.
TEST(oQ1CameraShakeLog, AShakeIsAnActiveWeightedNoiseThatMovesOrTurnsTheViewUnderTheRoot)
{
    struct SCase
    {
        const char* m_pName;
        bool m_bActive;
        float m_fWeight;
        oCVec3 m_v3Move;
        oCVec3 m_v3Roll;
        bool m_bNested;
        bool m_bShakes;
    };
    const SCase aCases[] = {
        {"moves", true, 1.0f, {0.05f, 0.0f, 0.0f}, {}, false, true},
        {"turns", true, 0.5f, {}, {0.0f, 0.0f, 0.01f}, false, true},
        {"under a plain modifier", true, 1.0f, {0.0f, 0.08f, 0.0f}, {}, true, true},
        {"off", false, 1.0f, {0.05f, 0.0f, 0.0f}, {}, false, false},
        {"faded out", true, 0.0f, {0.05f, 0.0f, 0.0f}, {}, false, false},
        {"of no amount", true, 1.0f, {}, {}, false, false},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oCCameraModifier oRoot;
        oCCameraModifier oPlain;
        oCNoiseCameraModifier oNoise;
        oNoise.m_bActive = r.m_bActive;
        oNoise.m_fWeight = r.m_fWeight;
        oNoise.m_v3MoveAmount = r.m_v3Move;
        oNoise.m_v3RollAmount = r.m_v3Roll;
        // The plain modifier hangs under the root in each case, so the noise is either its sibling
        // or its child, two levels down.
        oRoot.AddChild(&oPlain);
        (r.m_bNested ? oPlain : oRoot).AddChild(&oNoise);
        EXPECT_EQ(r.m_bShakes, oQ1CameraShakes(oRoot));
    }
    oCCameraModifier oEmpty;
    EXPECT_FALSE(oQ1CameraShakes(oEmpty));
    // A modifier that holds itself is looked at a bounded number of times.
    oCCameraModifier oLoop;
    // The modifier becomes its own child, so a walk without a limit would not return. The link is
    // taken out again before oLoop is destroyed.
    oLoop.AddChild(&oLoop);
    EXPECT_FALSE(oQ1CameraShakes(oLoop));
    oLoop.RemoveChild(&oLoop);
}

// The line comes as the shake starts and as it ends, once each.
TEST(oQ1CameraShakeLog, TheLogSaysWhenTheViewStartsAndStopsShaking)
{
    oCCameraSceneContext oContext;
    oCNoiseCameraModifier oNoise;
    oNoise.m_v3MoveAmount = oCVec3(0.05f, 0.08f, 0.0f);
    bool bShaking = false;
    // Capturing around a single call makes the returned text exactly what that call printed, and
    // an empty string means silence.
    const auto fnLog = [&](oCCameraSceneContext* a_pContext) {
        testing::internal::CaptureStdout();
        oQ1LogCameraShake(a_pContext, bShaking);
        return testing::internal::GetCapturedStdout();
    };
    EXPECT_EQ("", fnLog(&oContext)) << "steady from the start";
    EXPECT_EQ("", fnLog(nullptr));
    oContext.AppendModifier(&oNoise);
    EXPECT_NE(std::string::npos, fnLog(&oContext).find("Camera: the view shakes\n"));
    EXPECT_TRUE(bShaking);
    EXPECT_EQ("", fnLog(&oContext)) << "still shaking";
    oNoise.m_bActive = false;
    EXPECT_NE(std::string::npos, fnLog(&oContext).find("Camera: the view is steady\n"));
    EXPECT_FALSE(bShaking);
    EXPECT_EQ("", fnLog(&oContext));
    // oNoise is declared after oContext and so is destroyed first; it has to leave the context
    // before that.
    oContext.RemoveModifier(&oNoise);
}
