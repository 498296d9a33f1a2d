/*
 * Checks the free functions that cut a game object path of the form scope:name into its parts. The
 * text before the first colon is the scope and the rest is the name; a path without a colon is all
 * name and is looked up in "scene". The functions answer string views into the caller's text, so
 * the tests copy them into a std::string before comparing.
 */
#include "Engine/World/GameObjects/Pointers/oGoPtrPath.h"

#include <gtest/gtest.h>

#include <string>

namespace oGoPtrPathTest
{
struct oSCase
{
    const char* m_pszPath;
    // False when the path names nothing to search for; the look-up scope and name are then
    // expected to be empty as well.
    bool m_bLooksUp;
    const char* m_pszLookUpScope;
    const char* m_pszName;
    const char* m_pszShownScope; // "" when the default scope is answered
    bool m_bEmpty;
};

std::string Text(const oSStringRef& a_rText)
{
    return std::string(a_rText.AsStdView());
}
} // namespace oGoPtrPathTest

TEST(oGoPtrPath, PathsSplitAtTheFirstColon)
{
    using oGoPtrPathTest::Text;
    // Looking up and being empty are separate questions: "a:b:" is looked up as "b:" in "a", yet
    // counts as empty because it ends in a colon.
    const oGoPtrPathTest::oSCase aCases[] = {
        {"", false, "", "", "", true},
        {"Door", true, "scene", "Door", "", false},
        {"level:", false, "", "", "level", true},
        {"scene:", false, "", "", "scene", true},
        {"sib:", false, "", "", "sib", true},
        {"level:Door", true, "level", "Door", "level", false},
        {"scene:Door", true, "scene", "Door", "scene", false},
        {"sib:Door", true, "sib", "Door", "sib", false},
        {"Forest:Door", true, "Forest", "Door", "Forest", false},
        {"a:b:c", true, "a", "b:c", "a", false},
        {"a:b:", true, "a", "b:", "a", true},
        {":x", true, "", "x", "", false},
        {":", false, "", "", "", true},
        {"levels:Door", true, "levels", "Door", "levels", false},
        {"leve:Door", true, "leve", "Door", "leve", false},
    };
    for (const oGoPtrPathTest::oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszPath);
        const oSStringRef oPath(rCase.m_pszPath);
        // Fresh views for each row, so that a split answering false cannot pass or fail on what
        // the row before left in them.
        oSStringRef oScope;
        oSStringRef oName;
        EXPECT_EQ(oSplitGoPtrPath(oPath, oScope, oName), rCase.m_bLooksUp);
        EXPECT_EQ(Text(oScope), rCase.m_pszLookUpScope);
        EXPECT_EQ(Text(oName), rCase.m_pszName);
        EXPECT_EQ(Text(oGoPtrPathScope(oPath)), rCase.m_pszShownScope);
        EXPECT_EQ(oIsEmptyGoPtrPath(oPath), rCase.m_bEmpty);
    }
}

TEST(oGoPtrPath, NameIsTheTextAfterTheFirstColonOrTheWholePath)
{
    using oGoPtrPathTest::Text;
    EXPECT_EQ(Text(oGoPtrPathName(oSStringRef("Door"))), "Door");
    EXPECT_EQ(Text(oGoPtrPathName(oSStringRef("level:"))), "");
    EXPECT_EQ(Text(oGoPtrPathName(oSStringRef("x:y:z"))), "y:z");
}

TEST(oGoPtrPath, ScopeTestNeedsTheColonRightAfterTheWord)
{
    EXPECT_TRUE(oGoPtrPathHasScope(oSStringRef("level:A"), oSStringRef("level")));
    EXPECT_TRUE(oGoPtrPathHasScope(oSStringRef("level:"), oSStringRef("level")));
    EXPECT_FALSE(oGoPtrPathHasScope(oSStringRef("level"), oSStringRef("level")));
    EXPECT_FALSE(oGoPtrPathHasScope(oSStringRef("levelX:A"), oSStringRef("level")));
    EXPECT_FALSE(oGoPtrPathHasScope(oSStringRef("lev"), oSStringRef("level")));
}

TEST(oGoPtrPath, PartsAreViewsIntoTheUnterminatedText)
{
    // A path handed over as a slice of a longer text: nothing past its
    // length is read.
    const char acText[] = "scene:Door|garbage:more";
    // Ten characters take in "scene:Door" and stop before the bar.
    const oSStringRef oPath(acText, 10, false, true);
    oSStringRef oScope;
    oSStringRef oName;
    ASSERT_TRUE(oSplitGoPtrPath(oPath, oScope, oName));
    EXPECT_EQ(oGoPtrPathTest::Text(oName), "Door");
    // Five characters end just before the colon, so a split that read on would wrongly find a
    // scope. The slice is a bare name in the default scope "scene", which makes both parts the
    // same text.
    const oSStringRef oNoColon(acText, 5, false, true);
    ASSERT_TRUE(oSplitGoPtrPath(oNoColon, oScope, oName));
    EXPECT_EQ(oGoPtrPathTest::Text(oScope), "scene");
    EXPECT_EQ(oGoPtrPathTest::Text(oName), "scene");
}
