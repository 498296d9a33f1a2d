/*
 * Moves a saved game between a file record, this slot's own fields, and the legacy managers' save
 * memory with the running game scene. A file read takes two steps: Serialize fills a separate
 * slot, and OnPostLoad later hands that one to TakeRecordOf, which does the work that can fail
 * before it changes a value. SynchroniseWithGameScene and ApplyToGameScene mirror each other, so a
 * value added to one needs its counterpart in the other. These paths get the image buffer through
 * EnsureImage, which allocates it on demand.
 */
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Game/World/oCQ1GameScene.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKSavingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKGameManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1GameSaveSlot, oCQ1GameSaveSlot::ClassId, oCGameSave, oEMetaRoute::Virtual)

namespace
{
// Positive infinity would pass the comparison alone, so finiteness is tested as well. Zero counts
// as a time.
bool IsTime(float a_fSeconds)
{
    return std::isfinite(a_fSeconds) && a_fSeconds >= 0.0f;
}
} // namespace

void oCQ1GameSaveSlot::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Korvel1 game save slot");
    // SerializeRecord gets the minor number back through GetClassVersion and refuses anything
    // below Version, so raising Version also shuts out files written with the current one.
    a_pClass->SetVersion(1, Version);
}

bool oCQ1GameSaveSlot::EnsureImage()
{
    // An existing image keeps its bytes, so callers can ask before every use without losing what
    // was captured or read.
    if (m_oLegacyImage.m_pData)
        return true;
    // The image is always whole: its size is its capacity.
    if (!m_oLegacyImage.Init(int(ImageSize), 0))
        return false;
    m_oLegacyImage.m_iUsed = int(ImageSize);
    return true;
}

oCQ1GameSaveSlot::~oCQ1GameSaveSlot() = default;

bool oCQ1GameSaveSlot::Serialize(oISerializer& a_rSerializer)
{
    // Writing needs no detour, since it only takes values out of this slot.
    if (a_rSerializer.IsWriting())
        return SerializeRecord(a_rSerializer);
    // The record goes into a fresh slot, which OnPostLoad takes once the
    // file was accepted.
    m_pTakenRead.reset();
    // The fresh slot runs SerializeRecord, not Serialize, which would start yet another pending
    // read inside it.
    if (!m_oPendingRead.Start(std::make_unique<oCQ1GameSaveSlot>()).SerializeRecord(a_rSerializer))
    {
        // A partly read slot must not stay pending, or OnPostLoad could take it.
        m_oPendingRead.Drop();
        return false;
    }
    return true;
}

bool oCQ1GameSaveSlot::SerializeRecord(oISerializer& a_rSerializer)
{
    if (!oCGameSave::Serialize(a_rSerializer))
        return false;
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // A writer uses the current version, so the test below can only refuse reads: minor 7 fails, 8
    // and above go on.
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    if (uVersion < Version)
        return false;
    // A reader claims the image's memory only when the file still holds an
    // image's worth of bytes.
    if ((!bWriting && s.GetBytesLeft() < ImageSize) || !EnsureImage())
        return false;
    // The order of the operands is the stored layout, and the chain stops at the first failure.
    // Fields before that point have then already been overwritten, which is why reads are sent to
    // a separate slot. The block length is compared at once, so a block of any size but 184320
    // ends the read before the values after it.
    return s.SerializeBytes(m_oLegacyImage.m_pData, ImageSize, "KMemBuffer") &&
           (bWriting || s.GetByteBlockRead() == ImageSize) && s.SerializeUInt32(&m_uChapter, nullptr) &&
           s.SerializeUInt32(&m_uDifficulty, nullptr) && s.SerializeObject(&m_oSteles, nullptr) &&
           s.SerializeUInt32(&m_uLowestDifficulty, nullptr) && oTSerializeArray(s, m_abPiratesBeaten, nullptr) &&
           oTSerializeArray(s, m_abGameFlags, nullptr) && oTSerializeArray(s, m_afChapterTimes, nullptr) &&
           s.SerializeFloat(&m_fCompletion, nullptr);
}

void oCQ1GameSaveSlot::OnPostLoad(oISerializerPostLoad&)
{
    // Ownership leaves the pending holder here, so a call with nothing waiting gets null and
    // changes nothing.
    std::unique_ptr<oCQ1GameSaveSlot> pRead = m_oPendingRead.Take();
    if (!pRead)
        return;
    // A record that cannot be taken leaves this slot as it was.
    const bool bTaken = TakeRecordOf(*pRead);
    (void)bTaken;
    // Taken or not, the loader still runs the post-load of the game save's objects it
    // read into the copy: the copy stays until the next read.
    m_pTakenRead = std::move(pRead);
}

bool oCQ1GameSaveSlot::TakeRecordOf(oCQ1GameSaveSlot& a_rRead)
{
    // Everything that can fail comes first, into scratch space: the state
    // save is copied into a scratch one (whose entries are then swapped in)
    // and the image made, so a refused take leaves this slot as it was. The
    // entries are not swapped under an Apply of the slot's state save (what
    // its stores and states call may read a record into the slot).
    if (GetStateSave().IsApplied())
    {
        std::fprintf(stderr, "Save slot: its state save is being applied; the read record is not taken\n");
        return false;
    }
    // After the swap below this holds the slot's former entries, which go away with it when the
    // function returns.
    oCStateSave oState;
    if (!CopyObjectState(&oState, &a_rRead.GetStateSave()))
    {
        std::fprintf(stderr, "Save slot: the read state save cannot be copied; the slot is left as it was\n");
        return false;
    }
    if (a_rRead.m_oLegacyImage.m_pData && !EnsureImage())
    {
        std::fprintf(stderr, "Save slot: no memory for the read image; the slot is left as it was\n");
        return false;
    }
    // The copy's reads may have started an Apply of the slot's state save:
    // refused then (at most the image was made, as a write makes it).
    if (!GetStateSave().SwapEntries(oState))
    {
        std::fprintf(stderr, "Save slot: its state save is being applied; the read record is not taken\n");
        return false;
    }
    // Past the swap no step returns false, so the remaining fields change together. A read slot
    // without an image stands for a zeroed one, so an existing buffer is cleared and kept instead
    // of freed.
    if (a_rRead.m_oLegacyImage.m_pData)
        std::memcpy(m_oLegacyImage.m_pData, a_rRead.m_oLegacyImage.m_pData, ImageSize);
    else if (m_oLegacyImage.m_pData)
        std::memset(m_oLegacyImage.m_pData, 0, ImageSize);
    // OnPostLoad keeps the read slot until the next read, and without this it would hold a second
    // 184320 bytes all that time.
    a_rRead.m_oLegacyImage.Free();
    m_uChapter = a_rRead.m_uChapter;
    m_uDifficulty = a_rRead.m_uDifficulty;
    m_uLowestDifficulty = a_rRead.m_uLowestDifficulty;
    // These sizes are right only while the members are true arrays; sizeof on a pointer would copy
    // just a few bytes.
    std::memcpy(m_afChapterTimes, a_rRead.m_afChapterTimes, sizeof(m_afChapterTimes));
    std::memcpy(m_abPiratesBeaten, a_rRead.m_abPiratesBeaten, sizeof(m_abPiratesBeaten));
    std::memcpy(m_abGameFlags, a_rRead.m_abGameFlags, sizeof(m_abGameFlags));
    m_fCompletion = a_rRead.m_fCompletion;
    m_oSteles.CopyResultsFrom(a_rRead.m_oSteles);
    GetLevels() = a_rRead.GetLevels();
    return true;
}

// A cleared slot differs from a newly constructed one: chapter 1 and difficulties 3, where the
// constructor leaves 0 for all three.
void oCQ1GameSaveSlot::Clear()
{
    oCGameSave::Clear();
    if (m_oLegacyImage.m_pData)
        std::memset(m_oLegacyImage.m_pData, 0, ImageSize);
    m_uChapter = 1;
    m_uDifficulty = LastDifficulty;
    m_uLowestDifficulty = LastDifficulty;
    for (std::uint32_t i = 0; i < ChapterCount; ++i)
    {
        m_afChapterTimes[i] = 0.0f;
        m_abPiratesBeaten[i] = false;
    }
    for (bool& rbFlag : m_abGameFlags)
        rbFlag = false;
    m_oSteles.CopyResultsFrom(oCQ1StelesProgression());
    m_fCompletion = 0.0f;
}

// A NaN or infinite entry carries through to the sum; HasValidValues is the check that rejects
// such times.
float oCQ1GameSaveSlot::GetTotalPlayTime() const
{
    float fTotal = 0.0f;
    for (float fTime : m_afChapterTimes)
        fTotal += fTime;
    return fTotal;
}

// The integer values are unsigned, so only their upper bounds are tested. Chapter 0, as a new slot
// has it, passes.
bool oCQ1GameSaveSlot::HasValidValues() const
{
    if (m_uChapter > LastChapter || m_uDifficulty > LastDifficulty || m_uLowestDifficulty > LastDifficulty ||
        !m_oSteles.HasValidMedals())
        return false;
    for (float fTime : m_afChapterTimes)
        if (!IsTime(fTime))
            return false;
    return std::isfinite(m_fCompletion) && m_fCompletion >= 0.0f && m_fCompletion <= 1.0f;
}

// Checks what both transfers go on to use without testing again: the save memory, room in it for a
// whole image, and the save file.
IKGameManager* oCQ1GameSaveSlot::LegacyGameManager()
{
    IKGameManager* pManager = KFindInPages<IKGameManager>(&CKYellowPages::GetGameManager);
    const CFileInMem* pImage = pManager ? pManager->GetSaveMemory() : nullptr;
    if (!pImage || !pImage->m_pData || pImage->m_iCapacity < int(ImageSize) || !pManager->GetSaveFile())
        return nullptr;
    return pManager;
}

bool oCQ1GameSaveSlot::SynchroniseWithGameScene()
{
    IKGameManager* pManager = LegacyGameManager();
    CKSavingManager* pSaving = KFindInPages<CKSavingManager>(&CKYellowPages::GetSavingManager);
    // The managers and the image are secured before PrepareSave, so a lack of any of them ends the
    // call before the legacy save starts.
    if (!pManager || !pSaving || !EnsureImage())
        return false;
    IKFile* pFile = pManager->GetSaveFile();
    // The seek puts the common part at offset 0 wherever PrepareSave left the file. The slot's
    // image is overwritten only after all three steps succeed.
    if (!pManager->PrepareSave() || pFile->Seek(0, 0) != 0 ||
        pSaving->SaveGame(pFile, KSaveProgress, IKGameManager::CommonPartSize) == 0)
        return false;
    std::memcpy(m_oLegacyImage.m_pData, pManager->GetSaveMemory()->m_pData, ImageSize);

    // With no scene, or one of another type, the image is still captured and the call succeeds,
    // but the values keep their previous contents.
    if (const oCQ1GameScene* pScene = dynamic_cast<const oCQ1GameScene*>(GetGameScene()))
    {
        oSQ1RunRecord oRun;
        pScene->WriteRunRecord(oRun);
        // Negative numbers become 0 first, because a plain cast would turn -1 into 4294967295.
        m_uChapter = oRun.m_iChapter < 0 ? 0u : std::uint32_t(oRun.m_iChapter);
        m_uDifficulty = oRun.m_iDifficulty < 0 ? 0u : std::uint32_t(oRun.m_iDifficulty);
        m_uLowestDifficulty = oRun.m_iLowestDifficulty < 0 ? 0u : std::uint32_t(oRun.m_iLowestDifficulty);
        for (std::uint32_t uLevel = 0; uLevel < oSQ1RunRecord::SteleLevels; ++uLevel)
            for (std::uint32_t uStele = 0; uStele < oSQ1RunRecord::StelesPerLevel; ++uStele)
            {
                const std::int32_t iMedal = oRun.m_aaiSteles[uLevel][uStele];
                m_oSteles.SetMedal(uLevel, uStele, iMedal < 0 ? 0u : std::uint32_t(iMedal));
            }
        for (std::uint32_t i = 0; i < ChapterCount; ++i)
        {
            // Only zero or not zero is kept, so a 2 in the run record goes back as 1 in
            // ApplyToGameScene.
            m_abPiratesBeaten[i] = oRun.m_auChapters[i] != 0;
            m_afChapterTimes[i] = oRun.m_afPlayTimes[i];
        }
        for (std::uint32_t i = 0; i < GameFlagCount; ++i)
            m_abGameFlags[i] = oRun.m_auTutorials[i] != 0;
        m_fCompletion = oRun.m_fCompletion;
    }
    return true;
}

bool oCQ1GameSaveSlot::ApplyToGameScene(bool /*a_bReloadLevels*/)
{
    IKGameManager* pManager = LegacyGameManager();
    CKLoadingManager* pLoader = KFindInPages<CKLoadingManager>(&CKYellowPages::GetLoadingManager);
    if (!pManager || !pLoader || !EnsureImage())
        return false;
    // The loader reads through the save file, so the image has to be in the manager's memory
    // before the seek and load. If a later step fails, that memory already holds this slot's
    // image.
    std::memcpy(pManager->GetSaveMemory()->m_pData, m_oLegacyImage.m_pData, ImageSize);
    IKFile* pFile = pManager->GetSaveFile();
    if (pFile->Seek(0, 0) != 0 || !pLoader->LoadObjectList(pFile, KSaveProgress))
        return false;
    const int iCardSlot = pManager->GetCardSlot();
    // Card slot 2 tests bit value 4. A negative slot number is ruled out before the shift, which
    // would be undefined for it, and FinishLoad is then skipped without failing the call.
    const bool bSlotInUse = iCardSlot >= 0 && (pManager->GetCardSlotsInUse() & (1u << iCardSlot)) != 0;
    if (bSlotInUse && !pManager->FinishLoad())
        return false;

    if (oCQ1GameScene* pScene = dynamic_cast<oCQ1GameScene*>(GetGameScene()))
    {
        oSQ1RunRecord oRun;
        // Values above the range are clamped for the scene while the slot keeps its own: chapter 9
        // is passed as 6, difficulty 7 as 3.
        oRun.m_iChapter = std::int32_t(m_uChapter <= LastChapter ? m_uChapter : LastChapter);
        oRun.m_iDifficulty = std::int32_t(m_uDifficulty <= LastDifficulty ? m_uDifficulty : LastDifficulty);
        oRun.m_iLowestDifficulty =
            std::int32_t(m_uLowestDifficulty <= LastDifficulty ? m_uLowestDifficulty : LastDifficulty);
        for (std::uint32_t uLevel = 0; uLevel < oSQ1RunRecord::SteleLevels; ++uLevel)
            for (std::uint32_t uStele = 0; uStele < oSQ1RunRecord::StelesPerLevel; ++uStele)
            {
                const std::uint32_t uMedal = m_oSteles.GetMedal(uLevel, uStele);
                // Unlike the clamped values above, a medal beyond Gold is passed as 0, not as the
                // highest one.
                oRun.m_aaiSteles[uLevel][uStele] = std::int32_t(uMedal <= oCQ1StelesProgression::Gold ? uMedal : 0u);
            }
        for (std::uint32_t i = 0; i < ChapterCount; ++i)
        {
            oRun.m_auChapters[i] = m_abPiratesBeaten[i] ? 1 : 0;
            oRun.m_afPlayTimes[i] = m_afChapterTimes[i];
        }
        for (std::uint32_t i = 0; i < GameFlagCount; ++i)
            oRun.m_auTutorials[i] = m_abGameFlags[i] ? 1 : 0;
        oRun.m_fCompletion = m_fCompletion;
        pScene->ReadRunRecord(oRun);
    }
    return true;
}
