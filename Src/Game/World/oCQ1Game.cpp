/*
 * Ties the legacy game, the remaster renderer and the engine's game loop together. The constructor
 * connects the graphic synchronisation and the legacy scene layer's callbacks, Setup reads the
 * settings profile ahead of the window, and RegisterGameCategory adds interface layers, typography
 * and pad icons. Update advances the look transition and ticks the life cycle; PostUpdate hands
 * the scene, look, sky, fog and cameras to the main view's pipeline. That pipeline is fetched anew
 * wherever it is needed, because it can be replaced at any time.
 */
#include "Game/World/oCQ1Game.h"

#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oSIniFile.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Kernel/Text/oSTypographyRules.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/Saves/oSaveImage.h"
#include "Engine/Game/Texts/oLocalTexts.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Game/World/oSQ1InputIcons.h"
#include "Engine/Game/oIGameState.h"
#include "Engine/Input/oSInputPadSet.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/Standard/oStaticMeshDefaults.h"
#include "Game/World/Render/oCQ1RenderPipeline.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oQ1FrontEndLinks.h"
#include "Game/World/oQ1LookTransition.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1Game, oCQ1Game::ClassId, oIGame, oEMetaRoute::Virtual)

namespace
{
// One interface layer. Its position in the table below is the index that GetUiLayer,
// GetUiLayerName and GetUiLayerId take; the id is what the desktop knows it by.
struct oSQ1GameLayer
{
    std::int32_t m_iId;
    const char* m_pName;
};
constexpr oSQ1GameLayer s_aQ1GameLayers[oCQ1Game::LayerCount] = {
    {0x131F20B6, "ShopMenu"},   {0x1190114F, "Hud"},         {0x117C80AD, "Menu"},
    {0x117C80AE, "MessageBox"}, {0x117C80AF, "WarnMessage"}, {0x1233EDED, "NowSaving"},
};
// An index into s_aQ1GameLayers, not a layer id: entry 1 is "Hud".
constexpr std::uint32_t s_uQ1HudLayer = 1;

// The position is the key number that GetCommonText takes, so key 2 is "PopUp_Yes". Inserting a
// name in the middle shifts the number of each one after it.
constexpr const char* s_apQ1CommonTextKeys[oCQ1Game::CommonTextCount] = {
    "PopUp_No", "PopUp_Ok", "PopUp_Yes", "PopUp_Cancel", "PopUp_AskQuitTitle", "PopUp_AskQuitDesc",
    "PopUp_AskNewGameTitle", "PopUp_AskNewGameDesc", "PopUp_AskConfirmationTitle", "PopUp_AskConfirmationDesc",
    "PopUp_AskExitCampTitle", "PopUp_AskExitCampDesc", "PopUp_AskTravelTitle", "PopUp_AskTravelDesc",
    "OptionText_NeedReboot_Title", "OptionText_NeedReboot_Desc", "Popup_QS_Replay_Title", "Popup_QS_Replay_Desc",
    "Popup_QuitToMap", "Popup_Confirmation", "Option_SubtitleCinematic", "Option_Sfx", "Option_Music",
    "Option_Speech", "Option_Windowed", "Option_VSync", "Option_DisplayScreen", "Option_Resolution",
    "Option_GraphicQuality", "Option_Low", "Option_Medium", "Option_Hight", "Option_Default", "OptionText_Reset",
    "OptionText_Vibration", "OptionText_On", "OptionText_Off", "OptionText_Gamma", "OptionText_PressKey",
    "Option_Bloom", "Option_AmbientOcclusion", "Option_IndirectLighting", "Option_DepthofField", "Option_Language",
    "Option_Language_Voice", "Option_AudioOutput", "OptionsCategory_NewMusic", "OptionsCategory_NewAnim",
    "OptionsCategory_NewSFX", "Option_Environment", "Option_Remaster", "Option_Retro", "Option_AutoSave",
    "Option_SpeedRunnerTimer", "Option_BlackStrips", "Option_VibrationForce", "MenuOption_InverseRotationX",
    "MenuOption_InverseRotationY", "MenuOption_TransitionSFX", "MenuOption_Sound",
    "MenuText_AutosavePopupDescOption", "Difficulty_Title1", "Difficulty_Title2", "Difficulty_Title3",
    "MenuText_Extreme", "SaveMenu_Hours", "SaveMenu_Minutes", "SaveMenu_Game", "MenuText_Charger", "MenuText_Save",
    "Popup_SelectSlotTitle", "Popup_SelectSlotDesc", "Popup_SelectSlotOverWriteDesc", "MenuText_ReturnToMap",
    "Level_Zadaz", "Level_Normandie", "Level_Grece", "Level_Helvetie", "Level_Egypte", "Level_Rome",
    "MenuText_Player1", "MenuText_Player2", "MenuText_BackSolo", "HUD_100", "MenuText_Enable", "MenuText_Disable",
    "QS_Unlock", "PopUp_EndGame_Title", "PopUp_EndGame", "SkinName_Classic", "SkinTitle_Classic",
    "SkinName_Legionary", "SkinTitle_Legionary", "SkinName_Viking", "SkinTitle_Viking", "Popup_Change",
    "Popup_Unchange", "OptionText_Forward", "OptionText_Backward", "OptionText_GoLeft", "OptionText_GoRight",
    "Controls_Jump", "Controls_Attack", "Controls_Catch", "Controls_Dash", "Controls_IACatch", "None",
    "Controls_Wuffel", "Camera_Up", "Camera_Down", "Camera_Left", "Camera_Right", "Controls_SwitchMod",
    "DefiText_Activated",
};
static_assert(sizeof(s_apQ1CommonTextKeys) / sizeof(s_apQ1CommonTextKeys[0]) == oCQ1Game::CommonTextCount);

// Setup offers the languages in this order; the default, 1, comes first.
constexpr std::uint32_t s_auQ1GameLanguages[oCQ1Game::GameLanguageCount] = {1, 0, 2, 4, 3};
constexpr std::uint32_t s_uQ1DefaultLanguage = 1;

// One language's typography: the quotation marks, the two spacing words,
// the spaces before ! ? : ; and U+2026 (-1 leaves the text, 0 removes a
// space), and whether two and three full stops become U+2026. Every
// language trims trailing spaces and collapses runs of spaces.
struct oSQ1Typography
{
    std::uint32_t m_uLanguage;
    // Read by position in InstallTypographyDefaults, so the order must match the setters there.
    // Language 1 has 0x202F at index 4, the space put before an exclamation mark, and 0 at index
    // 8, which removes the space before U+2026.
    std::int32_t m_aiWords[9];
};
constexpr std::int32_t s_iQ1Off = -1;
// A language without an entry, such as 10, keeps just the two space rules that the first loop of
// InstallTypographyDefaults sets.
constexpr oSQ1Typography s_aQ1Typography[] = {
    {0, {0x201C, 0x201D, 0, 0, 0, 0, 0, 0, 0}},
    {1, {0xAB, 0xBB, 0x202F, 0x202F, 0x202F, 0x202F, 0x202F, 0x202F, 0}},
    {2, {0xBB, 0xAB, 0, 0, 0, 0, 0, 0, 0xA0}},
    {3, {0xAB, 0xBB, 0x202F, s_iQ1Off, 0x202F, 0x202F, 0x202F, 0x202F, 0}},
    {4, {0xAB, 0xBB, 0x202F, s_iQ1Off, 0, 0, 0, 0, 0}},
    {5, {0xAB, 0xBB, 0, s_iQ1Off, 0, 0, 0, 0, 0}},
    {6, {0x201C, 0x201D, 0, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off}},
    {7, {0x201D, 0x201D, 0, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off}},
    {8, {0x201D, 0x201D, 0, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off}},
    {9, {0x201D, 0x201D, 0, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off}},
    {20, {s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off}},
    {21, {s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off}},
    {23, {0x201C, 0x201D, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off, s_iQ1Off}},
};
// One past the last language number that gets rules, so 0 to 28 are covered.
constexpr std::uint32_t s_uQ1TypographyLanguages = 29;

// Gives each view layer of the pipeline the camera it draws and culls with.
// a_bOnlyGame: only layers that already draw with one of the game's cameras.
void Q1SetLayerCameras(oCRenderPipeline& a_rPipeline, oCCamera& a_rDraw, oCCamera& a_rCull, const oCCamera* a_pGame,
                       const oCCamera* a_pFree, bool a_bOnlyGame)
{
    for (std::uint32_t u = 0; u < a_rPipeline.GetLayerCount(); ++u)
    {
        // The pipeline's list can hold layers of other kinds, which have no camera to set here.
        oCViewRenderLayer* pLayer = dynamic_cast<oCViewRenderLayer*>(a_rPipeline.GetLayer(u));
        if (!pLayer)
            continue;
        // Layers with a camera of their own are left alone. The test compares addresses, so a
        // layer is found again in the next frame only if a_rDraw is itself one of the two game
        // cameras.
        if (a_bOnlyGame && pLayer->GetCamera() != a_pGame && pLayer->GetCamera() != a_pFree)
            continue;
        pLayer->SetCamera(&a_rDraw);
        pLayer->SetCullingCamera(&a_rCull);
    }
}

// The legacy sky and fog the synchronisation left after its frame: the
// original look's sky parameters and the fog of its scene layer, the
// remaster look's cloud time. Each group once per change.
void Q1HandOverSkyFog(oCQ1RenderPipeline& a_rPipeline, oSQ1SkyFogParameters& a_rParameters)
{
    oCQ1OriginalRenderBlock& rOriginal = a_rPipeline.GetOriginalBloc();
    if (a_rParameters.m_bSkyChanged)
    {
        const float* pfSky = a_rParameters.m_afSkyColour;
        const float* pfCloud = a_rParameters.m_afCloudColour;
        rOriginal.m_oSky.m_oSkyColor.SetValue(oCVec4(pfSky[0], pfSky[1], pfSky[2], pfSky[3]));
        rOriginal.m_oSky.m_oCloudColor.SetValue(oCVec4(pfCloud[0], pfCloud[1], pfCloud[2], pfCloud[3]));
        rOriginal.m_oSky.m_oCloudTime.SetValue(a_rParameters.m_fCloudTime);
        a_rParameters.m_bSkyChanged = false;
    }
    oCViewRenderLayer* pScene = rOriginal.GetSceneLayer();
    // Fog needs the scene layer. While there is none the flag stays set, so a later call still
    // hands the fog over.
    if (a_rParameters.m_bFogChanged && pScene)
    {
        const float* pfFog = a_rParameters.m_afFogColour;
        pScene->m_v4FogColor = oCVec4(pfFog[0], pfFog[1], pfFog[2], pfFog[3]);
        pScene->m_fFogStart = a_rParameters.m_fFogStart;
        pScene->m_fFogEnd = a_rParameters.m_fFogEnd;
        pScene->m_bFogEnabled = true;
        a_rParameters.m_bFogChanged = false;
    }
    if (a_rParameters.m_bRemasterCloudChanged)
    {
        oCQ1RemasterRenderBlock& rRemaster = a_rPipeline.GetRemasterBloc();
        rRemaster.m_fCloudPhase = a_rParameters.m_fRemasterCloudTime;
        rRemaster.m_oSky.m_oCloudTime.SetValue(a_rParameters.m_fRemasterCloudTime);
        a_rParameters.m_bRemasterCloudChanged = false;
    }
}

// Returns the graph of the first view layer that has one, passing over other layers and view
// layers without a graph. Null for a null pipeline or when no layer has a graph.
oCSceneGraph* Q1PipelineScene(const oCRenderPipeline* a_pPipeline)
{
    if (!a_pPipeline)
        return nullptr;
    for (std::uint32_t u = 0; u < a_pPipeline->GetLayerCount(); ++u)
        if (const oCViewRenderLayer* pLayer = dynamic_cast<const oCViewRenderLayer*>(a_pPipeline->GetLayer(u)))
            if (pLayer->GetSceneGraph())
                return pLayer->GetSceneGraph();
    return nullptr;
}

// Asks the profile object for its options interface at run time, since it is made from a class id
// and held by its serializable base. Null for a null profile or one without that interface.
oIQ1SettingsOptions* Q1Options(oISerializable* a_pProfile)
{
    return dynamic_cast<oIQ1SettingsOptions*>(a_pProfile);
}
} // namespace

// The one table of front-end callbacks, built at the first call. Entries may be unset, so
// ToggleLook tests each before calling it.
oSQ1FrontEndCalls& oGetQ1FrontEndCalls()
{
    static oSQ1FrontEndCalls s_oCalls;
    return s_oCalls;
}

// Creates the profile through the metaclass registry, so its concrete type is not needed here.
// Null when no class has that id; otherwise the caller owns the object and frees it with
// oMetaDelete.
oISerializable* oCreateQ1SettingsProfile()
{
    oIMetaClass* pClass = oFindMetaClassById(oQ1FrontEndClassId::SettingsProfile);
    return pClass ? static_cast<oISerializable*>(pClass->CreateInstance()) : nullptr;
}

// Copies the bytes into a memory stream and parses them into a new profile, which the caller then
// owns. Each failure on the way gives null, and a half-read profile is deleted before returning.
oISerializable* oReadQ1SettingsImage(const std::uint8_t* a_pBytes, std::uint32_t a_uSize)
{
    // A null pointer is accepted only together with size 0; an empty image goes on to the parser,
    // which decides whether it reads.
    if (!a_pBytes && a_uSize != 0)
        return nullptr;
    oCMemoryBinaryStream oImage;
    if (a_uSize != 0 && oImage.Write(a_pBytes, a_uSize) != static_cast<int>(a_uSize))
        return nullptr;
    // Writing left the position at the end, and the parser has to start at the first byte.
    oImage.Rewind();
    // Read into a profile of its own: a damaged image never reaches the one
    // in use.
    oISerializable* pProfile = oCreateQ1SettingsProfile();
    if (!pProfile)
        return nullptr;
    if (!oParseSaveImage(oImage, pProfile))
    {
        oMetaDelete(pProfile);
        return nullptr;
    }
    return pProfile;
}

oISerializable* oReadQ1SettingsFile(const char* a_pPath)
{
    oCTVector<std::uint8_t> vBytes;
    if (!a_pPath || !oReadFileBytes(a_pPath, vBytes))
        return nullptr;
    // An empty vector has no first element whose address could be taken, so it is passed as null
    // with size 0.
    return oReadQ1SettingsImage(vBytes.Count() ? &vBytes[0] : nullptr, vBytes.Count());
}

void oCQ1Game::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Korvel1 game");
}

namespace
{
void GameMainWindowSize(int* a_piWidth, int* a_piHeight)
{
    const oCGfxView* pView = oGetMainRenderView();
    // Without a main view the size reads as 0 by 0.
    const oCUInt2 oSize = pView ? pView->GetSize() : oCUInt2(0, 0);
    // Sizes past INT_MAX would turn negative: the legacy side reads none.
    *a_piWidth = oSize.m_uX <= 0x7FFFFFFFu ? int(oSize.m_uX) : 0;
    *a_piHeight = oSize.m_uY <= 0x7FFFFFFFu ? int(oSize.m_uY) : 0;
}
bool GameLoadingScreenShown()
{
    const oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent();
    return pScene && pScene->IsLoadingScreenShown();
}
} // namespace

oCQ1Game::oCQ1Game()
{
    // -1 marks a row not looked up yet. Zero would not do, because GetCommonText takes any row
    // from 0 up as found.
    for (std::int32_t& riRow : m_aiCommonTextRows)
        riRow = -1;
    m_oGraphicSync.SetCamera(&m_oGameCamera);
    // Lets code that has no pointer to the game, such as the far zones, reach this synchronisation
    // through GetCurrent.
    m_oGraphicSync.MakeCurrent();
    m_oLifeCycle.SetGraphicSynchronisation(&m_oGraphicSync);
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    // Plain function pointers carry no object, so both callbacks look up the main view or the
    // current scene each time they are called.
    rScene.m_pfnMainWindowSize = &GameMainWindowSize;
    rScene.m_pfnLoadingScreenShown = &GameLoadingScreenShown;
}

oCQ1Game::~oCQ1Game()
{
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    // A callback is cleared only if it is still the one set by the constructor, so one installed
    // by other code since then survives.
    if (rScene.m_pfnMainWindowSize == &GameMainWindowSize)
        rScene.m_pfnMainWindowSize = nullptr;
    if (rScene.m_pfnLoadingScreenShown == &GameLoadingScreenShown)
        rScene.m_pfnLoadingScreenShown = nullptr;
    rScene.m_oViewPlanes = KSceneGameLayer::NoPlanes();
    oMetaDelete(m_pSettingsProfile);
}

oCString oCQ1Game::MakeSettingsPath(bool a_bBackup)
{
    oCString sPath;
    // Without a user folder the path starts empty, which leaves a relative path.
    if (!oGetUserFolder(sPath))
        sPath.AssignCStr("");
    sPath.Append(oSStringRef(a_bBackup ? "Korvel1\\Settings.BACKUP.ob" : "Korvel1\\Settings.ob"));
    return sPath;
}

void oCQ1Game::Setup(oIGameState* a_pRootState)
{
    oIGame::Setup(a_pRootState);
    oRegisterLanguageSlot(oSStringRef("GAM"), s_auQ1GameLanguages, GameLanguageCount, s_uQ1DefaultLanguage);
    for (std::uint32_t uLanguage : s_auQ1GameLanguages)
        oAddOfferedLanguage(uLanguage);

    // Frees the profile of an earlier Setup before the pointer is overwritten.
    oMetaDelete(m_pSettingsProfile);
    // A main file that does not read gives way to its backup, as the saves
    // context's read does later (which then repairs the main file and says
    // so): the window opens in the mode the player chose.
    m_pSettingsProfile = oReadQ1SettingsFile(MakeSettingsPath(false).GetText());
    if (!m_pSettingsProfile)
        m_pSettingsProfile = oReadQ1SettingsFile(MakeSettingsPath(true).GetText());
    // The other branch is taken when neither file read, or when the profile has no options
    // interface. A fresh profile then takes its place, and ApplyBeforeWindow is not called for it.
    if (oIQ1SettingsOptions* pOptions = Q1Options(m_pSettingsProfile))
        pOptions->ApplyBeforeWindow();
    else
    {
        oMetaDelete(m_pSettingsProfile);
        m_pSettingsProfile = oCreateQ1SettingsProfile();
    }
    oInitSaveSystem(oCString(GetTypeName()));
}

void oCQ1Game::RegisterGameCategory(const oSTime& a_rTime)
{
    oIGame::RegisterGameCategory(a_rTime);
    if (m_pUiDesktop)
    {
        for (const oSQ1GameLayer& rLayer : s_aQ1GameLayers)
            if (m_pUiDesktop->GetLayerWindow(rLayer.m_iId) == m_pUiDesktop->GetLayerWindow(-1))
                m_pUiDesktop->AddLayer(rLayer.m_iId, rLayer.m_pName);
        // The HUD never takes the mouse (a missing layer: the content window).
        if (oCUIWindow* pHud = GetUiLayer(s_uQ1HudLayer))
            pHud->m_uFlags &= ~oCUIWindow::FlagTakesMouse;
    }
    oSetStaticMeshDefaultFlag(false);
    InstallTypographyDefaults();
    float fTime = 0.0f;
    // Without the key in the settings file the transition keeps the time it already has.
    if (oCEngineSettings::Get().GetSettingsFilePath().GetFloat("Korvel1", "TransitionTime", &fTime))
        oGetQ1LookTransition().SetTransitionTime(fTime);
    CreateInputIconSets();
}

void oCQ1Game::CreateInputIconSets()
{
    oSQ1InputIcons* pIcons = GetInputIcons();
    if (!pIcons)
        return;
    // The atlas references name the texture class only if a library for textures is found;
    // otherwise they carry a null class.
    oIMetaClass* pTextureClass = oFindResourceLibrary(oCTexture::GetStaticMetaClass()) ? oCTexture::GetStaticMetaClass()
                                                                                         : nullptr;
    auto Atlas = [pTextureClass](const char* a_pPath)
    { return oCResourceRef(oSStringRef("Ui"), oSStringRef(a_pPath), pTextureClass); };
    static constexpr const char* s_pXOne = "Controls\\ButtonControlsXOne.png";
    pIcons->CreatePadIconSet(Atlas(s_pXOne), oSStringRef("PAD_XONE"));
    pIcons->CreatePadIconSet(Atlas("Controls\\ButtonControlsPs4.png"), oSStringRef("PAD_DS4"));
    pIcons->CreatePadIconSet(Atlas("Controls\\ButtonControlsSwitch.png"), oSStringRef("PAD_NSNP"));
    // The default pad set uses the XOne image a second time, as a set separate from PAD_XONE. It
    // is this one that SetIconSets pairs with the keyboard set.
    oCGlyphAtlas* pDefault = pIcons->CreatePadIconSet(Atlas(s_pXOne), oSStringRef(""));
    oCGlyphAtlas* pKeyboard =
        pIcons->CreateKeyboardIconSet(Atlas("Controls\\ButtonControlsPcMouseKeyboard.png"));
    pIcons->SetIconSets(pDefault, pKeyboard);
}

void oCQ1Game::InstallTypographyDefaults()
{
    for (std::uint32_t uLanguage = 0; uLanguage < s_uQ1TypographyLanguages; ++uLanguage)
    {
        oSTypographyRules& rRules = oGetTypographyRules(uLanguage);
        // Starts from blank rules, so that nothing from an earlier call lingers in a language the
        // table does not list. The table pass must come second, or this would wipe it.
        rRules = oSTypographyRules();
        rRules.EnableTrimTrailingSpaces();
        rRules.SetRemoveDuplicateSpaces(true);
    }
    for (const oSQ1Typography& rEntry : s_aQ1Typography)
    {
        oSTypographyRules& rRules = oGetTypographyRules(rEntry.m_uLanguage);
        const std::int32_t* piWords = rEntry.m_aiWords;
        rRules.SetQuotes(piWords[0], piWords[1]);
        rRules.SetFirstExtraSpacing(piWords[2]);
        rRules.SetSecondExtraSpacing(piWords[3]);
        rRules.SetExclamationSpacing(piWords[4]);
        rRules.SetQuestionSpacing(piWords[5]);
        rRules.SetColonSpacing(piWords[6]);
        rRules.SetSemicolonSpacing(piWords[7]);
        rRules.SetEllipsisSpacing(piWords[8]);
        // Both are enabled for each entry of the table, even for language 20, whose nine words are
        // all -1.
        rRules.EnableTwoDotEllipsis();
        rRules.EnableThreeDotEllipsis();
    }
}

void oCQ1Game::PopAllStates(const oSTime& a_rTime)
{
    oSSaveSystem::Get().ClearSaveFolderComputed();
    // The game ends: a play state popped now must not start a save.
    if (oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent())
        pScene->SetLegacyStopping(true);
    oIGame::PopAllStates(a_rTime);
}

void oCQ1Game::CreateSceneLayer(oCGfxView* a_pView, int32_t a_iKind)
{
    if (!a_pView)
        return;
    // Every game view draws through the game's pipeline; the engine puts
    // its layers in order next.
    auto* pPipeline = new oCQ1RenderPipeline();
    a_pView->SetPipeline(pPipeline);
    pPipeline->Build(*a_pView);
    // Kind 0 starts with the drawing camera for both uses. On the main view's pipeline PostUpdate
    // sets them again each frame, and then culls with GetCullingCamera.
    if (a_iKind == 0)
    {
        pPipeline->SetRenderCamera(&GetDrawingCamera());
        pPipeline->SetCullingCamera(&GetDrawingCamera());
    }
    else if (a_iKind == 2)
    {
        // Its parameters at once, the main view's scene (not the pipeline
        // held: the main view may have replaced it since) and settings, the
        // remaster look, level of detail from its own camera.
        pPipeline->Init();
        pPipeline->SetTransitionProgress(1.0f);
        pPipeline->m_bLoDFromSettings = false;
        oCRenderPipeline* pMain = oGetMainRenderPipeline();
        // The new pipeline may itself be the main one, if a_pView is the main view. It then has no
        // other pipeline to take a scene and settings from.
        if (pMain && pMain != pPipeline)
        {
            pPipeline->SetSceneGraph(Q1PipelineScene(pMain));
            pMain->GetSettingsStack().Evaluate(*pPipeline);
        }
    }
}

void oCQ1Game::PostUpdate(const oSTime& a_rTime)
{
    oIGame::PostUpdate(a_rTime);
    // A module may give the main view a pipeline of its own at any time:
    // the one held is taken again rather than trusted.
    m_pMainPipeline = oGetMainRenderPipeline();
    if (!m_pMainPipeline)
        return;
    auto* pGame = dynamic_cast<oCQ1RenderPipeline*>(m_pMainPipeline);
    if (!pGame)
    {
        // Another pipeline draws the game scene's graph (the mirrored legacy
        // level) with the camera the legacy camera drove this frame.
        m_oGraphicSync.DrawWith(*m_pMainPipeline);
        Q1SetLayerCameras(*m_pMainPipeline, GetDrawingCamera(), GetCullingCamera(), &m_oGameCamera, &m_oFreeCamera,
                          true);
        return;
    }
    // The game's pipeline: the scene, this frame's look, the legacy sky and
    // fog, the culling camera on its scene layers, then its per-frame update
    // with the drawing camera (which also switches the look's layers).
    if (oCQ1GameScene* pScene = m_oGraphicSync.GetScene())
        pGame->SetSceneGraph(&pScene->GetSceneGraph());
    pGame->SetTransitionProgress(oGetQ1LookTransition().m_fProgress);
    // The parameters go by reference: the hand-over clears the change flags in the synchronisation
    // itself, so an unchanged sky is not sent again next frame.
    Q1HandOverSkyFog(*pGame, m_oGraphicSync.GetSkyFogParameters());
    pGame->SetRenderCamera(&GetDrawingCamera());
    pGame->SetCullingCamera(&GetCullingCamera());
    pGame->UpdateCamera(GetDrawingCamera());
}

void oCQ1Game::OnActivate(const oSTime& a_rTime)
{
    oIGame::OnActivate(a_rTime);
    m_pMainPipeline = oGetMainRenderPipeline();
    if (auto* pGame = dynamic_cast<oCQ1RenderPipeline*>(m_pMainPipeline))
        pGame->Init();
    // Pads past the count the game asks for are let go.
    oSInputPadSet::Get().Trim();
    // Lets go of what both tables held before they are resolved again below.
    oGetCommonTexts().Release();
    oGetLanguageTexts().Release();
    // The language names' table is optional; the common texts are not.
    oResolveTextTable(oGetCommonTexts());
    oGetLanguageTexts().Resolve(nullptr);
    // Tells OnDeactivate that there are texts to release; it clears the flag, so a second
    // deactivation does not release them again.
    m_bTextsHeld = true;
}

void oCQ1Game::OnDeactivate(const oSTime& a_rTime)
{
    // The main view's pipeline, not the one held: it may have been replaced.
    if (auto* pGame = dynamic_cast<oCQ1RenderPipeline*>(oGetMainRenderPipeline()))
        pGame->Release();
    m_pMainPipeline = nullptr;
    if (m_bTextsHeld)
    {
        oGetCommonTexts().Release();
        oGetLanguageTexts().Release();
        m_bTextsHeld = false;
    }
    // The cached rows index the table just released. One loaded later may order its sentences
    // differently, so each lookup has to start over.
    for (std::int32_t& riRow : m_aiCommonTextRows)
        riRow = -1;
    oIGame::OnDeactivate(a_rTime);
}

bool oCQ1Game::Update(const oSTime& a_rTime)
{
    // Advanced ahead of the life cycle and the base update, so both run with this frame's
    // progress, the value PostUpdate later gives the pipeline.
    oGetQ1LookTransition().Advance(a_rTime.m_fDelta);
    m_oLifeCycle.Tick(a_rTime);
    return oIGame::Update(a_rTime);
}

oIMetaClass* oCQ1Game::GetGameSceneClass() const
{
    return oCQ1GameScene::GetStaticMetaClass();
}

oIMetaClass* oCQ1Game::GetRootStateClass() const
{
    // Looked up by id, so the state's class need not be known here.
    return oFindMetaClassById(oQ1FrontEndClassId::RootGs);
}

// Flips the look, then tells the rest of the game. An immediate toggle skips the switch sound and
// the label, but still sends the audio look and, during play, the achievement.
void oCQ1Game::ToggleLook(bool a_bImmediate)
{
    oSQ1LookTransition& rTransition = oGetQ1LookTransition();
    rTransition.Toggle(a_bImmediate);
    // Read after Toggle, so it is the look just asked for, while the visible transition may still
    // be running.
    const bool bOriginal = rTransition.m_bOriginalLookAsked;
    const oSQ1FrontEndCalls& rCalls = oGetQ1FrontEndCalls();
    // Null when no play state is found. The cast below then gives null too, so neither the label
    // nor the achievement is touched.
    oIGameState* pPlay = FindStateOfClass(oFindMetaClassById(oQ1FrontEndClassId::PlayGs));
    if (!a_bImmediate)
    {
        if (rCalls.m_pfnPlayLookSwitchSound)
            rCalls.m_pfnPlayLookSwitchSound();
        if (oIQ1LookLabelHolder* pLabel = dynamic_cast<oIQ1LookLabelHolder*>(pPlay))
            pLabel->SetRenderType(bOriginal);
    }
    // The front end's sound bridge keeps the look's value and sends it as
    // the settings allow (the original music or effects kept send 0).
    if (rCalls.m_pfnSetAudioLook)
        rCalls.m_pfnSetAudioLook(bOriginal ? 0.0f : 1.0f);
    if (pPlay && rCalls.m_pfnAchieve)
        rCalls.m_pfnAchieve(LookSwitchAchievement);
}

// Gives null past the table, where GetCommonText gives an empty string.
const char* oCQ1Game::GetCommonTextKey(std::uint32_t a_uKey)
{
    return a_uKey < CommonTextCount ? s_apQ1CommonTextKeys[a_uKey] : nullptr;
}

// Finds the sentence by its key name the first time and remembers its row, so later calls go
// straight to it. The result is empty for a key past the table, a table that is not loaded or a
// name the table lacks.
oCString oCQ1Game::GetCommonText(std::uint32_t a_uKey)
{
    // The cache has one row per key: a key past the table names nothing.
    if (a_uKey >= CommonTextCount)
        return oCString();
    std::int32_t& riRow = m_aiCommonTextRows[a_uKey];
    const oCLocalText* pTexts = oGetCommonTexts().GetResource();
    if (riRow < 0)
    {
        // The row stays -1 here, so a later call tries again once the table is loaded.
        if (!pTexts)
            return oCString();
        riRow = pTexts->FindSentence(oSStringRef(s_apQ1CommonTextKeys[a_uKey]));
    }
    // A cached row does not prove that the table is still there, so the pointer is tested as well
    // as the row.
    if (riRow < 0 || !pTexts)
        return oCString();
    return oCString(pTexts->GetSentence(static_cast<std::uint32_t>(riRow)));
}

oCUIWindow* oCQ1Game::GetUiLayer(std::uint32_t a_uIndex) const
{
    if (!m_pUiDesktop)
        return nullptr;
    // An index past the table asks for -1, the content window, so callers get a usable window
    // instead of null. Index 1 asks for the id of "Hud".
    return m_pUiDesktop->GetLayerWindow(a_uIndex < LayerCount ? s_aQ1GameLayers[a_uIndex].m_iId : -1);
}

const char* oCQ1Game::GetUiLayerName(std::uint32_t a_uIndex)
{
    return a_uIndex < LayerCount ? s_aQ1GameLayers[a_uIndex].m_pName : "";
}

std::int32_t oCQ1Game::GetUiLayerId(std::uint32_t a_uIndex)
{
    // The fallback is 0, which no layer in the table uses; it differs from the -1 that GetUiLayer
    // falls back to, so the two are not interchangeable.
    return a_uIndex < LayerCount ? s_aQ1GameLayers[a_uIndex].m_iId : 0;
}

const std::uint32_t* oCQ1Game::GetGameLanguages()
{
    // The static table itself, with no end marker: callers read GameLanguageCount entries and must
    // not free it.
    return s_auQ1GameLanguages;
}

oCQ1GameScene* oCQ1Game::GetGameScene() const
{
    // The scene is not a member of the game but the current one at the time of the call. It can be
    // null, so callers test it, and it should not be kept across frames.
    return oCQ1GameScene::GetCurrent();
}
