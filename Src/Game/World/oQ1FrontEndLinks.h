#pragma once

#include <cstdint>

class oCQ1GameScene;
class oCResourceRef;

// What the game layer's world reaches of the front end above it. The front
// end's classes are created through their meta classes by the identifiers
// below and seen here through the small interfaces they implement; its
// services come through one call table that the front end fills when its
// root state enters and clears when it leaves. Every entry may be null.
// Main thread only.

namespace oQ1FrontEndClassId
{
inline constexpr std::uint32_t RootGs = 0x12771958;
inline constexpr std::uint32_t SettingsProfile = 0x11C691AF;
inline constexpr std::uint32_t SavesSceneContext = 0x11C5074A;
inline constexpr std::uint32_t PlayGs = 0x127847C8;
inline constexpr std::uint32_t TutorialGs = 0x1267345F;
} // namespace oQ1FrontEndClassId

// The settings profile ("Settings.ob") as the world reads it.
class oIQ1SettingsOptions
{
public:
    static constexpr std::uint32_t SystemLanguage = 29;

    virtual ~oIQ1SettingsOptions() = default;
    // 0 to 28 an engine language, 29 the system's.
    virtual std::uint32_t GetProfileLanguage() const = 0;
    virtual bool IsAutoSaveOn() const = 0;
    // The look-switch sound, the original music and the original sound
    // effects kept in the remaster look.
    virtual bool IsTransitionSoundOn() const = 0;
    virtual bool KeepsOriginalMusic() const = 0;
    virtual bool KeepsOriginalEffects() const = 0;
    // The legacy code plays the remastered animations in the remaster look.
    virtual bool IsRemasterAnimsOn() const = 0;
    // The scale of pad vibration, 0 to 1.
    virtual float GetVibrationForce() const = 0;
    // What the game applies of a profile read before its main window exists:
    // the text language and the display mode.
    virtual void ApplyBeforeWindow() = 0;
};

// The run values a save slot keeps: the game scene writes them into the
// slot's record before the slot is stored and reads them back after a load
// (oCQ1GameScene::WriteRunRecord, ReadRunRecord).
struct oSQ1RunRecord
{
    static constexpr std::uint32_t ChapterCount = 6;
    static constexpr std::uint32_t TutorialCount = 4;
    static constexpr std::uint32_t SteleLevels = 9;
    static constexpr std::uint32_t StelesPerLevel = 3;

    std::int32_t m_iChapter = 0;
    std::int32_t m_iDifficulty = 1;
    std::int32_t m_iLowestDifficulty = 1;
    std::int32_t m_aaiSteles[SteleLevels][StelesPerLevel] = {};
    std::uint8_t m_auChapters[ChapterCount] = {};
    float m_afPlayTimes[ChapterCount] = {};
    std::uint8_t m_auTutorials[TutorialCount] = {};
    float m_fCompletion = 0.0f;
};

// The play state's look label (its help panel names the look).
class oIQ1LookLabelHolder
{
public:
    virtual ~oIQ1LookLabelHolder() = default;
    // The look changed to the legacy look (true) or the remastered one.
    virtual void SetRenderType(bool a_bLegacyLook) = 0;
};

// The tutorial state's page (0 to 3), set before it is pushed.
class oIQ1TutorialPage
{
public:
    virtual ~oIQ1TutorialPage() = default;
    virtual void SetTutorialPage(std::int32_t a_iPage) = 0;
};

// The game's loading screen over the game scene's level changes (the front
// end's, on the "NowSaving" layer). A scene that covers the view with it is
// called back: OnLoadingCovered once the view is covered (the level loads
// there, behind the screen), OnLoadingUncovered when the screen ends; it
// then fades out over the next frames. One scene at a time.
class oIQ1LevelLoadingScreen
{
public:
    virtual ~oIQ1LevelLoadingScreen() = default;
    // Starts covering the view for the level about to load, fading in over
    // a_fFadeTime. False when the screen cannot show (nothing was started).
    virtual bool Cover(oCQ1GameScene& a_rScene, const oCResourceRef& a_rLevel, float a_fFadeTime) = 0;
    // Once a frame of the scene: the cover's progress while it covers,
    // else the fade-out after it ended.
    virtual void Update(oCQ1GameScene& a_rScene, float a_fFrameTime) = 0;
    // Whether the screen covers the view for that scene now.
    virtual bool IsCovering(const oCQ1GameScene& a_rScene) const = 0;
    // Ends a cover of that scene (OnLoadingUncovered is called).
    virtual void Uncover(oCQ1GameScene& a_rScene) = 0;
};

struct oSQ1FrontEndCalls
{
    // The look-switch sound (it follows the profile's option itself).
    void (*m_pfnPlayLookSwitchSound)() = nullptr;
    // The look's value for the music and the sound effects: 1 while the
    // remaster look is shown, 0 in the original look.
    void (*m_pfnSetAudioLook)(float a_fValue) = nullptr;
    // Marks an entry of the player profile's achievement progression
    // reached and updates it.
    void (*m_pfnAchieve)(std::int32_t a_iEntry) = nullptr;
    // Pauses (true) or resumes the game's audio events.
    void (*m_pfnPauseAudioEvents)(bool a_bPause) = nullptr;
    // The player profile: a run was finished above the easiest difficulty;
    // the slot last saved to.
    void (*m_pfnSetFinishedAboveEasy)() = nullptr;
    void (*m_pfnSetLastSlot)(std::int32_t a_iSlot) = nullptr;
    // Every save slot's record is reset, and the player profile: its flag
    // cleared, its last slot 1, every achievement reset.
    void (*m_pfnResetAllSlots)() = nullptr;
    // Save slot 0's record is cleared and takes the difficulty as its
    // difficulty and its lowest difficulty.
    void (*m_pfnResetSlot0)(std::int32_t a_iDifficulty) = nullptr;
    // The end credits start over the play state.
    void (*m_pfnStartEndCredits)() = nullptr;
    // The loading screen of the game scene's level changes; null: the scene
    // covers the view with the engine's base screen.
    oIQ1LevelLoadingScreen* m_pLevelLoadingScreen = nullptr;
};
oSQ1FrontEndCalls& oGetQ1FrontEndCalls();
