#pragma once

#include "Legacy/Core/CFileInMem.h"

#include <cstdint>

class CIMCManager;
class CKLoadingManager;
class CKSavingManager;
class CManager2d;
class IKFile;
class IKGameManager;

// Loads or saves the legacy game's persistent data on the save card: the
// player profile (save kind 5), the options (kind 6) and a game slot (the
// game manager's in-memory save data). One modal run of an eight-state
// machine: it checks the card, asks the player its questions (create,
// overwrite, confirm, retry), transfers the blocks and reports a result code
// and an outcome. The caller fills the direction, the game slot and the
// flags on a record of its own, calls Run and reads the outcome.
//
// Card layout (the save image is 184737 bytes): profile flag at 0 and its
// data at 1, options flag at 206 and data at 207, game slot k at 412 + k x
// 36865 (184320 bytes each). Only slot 0 lies wholly inside the image: a
// transfer of another slot, like a block larger than its room on the card,
// fails as a transfer (361 loading, 362 saving) and never touches the card
// past its layout.
//
// With this platform's card manager (a usable card without saves and without
// free room) every run ends in the error state. Main thread only.
struct KSaveCardOperation
{
    static constexpr int Load = 0;
    static constexpr int Save = 1;
    static constexpr int ImageSize = 184737;
    static constexpr int BufferSize = 1024;
    static constexpr int FreeSpaceNeeded = 181;
    static constexpr int FreeSpaceParameterValue = 190;
    static constexpr int SlotCount = 5;
    static constexpr int SlotStride = 36865;
    static constexpr int SlotSize = 184320;

    // Outcomes.
    static constexpr int Success = 0;
    static constexpr int MissingData = 2;
    static constexpr int CardProblem = 3;
    static constexpr int NoSpace = 4;
    static constexpr int TransferFailed = 5;
    static constexpr int Running = 7;

    // Answers of the message display.
    static constexpr int AnswerInterrupted = 6;
    static constexpr int AnswerRefused = 7;
    // Text identifiers are passed with this bit set.
    static constexpr int TextBit = 1 << 30;

    KSaveCardOperation() = default;
    KSaveCardOperation(const KSaveCardOperation&) = delete;
    KSaveCardOperation& operator=(const KSaveCardOperation&) = delete;
    // Frees both buffers and closes any file a run left open.
    ~KSaveCardOperation();

    // Fills the manager pointers the caller left null from the registry,
    // sets the free-space parameter when silent, fills the positions and runs
    // the state machine until it stops. Answers the outcome.
    int Run();

    // Filled by Run (a caller may set them first).
    IKGameManager* m_pGameManager = nullptr;
    CIMCManager* m_pCardManager = nullptr;
    CKSavingManager* m_pSavingManager = nullptr;
    CKLoadingManager* m_pLoadingManager = nullptr;
    CManager2d* m_pDisplay = nullptr;

    CFileInMem m_oProfileBuffer;
    IKFile* m_pProfileFile = nullptr;
    CFileInMem m_oOptionsBuffer;
    IKFile* m_pOptionsFile = nullptr;
    IKFile* m_pCardFile = nullptr;

    int m_iDirection = Load;
    int m_iResult = -1;
    int m_iGameSlot = -1;
    int m_iOutcome = Running;
    int m_iProfileFlagAt = 0;
    int m_iProfileAt = 1;
    int m_iOptionsFlagAt = 206;
    int m_iOptionsAt = 207;
    int m_aiSlotAt[SlotCount] = {};
    std::uint8_t m_uTransferOptions = 0;
    std::uint8_t m_uTransferProfile = 0;
    std::uint8_t m_uTransferSlot = 0;
    std::uint8_t m_uRunning = 0;
    std::uint8_t m_uCreatedSave = 0;
    std::uint8_t m_uSilent = 0;
    std::uint8_t m_uQuiet = 0;
    std::uint8_t m_uRetry = 0;
    std::uint8_t m_uNoSaveMessageSuppressed = 0;

    // The number of the state running (255 when none) and how many states
    // were entered (tests).
    int m_iState = 255;
    int m_iStatesEntered = 0;

private:
    int StateStep(int a_iState);
    void StateEnter(int a_iState, int a_iPrevious);
    void StateLeave(int a_iState, int a_iNext);
    int CheckCard();
    int OpenBlocks();
    int Transfer();
    int Apply();
    int Error();
    int End();
    void EnterStart();
    void EnterError();
    // The display's answer; interrupted when there is no display any more
    // (the question's check destroyed it: it is forgotten).
    int Ask(int a_iTextId, bool a_bCardCheck);
    // Closes the display's message; a display destroyed by its wait's check
    // is forgotten.
    void CloseDisplay();
    void Show(int a_iTextId);
    void SetHold(bool a_bEnabled);
    bool CardMissing();
    bool OpenCardFile(int a_iAccess);
    void CloseFile(IKFile*& a_rpFile);
    void FreeBlocks();
    bool SlotFits() const;

    bool m_bAsked = false;       // a question about the save came before the confirmation
    bool m_bOpenFailed = false;  // a block's buffer or file could not be made
    int m_iCloseResult = 0;      // of the last file closed
};

// The game manager's load of a saved game: the profile first, then the
// slot the player chooses in the game manager's chooser, each through a run
// of the save-card operation. 0 when the game was loaded; the outcome of a
// failed run; 1 when no slot was chosen; 3 when the card stopped being
// usable while choosing. The card manager is the file manager's unless one
// is given.
int LoadSavedGame(IKGameManager* a_pGameManager, CIMCManager* a_pCardManager = nullptr);
