/*
 * Runs the options screen frame by frame on test menus and checks what it writes to the game, the
 * localisation variables, the sound objects and the input bindings. A page test calls Enter, which
 * notes the settings that Back restores, then opens a page, selects an item and presses an entry;
 * the order matters because an entry acts on the selected item. Volume bars record their pictures,
 * and a message box gives scripted answers or runs its count-down. The video modes come from a
 * control function put into the global graphics engine, so the test using it must put the former
 * pointer back.
 */
#include "KInterfaceTestHelpers.h"

#include "Legacy/Gameplay/Interface/CKHkInterfaceOption.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Gameplay/Interface/KInterfaceLinks.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Services/Sound/CSSoundObject.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"
#include "Tools/LegacyRecords/oLegacyOptionRecords.h"

#include <string>

namespace
{
// SetUp gives these two to the defaults item, and Enter is expected to copy them into the screen.
// They differ so that a swap would show.
constexpr std::uint32_t OptionTextColour = 0xFF404040u;
constexpr std::uint32_t OptionSelectedColour = 0xFFC0C0C0u;

// A volume bar whose cells record the picture each was last given.
class KOptionTestBar : public CBillboardList2d
{
public:
    // -1 marks a cell that was never given a picture, which keeps it apart from the pictures 0 and
    // 1.
    explicit KOptionTestBar(std::uint32_t a_uCells) : m_vPictures(a_uCells, -1) { SetItemCount(a_uCells); }
    // An item past the end is only noted, so a bar of five cells can be asked for ten without a
    // write outside the vector. The result is true either way, so m_bPastTheCells is the one sign
    // of an overrun.
    bool SetItemTexture(std::uint32_t a_uTexture, std::uint32_t a_uItem) override
    {
        if (a_uItem >= m_vPictures.size())
            m_bPastTheCells = true;
        else
            m_vPictures[a_uItem] = std::int32_t(a_uTexture);
        return true;
    }
    // Picture 1 is the lit one: cells holding 1, 1, 1, 0, 0 give 3. Both 0 and the initial -1
    // count as dark.
    std::uint32_t Lit() const
    {
        std::uint32_t u = 0;
        for (std::int32_t i : m_vPictures)
            u += i == 1 ? 1u : 0u;
        return u;
    }
    std::vector<std::int32_t> m_vPictures;
    bool m_bPastTheCells = false;
};

// The message box of the options: the video-mode question runs its count-
// down callback frame by frame until it expires (then answers 7, timed
// out) unless an answer is scripted.
class KOptionTestBox : public CMessageBox2d
{
public:
    // The text id is noted before anything else, so m_vAsked also holds the questions that get a
    // scripted answer. A scripted answer returns at once: the callback is not run and
    // m_iCountDownCalls keeps its former value.
    int Ask(std::int32_t a_iTextId, int, int, oFnCountDown a_pfnCountDown, float) override
    {
        m_vAsked.push_back(a_iTextId);
        if (!m_dAnswers.empty())
        {
            const int iAnswer = m_dAnswers.front();
            m_dAnswers.pop_front();
            return iAnswer;
        }
        m_iCountDownCalls = 0;
        // Only calls that return false are counted, so the call that ends the wait is left out:
        // 160 calls give 159. The limit of 100000 keeps a callback that never expires from hanging
        // the test.
        while (a_pfnCountDown && m_iCountDownCalls < 100000 && !a_pfnCountDown(nullptr))
            ++m_iCountDownCalls;
        // Without a count-down nothing can time out, so the answer is 0 rather than 7.
        return a_pfnCountDown ? 7 : 0;
    }
    std::vector<std::int32_t> m_vAsked;
    std::deque<int> m_dAnswers;
    int m_iCountDownCalls = 0;
};

// A device with s_iOptionModes modes (mode 0 the window; modes 1 to 3 are
// 800 x 600 x 16, 1024 x 768 x 32 and 1280 x 720 x 32), s_iOptionCurrent
// current; s_bOptionFlagged tells whether the current one is selectable.
int s_iOptionModes = 4;
// An index into the device's modes, not into the screen's list. The list leaves out mode 0, so
// mode 2 is list index 1.
int s_iOptionCurrent = 2;
bool s_bOptionFlagged = true;
// Answers the mode queries and passes other codes on. Codes 5 and 10 write the mode count and the
// current mode through a_pOut; code 6 fills in the description of mode a_iInteger and returns 0
// when there is no such mode. It is installed as a plain function pointer, so its settings have to
// be file-level variables.
int OptionModesControl(int a_iCode, void* a_pOut, void* a_pIn, int a_iInteger)
{
    // The last number of a mode is its flags; 0, as for the window, means that it can't be
    // selected.
    static const GfxVideoModeInfo s_aModes[4] = {
        {640, 480, 32, 0}, {800, 600, 16, 1}, {1024, 768, 32, 1}, {1280, 720, 32, 1}};
    if (a_iCode == 5 || a_iCode == 10)
    {
        *static_cast<std::int32_t*>(a_pOut) = a_iCode == 5 ? s_iOptionModes : s_iOptionCurrent;
        return 1;
    }
    if (a_iCode == 6)
    {
        // The count may be 1, 0 or -1 in a test, and each of these must refuse the modes beyond
        // it. The fixed 4 guards the array should the count ever be set higher.
        if (a_iInteger < 0 || a_iInteger >= s_iOptionModes || a_iInteger >= 4)
            return 0;
        *static_cast<GfxVideoModeInfo*>(a_pOut) = s_aModes[a_iInteger];
        // Changes the caller's copy and not the table, so the mode is selectable again as soon as
        // s_bOptionFlagged is true.
        if (a_iInteger == s_iOptionCurrent && !s_bOptionFlagged)
            static_cast<GfxVideoModeInfo*>(a_pOut)->m_uFlags = 0;
        return 1;
    }
    return GfxDeviceControl(a_iCode, a_pOut, a_pIn, a_iInteger);
}

// Interface entries (context 0) and keys.
constexpr int OptUp = CKHkInterfaceBase::ActionUp;
constexpr int OptDown = CKHkInterfaceBase::ActionDown;
constexpr int OptLeft = CKHkInterfaceBase::ActionLeft;
constexpr int OptRight = CKHkInterfaceBase::ActionRight;
constexpr int OptValidate = CKHkInterfaceBase::ActionValidate;
constexpr int OptBack = CKHkInterfaceBase::ActionBack;

// The options screen on seven menus (0 main, 1 sound, 2 display, 3
// backdrop, 4-6 the controls' sub-pages), three languages (codes 1, 2, 3;
// language 1 current), eight localisation variables, two sound objects
// following the effects volume, and input groups "Torvik Trio Interface",
// "Torvik Trio", "MessageBox" and "Torvik Bateau" ("Torvik Baliste",
// "Dovizivo" and "Camera" are missing).
class CKHkInterfaceOptionTest : public KInterfaceTest
{
protected:
    void SetUp() override
    {
        KInterfaceTest::SetUp();
        // Must come before BuildBindingTable below, because the table keeps only targets whose
        // input group exists in the loaded configuration.
        ASSERT_EQ(1, m_pInput->Load(OptionInputConfig()));
        m_oMenus.SetMessageBox(&m_oQuestionBox);
        s_vOptionLanguages.clear();
        // Besides recording the language, this selects it in the localisation manager as the
        // language item steps from the current language. Having no captures, the lambda fetches
        // the manager through the helper, which may give null.
        KGetInterfaceLinks().m_pfnSetGameLanguage = [](int a_iLanguage) {
            s_vOptionLanguages.push_back(a_iLanguage);
            if (CLocManager* pLoc = KInterfaceLocManager())
                pLoc->SetSelectedLanguage(std::uint16_t(a_iLanguage));
            return true;
        };
        oSLegacyLocGame oLoc;
        oLoc.m_vLanguages = {{1, 1}, {1, 2}, {1, 3}};
        // The highest variable id used below is 7, for the sub-page number, so the list must have
        // at least eight entries.
        for (int i = 0; i < 8; ++i)
            oLoc.m_vVariables.push_back({0, "var" + std::to_string(i)});
        KMemBytes oBytes(oLegacyLocGameData(oLoc));
        ASSERT_EQ(1, m_oLoc.Load(&oBytes.m_oFile, KSaveGame));
        m_oLoc.SetSelectedLanguage(1);
        oGetLegacyYellowPages()->SetLocManager(&m_oLoc);
        m_oGame.m_pTime = Time();

        m_oSoundTable.Resize(2);
        // Only object 0 follows the effects volume. Object 1 gets 0.25, which no step of a tenth
        // from 0.5 produces, so a wrong write to it would show.
        m_oSoundTable.GetObject(0)->m_uFlags |= CSSoundObject::FlagFollowsEffects;
        m_oSoundTable.GetObject(1)->m_fVolume = 0.25f;
        m_oManager.m_pTable = &m_oSoundTable;
        m_oManager.m_fEffectsVolume = 0.5f;

        CKHkInterfaceOption& r = m_oScreen;
        CContainer2d* pMain = Menu();
        r.m_pLanguageItem = Button(pMain);
        r.m_pSoundPageItem = Button(pMain);
        r.m_pControlsPageItem = Button(pMain);
        r.m_pDisplayPageItem = Button(pMain);
        r.m_pDefaultsItem = Button(pMain);
        r.m_pAcceptItem = Button(pMain);
        // static_cast checks nothing, so Button must go on making colour text buttons for this to
        // hold.
        m_pDefaults = static_cast<CColorTextButton2d*>(r.m_pDefaultsItem);
        m_pDefaults->SetColour(OptionTextColour);
        m_pDefaults->SetSelectedColour(OptionSelectedColour);
        CContainer2d* pSound = Menu();
        // The order of creation is the order in which Up and Down walk the items. The volume test
        // relies on it: Up from the third volume reaches the effects, and Up again the music.
        r.m_pSoundModeItem = Button(pSound);
        r.m_pMusicItem = Button(pSound);
        r.m_pEffectsItem = Button(pSound);
        r.m_pThirdVolumeItem = Button(pSound);
        CContainer2d* pDisplay = Menu();
        r.m_pDisplayModeItem = Button(pDisplay);
        r.m_pDialItem = Button(pDisplay);
        Menu(); // backdrop
        // Menus are numbered as they are made, and a braced list is evaluated from left to right,
        // so these get 4, 5 and 6, matching 4 + i below. A menu added earlier would shift the
        // indexes set further down.
        CContainer2d* apSubPages[3] = {Menu(), Menu(), Menu()};
        for (int i = 0; i < 3; ++i)
        {
            apSubPages[i]->Hide();
            r.m_apControlsTabs[i] = Button(apSubPages[i]);
            r.m_au32ControlsMenuIndexes[i] = std::uint32_t(4 + i);
        }
        r.m_pVibrationItem = Button(apSubPages[0]);
        r.m_apCommandButtons[14] = Button(apSubPages[0]);
        // Must stay the last element of this sub-page: opening the controls page selects the last
        // one, and the rebinding test needs that to be a command without a target.
        r.m_apCommandButtons[18] = Button(apSubPages[0]);
        r.m_apCommandButtons[0] = Button(apSubPages[1]);
        for (IKNode2d*& rpText : r.m_apKeyTexts)
            rpText = Text();
        for (IKNode2d** ppText : {&r.m_pSettingsText, &r.m_pSoundModeText, &r.m_pVibrationText, &r.m_pHelpText,
                                  &r.m_pDisplayModeText, &r.m_pDialText, &r.m_pHiddenNode})
            *ppText = Text();
        r.m_pVolumeBarMusic = &m_oMusicBar;
        r.m_pVolumeBarEffects = &m_oEffectsBar;
        r.m_pVolumeBarThird = &m_oThirdBar;
        r.m_pLanguageFlags = &m_oFlags;
        // The flag picture is the position of the language's code in this table. Language 1 has
        // code 2, found at position 1; language 2 has code 3, found at position 0. The reversed
        // order keeps codes and positions from matching by accident.
        r.m_au32LanguageCodes[0] = 3;
        r.m_au32LanguageCodes[1] = 2;
        r.m_au32LanguageCodes[2] = 1;
        r.m_u32SoundMenuIndex = 1;
        r.m_u32DisplayMenuIndex = 2;
        r.m_u32BackdropMenuIndex = 3;
        r.m_u32SubPageVarId = 7;
        r.m_au32ModeVarIds[0] = 0;
        r.m_au32ModeVarIds[1] = 1;
        r.m_au32ModeVarIds[2] = 2;
        r.m_u32DialVarId = 3;
        r.m_u32ModeQuestionTextId = 0x40000077u;
        r.m_i32MenuIndex = 0;
        r.m_u8ScreenId = CKHkInterfaceBase::ScreenOption;
        r.m_pFrontEnd = &m_oGroup;
        // Load builds this table itself, but the fixture's screen is filled in by hand, so it has
        // to be asked for here.
        r.BuildBindingTable();
        m_oGroup.AddHook(&r);
        InstallFrontEndSounds(m_oGroup);
    }
    void TearDown() override
    {
        // The sound manager, the menus and the yellow pages are not members of this class and
        // would keep pointers to members that are about to be destroyed, so these are dropped
        // before the base class tears down.
        m_oGroup.Clear();
        m_oManager.m_pTable = nullptr;
        m_oMenus.SetMessageBox(nullptr);
        oGetLegacyYellowPages()->SetLocManager(nullptr);
        KGetInterfaceLinks().m_pfnSetGameLanguage = nullptr;
        KInterfaceTest::TearDown();
    }

    static oSLegacyInputConfig OptionInputConfig()
    {
        oSLegacyInputConfig oConfig = InterfaceInputConfig();
        // "MessageBox": a group-1 map of five actions; "Torvik Bateau": a
        // group-0 map of five.
        oConfig.m_vDictionaries.push_back("MessageBox");
        oConfig.m_vDictionaries.push_back("Torvik Bateau");
        oConfig.m_vCells.push_back({{0, 0}, {5, 0}});
        oConfig.m_vCells.push_back({{5, 0}, {0, 0}});
        // The new actions go at the end of the list, so their indexes start at its old size: the
        // first five belong to the group-1 list, the next five to the group-0 list.
        const int iFirst = int(oConfig.m_vActions.size());
        for (int i = 0; i < 10; ++i)
        {
            // Copying an existing action fills in the fields that are not set here. It is a local
            // copy, so push_back may move the vector's storage without harm.
            oSLegacyInputAction oAction = oConfig.m_vActions[0];
            // The second number runs from 60 to 69, so no two of the added actions share a
            // binding.
            oAction.m_aBindings[0] = {1, std::uint8_t(60 + i), 0};
            oConfig.m_vActions.push_back(oAction);
        }
        for (int i = 0; i < 5; ++i)
            oConfig.m_vGroupActions[1].push_back(std::uint8_t(iFirst + i));
        for (int i = 5; i < 10; ++i)
            oConfig.m_vGroupActions[0].push_back(std::uint8_t(iFirst + i));
        return oConfig;
    }

    void Frame(std::vector<int> a_vEntries = {})
    {
        // Press, update and release in one call make each Frame a fresh press, so seven calls with
        // OptRight are seven steps and not one held key.
        Press(a_vEntries);
        m_oScreen.UpdateScreen(Time());
        Release();
    }
    // The action index of a target: the action at its position of its map.
    int TargetAction(const CKHkInterfaceOption::KTarget& a_rTarget)
    {
        // A target holds a position within a map, while GetBoundCode wants the action's own index,
        // so the map has to translate it. -1 stands for a group that lacks the map.
        CKInputDico* pMap = m_pInput->m_oInput.GetCell(int(a_rTarget.m_u32Group), int(a_rTarget.m_u32Map));
        return pMap ? pMap->ActionAt(int(a_rTarget.m_u32Action)) : -1;
    }
    bool MenuShown(int a_iMenu) const { return m_vMenus[std::size_t(a_iMenu)]->m_oMenu.IsVisible(); }
    void SelectMain(IKNode2d* a_pItem) { static_cast<IKButton2d*>(a_pItem)->Select(); }
    // Works from the main page only, after Enter or after a return with Back, because the page
    // item is validated there.
    void OpenPage(IKNode2d* a_pPageItem)
    {
        SelectMain(a_pPageItem);
        Frame({OptValidate});
    }
    // Lets every key of the devices go, so that a capture can arm.
    void ReleaseDevices()
    {
        CKInput& rInput = m_pInput->m_oInput;
        // The states are cleared in the devices themselves. Keyboards, mice and pads all matter,
        // since the capture waits until every key is up.
        rInput.ClearKeyboards();
        for (auto& pMouse : rInput.m_vMice)
            std::memset(pMouse->m_auStates, 0, IKMouse::Entries);
        for (auto& pPad : rInput.m_vPads)
            std::memset(pPad->m_auStates, 0, sizeof(pPad->m_auStates));
    }

    static inline std::vector<int> s_vOptionLanguages;
    CLocManager m_oLoc;
    CKGrpFrontEnd m_oGroup;
    CKHkInterfaceOption m_oScreen;
    KOptionTestBox m_oQuestionBox;
    // The third bar has five cells against ten for the others, so a full volume asks for more
    // cells than it has.
    KOptionTestBar m_oMusicBar{10}, m_oEffectsBar{10}, m_oThirdBar{5};
    KOptionTestBar m_oFlags{1};
    CKSoundDictionaryID m_oSoundTable;
    CColorTextButton2d* m_pDefaults = nullptr;
};
} // namespace

TEST_F(CKHkInterfaceOptionTest, VolumesStepByTenthsWithinTheEndsAndLightTheirCells)
{
    // Cells lit per volume (0.35 lights four; a tenth reached by steps lights
    // exactly its count).
    const struct
    {
        float m_fVolume;
        std::uint32_t m_uLit;
    } aCells[] = {{0.0f, 0}, {0.05f, 1}, {0.35f, 4}, {0.5f - 0.1f - 0.1f, 3}, {0.9f + 0.1f, 10}, {1.0f, 10}, {7.0f, 10}};
    for (const auto& rCase : aCells)
        EXPECT_EQ(rCase.m_uLit, CKHkInterfaceOption::LitCells(rCase.m_fVolume)) << rCase.m_fVolume;

    m_oScreen.Enter();
    OpenPage(m_oScreen.m_pSoundPageItem);
    EXPECT_EQ(CKHkInterfaceOption::PageSound, m_oScreen.m_u8Page);
    static_cast<IKButton2d*>(m_oScreen.m_pMusicItem)->Select();
    for (int i = 0; i < 7; ++i)
        Frame({OptRight});
    EXPECT_EQ(1.0f, m_oGame.m_f32MusicVolume);
    EXPECT_EQ(10u, m_oMusicBar.Lit());
    // The flagged sound object plays at the music volume while it is set.
    EXPECT_EQ(1.0f, m_oSoundTable.GetObject(0)->m_fVolume);
    EXPECT_EQ(0.5f, m_oManager.m_fEffectsVolume);
    // Ten steps lead from 1.0 to 0.0; the two extra ones must not go below. The exact comparison
    // after the loop holds because the end value is set, not merely reached by subtraction.
    for (int i = 0; i < 12; ++i)
        Frame({OptLeft});
    EXPECT_EQ(0.0f, m_oGame.m_f32MusicVolume);
    EXPECT_EQ(0u, m_oMusicBar.Lit());
    // Effects go to the manager and the sound module; the third volume's bar
    // of five cells lights no more than it has.
    static_cast<IKButton2d*>(m_oScreen.m_pEffectsItem)->Select();
    Frame({OptLeft});
    Frame({OptLeft});
    // Two steps down from 0.5. This value lies between the ends and carries rounding, hence the
    // tolerance.
    EXPECT_NEAR(0.3f, m_oGame.m_f32EffectsVolume, 1e-6f);
    EXPECT_NEAR(0.3f, m_oManager.m_fEffectsVolume, 1e-6f);
    EXPECT_EQ(3u, m_oEffectsBar.Lit());
    static_cast<IKButton2d*>(m_oScreen.m_pThirdVolumeItem)->Select();
    for (int i = 0; i < 6; ++i)
        Frame({OptRight});
    EXPECT_EQ(1.0f, m_oGame.m_f32ThirdVolume);
    EXPECT_EQ(1.0f, m_oManager.GetThirdVolume());
    EXPECT_EQ(5u, m_oThirdBar.Lit());
    EXPECT_FALSE(m_oThirdBar.m_bPastTheCells);
    // Moving off the third volume item: the flagged object is set back to
    // the frame's effects volume, then takes the volume of the item left.
    Frame({OptUp});
    EXPECT_EQ(1.0f, m_oSoundTable.GetObject(0)->m_fVolume);
    EXPECT_EQ(0.25f, m_oSoundTable.GetObject(1)->m_fVolume); // not flagged
    Frame({OptUp});
    EXPECT_NEAR(0.3f, m_oSoundTable.GetObject(0)->m_fVolume, 1e-6f);
    // Back returns to the main page.
    Frame({OptBack});
    EXPECT_EQ(CKHkInterfaceOption::PageMain, m_oScreen.m_u8Page);
    EXPECT_TRUE(MenuShown(0));
    EXPECT_FALSE(MenuShown(1));
}

TEST_F(CKHkInterfaceOptionTest, TheSoundModeCyclesBothWays)
{
    m_oScreen.Enter();
    OpenPage(m_oScreen.m_pSoundPageItem);
    static_cast<IKButton2d*>(m_oScreen.m_pSoundModeItem)->Select();
    const struct
    {
        int m_iEntry;
        std::vector<int> m_vModes;
    } aCases[] = {{OptRight, {1, 2, 0}}, {OptLeft, {2, 1, 0}}, {CKHkInterfaceBase::ActionRightAlt, {1, 2, 0}}};
    for (const auto& rCase : aCases)
    {
        // Each case starts from mode 0 and is back there after three presses. Left from 0 must
        // wrap to 2 and not become -1.
        m_oGame.SetSoundMode(0);
        for (int iMode : rCase.m_vModes)
        {
            Frame({rCase.m_iEntry});
            EXPECT_EQ(iMode, m_oGame.GetSoundMode()) << rCase.m_iEntry;
        }
    }
}

TEST_F(CKHkInterfaceOptionTest, BackOnTheMainPagePutsTheEnteredSettingsBack)
{
    // These differ from the defaults, so the defaults item has to change each of them and Back has
    // to restore each: music 0.2 becomes 0.5 and then 0.2 again.
    m_oGame.m_f32MusicVolume = 0.2f;
    m_oGame.SetGameFlag(CKTorvikGameManager::FlagSetting4, false);
    m_oGame.SetSoundMode(1);
    m_oGame.SetGameFlag(CKTorvikGameManager::FlagVibration, true);
    m_oGame.m_u32DisplayWidth = 1024;
    // Back copies this screen id into m_u8NextScreen, so it must be set before the screen is left.
    m_oScreen.SetReturnScreen(CKHkInterfaceBase::ScreenMain);
    m_oScreen.Enter();
    EXPECT_EQ(OptionTextColour, m_oScreen.m_u32TextColor);
    EXPECT_EQ(OptionSelectedColour, m_oScreen.m_u32SelectedColor);
    // Language 1 has code 2: picture 1 of the flags.
    EXPECT_EQ(1, m_oFlags.m_vPictures[0]);
    // The language one on, the defaults, vibration off on the controls page.
    SelectMain(m_oScreen.m_pLanguageItem);
    Frame({OptRight});
    EXPECT_EQ(std::vector<int>{2}, s_vOptionLanguages);
    // Language 2 has code 3, which stands first in the code table, hence picture 0.
    EXPECT_EQ(0, m_oFlags.m_vPictures[0]);
    SelectMain(m_oScreen.m_pDefaultsItem);
    Frame({OptValidate});
    EXPECT_EQ(0.5f, m_oGame.m_f32MusicVolume);
    EXPECT_TRUE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagSetting4));
    EXPECT_EQ(0, m_oGame.GetSoundMode());
    EXPECT_FALSE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagVibration));
    // Empties the recorded sounds, so that the one checked further down belongs to Back alone.
    Sounds();
    Frame({OptBack});
    // Back puts the entered language in place through the same link, so its call follows the one
    // made by the step to the right.
    EXPECT_EQ((std::vector<int>{2, 1}), s_vOptionLanguages);
    EXPECT_EQ(0.2f, m_oGame.m_f32MusicVolume);
    EXPECT_FALSE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagSetting4));
    EXPECT_EQ(1, m_oGame.GetSoundMode());
    EXPECT_TRUE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagVibration));
    EXPECT_EQ(1, m_pInput->m_oInput.m_uVibrationAllowed);
    // The display does not return to the 1024 set before Enter; 640 x 480 x 16 is expected here.
    EXPECT_EQ(640u, m_oGame.m_u32DisplayWidth);
    EXPECT_EQ(480u, m_oGame.m_u32DisplayHeight);
    EXPECT_EQ(16u, m_oGame.m_u32DisplayDepth);
    // Back only notes the next screen in this frame; the group changes screens in the next one.
    EXPECT_EQ(CKHkInterfaceBase::ScreenMain, m_oScreen.m_u8NextScreen);
    EXPECT_EQ(std::vector<std::string>{"Start 2"}, Sounds());
    // The next frame goes back (no fade runs) and runs no page.
    KTakeRecordedCalls();
    // The test called Enter directly and sent no message, so the group has to be told which screen
    // is current before it can leave it.
    m_oGroup.SetCurrentScreen(CKHkInterfaceBase::ScreenOption);
    Frame({OptBack});
    EXPECT_FALSE(MenuShown(0));
    EXPECT_EQ(CKHkInterfaceBase::ScreenMain, m_oGroup.GetCurrentScreen());
    // Unchanged, which shows that the second Back was not handled as a press on the main page.
    EXPECT_EQ((std::vector<int>{2, 1}), s_vOptionLanguages);
}

TEST_F(CKHkInterfaceOptionTest, TheLanguageItemWrapsRoundTheLanguages)
{
    const struct
    {
        std::uint16_t m_uCurrent;
        int m_iEntry;
        int m_iNext;
    } aCases[] = {{2, OptRight, 0}, {0, OptLeft, 2}, {1, OptLeft, 0}, {0, CKHkInterfaceBase::ActionRightAlt, 1}};
    for (const auto& rCase : aCases)
    {
        // Each case sets the current language before Enter. With three languages, right from 2
        // gives 0 and left from 0 gives 2.
        m_oLoc.SetSelectedLanguage(rCase.m_uCurrent);
        s_vOptionLanguages.clear();
        m_oScreen.Enter();
        SelectMain(m_oScreen.m_pLanguageItem);
        Frame({rCase.m_iEntry});
        EXPECT_EQ(std::vector<int>{rCase.m_iNext}, s_vOptionLanguages) << rCase.m_uCurrent;
    }
    // Right elsewhere changes no language.
    s_vOptionLanguages.clear();
    SelectMain(m_oScreen.m_pAcceptItem);
    Frame({OptRight});
    EXPECT_TRUE(s_vOptionLanguages.empty());
}

TEST_F(CKHkInterfaceOptionTest, VideoModesCycleAndANewModeIsKeptOnlyWhenConfirmed)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // Kept so that it can be put back at the end, while oEngine still exists.
    GfxDeviceControlFn pfnDevice = g_pGfxEngine->m_oDevice.m_pfnControl;
    g_pGfxEngine->m_oDevice.m_pfnControl = &OptionModesControl;
    // These are file-level variables that keep their values between tests, so the test sets all
    // three itself.
    s_iOptionModes = 4;
    s_iOptionCurrent = 2;
    s_bOptionFlagged = true;
    m_oGame.m_u32DisplayWidth = 1024;
    m_oGame.m_u32DisplayHeight = 768;
    m_oGame.m_u32DisplayDepth = 32;
    m_oScreen.Enter();
    OpenPage(m_oScreen.m_pDisplayPageItem);
    // Device mode 2 is current, and the list starts at mode 1, so the index is 1.
    EXPECT_EQ(1, m_oScreen.m_i32ModeListIndex);
    EXPECT_EQ(1024, m_oLoc.GetVariable(0));
    static_cast<IKButton2d*>(m_oScreen.m_pDisplayModeItem)->Select();
    // List indexes 0-2 are modes 1-3.
    const struct
    {
        int m_iEntry;
        std::int32_t m_iIndex, m_iWidth;
    } aSteps[] = {{OptRight, 2, 1280}, {OptRight, 0, 800}, {OptLeft, 2, 1280}, {OptLeft, 1, 1024}, {OptLeft, 0, 800}};
    for (const auto& rStep : aSteps)
    {
        Frame({rStep.m_iEntry});
        EXPECT_EQ(rStep.m_iIndex, m_oScreen.m_i32ModeListIndex);
        EXPECT_EQ(rStep.m_iWidth, m_oLoc.GetVariable(0));
    }
    // 800 x 600 x 16: timed out after ten seconds of frames, back to 1024.
    Frame({OptValidate});
    EXPECT_EQ(std::vector<std::int32_t>{0x40000077}, m_oQuestionBox.m_vAsked);
    EXPECT_EQ(159, m_oQuestionBox.m_iCountDownCalls); // 160 steps of 1/16 s
    EXPECT_EQ(1, m_oScreen.m_i32ModeListIndex);
    EXPECT_EQ(1024u, m_oGame.m_u32DisplayWidth);
    EXPECT_EQ(1024, m_oLoc.GetVariable(0));
    // "No" goes back too; "yes" keeps it, and the next refusal comes back to
    // the kept one.
    Frame({OptRight});
    // Answers used here are 5 for yes, 6 for no and 7 for timed out. Right leads from index 1 to
    // 2, 1280 wide, and the refusal brings back 1024.
    m_oQuestionBox.m_dAnswers = {6};
    Frame({OptValidate});
    EXPECT_EQ(1024u, m_oGame.m_u32DisplayWidth);
    Frame({OptRight});
    m_oQuestionBox.m_dAnswers = {5};
    Frame({OptValidate});
    EXPECT_EQ(1280u, m_oGame.m_u32DisplayWidth);
    Frame({OptLeft});
    // Left goes from 1280 to 1024. The refusal returns to 1280 because the yes made that the
    // stored mode.
    m_oQuestionBox.m_dAnswers = {7};
    Frame({OptValidate});
    EXPECT_EQ(1280u, m_oGame.m_u32DisplayWidth);
    EXPECT_EQ(2, m_oScreen.m_i32ModeListIndex);
    // Any other answer keeps the new mode; the stored mode asks nothing.
    Frame({OptLeft});
    m_oQuestionBox.m_dAnswers = {3};
    Frame({OptValidate});
    EXPECT_EQ(1024u, m_oGame.m_u32DisplayWidth);
    m_oQuestionBox.m_vAsked.clear();
    Frame({OptValidate});
    EXPECT_TRUE(m_oQuestionBox.m_vAsked.empty());

    // With fewer than two modes nothing cycles; with no selectable current
    // mode a refused mode stays (there is none to go back to).
    for (const int iModes : {1, 0, -1})
    {
        // The index must stay at 1 for a single mode, for none and for a negative count.
        s_iOptionModes = iModes;
        Frame({OptRight});
        EXPECT_EQ(1, m_oScreen.m_i32ModeListIndex) << iModes;
    }
    s_iOptionModes = 4;
    s_bOptionFlagged = false;
    Frame({OptBack});
    // Opening the page again makes the screen look up the current mode anew. That mode is now not
    // selectable, so no list index fits and it becomes -1, from where Right leads to 0.
    OpenPage(m_oScreen.m_pDisplayPageItem);
    EXPECT_EQ(-1, m_oScreen.m_i32ModeListIndex);
    EXPECT_EQ(800, m_oLoc.GetVariable(0)); // mode 1 shown
    static_cast<IKButton2d*>(m_oScreen.m_pDisplayModeItem)->Select();
    Frame({OptRight});
    EXPECT_EQ(0, m_oScreen.m_i32ModeListIndex);
    m_oQuestionBox.m_dAnswers = {6};
    Frame({OptValidate});
    // The answer was no, yet 800 x 600 x 16 stays, since there was no former index to return to.
    EXPECT_EQ(800u, m_oGame.m_u32DisplayWidth);
    EXPECT_EQ(600u, m_oGame.m_u32DisplayHeight);
    EXPECT_EQ(16u, m_oGame.m_u32DisplayDepth);
    g_pGfxEngine->m_oDevice.m_pfnControl = pfnDevice;
    GfxTakeError();
}

TEST_F(CKHkInterfaceOptionTest, TheDisplayValueStepsWithinItsBounds)
{
    m_oGame.m_u32DisplayPending = 1;
    m_oScreen.Enter();
    OpenPage(m_oScreen.m_pDisplayPageItem);
    // The dial starts from the pending value. Three presses to the left then give 0, -1 and -1
    // again, as -1 is the lower bound.
    EXPECT_EQ(1, m_oScreen.m_i32DialValue);
    static_cast<IKButton2d*>(m_oScreen.m_pDialItem)->Select();
    Frame({OptLeft});
    Frame({OptLeft});
    Frame({OptLeft});
    EXPECT_EQ(-1, m_oScreen.m_i32DialValue);
    EXPECT_EQ(-1, m_oLoc.GetVariable(3));
    // Validate with a value other than the pending one clears it.
    Frame({OptValidate});
    EXPECT_EQ(0u, m_oGame.m_u32DisplayPending);
    // Set one below the upper bound directly instead of by many presses; the first step reaches
    // the bound and the second must not pass it.
    m_oScreen.m_i32DialValue = CKHkInterfaceOption::MaxDialValue - 1;
    Frame({OptRight});
    Frame({OptRight});
    EXPECT_EQ(CKHkInterfaceOption::MaxDialValue, m_oScreen.m_i32DialValue);
    EXPECT_EQ(CKHkInterfaceOption::MaxDialValue, m_oLoc.GetVariable(3));
}

TEST_F(CKHkInterfaceOptionTest, TheBindingTableKeepsTheTargetsOfTheGroupsTheInputModuleHas)
{
    // Command 14: the interface's left and its alternate, the message box's
    // two lefts; command 4 keeps only the heroes' action (no ballista, no
    // sequence group); command 18 (the camera) has none.
    const auto& r14 = m_oScreen.GetCommandTargets(14);
    ASSERT_EQ(4u, r14.m_u32Count);
    // The group numbers are looked up by name, so the expected rows don't depend on the order of
    // the names in the configuration.
    const int iInterface = m_pInput->m_oInput.FindActionByName("Torvik Trio Interface");
    const int iBox = m_pInput->m_oInput.FindActionByName("MessageBox");
    // A row is the action's position, its group and its map. Rows are compared one by one, so the
    // order of the targets counts as well.
    const std::uint32_t auExpected[4][3] = {{2, std::uint32_t(iInterface), 1}, {18, std::uint32_t(iInterface), 1},
                                            {0, std::uint32_t(iBox), 1}, {3, std::uint32_t(iBox), 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(auExpected[i][0], r14.m_aTargets[i].m_u32Action) << i;
        EXPECT_EQ(auExpected[i][1], r14.m_aTargets[i].m_u32Group) << i;
        EXPECT_EQ(auExpected[i][2], r14.m_aTargets[i].m_u32Map) << i;
    }
    EXPECT_EQ(1u, m_oScreen.GetCommandTargets(4).m_u32Count);
    EXPECT_EQ(5u, m_oScreen.GetCommandTargets(4).m_aTargets[0].m_u32Action);
    EXPECT_EQ(2u, m_oScreen.GetCommandTargets(0).m_u32Count);
    EXPECT_EQ(0u, m_oScreen.GetCommandTargets(18).m_u32Count);
    EXPECT_EQ(2u, m_oScreen.GetCommandTargets(3).m_u32Count); // trio and boat, no ballista
    m_oScreen.Clear();
    EXPECT_EQ(0u, m_oScreen.GetCommandTargets(14).m_u32Count);
}

TEST_F(CKHkInterfaceOptionTest, RebindingACommandBindsEveryActionItStandsForThenIgnoresTwoFrames)
{
    m_oScreen.Enter();
    OpenPage(m_oScreen.m_pControlsPageItem);
    EXPECT_EQ(CKHkInterfaceOption::PageControls, m_oScreen.m_u8Page);
    EXPECT_EQ(0, m_oScreen.m_i32SubPage);
    // The variable holds the sub-page number counted from 1, so sub-page 0 is shown as 1.
    EXPECT_EQ(1, m_oLoc.GetVariable(7));
    EXPECT_TRUE(MenuShown(4));
    EXPECT_FALSE(MenuShown(0));
    // The last element of the sub-page is selected: command 18's button.
    EXPECT_EQ(m_oScreen.m_apCommandButtons[18], m_vMenus[4]->m_oMenu.GetSelectedChild());
    // Command 18 has no target: validate starts no capture.
    Frame({OptValidate});
    EXPECT_EQ(0, m_oScreen.m_bCapturing);
    static_cast<IKButton2d*>(m_oScreen.m_apCommandButtons[14])->Select();
    // Gives the text an id other than -1, so that the -1 expected once the capture starts is a
    // real change.
    KTextOf(m_oScreen.m_apKeyTexts[14])->SetTextId(5);
    Frame({OptValidate});
    EXPECT_EQ(1, m_oScreen.m_bCapturing);
    EXPECT_EQ(14u, m_oScreen.m_u32CaptureCommand);
    EXPECT_EQ(-1, KTextOf(m_oScreen.m_apKeyTexts[14])->GetTextId());
    // The key text shows the capture colour while the pulse runs.
    EXPECT_EQ(CKHkInterfaceOption::CaptureColour, KTextOf(m_oScreen.m_apKeyTexts[14])->GetColour());
    // While capturing, Back and the moves are not read.
    ReleaseDevices();
    // The key of Back is down during this update, so not every key is up: the capture neither arms
    // nor takes that key, and the page stays.
    Frame({OptBack});
    EXPECT_EQ(CKHkInterfaceOption::PageControls, m_oScreen.m_u8Page);
    EXPECT_EQ(1, m_oScreen.m_bCapturing);
    ReleaseDevices();
    m_oScreen.UpdateScreen(Time()); // every key up: the capture arms
    // 255 marks key 90 as down. The state is set by hand and followed by a plain update, as Frame
    // would press and release entries of its own.
    m_pInput->m_oInput.m_vKeyboards[0]->m_auStates[90] = 255;
    m_oScreen.UpdateScreen(Time());
    EXPECT_EQ(0, m_oScreen.m_bCapturing);
    EXPECT_EQ(2u, m_oScreen.m_u32CaptureCooldown);
    const auto& r14 = m_oScreen.GetCommandTargets(14);
    // The bound code is 0x3000 plus the key, here 0x305A, and each of the command's four targets
    // must have it.
    for (std::uint32_t i = 0; i < r14.m_u32Count; ++i)
        EXPECT_EQ(0x3000 + 90, m_pInput->m_oInput.GetBoundCode(TargetAction(r14.m_aTargets[i]))) << i;
    // The interface's right keeps its key.
    EXPECT_NE(0x3000 + 90, m_pInput->m_oInput.GetBoundCode(TargetAction({3, r14.m_aTargets[0].m_u32Group, 1})));
    // Two frames ignore every action; the third moves.
    IKNode2d* pBefore = m_vMenus[4]->m_oMenu.GetSelectedChild();
    // Nothing else lets this key go. The ignored frames are then counted: the cooldown falls from
    // 2 to 1 to 0, and the move works in the frame after that.
    m_pInput->m_oInput.m_vKeyboards[0]->m_auStates[90] = 0;
    Frame({OptDown});
    Frame({OptDown});
    EXPECT_EQ(pBefore, m_vMenus[4]->m_oMenu.GetSelectedChild());
    EXPECT_EQ(0u, m_oScreen.m_u32CaptureCooldown);
    Frame({OptDown});
    EXPECT_NE(pBefore, m_vMenus[4]->m_oMenu.GetSelectedChild());
}

TEST_F(CKHkInterfaceOptionTest, TheTabsWrapRoundTheSubPagesAndVibrationToggles)
{
    m_oScreen.Enter();
    OpenPage(m_oScreen.m_pControlsPageItem);
    // Left on sub-page 0's tab goes to sub-page 2, right from there to 0.
    const struct
    {
        int m_iEntry;
        std::int32_t m_iSubPage;
    } aSteps[] = {{OptLeft, 2}, {OptRight, 0}, {OptRight, 1}, {CKHkInterfaceBase::ActionLeftAlt, 0}};
    for (const auto& rStep : aSteps)
    {
        // Left and right turn the sub-page only from its tab, so the tab of the current sub-page
        // is selected again before each step.
        static_cast<IKButton2d*>(m_oScreen.m_apControlsTabs[m_oScreen.m_i32SubPage])->Select();
        // Taken before the update, which changes m_i32SubPage; it is needed to check that the menu
        // just left is hidden.
        const std::int32_t iFrom = m_oScreen.m_i32SubPage;
        Frame({rStep.m_iEntry});
        EXPECT_EQ(rStep.m_iSubPage, m_oScreen.m_i32SubPage) << iFrom;
        EXPECT_EQ(rStep.m_iSubPage + 1, m_oLoc.GetVariable(7)) << iFrom;
        EXPECT_TRUE(MenuShown(4 + rStep.m_iSubPage)) << iFrom;
        EXPECT_FALSE(MenuShown(4 + iFrom)) << iFrom;
    }
    static_cast<IKButton2d*>(m_oScreen.m_pVibrationItem)->Select();
    m_oGame.SetVibration(false);
    Frame({OptRight});
    EXPECT_TRUE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagVibration));
    EXPECT_EQ(1, m_pInput->m_oInput.m_uVibrationAllowed);
    Frame({OptLeft});
    EXPECT_FALSE(m_oGame.GetGameFlag(CKTorvikGameManager::FlagVibration));
    EXPECT_EQ(0, m_pInput->m_oInput.m_uVibrationAllowed);
    Frame({OptBack});
    EXPECT_EQ(CKHkInterfaceOption::PageMain, m_oScreen.m_u8Page);
    EXPECT_TRUE(MenuShown(0));
    EXPECT_FALSE(MenuShown(4));
}

TEST_F(CKHkInterfaceOptionTest, TheRecordLoadsAndSavesBack)
{
    KInterfaceTestReferences oTable;
    // Records name objects by position: 0 the group, 1 to 3 the bars, 4 the flags, 5 the language
    // item, 6 the button of command 14, 7 key text 22 and 8 the dial text.
    oTable.m_vpObjects = {&m_oGroup, &m_oMusicBar, &m_oEffectsBar, &m_oThirdBar, &m_oFlags, m_oScreen.m_pLanguageItem,
                          m_oScreen.m_apCommandButtons[14], m_oScreen.m_apKeyTexts[22], m_oScreen.m_pDialText};
    oSLegacyInterfaceOption oRecord;
    oRecord.m_oBase.m_iMenuIndex = 0;
    oRecord.m_oBase.m_uFrontEnd = 0;
    oRecord.m_auGroup1 = {1, 2, 3, 4, 5};
    // Slot 13 is the accept item. It names the language item's object on purpose of the check
    // below, which shows that one object may fill two slots.
    oRecord.m_auGroup2[13] = 5;
    oRecord.m_auKeptBlock3[35] = 9;
    oRecord.m_auLanguageCodes = {1, 2, 3, 4, 5};
    oRecord.m_auMenuIndexes = {1, 2, 3};
    oRecord.m_uSubPageVarId = 7;
    oRecord.m_auCommandButtons[14] = 6;
    oRecord.m_auKeyTexts[22] = 7;
    oRecord.m_auControlsMenuIndexes = {4, 5, 6};
    oRecord.m_auModeVarIds = {0, 1, 2};
    oRecord.m_auKeptRefs13[1] = 0; // a kept reference may name any object
    oRecord.m_auDial[1] = 8;
    oRecord.m_uDialVarId = 3;
    oRecord.m_uModeQuestionTextId = 0x40000077u;
    oRecord.m_auKeptValues19 = {11, 12};
    const std::vector<std::uint8_t> vRecord = oLegacyInterfaceOptionData(oRecord);
    CKHkInterfaceOption oLoaded;
    {
        KMemBytes oBytes(vRecord);
        oBytes.m_oFile.SetReader(&oTable);
        oBytes.m_oFile.SetRecordEnd(std::int64_t(vRecord.size()));
        ASSERT_EQ(1, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    }
    EXPECT_EQ(CKHkInterfaceBase::ScreenOption, oLoaded.m_u8ScreenId);
    EXPECT_EQ(&m_oThirdBar, oLoaded.m_pVolumeBarThird);
    EXPECT_EQ(&m_oFlags, oLoaded.m_pLanguageFlags);
    EXPECT_EQ(m_oScreen.m_pLanguageItem, oLoaded.m_pAcceptItem);
    EXPECT_EQ(m_oScreen.m_apCommandButtons[14], oLoaded.m_apCommandButtons[14]);
    EXPECT_EQ(m_oScreen.m_apKeyTexts[22], oLoaded.m_apKeyTexts[22]);
    EXPECT_EQ(&m_oGroup, oLoaded.m_apKeptRefs13[1]);
    EXPECT_EQ(m_oScreen.m_pDialText, oLoaded.m_pDialText);
    EXPECT_EQ(6u, oLoaded.m_au32ControlsMenuIndexes[2]);
    EXPECT_EQ(0x40000077u, oLoaded.m_u32ModeQuestionTextId);
    EXPECT_EQ(12u, oLoaded.m_au32KeptValues19[1]);
    // The binding table is built by the load.
    EXPECT_EQ(4u, oLoaded.GetCommandTargets(14).m_u32Count);
    KInterfaceTestWriter oWriter(&oTable);
    KMemBytes oOut({});
    oOut.m_oFile.SetWriter(&oWriter);
    ASSERT_EQ(1, oLoaded.Save(&oOut.m_oFile, KSaveLevel));
    // Equal bytes also prove the kept fields that have no check of their own, such as the kept
    // block.
    EXPECT_EQ(vRecord, oOut.Used());
    // A bar naming a text button fails; so does a cut record.
    oRecord.m_auGroup1[0] = 5;
    const std::vector<std::uint8_t> vWrong = oLegacyInterfaceOptionData(oRecord);
    KMemBytes oBytes(vWrong);
    oBytes.m_oFile.SetReader(&oTable);
    EXPECT_EQ(0, oLoaded.Load(&oBytes.m_oFile, KSaveLevel));
    // Two bytes short, so the load gets nearly to the end of the record before it runs out, and it
    // must still return 0.
    KMemBytes oCut(std::vector<std::uint8_t>(vRecord.begin(), vRecord.end() - 2));
    oCut.m_oFile.SetReader(&oTable);
    EXPECT_EQ(0, oLoaded.Load(&oCut.m_oFile, KSaveLevel));
}
