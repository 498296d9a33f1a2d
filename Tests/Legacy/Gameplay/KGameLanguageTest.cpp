/*
 * Checks which language index KPickStartLanguage chooses from a list of codes and a wanted code,
 * and that the choice also becomes the current and the selected language.
 */
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/GameManager/KGameLanguage.h"
#include "Legacy/Scene/CLocManager.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"

#include <gtest/gtest.h>

#include <vector>

TEST(KGameLanguageTest, TheStartLanguageIsTheWantedOneElseTheLastOfIdentifierOneElseTheFirst)
{
    oRestoreLegacyCore();
    // Asked before the test has registered a localisation manager, both answer index 0.
    EXPECT_EQ(0, KPickStartLanguage());
    EXPECT_EQ(0, KCurrentLanguage());
    const struct
    {
        std::vector<std::uint32_t> m_vCodes;
        std::uint32_t m_uWanted;
        int m_iPicked;
    } aCases[] = {
        {{5, 6, 1, 7}, 9, 2},    // missing; identifier 1 at index 2 of 4
        {{5, 6, 1, 7}, 7, 3},    // present
        {{1, 6, 1, 7}, 9, 2},    // the last entry of identifier 1
        {{5, 6, 6, 7}, 6, 2},    // the last entry of the wanted one
        {{5, 6, 8, 7}, 9, 0},    // neither: the first
    };
    for (const auto& r : aCases)
    {
        CLocManager oLoc;
        oSLegacyLocGame oGame;
        for (std::uint32_t uCode : r.m_vCodes)
            oGame.m_vLanguages.push_back({1, uCode});
        KMemBytes oBytes(oLegacyLocGameData(oGame));
        ASSERT_EQ(1, oLoc.Load(&oBytes.m_oFile, KSaveGame));
        oGetLegacyYellowPages()->SetLocManager(&oLoc);
        oLoc.SetCurrentLanguageCode(r.m_uWanted);
        // No case expects index 1, so starting from it proves that the pick really changed the
        // selection.
        oLoc.SetSelectedLanguage(1);
        EXPECT_EQ(r.m_iPicked, KPickStartLanguage()) << r.m_uWanted;
        EXPECT_EQ(r.m_iPicked, KCurrentLanguage());
        EXPECT_EQ(r.m_iPicked, oLoc.GetSelectedLanguage());
        // oLoc ends with this pass of the loop, so the registry has to let go of it first.
        oGetLegacyYellowPages()->SetLocManager(nullptr);
    }
}
