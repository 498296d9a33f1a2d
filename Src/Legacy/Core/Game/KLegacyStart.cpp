/*
 * Starts, steps and stops the legacy game around one game loop, held in a file-wide pointer beside
 * a started flag. StartLegacyEngine restores the core, fills the start parameters and calls
 * StartLegacyGame, which registers the loop and the localisation manager in the yellow pages for
 * other code to find. LegacyTearDown undoes this both for a failed start and for StopLegacyGame.
 */
#include "Legacy/Core/Game/KLegacyStart.h"

#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/KStartParams.h"
#include "Legacy/Scene/CKDebugTextOut.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Scene/CLocManager.h"

#include <cstdio>

namespace
{
CKGameLoop* s_pLegacyGameLoop = nullptr;
bool s_bLegacyGameStarted = false;

void LegacyCopyText(char* a_pOut, std::size_t a_uSize, const char* a_pText)
{
    std::snprintf(a_pOut, a_uSize, "%s", a_pText);
}

// Destroys what StartLegacyGame made, in the order StopLegacyGame does.
void LegacyTearDown()
{
    delete KGetDebugTextOut();
    KSetDebugTextOut(nullptr);
    CKYellowPages* pPages = oGetLegacyYellowPages();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    if (s_pLegacyGameLoop)
    {
        // The loop is cleared and shut down while the yellow pages still name it and before the
        // localisation manager goes, so code it calls can still look them up.
        s_pLegacyGameLoop->Clear();
        s_pLegacyGameLoop->Shutdown();
        if (pFactory)
            pFactory->Destroy(s_pLegacyGameLoop);
        s_pLegacyGameLoop = nullptr;
        if (pPages)
            pPages->SetGameLoop(nullptr);
    }
    if (IKBaseClass* pLoc = pPages ? pPages->GetLocManager() : nullptr)
    {
        pLoc->Clear();
        if (pFactory)
            pFactory->Destroy(pLoc);
        pPages->SetLocManager(nullptr);
    }
    s_bLegacyGameStarted = false;
}
} // namespace

CKGameLoop* KGetGameLoop()
{
    return s_pLegacyGameLoop;
}

bool IsLegacyGameStarted()
{
    return s_bLegacyGameStarted;
}

std::string ParseLegacyCommandLine(const char* a_pText)
{
    const std::string sText = a_pText ? a_pText : "";
    std::string sRoot = "./";
    const std::size_t uPath = sText.find("-Path");
    if (uPath != std::string::npos && sText.compare(uPath + 5, 2, " \"") == 0)
    {
        // Skips the 5 characters of -Path, the space and the quote. StartLegacyEngine leaves out
        // the closing quote: with root abc the text is K\" -Path "abc, -Path is at 4, the root
        // starts at 11 and, with no later quote, the rest of the text is taken.
        const std::size_t uStart = uPath + 7;
        const std::size_t uEnd = sText.find('"', uStart);
        sRoot = sText.substr(uStart, uEnd == std::string::npos ? std::string::npos : uEnd - uStart);
    }
    KStartParams& rParams = KGetStartParams();
    rParams.m_uParsed = 1;
    rParams.m_uDisplayMode = 0;
    rParams.m_uFullScreen = sText.find("-FullScreen") != std::string::npos ? 1 : 0;
    if (CFileIOManager* pFiles = oGetLegacyFileIOManager())
        pFiles->SetDataFolder(sRoot.c_str());
    return sRoot;
}

bool StartLegacyEngine(const char* a_pResourceRoot)
{
    if (s_bLegacyGameStarted)
        return true;
    // Comes before the core is used below, as StopLegacyGame ends by destroying the core objects.
    oRestoreLegacyCore();
    KStartParams& rParams = KGetStartParams();
    rParams.m_uScreenWidth = 640;
    rParams.m_uScreenHeight = 480;
    rParams.m_uColorDepth = 32;
    rParams.m_uFullScreen = 0;
    rParams.m_aReserved[0] = rParams.m_aReserved[1] = 0;
    const std::string sLine = std::string("K\\\" -Path \"") + (a_pResourceRoot ? a_pResourceRoot : "");
    ParseLegacyCommandLine(sLine.c_str());
    LegacyCopyText(rParams.m_szTitle, sizeof(rParams.m_szTitle), "Korvel");
    LegacyCopyText(rParams.m_szAbbreviation, sizeof(rParams.m_szAbbreviation), "KORVL");
    LegacyCopyText(rParams.m_szProductCode, sizeof(rParams.m_szProductCode), "KRVL-PC1");
    // Set only when the whole start is over, so LegacyFrameStep answers false if called during it.
    s_bLegacyGameStarted = StartLegacyGame();
    return s_bLegacyGameStarted;
}

bool StartLegacyGame()
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    if (!pPages || !pFactory)
        return false;
    s_pLegacyGameLoop = dynamic_cast<CKGameLoop*>(pFactory->Create(12, 1));
    if (!s_pLegacyGameLoop)
        return false;
    // Registered before Init, so that code run by Init can find the loop in the yellow pages.
    pPages->SetGameLoop(s_pLegacyGameLoop);
    if (s_pLegacyGameLoop->Init(pPages->GetStartParams()) != 1)
    {
        LegacyTearDown();
        return false;
    }
    pPages->SetLocManager(pFactory->Create(12, 59));
    KSetDebugTextOut(new CKDebugTextOut());
    // A game file that cannot be read leaves no game to run: the start fails.
    CKLoadingManager* pLoader = s_pLegacyGameLoop->GetLoadingManager();
    if (!pLoader || pLoader->ReadGameFile() != 1)
    {
        LegacyTearDown();
        return false;
    }
    // Looked up only after the game file is read, which creates it. Without a manager the start
    // still succeeds.
    if (IKGameManager* pManager = dynamic_cast<IKGameManager*>(pPages->GetGameManager()))
        pManager->StartGame();
    return true;
}

bool LegacyFrameStep()
{
    return s_bLegacyGameStarted && s_pLegacyGameLoop && s_pLegacyGameLoop->FrameStep();
}

void ReleaseLegacyLevel()
{
    if (!s_pLegacyGameLoop)
        return;
    // The loop stops before the level's data is released; the loop and the localisation manager
    // themselves stay.
    s_pLegacyGameLoop->Stop();
    if (CKLoadingManager* pLoader = s_pLegacyGameLoop->GetLoadingManager())
        pLoader->ReleaseLevelData();
    if (CLocManager* pLoc = KFindInPages<CLocManager>(&CKYellowPages::GetLocManager))
        pLoc->ReleaseLevelTexts();
    s_pLegacyGameLoop->ReleaseLevelModules();
}

void StopLegacyGame()
{
    if (!s_pLegacyGameLoop && !s_bLegacyGameStarted)
        return;
    // The tear-down needs the yellow pages and the factory, so the core objects go last. A second
    // call finds loop and flag clear and returns above.
    LegacyTearDown();
    DestroyCoreSingletons();
}
