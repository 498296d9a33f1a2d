/*
 * Moves save data between the game and a memory card with a state machine, and builds loading with
 * a choice of slot on top of it. Run finds the managers and goes through states 0 start, 1 card
 * check, 2 blocks, 3 transfer, 4 apply, 5 success and 7 end; a failure goes to 6, then 7. The
 * steps share the card file, two memory blocks and m_iResult, from which Error derives the outcome
 * Run answers. LoadSavedGame runs one record twice, first for the profile alone, then with the
 * chosen slot.
 */
#include "Legacy/Core/Game/KSaveCardOperation.h"

#include "Legacy/Core/CFileIOManager.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKSavingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/CMCManager.h"
#include "Legacy/Core/Game/CKGameLoop.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"

#include <cstring>
#include <vector>

namespace KSaveCardFile
{
// Text identifiers, to which Ask and Show add TextBit. The results kept in m_iResult use the same
// numbering, as Error shows them directly: ShownNoCard, 0x12F, is the 303 that Error sets for a
// missing card.
constexpr int QuestionNoSave = 0x130;
constexpr int QuestionDamagedSave = 0x133;
constexpr int ShownRepairing = 0x194;
constexpr int ShownSaving = 0x191;
constexpr int ShownLoading = 0x192;
constexpr int ShownLoadingSilently = 0x195;
constexpr int QuestionOverwrite = 0x15B;
constexpr int QuestionSaveAll = 0x159;
constexpr int QuestionSaveOptions = 0x15C;
constexpr int QuestionLoad = 0x15A;
constexpr int ShownSaved = 0x14C;
constexpr int ShownLoaded = 0x14B;
constexpr int QuestionRetrySave = 0x178;
constexpr int QuestionRetryLoad = 0x179;
constexpr int ShownNoCard = 0x12F;
constexpr const char* FreeSpaceParameter = "TRC_MC_NEED_FREE_SPACE";
// The choices offered by a question: an acceptance and a refusal.
constexpr int ChoiceAccept = 1;
constexpr int ChoiceRefuse = 7;
// A step's answer for no change of state. The steps that return it also clear m_uRunning, so Run's
// loop ends. Run uses the same 255 in m_iState for no state at all.
constexpr int Stay = 255;

CKGameLoop* Loop()
{
    return KFindInPages<CKGameLoop>(&CKYellowPages::GetGameLoop);
}

void SetFreeSpaceParameter()
{
    if (CLocManager* pLoc = KFindInPages<CLocManager>(&CKYellowPages::GetLocManager))
        pLoc->SetVariableByName(FreeSpaceParameter, KSaveCardOperation::FreeSpaceParameterValue);
}

// The display's card check: a question closes when the card goes or becomes
// unusable.
bool CardChanged(void* a_pOperation)
{
    CIMCManager* pCard = static_cast<KSaveCardOperation*>(a_pOperation)->m_pCardManager;
    return pCard && (pCard->IsCardMissing() || !pCard->IsCardUsable());
}

bool IsStopping(int a_iAnswer)
{
    return a_iAnswer == KSaveCardOperation::AnswerRefused || a_iAnswer == KSaveCardOperation::AnswerInterrupted;
}

// Checks the position as well as the seek's answer: a write at a wrong offset would land in
// another block.
bool SeekTo(IKFile* a_pFile, int a_iOffset) { return a_pFile->Seek(a_iOffset, 0) == 0 && a_pFile->Tell() == a_iOffset; }
} // namespace KSaveCardFile

KSaveCardOperation::~KSaveCardOperation()
{
    CloseFile(m_pCardFile);
    FreeBlocks();
    // A question may have left the card check, which names this record, as
    // the display's callback.
    if (m_pDisplay && m_pDisplay->GetCheckContext() == this)
        m_pDisplay->SetCheckCallback(nullptr, nullptr);
}

// Looks up only the managers that are still null, so those set by the caller are kept, and a
// display that Ask or CloseDisplay found gone is looked for again by the next run.
int KSaveCardOperation::Run()
{
    if (!m_pGameManager)
        m_pGameManager = KFindInPages<IKGameManager>(&CKYellowPages::GetGameManager);
    if (!m_pCardManager)
        if (CFileIOManager* pFiles = oGetLegacyFileIOManager())
            m_pCardManager = pFiles->GetCardManager();
    if (!m_pSavingManager)
        m_pSavingManager = KFindInPages<CKSavingManager>(&CKYellowPages::GetSavingManager);
    if (!m_pLoadingManager)
        m_pLoadingManager = KFindInPages<CKLoadingManager>(&CKYellowPages::GetLoadingManager);
    if (!m_pDisplay)
        m_pDisplay = KFindInPages<CManager2d>(&CKYellowPages::GetManager2d);
    if (m_uSilent)
        KSaveCardFile::SetFreeSpaceParameter();
    // The card image's layout: a flag byte and 205 bytes for the profile (0, 1 to 205), the same
    // for the options (206, 207 to 411), then the slots from 412, SlotStride apart. Transfer takes
    // each block's room from the distance between these offsets, so they must stay in this order.
    m_iProfileFlagAt = 0;
    m_iProfileAt = 1;
    m_iOptionsFlagAt = 206;
    m_iOptionsAt = 207;
    for (int k = 0; k < SlotCount; ++k)
        m_aiSlotAt[k] = 412 + k * SlotStride;

    m_iState = 255;
    // Leaves the old state before entering the new one. The 255 set above keeps StateLeave from
    // being called for the first state.
    auto Enter = [this](int a_iNext) {
        const int iPrevious = m_iState;
        if (iPrevious != 255)
            StateLeave(iPrevious, a_iNext);
        m_iState = a_iNext;
        ++m_iStatesEntered;
        StateEnter(a_iNext, iPrevious);
    };
    // Entering state 0 sets m_uRunning through EnterStart; without it the loop below would not
    // run.
    Enter(0);
    while (m_uRunning)
    {
        const int iNext = StateStep(m_iState);
        if (iNext != KSaveCardFile::Stay)
            Enter(iNext);
    }
    m_iState = 255;
    return m_iOutcome;
}

int KSaveCardOperation::StateStep(int a_iState)
{
    switch (a_iState)
    {
    case 0: return 1;
    case 1: return CheckCard();
    case 2: return OpenBlocks();
    case 3: return Transfer();
    case 4: return Apply();
    case 5: m_iOutcome = Success; return 7;
    case 6: return Error();
    case 7: return End();
    default: m_uRunning = 0; return KSaveCardFile::Stay;
    }
}

void KSaveCardOperation::StateEnter(int a_iState, int a_iPrevious)
{
    (void)a_iPrevious;
    if (a_iState == 0)
        EnterStart();
    else if (a_iState == 2)
    {
        // Each block to transfer gets its buffer and a file on it.
        auto Open = [this](CFileInMem& a_rBuffer, IKFile*& a_rpFile) {
            // A buffer left behind by a failure here is freed by FreeBlocks when the error state
            // is entered.
            if (!a_rBuffer.Init(BufferSize, 256))
                return false;
            auto* pFile = new CKFileMem();
            pFile->SetAccess(m_iDirection == Save ? IKFile::AccessWrite : IKFile::AccessRead);
            if (!pFile->Open(&a_rBuffer, m_iDirection == Save ? 1 : 0, 0))
            {
                delete pFile;
                return false;
            }
            a_rpFile = pFile;
            return true;
        };
        // Entering a state cannot choose the next one, so the failure is kept for OpenBlocks to
        // answer. When the profile block fails, the options block is not tried.
        m_bOpenFailed = (m_uTransferProfile && !Open(m_oProfileBuffer, m_pProfileFile))
                        || (m_uTransferOptions && !Open(m_oOptionsBuffer, m_pOptionsFile));
    }
    else if (a_iState == 6)
        EnterError();
}

void KSaveCardOperation::StateLeave(int a_iState, int a_iNext)
{
    (void)a_iNext;
    // The blocks must last through Apply, which reads loaded data from them. Runs that fail
    // earlier free them in EnterError.
    if (a_iState == 4)
        FreeBlocks();
}

// Also reached again when End answers 0 for another try, so it drops the last pass's files and
// blocks and resets result and outcome.
void KSaveCardOperation::EnterStart()
{
    CloseFile(m_pCardFile);
    FreeBlocks();
    // Silent implies quiet, and the flag stays set in the record: a later run that is to speak
    // must clear m_uQuiet itself, as LoadSavedGame does.
    m_uQuiet = m_uQuiet || m_uSilent;
    m_iOutcome = Running;
    m_uRunning = 1;
    // A silent run counts the save as already created, which skips the questions about a missing,
    // damaged or existing save in CheckCard.
    m_uCreatedSave = m_uSilent;
    m_iResult = -1;
    m_bAsked = false;
    if (m_pCardManager)
        m_pCardManager->RefreshState();
}

// Decides whether the transfer may go on and leaves the card file open for it. A save status of 1
// means a save that can be used, 0 none, and others are treated as damaged. Where the card is
// missing or the player refuses, m_iResult stays -1, which matches no case in Error; a missing
// card is tested there again.
int KSaveCardOperation::CheckCard()
{
    if (!m_pCardManager)
        return 6;
    const bool bSaving = m_iDirection == Save;
    SetHold(false);
    const int iFree = m_pCardManager->GetFreeSpace();
    if (m_pCardManager->IsCardMissing())
        return 6;
    const int iStatus = m_pCardManager->GetSaveStatus();
    SetHold(true);

    if (iStatus != 1)
    {
        if (m_pCardManager->IsCardMissing())
            return 6;
        if (!bSaving)
        {
            // A missing or damaged save is reported whether or not the run
            // is silent (silence only keeps the message back); short of room
            // for a new one, a silent run reports that instead.
            if (m_uSilent && iFree < FreeSpaceNeeded)
            {
                KSaveCardFile::SetFreeSpaceParameter();
                m_iResult = 316;
            }
            else
                m_iResult = iStatus == 0 ? 305 : 306;
            return 6;
        }
        // Room is needed only where no save exists yet; with another status the free space is not
        // looked at.
        if (iStatus == 0 && iFree < FreeSpaceNeeded)
        {
            KSaveCardFile::SetFreeSpaceParameter();
            m_iResult = 301;
            return 6;
        }
        if (!m_uCreatedSave)
        {
            const int iAnswer = Ask(iStatus == 0 ? KSaveCardFile::QuestionNoSave : KSaveCardFile::QuestionDamagedSave, true);
            m_bAsked = true;
            if (KSaveCardFile::IsStopping(iAnswer))
                return 6;
        }
        // The repair comes before CreateSave and has its own result, 366, so that its failure is
        // told apart from a failed write, 362.
        if (iStatus == 2)
        {
            Show(KSaveCardFile::ShownRepairing);
            if (!m_pCardManager->RepairSave())
            {
                m_iResult = 366;
                return 6;
            }
        }
        Show(KSaveCardFile::ShownSaving);
        if (!m_pCardManager->CreateSave() || !OpenCardFile(IKFile::AccessWrite))
        {
            m_iResult = 362;
            return 6;
        }
        m_uCreatedSave = 1;
    }
    else
    {
        if (!bSaving && m_uSilent)
            Show(KSaveCardFile::ShownLoadingSilently);
        if (bSaving && !m_uCreatedSave)
        {
            const int iAnswer = Ask(KSaveCardFile::QuestionOverwrite, true);
            m_bAsked = true;
            if (KSaveCardFile::IsStopping(iAnswer))
                return 6;
        }
    }

    // Both questions above set m_bAsked, so a save is confirmed at most once in a pass.
    if (bSaving && !m_bAsked)
    {
        const bool bOptionsAlone = m_uTransferOptions && !m_uTransferProfile && !m_uTransferSlot;
        if (KSaveCardFile::IsStopping(
                Ask(bOptionsAlone ? KSaveCardFile::QuestionSaveOptions : KSaveCardFile::QuestionSaveAll, true)))
            return 6;
    }
    else if (!bSaving && !m_uQuiet && KSaveCardFile::IsStopping(Ask(KSaveCardFile::QuestionLoad, true)))
        return 6;

    // The hold stays off from here until Transfer succeeds or EnterError turns it on again; a new
    // exit from states 1 to 3 must pass through one of them.
    SetHold(false);
    if (!bSaving && !m_uQuiet)
        Show(KSaveCardFile::ShownLoading);
    else if (bSaving)
        Show(KSaveCardFile::ShownSaving);
    // A save created above already has its card file open and mounted.
    if (!m_pCardFile && !OpenCardFile(bSaving ? IKFile::AccessWrite : IKFile::AccessRead))
    {
        m_iResult = bSaving ? 362 : 361;
        return 6;
    }
    return 2;
}

int KSaveCardOperation::OpenBlocks()
{
    // A block that cannot be opened or built fails as its transfer would:
    // the error state then ends the run with that result and outcome.
    const int iFailure = m_iDirection == Save ? 362 : 361;
    if (m_bOpenFailed)
    {
        m_iResult = iFailure;
        return 6;
    }
    // Builds the data in memory first, so that a block that fails to build stops the run before
    // Transfer writes any block to the card.
    if (m_iDirection == Save && m_pSavingManager)
    {
        if ((m_pProfileFile && m_pSavingManager->SaveGame(m_pProfileFile, 5, BufferSize) != 1)
            || (m_pOptionsFile && m_pSavingManager->SaveGame(m_pOptionsFile, 6, BufferSize) != 1))
        {
            m_iResult = iFailure;
            return 6;
        }
    }
    return 3;
}

bool KSaveCardOperation::SlotFits() const
{
    // Tests the index before it is used on m_aiSlotAt, as LoadSavedGame sets -1 for no slot, and
    // then that the slot's end lies within the image.
    return m_iGameSlot >= 0 && m_iGameSlot < SlotCount && m_aiSlotAt[m_iGameSlot] + SlotSize <= ImageSize;
}

// Copies the chosen parts in the order profile, options, slot and stops at the first failure. The
// answer 1 means success so far; another value becomes m_iResult.
int KSaveCardOperation::Transfer()
{
    const bool bSaving = m_iDirection == Save;
    const int iFailure = bSaving ? 362 : 361;
    IKFile* pCard = m_pCardFile;
    // A block's room on the card runs to the next block's flag.
    auto Block = [&](CFileInMem& a_rBuffer, int a_iFlagAt, int a_iDataAt, int a_iRoom) {
        if (bSaving)
        {
            // The flag marks the block as present. The size test protects the next block: with 205
            // bytes of room, a profile of 206 bytes from offset 1 would overwrite the options flag
            // at 206.
            const std::uint8_t uFlag = 1;
            return a_rBuffer.m_iUsed <= a_iRoom && KSaveCardFile::SeekTo(pCard, a_iFlagAt) && pCard->Write(&uFlag, 1) == 1
                           && KSaveCardFile::SeekTo(pCard, a_iDataAt)
                           && pCard->Write(a_rBuffer.m_pData, a_rBuffer.m_iUsed) == a_rBuffer.m_iUsed
                       ? 1
                       : iFailure;
        }
        // A flag of 0 means the block was never saved and gives 305, missing data, rather than a
        // failed read.
        std::uint8_t uFlag = 0;
        if (!KSaveCardFile::SeekTo(pCard, a_iFlagAt) || pCard->Read(&uFlag, 1) != 1 || uFlag == 0)
            return 305;
        // Reads the block's whole room, as a save stores no length: 205 bytes for the profile,
        // whatever it used when it was written. The buffer must hold that much.
        if (!KSaveCardFile::SeekTo(pCard, a_iDataAt) || a_rBuffer.m_iCapacity < a_iRoom
            || pCard->Read(a_rBuffer.m_pData, a_iRoom) != a_iRoom)
            return iFailure;
        a_rBuffer.m_iUsed = a_iRoom;
        return 1;
    };
    int iResult = 1;
    if (!pCard)
        iResult = iFailure;
    if (iResult == 1 && m_uTransferProfile)
        iResult = Block(m_oProfileBuffer, m_iProfileFlagAt, m_iProfileAt, m_iOptionsFlagAt - m_iProfileAt);
    if (iResult == 1 && m_uTransferOptions)
        iResult = Block(m_oOptionsBuffer, m_iOptionsFlagAt, m_iOptionsAt, m_aiSlotAt[0] - m_iOptionsAt);
    if (iResult == 1 && m_uTransferSlot)
    {
        // A slot has no flag byte: SlotSize bytes go straight between the card and the game
        // manager's save memory, which must exist and be large enough.
        CFileInMem* pMemory = m_pGameManager ? m_pGameManager->GetSaveMemory() : nullptr;
        if (!pMemory || !pMemory->m_pData || pMemory->m_iCapacity < SlotSize || !SlotFits()
            || !KSaveCardFile::SeekTo(pCard, m_aiSlotAt[m_iGameSlot]))
            iResult = iFailure;
        else if (bSaving)
            iResult = pCard->Write(pMemory->m_pData, SlotSize) == SlotSize ? 1 : iFailure;
        else
        {
            // Read into a temporary first, so that a short read leaves the game's save memory as
            // it was.
            std::vector<std::uint8_t> vSlot(SlotSize);
            iResult = pCard->Read(vSlot.data(), SlotSize) == SlotSize ? 1 : iFailure;
            if (iResult == 1)
                std::memcpy(pMemory->m_pData, vSlot.data(), SlotSize);
        }
    }
    if (iResult == 1)
    {
        // CheckCard lets no run without a card manager get here. The commit needs the file still
        // open, and the close counts too: a negative close result turns a complete copy into a
        // failure.
        const bool bCommitted = m_pCardManager->CommitCardFile(pCard);
        IKFile* pClosing = m_pCardFile;
        m_pCardFile = nullptr;
        CloseFile(pClosing);
        if (!bCommitted || m_iCloseResult < 0)
            iResult = iFailure;
    }
    if (iResult != 1)
    {
        m_iResult = iResult;
        return 6;
    }
    if (m_pDisplay)
        m_pDisplay->SetCheckCallback(nullptr, nullptr);
    SetHold(true);
    return 4;
}

int KSaveCardOperation::Apply()
{
    if (m_iDirection == Load)
    {
        // Transfer put the bytes directly into the buffers, so the files opened on them are
        // rewound and the loader reads from the start. Kinds 5 and 6 match those OpenBlocks saved.
        if (m_pLoadingManager && m_pProfileFile)
        {
            m_pProfileFile->Seek(0, 0);
            m_pLoadingManager->LoadObjectList(m_pProfileFile, 5);
        }
        if (m_pLoadingManager && m_pOptionsFile)
        {
            m_pOptionsFile->Seek(0, 0);
            m_pLoadingManager->LoadObjectList(m_pOptionsFile, 6);
        }
        if (m_pDisplay)
            m_pDisplay->SetCheckCallback(nullptr, nullptr);
        if (!m_uQuiet)
            Show(KSaveCardFile::ShownLoaded);
    }
    else
    {
        if (m_pDisplay)
            m_pDisplay->SetCheckCallback(nullptr, nullptr);
        Show(KSaveCardFile::ShownSaved);
    }
    return 5;
}

void KSaveCardOperation::EnterError()
{
    // Makes up for the exits from states 1 to 3 that left the hold off.
    SetHold(true);
    CloseFile(m_pCardFile);
    FreeBlocks();
    if ((m_iResult == 300 || m_iResult == 301 || m_iResult == 308 || m_iResult == 309) && m_pDisplay)
        m_pDisplay->SetCheckCallback(nullptr, nullptr);
}

// Turns m_iResult into the outcome and shows it as a text where the flags allow. A missing card
// replaces other results with 303 unless the run is quiet or the transfer itself failed, which
// keeps its own texts.
int KSaveCardOperation::Error()
{
    const bool bSaving = m_iDirection == Save;
    const bool bMissing = m_pCardManager && m_pCardManager->IsCardMissing();
    const bool bTransfer = m_iResult == 360 || m_iResult == 361 || m_iResult == 362 || m_iResult == 366;
    bool bShow = false;
    if (bMissing && !m_uQuiet && !bTransfer)
    {
        m_iResult = 303;
        m_iOutcome = CardProblem;
        CloseDisplay();
        bShow = true;
    }
    else
        switch (m_iResult)
        {
        case 300:
        case 308:
        case 309:
            m_iOutcome = CardProblem;
            bShow = bSaving || !m_uSilent;
            break;
        case 301:
        case 316:
            m_iOutcome = NoSpace;
            bShow = !m_uSilent;
            break;
        case 302:
            m_iOutcome = MissingData;
            bShow = bSaving && !m_uSilent && !m_uNoSaveMessageSuppressed;
            break;
        case 305:
        case 306:
            m_iOutcome = MissingData;
            bShow = !bSaving && !m_uSilent && !m_uNoSaveMessageSuppressed;
            break;
        case 360:
        case 361:
        case 362:
            if (bMissing)
            {
                // Moves to the text for a missing card: 362 becomes 365. The outcome stays
                // TransferFailed.
                m_iResult += 3;
                CloseDisplay();
            }
            m_iOutcome = TransferFailed;
            bShow = !m_uSilent;
            break;
        case 366:
            if (bMissing)
                m_iResult = 367;
            m_iOutcome = TransferFailed;
            bShow = !m_uSilent;
            break;
        default: break;
        }
    if (bShow)
        Show(m_iResult);
    return 7;
}

int KSaveCardOperation::End()
{
    // Offers a retry only after a failure in a run that is not quiet and has m_uRetry set.
    // Answering 0 sends Run back to the start state while m_uRunning is still set.
    if (m_iOutcome != Success && !m_uQuiet && m_uRetry)
    {
        if (m_iDirection == Save)
            m_iOutcome = Ask(KSaveCardFile::QuestionRetrySave, false) == AnswerInterrupted ? 6 : 1;
        else if (Ask(KSaveCardFile::QuestionRetryLoad, false) == AnswerInterrupted)
            return 0;
        else
            m_iOutcome = 1;
    }
    m_uRunning = 0;
    return KSaveCardFile::Stay;
}

int KSaveCardOperation::Ask(int a_iTextId, bool a_bCardCheck)
{
    // Without a display each question counts as accepted, so the run goes on.
    if (!m_pDisplay)
        return KSaveCardFile::ChoiceAccept;
    const int iAnswer =
        m_pDisplay->AskQuestion(a_iTextId | TextBit, KSaveCardFile::ChoiceAccept, KSaveCardFile::ChoiceRefuse,
                                AnswerInterrupted, a_bCardCheck ? &KSaveCardFile::CardChanged : nullptr, this);
    if (iAnswer != CManager2d::QuestionManagerGone)
        return iAnswer;
    // The display went while it asked: nothing more is shown or asked.
    m_pDisplay = nullptr;
    return AnswerInterrupted;
}

void KSaveCardOperation::CloseDisplay()
{
    if (m_pDisplay && !m_pDisplay->CloseMessage())
        m_pDisplay = nullptr; // the display went while it waited
}

void KSaveCardOperation::Show(int a_iTextId)
{
    if (m_pDisplay)
        m_pDisplay->ShowMessage(a_iTextId | TextBit, 0, 1.0f);
}

void KSaveCardOperation::SetHold(bool a_bEnabled)
{
    if (CKGameLoop* pLoop = KSaveCardFile::Loop())
        pLoop->SetHoldEnabled(a_bEnabled);
}

bool KSaveCardOperation::OpenCardFile(int a_iAccess)
{
    CloseFile(m_pCardFile);
    if (!m_pCardManager)
        return false;
    // A file opened for writing must also be mounted; if that fails it is closed, which sets
    // m_pCardFile to null and makes the answer false.
    m_pCardFile = m_pCardManager->OpenFile("unused", a_iAccess == IKFile::AccessWrite ? 1 : 0, a_iAccess, ImageSize);
    if (m_pCardFile && a_iAccess == IKFile::AccessWrite && !m_pCardManager->MountCardFile(m_pCardFile))
        CloseFile(m_pCardFile);
    return m_pCardFile != nullptr;
}

// Takes the pointer by reference and nulls it, so closing twice does nothing. m_iCloseResult is
// reset even for a null file. With a file manager the file is handed to it; otherwise it is closed
// and deleted here.
void KSaveCardOperation::CloseFile(IKFile*& a_rpFile)
{
    m_iCloseResult = 0;
    if (!a_rpFile)
        return;
    if (CFileIOManager* pFiles = oGetLegacyFileIOManager())
        m_iCloseResult = pFiles->CloseFile(a_rpFile);
    else
    {
        m_iCloseResult = a_rpFile->Close();
        delete a_rpFile;
    }
    a_rpFile = nullptr;
}

void KSaveCardOperation::FreeBlocks()
{
    // Keeps the card file's close result, which closing the two memory files would overwrite. The
    // files go before the buffers they work on.
    const int iCardClose = m_iCloseResult;
    CloseFile(m_pProfileFile);
    CloseFile(m_pOptionsFile);
    m_iCloseResult = iCardClose;
    m_oProfileBuffer.Free();
    m_oOptionsBuffer.Free();
}

// A null card manager is looked up by the first Run and then kept in the record, where the loop
// below tests it.
int LoadSavedGame(IKGameManager* a_pGameManager, CIMCManager* a_pCardManager)
{
    if (!a_pGameManager)
        return KSaveCardOperation::CardProblem;
    CKGameLoop* pLoop = KSaveCardFile::Loop();
    if (pLoop)
        pLoop->RunIdleFrameStep();

    KSaveCardOperation oOperation;
    oOperation.m_pGameManager = a_pGameManager;
    oOperation.m_pCardManager = a_pCardManager;
    oOperation.m_iDirection = KSaveCardOperation::Load;
    oOperation.m_uTransferProfile = 1;
    oOperation.m_uQuiet = 1;
    oOperation.m_iGameSlot = -1;
    // Reads the profile quietly before the screen opens; on failure no slot is offered and the
    // caller gets this run's outcome.
    const int iFirst = oOperation.Run();
    if (iFirst != KSaveCardOperation::Success)
    {
        a_pGameManager->SetSelectedSlot(-1);
        return iFirst;
    }

    a_pGameManager->OpenLoadSave(true);
    // Asks for the slot again while GetChosenSlot answers 1, with one idle frame step in each
    // pass. The card is tested every time, so its removal ends the choice with CardProblem.
    for (;;)
    {
        a_pGameManager->SetSelectedSlot(-1);
        int iSlot = -1;
        const std::uint8_t uChoosing = a_pGameManager->GetChosenSlot(true, &iSlot);
        a_pGameManager->SetSelectedSlot(iSlot);
        if (!oOperation.m_pCardManager || !oOperation.m_pCardManager->IsCardUsable())
        {
            if (oOperation.m_pDisplay)
                oOperation.m_pDisplay->ShowMessage(KSaveCardFile::ShownNoCard | KSaveCardOperation::TextBit, 0, 1.0f);
            a_pGameManager->BackToPreviousScreen(true);
            return KSaveCardOperation::CardProblem;
        }
        if (pLoop)
            pLoop->RunIdleFrameStep();
        if (uChoosing != 1)
            break;
    }
    a_pGameManager->BackToPreviousScreen(true);
    const int iChosen = a_pGameManager->GetSelectedSlot();
    // No slot was chosen, so nothing more is read.
    if (iChosen == -1)
        return 1;

    // The record still holds the first run's settings, so each flag is set anew. With quiet now
    // off, CheckCard asks before it loads and messages are shown; with retry off, End asks
    // nothing.
    oOperation.m_iDirection = KSaveCardOperation::Load;
    oOperation.m_uTransferProfile = 1;
    oOperation.m_uTransferOptions = 0;
    oOperation.m_uTransferSlot = 1;
    oOperation.m_uQuiet = 0;
    oOperation.m_uSilent = 0;
    oOperation.m_uRetry = 0;
    oOperation.m_uNoSaveMessageSuppressed = 0;
    oOperation.m_iGameSlot = iChosen;
    const int iOutcome = oOperation.Run();
    a_pGameManager->SetSelectedSlot(-1);
    return iOutcome;
}
