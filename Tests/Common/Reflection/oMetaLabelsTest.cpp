/*
 * Checks how readable labels are made from member names, first through the text functions alone
 * and then on the classes registered at start-up. Attribute and property labels cut a name down to
 * its meaningful part and then split it into words. Short names of calls drop the accessor prefix
 * but keep their capitals.
 */
#include "TestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oMetaLabels.h"

#include <gtest/gtest.h>

namespace
{
std::string oLabelOf(const char* a_szSource)
{
    oCTString<char> sLabel;
    oMakeMemberLabel(oSStringRef(a_szSource), sLabel);
    return oTestText(sLabel);
}

std::string oAttributeLabel(const char* a_szName)
{
    oCTString<char> sLabel;
    oDeriveAttributeLabel(oSStringRef(a_szName), sLabel);
    return oTestText(sLabel);
}

// The flag says whether the name holds a getter and a setter separated by a slash; without it a
// slash is ordinary text.
std::string oPropertyLabel(const char* a_szName, bool a_bGetterAndSetter)
{
    oCTString<char> sLabel;
    oDerivePropertyLabel(oSStringRef(a_szName), a_bGetterAndSetter, sLabel);
    return oTestText(sLabel);
}
} // namespace

TEST(oMetaLabels, WordsOfANameFollowTheCharacterRules)
{
    // An upper-case letter after the first starts a new word and is lowered, an underscore becomes
    // a space, and each later digit stands alone, so Val12 gives "Val 1 2". A leading digit gets
    // no space before it.
    const std::pair<const char*, const char*> aCases[] = {
        {"HalfAngle", "Half angle"},    {"show", "Show"},          {"Val1", "Val 1"},
        {"Val12", "Val 1 2"},           {"State_name", "State name"}, {"a", "A"},
        {"", ""},                       {"X", "X"},               {"MaxDistanceEnabled", "Max distance enabled"},
        {"Speed/ set", "Speed/ set"},   {"9lives", "9lives"},
    };
    for (const auto& [szSource, szExpected] : aCases)
        EXPECT_EQ(oLabelOf(szSource), szExpected) << szSource;
}

TEST(oMetaLabels, AccessorPrefixesAreStrippedOnceEachInOrder)
{
    // Underscores, Ui, Sc and underscores again are removed in that order, ignoring case.
    // UiSc_Show loses all of them, while ScUi_Run keeps Ui because its turn has passed once Sc is
    // removed. No word boundary is needed, so Uinverse becomes "nverse".
    const std::pair<const char*, const char*> aCases[] = {
        {"Sc_Activate", "Activate"},   {"Sc_HideRightNow", "HideRightNow"}, {"UiSc_Show", "Show"},
        {"__Ui_Name", "Name"},         {"Ui", ""},                          {"___", ""},
        {"UISetSpeed", "SetSpeed"},    {"SCRun", "Run"},                    {"ScUi_Run", "Ui_Run"},
        {"Uinverse", "nverse"},        {"GetX", "GetX"},                    {"", ""},
    };
    for (const auto& [szSource, szExpected] : aCases)
    {
        const oSStringRef oStripped = oStripAccessorPrefix(oSStringRef(szSource));
        EXPECT_EQ(std::string(oStripped.GetText(), oStripped.Length()), szExpected) << szSource;
    }
}

TEST(oMetaLabels, AttributeLabelsStartAtTheFirstUpperCaseLetter)
{
    // Everything before the first upper-case letter is dropped, including digits: m_u32Val1 is cut
    // to Val1 and then split into "Val 1". A name without such a letter gives an empty label.
    const std::pair<const char*, const char*> aCases[] = {
        {"m_fHalfAngle", "Half angle"}, {"m_u32Val1", "Val 1"}, {"m_sStateName0", "State name 0"},
        {"m_u32Val4", "Val 4"},         {"m_oCall0", "Call 0"}, {"m_f", ""},
        {"m_value", ""},
    };
    for (const auto& [szName, szExpected] : aCases)
        EXPECT_EQ(oAttributeLabel(szName), szExpected) << szName;
}

TEST(oMetaLabels, PropertyLabelsDropSetterPathAndAccessorPrefixes)
{
    struct oSCase
    {
        const char* m_szName;
        bool m_bGetterAndSetter;
        const char* m_szExpected;
    };
    // With the flag set, the label comes from the text after the slash: UiSetSpeed loses Ui and
    // Set and leaves "Speed", and "GetX/" has nothing there and gives an empty label. Without the
    // flag, the whole name is used. One accessor word is removed at most, so Ui_GetIsTrue keeps
    // "Is". Settings and Get stay whole, since the prefix must be followed by a new word.
    const oSCase aCases[] = {
        {"GetSpeed/UiSetSpeed", true, "Speed"},
        {"GetRadius/SetRadius", true, "Radius"},
        {"IsActive/UiSetActive", true, "Active"},
        {"IsMaxDistanceEnabled/UiSetMaxDistanceEnabled", true, "Max distance enabled"},
        {"IsVisible", false, "Visible"},
        {"GetNameString", false, "Name string"},
        {"GetX/", true, ""},
        {"GetSpeed/SetSpeed", false, "Speed/ set speed"},
        {"Settings", false, "Settings"},
        {"Get", false, "Get"},
        {"Ui_GetIsTrue", false, "Is true"},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oPropertyLabel(rCase.m_szName, rCase.m_bGetterAndSetter), rCase.m_szExpected) << rCase.m_szName;
}

TEST(oMetaLabels, StartUpDerivesOnlyEmptyLabels)
{
    // These labels are read from the registered classes and not derived here, so the test depends
    // on start-up having run.
    oIMetaClass* pRoot = oCTestRoot::GetStaticMetaClass();
    EXPECT_STREQ(pRoot->FindAttributeById(0x100, false)->GetLabelText(), "Root value");
    EXPECT_STREQ(pRoot->FindAttributeById(0x101, false)->GetLabelText(), "Half angle");
    EXPECT_STREQ(pRoot->FindPropertyById(0x102, false)->GetLabelText(), "Speed");
    EXPECT_STREQ(pRoot->FindMethodById(0x103, false)->GetLabelText(), "Show");
    oIMetaClass* pMiddle = oCTestMiddle::GetStaticMetaClass();
    EXPECT_STREQ(pMiddle->FindPropertyById(0x201, false)->GetLabelText(), "Visible");
    // Set at registration: kept.
    EXPECT_STREQ(oCTestLeaf::GetStaticMetaClass()->GetAttributes()[0]->GetLabelText(), "Leaf value set");
    // No upper-case letter: no label, the name is shown.
    oIMetaAttribute* pValue = oSTestValue::GetStaticMetaClass()->FindAttributeById(0xE41D3F1, false);
    EXPECT_STREQ(pValue->GetLabelText(), "");
    // With an empty label the display name falls back to the raw member name.
    EXPECT_STREQ(pValue->GetDisplayNameText(), "m_value");
}

TEST(oMetaLabels, ShortNameOfACallDropsItsPrefix)
{
    oCTestMethod* pMethod = oMetaNew<oCTestMethod>();
    pMethod->SetName("Sc_HideRightNow");
    // The result keeps its capitals and is not split into words, unlike a label, which would read
    // "Hide right now".
    EXPECT_EQ(oTestText(pMethod->GetShortName()), "HideRightNow");
    // A name made of nothing but the prefix leaves an empty short name.
    pMethod->SetName("Sc_");
    EXPECT_EQ(oTestText(pMethod->GetShortName()), "");
    oMetaDelete(pMethod);
}
