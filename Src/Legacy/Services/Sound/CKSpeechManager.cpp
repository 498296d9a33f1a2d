/*
 * Speaks one dialogue line at a time by handing a sound object and a clip file to callbacks of the
 * game layer. SpeakLine takes both from the sequence and keeps the object, which pausing,
 * resuming, the next clip and the ending then reuse. The speech index gates UpdateEnd: 255 means
 * no speech, and a started line turns it into 0. Callbacks are tested for null before use, so
 * flags and index change even where the game layer supplies none.
 */
#include "Legacy/Services/Sound/CKSpeechManager.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CKZadude.h"
#include "Legacy/Services/Sound/KSoundRecords.h"

namespace
{
const CKTClassRegistration<CKSpeechManager> s_oSpeechManagerRegistration(12, 98);
} // namespace

int CKSpeechManager::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KSoundRegisterForSave(this);
    return 1;
}

void CKSpeechManager::TakeFromRegistry()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    IKBaseClass* pModule = pPages ? pPages->GetSoundModule() : nullptr;
    // The class word is checked before the downcast because the registry hands out a plain base
    // pointer; a module of another class counts as none.
    m_pSoundManager = pModule != nullptr && pModule->IsKindOf(CKSoundManager::ClassWord)
                          ? static_cast<CKSoundManager*>(pModule)
                          : nullptr;
    // A copy of the pointer: if the sound manager's own changes later, this one stays as it was
    // until the next Init or Load.
    m_pStreamPlayer = m_pSoundManager != nullptr ? m_pSoundManager->m_pStreamPlayer : nullptr;
    m_uStreamSlot = m_uSecondId = NoId;
    m_uSpeechIndex = 255;
    m_pSequence = nullptr;
}

int CKSpeechManager::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // Read only to move past the value in the record; a failed read returns before any member
    // changes.
    std::uint32_t uDropped = 0;
    if (!KSoundRead(a_pFile, uDropped))
        return 0;
    TakeFromRegistry();
    return 1;
}

void CKSpeechManager::Init()
{
    TakeFromRegistry();
    m_fVoiceVolume = 1.0f;
}

void CKSpeechManager::SpeakLine(CKZadude* a_pSequence)
{
    m_pSequence = a_pSequence;
    CSSoundObject* pObject = a_pSequence != nullptr ? a_pSequence->GetCurrentObject() : nullptr;
    const char* pFile = a_pSequence != nullptr ? a_pSequence->GetCurrentFile() : nullptr;
    // Also covers a null sequence, which leaves both pointers null.
    if (pObject == nullptr || pFile == nullptr)
    {
        // No such line: the speech ends.
        EndSpeech();
        return;
    }
    // A new line on the same object skips the stop and goes straight to the start callback.
    if (m_pSpeechObject != nullptr && m_pSpeechObject != pObject && KGetLegacyGameLayer().m_pfnStopSpeech != nullptr)
        KGetLegacyGameLayer().m_pfnStopSpeech(m_pSpeechObject);
    m_pSpeechObject = pObject;
    if (KGetLegacyGameLayer().m_pfnStartSpeech != nullptr)
        KGetLegacyGameLayer().m_pfnStartSpeech(pObject, pFile);
    m_uFlags |= FlagSpeaking;
    if (m_uSpeechIndex == 255)
        m_uSpeechIndex = 0;
}

void CKSpeechManager::PauseSpeech()
{
    if (m_pSpeechObject != nullptr && KGetLegacyGameLayer().m_pfnStopSpeech != nullptr)
        KGetLegacyGameLayer().m_pfnStopSpeech(m_pSpeechObject);
    // Speaking alone (1) becomes paused alone (2). The object and sequence stay, since
    // ResumeSpeech needs both.
    m_uFlags = std::uint8_t((m_uFlags | FlagPaused) & ~FlagSpeaking);
}

void CKSpeechManager::ResumeSpeech()
{
    if (m_pSequence == nullptr || m_pSpeechObject == nullptr)
        return;
    const char* pFile = m_pSequence->GetCurrentFile();
    if (pFile == nullptr)
    {
        EndSpeech();
        return;
    }
    if (KGetLegacyGameLayer().m_pfnStartSpeech != nullptr)
        KGetLegacyGameLayer().m_pfnStartSpeech(m_pSpeechObject, pFile);
    m_uFlags = std::uint8_t((m_uFlags | FlagSpeaking) & ~FlagPaused);
}

void CKSpeechManager::UpdateEnd(int a_iMode)
{
    // Stopped time still gets the check below; only paused time skips it.
    if (m_uSpeechIndex == 255 || a_iMode == IKTime::Paused)
        return;
    // A line index at or past the count has no line left to speak.
    if (m_pSequence == nullptr || m_pSequence->m_i32CurrentLine < 0
        || std::uint32_t(m_pSequence->m_i32CurrentLine) >= m_pSequence->GetLineCount())
        EndSpeech();
}

// May be called repeatedly: once the object is null, the stop callback is not called again. The
// sequence pointer is kept.
void CKSpeechManager::EndSpeech()
{
    if (m_pSpeechObject != nullptr && KGetLegacyGameLayer().m_pfnStopSpeech != nullptr)
        KGetLegacyGameLayer().m_pfnStopSpeech(m_pSpeechObject);
    m_pSpeechObject = nullptr;
    m_uFlags = std::uint8_t(m_uFlags & ~(FlagSpeaking | FlagPaused));
    m_uSpeechIndex = 255;
    m_uSecondId = NoId;
}

void CKSpeechManager::NextVoice()
{
    if (m_pSequence == nullptr || m_pSpeechObject == nullptr)
        return;
    // The clip goes to the object already speaking; the sequence's current object is not
    // consulted.
    const char* pFile = m_pSequence->GetCurrentFile();
    if (pFile != nullptr && KGetLegacyGameLayer().m_pfnStartSpeech != nullptr)
        KGetLegacyGameLayer().m_pfnStartSpeech(m_pSpeechObject, pFile);
    m_uFlags = std::uint8_t((m_uFlags | FlagSpeaking) & ~FlagPaused);
}

void CKSpeechManager::KeepStream()
{
    // NoId (255) lies past the slot range, so this test also covers a speech without a stream.
    if (!m_pStreamPlayer || m_uStreamSlot >= std::uint32_t(CSStreamPlayer::SlotCount))
        return;
    CSStreamSlot& rSlot = m_pStreamPlayer->GetSlot(int(m_uStreamSlot));
    if (rSlot.m_uFlags & CSStreamSlot::FlagInUse)
        rSlot.m_uFlags &= ~CSStreamSlot::FlagMarkerB;
}

bool CKSpeechManager::IsMusicBusy() const
{
    return m_pStreamPlayer && m_pStreamPlayer->IsAnySlotBusy();
}

bool CKSpeechManager::IsVoicePlaying() const
{
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    return m_pSpeechObject != nullptr && rLayer.m_pfnIsSpeechPlaying != nullptr
           && rLayer.m_pfnIsSpeechPlaying(m_pSpeechObject);
}
