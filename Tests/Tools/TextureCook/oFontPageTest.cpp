/*
 * Checks that oBakedFontPagePath resolves a font's page name to a path under the font file's own
 * folder and refuses names that lead out of it, by dots, absolute path or symbolic link.
 */
#include "Tools/TextureCook/oFontPage.h"
#include "Common/Files/oFilesTestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

TEST(oBakedFontPagePath, PageNamesStayInsideTheFolderOfTheFontFile)
{
    oCFilesTestFolder oFolder;
    oFolder.Write("Fonts/Menu.fnt", "");
    oFolder.Write("Outside/keep.png", "");
    std::filesystem::create_directory_symlink(oFolder.Native("Outside"), oFolder.Native("Fonts/OutLink"));
    // The link itself lies inside Fonts, so only following it reveals the target outside.
    std::filesystem::create_symlink(oFolder.Native("Outside/keep.png"), oFolder.Native("Fonts/Dangerous.png"));
    // Canonical, since the expected results are resolved paths and the test folder may itself lie
    // behind a link.
    const std::string sFonts = std::filesystem::canonical(oFolder.Native("Fonts")).string() + "/";
    struct oSCase
    {
        const char* m_pPage;
        const char* m_pExpected; // under the font's folder; null: refused
    };
    const oSCase aCases[] = {
        {"Menu_0.png", "Menu_0.png"},
        {"Pages/Menu_0.png", "Pages/Menu_0.png"},
        {"Pages\\..\\Menu_0.png", "Menu_0.png"},
        {"../Outside/Menu_0.png", nullptr},
        {"..\\..\\Menu_0.png", nullptr},
        {"/tmp/Menu_0.png", nullptr},
        {"OutLink/Menu_0.png", nullptr},
        {"Dangerous.png", nullptr},
        {"", nullptr},
    };
    for (const char* pFnt : {"Fonts/Menu.fnt", "Fonts\\Menu.fnt"})
        for (const oSCase& rCase : aCases)
        {
            // A refusal must leave the output text alone.
            std::string sOut = "unchanged";
            const bool bOk = oBakedFontPagePath(oFolder.Native(pFnt), rCase.m_pPage, sOut);
            EXPECT_EQ(rCase.m_pExpected != nullptr, bOk) << pFnt << " " << rCase.m_pPage;
            EXPECT_EQ(rCase.m_pExpected ? sFonts + rCase.m_pExpected : std::string("unchanged"), sOut)
                << pFnt << " " << rCase.m_pPage;
        }
}
