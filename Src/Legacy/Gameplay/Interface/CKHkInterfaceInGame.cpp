/*
 * Runs the display shown over a level: it loads and saves the nodes and tuning, lays them out on
 * entry, shows and hides them around pauses and cinematics, and passes each frame to the element
 * updates. Its shared state is two packed words, the live element states in m_u32ScreenFlags and
 * the copies in m_u32SavedStates. HideForPause and HideForCinematic leave the live states alone,
 * and ShowAfter decides from them what to show again. When Enter runs during a pause it first
 * refills the live states from the copies. Two game manager flags guard the hide and show pairs
 * and also choose which updates UpdateScreen runs.
 */
#include "Legacy/Gameplay/Interface/CKHkInterfaceInGame.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/KInGameDisplayNodes.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <string>

namespace
{
// Nothing refers to this object by name; its construction during static initialisation is what
// enters the class under the pair 2 and 132.
const CKTClassRegistration<CKHkInterfaceInGame> s_oInGameRegistration(2, CKHkInterfaceInGame::ClassId);

using InGame = CKHkInterfaceInGame;

// The element fields: shift and width in the screen flags, shift in the
// saved states (the shake is not saved).
struct SInGameField
{
    // Lowest bit of the field in m_u32ScreenFlags.
    int m_iShift;
    int m_iWidth;
    // Lowest bit of the field in m_u32SavedStates, with the same width as the live one; -1 marks
    // an element that has no saved copy.
    int m_iSavedShift;
};
// Indexed by EElement, so the rows must stay in that enum's order. The live fields fill bits 4 to
// 28 without overlap and leave the remaining bits of the word alone. The power row is three bits
// wide because PowerMode is 4, which two bits cannot hold. Each saved shift is the sum of the
// widths before it: energy sits at 2+2+2+2+3 = 11.
constexpr SInGameField s_aInGameFields[InGame::ElementCount] = {
    {4, 2, 0},   {6, 2, 2},   {8, 2, 4},   {10, 2, 6},  {12, 3, 8},  {15, 2, 11},
    {17, 2, 13}, {19, 2, 15}, {21, 2, 17}, {23, 2, 19}, {25, 2, 21}, {27, 2, -1},
};
// The last saved field starts at bit 21 and is two bits wide, so the copies use bits 0 to 22. A
// new saved element must widen this mask, or Prepare would leave its bits uncleared.
constexpr std::uint32_t InGameSavedMask = (1u << 23) - 1u;

// Axis for the turns of the power frame, its effect and the gauges.
const GfxVector3 s_vInGameAxisY{0.0f, 1.0f, 0.0f};

// N is deduced from the array, so the number of references read follows the member's declared
// size. T must be a complete type here because its ClassWord is passed along with the run.
template<class T, std::size_t N>
bool InGameReadRun(IKFile* a_pFile, T* (&a_rFields)[N])
{
    return KReadRefRun(a_pFile, a_rFields, int(N), T::ClassWord);
}

// Counterpart of KReadValues in Load: element size and count both come from the array type, so
// resizing a tuning block changes the record layout on both sides at once.
template<class T, std::size_t N>
void InGameWriteValues(IKFile* a_pFile, const T (&a_rValues)[N])
{
    a_pFile->WriteValues(a_rValues, int(sizeof(T)), int(N));
}
} // namespace

// ------------------------------------------------------------ approaches

bool CKHkInterfaceInGame::SApproach::Step(float a_fDt)
{
    // The exact float comparison works because the last step assigns the target itself instead of
    // adding up to it. The speed has to be positive: with zero the value never arrives, and a
    // negative one moves it away.
    if (m_fCurrent != m_fTarget)
    {
        // With current 0, target 1, speed 4 and a_fDt 0.1 the step is 0.4, so the value goes 0.4,
        // 0.8 and then 1, since 1.2 would pass the target. Only that third call returns true.
        const float fStep = m_fSpeed * a_fDt;
        if (m_fCurrent < m_fTarget)
            m_fCurrent = m_fCurrent + fStep >= m_fTarget ? m_fTarget : m_fCurrent + fStep;
        else
            m_fCurrent = m_fCurrent - fStep <= m_fTarget ? m_fTarget : m_fCurrent - fStep;
    }
    return m_fCurrent == m_fTarget;
}

void CKHkInterfaceInGame::SWobble::Step(float a_fSpeed, float a_fDt, float a_fLow, float a_fHigh)
{
    // Overshoot is dropped, not reflected. With bounds -20 and 20, speed 35, a_fDt 0.1 and a
    // rising phase of 18, the sum 21.5 becomes 20 and the direction flips; the next call gives
    // 16.5.
    m_fPhase += a_fSpeed * a_fDt * m_fDirection;
    if (m_fPhase >= a_fHigh)
    {
        m_fPhase = a_fHigh;
        m_fDirection = -1.0f;
    }
    else if (m_fPhase <= a_fLow)
    {
        m_fPhase = a_fLow;
        m_fDirection = 1.0f;
    }
}

// ---------------------------------------------------------------- fields

std::uint32_t CKHkInterfaceInGame::GetState(EElement a_eElement) const
{
    // The index is not checked, so ElementCount must not be passed. For the power element, flags
    // of 0x4000 shifted right by 12 and masked with 7 give 4, which is PowerMode.
    const SInGameField& r = s_aInGameFields[a_eElement];
    return (m_u32ScreenFlags >> r.m_iShift) & ((1u << r.m_iWidth) - 1u);
}

void CKHkInterfaceInGame::SetState(EElement a_eElement, std::uint32_t a_uState)
{
    // Only this element's bits change. A state too large for its field loses its high bits: 5
    // stored in a two-bit field reads back as 1, and 4 reads back as 0.
    const SInGameField& r = s_aInGameFields[a_eElement];
    const std::uint32_t uMask = ((1u << r.m_iWidth) - 1u) << r.m_iShift;
    m_u32ScreenFlags = (m_u32ScreenFlags & ~uMask) | ((a_uState << r.m_iShift) & uMask);
}

std::uint32_t CKHkInterfaceInGame::GetSaved(EElement a_eElement) const
{
    // An element without a saved copy reads as 0, the same answer as a saved hidden state.
    const SInGameField& r = s_aInGameFields[a_eElement];
    return r.m_iSavedShift < 0 ? 0u : (m_u32SavedStates >> r.m_iSavedShift) & ((1u << r.m_iWidth) - 1u);
}

void CKHkInterfaceInGame::SetSaved(EElement a_eElement, std::uint32_t a_uState)
{
    // Storing a state for an element without a saved copy is silently ignored, which also avoids
    // shifting by -1.
    const SInGameField& r = s_aInGameFields[a_eElement];
    if (r.m_iSavedShift < 0)
        return;
    const std::uint32_t uMask = ((1u << r.m_iWidth) - 1u) << r.m_iSavedShift;
    m_u32SavedStates = (m_u32SavedStates & ~uMask) | ((a_uState << r.m_iSavedShift) & uMask);
}

// --------------------------------------------------------------- records

int CKHkInterfaceInGame::DeclareSave(int a_iKind)
{
    // For these kinds even the base class is skipped, yet the result is still success.
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    CKHkInterfaceBase::DeclareSave(a_iKind);
    // Only texts, boxes, gauge animations and the sound list are passed on from here; the icons,
    // gauges and effect nodes are not declared by this method.
    for (CText2d* pText : m_apTexts)
        if (pText)
            pText->DeclareSave(a_iKind);
    for (IKNode2d* pBox : m_apBoxes)
        if (pBox)
            pBox->DeclareSave(a_iKind);
    for (CAnimationDictionary* pAnimations : {m_pPowerGaugeAnim, m_pPowerGauge2Anim})
        if (pAnimations)
            pAnimations->DeclareSave(a_iKind);
    if (m_pScreenSounds)
        m_pScreenSounds->DeclareSave(a_iKind);
    return 1;
}

int CKHkInterfaceInGame::Save(IKFile* a_pFile, int a_iKind)
{
    // The base part is written for every kind, while this class adds its own fields to the level
    // record alone.
    CKHkInterfaceBase::Save(a_pFile, a_iKind);
    if (a_iKind != KSaveLevel)
        return 1;
    // From here on the order of the writes is the record format. Load reads the same sequence with
    // no field tags, so adding, removing or moving a line has to be matched there.
    KWriteRefRun(a_pFile, m_apLifeIcons, LifeIconCount);
    WriteRef(a_pFile, m_pLifeLossFx);
    for (CSGLeaf* pNode : {m_pMoneyIcon, m_pEnergyBar, m_pLevelItemIcon, m_pSpinner})
        WriteRef(a_pFile, pNode);
    WriteRef(a_pFile, m_pSpinnerFx);
    WriteRef(a_pFile, m_pPowerFrame);
    WriteRef(a_pFile, m_pPowerFrameFx);
    KWriteRefRun(a_pFile, m_apSelectIcons, SelectIconCount);
    WriteRef(a_pFile, m_pSelectHalo);
    WriteRef(a_pFile, m_pSelectFx);
    WriteRef(a_pFile, m_pHeroPowerPanel);
    KWriteRefRun(a_pFile, m_apHeroPowerFx, HeroPowerCount);
    KWriteRefRun(a_pFile, m_apTexts, TextCount);
    WriteRef(a_pFile, m_pScreenSounds);
    InGameWriteValues(a_pFile, m_ai32TextVars);
    InGameWriteValues(a_pFile, m_ai32HintValues);
    WriteRaw(a_pFile, m_u32KeptWordA);
    InGameWriteValues(a_pFile, m_afGeneral);
    InGameWriteValues(a_pFile, m_afHealth);
    InGameWriteValues(a_pFile, m_afEnergy);
    InGameWriteValues(a_pFile, m_afPower);
    WriteRaw(a_pFile, m_u8PowerShakeCount);
    InGameWriteValues(a_pFile, m_afSpinner);
    InGameWriteValues(a_pFile, m_afCounters);
    InGameWriteValues(a_pFile, m_afHint);
    InGameWriteValues(a_pFile, m_afSelect);
    InGameWriteValues(a_pFile, m_afHeroPowers);
    InGameWriteValues(a_pFile, m_afLevelItem);
    WriteRef(a_pFile, m_pPowerGauge);
    WriteRef(a_pFile, m_pPowerGaugeAnim);
    WriteRef(a_pFile, m_pPowerGauge2);
    WriteRef(a_pFile, m_pPowerGauge2Anim);
    KWriteRefRun(a_pFile, m_apBoxes, TextCount);
    WriteRef(a_pFile, m_pCollectIcon);
    WriteRef(a_pFile, m_pTimerIcon);
    for (float f : {m_fCollectWobbleAmplitude, m_fCollectWobbleSpeed})
        WriteRaw(a_pFile, f);
    WriteRaw(a_pFile, m_u32KeptWordB);
    for (float f : {m_fCollectBoxX, m_fTimerBoxX})
        WriteRaw(a_pFile, f);
    return 1;
}

int CKHkInterfaceInGame::Load(IKFile* a_pFile, int a_iKind)
{
    const int iBase = CKHkInterfaceBase::Load(a_pFile, a_iKind);
    // Set before the base result is tested, so the screen id is valid even when loading fails or
    // when the kind carries no fields of this class.
    m_u8ScreenId = ScreenInGame;
    if (!iBase)
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // The && operators evaluate left to right and stop at the first failure, which keeps the reads
    // in file order. After a failed read, nothing further is taken from the file and the later
    // members keep their previous values.
    const bool bNodes = InGameReadRun(a_pFile, m_apLifeIcons) && ReadRef(a_pFile, m_pLifeLossFx)
                        && ReadRef(a_pFile, m_pMoneyIcon) && ReadRef(a_pFile, m_pEnergyBar)
                        && ReadRef(a_pFile, m_pLevelItemIcon) && ReadRef(a_pFile, m_pSpinner)
                        && ReadRef(a_pFile, m_pSpinnerFx) && ReadRef(a_pFile, m_pPowerFrame)
                        && ReadRef(a_pFile, m_pPowerFrameFx) && InGameReadRun(a_pFile, m_apSelectIcons)
                        && ReadRef(a_pFile, m_pSelectHalo) && ReadRef(a_pFile, m_pSelectFx)
                        && ReadRef(a_pFile, m_pHeroPowerPanel) && InGameReadRun(a_pFile, m_apHeroPowerFx)
                        && InGameReadRun(a_pFile, m_apTexts) && ReadRef(a_pFile, m_pScreenSounds);
    // Starting with bNodes carries an earlier failure forward, so no tuning is read from a
    // misplaced file position.
    const bool bTuning = bNodes && KReadValues(a_pFile, m_ai32TextVars) && KReadValues(a_pFile, m_ai32HintValues)
                         && ReadRaw(a_pFile, m_u32KeptWordA) && KReadValues(a_pFile, m_afGeneral)
                         && KReadValues(a_pFile, m_afHealth) && KReadValues(a_pFile, m_afEnergy)
                         && KReadValues(a_pFile, m_afPower) && ReadRaw(a_pFile, m_u8PowerShakeCount)
                         && KReadValues(a_pFile, m_afSpinner) && KReadValues(a_pFile, m_afCounters)
                         && KReadValues(a_pFile, m_afHint) && KReadValues(a_pFile, m_afSelect)
                         && KReadValues(a_pFile, m_afHeroPowers) && KReadValues(a_pFile, m_afLevelItem);
    // The gauges, boxes and remaining icons come after the tuning in the record, although they are
    // references like the first group. The method returns 1 only if every read succeeded.
    return bTuning && ReadRef(a_pFile, m_pPowerGauge) && ReadRef(a_pFile, m_pPowerGaugeAnim)
                   && ReadRef(a_pFile, m_pPowerGauge2) && ReadRef(a_pFile, m_pPowerGauge2Anim)
                   && InGameReadRun(a_pFile, m_apBoxes) && ReadRef(a_pFile, m_pCollectIcon)
                   && ReadRef(a_pFile, m_pTimerIcon) && ReadRaw(a_pFile, m_fCollectWobbleAmplitude)
                   && ReadRaw(a_pFile, m_fCollectWobbleSpeed) && ReadRaw(a_pFile, m_u32KeptWordB)
                   && ReadRaw(a_pFile, m_fCollectBoxX) && ReadRaw(a_pFile, m_fTimerBoxX)
               ? 1
               : 0;
}

int CKHkInterfaceInGame::Prepare(int a_iKind)
{
    (void)a_iKind;
    // The flag is or-ed in, so the other flags of each effect node are kept. Missing effects are
    // skipped.
    INodeFx* const apEffects[] = {m_pSpinnerFx, m_pPowerFrameFx, m_pSelectFx, m_pLifeLossFx};
    for (INodeFx* pFx : apEffects)
        if (pFx)
            pFx->m_uFlags |= EffectNodeFlag;
    for (INodeFx* pFx : m_apHeroPowerFx)
        if (pFx)
            pFx->m_uFlags |= EffectNodeFlag;
    // This position holds only until a fresh Enter, where PlaceAll moves the spinner effect to
    // 0.065, 0.53.
    KDisplayPlace(m_pSpinnerFx, 0.1f, 0.43f, 0.0f);
    const float fFrame = m_afGeneral[GenPowerFrameScale];
    KDisplayScale(m_pPowerFrameFx, fFrame, fFrame, fFrame);
    KDisplayTurn(m_pPowerFrameFx, -145.0f, s_vInGameAxisY);
    // Enter copies these fields into the live states when it returns from a pause, so leftovers
    // would bring back elements that were never hidden. The bits above the saved fields are
    // preserved.
    m_u32SavedStates &= ~InGameSavedMask;
    m_oCollectWobble.Reset();
    // Both values are also in the level record; running after Load, these assignments replace what
    // was read.
    m_fCollectWobbleSpeed = 35.0f;
    m_fCollectWobbleAmplitude = 20.0f;
    return 1;
}

// ------------------------------------------------------------ the values

CKTorvikPlayer* CKHkInterfaceInGame::Player() const
{
    // Null means either no manager or no current player, and callers have to test for it.
    const CKTorvikGameManager* pManager = GetGameManager();
    return pManager ? pManager->GetCurrentPlayer() : nullptr;
}

bool CKHkInterfaceInGame::LevelItemValues(std::int32_t* a_piCount, std::int32_t* a_piTotal) const
{
    // Only the six chapters have an item count (one byte per level) and a
    // total variable (words 7 to 12): the front end (0), the map (7) and the
    // end (8) have none.
    const CKTorvikGameManager* pManager = GetGameManager();
    // Without a manager the level counts as 0 and fails the range test below. Both outputs are
    // written only on success, so callers must not rely on them after false. Level 3, for example,
    // takes its count from m_au8ChapterLaurels[2] and its total from the variable named in word 7
    // + 3 - 1 = 9.
    const CKTorvikPlayer* pPlayer = Player();
    const int iLevel = pManager ? pManager->GetLevelNumber() : 0;
    if (!pPlayer || iLevel < 1 || iLevel > LevelWithItems)
        return false;
    *a_piCount = pPlayer->m_au8ChapterLaurels[iLevel - 1];
    *a_piTotal = KGetInterfaceVariable(std::uint32_t(m_ai32TextVars[VarFirstLevelTotal + iLevel - 1]));
    return true;
}

void CKHkInterfaceInGame::SetVariable(EVariable a_eVariable, std::int32_t a_iValue) const
{
    // The table holds the variable's number, not its value: a_eVariable picks the word, and that
    // word names the variable to set.
    KSetInterfaceVariable(std::uint32_t(m_ai32TextVars[a_eVariable]), a_iValue);
}

bool CKHkInterfaceInGame::GetHintValue(std::int32_t* a_piValue) const
{
    // The table holds hint indexes 0 to 12; 14 is none, and 13 and 15 name
    // nothing the table holds either.
    const CKTorvikGameManager* pManager = GetGameManager();
    // Without a manager the index becomes NoHint, 14, which the range test rejects along with 13
    // and 15. In that case the output is left untouched.
    const int iHint = pManager ? pManager->GetHintIndex() : NoHint;
    if (iHint < 0 || iHint >= HintValueCount)
        return false;
    *a_piValue = m_ai32HintValues[iHint];
    return true;
}

// ---------------------------------------------------------------- sounds

void CKHkInterfaceInGame::PlayScreenSound(int a_iSound, bool a_bLoop)
{
    // A missing sound list, sound or sound manager ends the call quietly. A sound that is already
    // playing is not restarted, so repeated calls for the same sound are harmless.
    CSSoundObject* pSound = m_pScreenSounds ? m_pScreenSounds->GetObject(std::uint32_t(a_iSound)) : nullptr;
    auto* pManager = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
    if (!pSound || !pManager || pManager->UpdateSoundObject(pSound))
        return;
    const CKTorvikGameManager* pGame = GetGameManager();
    if (IKGrpLeader* pHeroes = pGame ? pGame->GetHeroesGroup() : nullptr)
    {
        // The position is copied once, when the sound starts, and this method does not follow the
        // leader afterwards. Without a heroes group the sound object keeps the position and the
        // attached flag it already had.
        const KV3d& rAt = pHeroes->GetLeaderPosition();
        pSound->m_afPosition[0] = rAt.x;
        pSound->m_afPosition[1] = rAt.y;
        pSound->m_afPosition[2] = rAt.z;
        pSound->m_uFlags &= ~CSSoundObject::FlagAttached;
    }
    // Recorded after the early returns, so the call record lists sounds that are really being
    // started and not every request.
    if (KIsCallRecording())
        KRecordCall("Display.Sound(" + std::to_string(a_iSound) + ")");
    pManager->PlaySound(pSound, a_bLoop, 0.0f, false, 1.0f);
}

void CKHkInterfaceInGame::StopScreenSound()
{
    // Object 0 is SoundLowEnergy, which is why HideForPause calls this while hiding the energy
    // bar.
    CSSoundObject* pSound = m_pScreenSounds ? m_pScreenSounds->GetObject(0) : nullptr;
    auto* pManager = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
    if (pSound && pManager && pManager->IsSoundObjectPlaying(pSound))
        pManager->StopSound(pSound);
}

// ------------------------------------------------------------- the parts

void CKHkInterfaceInGame::ShowTextAndBox(EText a_eText, bool a_bShown)
{
    // One index serves both arrays. Index 6 therefore pairs the message text with the hero powers
    // box, two parts that are otherwise unrelated.
    KDisplayShow2d(m_apTexts[a_eText], a_bShown);
    KDisplayShow2d(m_apBoxes[a_eText], a_bShown);
}

void CKHkInterfaceInGame::HideLifeIcons()
{
    for (CSGLeaf* pIcon : m_apLifeIcons)
        KDisplayShow(pIcon, false);
}

void CKHkInterfaceInGame::ShowPowerNodes(bool a_bShown)
{
    KDisplayShow(m_pPowerFrame, a_bShown);
    KDisplayShow(m_pPowerGauge, a_bShown);
    KDisplayShow(m_pPowerGauge2, a_bShown);
}

void CKHkInterfaceInGame::ShowSelectNodes(bool a_bShown, bool a_bAllIcons)
{
    // Showing normally passes false for a_bAllIcons so that just the current icon appears, while
    // hiding passes true to catch any icon left visible. NoSelectIcon is 15, equal to the array
    // size, so it fails the range test and no icon is touched.
    KDisplayShow(m_pSelectHalo, a_bShown);
    ShowTextAndBox(TextSelect, a_bShown);
    if (a_bAllIcons)
        for (CSGLeaf* pIcon : m_apSelectIcons)
            KDisplayShow(pIcon, a_bShown);
    else if (m_i32SelectIcon >= 0 && m_i32SelectIcon < SelectIconCount)
        KDisplayShow(m_apSelectIcons[m_i32SelectIcon], a_bShown);
}

void CKHkInterfaceInGame::ShowHeroPowerNodes(bool a_bShown)
{
    KDisplayShow(m_pHeroPowerPanel, a_bShown);
    KDisplayShow2d(m_apBoxes[BoxPower], a_bShown);
    for (INodeFx* pFx : m_apHeroPowerFx)
        KDisplayShow(pFx, a_bShown);
}

void CKHkInterfaceInGame::HideAll()
{
    // States and nodes are cleared together because ShowAfter trusts the states: a non-zero state
    // left here would make a hidden element reappear after the next pause or cinematic. The saved
    // copies are not changed.
    for (int i = 0; i < ElementCount; ++i)
        SetState(EElement(i), 0);
    HideLifeIcons();
    KDisplayShow(m_pLifeLossFx, false);
    for (CSGLeaf* pNode : {m_pMoneyIcon, m_pEnergyBar, m_pLevelItemIcon, m_pSpinner, m_pCollectIcon, m_pTimerIcon})
        KDisplayShow(pNode, false);
    KDisplayShow(m_pSpinnerFx, false);
    KDisplayShow(m_pPowerFrameFx, false);
    KDisplayShow(m_pSelectFx, false);
    ShowPowerNodes(false);
    ShowSelectNodes(false, true);
    ShowHeroPowerNodes(false);
    // The last index, 6, hides the message text and, once more, the hero powers box.
    for (int i = 0; i < TextCount; ++i)
        ShowTextAndBox(EText(i), false);
    m_u32Pulses &= ~PulseSelectShown;
}

void CKHkInterfaceInGame::PlaceAll()
{
    // Several of these literals repeat the resting coordinates that Enter stores in the tuning
    // words, such as 0.915 and 0.925 for the money row, 0.96 for the hint and 0.879 for the
    // selection. Change both places together, because Leave returns nodes to the stored words. The
    // health icons, the power nodes and the level item text are not placed here.
    KDisplayPlace2d(m_apTexts[TextMoney], 0.88f, 0.915f);
    KDisplayPlace2d(m_apBoxes[TextMoney], 0.96f, 0.915f);
    KDisplayPlace(m_pMoneyIcon, 0.9f, 0.925f);
    KDisplayPlace2d(m_apTexts[TextCollect], m_afCounters[CountCollectTextX], 0.789f);
    KDisplayPlace2d(m_apBoxes[TextCollect], m_fCollectBoxX, 0.789f);
    KDisplayPlace(m_pCollectIcon, 0.9f, 0.789f);
    KDisplayPlace2d(m_apTexts[TextTimer], m_afCounters[CountTimerTextX], 0.635f);
    KDisplayPlace2d(m_apBoxes[TextTimer], m_afCounters[CountTimerTextX], 0.635f);
    KDisplayPlace(m_pTimerIcon, 0.9f, 0.645f);
    KDisplayPlace(m_pSpinner, 0.066f, 0.413f, -0.063f);
    KDisplayPlace(m_pSpinnerFx, 0.065f, 0.53f, 0.0f);
    KDisplayPlace2d(m_apTexts[TextHint], 0.96f, 0.1f);
    KDisplayPlace2d(m_apBoxes[TextHint], 0.96f, 0.1f);
    KDisplayPlace2d(m_apBoxes[TextSelect], 0.879f, 0.4f);
    KDisplayPlace(m_pSelectHalo, 0.879f, 0.5f);
    // All icons share one spot, since a single one is shown at a time.
    for (CSGLeaf* pIcon : m_apSelectIcons)
        KDisplayPlace(pIcon, 0.879f, 0.5f);
    KDisplayPlace2d(m_apTexts[TextSelect], 0.879f, 0.384f);
    KDisplayPlace(m_pSelectFx, 0.879f, 0.5f, 0.0f);
    KDisplayPlace(m_pLevelItemIcon, 0.382f, 0.1f);
    KDisplayPlace(m_pEnergyBar, 0.08f, 0.1f);
    KDisplayPlace(m_pHeroPowerPanel, 0.879f, 0.25f);
    KDisplayPlace2d(m_apBoxes[BoxPower], 0.879f, 0.25f);
    for (INodeFx* pFx : m_apHeroPowerFx)
        KDisplayPlace(pFx, 0.879f, 0.25f);
    SetTextColour(m_apTexts[TextMoney], MoneyTextColour);
}

// ------------------------------------------------------ enter and leave

void CKHkInterfaceInGame::Enter()
{
    // With a menu index of -1 nothing happens at all: no layout is done, and a pending pause flag
    // stays set.
    if (m_i32MenuIndex == -1)
        return;
    // These eight resting coordinates replace the ones from the level record on every entry.
    // HealthShownY and PowerRestX are not among them and keep their loaded values.
    m_afEnergy[EnergyShownY] = 0.1f;
    m_afCounters[CountMoneyIconY] = 0.925f;
    m_afCounters[CountMoneyBoxY] = 0.915f;
    m_afHint[HintX] = 0.96f;
    m_afSelect[SelectX] = 0.879f;
    m_afHeroPowers[HeroPowersX] = 0.879f;
    m_afLevelItem[LevelItemIconY] = 0.1f;
    m_afLevelItem[LevelItemTextY] = 0.1f;
    const CKTorvikGameManager* pManager = GetGameManager();
    if (pManager && pManager->GetGameFlag(CKTorvikGameManager::FlagHiddenForPause))
    {
        // Back from the pause: the states saved when the display was hidden.
        for (int i = 0; i < ElementShake; ++i)
            SetState(EElement(i), GetSaved(EElement(i)));
        RestoreAfterPause();
    }
    else
    {
        // A fresh entry starts with everything hidden and at rest; the pause path skips this and
        // keeps the nodes where they are.
        HideAll();
        PlaceAll();
        const CKTorvikPlayer* pPlayer = Player();
        // The shown values and the text variables start from the same current numbers, so the
        // texts agree with the player record from the start. Without a player or manager they
        // start at 0.
        m_u32ShownMoney = m_u32LastMoney = pPlayer ? pPlayer->m_uMoney : 0u;
        m_u32ShownCollect = pManager ? pManager->m_oDisplay.m_u32Collected : 0u;
        m_u32ShownTimer = pPlayer ? pPlayer->m_u32TimerValue : 0u;
        SetVariable(VarMoney, std::int32_t(m_u32ShownMoney));
        SetVariable(VarCollect, std::int32_t(m_u32ShownCollect));
        SetVariable(VarTimer, std::int32_t(m_u32ShownTimer));
        m_i32ShownHealth = pPlayer ? pPlayer->m_u8Health : 0;
        std::int32_t iCount = 0;
        std::int32_t iTotal = 0;
        // On a level without items, the shown count and both variables keep their earlier values.
        if (LevelItemValues(&iCount, &iTotal))
        {
            m_i32ShownLevelItems = iCount;
            SetVariable(VarLevelItems, iCount);
            SetVariable(VarLevelItemTotal, iTotal);
        }
        const float fFrame = m_afGeneral[GenPowerFrameScale];
        // The casts give the braced list a single element type; the loop could not deduce one from
        // mixed CSGLeaf and CAnimatedNode pointers.
        for (CSGLeaf* pNode : {m_pPowerFrame, static_cast<CSGLeaf*>(m_pPowerGauge), static_cast<CSGLeaf*>(m_pPowerGauge2)})
        {
            KDisplayScale(pNode, fFrame, fFrame, -fFrame);
            KDisplayTurn(pNode, 180.0f, s_vInGameAxisY);
        }
        KDisplayScale(m_pPowerFrameFx, fFrame, fFrame, fFrame);
        KDisplayTurn(m_pPowerFrameFx, 180.0f, s_vInGameAxisY);
        if (m_apTexts[TextMessage])
            m_apTexts[TextMessage]->SetText("");
    }
    // Done on both paths, after a pause as well as on a fresh entry.
    KDisplayIconScale(m_pCollectIcon, m_afGeneral[GenSmallIconScale]);
    ShowMenu();
}

void CKHkInterfaceInGame::ResetDisplay()
{
    // Full alpha is restored along with hiding, so an icon that was partly faded does not come
    // back faded.
    for (CSGLeaf* pIcon : m_apLifeIcons)
    {
        KDisplayShow(pIcon, false);
        KDisplaySetSubAlpha(pIcon, 255);
    }
    KDisplayShow(m_pLifeLossFx, false);
    KDisplayShow(m_pPowerFrameFx, false);
    KDisplayShow(m_pSpinner, false);
    KDisplayShow(m_pSpinnerFx, false);
    KDisplayShow(m_pPowerGauge2, false);
    // Live and saved states are cleared as a pair. If only the live one were cleared, an Enter
    // during a pause would copy the old state back.
    for (EElement e : {ElementPower, ElementSpinner})
    {
        SetState(e, 0);
        SetSaved(e, 0);
    }
    // The selection is reset only if its pulse bit says it is being shown; otherwise its states
    // are left alone.
    if (m_u32Pulses & PulseSelectShown)
    {
        m_u32Pulses &= ~PulseSelectShown;
        if (m_i32SelectIcon >= 0 && m_i32SelectIcon < SelectIconCount)
            KDisplayShow(m_apSelectIcons[m_i32SelectIcon], false);
        SetState(ElementSelect, 0);
        SetSaved(ElementSelect, 0);
    }
    // Shown but inactive is the resting condition of these effects; Leave and ShowAfter put them
    // into it too.
    for (INodeFx* pFx : m_apHeroPowerFx)
    {
        KDisplayFxActive(pFx, false);
        KDisplayShow(pFx, true);
    }
    SetState(ElementHeroPowers, 0);
    SetSaved(ElementHeroPowers, 0);
    ShowTextAndBox(TextTimer, false);
    SetState(ElementTimer, 0);
    SetSaved(ElementTimer, 0);
}

void CKHkInterfaceInGame::Leave()
{
    // Same guard as in Enter, so a display that was never laid out is not moved back either.
    if (m_i32MenuIndex == -1)
        return;
    // Nodes caught halfway through a slide are returned to their resting coordinates. The element
    // states are not reset here, which lets Enter pick them up again after a pause.
    PlacePowerNodes(m_afPower[PowerRestX]);
    KDisplayFxActive(m_pPowerFrameFx, false);
    KDisplaySetY(m_pMoneyIcon, m_afCounters[CountMoneyIconY]);
    // Only the coordinate the element slides along is reset; the other is read from the node and
    // passed back unchanged.
    if (CText2d* pMoney = m_apTexts[TextMoney])
        KDisplayPlace2d(pMoney, pMoney->GetX(), m_afCounters[CountMoneyBoxY]);
    if (CText2d* pCollect = m_apTexts[TextCollect])
        KDisplayPlace2d(pCollect, m_afCounters[CountCollectTextX], pCollect->GetY());
    if (CText2d* pTimer = m_apTexts[TextTimer])
        KDisplayPlace2d(pTimer, m_afCounters[CountTimerTextX], pTimer->GetY());
    const float fSelect = m_afSelect[SelectX];
    for (CSGLeaf* pIcon : m_apSelectIcons)
        KDisplaySetX(pIcon, fSelect);
    if (CText2d* pSelect = m_apTexts[TextSelect])
        KDisplayPlace2d(pSelect, fSelect, pSelect->GetY());
    KDisplaySetX(m_pHeroPowerPanel, m_afHeroPowers[HeroPowersX]);
    for (INodeFx* pFx : m_apHeroPowerFx)
    {
        KDisplayFxActive(pFx, false);
        KDisplayShow(pFx, true);
    }
    if (CText2d* pHint = m_apTexts[TextHint])
        KDisplayPlace2d(pHint, m_afHint[HintX], pHint->GetY());
    KDisplaySetY(m_pEnergyBar, m_afEnergy[EnergyShownY]);
    KDisplaySetY(m_pLevelItemIcon, m_afLevelItem[LevelItemIconY]);
    if (CText2d* pItems = m_apTexts[TextLevelItem])
        KDisplayPlace2d(pItems, pItems->GetX(), m_afLevelItem[LevelItemTextY]);
    for (CSGLeaf* pIcon : m_apLifeIcons)
    {
        KDisplayShow(pIcon, false);
        // The icons are hidden as well as moved; RestoreAfterPause makes them visible again
        // through LayoutHealth if the health state is not 0.
        KDisplaySetY(pIcon, m_afHealth[HealthShownY]);
        KDisplaySetSubAlpha(pIcon, 255);
    }
}

// ------------------------------------------------ hiding and showing back

void CKHkInterfaceInGame::HideForCinematic()
{
    CKTorvikGameManager* pManager = GetGameManager();
    // The flag makes a second call do nothing until ShowAfterCinematic has cleared it.
    if (!pManager || pManager->GetGameFlag(CKTorvikGameManager::FlagHiddenForCinematic))
        return;
    pManager->m_u32GameFlags |= CKTorvikGameManager::FlagHiddenForCinematic;
    const CKTorvikPlayer* pPlayer = Player();
    // With no player or no health left, the power state is not copied and both gauges go back to
    // the start of their animations.
    if (pPlayer && pPlayer->m_u8Health > 0)
        SetSaved(ElementPower, GetState(ElementPower));
    else
    {
        KDisplaySetAnimTime(m_pPowerGauge, 0.0f);
        KDisplaySetAnimTime(m_pPowerGauge2, 0.0f);
    }
    SetSaved(ElementEnergy, GetState(ElementEnergy));
    SetSaved(ElementHeroPowers, GetState(ElementHeroPowers));
    // Only nodes are hidden from here on; the live states stay as they were, and ShowAfter relies
    // on them. Health, money and the collectibles are not touched, and UpdateScreen goes on
    // updating health and money during the cinematic.
    ShowPowerNodes(false);
    KDisplayShow(m_pPowerFrameFx, false);
    KDisplayShow(m_pSpinner, false);
    KDisplayFxActive(m_pSpinnerFx, false);
    KDisplayShow(m_pEnergyBar, false);
    ShowHeroPowerNodes(false);
    ShowSelectNodes(false, true);
    KDisplayShow(m_pSelectFx, false);
    KDisplayShow(m_pLevelItemIcon, false);
    ShowTextAndBox(TextLevelItem, false);
    ShowTextAndBox(TextHint, false);
    ShowTextAndBox(TextTimer, false);
    KDisplayShow(m_pTimerIcon, false);
}

void CKHkInterfaceInGame::ShowAfterCinematic()
{
    CKTorvikGameManager* pManager = GetGameManager();
    // Without the flag there was no matching hide, so nothing is shown.
    if (!pManager || !pManager->GetGameFlag(CKTorvikGameManager::FlagHiddenForCinematic))
        return;
    pManager->m_u32GameFlags &= ~CKTorvikGameManager::FlagHiddenForCinematic;
    ShowAfter(false);
}

void CKHkInterfaceInGame::ShowAfter(bool a_bFromPause)
{
    // The live state decides, not the saved one. The saved copy is dropped once the element is
    // back, so it cannot be restored a second time.
    if (GetState(ElementPower) != 0)
    {
        KDisplayShow(m_pPowerFrame, true);
        KDisplayShow(m_pPowerGauge2, true);
        // In PowerMode only the second gauge is visible; in the other non-zero states both are.
        KDisplayShow(m_pPowerGauge, GetState(ElementPower) != PowerMode);
        SetSaved(ElementPower, 0);
    }
    if (const std::uint32_t uSpinner = GetState(ElementSpinner))
    {
        KDisplayShow(m_pSpinner, true);
        KDisplayShow(m_pSpinnerFx, true);
        // In state 3 the effect node is shown but not activated.
        if (uSpinner != 3)
            KDisplayFxActive(m_pSpinnerFx, true);
        SetSaved(ElementSpinner, 0);
    }
    if (GetState(ElementEnergy) != 0)
    {
        KDisplayShow(m_pEnergyBar, true);
        SetSaved(ElementEnergy, 0);
    }
    if (GetState(ElementHeroPowers) != 0)
    {
        KDisplayShow(m_pHeroPowerPanel, true);
        KDisplayShow2d(m_apBoxes[BoxPower], true);
        SetSaved(ElementHeroPowers, 0);
    }
    if (GetState(ElementSelect) != 0)
    {
        // False limits this to the current icon; true would show all fifteen on the same spot.
        ShowSelectNodes(true, false);
        SetSaved(ElementSelect, 0);
    }
    if (GetState(ElementLevelItem) != 0)
    {
        KDisplayShow(m_pLevelItemIcon, true);
        ShowTextAndBox(TextLevelItem, true);
        SetSaved(ElementLevelItem, 0);
    }
    if (GetState(ElementHint) != 0)
    {
        ShowTextAndBox(TextHint, true);
        SetSaved(ElementHint, 0);
    }
    // From the pause the money counter comes back with the collectibles and
    // the timer; after a cinematic (where the money ran on) the timer alone.
    const bool bMoney = GetState(ElementMoney) != 0;
    // The collectibles are nested under the money test, so after a pause with money state 0 they
    // are not shown here, whatever their own state.
    if (a_bFromPause && bMoney)
    {
        KDisplayShow(m_pMoneyIcon, true);
        ShowTextAndBox(TextMoney, true);
        SetSaved(ElementMoney, 0);
        if (GetState(ElementCollect) != 0)
        {
            KDisplayShow(m_pCollectIcon, true);
            ShowTextAndBox(TextCollect, true);
            SetSaved(ElementCollect, 0);
        }
    }
    // After a cinematic the timer depends on its own state alone. After a pause the money state
    // must be non-zero too: timer 2 with money 0 shows nothing.
    if (GetState(ElementTimer) != 0 && (!a_bFromPause || bMoney))
    {
        KDisplayShow(m_pTimerIcon, true);
        ShowTextAndBox(TextTimer, true);
        SetSaved(ElementTimer, 0);
    }
    KDisplayShow(m_pPowerFrameFx, true);
    KDisplayShow(m_pSelectFx, true);
    const CKTorvikGameManager* pManager = GetGameManager();
    // The cast gives null when the heroes group is absent or not a CKGrpTrio, and that counts as
    // holding nothing.
    const CKGrpTrio* pTrio = pManager ? dynamic_cast<const CKGrpTrio*>(pManager->GetHeroesGroup()) : nullptr;
    const bool bHoldsNothing = !pTrio || !pTrio->GetFirstHeroHeldObject();
    if (bHoldsNothing)
    {
        // After a pause with empty hands the hero powers shown a few steps earlier are taken away
        // again and their state is set to 0, so this must run after the block that shows the
        // panel.
        if (a_bFromPause && GetState(ElementHeroPowers) != 0)
        {
            ShowHeroPowerNodes(false);
            for (INodeFx* pFx : m_apHeroPowerFx)
                KDisplayFxActive(pFx, false);
            SetState(ElementHeroPowers, 0);
        }
        else
            for (INodeFx* pFx : m_apHeroPowerFx)
            {
                // In the other cases the effects only return to their resting condition, visible
                // but inactive; the panel and the state are kept.
                KDisplayShow(pFx, true);
                KDisplayFxActive(pFx, false);
            }
    }
}

void CKHkInterfaceInGame::HideForPause()
{
    CKTorvikGameManager* pManager = GetGameManager();
    // A repeated call would overwrite the copies, so the flag lets only the first one through.
    if (!pManager || pManager->GetGameFlag(CKTorvikGameManager::FlagHiddenForPause))
        return;
    pManager->m_u32GameFlags |= CKTorvikGameManager::FlagHiddenForPause;
    const CKTorvikPlayer* pPlayer = Player();
    // The pattern used for most elements below: only a non-zero state is copied and has its nodes
    // hidden, and the live state is kept. That allows both ways back, a direct RestoreAfterPause
    // using the live states and an Enter using the copies.
    if (const std::uint32_t u = GetState(ElementHealth))
    {
        SetSaved(ElementHealth, u);
        HideLifeIcons();
        KDisplayShow(m_pLifeLossFx, false);
    }
    if (const std::uint32_t u = GetState(ElementPower))
    {
        // As in HideForCinematic, a player without health gets no saved power state and both
        // gauges are rewound.
        if (pPlayer && pPlayer->m_u8Health > 0)
            SetSaved(ElementPower, u);
        else
        {
            KDisplaySetAnimTime(m_pPowerGauge, 0.0f);
            KDisplaySetAnimTime(m_pPowerGauge2, 0.0f);
        }
        ShowPowerNodes(false);
        KDisplayFxActive(m_pPowerFrameFx, false);
        KDisplayShow(m_pSpinnerFx, false);
    }
    if (const std::uint32_t u = GetState(ElementSpinner))
    {
        SetSaved(ElementSpinner, u);
        KDisplayShow(m_pSpinner, false);
        KDisplayFxActive(m_pSpinnerFx, false);
    }
    if (const std::uint32_t u = GetState(ElementMoney))
    {
        SetSaved(ElementMoney, u);
        KDisplayShow(m_pMoneyIcon, false);
        ShowTextAndBox(TextMoney, false);
    }
    if (const std::uint32_t u = GetState(ElementCollect))
    {
        SetSaved(ElementCollect, u);
        // With the clue panel open the collectible icon and text stay visible, the icon at its
        // small scale, and UpdateScreen keeps updating them during the pause.
        if (pManager->GetGameFlag(CKTorvikGameManager::FlagCluePanel))
            KDisplayIconScale(m_pCollectIcon, m_afGeneral[GenSmallIconScale]);
        else
        {
            KDisplayShow(m_pCollectIcon, false);
            ShowTextAndBox(TextCollect, false);
        }
    }
    if (const std::uint32_t u = GetState(ElementTimer))
    {
        SetSaved(ElementTimer, u);
        KDisplayShow(m_pTimerIcon, false);
        ShowTextAndBox(TextTimer, false);
    }
    if (const std::uint32_t u = GetState(ElementEnergy))
    {
        SetSaved(ElementEnergy, u);
        KDisplayShow(m_pEnergyBar, false);
        // The low energy sound belongs to the bar and would otherwise play on while the bar is
        // hidden.
        StopScreenSound();
    }
    if (const std::uint32_t u = GetState(ElementSelect))
    {
        SetSaved(ElementSelect, u);
        ShowSelectNodes(false, true);
    }
    if (const std::uint32_t u = GetState(ElementLevelItem))
    {
        SetSaved(ElementLevelItem, u);
        KDisplayShow(m_pLevelItemIcon, false);
        ShowTextAndBox(TextLevelItem, false);
    }
    if (const std::uint32_t u = GetState(ElementHint))
    {
        SetSaved(ElementHint, u);
        ShowTextAndBox(TextHint, false);
    }
    // Unlike the elements above, this state is copied even when it is 0, so an older copy cannot
    // survive.
    SetSaved(ElementHeroPowers, GetState(ElementHeroPowers));
    ShowHeroPowerNodes(false);
    KDisplayShow(m_pPowerFrameFx, false);
    KDisplayShow(m_pSelectFx, false);
}

void CKHkInterfaceInGame::RestoreAfterPause()
{
    CKTorvikGameManager* pManager = GetGameManager();
    // Called without a pending pause, this does nothing. Enter relies on the flag still being set
    // when it calls here.
    if (!pManager || !pManager->GetGameFlag(CKTorvikGameManager::FlagHiddenForPause))
        return;
    pManager->m_u32GameFlags &= ~CKTorvikGameManager::FlagHiddenForPause;
    if (GetState(ElementHealth) != 0)
    {
        // The icons are laid out again for the current health instead of just being made visible,
        // because the number to show depends on it.
        LayoutHealth();
        SetSaved(ElementHealth, 0);
    }
    KDisplayShow(m_pLifeLossFx, true);
    ShowAfter(true);
}

// ---------------------------------------------------------------- frame

void CKHkInterfaceInGame::UpdateScreen(IKTime* a_pTime)
{
    const CKTorvikGameManager* pManager = GetGameManager();
    if (!pManager)
        return;
    const float fDt = FrameDelta(a_pTime);
    // The flags are read once, so a change made by one of the updates below takes effect on the
    // next frame.
    const std::uint32_t uFlags = pManager->m_u32GameFlags;
    // The pause is tested first and wins if both flags are set. Nothing is updated then, apart
    // from the collectibles while the clue panel is open.
    if (uFlags & CKTorvikGameManager::FlagHiddenForPause)
    {
        if (uFlags & CKTorvikGameManager::FlagCluePanel)
            UpdateCollect(fDt);
        return;
    }
    // Health runs before the cinematic test, so it and money are the two elements that keep moving
    // during a cinematic.
    UpdateHealth(fDt);
    if (uFlags & CKTorvikGameManager::FlagHiddenForCinematic)
    {
        UpdateMoney(fDt);
        return;
    }
    // Normal play: together with health above, each of the eleven elements gets one update per
    // frame with the same time step.
    UpdateEnergy(fDt);
    UpdatePower(fDt);
    UpdateSpinner(fDt);
    UpdateCollect(fDt);
    UpdateTimer(fDt);
    UpdateMoney(fDt);
    UpdateSelect(fDt);
    UpdateHeroPowers(fDt);
    UpdateHint(fDt);
    UpdateLevelItem(fDt);
}
