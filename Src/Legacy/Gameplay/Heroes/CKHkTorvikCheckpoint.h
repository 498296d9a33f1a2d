#pragma once

#include "Legacy/Cinematics/CKStateTable.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"

#include <cstdint>

class CAnimationDictionary;
class CKGrpTorvikCheckpoint;
class CKSoundDictionaryID;
class CSGBranch;
class CSGLeaf;
class IKBoundingVolume;
class IKTime;
class INodeFx;

// The checkpoint stone (2, 193; class words 12354, 2 and 12): the visible
// checkpoint of the active sectors. From its first frame it stands at the
// first checkpoint-stone beacon (kind 21: byte 6 its identifier within the
// chapter, byte 7 its checkpoint number), stores the restart state while
// the leader stands within the group's zone radius, and lights up when a
// hero strikes it (a volume of kind 2 meeting its volumes while the
// leader's posture query 0x4601 answers 1) or it is told 0x5201: state 1
// (activating) plays its activation, then the checkpoint is reached in the
// player record, the game layer saves, and the stone stays in state 2
// (activated). Without a beacon it stays parked at (FLT_MAX, FLT_MAX,
// FLT_MAX) with identifier 255 and no state is driven by a flag.
//
// States (bits 0-1 of the flag word hold the animation, which SetState
// compares against): 0 idle (volumes on, idle sound every 2 s while on
// screen), 1 activating, 2 activated.
//
// Level record (kind 0), after the hook's: nine references (an auxiliary
// object, the animations, the sounds, the touch node, the collision object,
// the touch volume, two effects, the checkpoint group), then three floats
// (touch radius, an extra value, a copy of the radius). Save writes the
// same rows without the hook's; other kinds nothing.
class CKHkTorvikCheckpoint : public IKHook
{
public:
    static constexpr int ClassId = 193;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 9 * 4 + 3 * 4;
    static constexpr int StateIdle = 0;
    static constexpr int StateActivating = 1;
    static constexpr int StateActivated = 2;
    static constexpr int StateCount = 3;
    static constexpr std::uint8_t NoCheckpoint = 255;
    static constexpr std::uint8_t StoneBeaconKind = 21;
    static constexpr int MessageActivate = 0x5201;
    static constexpr int MessageTouched = 0x5200;
    static constexpr float IdleSoundPeriod = 2.0f;
    static constexpr float TouchMargin = 0.65f;

    CKHkTorvikCheckpoint();
    ~CKHkTorvikCheckpoint() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    // Frees the state table: count 0, no state.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // The collision contacts (0x0300: a strike, 1), the sectors' beacons
    // coming (0x1002, 0x1003: 0), 0x5201 (activation, 1); others 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 4-6 nothing; the others register the hook and reset its sounds
    // and animations. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // The record (0 when it is cut short or holds a reference of another
    // kind); then the state table is built.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The effects' checkpoint bit; the touch volume placed under the hook's
    // node at the touch node's position. 1 (0 when the hook's own checks
    // fail).
    int Prepare(int a_iKind) override;

    // The touch node, the collision object and the touch volume hung under
    // the parent (the touch node at (0, 0, 0.3)).
    void AttachNodes(CSGLeaf* a_pParent);
    // Parked, animation 0, the looped sound, idle, no identifier.
    void OnLifeStart();
    void Update(IKTime* a_pTime);
    // Nothing when bits 0-1 already hold the state.
    void SetState(int a_iState);
    int GetState() const { return int(m_u32Flags & 3u); }
    // The hook's node position (local).
    KV3d GetPosition() const;

    IKBaseClass* m_pAuxObject = nullptr;
    CAnimationDictionary* m_pAnimDict = nullptr;
    CKSoundDictionaryID* m_pSoundDict = nullptr;
    CSGLeaf* m_pTouchNode = nullptr;
    IKBoundingVolume* m_pCollisionObject = nullptr;
    IKBoundingVolume* m_pTouchVolume = nullptr;
    INodeFx* m_pFxA = nullptr;
    INodeFx* m_pFxB = nullptr;
    CKGrpTorvikCheckpoint* m_pCheckpointGroup = nullptr;
    float m_fTouchRadius = 0.0f;
    float m_fExtra = 0.0f;
    float m_fTouchRadiusCopy = 0.0f;
    float m_fIdleSoundTimer = 0.0f;
    IKTime* m_pTime = nullptr;
    CSGLeaf* m_pParentNode = nullptr;
    CKStateTable m_oStates;
    std::uint8_t m_u8CheckpointId = NoCheckpoint;
    KV3d m_vTouchPoint{};

    // Set while the leader stands at a stone's touch point this frame
    // (shared by every stone; cleared at the start of each stone's update).
    static bool s_bCheckpointTouched;

private:
    static int IdleState(void* a_pOwner, int a_iPhase, int a_iArgument);
    static int ActivatingState(void* a_pOwner, int a_iPhase, int a_iArgument);
    static int ActivatedState(void* a_pOwner, int a_iPhase, int a_iArgument);
    int OnIdle(int a_iPhase);
    int OnActivating(int a_iPhase);
    int OnActivated(int a_iPhase);
    void BuildStates();
    void RunStates();
    void CompleteActivation();
    // The animation entry n on the node: started, or advanced by a_fStep
    // when bits 0-1 already hold it.
    void PlayAnimation(int a_iEntry, float a_fStep);
    void PlaySound(std::uint32_t a_uEntry, bool a_bLoop);
    void ShowEffects();
    bool IsOnScreen() const;
    float FrameStep() const;
    // The hook node to a point (marked dirty).
    void MoveTo(const KV3d& a_rPoint);
    // A checkpoint number byte as the player record's: stored and its
    // event raised when it differs.
    static void TakeCheckpointNumber(std::uint8_t a_uNumber);
    // A leaf moved under a parent (detached from its old one first).
    static void HangUnder(CSGBranch* a_pParent, CSGLeaf* a_pLeaf);
    static GfxVector3 LocalPosition(const CSGLeaf* a_pLeaf);
};

// The stone's life (3, 124; class words 7939, 3, 766, 1022 and 12; life
// priority 75): its start, stop, pause, resume and update go to the hook's
// OnLifeStart, nothing three times and Update. Record: the hook life's.
class CKHkTorvikCheckpointLife : public IKHookLife
{
public:
    static constexpr int ClassId = 124;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint8_t LifePriority = 75;

    CKHkTorvikCheckpointLife() { m_u8Priority = LifePriority; }

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return 75; }
    // Registers the life, then the hook's reset of the same kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Load(a_pFile, a_iKind); }

    void Start() override;
    void Restart() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

    CKHkTorvikCheckpoint* GetCheckpoint() const;
};

static_assert(CKHkTorvikCheckpoint::ClassWord == 12354u && CKHkTorvikCheckpointLife::ClassWord == 7939u);
