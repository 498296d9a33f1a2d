#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Game/oCGameLoadingScreen.h"
#include "Engine/Scheduling/oCCallScheduleStep.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Game/World/oQ1FrontEndLinks.h"

#include <cstdint>

class oCCameraSceneContext;
class oCGpnSceneContext;
class oCLosSceneContext;
class oCGameNamedEvent;
class oCOcclusionSceneContext;
class oCQ1EntitySceneContext;
class oCPlatformingSceneContext;
class oCDetourSceneContext;
class oCWeatherSceneContext;
class oIPhysicSceneContext;
class oCQ1StelesProgression;
class oCSavesSceneContext;

// One camera-facing thing of the game scene: its position, written by its
// owner, and the orientation FaceCamera gives it each frame. The owner links
// it with AddCameraFacer and unlinks it before it goes.
struct oSQ1CameraFacer : public oCTNodeListNode<oSQ1CameraFacer, 0>
{
    oCVec3 m_v3Position;
    oCQuaternion m_qOrientation{0.0f, 0.0f, 0.0f, 1.0f};
};

// The rotation whose forward axis (+z) points from a_rFrom to a_rTo with +y
// as the up axis; a direction whose squared length is at most 3e-6 faces
// (0, 0, 1), and a direction along the up axis keeps +x as its side axis.
oCQuaternion oQ1FaceRotation(const oCVec3& a_rFrom, const oCVec3& a_rTo);

// A "TUTORIAL_%d" event name: the page (any int, as the format reads it;
// digits past the ninth refuse the name). False for another name.
bool oParseQ1TutorialEvent(const char* a_pName, std::int32_t& a_riPage);

// The Korvel game scene: the one game scene of a play, embedded in the root
// state. It attaches the scene contexts the game needs (camera, entities,
// position network, occlusion, saves, in that order; released position
// network, entities, camera, occlusion, saves), turns the camera-facing things towards the
// game camera every frame (a step at priority 5000 of its main scheduler),
// keeps the run data the save slots store (difficulty, play time per
// chapter, chapter and tutorial flags, stele results), and loads levels at
// once while it holds fewer than two, behind the loading screen otherwise.
// The root state makes it the current game scene. Main thread only.
class oCQ1GameScene : public oCGameScene
{
    oMETA_CLASS_DECLARE(oCQ1GameScene);

public:
    static constexpr std::uint32_t ClassId = 0x0E83DFB0;
    static constexpr std::int32_t FacingStepPriority = 5000;
    static constexpr std::int32_t Easy = 0;
    static constexpr std::int32_t Medium = 1;
    static constexpr std::int32_t Extreme = 3;
    static constexpr std::uint32_t ChapterCount = oSQ1RunRecord::ChapterCount;
    static constexpr std::uint32_t TutorialCount = oSQ1RunRecord::TutorialCount;
    static constexpr std::uint32_t SlotCount = 20;
    // The achievement entry of all six chapters marked.
    static constexpr std::int32_t AllChaptersAchievement = 23;
    static constexpr float LoadingFadeSeconds = 0.5f;

    static void RegisterMembers(oCMetaClass* a_pClass);
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return StaticClassId; }

    oCQ1GameScene();
    ~oCQ1GameScene() override;

    // The current game scene (set by the root state), or null.
    static oCQ1GameScene* GetCurrent();
    static void SetCurrent(oCQ1GameScene* a_pScene);

    // --- Contexts and frame ---------------------------------------------------
    void CreateContexts() override;
    void DestroyContexts() override;
    // The base's start, then the game's "Hud" layer is shown (fading in;
    // the desktop's content window when the layer is missing).
    void Start() override;
    // The base; the loading screen's update; then, unless the legacy game is
    // paused, the frame's delta joins the play time of the current chapter
    // (levels 1 to 6).
    void Update(const oSTime& a_rTime) override;
    oCCameraSceneContext* GetCameraContext() const { return m_pCameraContext; }
    // Its named events reach OnEntityNamedEvent while it is attached.
    oCQ1EntitySceneContext* GetEntityContext() const { return m_pEntityContext; }
    oCGpnSceneContext* GetGpnContext() const { return m_pGpnContext; }
    // The line of sight's occluder tree: occluders file their shapes in it,
    // sight areas and the sight filters of position networks cast through
    // it.
    oCLosSceneContext* GetLosContext() const { return m_pLosContext; }
    oCOcclusionSceneContext* GetOcclusionContext() const { return m_pOcclusionContext; }
    oCSavesSceneContext* GetSavesContext() const { return m_pSavesContext; }
    // The physics module's context (the level's collision objects live in
    // its world) and the moving platforms' list of riders; null without a
    // physics module.
    oIPhysicSceneContext* GetPhysicContext() const { return m_pPhysicContext; }
    oCPlatformingSceneContext* GetPlatformingContext() const { return m_pPlatformingContext; }
    oCDetourSceneContext* GetNavigationContext() const { return m_pNavigationContext; }
    oCWeatherSceneContext* GetWeatherContext() const { return m_pWeatherContext; }

    // --- Camera facing ----------------------------------------------------------
    // Each linked facer turns towards the game camera of the scene's game
    // (the origin without a game).
    void FaceCamera(const oSTime& a_rTime);
    void AddCameraFacer(oSQ1CameraFacer* a_pFacer) { oPushListNodeBack(m_lFacers, a_pFacer); }
    void RemoveCameraFacer(oSQ1CameraFacer* a_pFacer) { oUnlinkListNode(m_lFacers, a_pFacer); }
    std::uint32_t GetCameraFacerCount() const { return m_lFacers.GetCount(); }

    // --- Levels -------------------------------------------------------------------
    // Fewer than two levels in the scene: loaded at once (false when it does
    // not load). Otherwise the level waits behind the loading screen, which
    // covers the view (fade LoadingFadeSeconds), the legacy game pauses and
    // the audio events pause; the level is loaded once the view is covered.
    // The screen is the front end's (oSQ1FrontEndCalls::m_pLevelLoadingScreen)
    // when it gives one that shows, else the engine's base screen over a
    // bare window on the "NowSaving" layer.
    bool LoadLevel(const oCResourceRef& a_rLevel);
    // Gives back a level LoadLevel took: one still waiting behind the loading
    // screen is not loaded when the view is covered (the screen runs its
    // course); a loaded one gives one explicit load back to the level
    // manager, and goes with what only it held.
    void UnloadLevel(const oCResourceRef& a_rLevel);
    // The view is covered (the loading screen's load step): the waiting
    // level is loaded. When the screen ends the waiting level is forgotten,
    // the legacy game and the audio events resume.
    void OnLoadingCovered();
    void OnLoadingUncovered();
    // Either screen covers the view.
    bool IsLoadingScreenShown() const;
    // The scene entered a level: a loading screen still shown goes (the
    // legacy game and the audio events resume), unused resources are
    // released while the scene runs, and one load of the current chapter's
    // whole-chapter level ("Levels", "NN_<folder>\LVLNN_All.level.ot") is
    // given back when the scene holds it.
    void OnLevelEntered();
    // The engine's base screen (the front end's is not the scene's).
    oCGameLoadingScreen& GetLoadingScreen() { return m_oLoadingScreen; }
    const oCResourceRef& GetPendingLevel() const { return m_oPendingLevel; }

    // --- Run data -----------------------------------------------------------------
    // Difficulties outside 0 to 3 are taken as Medium.
    void SetDifficulty(std::int32_t a_iDifficulty);
    void ResetRun();
    // Chapters 1 to 6; others change nothing. The sixth distinct chapter
    // marks the all-chapters achievement entry.
    void MarkChapter(std::int32_t a_iChapter);
    // Pages 0 to 3, each once per run and only while a play state is on the
    // game's stack: the tutorial state of the page becomes the play
    // state's next state. Others change nothing. True when shown.
    bool ShowTutorial(std::int32_t a_iPage);
    // A named event of an entity: "TUTORIAL_%d" shows that page.
    void OnEntityNamedEvent(const char* a_pName);
    // Slot 0 (the automatic save) takes the run and is written; tutorial
    // page 3 is shown first. Unless skipped, and when the profile's
    // automatic-save option is on, the profile is saved too.
    void SaveSlot0(bool a_bSkipFollowUps);
    // The saves context's current slot takes the run and is written, then
    // the profile, which keeps that slot as the one last saved to; no
    // tutorial page, whatever the automatic-save option.
    void SaveToCurrentSlot();
    // Slot 0 is cleared and takes the current difficulty as its difficulty
    // and its lowest difficulty (nothing is written).
    void ResetSlot0();
    // The run is taken back from slot 0, or from the current slot, as the
    // saves context last read it.
    void LoadSlot0();
    void LoadCurrentSlot();
    float GetTotalPlayTime() const;
    // The medal rank of a stele (0 to 2) of a legacy level (0 to 8); 0
    // outside them.
    std::int32_t GetSteleResult(std::uint32_t a_uLevel, std::uint32_t a_uStele) const;
    // The completion ratio of the run (0 to 1) the level flow computes; 0
    // without it.
    float GetCompletion() const;
    void SetCompletionQuery(float (*a_pfnCompletion)()) { m_pfnCompletion = a_pfnCompletion; }

    // The record a slot stores, and the run taken back from one. Reading
    // checks every value first: a difficulty outside 0 to 3 reads as Medium,
    // a play time that is not a finite number of at least 0 reads as 0, a
    // flag reads as set when it is not 0.
    void WriteRunRecord(oSQ1RunRecord& a_rRecord) const;
    void ReadRunRecord(const oSQ1RunRecord& a_rRecord);

    std::int32_t GetDifficulty() const { return m_iDifficulty; }
    std::int32_t GetLowestDifficulty() const { return m_iLowestDifficulty; }
    float GetPlayTime(std::uint32_t a_uChapter) const { return a_uChapter < ChapterCount ? m_afPlayTimes[a_uChapter] : 0.0f; }
    bool IsChapterMarked(std::uint32_t a_uChapter) const { return a_uChapter < ChapterCount && m_abChapters[a_uChapter]; }
    bool IsTutorialShown(std::uint32_t a_uPage) const { return a_uPage < TutorialCount && m_abTutorials[a_uPage]; }
    oCQ1StelesProgression& GetSteles() { return *m_pSteles; }

    // The legacy level whose chapter the play time counts; by default the
    // life cycle's loaded level.
    void SetCurrentLevelQuery(int (*a_pfnLevel)()) { m_pfnCurrentLevel = a_pfnLevel; }
    // Whether the legacy game is paused; by default the running game's life
    // cycle (false without one).
    void SetLegacyPausedQuery(bool (*a_pfnPaused)()) { m_pfnLegacyPaused = a_pfnPaused; }
    // Set while the legacy game is being stopped (every state of the game
    // popped); a play state clears it when it starts. While set the play
    // state writes no save of its own: none at the end of the game, no
    // capture into slot 0.
    void SetLegacyStopping(bool a_bStopping) { m_bLegacyStopping = a_bStopping; }
    bool IsLegacyStopping() const { return m_bLegacyStopping; }

private:
    void DestroyContext(oIGameSceneContext*& a_rpContext);
    void LoadSlot(std::int32_t a_iSlot);
    static void OnEntityEvent(void* a_pUser, const oCGameNamedEvent& a_rEvent);

    oCQ1EntitySceneContext* m_pEntityContext = nullptr;
    oCCameraSceneContext* m_pCameraContext = nullptr;
    oCLosSceneContext* m_pLosContext = nullptr;
    oCSavesSceneContext* m_pSavesContext = nullptr;
    oCOcclusionSceneContext* m_pOcclusionContext = nullptr;
    oIPhysicSceneContext* m_pPhysicContext = nullptr;
    oCPlatformingSceneContext* m_pPlatformingContext = nullptr;
    oCDetourSceneContext* m_pNavigationContext = nullptr;
    oCWeatherSceneContext* m_pWeatherContext = nullptr;
    oCCallScheduleStep m_oFacingStep;
    oCTNodeList<oSQ1CameraFacer, 0> m_lFacers;
    oCGameLoadingScreen m_oLoadingScreen;
    oCResourceRef m_oPendingLevel;
    std::int32_t m_iDifficulty = Medium;
    std::int32_t m_iLowestDifficulty = Extreme;
    float m_afPlayTimes[ChapterCount] = {};
    // What the run's log last said of the camera shaking (oQ1CameraShakeLog.h).
    bool m_bViewShakes = false;
    bool m_abChapters[ChapterCount] = {};
    bool m_abTutorials[TutorialCount] = {};
    bool m_bLegacyStopping = false;
    oCQ1StelesProgression* m_pSteles = nullptr;
    int (*m_pfnCurrentLevel)() = nullptr;
    bool (*m_pfnLegacyPaused)() = nullptr;
    float (*m_pfnCompletion)() = nullptr;
};
