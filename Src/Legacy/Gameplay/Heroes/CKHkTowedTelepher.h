#pragma once

#include "Legacy/Gameplay/Heroes/CKHkTelepher.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

class CSGBranch;
class CSGMovable;
class CSGLeaf;
class IKBoundingVolume;
class INodeFx;
struct GfxMatrix;

// A towed cable car (2, 159; class words 10178, 10114, 3458, 2 and 12): a
// cable car with a rope hanging from its cabin to a handle on the ground.
// One hero rides while another takes the handle (0x512C, the holding node)
// and pulls: the car then follows the puller along its path, and its
// pendulum leans towards the puller. Nobody holding it, the handle dangles
// under the rope's attach point and rests on the ground below it; the rope
// mesh is stretched between the two every frame (its bone matrix holds the
// length). A tension effect and sound run while the puller is farther than
// the tension distance; past the break distance the handle slips away
// (0x512D to the puller). The handle's contact volume is live only while
// the car carries a rider and nobody pulls: its contact offers the handle
// to the heroes (0x0C10). The boarding offer is 0x0C0E and reaches Torvik
// only. Everything else is the cable car's.
//
// Flags besides the car's: 14 towing, 15 handle at rest (not simulated).
//
// Level record: the car's, then (level kind only) the handle node, the rope
// node, the tension effect, nine floats (handle height, squared tension and
// break distances, handle stiffness and damping, the pull on the pendulum,
// pull gain and damping, the rope's offset along the cabin's up axis), the
// handle's volume, the rope's bone matrix (64 bytes) and the grab and
// release events. A towed car without its handle, its rope or the handle's
// volume fails the load. Save (kind 0) writes the same fields.
class CKHkTowedTelepher : public CKHkTelepher
{
public:
    static constexpr int ClassId = 159;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagTowing = 1u << 14;
    static constexpr std::uint32_t FlagHandleAtRest = 1u << 15;
    static constexpr std::int64_t TowRecordSize = 3 * 4 + 9 * 4 + 4 + 64 + 2 + 2;
    static constexpr int MessageBoardTowed = 0x512B;
    static constexpr int MessageGrab = 0x512C;
    static constexpr int MessageLetGo = 0x512D;
    static constexpr int MessageOfferTowed = 0x0C0E;
    static constexpr int MessageOfferHandle = 0x0C10;
    static constexpr std::uint32_t SoundReleased = 1;
    static constexpr std::uint32_t SoundTension = 2;
    // The kind of bone binding that the rope's geometries take.
    static constexpr std::uint8_t RopeBindingKind = 5;

    CKHkTowedTelepher() = default;
    CKHkTowedTelepher(const CKHkTowedTelepher&) = delete;
    CKHkTowedTelepher& operator=(const CKHkTowedTelepher&) = delete;
    ~CKHkTowedTelepher() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKHkTelepher::IsKindOf(a_uClassWord);
    }
    // Frees the rope matrix.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // The car's messages first; then boarding (0x512B), the handle taken
    // (0x512C) or let go (0x512D), and the handle's contact (0x0300, 0x0301).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // The car's; a handle still held is let go.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Binds the rope's geometries to the rope matrix (bone binding kind 5).
    // 1.
    int Prepare(int a_iKind) override;

    void OnStart() override;
    void OnStop() override;
    void Activate() override;
    void Deactivate() override;

    void SetSwingAtRest(bool a_bOn) override;
    void SetCarrying(bool a_bOn) override;
    void MoveAlongCable(const KV3d& a_rTangent, float a_fDt) override;
    void UpdateSwing(const KV3d& a_rTangent, float a_fDt) override;
    void ResetMotion() override;

    // The handle taken into a holding node (none: the puller's own node) by
    // the leader, or let go where it is (nothing without a puller).
    void SetTowing(bool a_bGrab, CSGBranch* a_pHolder = nullptr);
    void SetTowFlag(bool a_bOn);
    void UpdateTension();
    // The dangling handle under the rope's attach point.
    void HangHandle(float a_fDt);
    void UpdateRope();
    void ResetHandleProbe();
    // Forward F kept, up = normalise(F x R), right = up x F; flags 3 and the
    // frame marked dirty. Nothing when |F x R|^2 < 0.0175 or without a node.
    static void SetNodeOrientationFromForward(CSGMovable* a_pNode, const KV3d& a_rForward, const KV3d& a_rReference);
    // Where the rope hangs from: the cabin's position plus its up axis times
    // the rope offset.
    KV3d AttachPoint() const;

    IKHook* m_pPuller = nullptr;
    GfxMatrix* m_pRopeMatrix = nullptr;
    float m_v2HandleVelocity[2] = {};
    KV3d m_v3PullerPos{};
    CSGroundContact m_oGroundProbe;
    CSGLeaf* m_pHandleNode = nullptr;
    CSGLeaf* m_pRopeNode = nullptr;
    IKBoundingVolume* m_pHandleVolume = nullptr;
    INodeFx* m_pTensionFx = nullptr;
    float m_fHandleHeight = 0.0f;
    float m_fTensionDistSq = 0.0f;
    float m_fBreakDistSq = 0.0f;
    float m_fHandleStiffness = 0.0f;
    float m_fHandleDamping = 0.0f;
    float m_fPullSwing = 0.0f;
    float m_fPullGain = 0.0f;
    float m_fPullDamping = 0.0f;
    float m_fRopeOffset = 0.0f;
    float m_fHandleY = 0.0f;
    std::uint16_t m_u16GrabEvent = 0xFFFF;
    std::uint16_t m_u16ReleaseEvent = 0xFFFF;
    // The handle's world position, whose address the handle offer (0x0C10)
    // hands to the heroes; refreshed every frame and at each contact.
    KV3d m_vHandleWorld{};

protected:
    void OnRiderStepped() override;
    void OnMoved(float a_fDt) override;
    void OfferBoarding() override;

private:
    // The handle taken from its parent and hung under the scene root where
    // it stands (without a root it is only taken off).
    void HangHandleUnderRoot();
    KV3d PullerPosition() const;
};

static_assert(CKHkTowedTelepher::ClassWord == 10178u);
