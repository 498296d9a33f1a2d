#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Game/oIGame.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"
#include "Game/World/oCQ1KGameLifeCycle.h"

#include <cstdint>

class oCCamera;
class oCQ1GameScene;
class oCRenderPipeline;
class oCUIWindow;
class oISerializable;

// The Korvel game: the engine's game object that runs the legacy game. The
// engine makes it from its class id at start-up and drives it (oIGame's run
// order). It reads the player's settings profile before rendering starts,
// lays out the six layers of its UI desktop, keeps the common and language
// text tables while it is active, moves the look transition
// (oQ1LookTransition.h) and ticks the legacy game through its life cycle
// once per frame, before the state stack updates. Its root state is the
// front end's (oCQ1RootGs), which owns the game scene. Main thread only.
class oCQ1Game : public oIGame
{
    oMETA_CLASS_DECLARE(oCQ1Game);

public:
    static constexpr std::uint32_t ClassId = 0x0E83DF4B;
    static constexpr std::uint32_t LayerCount = 6;
    static constexpr std::uint32_t CommonTextCount = 114;
    static constexpr std::uint32_t GameLanguageCount = 5;
    // The achievement entry of the first look switch during play.
    static constexpr std::int32_t LookSwitchAchievement = 25;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1Game();
    ~oCQ1Game() override;

    // The base's display request, then: the language slot "GAM" (French,
    // offering the five game languages); the settings profile read from
    // "<user folder>Korvel1\Settings.ob" (a missing or damaged file, or
    // one whose checksum fails, keeps the defaults and says nothing): its
    // language becomes "GAM"'s (29: the system language) and its options
    // are applied; the save system's folder "<user folder>Korvel1\".
    void Setup(oIGameState* a_pRootState) override;
    // The base's category tagging, then the six UI desktop layers in table
    // order (the "Hud" layer takes no mouse input), the static-mesh default
    // flag cleared, the typography defaults of every language
    // (InstallTypographyDefaults), the transition rate from
    // "TransitionTime" of the engine settings' "Korvel1" section and the
    // input icon sets (CreateInputIconSets).
    void RegisterGameCategory(const oSTime& a_rTime) override;
    // The save system's folder is marked to be computed again, then the
    // base ends every state.
    void PopAllStates(const oSTime& a_rTime) override;
    // The base, then the two text tables are held while active, the main
    // window's pipeline is taken and, when it is the game's, its parameters
    // are made (freed again at deactivation, when it is forgotten), and the
    // input module's pad list is trimmed.
    void OnActivate(const oSTime& a_rTime) override;
    void OnDeactivate(const oSTime& a_rTime) override;
    // The view gets the game's pipeline (oCQ1RenderPipeline), built for it.
    // The main view (kind 0) draws and culls with the drawing camera
    // (GetDrawingCamera); a secondary view (kind 2) gets its parameters at
    // once, the main pipeline's scene graph and settings, the remaster look
    // and level of detail from its camera's far plane.
    void CreateSceneLayer(oCGfxView* a_pView, int32_t a_iKind) override;
    // The transition moves, the life cycle ticks, then the state stack.
    bool Update(const oSTime& a_rTime) override;
    // The main pipeline is taken again from the main view first (a module
    // may have replaced it). The game's pipeline gets the graph of the game
    // scene the graphic synchronisation is attached to, the look
    // transition's progress, the legacy sky and fog the synchronisation
    // left (the original look's sky and scene-layer fog, the remaster cloud
    // time), the drawing and the culling camera and its per-frame update
    // with the drawing camera. Another pipeline draws that graph with the
    // game camera (DrawWith); then its view layers that draw with one of the
    // game's cameras take the culling camera and the drawing camera of this
    // frame, layers a module gave a camera of its own are left as they are.
    void PostUpdate(const oSTime& a_rTime) override;
    // The free camera while the view-through-free-camera switch is on, else
    // the game camera; the culling camera likewise with the cull switch.
    oCCamera& GetDrawingCamera() { return m_bFreeCameraOn ? m_oFreeCamera : m_oGameCamera; }
    oCCamera& GetCullingCamera() { return m_bFreeCameraDrives ? m_oFreeCamera : m_oGameCamera; }
    // The main pipeline as of the last activation or PostUpdate.
    oCRenderPipeline* GetMainPipeline() const { return m_pMainPipeline; }

    // Writes the game's rule into each of the 29 language records of the
    // text system (oGetTypographyRules).
    static void InstallTypographyDefaults();
    // The input icon sets of the input icon tracker (nothing without it), their
    // atlases in the resource folder "Ui": "PAD_XONE", "PAD_DS4" and
    // "PAD_NSNP" on "Controls\ButtonControlsXOne.png", "...Ps4.png" and
    // "...Switch.png", an unnamed default pad set on the XOne atlas and the
    // keyboard set on "Controls\ButtonControlsPcMouseKeyboard.png", handed
    // to the tracker with SetIconSets. Textures resolve only where the
    // texture library exists.
    static void CreateInputIconSets();

    oIMetaClass* GetGameSceneClass() const override;
    oIMetaClass* GetRootStateClass() const override;
    const char* GetClassPrefix() const override { return "Q1"; }
    const char* GetTypeName() const override { return "Korvel1"; }
    const char* GetProductCode() const { return "Q1"; }
    const char* GetDisplayName() const { return "oKorvel1Game"; }

    // Switches between the original and the remaster look. Immediate snaps
    // the progress; smooth plays the look-switch sound and sets the play
    // state's look label. Either way the two remaster audio parameters
    // follow, and during play the look-switch achievement entry is marked.
    void ToggleLook(bool a_bImmediate);
    // The text of a common-text key (0 to 113) in "Common~GAM.csv"; empty
    // for a key outside the table or absent from the texts (looked up
    // again on the next call), and while the texts are not loaded.
    oCString GetCommonText(std::uint32_t a_uKey);
    static const char* GetCommonTextKey(std::uint32_t a_uKey);

    // The layer window of a UI desktop layer (0 to 5); the desktop's root
    // window for a layer that is missing or an index outside the table; null
    // without a desktop.
    oCUIWindow* GetUiLayer(std::uint32_t a_uIndex) const;
    static const char* GetUiLayerName(std::uint32_t a_uIndex);
    static std::int32_t GetUiLayerId(std::uint32_t a_uIndex);
    // French, English, German, Spanish, Italian as engine language indices.
    static const std::uint32_t* GetGameLanguages();

    // The game scene of the root state (the current game scene), or null.
    oCQ1GameScene* GetGameScene() const;
    oCQ1KGameLifeCycle& GetLifeCycle() { return m_oLifeCycle; }
    // The life cycle's synchronisation: it drives the game camera and is
    // the one the far zones pull.
    oCQ1GraphicSynchronisation& GetGraphicSynchronisation() { return m_oGraphicSync; }
    // The settings profile read by Setup (the defaults when none was read);
    // null before Setup or without the front end's profile class.
    oISerializable* GetSettingsProfile() const { return m_pSettingsProfile; }
    // The path Setup reads the profile from (the main file, else its
    // backup, as the save system names them).
    static oCString MakeSettingsPath(bool a_bBackup = false);

private:
    oCRenderPipeline* m_pMainPipeline = nullptr;
    oCQ1GraphicSynchronisation m_oGraphicSync;
    oCQ1KGameLifeCycle m_oLifeCycle;
    oISerializable* m_pSettingsProfile = nullptr;
    std::int32_t m_aiCommonTextRows[CommonTextCount];
    bool m_bTextsHeld = false;
};

// Reads a settings-profile image (a save image with its checksum) into a
// new profile of the front end's class; null when the bytes are not a whole
// image of a profile or the class is missing. The caller owns the result
// (oMetaDelete).
oISerializable* oReadQ1SettingsImage(const std::uint8_t* a_pBytes, std::uint32_t a_uSize);
// The same from a file; null when it is missing or unreadable.
oISerializable* oReadQ1SettingsFile(const char* a_pPath);
// A new profile of the front end's class with its defaults, or null.
oISerializable* oCreateQ1SettingsProfile();
