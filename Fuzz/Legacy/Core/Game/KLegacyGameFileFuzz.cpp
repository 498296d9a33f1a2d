// Game files of arbitrary bytes: the game manager they name is made,
// initialised and read; it is destroyed again after each input.
#include "KLegacyFuzzGame.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > (1u << 20))
        return 0;
    KFuzzLegacySetUp();
    static CKLoadingManager s_oLoader;
    KFuzzMemFile oFile(a_pData, a_uSize);
    CKYellowPages* pPages = oGetLegacyYellowPages();
    IKBaseClass* pBefore = pPages->GetGameManager();
    const int iResult = s_oLoader.ReadGameFileFrom(&oFile.m_oFile);
    if (iResult != 1 && iResult != CKLoadingManager::ErrBadFile)
        __builtin_trap();
    // A failed read keeps the game manager it found (a header that does not
    // name one) or leaves none (the one it made is gone).
    if (iResult != 1 && pPages->GetGameManager() && pPages->GetGameManager() != pBefore)
        __builtin_trap();
    if (auto* pManager = dynamic_cast<IKGameManager*>(pPages->GetGameManager()))
    {
        pManager->Shutdown();
        oGetLegacyFactory()->Destroy(pManager);
        pPages->SetGameManager(nullptr);
    }
    return 0;
}
