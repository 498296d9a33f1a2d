/*
 * Plays a picture bloc on a 2D screen in frames of 0.1 s and checks its fades, hold, move, removal
 * and record. The fixture puts its own screen list in the registry and hooks the game layer's
 * picture callbacks, which write into one static struct that SetUp resets. Begin sets the option
 * flags and starts the bloc; RunFrames then updates clock and bloc until the running flag drops,
 * collecting the alpha of each frame. A bloc can be run several times in one test, with Stop
 * between the runs.
 */
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Cinematics/CKDisplayPictureCinematicBloc.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// What the game layer's picture window was told.
struct SPictureWindow
{
    // The values of -1 mean that no call has come yet, which neither a real alpha nor a shown
    // state of 0 or 1 can be mistaken for.
    float m_fAlpha = -1.0f;
    int m_iColours = 0;
    int m_iShown = -1;
};
// Static because the callbacks capture nothing. It outlives each fixture, so SetUp has to reset
// it, or a test could pass on what an earlier one left.
SPictureWindow s_oWindow;

// A picture, the legacy screen's main list, the game layer's picture
// window; frames of 0.1 s.
class KPictureBlocTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oRestoreLegacyCore();
        s_oWindow = {};
        KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.1f; };
        KGetLegacyGameLayer().m_pfnCinematicPictureColour = [](float, float, float, float a_fAlpha) {
            s_oWindow.m_fAlpha = a_fAlpha;
            ++s_oWindow.m_iColours;
        };
        KGetLegacyGameLayer().m_pfnCinematicPictureShown = [](bool a_bShown) { s_oWindow.m_iShown = a_bShown ? 1 : 0; };
        m_oManager2d.SetScenes(&m_oScreen, nullptr, nullptr);
        oGetLegacyYellowPages()->SetManager2d(&m_oManager2d);
        m_oBloc.m_pScene = &m_oScene;
        m_oBloc.m_pPicture = &m_oPicture;
        // The lowest byte is red, then green, then blue: 0x30, 0x20 and 0x10 here. The top byte,
        // 0x80, does not set the opacity; that comes from the separate alpha fields.
        m_oBloc.m_u32Colour = 0x80102030u;
        m_oBloc.m_fSizeA = 0.2f;
        m_oBloc.m_fSizeB = 0.4f;
        m_oBloc.m_u8StartAlpha = 0;
        m_oBloc.m_u8PeakAlpha = 200;
        m_oBloc.m_u8EndAlpha = 50;
        m_oTime.Init(nullptr);
        m_oTime.Start();
        m_oTime.Update();
    }
    void TearDown() override
    {
        m_oScene.UnlinkRunning();
        // The picture is declared after the screen and is destroyed before it, so it must leave
        // the screen's list first. After a run with the remove option it is already off the list
        // when this is called.
        m_oScreen.RemoveNode2d(&m_oPicture);
        oGetLegacyYellowPages()->SetManager2d(nullptr);
        m_oManager2d.SetScenes(nullptr, nullptr, nullptr);
        // The game layer outlives the fixture, so its callbacks are cleared to keep them from
        // running in other tests.
        KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
        KGetLegacyGameLayer().m_pfnCinematicPictureColour = nullptr;
        KGetLegacyGameLayer().m_pfnCinematicPictureShown = nullptr;
    }
    // The frame at which the bloc ended (a_iMost + 1: it runs on); the
    // alphas seen after each frame.
    int RunFrames(int a_iMost, std::vector<int>* a_pAlphas = nullptr)
    {
        for (int i = 1; i <= a_iMost; ++i)
        {
            m_oTime.Update();
            m_oBloc.Update(&m_oTime);
            // Recorded before the check for the end, so the last entry is the alpha of the ending
            // frame. The tests rely on this when they read vAlphas.back().
            if (a_pAlphas)
                a_pAlphas->push_back(m_oBloc.ColourAlpha());
            if (!m_oBloc.HasFlag(IKCinematicElement::FlagRunning))
                return i;
        }
        return a_iMost + 1;
    }
    void Begin(std::uint32_t a_uOptions)
    {
        // Replaces all the flags, so options and state bits of an earlier run do not carry over.
        // FlagUpdates is added for every run.
        m_oBloc.m_u32Flags = IKCinematicElement::FlagUpdates | a_uOptions;
        m_oBloc.Start();
    }

    CManager2d m_oManager2d;
    CScene2d m_oScreen;
    CBillboard2d m_oPicture;
    CKCinematicScene m_oScene;
    CKDisplayPictureCinematicBloc m_oBloc;
    CKTime m_oTime;
};
} // namespace

TEST_F(KPictureBlocTest, StartShowsThePictureAtItsStartAlphaSizeAndPlace)
{
    m_oBloc.m_afStart[0] = 0.25f;
    m_oBloc.m_afStart[1] = 0.75f;
    m_oBloc.m_u8StartAlpha = 30;
    Begin(0);
    EXPECT_TRUE(m_oBloc.HasFlag(IKCinematicElement::FlagRunning));
    EXPECT_TRUE(m_oScreen.IsNode2dInList(&m_oPicture));
    EXPECT_FLOAT_EQ(0.4f, m_oPicture.GetWidth()); // size B: the first size field
    EXPECT_FLOAT_EQ(0.2f, m_oPicture.GetHeight());
    float afPlace[2] = {0.0f, 0.0f};
    m_oPicture.GetPosition(&afPlace[0], &afPlace[1]);
    EXPECT_FLOAT_EQ(0.25f, afPlace[0]);
    EXPECT_FLOAT_EQ(0.75f, afPlace[1]);
    const GfxRGBA oColour = m_oPicture.GetColour();
    EXPECT_EQ(0x30, oColour.m_uRed);
    EXPECT_EQ(0x20, oColour.m_uGreen);
    EXPECT_EQ(0x10, oColour.m_uBlue);
    // The start alpha of 30, not the 0x80 in the colour's top byte, which would read as 128.
    EXPECT_EQ(30, oColour.m_uAlpha);
    // The callback receives the alpha as a fraction: 30 / 255 is about 0.118.
    EXPECT_FLOAT_EQ(30.0f / 255.0f, s_oWindow.m_fAlpha);
    EXPECT_EQ(1, s_oWindow.m_iShown);
}

TEST_F(KPictureBlocTest, PhasesHoldAndMovesDecideWhenThePictureEnds)
{
    struct SCase
    {
        const char* m_pName;
        float m_fHold, m_fMoveTime, m_fStartX, m_fEndX;
        std::uint32_t m_uOptions;
        int m_iFrames;
        float m_fLastX;
    };
    // A fade time of 0 makes each fade phase end at its first fader step:
    // up at frame 1, the hold left at frame 2 (hold 0), down at frame 3.
    const SCase aCases[] = {
        {"no hold, no move", 0.0f, 1.0f, 0.0f, 0.3f, 0, 3, 0.0f},
        // 0.1, 0.2, 0.3 > 0.25: fading down at frame 4, done at 5.
        {"held 0.25 s", 0.25f, 1.0f, 0.0f, 0.3f, 0, 5, 0.0f},
        // 0.1 a frame: at the end after frame 3, arrived at frame 4.
        {"a move outlasting the fade", 0.0f, 0.3f, 0.0f, 0.3f, CKDisplayPictureCinematicBloc::FlagMove, 4, 0.3f},
        {"a move whose start is its end", 0.0f, 1.0f, 0.2f, 0.2f, CKDisplayPictureCinematicBloc::FlagMove, 3, 0.2f},
        // 0.12 a frame: 0.12, 0.24, then the end (not 0.36), arrived at 4.
        {"a step past the end lands on it", 0.0f, 0.25f, 0.0f, 0.3f, CKDisplayPictureCinematicBloc::FlagMove, 4, 0.3f},
        {"a move time of 0 lands at once", 0.0f, 0.0f, 0.0f, 0.3f, CKDisplayPictureCinematicBloc::FlagMove, 3, 0.3f},
    };
    for (const SCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        m_oBloc.m_fFadeTime = 0.0f;
        m_oBloc.m_fHoldTime = r.m_fHold;
        m_oBloc.m_fMoveTime = r.m_fMoveTime;
        m_oBloc.m_afStart[0] = r.m_fStartX;
        // The end place counts only with FlagMove: the first two cases set an end of 0.3 and must
        // stay at 0.0. A bloc that does move ends only when both fades and move are finished, so
        // the later of the two gives the frame count.
        m_oBloc.m_afEnd[0] = r.m_fEndX;
        Begin(r.m_uOptions);
        std::vector<int> vAlphas;
        // The limit of 20 lies well above the longest case, so a bloc that never ends returns 21
        // and fails here.
        EXPECT_EQ(r.m_iFrames, RunFrames(20, &vAlphas));
        ASSERT_FALSE(vAlphas.empty());
        EXPECT_EQ(200, vAlphas.front()); // the peak at the first step
        EXPECT_EQ(50, vAlphas.back());
        EXPECT_EQ(50, m_oPicture.GetColour().m_uAlpha);
        float afPlace[2] = {0.0f, 0.0f};
        m_oPicture.GetPosition(&afPlace[0], &afPlace[1]);
        // The place is a sum of float steps, hence a tolerance instead of equal floats.
        EXPECT_NEAR(r.m_fLastX, afPlace[0], 1e-5f);
        // Ends the run before the next case changes the fields and starts the same bloc again.
        m_oBloc.Stop();
    }
}

TEST_F(KPictureBlocTest, FadesReachTheirTargetsWhicheverWayTheyGo)
{
    struct SCase
    {
        std::uint8_t m_uStart, m_uPeak, m_uEnd;
    };
    // Up then down; a peak below the start (the fade goes down first); an
    // end above the peak; an end equal to the peak (done at the first step
    // after the hold).
    const SCase aCases[] = {{0, 200, 50}, {200, 100, 150}, {10, 120, 240}, {0, 255, 255}};
    for (const SCase& r : aCases)
    {
        // Packs the three alphas into one number to name the case: 200, 100 and 150 are traced as
        // 200100150.
        SCOPED_TRACE(int(r.m_uStart) * 1000000 + int(r.m_uPeak) * 1000 + int(r.m_uEnd));
        m_oBloc.m_u8StartAlpha = r.m_uStart;
        m_oBloc.m_u8PeakAlpha = r.m_uPeak;
        m_oBloc.m_u8EndAlpha = r.m_uEnd;
        // Each fade takes half of this time, which is five frames. With one frame for the hold
        // that makes 11, so the limit of 14 leaves three for rounding.
        m_oBloc.m_fFadeTime = 1.0f;
        m_oBloc.m_fHoldTime = 0.0f;
        Begin(0);
        std::vector<int> vAlphas;
        // Half a second up and half down at 0.1 s a frame, the hold frame and
        // a frame of carried fractions to spare.
        EXPECT_GE(14, RunFrames(40, &vAlphas));
        EXPECT_EQ(r.m_uEnd, vAlphas.back());
        // The three alphas bound everything the fades may show. For 200, 100, 150 each frame must
        // stay within 100..200, so a fade that runs past its target is caught.
        const int iLow = std::min({int(r.m_uStart), int(r.m_uPeak), int(r.m_uEnd)});
        const int iHigh = std::max({int(r.m_uStart), int(r.m_uPeak), int(r.m_uEnd)});
        bool bPeakSeen = false;
        for (const int iAlpha : vAlphas)
        {
            EXPECT_LE(iLow, iAlpha);
            EXPECT_GE(iHigh, iAlpha);
            // The peak must be hit exactly. A fade that stepped over it, or turned back just
            // before it, would stay within the bounds yet fail here.
            bPeakSeen = bPeakSeen || iAlpha == r.m_uPeak;
        }
        EXPECT_TRUE(bPeakSeen);
        m_oBloc.Stop();
    }
}

TEST_F(KPictureBlocTest, OnlyTheRemoveOptionTakesThePictureOffTheScreen)
{
    m_oBloc.m_fFadeTime = 0.0f;
    Begin(0);
    EXPECT_EQ(3, RunFrames(10));
    EXPECT_TRUE(m_oScreen.IsNode2dInList(&m_oPicture)); // stays after the end
    EXPECT_EQ(1, s_oWindow.m_iShown);
    m_oBloc.Stop();
    EXPECT_TRUE(m_oScreen.IsNode2dInList(&m_oPicture));
    // Taken off by hand, since the bloc left it there. The next run then has to add the picture
    // itself.
    m_oScreen.RemoveNode2d(&m_oPicture);

    Begin(CKDisplayPictureCinematicBloc::FlagRemove);
    EXPECT_EQ(3, RunFrames(10));
    EXPECT_FALSE(m_oScreen.IsNode2dInList(&m_oPicture));
    EXPECT_EQ(0, s_oWindow.m_iShown);
    // A stop and a rewind remove it too.
    Begin(CKDisplayPictureCinematicBloc::FlagRemove);
    EXPECT_TRUE(m_oScreen.IsNode2dInList(&m_oPicture));
    // Stopped before any frame has run, so the removal comes from Stop and not from the end of the
    // fades.
    m_oBloc.Stop();
    EXPECT_FALSE(m_oScreen.IsNode2dInList(&m_oPicture));
    EXPECT_FALSE(m_oBloc.HasFlag(IKCinematicElement::FlagRunning));
    Begin(CKDisplayPictureCinematicBloc::FlagRemove);
    // Rewind is called while the bloc is running and must also tell the picture window that the
    // picture is hidden.
    m_oBloc.Rewind();
    EXPECT_FALSE(m_oScreen.IsNode2dInList(&m_oPicture));
    EXPECT_EQ(0, s_oWindow.m_iShown);
    m_oBloc.Stop();
}

TEST_F(KPictureBlocTest, PictureRecordsReadTheirFieldsAndSaveTheBaseRecordOnly)
{
    oSLegacyBlocRecord oRecord;
    oRecord.m_oLinks.m_uFlags = IKCinematicElement::FlagUpdates | CKDisplayPictureCinematicBloc::FlagMove;
    oSLegacyPictureBlocFields oFields;
    oFields.m_uPicture = oLegacyNoRef;
    oFields.m_uColour = 0x11223344u;
    oFields.m_fHoldTime = 2.5f;
    oFields.m_afEnd[1] = 0.9f;
    oFields.m_uStartAlpha = 7;
    oFields.m_uPeakAlpha = 8;
    oFields.m_uEndAlpha = 9;
    oRecord.m_vOwn = oLegacyPictureBlocFields(oFields);
    const std::vector<std::uint8_t> vBytes = oLegacyBlocData(oRecord);
    // With the bloc's own fields emptied, the same record gives the base part alone, which is what
    // Save is expected to write. Loading and saving therefore do not give back the same bytes for
    // this bloc.
    oRecord.m_vOwn.clear();
    const std::vector<std::uint8_t> vBase = oLegacyBlocData(oRecord);
    CKDisplayPictureCinematicBloc oBloc;
    {
        KMemBytes oIn(vBytes);
        oIn.m_oFile.SetRecordEnd(std::int64_t(vBytes.size()));
        ASSERT_EQ(1, oBloc.Load(&oIn.m_oFile, KSaveLevel));
        KMemBytes oOut({});
        oBloc.Save(&oOut.m_oFile, KSaveLevel);
        EXPECT_EQ(vBase, oOut.Used());
    }
    // The record names no picture, so the pointer stays null and the load still succeeds.
    EXPECT_EQ(nullptr, oBloc.m_pPicture);
    EXPECT_EQ(0x11223344u, oBloc.m_u32Colour);
    EXPECT_FLOAT_EQ(2.5f, oBloc.m_fHoldTime);
    EXPECT_FLOAT_EQ(0.9f, oBloc.m_afEnd[1]);
    EXPECT_EQ(7, oBloc.m_u8StartAlpha);
    EXPECT_EQ(8, oBloc.m_u8PeakAlpha);
    EXPECT_EQ(9, oBloc.m_u8EndAlpha);
    // Every shorter length must be refused, including 0 and a cut inside the last field.
    for (std::size_t n = 0; n < vBytes.size(); ++n)
    {
        KMemBytes oCut(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + long(n)));
        oCut.m_oFile.SetRecordEnd(std::int64_t(n));
        EXPECT_EQ(0, oBloc.Load(&oCut.m_oFile, KSaveLevel)) << n;
    }
}
