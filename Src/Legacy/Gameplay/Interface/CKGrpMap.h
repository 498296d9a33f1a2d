#pragma once

#include "Legacy/Cinematics/CKStateTable.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKGroupLife.h"
#include "Legacy/Gameplay/Framework/IKHook.h"

#include <cstdint>

class CAnimatedNode;
class CAnimationDictionary;
class CKCamera;
class CKCameraPathTrack;
class CKFlaggedPath;
class CKInputDico;
class CKSoundDictionaryID;
class CKTorvikGameManager;
class CKTorvikPlayer;
class CNode;
class CText2d;
class CContainer2d;
class IKNode2d;
class INodeFx;
class IKTime;

// The world map between levels (4, 56; class words 3588, 4, 382, 12): a path
// through 27 locations (a monument per chapter, a location per level), two
// hero figures that walk it, markers of completed levels, the
// location-marker effect, a camera track following the figures, a counter
// that counts up to the farthest location's value, the map's 2D screens and
// texts, and the chapter reveal in which a newly opened chapter's monument
// rises. The player browses the locations with the interface keys and
// confirms one to start that level through the game manager.
//
// Locations: chapter c's monument at 0, 2, 8, 13, 19, 25 and its levels
// from 1, 3, 9, 14, 20, 26 on (1, 5, 4, 5, 5, 1 of them). The path is a
// flagged path whose first 27 flag distances are the locations' distances.
//
// Level record (kind 0; other kinds read and write nothing) after the
// group's: the references and tables in the order of the fields below. The
// figures, markers, monuments, path, texts, counters and the counter text
// must be there: a record without one fails the load, as does a reference of
// another kind; a path of fewer than 27 flags fails the level's preparation
// (a level file reads its paths after its groups). Save writes the group's
// record and the same fields.
class CKGrpMap : public IKGroup<IKHook>
{
public:
    static constexpr int ClassId = 56;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(4, ClassId);
    static constexpr int LocationCount = 27;
    static constexpr int ChapterCount = 6;
    static constexpr int MarkerCount = 21;
    static constexpr std::uint16_t MessageSwitchPose = 0x5400;

    // Screen states and figure states.
    static constexpr std::uint8_t ScreenMenu = 0;
    static constexpr std::uint8_t ScreenBrowse = 1;
    static constexpr std::uint8_t ScreenReveal = 2;
    static constexpr std::uint8_t ScreenGameMenu = 3;
    static constexpr std::uint8_t FigureIdle = 0;
    static constexpr std::uint8_t FigureWalking = 1;

    // m_u32MapWord: requested screen (0-1), previous screen (2-3), requested
    // figure state (4-5), walking mark (6-7), browsed chapter (8-10), latest
    // unlocked chapter (11-13).
    static constexpr int BrowsedShift = 8;
    static constexpr int LatestShift = 11;
    // m_u8MapFlags.
    static constexpr std::uint8_t MapCounterRunning = 1u << 0;
    static constexpr std::uint8_t MapCollection = 1u << 1;
    static constexpr std::uint8_t MapRetargeted = 1u << 2;
    static constexpr std::uint8_t MapChapterJump = 1u << 3;
    static constexpr std::uint8_t MapSnap = 1u << 4;
    static constexpr std::uint8_t MapWaitCamera = 1u << 5;

    // The interface map's key slots.
    static constexpr int KeyUp = 0, KeyDownSlot = 1, KeyLeft = 2, KeyRight = 3, KeyValidate = 4;
    static constexpr int KeyPreviousChapter = 8, KeyNextChapter = 10;

    CKGrpMap();
    ~CKGrpMap() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<IKHook>::IsKindOf(a_uClassWord);
    }
    // Both state tables emptied, and the game layer forgets the map.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    // 0x5400: both figures switch (0.1 s blend) to entry 2 when they play
    // entry 1, else to entry 1. Every message answers 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // The group part; kinds 4-6 nothing more; others register the map and
    // pass the kind on to the parts it holds. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record (see the class comment), then the state tables are
    // built, the game layer records the map and its ready listeners hear 1.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The group's checks and, for a level, a path flag for each location
    // (0 without); then the location-marker effect is turned half round
    // about the up axis and both arrows are hidden.
    int Prepare(int a_iKind) override;

    // The life's calls: the map opens, closes, runs one frame.
    void OnLifeStart();
    void OnLifeStop();
    void OnLifePause() {}
    void OnLifeResume() {}
    void OnLifeUpdate(IKTime* a_pTime);

    // One browse step (forward or back) of location reached, and the two
    // chapter jumps.
    void StepLocation(bool a_bForward);
    void JumpChapter(bool a_bNext);
    void RefreshTexts();

    // Location tables.
    static int ChapterOfLocation(int a_iLocation);
    static int MonumentOf(int a_iChapter);
    static int LevelBase(int a_iChapter);
    // The level index of a location within its chapter, -1 for a monument.
    static int LevelIndexOf(int a_iLocation);
    bool IsLocationCompleted(int a_iLocation) const;
    float LocationDistance(int a_iLocation) const;

    // State callbacks (phase 0 update: the next state; 1 enter; 2 leave).
    int OnScreenState(std::uint8_t a_uState, int a_iPhase);
    int OnFigureState(std::uint8_t a_uState, int a_iPhase);

    std::uint8_t GetRequestedScreen() const { return std::uint8_t(m_u32MapWord & 3u); }
    std::uint8_t GetPreviousScreen() const { return std::uint8_t((m_u32MapWord >> 2) & 3u); }
    int GetBrowsedChapter() const { return int((m_u32MapWord >> BrowsedShift) & 7u); }
    int GetLatestChapter() const { return int((m_u32MapWord >> LatestShift) & 7u); }
    bool IsWalking() const { return ((m_u32MapWord >> 6) & 3u) != 0; }

    // Fields in record order (see the class comment).
    CKInputDico* m_pInputMap = nullptr;
    CAnimatedNode* m_apFigures[2] = {};
    CAnimatedNode* m_apMarkers[MarkerCount] = {};
    CAnimatedNode* m_apMonuments[ChapterCount] = {};
    CNode* m_apArrows[2] = {};
    CAnimationDictionary* m_apFigureAnimations[2] = {};
    CAnimationDictionary* m_pMarkerAnimations = nullptr;
    CAnimationDictionary* m_apMonumentAnimations[ChapterCount] = {};
    CKSoundDictionaryID* m_pSounds = nullptr;
    CKFlaggedPath* m_pPath = nullptr;
    CKCameraPathTrack* m_pCameraTrack = nullptr;
    INodeFx* m_apEffects[6] = {};
    IKNode2d* m_apMenuItems[5] = {};
    CText2d* m_apTexts[6] = {};
    CText2d* m_apCounters[3] = {};
    IKBaseClass* m_apExtras[4] = {};
    IKBaseClass* m_apSpares[2] = {};
    std::int32_t m_ai32Screens[4] = {-1, -1, -1, -1};
    std::int32_t m_ai32Sequences[2] = {-1, -1};
    std::uint32_t m_au32Variables[13] = {};
    std::uint8_t m_au8Reserved[16] = {};
    float m_afTuning[8] = {};
    IKTime* m_pTime = nullptr;
    std::uint32_t m_u32MapWord = 0;
    CKStateTable m_oScreenStates;
    CKStateTable m_oFigureStates;
    KV3d m_av3MonumentTargets[ChapterCount] = {};
    KV3d m_av3Locations[LocationCount] = {};
    KV3d m_v3RisingMonument;
    float m_fWalkTarget = 0.0f;
    float m_fWalkAcceleration = 0.0f;
    float m_fWalkSpeed = 0.0f;
    float m_fRiseTop = 0.0f;
    float m_fRiseAcceleration = 0.0f;
    float m_fRiseSpeed = 0.0f;
    float m_fFigureDistance = 0.0f;
    std::uint8_t m_u8Reached = 0;
    std::uint8_t m_u8Left = 0;
    std::uint8_t m_u8Farthest = 0;
    std::uint8_t m_u8LastCompleted = 255;
    CText2d* m_pCounterText = nullptr;
    std::uint16_t m_u16CounterValue = 0;
    std::uint8_t m_au8CounterSpare[8] = {};
    std::uint16_t m_au16LocationValues[LocationCount] = {};
    std::uint8_t m_u8MapFlags = 0;
    CKCamera* m_pMapCamera = nullptr;
    CKCamera* m_pRevealCamera = nullptr;
    float m_fRevealTime = 0.0f;
    float m_fMapTime = 0.0f;
    std::uint8_t m_u8RevealByte = 0;
    std::uint8_t m_u8MapByte = 0;
    // The animation entry each figure and monument plays (-1: none yet).
    int m_aiFigureEntry[2] = {-1, -1};
    int m_aiMonumentEntry[ChapterCount] = {-1, -1, -1, -1, -1, -1};
    // Whether the game layer holds this map (from Load to Clear).
    bool m_bLinked = false;

private:
    template<class TIo>
    bool RecordFields(TIo& a_rIo);
    void InitStates();
    float FrameTime() const;
    CKTorvikGameManager* Manager() const;
    CKTorvikPlayer* Player() const;
    bool IsKeyDown(int a_iSlot) const;
    CContainer2d* Screen(int a_iIndex) const;
    bool HasAllScreens() const;
    void ShowScreen(int a_iIndex, bool a_bShow) const;
    void ShowArrows(bool a_bShow) const;
    void TurnArrows() const;
    void PlaySound(int a_iIndex, bool a_bLoop = false) const;
    void StopSound(int a_iIndex) const;
    void PlayFigure(int a_iFigure, int a_iEntry, float a_fBlend);
    void PlayMonument(int a_iChapter, int a_iEntry, float a_fBlend);
    void PlaceFiguresAround(int a_iLocation, float a_fSpacing);
    void PlaceFiguresOnPath(float a_fDistance, float a_fSpacing, float a_fDirection);
    void PutEffectAt(int a_iLocation) const;
    void StartEffectWhenIdle(int a_iIndex) const;
    void MoveCameraTrack(float a_fDistance) const;
    void RestartCounters() const;
    void RememberAndGo(std::uint8_t a_uState);
    void TickStates(CKStateTable& a_rTable, std::uint8_t a_uRequested);
    void TickCounter();
    void ArriveNow();
    int UpdateMenu();
    int UpdateBrowse();
    int UpdateReveal();
    int UpdateGameMenu();
    int UpdateWalking();
    void ConfirmLocation();
    void SetVariable(int a_iSlot, std::int32_t a_iValue) const;
};

// The map's life (5, 22; class words 1413, 5, 766, 1022, 12): it forwards
// its start, stop, pause, resume and update to its map group. Record: the
// group life's (its group must be a map). Save writes nothing.
class CKGrpMapLife : public IKGroupLife
{
public:
    static constexpr int ClassId = 22;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroupLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return CKGrpMap::ClassId; }
    // The group declares the kind; kinds other than 4-6 register the life.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Start() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Update(IKTime* a_pTime) override;

    CKGrpMap* GetMap() const;
};

static_assert(CKGrpMap::ClassWord == 3588u && CKGrpMapLife::ClassWord == 1413u);
