#pragma once

class IKGameManager;

// What the screens ask of the legacy game above this library: the game
// loop's library fills these when it starts (tests may replace them).
struct KInterfaceLinks
{
    // Changes the game's language (0-4): nothing when it is the current one.
    bool (*m_pfnSetGameLanguage)(int a_iLanguage) = nullptr;
    // The main menu's load: the player chooses a save and it is read; 0
    // when a saved game was loaded.
    int (*m_pfnLoadSavedGame)(IKGameManager* a_pGameManager) = nullptr;
};
KInterfaceLinks& KGetInterfaceLinks();

// Through the links: false, and nothing, without one.
bool KSetGameLanguage(int a_iLanguage);
// 1 (nothing loaded) without one.
int KLoadSavedGame(IKGameManager* a_pGameManager);
