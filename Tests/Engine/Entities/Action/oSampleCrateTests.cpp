/*
 * Drops a crate built from the written sample templates onto a static box, breaks it with three
 * hits and checks the pieces it leaves. The physics world and the ground are created outside the
 * inner block, so they outlive the kit's scene and its entities. Hits are dealt by a damage
 * component that the test adds to the crate's own settings before the spawn. No frame runs between
 * the first hit and the velocity checks, so these see the pushes before the simulation changes
 * them.
 */
#include "Engine/Entities/oEntityCpntComputeTestKit.h"

#include "oSampleCrateTemplates.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Entities/Action/oCEntityCpntBasicDynamic.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"
#include "Engine/Physics/oCBulletWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace oEntityComputeKit;

// The written crate on a ground box of a real Bullet world: a damage of 10
// breaks it on the third hit; it leaves two pieces pushed apart and goes.
TEST(oSampleCrateTemplates, ADamageOfTenBreaksTheCrateOnTheThirdHitIntoTwoEjectedPieces)
{
    char aRoot[] = "/tmp/oSampleCrateXXXXXX";
    ASSERT_NE(mkdtemp(aRoot), nullptr);
    const std::string sRoot = std::string(aRoot) + "/";
    ASSERT_TRUE(oSampleWriteCrateTemplates(sRoot));
    oCBulletWorld oWorld3d;
    // With 0.5 as half the height and the centre at y = -0.5, the top of the ground lies at y = 0,
    // the height at which the crate is expected to rest.
    oIStaticBox* pGround = oWorld3d.CreateStaticBox(oPhysicFilterAll, oCVec3(10.0f, 0.5f, 10.0f), nullptr);
    pGround->SetPosition(oCVec3(0.0f, -0.5f, 0.0f));
    pGround->SetEnabled(true);
    {
        oSComputeEntity o;
        // Set before the spawn, so that the crate's body finds a physics world when it is created.
        o.m_oScene.m_pPhysicWorld = &oWorld3d;
        ASSERT_TRUE(LoadObjectFile(&o.m_pGo->GetSettings(), oCString(oSStringRef((sRoot + "Entities/Crate.ot").c_str())),
                                   false));
        oCTemplateGo& rPiece = o.m_oWorld.Add("CratePiece");
        ASSERT_TRUE(LoadObjectFile(&rPiece.GetSettings(),
                                   oCString(oSStringRef((sRoot + "Entities/CratePiece.ot").c_str())), false));
        // The attacker's damage, dealt to its own entity at each activation.
        auto* pDamage = o.Add<oCEntityCpntBasicDamageSettings>("Damage");
        pDamage->m_fDamage = 10.0f;
        pDamage->m_fEjectionFactor = 1.0f;
        o.Spawn(oCVec3(0.0f, 1.0f, 0.0f));
        auto* pBody = o.Named<oCEntityCpntBasicDynamic>("Body");
        auto* pLife = o.Named<oCEntityCpntHitPoint>("Life");
        ASSERT_NE(pBody, nullptr);
        ASSERT_NE(pLife, nullptr);
        // At most 30 frames, 3 seconds of simulated time: a crate that never lands fails the
        // assertion below instead of looping forever.
        for (int i = 0; i < 30 && !pBody->m_bGrounded; ++i)
            o.Frame(0.1f);
        ASSERT_TRUE(pBody->m_bGrounded) << "it falls onto the ground";
        EXPECT_NEAR(o.m_pEntity->GetPosition().m_fY, 0.0f, 1e-4f);
        EXPECT_FLOAT_EQ(pLife->GetHitPoint(), 30.0f);
        EXPECT_EQ(o.m_oContext.GetDefaultSpawner().GetCount(), 1u);
        auto* pLeft = o.Named<oCEntityCpntEntitySpawner>("PieceLeft");
        auto* pRight = o.Named<oCEntityCpntEntitySpawner>("PieceRight");
        ASSERT_NE(pLeft, nullptr);
        ASSERT_NE(pRight, nullptr);
        // Hit points go 30, 20, 10, 0. The spawner's count stays at 1 for two hits and becomes 3
        // on the last: two pieces plus the crate, which is still counted until its deferred
        // despawn.
        for (int i = 1; i <= 3; ++i)
        {
            o.Named("Damage")->RequestActivate();
            // Ends the activation at once, so that the next pass starts a new one and deals its
            // damage again.
            o.Named("Damage")->RequestDeactivate();
            EXPECT_FLOAT_EQ(pLife->GetHitPoint(), 30.0f - 10.0f * float(i)) << "hit " << i;
            EXPECT_LT(pBody->GetVelocity().m_v3Value.m_fY, 0.0f) << "each hit pushes: hit " << i;
            EXPECT_EQ(o.m_oContext.GetDefaultSpawner().GetCount(), i < 3 ? 1u : 3u) << "hit " << i;
        }
        ASSERT_EQ(pLeft->GetTrackedEntities().Count(), 1u);
        ASSERT_EQ(pRight->GetTrackedEntities().Count(), 1u);
        oCEntity* pLeftPiece = pLeft->GetTrackedEntities()[0];
        oCEntity* pRightPiece = pRight->GetTrackedEntities()[0];
        ExpectVec3(pLeftPiece->GetPosition(), oCVec3(-0.3f, 0.5f, 0.0f), "left piece at its locator");
        ExpectVec3(pRightPiece->GetPosition(), oCVec3(0.3f, 0.5f, 0.0f), "right piece at its locator");
        // Read before the next frame, while the velocity is still the one given by the ejection.
        const oCVec3 v3Left = pLeftPiece->FindCpnt<oCEntityCpntBasicDynamic>()->GetVelocity().m_v3Value;
        const oCVec3 v3Right = pRightPiece->FindCpnt<oCEntityCpntBasicDynamic>()->GetVelocity().m_v3Value;
        EXPECT_LT(v3Left.m_fX, -1.0f) << "pushed away from the centre";
        EXPECT_GT(v3Right.m_fX, 1.0f) << "pushed away from the centre";
        EXPECT_GT(v3Left.m_fY, 0.0f);
        EXPECT_GT(v3Right.m_fY, 0.0f);
        // A piece flies off at a few metres a second, as a thrown piece of
        // wood would: radial 6 falls off to 4.25 m/s at 0.58 m from the
        // centre, with the axial part (0.71 m/s along the ejection's axis).
        for (const oCVec3& v3 : {v3Left, v3Right})
        {
            // The distance follows from the locators: sqrt(0.3 * 0.3 + 0.5 * 0.5) is about 0.58.
            // The two parts are at right angles, so the expected speed is sqrt(18.06 + 0.50),
            // about 4.31 m/s.
            EXPECT_NEAR(v3.Length(), std::sqrt(4.25f * 4.25f + 0.71f * 0.71f), 0.05f);
            EXPECT_GT(v3.Length(), 2.0f);
            EXPECT_LT(v3.Length(), 8.0f);
        }
        // The despawn waits for the deferred calls of the next frame.
        o.Frame(0.1f);
        EXPECT_EQ(o.m_oContext.GetDefaultSpawner().GetCount(), 2u) << "the two pieces stay, the crate is gone";
        // The crate is gone after that frame, so the kit's pointer to it is cleared before the kit
        // itself is destroyed.
        o.m_pEntity = nullptr;
        o.m_oScene.m_pPhysicWorld = nullptr;
    }
    // Destroyed only after the block has ended, when no entity of the scene can rest on it any
    // more, and while its world still exists.
    oWorld3d.DestroyStaticBox(pGround);
    for (const char* p : {"Crate.ot", "CratePiece.ot"})
        std::remove((sRoot + "Entities/" + p).c_str());
    std::remove((sRoot + "Entities").c_str());
    std::remove(aRoot);
}
