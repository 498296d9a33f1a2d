// The particle effector that bounces particles off the physics world: its
// stored forms and the bounce against a floor of a scene's world.

#include "Engine/Physics/Objects/oC3dParticleEffectorPhysicCollision.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/Physics/oCBulletStaticObjects.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace oPhysicCollisionEffectorTest
{
// A scene whose world holds a floor with its top at y = 0 (group 1).
struct oSFloorScene
{
    oSFloorScene()
    {
        oScene.AddContext(&oContext);
        pFloor = oContext.GetBulletWorld().CreateStaticBox(oCPhysicFilter(0x0001, 0xFFFF), oCVec3(10, 0.5f, 10),
                                                           nullptr);
        pFloor->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
        pFloor->SetEnabled(true);
        oContext.GetBulletWorld().Step(1.0f / 60.0f);
    }
    ~oSFloorScene()
    {
        oContext.GetBulletWorld().DestroyStaticBox(pFloor);
        oScene.RemoveContext(&oContext);
    }
    // One particle at a_v3Position moving at a_v3Speed through one update of
    // 0.1 s; its speed afterwards.
    oCVec3 Bounce(oC3dParticleEffectorPhysicCollisionSettings& a_rSettings, const oCVec3& a_v3Position,
                  const oCVec3& a_v3Speed)
    {
        oC3dParticleEffectorPhysicCollision oEffector;
        oEffector.ApplySettings(&a_rSettings);
        oSParticle oParticle;
        oParticle.m_v3Position = a_v3Position;
        oParticle.m_v3Speed = a_v3Speed;
        oSParticleStorage oStorage{&oParticle, 1};
        oSParticleUpdateContext oContextIn;
        oContextIn.m_oTime.m_fDelta = 0.1f;
        oContextIn.m_pScene = &oScene;
        oEffector.Apply(oStorage, oContextIn);
        EXPECT_EQ(oParticle.m_v3Position.m_fY, a_v3Position.m_fY);
        return oParticle.m_v3Speed;
    }

    oCGameScene oScene;
    oCBulletSceneContext oContext{1.0f / 60.0f};
    oIStaticBox* pFloor = nullptr;
};
} // namespace oPhysicCollisionEffectorTest

using namespace oPhysicCollisionEffectorTest;

TEST(oC3dParticleEffectorPhysicCollision, ParticlesBounceByTheRatioAndLoseTheDamping)
{
    oSFloorScene oFloor;
    struct oSCase
    {
        const char* m_pName;
        float m_fRatio;
        float m_fDamping;
        oCVec3 m_v3Speed;
    };
    // A particle just above the floor falling at 2 m/s and moving along x.
    const oSCase aCases[] = {{"ratio 0 stops the normal motion", 0.0f, 0.0f, oCVec3(1.0f, 0.0f, 0.0f)},
                             {"ratio 1 mirrors it", 1.0f, 0.0f, oCVec3(1.0f, 2.0f, 0.0f)},
                             {"the default half", 0.5f, 0.0f, oCVec3(1.0f, 1.0f, 0.0f)},
                             {"damping 1 stops the particle", 1.0f, 1.0f, oCVec3(0.0f, 0.0f, 0.0f)},
                             {"damping past 1 as well", 1.0f, 1.5f, oCVec3(0.0f, 0.0f, 0.0f)},
                             {"damping 0.5 halves the bounce", 1.0f, 0.5f, oCVec3(0.5f, 1.0f, 0.0f)}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oC3dParticleEffectorPhysicCollisionSettings oSettings;
        oSettings.m_oColliderFilter = oCPhysicFilter(0xFFFF, 0xFFFF);
        oSettings.m_fBounceRatio = rCase.m_fRatio;
        oSettings.m_fBounceDampingRatio = rCase.m_fDamping;
        const oCVec3 v3Speed = oFloor.Bounce(oSettings, oCVec3(0.0f, 0.15f, 0.0f), oCVec3(1.0f, -2.0f, 0.0f));
        EXPECT_NEAR(v3Speed.m_fX, rCase.m_v3Speed.m_fX, 1e-4f);
        EXPECT_NEAR(v3Speed.m_fY, rCase.m_v3Speed.m_fY, 1e-4f);
        EXPECT_NEAR(v3Speed.m_fZ, rCase.m_v3Speed.m_fZ, 1e-4f);
    }

    // Out of reach this update, or with the default filter: no bounce.
    oC3dParticleEffectorPhysicCollisionSettings oSettings;
    oSettings.m_oColliderFilter = oCPhysicFilter(0xFFFF, 0xFFFF);
    EXPECT_FLOAT_EQ(oFloor.Bounce(oSettings, oCVec3(0.0f, 0.5f, 0.0f), oCVec3(1.0f, -2.0f, 0.0f)).m_fY, -2.0f);
    oC3dParticleEffectorPhysicCollisionSettings oDefault;
    EXPECT_FLOAT_EQ(oFloor.Bounce(oDefault, oCVec3(0.0f, 0.15f, 0.0f), oCVec3(1.0f, -2.0f, 0.0f)).m_fY, -2.0f);
}

TEST(oC3dParticleEffectorPhysicCollision, AVersionZeroRecordKeepsTheDefaultDampingAndRadius)
{
    oC3dParticleEffectorPhysicCollisionSettings oSettings;
    oSettings.m_fBounceRatio = 0.75f;
    oSettings.m_fBounceDampingRatio = 0.25f;
    oSettings.m_fRayCastRadius = 0.5f;
    oSettings.m_oColliderFilter = oCPhysicFilter(0x0003, 0x0004);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSettings, sText));
    EXPECT_EQ(oSettings.GetRuntimeMetaClass(), oC3dParticleEffectorPhysicCollision::GetStaticMetaClass());
    oC3dParticleEffectorPhysicCollisionSettings oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    EXPECT_FLOAT_EQ(oRead.m_fBounceDampingRatio, 0.25f);
    EXPECT_FLOAT_EQ(oRead.m_fRayCastRadius, 0.5f);

    // Version 0: the flag, the bounce ratio, the filter.
    std::string s = sText.GetText();
    const std::size_t uVersion = s.find("(1.1)");
    ASSERT_NE(uVersion, std::string::npos) << s;
    s.replace(uVersion, 5, "(1.0)");
    const std::string sFloats = "f|(null)=0.25\nf|(null)=0.5\n";
    const std::size_t uFloats = s.find(sFloats);
    ASSERT_NE(uFloats, std::string::npos) << s;
    s.erase(uFloats, sFloats.size());
    oC3dParticleEffectorPhysicCollisionSettings oOld;
    ASSERT_TRUE(LoadFromText(oCString(s.c_str()), &oOld)) << s;
    EXPECT_FLOAT_EQ(oOld.m_fBounceRatio, 0.75f);
    EXPECT_FLOAT_EQ(oOld.m_fBounceDampingRatio, 0.0f);
    EXPECT_FLOAT_EQ(oOld.m_fRayCastRadius, 0.1f);
    EXPECT_EQ(oOld.m_oColliderFilter.m_u16Group, 0x0003);
    EXPECT_EQ(oOld.m_oColliderFilter.m_u16Mask, 0x0004);
    EXPECT_TRUE(oOld.m_bActive);
}

TEST(oC3dParticleEffectorPhysicCollision, AFallAtFiveBouncesBackByTheRatioLessTheDampingAndRunsSerially)
{
    oSFloorScene oFloor;
    struct oSCase
    {
        float m_fDamping;
        float m_fUp;
    };
    // Falling at 5 m/s just above the floor, ratio 0.5: 2.5 m/s back up,
    // 2.0 with a fifth damped.
    for (const oSCase& rCase : {oSCase{0.0f, 2.5f}, oSCase{0.2f, 2.0f}})
    {
        oC3dParticleEffectorPhysicCollisionSettings oSettings;
        oSettings.m_oColliderFilter = oCPhysicFilter(0xFFFF, 0xFFFF);
        oSettings.m_fBounceDampingRatio = rCase.m_fDamping;
        const oCVec3 v3Speed = oFloor.Bounce(oSettings, oCVec3(0.0f, 0.2f, 0.0f), oCVec3(0.0f, -5.0f, 0.0f));
        EXPECT_NEAR(v3Speed.m_fX, 0.0f, 1e-5f);
        EXPECT_NEAR(v3Speed.m_fY, rCase.m_fUp, 1e-4f) << rCase.m_fDamping;
        EXPECT_NEAR(v3Speed.m_fZ, 0.0f, 1e-5f);
    }
    // A particle at rest looks the radius down and up around itself: one
    // resting 0.05 above the floor is within the default 0.1 and bounces
    // nothing away (its speed is 0), one 0.2 above is out of reach.
    oC3dParticleEffectorPhysicCollisionSettings oSettings;
    oSettings.m_oColliderFilter = oCPhysicFilter(0xFFFF, 0xFFFF);
    EXPECT_EQ(oFloor.Bounce(oSettings, oCVec3(0.0f, 0.05f, 0.0f), oCVec3()), oCVec3());

    // A ray whose end is no number (the radius and the step together past
    // the float range) is not cast: the particle goes on unchanged.
    oSettings.m_fRayCastRadius = 3.4e38f;
    EXPECT_EQ(oFloor.Bounce(oSettings, oCVec3(0.0f, 0.2f, 0.0f), oCVec3(0.0f, -3e38f, 0.0f)),
              oCVec3(0.0f, -3e38f, 0.0f));
    oSettings.m_fRayCastRadius = 0.1f;

    // The ray tests read the scene's one physics world: never on a worker.
    oC3dParticleEffectorPhysicCollision oEffector;
    EXPECT_FALSE(oEffector.IsParallelSafe());
    // Without a scene, or a scene without a physics world, nothing changes.
    oEffector.ApplySettings(&oSettings);
    oSParticle oParticle;
    oParticle.m_v3Position = oCVec3(0.0f, 0.2f, 0.0f);
    oParticle.m_v3Speed = oCVec3(0.0f, -5.0f, 0.0f);
    oSParticleStorage oStorage{&oParticle, 1};
    oSParticleUpdateContext oContext;
    oContext.m_oTime.m_fDelta = 0.1f;
    oEffector.Apply(oStorage, oContext);
    oCGameScene oBare;
    oContext.m_pScene = &oBare;
    oEffector.Apply(oStorage, oContext);
    EXPECT_EQ(oParticle.m_v3Speed, oCVec3(0.0f, -5.0f, 0.0f));
}

TEST(oC3dParticleEffectorPhysicCollision, HugeStoredRatiosNeverMakeASpeedInfinite)
{
    oSFloorScene oFloor;
    // Finite ratios past the shares' range: each bounce used to multiply the
    // normal speed by (1 + ratio) and the whole by (1 - damping).
    const float afHostile[] = {1e30f, -1e30f, 3.4e38f, -3.4e38f, 1e10f, 2.0f, -5.0f};
    for (float fHostile : afHostile)
        for (int iWhich = 0; iWhich < 2; ++iWhich)
        {
            SCOPED_TRACE(std::to_string(fHostile) + (iWhich ? " damping" : " bounce"));
            oC3dParticleEffectorPhysicCollisionSettings oSettings;
            oSettings.m_oColliderFilter = oCPhysicFilter(0xFFFF, 0xFFFF);
            (iWhich ? oSettings.m_fBounceDampingRatio : oSettings.m_fBounceRatio) = fHostile;
            // Bounced again and again while it stays over the floor.
            oCVec3 v3Speed(1.0f, -2.0f, 0.0f);
            for (int i = 0; i < 200; ++i)
            {
                v3Speed = oFloor.Bounce(oSettings, oCVec3(0.0f, 0.05f, 0.0f), oCVec3(v3Speed.m_fX, -std::fabs(v3Speed.m_fY), v3Speed.m_fZ));
                ASSERT_TRUE(std::isfinite(v3Speed.m_fX) && std::isfinite(v3Speed.m_fY) && std::isfinite(v3Speed.m_fZ))
                    << "bounce " << i;
            }
            // A bounce never speeds a particle up.
            EXPECT_LE(v3Speed.SquaredLength(), 5.0f + 1e-3f);
        }
}

TEST(oC3dParticleEffectorPhysicCollision, TheFuzzFindingOfAHugeRatioIsRefusedAndTheBoundKeepsEverySpeedFinite)
{
    // The input the fuzz target trapped on (its first byte picks the binary
    // loader): a group whose collision setting holds a finite but huge ratio.
    const char* pHex =
        "0010000000000000001111bbaa060000001b0000006f435061727469636c654d6f6469666965727353657474696e67734036bc04"
        "010000000000000005c3be04110000006f49527353657474696e677347726f757005c3be0401000000000000006ca11d000e0000"
        "006f4953657269616c697a61626c656ca11d000100000000000000ffffffff2b0000006f4333645061727469636c654566666563"
        "746f72506879736963436f6c6c6973696f6e53657474696e6773641ea8100100000001000000aa30bc041b0000006f4933645061"
        "727469636c654566666563746f7253657474696e67aa30bc0401000000000000002cbfbe040c0000006f49527353657474696e67"
        "732cbfbe0401000000000000006ca11d002222bbaa1111bbaa0200000003000000030000002222bbaa1111bbaa03000000010000"
        "003f0c0000000000000001000000ffffff000000000000000f002222bbaa1111bbaa0300000001000000ffff076e67732cbfbe04"
        "000000ffffffffffff0000ffff00002222bbaa1111bbaa000000000200000000000000010000002222bbaa";
    oCTVector<std::uint8_t> vBytes;
    for (const char* p = pHex + 2; p[0] && p[1]; p += 2)
        vBytes.Add(static_cast<std::uint8_t>(std::stoi(std::string(p, 2), nullptr, 16)));
    ASSERT_EQ(vBytes.Count(), 406u);
    // The effectors' reader refuses a value past its bound now: the file is
    // not loaded.
    oCParticleModifiersSettings oLoaded;
    EXPECT_FALSE(LoadFromBinaryBuffer(vBytes, &oLoaded));
    EXPECT_EQ(oLoaded.GetSettingsList().Count(), 0u);
    // The ratios at the bound, set in code: the bounce still keeps every
    // speed finite.
    oC3dParticleEffectorPhysicCollisionSettings oSettings;
    oSettings.m_fBounceRatio = oI3dParticleEffectorSetting::MaxValue;
    oSettings.m_fBounceDampingRatio = oI3dParticleEffectorSetting::MaxValue;
    oSFloorScene oFloor;
    std::uint32_t uApplied = 0;
    {
        auto* pEffector = static_cast<oI3dParticleEffector*>(oSettings.CreateRuntime());
        ASSERT_NE(pEffector, nullptr);
        // The target's particles: a 8 x 8 sheet over the floor, moving down
        // and aside, bounced and moved four times.
        std::vector<oSParticle> vParticles(64);
        for (int i = 0; i < 64; ++i)
        {
            vParticles[i].m_v3Position = oCVec3(float(i % 8) - 4.0f, 0.05f * float(i / 8), 1.0f);
            vParticles[i].m_v3Speed = oCVec3(float(i % 5) - 2.0f, -float(i % 7), float(i % 2));
        }
        oSParticleStorage oStorage{vParticles.data(), 64};
        oSParticleUpdateContext oContext;
        oContext.m_oTime.m_fDelta = 0.1f;
        oContext.m_pScene = &oFloor.oScene;
        for (int iStep = 0; iStep < 4; ++iStep)
        {
            if (pEffector->IsActive())
                pEffector->Apply(oStorage, oContext);
            for (oSParticle& r : vParticles)
            {
                ASSERT_TRUE(std::isfinite(r.m_v3Speed.m_fX) && std::isfinite(r.m_v3Speed.m_fY) &&
                            std::isfinite(r.m_v3Speed.m_fZ))
                    << "step " << iStep;
                r.m_v3Position += r.m_v3Speed * 0.1f;
            }
        }
        ++uApplied;
        oDestroyRsRuntime(pEffector);
    }
    EXPECT_EQ(uApplied, 1u);
}
