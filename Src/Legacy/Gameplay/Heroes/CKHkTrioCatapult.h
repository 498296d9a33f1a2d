#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CAnimatedNode;
class CAnimationDictionary;
class CKFlaggedPath;
class CKSoundDictionaryID;
class CSGLeaf;
class ICollisionMesh;

// The trio catapult (2, 190; class words 12162, 3458, 2 and 12): a leader
// standing on its seat is offered it (0x5130); the heroes sit down (0x5131
// hands them their three seats: the two heroes' places and the seat point),
// the launch starts (0x5132), the arm throws after the launch delay (0x5133
// to the heroes), and the catapult carries them along its flight path, one
// step per 0x5134 (the three seats' points, the facing and the direction);
// on landing it shakes the camera, tells the heroes (0x5135), raises its
// landing event and gives the lead to Torvik or Grumbo (bit 1), on the
// next frame with bit 2. Sounds: 0 the throw, 1 the flight (looped, placed
// at the flight's point each step).
//
// Flags (m_u8Flags): 0 level value of bit 7, 1 the lead to Torvik after
// landing, 2 landing one frame late, 3 launching, 4 flying, 5 fast flight,
// 6 action icon shown, 7 switched off.
//
// Level record (kind 0; other kinds only the hook's): the hook header, the
// flags, the arm (an animated node), the seat (a collision object), the
// seat point and the two heroes' places (scene nodes), the flight path, the fast
// and slow speeds, the launch delay, the icon height, the seat, landing,
// tracker and dog events (u16), the arm's animations, the sounds and the
// sector (i8). A catapult without its arm, its three seat points or its
// flight path fails the load. Save writes nothing.
class CKHkTrioCatapult : public IKHkMeca
{
public:
    static constexpr int ClassId = 190;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 1 + 6 * 4 + 4 * 4 + 4 * 2 + 4 + 4 + 1;
    static constexpr std::uint8_t FlagLevelOff = 1u << 0;
    static constexpr std::uint8_t FlagLeadToTorvik = 1u << 1;
    static constexpr std::uint8_t FlagLateLanding = 1u << 2;
    static constexpr std::uint8_t FlagLaunching = 1u << 3;
    static constexpr std::uint8_t FlagFlying = 1u << 4;
    static constexpr std::uint8_t FlagFast = 1u << 5;
    static constexpr std::uint8_t FlagIconShown = 1u << 6;
    static constexpr std::uint8_t FlagOff = 1u << 7;
    static constexpr int MessageOffer = 0x5130;
    static constexpr int MessageSeats = 0x5131;
    static constexpr int MessageLaunch = 0x5132;
    static constexpr int MessageThrow = 0x5133;
    static constexpr int MessageFlight = 0x5134;
    static constexpr int MessageLanded = 0x5135;
    static constexpr int MessageDogWaits = 0x513A;
    static constexpr int MessageTrackerWaits = 0x513B;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // The mechanism base's first; 0x5131 (out: three seat nodes), 0x5132, 0x5134
    // (out: a KTrioCatapultFlight) and 0x5196-0x5199. 0 only when the base
    // answered 0.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    void OnStart() override;
    bool IsSelectable() override { return true; }
    // The mechanism group's icon over the catapult's node at the icon
    // height (the icon 0.7 above it); bit 6 while it is shown.
    void OnSelected() override;
    void OnDeselected() override { m_u8Flags = std::uint8_t(m_u8Flags & ~FlagIconShown); }
    // The arm hangs under the catapult's new node; the throw sound follows
    // that node.
    void OnNodeChanged(CSGLeaf* a_pNewNode) override;

    bool Has(std::uint8_t a_uFlag) const { return (m_u8Flags & a_uFlag) != 0; }
    // The arm's current animation is over (within this frame's step).
    bool ArmAnimationOver() const;

    std::uint8_t m_u8Flags = 0;
    std::uint8_t m_u8Pending = 0;
    std::uint8_t m_u8ArmWanted = 0;
    std::uint8_t m_u8ArmAnim = 2;
    std::int8_t m_i8Sector = 0;
    std::uint16_t m_u16SeatEvent = 0xFFFF;
    std::uint16_t m_u16LandEvent = 0xFFFF;
    std::uint16_t m_u16TrackerEvent = 0xFFFF;
    std::uint16_t m_u16DogEvent = 0xFFFF;
    float m_fLaunchTimer = 0.0f;
    float m_fFlight = 0.0f;
    float m_fDt = 0.0f;
    float m_fFastSpeed = 0.0f;
    float m_fSlowSpeed = 0.0f;
    float m_fLaunchDelay = 0.0f;
    float m_fWaitTimer = 0.0f;
    float m_fIconHeight = 0.0f;
    CAnimatedNode* m_pArm = nullptr;
    ICollisionMesh* m_pSeat = nullptr;
    CSGLeaf* m_pSeatPoint = nullptr;
    CSGLeaf* m_pPointB = nullptr;
    CSGLeaf* m_pPointC = nullptr;
    CKFlaggedPath* m_pFlightPath = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    CAnimationDictionary* m_pArmAnims = nullptr;

private:
    void ApplyLoadedState();
    void FlightStep(void* a_pAnswer);
    void SwitchArm(std::uint8_t a_uAnim);
    bool InSector() const;
};

static_assert(CKHkTrioCatapult::ClassWord == 12162u);
