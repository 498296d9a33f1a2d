/*
 * Saves and reloads an animation track component as text, then checks that registering, starting
 * and stopping each set its playback time back to zero.
 */
#include "Engine/Render/Resources/Meshes/oCGoCptAnimTrack.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oIMetaClass.h"

#include <gtest/gtest.h>

#include <string>

// The track component keeps its reference through a file, publishes its
// loop flag and starts every run at the beginning of its track.
TEST(AnimTrackComponent, KeepsItsTrackAndResetsItsPlayback)
{
    oCGoCptAnimTrack oComponent;
    EXPECT_STREQ("Anim track component", oComponent.GetMetaClass()->GetLabel().GetText());
    oComponent.m_rTrack.Set(oSStringRef("Anims"), oSStringRef("Cams\\Intro.track"));
    // Set to true so that the false found after loading shows the flag was not carried by the
    // file.
    oComponent.m_bLoop = true;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oComponent, sText));
    EXPECT_NE(std::string(sText.GetText()).find("oCGoCptAnimTrack[5159821](1.1)"), std::string::npos) << sText.GetText();
    oCGoCptAnimTrack oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_STREQ("Cams\\Intro.track", oRead.m_rTrack.GetPath().GetText());
    EXPECT_FALSE(oRead.m_bLoop) << "the loop flag is the editor's, not the file's";

    oRead.m_fPlaybackTime = 2.5f;
    oRead.GameRegister();
    EXPECT_EQ(0.0f, oRead.m_fPlaybackTime);
    // Start and stop are called through member pointers, and the time is made nonzero before each,
    // so neither can pass on a reset done by the other.
    for (void (oCGoCptAnimTrack::*pfnPass)() : {&oCGoCptAnimTrack::GameStart, &oCGoCptAnimTrack::GameStop})
    {
        oRead.m_fPlaybackTime = 1.0f;
        (oRead.*pfnPass)();
        EXPECT_EQ(0.0f, oRead.m_fPlaybackTime);
    }
    oRead.GameUnregister();
}
