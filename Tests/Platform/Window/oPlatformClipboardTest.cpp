/*
 * Sends text through the SDL clipboard on the offscreen video driver and reads it back through a
 * callback that copies it into a string.
 */
#include "Platform/Window/oPlatformClipboard.h"
#include "oOffscreenVideo.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
void ClipboardTestSink(const char* a_pText, void* a_pOut)
{
    *static_cast<std::string*>(a_pOut) = a_pText;
}
} // namespace

TEST(oPlatformClipboard, TextGoesThroughSdlWhileVideoRuns)
{
    ASSERT_TRUE(oStartOffscreenVideo());
    ASSERT_TRUE(oPlatformClipboardAvailable());
    EXPECT_FALSE(oPlatformSetClipboardText(nullptr));
    // The two-byte UTF-8 character and the newline must both come back byte for byte.
    ASSERT_TRUE(oPlatformSetClipboardText("graph \xC3\xA9\nsecond line"));
    EXPECT_TRUE(oPlatformClipboardHasText());
    std::string sRead;
    ASSERT_TRUE(oPlatformGetClipboardText(&ClipboardTestSink, &sRead));
    EXPECT_EQ(sRead, "graph \xC3\xA9\nsecond line");
    EXPECT_FALSE(oPlatformGetClipboardText(nullptr, nullptr));
}
