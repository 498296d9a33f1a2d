#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

class CAnimatedNode;
class CKSrvPathFinding;
class CSGLeaf;
struct CSMarker;

// Walks its actor's hook to a marker of the level along a path of the
// path-finding service (8, 4; class words 264, 2056, 2124, 12): from
// waypoint to waypoint at the walk speed, turning at most the turn speed
// (radians per second) the short way round, on the ground, playing one
// animation; it arrives within the arrival radius of the path's last
// waypoint and, with ModeFaceMarker, then turns to the marker's heading
// before it ends. When no agent slot is free the request is retried at each
// update; the tenth update without one puts the actor on the marker and
// ends, as does a request the service answers as failed. In wait-only mode
// it waits the wait time from its first update, then puts the actor on the
// marker and ends. Without a marker it ends at its start.
//
// Headings are angles in [0, 2 pi) of horizontal directions (x, z), the
// direction of heading h being (cos h, -sin h).
//
// Its own fields (kind 0, loaded and saved; 25 bytes): the marker index
// (signed 32 bits; negative or past the marker table: none), the walk speed
// (float), the animation index (32 bits), the arrival radius, the wait time
// (floats), the mode byte (options and runtime bits below), the turn speed
// (float).
class CKPathFindingCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 4;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);
    // Mode bits: options from the record and the bloc's runtime marks.
    static constexpr std::uint8_t ModeTurnPrepared = 0x01;
    static constexpr std::uint8_t ModeFaceMarker = 0x02;
    static constexpr std::uint8_t ModeArrived = 0x04;
    static constexpr std::uint8_t ModeRequested = 0x08;
    static constexpr std::uint8_t ModeWaitOnly = 0x10;
    static constexpr std::uint8_t ModeGroundNormal = 0x20;
    static constexpr std::uint8_t ModeAgentHeld = 0x40;
    static constexpr std::uint8_t NoAgent = 255;
    static constexpr std::uint8_t RequestTries = 10;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Start() override;
    // Lets the agent slot go (outside wait-only mode), then finishes.
    void End() override;
    void Update(IKTime* a_pTime) override;
    void Rewind() override {}

    // The heading of a horizontal direction; a zero direction gives pi / 2.
    static float HeadingOf(float a_fX, float a_fZ);
    // The heading a_fCurrent turned toward a_fTarget by at most a_fStep the
    // short way round, in [0, 2 pi).
    static float TurnToward(float a_fCurrent, float a_fTarget, float a_fStep);

    const CSMarker* m_pMarker = nullptr;
    float m_fWalkSpeed = 0.0f;
    std::uint32_t m_u32Animation = 0;
    float m_fArrivalRadius = 0.0f;
    float m_fWaitTime = 0.0f;
    std::uint8_t m_u8Mode = 0;
    float m_fTurnSpeed = 0.0f;
    // Runtime.
    KV3d m_vPosition;
    GfxVector3 m_vSavedUp{0.0f, 1.0f, 0.0f};
    float m_fFinalHeading = 0.0f;
    float m_fTurnTarget = 0.0f;
    float m_fTurnHeading = 0.0f;
    float m_fTurnSpeedNow = 0.0f;
    float m_fPathTarget = 0.0f;
    float m_fPathHeading = 0.0f;
    float m_fPathTurnSpeed = 0.0f;
    KV3d m_vVelocity;
    KV3d m_vStart;
    KV3d m_vDestination;
    KV3d m_vWaypoint;
    KV3d m_vPreviousWaypoint;
    std::uint8_t m_u8Agent = NoAgent;
    std::uint32_t m_u32AgentKind = 1;
    std::uint32_t m_u32Status = 0;
    CSGroundThresholds m_oGroundThresholds{0.5f, 1.2f, 0};
    CSGroundContact m_oGround;
    GfxVector3 m_vGroundPosition{0.0f, 0.0f, 0.0f};
    float m_fWaitStart = -1.0f;
    std::uint8_t m_u8Retries = 0;

protected:
    int OwnRecordSize() const override { return 25; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
    void OnLoaded() override;

private:
    CSGLeaf* GetNode() const;
    CAnimatedNode* GetAnimatedNode() const;
    // Asks for a path from the start to the destination; true with a slot
    // (its first waypoint fetched), false with the retries set again.
    bool RequestPath();
    void FetchWaypoint();
    // The move step of a frame; true when the bloc ended in it.
    bool Move(float a_fStep);
    // The turn to the marker's heading after arriving; true once it faces it.
    bool FinalTurn(float a_fStep);
    // Puts the actor on the marker (facing it with ModeFaceMarker).
    void Arrive();
    void FollowGround();
    // The actor's ground contact record: the query's normal and offset only
    // with ModeGroundNormal.
    void WriteGroundContact();
    void TurnNode(float a_fHeading) const;
};
