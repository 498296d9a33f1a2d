/*
 * Starts the sample game from a scratch folder and takes SwitchLegacyLanguage through a switch, a
 * repeat, three refusals and a return to language 0. The steps share one CLocManager, so their
 * order matters: each starts from the selection and texts left before it.
 */
#include "KGameTestHelpers.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/Game/KLegacyLanguage.h"
#include "Legacy/Core/Game/KLegacyStart.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A null text becomes an empty string, because building a u16string from null is undefined; the
// comparison then fails normally.
std::u16string LanguageText(const CLocManager* a_pLoc, std::int32_t a_iId)
{
    const char16_t* p = a_pLoc->GetText(a_iId);
    return p ? std::u16string(p) : std::u16string();
}

class KLegacyLanguageTest : public KLegacyGameTest
{
};

TEST_F(KLegacyLanguageTest, SwitchingReadsTheLanguagesFilesOnce)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    CLocManager* pLoc = dynamic_cast<CLocManager*>(oGetLegacyYellowPages()->GetLocManager());
    ASSERT_NE(nullptr, pLoc);
    ASSERT_EQ(0u, pLoc->GetSelectedLanguage());
    EXPECT_EQ(u"Start", LanguageText(pLoc, 0x40000001));
    ASSERT_EQ(2u, pLoc->GetLanguageCount());
    EXPECT_EQ(125, pLoc->GetVariable(std::uint32_t(pLoc->FindVariable("COINS"))));

    EXPECT_TRUE(SwitchLegacyLanguage(1));
    EXPECT_EQ(1u, pLoc->GetSelectedLanguage());
    EXPECT_EQ(u"Commencer", LanguageText(pLoc, 0x40000001));
    // GetText returns the raw text: %COINS% is not replaced by the variable's 125.
    EXPECT_EQ(u"Pieces : %COINS%", LanguageText(pLoc, 0x40000003));
    EXPECT_EQ(u"Le pont", LanguageText(pLoc, 0));
    // The 2D manager read the language's font again.
    ASSERT_NE(nullptr, KGetManager2d());
    EXPECT_NE(nullptr, KGetManager2d()->GetFont(0));

    // The selected language again: nothing is read (the texts stay, even
    // when the files change).
    WriteFile("01GLOC.KWN", {0, 0, 0, 0});
    EXPECT_TRUE(SwitchLegacyLanguage(1));
    EXPECT_EQ(u"Commencer", LanguageText(pLoc, 0x40000001));

    // A language without files: nothing selected, no texts left.
    EXPECT_FALSE(SwitchLegacyLanguage(5));
    // The index stays 1 although its texts are gone, so it alone doesn't prove texts are loaded.
    EXPECT_EQ(1u, pLoc->GetSelectedLanguage());
    EXPECT_EQ(u"NO-TRC-DEFINED", LanguageText(pLoc, 0x40000001));
    EXPECT_FALSE(SwitchLegacyLanguage(100));
    EXPECT_FALSE(SwitchLegacyLanguage(-1));

    // 0 differs from the selected 1, so this is a real switch, not the repeat case.
    EXPECT_TRUE(SwitchLegacyLanguage(0));
    EXPECT_EQ(u"Start", LanguageText(pLoc, 0x40000001));
    EXPECT_EQ(u"Find the way out", LanguageText(pLoc, 1));
}
} // namespace
