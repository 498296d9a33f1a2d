/*
 * Runs the settings screen: volumes, sound mode, language and video mode, spread over a main page
 * and its sub-pages. Each frame UpdateScreen runs the page named by m_u8Page, and the element that
 * page returns is coloured by Pulse. Enter takes a snapshot of the settings; changes go straight
 * into the game manager, so Back on the main page has to write the snapshot back, while accepting
 * just leaves. Pages do not switch screens themselves: they set m_u8NextScreen, and UpdateScreen
 * acts on it once the manager's fade flag is off. Load also rebuilds the table that ties commands
 * to input actions.
 */
#include "Legacy/Gameplay/Interface/CKHkInterfaceOption.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Gameplay/Interface/KInterfaceLinks.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CColorTextButton2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/CMessageBox2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkInterfaceOption> s_oOptionRegistration(2, 133);

// The result can be null, so callers test it before use.
CKSoundManager* OptionSoundModule()
{
    return KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
}

// A text's or a picture's colour, whichever part the node has.
void OptionSetColour(IKNode2d* a_pNode, std::uint32_t a_uColour)
{
    if (!a_pNode)
        return;
    // The first matching cast wins, so a node with a text part gets only its text coloured. Texts
    // take the packed word as it is, while pictures need it converted to KUi2dColour.
    if (IKText2d* pText = KTextOf(a_pNode))
        pText->SetColour(a_uColour);
    else if (auto* pButton = dynamic_cast<CBillboardButton2d*>(a_pNode))
        pButton->SetColour(KUi2dColour(a_uColour));
    else if (auto* pList = dynamic_cast<CBillboardList2d*>(a_pNode))
        pList->SetColour(KUi2dColour(a_uColour));
    else if (auto* pPicture = dynamic_cast<CBillboard2d*>(a_pNode))
        pPicture->SetColour(KUi2dColour(a_uColour));
}

void OptionSetSelectedColour(IKNode2d* a_pNode, std::uint32_t a_uColour)
{
    // A node that is not a button becomes null in the cast, and SetSelectedColour is called with
    // that null.
    CKHkInterfaceBase::SetSelectedColour(dynamic_cast<IKButton2d*>(a_pNode), a_uColour);
}

// The library's video modes, asked only while it is open: the count, the
// current mode and a mode's information (false when it cannot be read).
std::int32_t OptionModeCount()
{
    // A count of 0 makes StepMode return at once, so a closed library needs no test of its own
    // there.
    return GfxEngineGetState() >= GfxEngineStateOpened ? GfxEngineGetNumVideoModes() : 0;
}

std::int32_t OptionCurrentMode()
{
    // The -1 lies below the first listed mode, 1, so ShowCurrentMode ends up with no list index.
    return GfxEngineGetState() >= GfxEngineStateOpened ? GfxEngineGetCurrentVideoMode() : -1;
}

bool OptionModeInfo(std::int32_t a_iMode, GfxVideoModeInfo* a_pOut)
{
    // The state is tested first, so the library is not queried while closed. a_pOut may only be
    // used when this returns true.
    return GfxEngineGetState() >= GfxEngineStateOpened && GfxEngineGetVideoModeInfo(a_pOut, a_iMode) != nullptr;
}

// A volume one step up or down, within 0 and 1.
float OptionStepVolume(float a_fVolume, int a_iStep)
{
    // Steps are tenths and the result is clamped: 0.95 one step up gives 1.0, not 1.05, and 0.0
    // one step down stays 0.0.
    const float fVolume = a_fVolume + 0.1f * float(a_iStep);
    return fVolume < 0.0f ? 0.0f : fVolume > 1.0f ? 1.0f : fVolume;
}

// The binding table: per command its (action, input group, map) targets.
struct KOptionBindingSource
{
    // One target as written in the source table. The group is kept by name here because its number
    // is known only from the input module, which BuildBindingTable asks.
    std::uint32_t m_u32Action;
    const char* m_pGroup;
    std::uint32_t m_u32Map;
};
// These strings are lookup keys for FindActionByName, not display text. One that differs from the
// input module's own name finds no group, and every target using it is dropped.
constexpr const char* BindTrio = "Torvik Trio";
constexpr const char* BindBoat = "Torvik Bateau";
constexpr const char* BindBallista = "Torvik Baliste";
constexpr const char* BindSequence = "Dovizivo";
constexpr const char* BindInterface = "Torvik Trio Interface";
constexpr const char* BindBox = "MessageBox";
constexpr const char* BindCamera = "Camera";
struct KOptionCommandSource
{
    // Room for four targets; only the first m_iCount are meaningful and the rest are zero-filled,
    // which would otherwise read as action 0 with a null group name.
    KOptionBindingSource m_aTargets[4];
    int m_iCount;
};
// The row number is the command's index in m_aBindingTable, so rows must not be reordered on their
// own. One command may use different action numbers in different groups: row 4 is action 5 in
// BindTrio, action 2 in BindBallista and action 0 in BindSequence.
const KOptionCommandSource s_aOptionCommandSources[CKHkInterfaceOption::CommandCount] = {
    {{{0, BindTrio, 0}, {0, BindBoat, 0}}, 2},
    {{{1, BindTrio, 0}, {1, BindBoat, 0}}, 2},
    {{{2, BindTrio, 0}, {2, BindBallista, 0}, {2, BindBoat, 0}}, 3},
    {{{3, BindTrio, 0}, {3, BindBallista, 0}, {3, BindBoat, 0}}, 3},
    {{{5, BindTrio, 0}, {2, BindBallista, 0}, {0, BindSequence, 0}}, 3},
    {{{4, BindTrio, 0}, {4, BindBoat, 0}}, 2},
    {{{12, BindTrio, 0}}, 1},
    {{{6, BindTrio, 0}}, 1},
    {{{7, BindTrio, 0}}, 1},
    {{{8, BindTrio, 0}}, 1},
    {{{10, BindTrio, 0}}, 1},
    {{{15, BindTrio, 0}}, 1},
    {{{0, BindInterface, 1}, {16, BindInterface, 1}}, 2},
    {{{1, BindInterface, 1}, {17, BindInterface, 1}}, 2},
    {{{2, BindInterface, 1}, {18, BindInterface, 1}, {0, BindBox, 1}, {3, BindBox, 1}}, 4},
    {{{3, BindInterface, 1}, {19, BindInterface, 1}, {1, BindBox, 1}, {4, BindBox, 1}}, 4},
    {{{4, BindInterface, 1}, {2, BindBox, 1}}, 2},
    {{{5, BindInterface, 1}}, 1},
    {{{0, BindCamera, 0}}, 1},
    {{{1, BindCamera, 0}}, 1},
    {{{2, BindCamera, 0}}, 1},
    {{{3, BindCamera, 0}}, 1},
    {{{4, BindCamera, 0}}, 1},
};
} // namespace

// 8514 is 133 * 64 + 2, in line with the pair (2, 133) registered above; a changed class id stops
// the build here.
static_assert(CKHkInterfaceOption::ClassWord == 8514u);

CKHkInterfaceOption::CKHkInterfaceOption()
{
    // Only the remainder and the speed are set here; the fader's colours come from the menu's own
    // items and are filled in by Enter.
    m_oFader.m_fRemainder = 0.0f;
    m_oFader.m_fSpeed = PulseSpeed;
}

void CKHkInterfaceOption::Clear()
{
    // Setting the counts to 0 is enough to empty the table: the old targets stay in memory but lie
    // beyond the count.
    for (KCommandTargets& rCommand : m_aBindingTable)
        rCommand.m_u32Count = 0;
}

int CKHkInterfaceOption::DeclareSave(int a_iKind)
{
    // For these kinds nothing is declared, not even the base's part, because the test comes before
    // the base call.
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    CKHkInterfaceBase::DeclareSave(a_iKind);
    // The list mixes picture lists and plain nodes through their common base. Any of them may be
    // null, hence the test in the loop.
    IKNode2d* const apNodes[] = {m_pVolumeBarMusic, m_pVolumeBarEffects, m_pVolumeBarThird, m_pLanguageFlags, m_pLanguageItem,
                                 m_pSoundModeItem, m_pMusicItem, m_pEffectsItem, m_pThirdVolumeItem, m_pVibrationItem,
                                 m_pDefaultsItem, m_pSettingsText, m_pSoundModeText, m_pVibrationText, m_pHiddenNode,
                                 m_pHelpText, m_pKeptA, m_pKeptB, m_pAcceptItem, m_pKeptC};
    for (IKNode2d* pNode : apNodes)
        if (pNode)
            pNode->DeclareSave(a_iKind);
    return 1;
}

int CKHkInterfaceOption::Load(IKFile* a_pFile, int a_iKind)
{
    // The base part comes first in the stream for every kind. Its failure skips the level record,
    // but the binding table and the screen id below are still set.
    int iResult = CKHkInterfaceBase::Load(a_pFile, a_iKind);
    if (iResult && a_iKind == KSaveLevel)
    {
        const std::uint32_t uNode = IKNode2d::ClassWord;
        // The runs are read into local arrays because the members they belong to are separate
        // pointers. All start null, so a reference that is not reached stays null.
        CBillboardList2d* apBars[4] = {};
        IKNode2d* apGroup2[15] = {};
        IKNode2d* apPages[3] = {};
        IKNode2d* apDisplay[2] = {};
        IKNode2d* apDial[2] = {};
        // The order of this chain is the record's format and must match Save item by item. It
        // stops at the first failed read; members read directly, such as the companions, then keep
        // what they held before.
        const bool bRead =
            KReadRefRun(a_pFile, apBars, 4, CBillboardList2d::ClassWord) && KReadRefRun(a_pFile, &m_pLanguageItem, 1, uNode)
            && KReadRefRun(a_pFile, apGroup2, 15, uNode) && KReadValues(a_pFile, m_au8KeptBlock3)
            && KReadValues(a_pFile, m_au32LanguageCodes) && ReadRaw(a_pFile, m_u32SoundMenuIndex)
            && ReadRaw(a_pFile, m_u32DisplayMenuIndex) && ReadRaw(a_pFile, m_u32BackdropMenuIndex)
            && KReadRefRun(a_pFile, apPages, 3, uNode) && KReadRefRun(a_pFile, m_apKeptRefs7, 2, KAnyKind)
            && ReadRaw(a_pFile, m_u32SubPageVarId) && KReadRefRun(a_pFile, m_apCompanions, CompanionCount, uNode)
            && KReadRefRun(a_pFile, m_apCommandButtons, CommandCount, uNode)
            && KReadRefRun(a_pFile, m_apKeyTexts, CommandCount, uNode) && KReadValues(a_pFile, m_au32ControlsMenuIndexes)
            && KReadRefRun(a_pFile, m_apControlsTabs, SubPageCount, uNode) && KReadRefRun(a_pFile, apDisplay, 2, uNode)
            && KReadValues(a_pFile, m_au32ModeVarIds) && KReadRefRun(a_pFile, m_apKeptRefs13, 3, KAnyKind)
            && ReadRaw(a_pFile, m_u32KeptValue14) && KReadRefRun(a_pFile, apDial, 2, uNode)
            && ReadRaw(a_pFile, m_u32DialVarId) && KReadValues(a_pFile, m_au8KeptBlock17)
            && ReadRaw(a_pFile, m_u32ModeQuestionTextId) && KReadValues(a_pFile, m_au32KeptValues19);
        // The four lists, with m_pLanguageItem read right after them, are the five references Save
        // writes as its first group. These assignments also run after a failed read, so members
        // may become null even though Load then returns 0.
        m_pVolumeBarMusic = apBars[0];
        m_pVolumeBarEffects = apBars[1];
        m_pVolumeBarThird = apBars[2];
        m_pLanguageFlags = apBars[3];
        // Maps position in the file to member. The order must equal apGroup2 in Save: entry 1 is
        // the music item in both, and swapping two entries on one side would exchange the items
        // silently, since all have the same type.
        IKNode2d** const appGroup2[15] = {&m_pSoundModeItem, &m_pMusicItem,     &m_pEffectsItem, &m_pThirdVolumeItem,
                                          &m_pVibrationItem, &m_pDefaultsItem,  &m_pSettingsText, &m_pSoundModeText,
                                          &m_pVibrationText, &m_pHiddenNode,    &m_pHelpText,     &m_pKeptA,
                                          &m_pKeptB,         &m_pAcceptItem,    &m_pKeptC};
        for (int i = 0; i < 15; ++i)
            *appGroup2[i] = apGroup2[i];
        m_pSoundPageItem = apPages[0];
        m_pControlsPageItem = apPages[1];
        m_pDisplayPageItem = apPages[2];
        m_pDisplayModeItem = apDisplay[0];
        m_pDisplayModeText = apDisplay[1];
        m_pDialItem = apDial[0];
        m_pDialText = apDial[1];
        iResult = bRead ? 1 : 0;
    }
    // Done for every kind and even after a failed read, so the table exists whatever was loaded.
    // It is derived from the input module and is not part of the record.
    BuildBindingTable();
    m_u8ScreenId = ScreenId;
    return iResult;
}

int CKHkInterfaceOption::Save(IKFile* a_pFile, int a_iKind)
{
    const int iResult = CKHkInterfaceBase::Save(a_pFile, a_iKind);
    // Other kinds carry only the base's part, as Load expects.
    if (a_iKind != KSaveLevel)
        return iResult;
    // Load takes this run as four picture lists followed by one plain node, so the language item
    // has to stay last.
    IKNode2d* const apGroup1[5] = {m_pVolumeBarMusic, m_pVolumeBarEffects, m_pVolumeBarThird, m_pLanguageFlags, m_pLanguageItem};
    IKNode2d* const apGroup2[15] = {m_pSoundModeItem, m_pMusicItem,    m_pEffectsItem,  m_pThirdVolumeItem, m_pVibrationItem,
                                    m_pDefaultsItem,  m_pSettingsText, m_pSoundModeText, m_pVibrationText,  m_pHiddenNode,
                                    m_pHelpText,      m_pKeptA,        m_pKeptB,         m_pAcceptItem,     m_pKeptC};
    IKNode2d* const apPages[3] = {m_pSoundPageItem, m_pControlsPageItem, m_pDisplayPageItem};
    IKNode2d* const apDisplay[2] = {m_pDisplayModeItem, m_pDisplayModeText};
    IKNode2d* const apDial[2] = {m_pDialItem, m_pDialText};
    KWriteRefRun(a_pFile, apGroup1, 5);
    KWriteRefRun(a_pFile, apGroup2, 15);
    // Arrays go out whole, so their sizes are part of the record format; resizing one shifts
    // everything behind it.
    WriteRaw(a_pFile, m_au8KeptBlock3);
    WriteRaw(a_pFile, m_au32LanguageCodes);
    WriteRaw(a_pFile, m_u32SoundMenuIndex);
    WriteRaw(a_pFile, m_u32DisplayMenuIndex);
    WriteRaw(a_pFile, m_u32BackdropMenuIndex);
    KWriteRefRun(a_pFile, apPages, 3);
    KWriteRefRun(a_pFile, m_apKeptRefs7, 2);
    WriteRaw(a_pFile, m_u32SubPageVarId);
    KWriteRefRun(a_pFile, m_apCompanions, CompanionCount);
    KWriteRefRun(a_pFile, m_apCommandButtons, CommandCount);
    KWriteRefRun(a_pFile, m_apKeyTexts, CommandCount);
    WriteRaw(a_pFile, m_au32ControlsMenuIndexes);
    KWriteRefRun(a_pFile, m_apControlsTabs, SubPageCount);
    KWriteRefRun(a_pFile, apDisplay, 2);
    WriteRaw(a_pFile, m_au32ModeVarIds);
    KWriteRefRun(a_pFile, m_apKeptRefs13, 3);
    WriteRaw(a_pFile, m_u32KeptValue14);
    KWriteRefRun(a_pFile, apDial, 2);
    WriteRaw(a_pFile, m_u32DialVarId);
    WriteRaw(a_pFile, m_au8KeptBlock17);
    WriteRaw(a_pFile, m_u32ModeQuestionTextId);
    WriteRaw(a_pFile, m_au32KeptValues19);
    return iResult;
}

int CKHkInterfaceOption::Prepare(int a_iKind)
{
    (void)a_iKind;
    // The node is hidden whatever the kind, and Enter hides it again.
    HideNode(m_pHiddenNode);
    return 1;
}

void CKHkInterfaceOption::BuildBindingTable()
{
    // Without an input module every lookup below gives -1, and each command ends with no targets.
    const CKInput* pInput = KInterfaceInputModule();
    for (int c = 0; c < CommandCount; ++c)
    {
        KCommandTargets& rCommand = m_aBindingTable[c];
        // Starting from 0 lets the table be rebuilt on each Load without piling up targets.
        rCommand.m_u32Count = 0;
        const KOptionCommandSource& rSource = s_aOptionCommandSources[c];
        for (int t = 0; t < rSource.m_iCount && rCommand.m_u32Count < MaxTargets; ++t)
        {
            const int iGroup = pInput ? pInput->FindActionByName(rSource.m_aTargets[t].m_pGroup) : -1;
            // A group the input module does not have has no maps: its
            // targets are dropped.
            if (iGroup < 0 || iGroup > 254)
                continue;
            // The count moves only for targets that are kept, so they stay packed without gaps. If
            // row 4's second group is not found, its first and third targets land in slots 0 and 1
            // and the count is 2.
            rCommand.m_aTargets[rCommand.m_u32Count++] = {rSource.m_aTargets[t].m_u32Action, std::uint32_t(iGroup),
                                                           rSource.m_aTargets[t].m_u32Map};
        }
    }
}

std::uint32_t CKHkInterfaceOption::LitCells(float a_fVolume)
{
    // Tenths reached by steps of 0.1 carry float error: 0.3 must light 3.
    const float fCells = std::ceil(a_fVolume * 10.0f - 1.0e-4f);
    // The bounds are tested before the cast, because converting a negative float to an unsigned
    // integer is undefined in C++.
    return fCells <= 0.0f ? 0u : fCells >= 10.0f ? 10u : std::uint32_t(fCells);
}

void CKHkInterfaceOption::RefreshVolumeBars()
{
    const CKTorvikGameManager* pManager = GetGameManager();
    if (!pManager)
        return;
    // Pairs each bar with the manager's stored setting rather than the sound module's live volume,
    // so the bars show what would be kept.
    const struct
    {
        CBillboardList2d* m_pBar;
        float m_fVolume;
    } aBars[] = {{m_pVolumeBarMusic, pManager->m_f32MusicVolume},
                 {m_pVolumeBarEffects, pManager->m_f32EffectsVolume},
                 {m_pVolumeBarThird, pManager->m_f32ThirdVolume}};
    for (const auto& rBar : aBars)
    {
        if (!rBar.m_pBar)
            continue;
        const std::uint32_t uLit = LitCells(rBar.m_fVolume);
        // Texture 1 is a lit cell and texture 0 an unlit one. At volume 0.3 cells 0, 1 and 2 are
        // lit. Every cell is set each time, so lowering a volume also clears cells.
        for (std::uint32_t uCell = 0; uCell < rBar.m_pBar->GetItemCount(); ++uCell)
            rBar.m_pBar->SetItemTexture(uCell < uLit ? 1 : 0, uCell);
    }
}

void CKHkInterfaceOption::TakeSnapshot(const CKTorvikGameManager* a_pManager)
{
    const CLocManager* pLoc = KInterfaceLocManager();
    // The language comes from the localisation manager, so it is recorded even without a game
    // manager; the other fields then keep their former values.
    m_Snapshot.m_u16Language = pLoc ? pLoc->GetSelectedLanguage() : 0;
    if (!a_pManager)
        return;
    m_Snapshot.m_fMusic = a_pManager->m_f32MusicVolume;
    m_Snapshot.m_fEffects = a_pManager->m_f32EffectsVolume;
    m_Snapshot.m_fThird = a_pManager->m_f32ThirdVolume;
    m_Snapshot.m_bSetting4 = a_pManager->GetGameFlag(CKTorvikGameManager::FlagSetting4);
    m_Snapshot.m_u8SoundMode = std::uint8_t(a_pManager->GetSoundMode());
    m_Snapshot.m_bVibration = a_pManager->GetGameFlag(CKTorvikGameManager::FlagVibration);
}

void CKHkInterfaceOption::PutSnapshotBack(CKTorvikGameManager* a_pManager)
{
    // The language takes effect through this call, whereas the lines below mainly fill the
    // manager's settings. The caller follows up with ApplySettings to put those into force.
    KSetGameLanguage(m_Snapshot.m_u16Language);
    if (!a_pManager)
        return;
    a_pManager->m_f32MusicVolume = m_Snapshot.m_fMusic;
    a_pManager->m_f32EffectsVolume = m_Snapshot.m_fEffects;
    a_pManager->m_f32ThirdVolume = m_Snapshot.m_fThird;
    a_pManager->SetGameFlag(CKTorvikGameManager::FlagSetting4, m_Snapshot.m_bSetting4);
    a_pManager->SetSoundMode(m_Snapshot.m_u8SoundMode);
    a_pManager->SetGameFlag(CKTorvikGameManager::FlagVibration, m_Snapshot.m_bVibration);
}

void CKHkInterfaceOption::ShowLanguageFlag()
{
    const CLocManager* pLoc = KInterfaceLocManager();
    if (!pLoc)
        return;
    const std::uint32_t uCode = pLoc->GetLanguageCode(pLoc->GetSelectedLanguage());
    // Looks for the slot holding the selected language's code; the slot number is also the flag's
    // texture number. The first match ends the search, and a code in no slot leaves the previous
    // flag up.
    for (std::uint32_t i = 0; i < LanguageSlots; ++i)
        if (m_au32LanguageCodes[i] == uCode)
        {
            if (m_pLanguageFlags)
                m_pLanguageFlags->SetItemTexture(i, 0);
            ClearText(KTextOf(m_pLanguageItem));
            return;
        }
}

void CKHkInterfaceOption::SwitchLanguage(int a_iStep)
{
    const CLocManager* pLoc = KInterfaceLocManager();
    const int iCount = pLoc ? pLoc->GetLanguageCount() : 0;
    if (iCount <= 0)
        return;
    // The remainder of a negative number is negative in C++, so the count is added and the
    // remainder taken again. With 5 languages, one step back from 0 gives -1, then 4; one step on
    // from 4 gives 0.
    const int iNext = ((int(pLoc->GetSelectedLanguage()) + a_iStep) % iCount + iCount) % iCount;
    PlayFrontEndSound(0);
    // The switch is immediate, not held until the player accepts; the snapshot is what lets Back
    // undo it. The flag is refreshed afterwards because it reads the new selection.
    KSetGameLanguage(iNext);
    ShowLanguageFlag();
}

float CKHkInterfaceOption::CurrentEffectsVolume()
{
    // Reads the sound module's live value, which can differ from the manager's setting, and gives
    // 0 without a module.
    const CKSoundManager* pSound = OptionSoundModule();
    return pSound ? pSound->m_fEffectsVolume : 0.0f;
}

void CKHkInterfaceOption::SetFlaggedVolume(float a_fVolume)
{
    if (CKSoundManager* pSound = OptionSoundModule())
        pSound->SetFollowersVolume(a_fVolume);
}

void CKHkInterfaceOption::ShowMode(std::int32_t a_i32ListIndex)
{
    // List indexes start at 0 but the modes listed start at 1, so index 4 shows mode 5. A negative
    // index, meaning no listed mode, shows mode 1. If the mode cannot be read, the three variables
    // keep their old values.
    GfxVideoModeInfo oMode{};
    if (!OptionModeInfo(a_i32ListIndex < 0 ? 1 : a_i32ListIndex + 1, &oMode))
        return;
    KSetInterfaceVariable(m_au32ModeVarIds[0], oMode.m_iWidth);
    KSetInterfaceVariable(m_au32ModeVarIds[1], oMode.m_iHeight);
    KSetInterfaceVariable(m_au32ModeVarIds[2], oMode.m_iDepth);
}

void CKHkInterfaceOption::ShowCurrentMode()
{
    const std::int32_t iMode = OptionCurrentMode();
    GfxVideoModeInfo oMode{};
    // Keeps an index only for a readable mode of 1 or more with flag bit 0 set, so mode 5 becomes
    // index 4. Anything else gives -1, which ValidateMode refuses to apply.
    m_i32ModeListIndex = iMode >= 1 && OptionModeInfo(iMode, &oMode) && (oMode.m_uFlags & 1u) ? iMode - 1 : -1;
    ShowMode(m_i32ModeListIndex);
}

void CKHkInterfaceOption::StepMode(int a_iStep)
{
    // The list holds the library's full-screen modes 1 to count - 1; with
    // fewer than two modes there is nothing to cycle through.
    const std::int32_t iModes = OptionModeCount();
    if (iModes < 2)
        return;
    // With 4 modes there are 3 entries, 0 to 2. Stepping up from 2 wraps to 0 and stepping down
    // from 0 wraps to 2; from -1, up gives 0 and down gives 2. Only the shown numbers change here;
    // the display itself changes in ValidateMode.
    const std::int32_t iListed = iModes - 1;
    if (a_iStep > 0)
        m_i32ModeListIndex = (m_i32ModeListIndex + 1) % iListed;
    else
        m_i32ModeListIndex = m_i32ModeListIndex <= 0 ? iListed - 1 : m_i32ModeListIndex - 1;
    ShowMode(m_i32ModeListIndex);
}

namespace
{
// The screen whose video-mode question is up (one question at a time).
CKHkInterfaceOption* s_pOptionAsking = nullptr;
} // namespace

// Called by the message box while the question is up; returning true ends the wait. It is static
// and ignores its context, so it reaches the screen through s_pOptionAsking, and with no screen
// asking it ends at once.
bool CKHkInterfaceOption::CountDown(void* a_pContext)
{
    (void)a_pContext;
    if (!s_pOptionAsking)
        return true;
    const CKTorvikGameManager* pManager = GetGameManager();
    // Time comes from the game manager. Without one nothing is subtracted, and the question does
    // not run out.
    s_pOptionAsking->m_fQuestionTimeLeft -= pManager ? FrameDelta(pManager->GetTime()) : 0.0f;
    return s_pOptionAsking->m_fQuestionTimeLeft <= 0.0f;
}

int CKHkInterfaceOption::AskModeQuestion()
{
    const CManager2d* pManager = KGetManager2d();
    const CMenuManager* pMenus = pManager ? pManager->GetMenuManager() : nullptr;
    CMessageBox2d* pBox = pMenus ? dynamic_cast<CMessageBox2d*>(pMenus->GetMessageBox()) : nullptr;
    // Without a message box nothing is asked and the result is 0.
    if (!pBox)
        return 0;
    m_fQuestionTimeLeft = ModeQuestionSeconds;
    // Must be set before Ask, because CountDown finds the time left only through this pointer, and
    // is cleared once the answer is back so that it does not outlast the question.
    s_pOptionAsking = this;
    const int iAnswer = pBox->Ask(std::int32_t(m_u32ModeQuestionTextId), 2, AnswerNo, &CountDown, 1.0f);
    s_pOptionAsking = nullptr;
    return iAnswer;
}

// Applies the chosen mode first and asks afterwards, so the player answers while seeing it. A
// refusal or a timeout brings the former size and depth back.
void CKHkInterfaceOption::ValidateMode(CKTorvikGameManager* a_pManager)
{
    GfxVideoModeInfo oMode{};
    if (!a_pManager || m_i32ModeListIndex < 0 || !OptionModeInfo(m_i32ModeListIndex + 1, &oMode))
        return;
    // Both the kept index and the manager's current numbers are saved before SetDisplayMode, since
    // they are what a refusal goes back to.
    const std::int32_t iPreviousIndex = m_i32KeptModeListIndex;
    const std::uint32_t auPrevious[3] = {a_pManager->m_u32DisplayWidth, a_pManager->m_u32DisplayHeight,
                                         a_pManager->m_u32DisplayDepth};
    // A mode that cannot be set ends here without a question, and the kept index stays as it was.
    if (!a_pManager->SetDisplayMode(std::uint32_t(oMode.m_iWidth), std::uint32_t(oMode.m_iHeight),
                                    std::uint32_t(oMode.m_iDepth), false))
        return;
    const int iAnswer = AskModeQuestion();
    // m_i32KeptModeListIndex follows accepted modes only, while m_i32ModeListIndex follows what
    // the page shows.
    if (iAnswer == AnswerYes)
        m_i32KeptModeListIndex = m_i32ModeListIndex;
    else if (iAnswer == AnswerNo || iAnswer == AnswerTimedOut)
    {
        // Without a mode to go back to, the new one stays.
        if (iPreviousIndex < 0)
        {
            m_i32KeptModeListIndex = m_i32ModeListIndex;
            return;
        }
        // With index 2 kept and index 4 tried, a No puts the list back to 2, restores the saved
        // numbers and shows mode 3 again.
        m_i32ModeListIndex = iPreviousIndex;
        a_pManager->SetDisplayMode(auPrevious[0], auPrevious[1], auPrevious[2], false);
        ShowMode(m_i32ModeListIndex);
    }
}

void CKHkInterfaceOption::StepDial(int a_iStep)
{
    const std::int32_t iValue = m_i32DialValue + a_iStep;
    // Unlike the mode list the dial does not wrap: it stops at -1 below and at MaxDialValue above.
    // The value lives in this screen only.
    m_i32DialValue = iValue < -1 ? -1 : iValue > MaxDialValue ? MaxDialValue : iValue;
    KSetInterfaceVariable(m_u32DialVarId, m_i32DialValue);
    ClearText(KTextOf(m_pDialText));
}

IKNode2d* CKHkInterfaceOption::SelectedIn(CContainer2d* a_pMenu)
{
    return a_pMenu ? a_pMenu->GetSelectedChild(nullptr) : nullptr;
}

void CKHkInterfaceOption::Enter()
{
    if (m_i32MenuIndex == -1)
        return;
    CKTorvikGameManager* pManager = GetGameManager();
    FetchInputMap();
    SwitchInputGroups(true);
    // Taken before the player can change anything, since Back on the main page restores exactly
    // these values.
    TakeSnapshot(pManager);
    // The defaults button supplies the normal and selected colours for the whole screen. If it is
    // missing or of another type, the colours already in the members are used.
    if (auto* pDefaults = dynamic_cast<CColorTextButton2d*>(m_pDefaultsItem))
    {
        m_u32SelectedColor = pDefaults->GetSelectedColour();
        m_u32TextColor = pDefaults->GetColour();
    }
    // The pulse starts at the selected colour and heads for the normal one. The text colour has to
    // be known by now, as SetEveryColourBack below paints with it.
    m_oFader.m_uTarget = m_u32TextColor;
    m_oFader.m_uCurrent = m_u32SelectedColor;
    m_oFader.m_fSpeed = PulseSpeed;
    // The screen's own id means "stay". A value left from an earlier visit would make UpdateScreen
    // leave again straight away.
    m_u8NextScreen = ScreenId;
    RefreshVolumeBars();
    SetEveryColourBack();
    CContainer2d* pMenu = GetMenu();
    if (pMenu)
        pMenu->SelectAt(0);
    ClearText(KTextOf(m_pSettingsText));
    ClearText(KTextOf(m_pSoundModeText));
    ClearText(KTextOf(m_pVibrationText));
    ShowLanguageFlag();
    HideNode(m_pSettingsText);
    HideNode(m_pHiddenNode);
    if (pMenu)
        pMenu->EnableWrap();
    ShowMenu();
    m_u8Page = PageMain;
    for (IKNode2d* pKey : m_apKeyTexts)
        ClearText(KTextOf(pKey));
    // The mode in use becomes both the listed and the kept one, so a refused change has something
    // to return to. If it is not a listed mode both are -1, and a refused change then stays in
    // force.
    ShowCurrentMode();
    m_i32KeptModeListIndex = m_i32ModeListIndex;
    // The backdrop is a menu of its own, apart from the page menus, so it stays up while pages
    // replace one another; Leave hides it.
    ShowNode(GetMenuAt(std::int32_t(m_u32BackdropMenuIndex)));
}

void CKHkInterfaceOption::Leave()
{
    HideMenu();
    HideNode(GetMenuAt(std::int32_t(m_u32BackdropMenuIndex)));
}

void CKHkInterfaceOption::UpdateScreen(IKTime* a_pTime)
{
    CKTorvikGameManager* pManager = GetGameManager();
    // A pending switch waits for the fade flag to clear, and until then the page below keeps
    // running. The screen that opened this one is reached with SendBack, any other with SendGoTo.
    if (pManager && !pManager->GetGameFlag(CKTorvikGameManager::FlagFade) && m_u8NextScreen != ScreenId)
    {
        HideMenu();
        // The switch leaves this screen: no page of it runs after that.
        if (m_u8NextScreen == GetReturnScreen())
            SendBack();
        else
            SendGoTo(m_u8NextScreen);
        return;
    }
    IKNode2d* pElement = nullptr;
    switch (m_u8Page)
    {
    case PageSound:
        pElement = RunSoundPage(pManager);
        break;
    case PageControls:
        pElement = RunControlsPage(pManager);
        break;
    case PageDisplay:
        pElement = RunDisplayPage(pManager);
        break;
    default:
        pElement = RunMainPage(pManager);
        break;
    }
    // The page returns the selection as it stands after its input was handled, so a newly selected
    // item is coloured in the same frame.
    Pulse(pElement, FrameDelta(a_pTime));
}

IKNode2d* CKHkInterfaceOption::RunMainPage(CKTorvikGameManager* a_pManager)
{
    CContainer2d* pMenu = GetMenu();
    IKNode2d* pSelected = SelectedIn(pMenu);
    // The empty branch is deliberate: a menu move uses up the frame. The chain handles one input
    // per frame, in the order move, language step, validate, back.
    if (StepMenu(pMenu))
    {
    }
    else if (pSelected && pSelected == m_pLanguageItem && (IsPressed(ActionRight) || IsPressed(ActionRightAlt)))
        SwitchLanguage(1);
    else if (pSelected && pSelected == m_pLanguageItem && (IsPressed(ActionLeft) || IsPressed(ActionLeftAlt)))
        SwitchLanguage(-1);
    else if (IsPressed(ActionValidate))
    {
        PlayFrontEndSound(1);
        if (!pSelected)
        {
        }
        else if (pSelected == m_pDefaultsItem)
        {
            // The reset changes the stored settings and ApplySettings then puts them into force.
            // The texts and bars are refreshed afterwards because they show the stored values.
            if (a_pManager)
            {
                a_pManager->ResetSettings();
                a_pManager->ApplySettings();
            }
            ClearText(KTextOf(m_pSettingsText));
            ClearText(KTextOf(m_pSoundModeText));
            ClearText(KTextOf(m_pVibrationText));
            RefreshVolumeBars();
        }
        else if (pSelected == m_pAcceptItem)
        {
            // The settings are the game manager's and go into the save image
            // with its settings record when the game saves: accepting keeps
            // them and leaves.
            {
                PlayFrontEndSound(1);
                // Only a request: UpdateScreen makes the switch on a later frame, once no fade is
                // running.
                m_u8NextScreen = GetReturnScreen();
            }
        }
        else if (pSelected == m_pSoundPageItem)
        {
            // The new page runs from the next frame on. This frame still returns the main menu's
            // selection, although that menu is now hidden.
            m_u8Page = PageSound;
            HideMenu();
            ShowNode(GetMenuAt(std::int32_t(m_u32SoundMenuIndex)));
        }
        else if (pSelected == m_pControlsPageItem)
            OpenControlsPage();
        else if (pSelected == m_pDisplayPageItem)
        {
            m_u8Page = PageDisplay;
            HideMenu();
            ShowNode(GetMenuAt(std::int32_t(m_u32DisplayMenuIndex)));
            // Stepping through modes without validating leaves the list on a mode not in use, so
            // opening the page starts again from the real one. The dial is likewise reloaded from
            // the manager.
            ShowCurrentMode();
            m_i32KeptModeListIndex = m_i32ModeListIndex;
            m_i32DialValue = a_pManager ? std::int32_t(a_pManager->m_u32DisplayPending) : 0;
        }
    }
    else if (IsPressed(ActionBack))
    {
        // The order matters: the old values go into the manager first, then ApplySettings makes
        // them effective. The snapshot holds no video mode, so the display is handled by a
        // separate call.
        PutSnapshotBack(a_pManager);
        if (a_pManager)
        {
            a_pManager->ApplySettings();
            a_pManager->SetDefaultDisplayMode();
        }
        PlayFrontEndSound(2);
        m_u8NextScreen = GetReturnScreen();
    }
    ClearText(KTextOf(m_pHelpText));
    return SelectedIn(pMenu);
}

IKNode2d* CKHkInterfaceOption::RunSoundPage(CKTorvikGameManager* a_pManager)
{
    CContainer2d* pMenu = GetMenuAt(std::int32_t(m_u32SoundMenuIndex));
    IKNode2d* pSelected = SelectedIn(pMenu);
    // Read before the menu step, so that a move can first set the followers to the effects volume
    // and then override it for the music or third item.
    const float fFrameVolume = CurrentEffectsVolume();
    const bool bRight = IsPressed(ActionRight) || IsPressed(ActionRightAlt);
    const bool bLeft = IsPressed(ActionLeft) || IsPressed(ActionLeftAlt);
    if (StepMenu(pMenu))
    {
        SetFlaggedVolume(fFrameVolume);
        if (a_pManager && pSelected && pSelected == m_pMusicItem)
            SetFlaggedVolume(a_pManager->m_f32MusicVolume);
        else if (a_pManager && pSelected && pSelected == m_pThirdVolumeItem)
            SetFlaggedVolume(a_pManager->m_f32ThirdVolume);
    }
    else if ((bRight || bLeft) && a_pManager && pSelected)
    {
        // Right wins when both directions are pressed in one frame.
        const int iStep = bRight ? 1 : -1;
        if (bLeft)
            PlayFrontEndSound(0);
        CKSoundManager* pSound = OptionSoundModule();
        if (pSelected == m_pSoundModeItem)
        {
            // Cycles through three modes; the added 3 keeps the sum from going negative. Left from
            // mode 0 gives (0 + 3 - 1) % 3 = 2, and right from mode 2 gives 6 % 3 = 0.
            a_pManager->SetSoundMode((a_pManager->GetSoundMode() + 3 + iStep) % 3);
            ClearText(KTextOf(m_pSoundModeText));
        }
        else if (pSelected == m_pMusicItem)
        {
            // The manager holds the setting that is kept, and the sound module is told at once so
            // the change can be heard. The followers take the same volume, matching the item being
            // adjusted.
            a_pManager->m_f32MusicVolume = OptionStepVolume(a_pManager->m_f32MusicVolume, iStep);
            if (pSound)
                pSound->SetMusicVolume(a_pManager->m_f32MusicVolume);
            SetFlaggedVolume(a_pManager->m_f32MusicVolume);
        }
        else if (pSelected == m_pEffectsItem)
        {
            a_pManager->m_f32EffectsVolume = OptionStepVolume(a_pManager->m_f32EffectsVolume, iStep);
            if (pSound)
                pSound->ApplyEffectsVolume(a_pManager->m_f32EffectsVolume);
        }
        else if (pSelected == m_pThirdVolumeItem)
        {
            a_pManager->m_f32ThirdVolume = OptionStepVolume(a_pManager->m_f32ThirdVolume, iStep);
            if (pSound)
                pSound->SetThirdVolume(a_pManager->m_f32ThirdVolume);
            SetFlaggedVolume(a_pManager->m_f32ThirdVolume);
        }
        // Runs after any left or right press, including one on the sound mode, where the bars
        // simply come out the same.
        RefreshVolumeBars();
        if (bRight)
            PlayFrontEndSound(0);
    }
    else if (IsPressed(ActionBack))
    {
        // Back closes only this page. The changes made here stay in the manager and are undone
        // only by Back on the main page.
        HideNode(pMenu);
        m_u8Page = PageMain;
        ShowMenu();
    }
    return SelectedIn(pMenu);
}

IKNode2d* CKHkInterfaceOption::RunDisplayPage(CKTorvikGameManager* a_pManager)
{
    CContainer2d* pMenu = GetMenuAt(std::int32_t(m_u32DisplayMenuIndex));
    IKNode2d* pSelected = SelectedIn(pMenu);
    const bool bRight = IsPressed(ActionRight) || IsPressed(ActionRightAlt);
    const bool bLeft = IsPressed(ActionLeft) || IsPressed(ActionLeftAlt);
    if (StepMenu(pMenu))
    {
    }
    else if ((bRight || bLeft) && pSelected && pSelected == m_pDisplayModeItem)
        StepMode(bRight ? 1 : -1);
    else if ((bRight || bLeft) && pSelected && pSelected == m_pDialItem)
        StepDial(bRight ? 1 : -1);
    else if (IsPressed(ActionValidate) && pSelected && pSelected == m_pDisplayModeItem)
        ValidateMode(a_pManager);
    else if (IsPressed(ActionValidate) && pSelected && pSelected == m_pDialItem)
    {
        if (a_pManager && m_i32DialValue != std::int32_t(a_pManager->m_u32DisplayPending))
            a_pManager->m_u32DisplayPending = 0;
    }
    else if (IsPressed(ActionBack))
    {
        // The page's own menu is hidden before the main one is shown, so the two are not up
        // together.
        HideNode(pMenu);
        m_u8Page = PageMain;
        ShowMenu();
    }
    return SelectedIn(pMenu);
}

// Paints every element in the normal colour. Pulse calls it each frame before highlighting, so an
// item that has lost the selection does not keep its last pulse colour; an element added to the
// screen has to be listed here too.
void CKHkInterfaceOption::SetEveryColourBack()
{
    IKNode2d* const apNodes[] = {m_pVolumeBarMusic, m_pVolumeBarEffects, m_pVolumeBarThird, m_pLanguageItem, m_pSoundModeItem,
                                 m_pMusicItem, m_pEffectsItem, m_pThirdVolumeItem, m_pVibrationItem, m_pDefaultsItem,
                                 m_pSettingsText, m_pSoundModeText, m_pVibrationText, m_pHelpText, m_pAcceptItem,
                                 m_pSoundPageItem, m_pControlsPageItem, m_pDisplayPageItem, m_pDisplayModeItem,
                                 m_pDisplayModeText, m_pDialItem, m_pDialText};
    for (IKNode2d* pNode : apNodes)
        OptionSetColour(pNode, m_u32TextColor);
    for (IKNode2d* pNode : m_apCompanions)
        OptionSetColour(pNode, m_u32TextColor);
    for (int k = 0; k < CommandCount; ++k)
    {
        OptionSetColour(m_apCommandButtons[k], m_u32TextColor);
        OptionSetColour(m_apKeyTexts[k], m_u32TextColor);
    }
    for (IKNode2d* pTab : m_apControlsTabs)
        OptionSetColour(pTab, m_u32TextColor);
    // The flag picture gets a colour of its own instead of the text colour used for everything
    // else.
    OptionSetColour(m_pLanguageFlags, FlagsColour);
}

const IKNode2d* CKHkInterfaceOption::ItemOf(const IKNode2d* a_pElement) const
{
    // Runs parallel to m_apCompanions: the companion at index i stands for the item at index i, in
    // the same order as the second group of the level record. A selected companion 1 is therefore
    // treated as the music item.
    const IKNode2d* const apItems[CompanionCount] = {m_pSoundModeItem, m_pMusicItem,    m_pEffectsItem,  m_pThirdVolumeItem,
                                                    m_pVibrationItem,  m_pDefaultsItem, m_pSettingsText, m_pSoundModeText,
                                                    m_pVibrationText,  m_pHiddenNode,   m_pHelpText,     m_pKeptA,
                                                    m_pKeptB,          m_pAcceptItem,   m_pKeptC};
    // A null element skips the loop and comes back as null; an element that is no companion comes
    // back unchanged.
    for (int i = 0; a_pElement && i < CompanionCount; ++i)
        if (m_apCompanions[i] == a_pElement)
            return apItems[i];
    return a_pElement;
}

IKNode2d* CKHkInterfaceOption::IndicatorOf(const IKNode2d* a_pElement) const
{
    // Companions are turned into their items first, so selecting either one finds the same bar or
    // text.
    const IKNode2d* pItem = ItemOf(a_pElement);
    if (!pItem)
        return nullptr;
    if (pItem == m_pMusicItem)
        return m_pVolumeBarMusic;
    if (pItem == m_pEffectsItem)
        return m_pVolumeBarEffects;
    if (pItem == m_pThirdVolumeItem)
        return m_pVolumeBarThird;
    if (pItem == m_pVibrationItem)
        return m_pVibrationText;
    if (pItem == m_pSoundModeItem)
        return m_pSoundModeText;
    if (pItem == m_pDialItem)
        return m_pDialText;
    if (pItem == m_pDisplayModeItem)
        return m_pDisplayModeText;
    // Button k and key text k belong to the same command, so the two arrays must keep the same
    // order.
    for (int k = 0; k < CommandCount; ++k)
        if (pItem == m_apCommandButtons[k])
            return m_apKeyTexts[k];
    // Items without a bar or text of their own, such as the accept item, end here, and Pulse then
    // colours the item alone.
    return nullptr;
}

void CKHkInterfaceOption::Pulse(IKNode2d* a_pElement, float a_fDt)
{
    SetEveryColourBack();
    // With nothing selected everything stays in the normal colour, and the fader is not advanced.
    if (!a_pElement)
        return;
    const std::uint32_t uColour = KStepPulse(m_oFader, m_u32TextColor, m_u32SelectedColor, a_fDt);
    // Both the selected and the normal colour are set, so the pulse shows whichever of the two the
    // element draws with; plain texts and pictures have only the second.
    OptionSetSelectedColour(a_pElement, uColour);
    OptionSetColour(a_pElement, uColour);
    IKNode2d* pIndicator = IndicatorOf(a_pElement);
    if (!pIndicator)
        return;
    // The range test comes before the array access and must stay there. While a key is being
    // captured, that command's key text takes CaptureColour and its button goes on pulsing.
    const bool bCaptured = m_bCapturing && m_u32CaptureCommand < CommandCount && pIndicator == m_apKeyTexts[m_u32CaptureCommand];
    const std::uint32_t uIndicator = bCaptured ? CaptureColour : uColour;
    OptionSetSelectedColour(pIndicator, uIndicator);
    OptionSetColour(pIndicator, uIndicator);
}
