#pragma once

#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"

#include <cstdint>

class IKBoundingVolume;
class INodeFx;
struct CSDisplaySlot;

// The enemies the heroes seize, carry, spin and throw (2, 84; class words
// 5378, 5122, 2 and 12; abstract): four collision shapes, three effect
// nodes, a borrowed display slot, the attachment point the heroes grab and
// the animation bytes.
//
// In this form the seizable behaviour is the least the enemies built here
// need: the state choice answers 0, states 1 to 6 stand where they are, and
// a hero's punch (a pair contact with a collision object of kind 2 owned by
// a hook) takes one hit point, once per striker and contact run; the last
// one beats the enemy, which tells the game layer and its group, leaves
// play and queues its reward with the bonus spitters.
//
// Level record (kind 0) after the enemy's, 80 bytes: the second seize timer,
// the current, requested and queued animations, the four collision shapes
// (one run of references), the three effect nodes, the slot pool, the slot
// (read and dropped), the slot owner, then the grab point (node, bone,
// offset and rotation). Bit 0 of the enemy flags is set for every kind.
class IKHkSeizableEnemy : public IKHkEnemy
{
public:
    static constexpr int ClassId = 84;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 80 - CSAttachPoint::RecordSize;
    static constexpr int ShapeCount = 4;
    // Enemy flags of the seizable behaviour.
    static constexpr std::uint32_t FlagHit = 1u << 15;
    static constexpr std::uint32_t FlagStrikeWindow = 1u << 16;
    static constexpr int MessagePairContacts = 0x0300;
    static constexpr int MessageGrabPoint = 0x4C09;
    static constexpr std::uint8_t PunchZoneKind = 2;

    IKHkSeizableEnemy();

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkEnemy::IsKindOf(a_uClassWord);
    }
    // The enemy's answers, then the punches (0x0300) and the grab point
    // (0x4C09, its address); family 0x4C answers 0.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Init(int a_iArgument) override;
    void Restart() override;
    void Deactivate() override;
    // Four more states (3-6) after the enemy's three.
    void SetupStates() override;
    // The seizable choice: 0 in this form.
    std::uint8_t ChooseState() override { return 0; }
    int OnState0(int a_iPhase, int) override { return Stand(a_iPhase, 0); }
    int OnState2(int a_iPhase, int) override { return Stand(a_iPhase, 2); }
    int OnState1(int a_iPhase, int) override { return Stand(a_iPhase, 1); }
    // The enemy's step, then OnHit while bit 15 is set, the display slot and
    // the animation request.
    void UpdateStep() override;

    virtual void ApplyAnimRequest() { m_u8AnimCurrent = m_u8AnimRequest; }
    virtual void UpdateDisplaySlot() {}
    virtual void PlayCueA() {}
    virtual void PlayCueB() {}
    virtual void PlayCueC() {}
    virtual void PlayCueD() {}
    virtual void PlayCueE() {}
    virtual int OnState3(int a_iPhase, int) { return Stand(a_iPhase, 3); }
    virtual int OnState4(int a_iPhase, int) { return Stand(a_iPhase, 4); }
    virtual int OnState5(int a_iPhase, int) { return Stand(a_iPhase, 5); }
    virtual int OnState6(int a_iPhase, int) { return Stand(a_iPhase, 6); }
    virtual void OnHit() {}
    virtual void OnRecovered() {}
    virtual void UpdateArmour() {}
    // The four shapes switched on (the first three also with bit 3) or off.
    virtual void EnableCollision();
    virtual void DisableCollision();
    // The shapes hung on their bones with the component's sizes.
    virtual void PlaceCollision();
    virtual void StartFxA() {}
    virtual void PlaceFxB() {}

    // A punch landed: one hit point, armour, the group told; the last one
    // beats the enemy.
    void TakePunch();
    bool IsBeaten() const { return (m_uEnemyFlags & FlagLost) != 0 && m_u8HitPoints == 0; }

    CSGLeaf* m_pSpinCentre = nullptr;
    std::uint8_t m_bSpinShrink = 0;
    float m_fSpinAngle = 0.0f;
    std::uint32_t m_uSeize0 = 0;
    std::uint32_t m_auSeize1[3] = {};
    KV3d m_v3Seize{};
    std::uint32_t m_uSeize2 = 0;
    std::uint8_t m_u8SeizeCount = 0;
    float m_fSeizeTime = -1.0f;
    float m_fSeizeTimer2 = 0.0f;
    std::uint32_t m_uSeize3 = 0;
    CSAttachPoint m_oGrabPoint;
    IKBoundingVolume* m_apCollision[ShapeCount] = {};
    INodeFx* m_pFxNodeA = nullptr;
    INodeFx* m_pFxNodeB = nullptr;
    INodeFx* m_pFxNodeC = nullptr;
    IKBaseClass* m_pSlotPool = nullptr;
    CSDisplaySlot* m_pSlot = nullptr;
    IKBaseClass* m_pSlotOwner = nullptr;
    std::uint8_t m_u8AnimCurrent = 0;
    std::uint8_t m_u8AnimRequest = 0;
    std::uint8_t m_u8AnimNext = 0;
    // The voice sounds' pitch factor, in [0.85, 1.3].
    float m_fVoice = 1.0f;

protected:
    // A state that stands: the position settled on the ground each update.
    int Stand(int a_iPhase, std::uint8_t a_u8State);
    bool LoadSeizableRecord(IKFile* a_pFile);
    // The punches of a contact list.
    void OnPairContacts(void* a_pContacts);

    // The striker of this update and of the one before: a contact that goes
    // on counts once.
    const IKBaseClass* m_pStriker = nullptr;
    const IKBaseClass* m_pPrevStriker = nullptr;
};

// The squad-member block a squad writes for each member: the place it is
// given, the point it faces and three words of the squad's bookkeeping.
struct CSSquadSlot
{
    static constexpr int RecordSize = 36;

    KV3d m_v3Place{};
    KV3d m_v3Face{};
    std::uint32_t m_au32Words[3] = {};
};
// Reads or writes the block and the squad word (40 bytes); false when the
// file ends inside them.
bool KReadSquadSlot(IKFile* a_pFile, CSSquadSlot& a_rSlot, std::uint32_t& a_ruSquadWord);
void KWriteSquadSlot(IKFile* a_pFile, const CSSquadSlot& a_rSlot, std::uint32_t a_uSquadWord);
// The formation number of a member's squad (bits 9-12 of the group's flags;
// 0 without a squad).
std::uint32_t KSquadFormationNumber(const IKBaseGroup* a_pGroup);

// A squad member (2, 88; class words 5634, 5122, 2 and 12; abstract): the
// block and the squad word after the enemy's record. Every message is
// answered (0): the enemy's, and 0x4C1A, the squad's formation number into
// the word (2 without one).
class IKHkSquadEnemy : public IKHkEnemy
{
public:
    static constexpr int ClassId = 88;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int MessageFormation = 0x4C1A;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkEnemy::IsKindOf(a_uClassWord);
    }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void* GetRecord(std::uint32_t a_uWord) override;

    CSSquadSlot m_oSquadSlot;
    std::uint32_t m_uSquadWord = 0;
};

// A seizable squad member (2, 92; class words 5890, 5378, 5122, 2 and 12;
// abstract): the squad part after the seizable record, and state 7 (walk to
// the squad place).
class IKHkSquadSeizableEnemy : public IKHkSeizableEnemy
{
public:
    static constexpr int ClassId = 92;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagMoveOrder = 1u << 25;
    static constexpr std::uint32_t FlagMoveDone = 1u << 26;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkSeizableEnemy::IsKindOf(a_uClassWord);
    }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void* GetRecord(std::uint32_t a_uWord) override;
    void Restart() override;
    void SetupStates() override;

    // State 7: the walk to the squad place, facing the squad point.
    virtual int OnState7(int a_iPhase, int a_iArgument);
    virtual void PlayCueF() {}

    CSSquadSlot m_oSquadSlot;
    std::uint32_t m_uSquadWord = 0;
};

static_assert(IKHkSeizableEnemy::ClassWord == 5378u && IKHkSquadEnemy::ClassWord == 5634u &&
              IKHkSquadSeizableEnemy::ClassWord == 5890u);
