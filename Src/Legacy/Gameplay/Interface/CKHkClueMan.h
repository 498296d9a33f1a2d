#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>
#include <vector>

class CKGrpMecaCpntTorvik;
class CKTorvikGameManager;
class CKTorvikPlayer;
class IKNode2d;
class IKTime;

// A character the heroes meet in a level (2, 161; class words 10306, 3458, 2
// and 12), driven by the mechanism life. When the active hero enters his
// talk zone he takes the level's one shared model (the hero component's),
// offers the heroes two stand points (0x511F) and, once they are there
// (0x5120) and the delay has run, speaks: a sequence of the sequence service
// runs line by line while a picture and a text panel slide or fade in, the
// level is frozen and the music ducked. A quest giver gives a coin quest
// (coins collected from the first talk) or a condition quest (met by
// 0x5199); meeting him again plays the not-yet or the success dialogue with
// its reward; he may then walk away to his second place or for good.
//
// Level record (kind 0) after the hook's: the two flag bytes, near radius,
// talk delay, walk speed, the three sequence numbers, three line tables
// (u16 count, then per line: u8 animation, music track reference, f32 fade
// and f32 line time; a count the record cannot hold fails the load), the
// coin target, four variable numbers, five events, the event line, three
// reward kinds and amounts, six beacon hooks, the reward line, the panel's
// picture and text, both places (position, facing x z, walk target x z),
// their stand points, the talk radius and centre, the final word. Save
// writes the same. Kind 4 (save image): one byte, the done bit, only for a
// quest giver or one who leaves for good.
class CKHkClueMan : public IKHkMeca
{
public:
    static constexpr int ClassId = 161;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t NoLine = 10000;
    static constexpr float WalkAwayLimit = 8.0f;

    // Flag byte A (m_u8Flags).
    static constexpr std::uint8_t ADialogue = 1u << 0;
    static constexpr std::uint8_t AQuest = 1u << 1;
    static constexpr std::uint8_t ARefresh = 1u << 2;
    static constexpr std::uint8_t AFirstMeeting = 1u << 3;
    static constexpr std::uint8_t ADropPending = 1u << 4;
    static constexpr std::uint8_t ASlide = 1u << 5;
    static constexpr std::uint8_t APanelMoving = 1u << 6;
    static constexpr std::uint8_t AClearBeacons = 1u << 7;
    // Flag byte B (m_u8State).
    static constexpr std::uint8_t BLeaves = 1u << 0;
    static constexpr std::uint8_t BCoinQuest = 1u << 1;
    static constexpr std::uint8_t BConditionMet = 1u << 2;
    static constexpr std::uint8_t BLineEventDue = 1u << 3;
    static constexpr std::uint8_t BDone = 1u << 4;
    static constexpr std::uint8_t BGone = 1u << 5;
    static constexpr std::uint8_t BPanelIn = 1u << 6;
    static constexpr std::uint8_t BTurned = 1u << 7;

    // Activities.
    static constexpr std::uint8_t Idle = 0, Talk = 1, NotYet = 2, Success = 3, WalkAway = 4;

    // Messages.
    static constexpr int MessageTalkOffer = 0x511F;
    static constexpr int MessageGoToStand = 0x5120;
    static constexpr int MessageDialogueOver = 0x5121;
    static constexpr int MessageShowDialogue = 0x5139;
    static constexpr int MessageActivate = 0x5196;
    static constexpr int MessageDeactivate = 0x5197;
    static constexpr int MessageCallHeroes = 0x5198;
    static constexpr int MessageConditionMet = 0x5199;
    static constexpr int MessageFullReset = 0x519A;

    struct Line
    {
        std::uint8_t m_u8Animation = 0;
        IKBaseClass* m_pTrack = nullptr;
        float m_fFade = 0.0f;
        float m_fLineTime = 0.0f;
    };
    struct Place
    {
        KV3d m_v3Position, m_v3Direction, m_v3WalkTarget, m_v3StandA, m_v3StandB;
    };
    // What the heroes get with 0x511F and 0x5120.
    struct TalkRecord
    {
        CKHkClueMan* m_pClueMan = nullptr;
        KV3d m_v3StandA, m_v3StandB, m_v3FromA, m_v3FromB;
    };

    CKHkClueMan();

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 0, 4, 5 and 6 register the clue man. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    void OnStart() override;
    void OnPause() override;
    void OnResume() override;
    void OnStop() override;
    void OnRestart() override;
    void Activate() override;
    void Deactivate() override;

    void ResetClueMan();
    void ApplyAnimation();
    void MovePanel();
    void RunDialogue();
    void WalkStep(const KV3d& a_rGoal);
    void GiveReward();
    void ClaimModel();
    void ReleaseModel();

    bool IsQuestGiver() const { return (m_u8Flags & AQuest) != 0; }
    bool HoldsModel() const { return m_bHoldsModel; }
    // The line table of an activity (talk, not-yet, success).
    const std::vector<Line>& LinesOf(std::uint8_t a_u8Activity) const;
    // The dialogue this meeting runs (talk, not-yet or success) from the
    // quest's numbers as they stand.
    std::uint8_t ChooseDialogue() const;
    TalkRecord MakeTalkRecord() const;

    std::uint8_t m_u8Flags = 0;
    std::uint8_t m_u8State = 0;
    std::uint8_t m_u8Activity = 0;
    std::uint8_t m_u8Animation = 0;
    std::uint8_t* m_pPlayingAnimation = nullptr;
    std::uint8_t m_u8EventLine = 0;
    std::uint8_t m_u8RewardKind[3] = {};
    std::uint8_t m_u8RewardAmount[3] = {};
    std::uint8_t m_u8RewardLine = 0;
    std::uint16_t m_u16RewardEvent = 0xFFFF;
    std::uint16_t m_u16LineEvent = 0xFFFF;
    std::uint16_t m_u16ResetEvent = 0xFFFF;
    std::uint16_t m_u16NotYetEvent = 0xFFFF;
    std::uint16_t m_u16LeftEvent = 0xFFFF;
    std::uint32_t m_u32CounterAtStart = 0;
    std::uint32_t m_u32Counter = 0;
    std::uint32_t m_u32Target = 0;
    std::uint32_t m_u32Collected = 0;
    std::uint32_t m_u32Remaining = 0;
    std::uint32_t m_u32VarCounter = 0, m_u32VarTarget = 0, m_u32VarCollected = 0, m_u32VarRemaining = 0;
    std::uint32_t m_u32TalkSequence = 0, m_u32NotYetSequence = 0, m_u32SuccessSequence = 0;
    std::uint32_t m_u32Line = NoLine;
    float m_fFrameTime = 0.0f;
    float m_fTalkRadius = 0.0f;
    float m_fDisplay = 0.0f;
    float m_fNearRadius = 0.0f;
    float m_fTalkDelay = 0.0f;
    float m_fWalkSpeed = 0.0f;
    float m_fDelayLeft = 0.0f;
    float m_fLineTime = 0.0f;
    std::uint32_t m_u32FinalWord = 0;
    std::uint32_t m_u32RunWord = 0;
    float m_fSlide = 0.0f;
    IKNode2d* m_pPicture = nullptr;
    IKNode2d* m_pText = nullptr;
    IKBaseClass* m_pMusicSaved = nullptr;
    IKBaseClass* m_pMusicSet = nullptr;
    IKBaseClass* m_pBeaconHooks[6] = {};
    Place m_aPlaces[2];
    KV3d m_v3TalkCentre;
    float m_fWalked = 0.0f;
    KV3d m_v3PreviousPosition;
    KV3d m_v3Turn;
    float m_afProbe[2] = {0.5f, 1.0f};
    std::uint8_t m_u8ProbeState = 4;
    CSGroundContact m_oGround;
    std::vector<Line> m_vTalkLines, m_vNotYetLines, m_vSuccessLines;

private:
    template<class TIo>
    bool RecordFields(TIo& a_rIo);
    CKGrpMecaCpntTorvik* HeroComponent() const;
    const Place& CurrentPlace() const;
    bool ModelShownByAnother() const;
    KV3d ModelPosition() const;
    void PlaceModel(const KV3d& a_rPosition, const KV3d& a_rDirection, const KV3d& a_rNormal = {0.0f, 1.0f, 0.0f});
    // The ground under a point through the probe (its state kept): the
    // contact point and normal on or just below a ground (states 0 and 1),
    // else the point itself and the normal up.
    KV3d ProbeModelGround(const KV3d& a_rAt, KV3d* a_pNormal);
    // The model placed on the ground under the position, the hero
    // component's copies updated.
    void PlaceOnGround(const KV3d& a_rPosition, const KV3d& a_rDirection);
    void RefreshQuest(bool a_bReadTarget);
    void ShowPanel(bool a_bShow);
    // The panel's two nodes join (leave) the 2D manager's main list.
    void ListPanel(bool a_bIn);
    // The hero component's panel size for quest givers (first) or others.
    float PanelSize() const;
    void CutDialogue();
    void CloseDialogue();
    void ApplyLine(const Line* a_pLine);
    void SendToHeroes(int a_iMessage, bool a_bWithRecord);
    void ClearBeaconSets();
    bool m_bHoldsModel = false;
    std::uint8_t m_u8LastActivity = 0;
    std::uint8_t m_u8OwnPlaying = 0;
};

static_assert(CKHkClueMan::ClassWord == 10306u);
