/*
 * Checks an effect window from three sides: whether it plays and has its update registered with
 * the desktop, how many of its particles are live, and what it draws. The fixture keeps one
 * desktop, one parent and one 200 x 100 effect window, and swaps the shared texture size callback
 * for a test one until it is torn down. Drawing is read as text lines from a recording drawer,
 * except in the last test, which reads pixels after a real render. Settings are given first and
 * Play called after them, since changed settings leave the window stopped.
 */
#include "Engine/Ui/Game/oCUIVfxWindow.h"

#include "Kernel/Time/oSTime.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/Vfx/Effects/oCVfxParticleRuntime.h"
#include "Engine/Vfx/Effects/oCVfxParticleSettings.h"

#include "../oUiRecordingDrawer.h"
#include "Engine/Render/Gl/oUiGlPassTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Makes an orange particle in the plane z = 0. Position (0, 0) lands on the window's centre, the
// size factors scale half the window's size, and a_fLife counts seconds of play; a particle made
// with life 0 is never live.
oSParticle Particle(float a_fX, float a_fY, float a_fLife, float a_fWidth = 0.5f, float a_fHeight = 0.5f)
{
    oSParticle oParticle;
    oParticle.m_v3Position = oCVec3(a_fX, a_fY, 0.0f);
    oParticle.m_v2SizeFactor = oCVec2(a_fWidth, a_fHeight);
    oParticle.m_fLife = a_fLife;
    oParticle.m_oColor = oCColor(1.0f, 0.5f, 0.0f, 1.0f);
    return oParticle;
}

// The test texture 7 has 64 x 64 texels, texture 8 an unknown size.
bool TestTextureSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    // The handles are integers cast to pointers, so they may only be compared, never read through.
    // For another handle the sizes stay untouched and false reports them as unknown.
    if (a_pTexture != reinterpret_cast<const void*>(uintptr_t(7)))
        return false;
    a_riWidth = a_riHeight = 64;
    return true;
}

// The settings start with one particle that lives 1 s and one of life 0, so a play that works
// shows one live particle although two are stored.
struct oSVfxWindowFixture : ::testing::Test
{
    // The present calls are copied first and just the size query is replaced, so the other calls
    // stay as they were and the destructor can put the whole set back for later tests.
    oSVfxWindowFixture() : m_oSavedCalls(oGetUIWindowResourceCalls())
    {
        oSUIWindowResourceCalls oCalls = m_oSavedCalls;
        oCalls.m_pfnGetTextureSize = &TestTextureSize;
        oSetUIWindowResourceCalls(&oCalls);
        m_pParent = m_oDesktop.CreateChild<oCUIWindow>();
        m_pParent->SetInsets(0, 0);
        m_pWindow = m_pParent->CreateChild<oCUIVfxWindow>();
        m_pWindow->SetSize(200, 100);
        m_oSettings.m_vParticles.Add(Particle(0.0f, 0.0f, 1.0f));
        m_oSettings.m_vParticles.Add(Particle(0.25f, -0.25f, 0.0f));
    }

    // Each call uses a fresh drawer, so the log holds this one draw alone. The client origin (10,
    // 20) is not (0, 0), so the logged rectangles show that it is added to the window's own
    // coordinates.
    std::vector<std::string> Draw()
    {
        oCUiRecordingDrawer oDrawer;
        oDrawer.m_aiClientOrigin[0] = 10;
        oDrawer.m_aiClientOrigin[1] = 20;
        m_pWindow->Draw(oDrawer);
        return oDrawer.m_vLog;
    }

    ~oSVfxWindowFixture() override { oSetUIWindowResourceCalls(&m_oSavedCalls); }

    oSUIWindowResourceCalls m_oSavedCalls;
    oCUIDesktop m_oDesktop;
    oCUIWindow* m_pParent = nullptr;
    oCUIVfxWindow* m_pWindow = nullptr;
    oCVfxParticleSettings m_oSettings;
};
} // namespace

TEST_F(oSVfxWindowFixture, ShowingInAShownParentPlaysOnceAndHidingOrClosingStops)
{
    const uint32_t uUpdates = m_oDesktop.GetUpdateCount();
    m_pWindow->SetVfxSettings(&m_oSettings);
    EXPECT_FALSE(m_pWindow->IsPlaying());
    m_pWindow->SetVisible(false, true);
    m_pWindow->SetVisible(true, true);
    EXPECT_TRUE(m_pWindow->IsPlaying());
    EXPECT_EQ(m_oDesktop.GetUpdateCount(), uUpdates + 1);
    // Playing again registers nothing more.
    m_pWindow->Play();
    EXPECT_EQ(m_oDesktop.GetUpdateCount(), uUpdates + 1);
    m_pWindow->SetVisible(false, true);
    EXPECT_FALSE(m_pWindow->IsPlaying());
    EXPECT_FALSE(m_pWindow->IsUpdateRegistered());
    EXPECT_EQ(m_oDesktop.GetUpdateCount(), uUpdates);
    m_pWindow->SetVisible(true, true);
    ASSERT_TRUE(m_pWindow->IsPlaying());
    // Closed while it plays: the window is gone afterwards, so the check goes to the desktop's
    // count.
    m_pWindow->CloseAndDelete();
    EXPECT_EQ(m_oDesktop.GetUpdateCount(), uUpdates);
}

TEST_F(oSVfxWindowFixture, AHiddenParentKeepsTheEffectStopped)
{
    m_pWindow->SetVfxSettings(&m_oSettings);
    m_pParent->SetVisible(false, true);
    m_pWindow->SetVisible(false, true);
    m_pWindow->SetVisible(true, true);
    EXPECT_FALSE(m_pWindow->IsPlaying());
    EXPECT_FALSE(m_pWindow->IsUpdateRegistered());
    // Showing the parent tells its visible descendants: the effect starts.
    m_pParent->SetVisible(true, true);
    EXPECT_TRUE(m_pWindow->IsPlaying());
    // Without settings nothing plays.
    m_pWindow->SetVfxSettings(nullptr);
    m_pWindow->Play();
    EXPECT_FALSE(m_pWindow->IsPlaying());
}

TEST_F(oSVfxWindowFixture, TheDesktopsFrameAdvancesTheParticlesUntilTheirLifeEnds)
{
    m_pWindow->SetVfxSettings(&m_oSettings);
    m_pWindow->Play();
    // The cast relies on the lookup by meta class. The pointer is used again after Stop and Play
    // below, which holds because the settings do not change in between.
    auto* pParticles = static_cast<oCVfxParticleRuntime*>(
        m_pWindow->GetVfx().FindRuntimeByType(oCVfxParticleRuntime::GetStaticMetaClass()));
    ASSERT_NE(pParticles, nullptr);
    EXPECT_EQ(pParticles->GetLiveCount(), 1u);
    oSTime oFrame;
    // Two frames of 0.6 s against a life of 1 s: after the first 0.4 s are left, after the second
    // 1.2 s have passed and the particle is gone.
    oFrame.m_fDelta = 0.6f;
    m_oDesktop.Update(oFrame);
    EXPECT_EQ(pParticles->GetLiveCount(), 1u);
    m_oDesktop.Update(oFrame);
    EXPECT_EQ(pParticles->GetLiveCount(), 0u);
    EXPECT_TRUE(Draw().empty());
    // The owner's restart: Stop, show at once, Play: the particles start
    // again.
    m_pWindow->Stop();
    m_pWindow->SetVisible(true, true);
    m_pWindow->Play();
    EXPECT_EQ(pParticles->GetLiveCount(), 1u);
}

TEST_F(oSVfxWindowFixture, NewSettingsMakeANewPoolAtTheNextPlay)
{
    m_pWindow->SetVfxSettings(&m_oSettings);
    m_pWindow->Play();
    EXPECT_EQ(m_pWindow->GetVfx().GetPoolSize(), 2u);
    oCVfxParticleSettings oOther;
    oOther.m_vParticles.Add(Particle(0.0f, 0.0f, 1.0f));
    oOther.m_vParticles.Add(Particle(0.1f, 0.0f, 1.0f));
    m_pWindow->SetVfxSettings(&oOther);
    EXPECT_FALSE(m_pWindow->IsPlaying());
    m_pWindow->Play();
    auto* pParticles = static_cast<oCVfxParticleRuntime*>(
        m_pWindow->GetVfx().FindRuntimeByType(oCVfxParticleRuntime::GetStaticMetaClass()));
    ASSERT_NE(pParticles, nullptr);
    // Two live particles can only come from the new settings, as the fixture's own give one; the
    // pool size is 2 for both and would not tell them apart.
    EXPECT_EQ(pParticles->GetLiveCount(), 2u);
    EXPECT_EQ(m_pWindow->GetVfx().GetPoolSize(), 2u);
}

TEST_F(oSVfxWindowFixture, ParticlesWithoutATexturedRendererDrawAsRectangles)
{
    m_pWindow->SetVfxSettings(&m_oSettings);
    EXPECT_TRUE(Draw().empty()); // nothing played yet
    m_pWindow->Play();
    // Live particle at the centre: 50 x 25 (half the size times 0.5), centred
    // on (10 + 100, 20 + 50); the particle of life 0 is not drawn.
    const std::vector<std::string> vLog = Draw();
    ASSERT_EQ(vLog.size(), 1u);
    // Left is 110 - 25 = 85 and top 70 - 12.5 = 57.5, logged as 57. rfind with position 0 matches
    // at the start of the line alone, so what follows the size is left open.
    EXPECT_EQ(vLog[0].rfind("fill 85,57 50x25", 0), 0u) << vLog[0];
}

TEST_F(oSVfxWindowFixture, TexturedParticlesTakeTheirAtlasCellTurnedByTheirAngle)
{
    void* const pTexture = reinterpret_cast<void*>(uintptr_t(7));
    m_oSettings.m_pMaterial = reinterpret_cast<void*>(uintptr_t(3));
    m_oSettings.m_pDiffuseTexture = pTexture;
    m_oSettings.m_vParticles[0].m_fSubImage = 3.0f; // column 1, row 1 of 2 x 2
    m_oSettings.m_vParticles[1] = Particle(0.0f, 0.0f, 1.0f);
    // A quarter turn shows in the log as the same corner list begun one corner later:
    // [0,0,1,0,1,1,0,1] becomes [1,0,1,1,0,1,0,0].
    m_oSettings.m_vParticles[1].m_fAngle = 3.14159265f / 2.0f;
    m_oSettings.m_vParticles[1].m_fSubImage = FLT_MAX; // no frame: a cell still
    struct oSCase
    {
        uint32_t m_uColumns, m_uRows;
        const char* m_pFirst;
        const char* m_pSecond;
    };
    // Sub-image 3 in a 2 x 2 atlas is column 3 % 2 = 1 and row 3 / 2 = 1, so both fractions run
    // from 0.5 to 1. There the second particle's cell is not compared (nullptr), since its
    // sub-image is out of range; it must still be drawn, as the log needs two lines.
    const oSCase aCases[] = {
        {2, 2, "[0.5,0.5,1,0.5,1,1,0.5,1]", nullptr},
        // An atlas of 0 columns or rows is the whole texture.
        {0, 2, "[0,0,1,0,1,1,0,1]", "[1,0,1,1,0,1,0,0]"},
        {4, 0, "[0,0,1,0,1,1,0,1]", "[1,0,1,1,0,1,0,0]"},
    };
    for (const oSCase& rCase : aCases)
    {
        m_oSettings.m_uAtlasColumns = rCase.m_uColumns;
        m_oSettings.m_uAtlasRows = rCase.m_uRows;
        oCVfxParticleSettings oCopy = m_oSettings; // new settings: new pool
        m_pWindow->SetVfxSettings(&oCopy);
        m_pWindow->Play();
        const std::vector<std::string> vLog = Draw();
        ASSERT_EQ(vLog.size(), 2u);
        EXPECT_NE(vLog[0].find("tex7 85,57 50x25 " + std::string(rCase.m_pFirst)), std::string::npos)
            << rCase.m_uColumns << "x" << rCase.m_uRows << ": " << vLog[0];
        if (rCase.m_pSecond)
            EXPECT_NE(vLog[1].find(rCase.m_pSecond), std::string::npos) << vLog[1];
        // The window still points to oCopy, which ends with this pass of the loop, so the settings
        // are taken away first.
        m_pWindow->SetVfxSettings(nullptr);
    }
    // A texture of unknown size: the same cells, as fractions.
    {
        m_oSettings.m_uAtlasColumns = m_oSettings.m_uAtlasRows = 2;
        oCVfxParticleSettings oCopy = m_oSettings;
        oCopy.m_pDiffuseTexture = reinterpret_cast<void*>(uintptr_t(8));
        m_pWindow->SetVfxSettings(&oCopy);
        m_pWindow->Play();
        const std::vector<std::string> vLog = Draw();
        ASSERT_EQ(vLog.size(), 2u);
        EXPECT_NE(vLog[0].find("tex8 85,57 50x25 [0.5,0.5,1,0.5,1,1,0.5,1]"), std::string::npos) << vLog[0];
        m_pWindow->SetVfxSettings(nullptr);
    }
    // Without a material the texture is not used.
    m_oSettings.m_pMaterial = nullptr;
    // m_pDiffuseTexture is still set here, so the fill lines come from the missing material alone.
    m_pWindow->SetVfxSettings(&m_oSettings);
    m_pWindow->Play();
    const std::vector<std::string> vLog = Draw();
    ASSERT_EQ(vLog.size(), 2u);
    EXPECT_EQ(vLog[0].rfind("fill", 0), 0u);
}

TEST_F(oSVfxWindowFixture, AWindowLeavingItsDesktopTakesItsUpdateAlong)
{
    m_pWindow->SetVfxSettings(&m_oSettings);
    m_pWindow->Play();
    ASSERT_TRUE(m_pWindow->IsUpdateRegistered());
    {
        // A desktop that goes with the window still playing in it.
        oCUIDesktop* pOther = new oCUIDesktop;
        oCUIVfxWindow* pWindow = pOther->CreateChild<oCUIVfxWindow>();
        pWindow->SetVfxSettings(&m_oSettings);
        pWindow->Play();
        EXPECT_TRUE(pWindow->IsUpdateRegistered());
        // No expectation follows: the delete with the update still registered is itself the check.
        delete pOther;
    }
    // Moved under another desktop: the first no longer calls it.
    oCUIDesktop oOther;
    const uint32_t uUpdates = m_oDesktop.GetUpdateCount();
    m_pParent->RemoveChild(m_pWindow);
    oOther.AddChild(m_pWindow);
    EXPECT_EQ(m_oDesktop.GetUpdateCount(), uUpdates - 1);
    EXPECT_FALSE(m_pWindow->IsUpdateRegistered());
    m_pWindow->CloseAndDelete();
}

namespace
{
class oCVfxWindowGlTest : public oCUiGlPassTest
{
};
} // namespace

// Through the UI pass into a real window: the live particle is an orange
// rectangle at the window's centre; the effect stopped, it is gone.
TEST_F(oCVfxWindowGlTest, AParticleShowsAsItsRectangleInTheWindow)
{
    oCUIWindow* pParent = AddWindow(*m_pDesktop, 0, 0, 128, 96);
    pParent->SetInsets(0, 0);
    oCUIVfxWindow* pWindow = pParent->CreateChild<oCUIVfxWindow>();
    pWindow->SetSize(100, 60);
    oCVfxParticleSettings oSettings;
    oSettings.m_vParticles.Add(Particle(0.0f, 0.0f, 1.0f));
    pWindow->SetVfxSettings(&oSettings);
    pWindow->Play();
    Render();
    // 25 x 15 about (50, 30).
    const std::vector<int> vOrange{255, 128, 0};
    // The rectangle spans x 37.5 to 62.5 and y 22.5 to 37.5. (39, 24) lies just inside its corner,
    // (35, 30) left of it and (50, 20) above it, so both position and size are pinned down. The
    // green part 0.5 reads back as 128.
    EXPECT_EQ(Pixel(50, 30), vOrange);
    EXPECT_EQ(Pixel(39, 24), vOrange);
    EXPECT_NE(Pixel(35, 30), vOrange);
    EXPECT_NE(Pixel(50, 20), vOrange);
    pWindow->Stop();
    Render();
    EXPECT_NE(Pixel(50, 30), vOrange);
}
