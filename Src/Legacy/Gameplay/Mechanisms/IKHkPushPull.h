#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

class CDynamicGround;
class CKFlaggedPath;
class CKSoundDictionaryID;
class IKBoundingVolume;
class IKPath;
class INodeFx;

// The base of the heavy blocks a hero grabs and pushes or pulls along a
// track laid in the level (category 2, class 146; class words 9346, 3458, 2
// and 12; abstract: the hero's side of the grab belongs to the subclass,
// which sends the hero its release in OnForcedRelease). The block slides on
// its track's curve, may follow the ground under it, tumble from stop to
// stop of its flagged path, slide down slopes by itself and move to either
// end on command; it stirs dust and scrapes while it moves, blocks the
// path-finding cells under it and raises level events when it is grabbed,
// released and crosses the stops of its path.
//
// Level record (kind 0) after the hook's, 210 bytes: level flags (u16),
// track point, forward, up, a kept vector (3 floats each), forward and up
// turn speeds, push and automatic accelerations, automatic speed, slide
// force, slide angle, slide stop speed, the path and its curve
// (references), start distance, box height, box depth, push factor, a kept
// float, tumble start speed and acceleration, the wall (reference), three
// kept floats, the effect description, the debris node, the dust effect,
// the scrape threshold, the scraping sound list, the carried ground
// (references), the four grab and release events (u16), the blocking half
// size (3 floats), the marker size. Save (kind 0) writes the same fields.
//
// Save state (kind 4): one byte each for run-time flags 0-3 and state bits
// 1 and 2, then the distance reached (f32). Read back into level flags
// 0-3, 5 and 6 and the start distance, so that a restored block starts
// where it was with the rules it had. Every Load ends by re-applying the
// level values.
class IKHkPushPull : public IKHkMeca
{
public:
    static constexpr int ClassId = 146;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 210;
    static constexpr std::int64_t SaveStateSize = 10;
    static constexpr float MaxForwardStep = 0.15f;

    // m_u16LevelFlags.
    static constexpr std::uint16_t LevelSlides = 1u << 0;
    static constexpr std::uint16_t LevelForward = 1u << 1;
    static constexpr std::uint16_t LevelBackward = 1u << 2;
    static constexpr std::uint16_t LevelOneWay = 1u << 3;
    static constexpr std::uint16_t LevelFollowsGround = 1u << 4;
    static constexpr std::uint16_t LevelNoFront = 1u << 5;
    static constexpr std::uint16_t LevelNoBack = 1u << 6;
    static constexpr std::uint16_t LevelKeepsUpright = 1u << 7;
    static constexpr std::uint16_t LevelWallOff = 1u << 8;
    // m_u16Flags.
    static constexpr std::uint16_t FlagSlides = 1u << 0;
    static constexpr std::uint16_t FlagForward = 1u << 1;
    static constexpr std::uint16_t FlagBackward = 1u << 2;
    static constexpr std::uint16_t FlagOneWay = 1u << 3;
    static constexpr std::uint16_t FlagHeld = 1u << 4;
    static constexpr std::uint16_t FlagFromBack = 1u << 5;
    static constexpr std::uint16_t FlagRuleAhead = 1u << 6;
    static constexpr std::uint16_t FlagRuleBack = 1u << 7;
    static constexpr std::uint16_t FlagRuleFront = 1u << 8;
    static constexpr std::uint16_t FlagToStart = 1u << 9;
    static constexpr std::uint16_t FlagToEnd = 1u << 10;
    static constexpr std::uint16_t FlagTumble = 1u << 11;
    static constexpr std::uint16_t FlagAtRest = 1u << 12;
    static constexpr std::uint16_t FlagSubclass = 1u << 13;
    static constexpr std::uint16_t FlagBlocked = 1u << 14;
    static constexpr std::uint16_t FlagWentForward = 1u << 15;
    // m_u8State.
    static constexpr std::uint8_t StateJump = 1u << 0;
    static constexpr std::uint8_t StateNoFront = 1u << 1;
    static constexpr std::uint8_t StateNoBack = 1u << 2;
    static constexpr std::uint8_t StateLost = 1u << 3;
    static constexpr std::uint8_t StateMarker = 1u << 4;
    static constexpr std::uint8_t StateScraping = 1u << 5;

    // Messages.
    static constexpr int MessageHold = 0x0901;
    static constexpr int MessagePush = 0x0903;
    static constexpr int MessageJumpNotice = 0x090C;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The mechanism base's first; then family 0x09: 0x0901 (held when the
    // parameter is not 0) and 0x0903 (the push: a pointer to a float)
    // answer 0, every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 0, 4, 5 and 6 register the block with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The dust effect and the scraping sound go with the new node.
    void OnNodeChanged(CSGLeaf* a_pNewNode) override;

    void Update(IKTime* a_pTime) override;
    void OnStart() override;
    void OnSelected() override;
    void OnDeselected() override;
    bool IsSelectable() override { return true; }
    bool CanBeSelectedNow() override { return true; }
    void Activate() override;
    void Deactivate() override;
    // The block lets go of the hero that holds it.
    virtual void OnForcedRelease() = 0;

    // The run-time flags and state from the level flags, the block back at
    // its start distance, the smoothers on the level's vectors, no motion,
    // the probe cleared.
    void ApplyLevelValues();
    // The ground under the track point (level flag 4): up and track point
    // from the contact; none found: up vertical and state bit 3.
    void ProbeGround();
    // The node faces the smoothed forward and up and stands half the box
    // height above the track point.
    void PlaceNode();
    float TrackLength() const;
    bool IsHeld() const { return (m_u16Flags & FlagHeld) != 0; }
    bool IsFromBack() const { return (m_u16Flags & FlagFromBack) != 0; }

    std::uint8_t m_u8State = 0;
    std::uint16_t m_u16LevelFlags = 0;
    std::uint16_t m_u16Flags = 0;
    std::uint16_t m_u16GrabFrontEvent = 0xFFFF;
    std::uint16_t m_u16ReleaseFrontEvent = 0xFFFF;
    std::uint16_t m_u16GrabBackEvent = 0xFFFF;
    std::uint16_t m_u16ReleaseBackEvent = 0xFFFF;
    float m_fForce = 0.0f;
    float m_fDeltaTime = 0.0f;
    float m_fMarkerSize = 0.0f;
    float m_fForwardTurnSpeed = 0.0f;
    float m_fUpTurnSpeed = 0.0f;
    float m_fPushAccel = 0.0f;
    float m_fAutoAccel = 0.0f;
    float m_fBoxHeight = 0.0f;
    float m_fBoxDepth = 0.0f;
    float m_fSlideForce = 0.0f;
    float m_fSlideMinAngle = 0.0f;
    float m_fSlideStopSpeed = 0.0f;
    float m_fPushFactor = 0.0f;
    float m_fKeptA = 0.0f;
    float m_fAutoSpeed = 0.0f;
    float m_fPosition = 0.0f;
    float m_fPrevPosition = 0.0f;
    float m_fStartPosition = 0.0f;
    float m_fKeptB = 0.0f;
    float m_fKeptC = 0.0f;
    float m_fKeptD = 0.0f;
    float m_fScrapeThreshold = 0.0f;
    float m_fTumbleAngularSpeed = 0.0f;
    float m_fTumbleSpeed = 0.0f;
    float m_fTumbleTarget = 0.0f;
    float m_fTumbleStartSpeed = 0.0f;
    float m_fTumbleAccel = 0.0f;
    CKFlaggedPath* m_pPath = nullptr;
    IKPath* m_pSpline = nullptr;
    CDynamicGround* m_pGround = nullptr;
    IKBoundingVolume* m_pWall = nullptr;
    CSGLeaf* m_pDebris = nullptr;
    INodeFx* m_pDustFx = nullptr;
    CKSoundDictionaryID* m_pScrapeSound = nullptr;
    CSGroundThresholds m_oProbeInput;
    CSGroundContact m_oProbe;
    KV3d m_vTrackPoint;
    KV3d m_vForward;
    KV3d m_vUp;
    KV3d m_vExtra;
    KV3d m_vBlockHalfSize;
    // End point and frame of a tumble.
    KV3d m_vTumbleEndPoint;
    KV3d m_vTumbleEndSide;
    KV3d m_vTumbleEndUp;
    KV3d m_vTumbleEndForward;
    // Where the last path-finding cell look-up blocked the box.
    KV3d m_vCellPosition;
    bool m_bCellBlocked = false;
    float m_fForceCopy = 0.0f;
    float m_fAccelNow = 0.0f;
    float m_fSpeed = 0.0f;
    KPointMover m_oForwardSmoother;
    KPointMover m_oUpSmoother;
    KSMecaFxDesc m_oFxDesc;
    // 1 for a tumble towards the end of the track, -1 towards its start.
    float m_fTumbleDirection = 1.0f;

private:
    void RunAutomaticModes();
    void StartTumble();
    void Move();
    void ForceRelease();
    void SlopeSlide();
    void Scrape(float a_fStep);
    bool HasBlockBox() const { return m_vBlockHalfSize.x != 0.0f && m_vBlockHalfSize.z != 0.0f; }
    void BlockCells(const KV3d& a_rAt);
    void FreeCells();
    void EvaluateTrack(float a_fDistance);
};

static_assert(IKHkPushPull::ClassWord == 9346u);
