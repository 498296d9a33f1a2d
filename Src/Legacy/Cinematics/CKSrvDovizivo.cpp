#include "Legacy/Cinematics/CKSrvDovizivo.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CKSpeechManager.h"
#include "Legacy/Services/Sound/CSStreamPlayer.h"
#include "Legacy/Services/Sound/CKZadude.h"

#include <utility>

namespace
{
const CKTClassRegistration<CKSrvDovizivo> s_oServiceSequenceRegistration(1, CKSrvDovizivo::ClassId);
} // namespace

CKSrvDovizivo* KGetSequenceService()
{
    return KFindInPages<CKSrvDovizivo>(&CKYellowPages::GetSequenceService);
}

CKSrvDovizivo::CKSrvDovizivo()
{
    m_uPriority = 180;
    KFileInPages(&CKYellowPages::SetSequenceService, this);
}

CKSrvDovizivo::~CKSrvDovizivo()
{
    KWithdrawFromPages(&CKYellowPages::GetSequenceService, &CKYellowPages::SetSequenceService, this);
}

int CKSrvDovizivo::Init()
{
    KFileInPages(&CKYellowPages::SetSequenceService, this);
    return 1;
}

void CKSrvDovizivo::Shutdown()
{
    KWithdrawFromPages(&CKYellowPages::GetSequenceService, &CKYellowPages::SetSequenceService, this);
}

void CKSrvDovizivo::Clear()
{
    m_vSequences.clear();
    m_iCurrent = -1;
}

int CKSrvDovizivo::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    KRegisterForSave(this);
    for (CKZadude* pSequence : m_vSequences)
        if (pSequence)
            pSequence->DeclareSave(a_iKind);
    return 1;
}

int CKSrvDovizivo::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevelLoc)
    {
        for (CKZadude* pSequence : m_vSequences)
            if (pSequence && !pSequence->Load(a_pFile, a_iKind))
                return 0;
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    std::uint32_t uCount = 0;
    if (!KReadValue(a_pFile, uCount) || !KRecordHolds(a_pFile, std::int64_t(uCount) * 4))
        return 0;
    std::vector<CKZadude*> vSequences;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        CKZadude* pSequence = nullptr;
        if (!KReadKindRef(a_pFile, pSequence, CKZadude::ClassWord))
            return 0;
        vSequences.push_back(pSequence);
    }
    m_vSequences = std::move(vSequences);
    return 1;
}

int CKSrvDovizivo::OnMessage(int a_iMessage, void* a_pParameter)
{
    if (a_iMessage == MessagePlay)
    {
        if (a_pParameter)
            Play(*static_cast<const std::int32_t*>(a_pParameter));
        return 0;
    }
    if (a_iMessage == MessageStop)
    {
        StopCurrent();
        return 0;
    }
    return 1;
}

void CKSrvDovizivo::Stop()
{
    if (CKZadude* pSequence = GetCurrent())
        pSequence->Stop();
}

void CKSrvDovizivo::Update(IKTime* a_pTime)
{
    if (CKZadude* pSequence = GetCurrent(); pSequence && pSequence->Update(a_pTime, m_pSkipControl) == 1)
        StopCurrent();
}

void CKSrvDovizivo::RestartVoicePaused()
{
    CKZadude* pSequence = GetCurrent();
    CKSpeechManager* pSpeech = pSequence ? pSequence->m_pSpeechManager : nullptr;
    if (!pSpeech)
        return;
    pSpeech->StopVoice();
    pSpeech->StartVoice(pSequence);
    pSequence->m_u32VoiceGroupLines = 0;
    pSpeech->KeepStream();
    // The voice is heard through its own event here: it is paused as the
    // speech manager pauses it, and the music stream the speech manager
    // holds (if any) through the sound manager.
    pSpeech->PauseSpeech();
    if (auto* pSound = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
        pSound && pSpeech->m_uStreamSlot < std::uint32_t(CSStreamPlayer::SlotCount))
        pSound->PauseStream(int(pSpeech->m_uStreamSlot));
}

bool CKSrvDovizivo::IsCurrentOver() const
{
    const CKZadude* pSequence = GetCurrent();
    return !pSequence || pSequence->m_i32CurrentLine == -1;
}

void CKSrvDovizivo::ShiftTexts(int a_iKind, std::int32_t a_iNumber)
{
    for (CKZadude* pSequence : m_vSequences)
        if (pSequence)
            pSequence->ShiftTexts(a_iKind, a_iNumber);
}

void CKSrvDovizivo::BindSkipControl(int a_iControl)
{
    m_pSkipControl = nullptr;
    CKInput* pInput = KFindInPages<CKInput>(&CKYellowPages::GetInputModule);
    const CKInputDico* pCell = pInput ? pInput->GetCell(pInput->FindActionByName(SkipActionName), 0) : nullptr;
    if (pCell)
        m_pSkipControl = pInput->GetResultState(pCell->ActionAt(a_iControl & 0xFF));
}

bool CKSrvDovizivo::Add(CKZadude* a_pSequence)
{
    m_vSequences.push_back(a_pSequence);
    return true;
}

bool CKSrvDovizivo::Play(std::int32_t a_iNumber)
{
    CKZadude* pSequence = GetSequence(a_iNumber);
    if (!pSequence)
        return false;
    m_iCurrent = a_iNumber;
    return pSequence->Start();
}

bool CKSrvDovizivo::StopCurrent()
{
    CKZadude* pSequence = GetCurrent();
    if (!pSequence)
        return false;
    m_iCurrent = -1;
    return pSequence->Stop();
}

bool CKSrvDovizivo::PlayPrevious()
{
    return m_iCurrent > 0 && Play(m_iCurrent - 1);
}

bool CKSrvDovizivo::PlayNext()
{
    return Play(m_iCurrent + 1);
}

void CKSrvDovizivo::SetSequences(std::vector<CKZadude*> a_vSequences)
{
    m_vSequences = std::move(a_vSequences);
    m_iCurrent = -1;
}

CKZadude* CKSrvDovizivo::GetSequence(int a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < int(m_vSequences.size()) ? m_vSequences[std::size_t(a_iIndex)] : nullptr;
}

IKNode2d* CKSrvDovizivo::GetCurrentTextNode() const
{
    const CKZadude* pSequence = GetCurrent();
    const CManager2d* pManager = KGetManager2d();
    const CScene2d* pList = pManager ? pManager->GetMainScene() : nullptr;
    if (!pSequence || !pList || pSequence->m_i32CurrentLine < 0)
        return nullptr;
    return pList->GetNode2dAt(std::uint32_t(pSequence->m_i32CurrentLine));
}

void CKSrvDovizivo::ResetSequences(int a_iControl)
{
    BindSkipControl(a_iControl);
    StopCurrent();
}
