#include "Legacy/Services/Sound/CKZadude.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CKSpeechManager.h"

namespace
{
const CKTClassRegistration<CKZadude> s_oCKZadudeRegistration(12, CKZadude::ClassId);

float ZadudeGameTime(IKTime* a_pTime)
{
    // The cast gives null for a null argument as well as for another kind of time, so both cases
    // read as time 0.
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetTotal() : 0.0f;
}

float ZadudeFrameStep(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}
} // namespace

CKZadude::~CKZadude() = default;

// The pointers are dropped, not deleted: the sequence does not own what they refer to. The
// playback counters stay as they are, since Start resets them.
void CKZadude::Clear()
{
    m_pInterface = nullptr;
    m_pVoiceSource = nullptr;
    m_pSpeechManager = nullptr;
    m_pVoiceList = nullptr;
    m_vTexts.clear();
    m_vDurations.clear();
    m_vRemaining.clear();
    m_vClipNames.clear();
    m_vVoices.clear();
    m_i32CurrentLine = -1;
    m_i32BoxIndex = -1;
}

int CKZadude::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (m_pVoiceList)
        m_pVoiceList->DeclareSave(a_iKind);
    return 1;
}

int CKZadude::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevelLoc)
    {
        std::uint8_t uCount = 0;
        if (!KReadValue(a_pFile, m_u32VoiceWord) || !KReadValue(a_pFile, uCount)
            || !KReadValue(a_pFile, m_u8VoiceGroupLength))
            return 0;
        if (uCount == 0)
            return 1;
        // Read into a local vector first, so a short read leaves the previous table in place. The
        // count is one byte, so the table covers at most 255 lines.
        std::vector<float> vVoices(uCount);
        if (a_pFile->ReadValues(vVoices.data(), 4, uCount) != 4 * int(uCount))
            return 0;
        m_vVoices = std::move(vVoices);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    std::uint32_t uLines = 0;
    // The size check comes before the loops so that a corrupt count cannot make the arrays grow
    // without end. Three lines, for example, need 3 * 14 + 9 = 51 bytes; the product is taken in
    // 64 bits, where no 32-bit count overflows it.
    if (!KRecordHolds(a_pFile, 12) || !KReadObjectRef(a_pFile, m_pInterface)
        || !KReadKindRef(a_pFile, m_pVoiceSource, CKSoundManager::ClassWord) || !KReadValue(a_pFile, uLines)
        // Each line takes 12 bytes and its name length; then the voice list,
        // the box index and the skippable byte.
        || !KRecordHolds(a_pFile, std::int64_t(uLines) * 14 + 9))
        return 0;
    for (std::uint32_t i = 0; i < uLines; ++i)
    {
        std::int32_t iText = -1;
        float fDuration = 0.0f, fRemaining = 0.0f;
        if (!KReadValue(a_pFile, iText) || !KReadValue(a_pFile, fDuration) || !KReadValue(a_pFile, fRemaining))
            return 0;
        m_vTexts.push_back(iText);
        m_vDurations.push_back(fDuration);
        m_vRemaining.push_back(fRemaining);
    }
    if (!KReadKindRef(a_pFile, m_pVoiceList, CKSoundDictionaryID::ClassWord))
        return 0;
    for (std::uint32_t i = 0; i < uLines; ++i)
    {
        // A zero or negative length stores an empty name, which keeps m_vClipNames in step with
        // the other arrays.
        std::int16_t iLength = 0;
        if (!KReadValue(a_pFile, iLength) || iLength > MaxNameLength)
            return 0;
        std::string sName;
        if (iLength > 0)
        {
            if (!KRecordHolds(a_pFile, iLength))
                return 0;
            sName.resize(std::size_t(iLength));
            if (a_pFile->ReadValues(sName.data(), 1, iLength) != iLength)
                return 0;
        }
        m_vClipNames.push_back(std::move(sName));
    }
    if (!KReadValue(a_pFile, m_i32BoxIndex) || !KReadValue(a_pFile, m_u8Skippable))
        return 0;
    m_pSpeechManager = m_pVoiceSource ? m_pVoiceSource->m_pSpeech : nullptr;
    // The old voice table belonged to the old lines; until a localised record is read, every line
    // counts as unvoiced.
    m_u32VoiceWord = 0;
    m_u8VoiceGroupLength = 0;
    m_vVoices.clear();
    return 1;
}

void CKZadude::ShiftTexts(int a_iKind, std::int32_t a_iNumber)
{
    // -1 means no text, so kind 1 leaves it alone: with 100, the numbers 5, -1, 7 become 105, -1,
    // 107. The sum is made unsigned because it then wraps, where signed overflow would be
    // undefined.
    for (std::int32_t& rText : m_vTexts)
        if (a_iKind == 0 && rText == a_iNumber)
            rText = -1;
        else if (a_iKind == 1 && rText != -1)
            rText = std::int32_t(std::uint32_t(rText) + std::uint32_t(a_iNumber));
}

bool CKZadude::SetText(std::int32_t a_iLine, std::int32_t a_iNumber)
{
    if (a_iLine < 0 || std::uint32_t(a_iLine) >= GetLineCount())
        return false;
    m_vTexts[std::size_t(a_iLine)] = a_iNumber;
    return true;
}

bool CKZadude::ClearText(std::int32_t a_iLine)
{
    return SetText(a_iLine, -1);
}

bool CKZadude::SetDuration(std::int32_t a_iLine, float a_fSeconds)
{
    if (a_iLine < 0 || std::uint32_t(a_iLine) >= GetLineCount())
        return false;
    // Changes the stored duration only. A countdown already running in m_vRemaining goes on from
    // its old value until the line is entered again.
    m_vDurations[std::size_t(a_iLine)] = a_fSeconds;
    return true;
}

IKNode2d* CKZadude::GetBox() const
{
    const auto* pList = dynamic_cast<const CScene2d*>(m_pInterface);
    return pList && m_i32BoxIndex >= 0 ? pList->GetNode2dAt(std::uint32_t(m_i32BoxIndex)) : nullptr;
}

bool CKZadude::IsVoiced(std::int32_t a_iLine) const
{
    // The table may be shorter than the line list; lines past its end are unvoiced.
    return a_iLine >= 0 && std::size_t(a_iLine) < m_vVoices.size() && m_vVoices[std::size_t(a_iLine)] != 0.0f;
}

const char* CKZadude::GetCurrentFile() const
{
    // The pointer refers to the stored string and lasts only until the names change. A line stored
    // without a name gives an empty string, not null.
    return m_i32CurrentLine >= 0 && std::size_t(m_i32CurrentLine) < m_vClipNames.size()
               ? m_vClipNames[std::size_t(m_i32CurrentLine)].c_str()
               : nullptr;
}

CSSoundObject* CKZadude::GetCurrentObject() const
{
    return m_pVoiceList && m_i32CurrentLine >= 0 ? m_pVoiceList->GetObject(std::uint32_t(m_i32CurrentLine)) : nullptr;
}

// Callers check the line number first; nothing here does. Any negative duration becomes exactly
// -1, the value Update compares with: -5 gives -1, while 2.5 stays 2.5.
void CKZadude::EnterLine(std::int32_t a_iLine)
{
    m_i32CurrentLine = a_iLine;
    const float fDuration = m_vDurations[std::size_t(a_iLine)];
    m_vRemaining[std::size_t(a_iLine)] = fDuration >= 0.0f ? fDuration : -1.0f;
}

void CKZadude::ShowText(bool a_bFirst) const
{
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    if (rLayer.m_pfnShowSubtitle && m_i32CurrentLine >= 0)
        rLayer.m_pfnShowSubtitle(m_vTexts[std::size_t(m_i32CurrentLine)], a_bFirst);
}

bool CKZadude::Start()
{
    m_i32LineFrames = 0;
    m_u8VoiceActive = m_u8WaitingForVoice = 0;
    IKNode2d* pBox = GetBox();
    if (m_i32BoxIndex < 0 || GetLineCount() == 0 || !pBox)
        return false;
    pBox->Show();
    m_fStartTime = 0.0f;
    EnterLine(0);
    if (IsVoiced(0) && m_pSpeechManager)
    {
        m_pSpeechManager->StartVoice(this);
        m_u32VoiceGroupLines = 0;
        m_u8VoiceActive = 1;
    }
    ShowText(true);
    return true;
}

bool CKZadude::NextLine()
{
    m_i32LineFrames = 0;
    IKNode2d* pBox = GetBox();
    if (m_i32BoxIndex < 0 || m_i32CurrentLine < 0 || std::uint32_t(m_i32CurrentLine) + 1 >= GetLineCount() || !pBox)
        return false;
    m_vRemaining[std::size_t(m_i32CurrentLine)] = -1.0f;
    EnterLine(m_i32CurrentLine + 1);
    if (IsVoiced(m_i32CurrentLine) && m_pSpeechManager)
    {
        // A voice still active means the line continues the current group; Update clears the flag
        // when a group is complete, and the next voiced line then opens a new one. An unvoiced
        // line leaves the group as it is.
        if (m_u8VoiceActive)
        {
            m_pSpeechManager->NextVoice();
            ++m_u32VoiceGroupLines;
        }
        else
        {
            m_pSpeechManager->StartVoice(this);
            m_u32VoiceGroupLines = 0;
            m_u8VoiceActive = 1;
        }
    }
    ShowText(false);
    return true;
}

bool CKZadude::PreviousLine()
{
    m_i32LineFrames = 0;
    if (m_i32BoxIndex < 0 || m_i32CurrentLine <= 0 || std::uint32_t(m_i32CurrentLine) >= GetLineCount() || !GetBox())
        return false;
    m_vRemaining[std::size_t(m_i32CurrentLine)] = -1.0f;
    EnterLine(m_i32CurrentLine - 1);
    ShowText(false);
    return true;
}

bool CKZadude::GotoLine(std::int32_t a_iLine)
{
    if (m_i32BoxIndex < 0 || a_iLine < 0 || std::uint32_t(a_iLine) >= GetLineCount() || !GetBox())
        return false;
    // Only the line and its text change: the box is not shown here and the speech manager is not
    // told.
    EnterLine(a_iLine);
    ShowText(false);
    return true;
}

bool CKZadude::Stop()
{
    m_i32LineFrames = 0;
    if (m_i32BoxIndex < 0)
        return false;
    // Done before the box is looked up, so the voice ends even when there is no box to hide.
    if (m_i32CurrentLine >= 0 && m_u8VoiceActive && m_pSpeechManager)
        m_pSpeechManager->StopVoice();
    IKNode2d* pBox = GetBox();
    if (!pBox)
        return false;
    pBox->Hide();
    const KLegacyGameLayer& rLayer = KGetLegacyGameLayer();
    if (rLayer.m_pfnHideSubtitles)
        rLayer.m_pfnHideSubtitles();
    if (m_i32CurrentLine >= 0 && std::uint32_t(m_i32CurrentLine) < GetLineCount())
        m_vRemaining[std::size_t(m_i32CurrentLine)] = -1.0f;
    m_i32CurrentLine = -1;
    return true;
}

// A return of 1 leaves the box and the subtitle on screen; Stop takes them down.
int CKZadude::Update(IKTime* a_pTime, const std::uint8_t* a_pSkipControl)
{
    if (m_i32CurrentLine < 0 || std::uint32_t(m_i32CurrentLine) >= GetLineCount())
        return 1;
    const bool bPressed = a_pSkipControl && *a_pSkipControl;
    if (m_i32LineFrames < 0)
        m_i32LineFrames = 0;
    // A press counts from the line's third update on.
    const bool bSkip = bPressed && m_i32LineFrames > 1;
    // Counted after the test above, so the first three updates of a line see 0, 1 and 2, and only
    // the third passes. The count halts at the largest int instead of overflowing.
    if (m_i32LineFrames < 0x7FFFFFFF)
        ++m_i32LineFrames;
    const std::size_t uLine = std::size_t(m_i32CurrentLine);
    float& rRemaining = m_vRemaining[uLine];
    bool bAdvance = false;
    // A waiting line advances on a press whatever m_u8Skippable says; that byte governs timed
    // lines only.
    if (rRemaining == -1.0f)
    {
        if (!bSkip)
            return 0;
        bAdvance = true;
    }
    else if (bSkip && m_u8Skippable == 1 && !(m_pSpeechManager && m_pSpeechManager->IsMusicBusy()))
        bAdvance = true;
    else if (m_u8VoiceActive && IsVoiced(m_i32CurrentLine))
    {
        // The countdown stands still while the voice plays, so the duration acts as a pause after
        // it: a 3 second voice with a duration of 0.5 holds the line for about 3.5 seconds.
        if (m_pSpeechManager && m_pSpeechManager->IsVoicePlaying())
        {
            m_u8WaitingForVoice = 1;
            return 0;
        }
        if (!(rRemaining > 0.0f))
            bAdvance = true;
        else
        {
            rRemaining -= ZadudeFrameStep(a_pTime);
            return 0;
        }
    }
    else
    {
        if (!(rRemaining > 0.0f))
            bAdvance = true;
        else
        {
            // The duration can be negative here when SetDuration changed it during the line;
            // without an active voice the countdown then stops and the line stays until it is
            // skipped.
            if (m_u8VoiceActive || m_vDurations[uLine] >= 0.0f)
                rRemaining -= ZadudeFrameStep(a_pTime);
            return 0;
        }
    }
    (void)bAdvance;
    if (m_u8VoiceActive && m_pSpeechManager)
    {
        m_pSpeechManager->PauseSpeech();
        m_u8WaitingForVoice = 0;
    }
    // The last line stays current and the voice stays marked active, which lets a following Stop
    // end both.
    if (std::uint32_t(m_i32CurrentLine) + 1 >= GetLineCount())
        return 1;
    if (IsVoiced(m_i32CurrentLine) && m_pSpeechManager)
    {
        // With a group length of 3, the count is 0, 1, 2 over three voiced lines: the first two
        // keep the stream (1 < 3, 2 < 3), the third stops it (3 < 3 fails). This must run before
        // NextLine, which changes the current line and the count.
        if (m_u32VoiceGroupLines + 1 < m_u8VoiceGroupLength)
            m_pSpeechManager->KeepStream();
        else
        {
            m_pSpeechManager->StopVoice();
            m_u8VoiceActive = 0;
        }
    }
    m_fStartTime = ZadudeGameTime(a_pTime);
    NextLine();
    return 0;
}
