#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

class CKCollisionQueries;
class CSGLeaf;

// The heroes' movement routines: horizontal vector and angle arithmetic
// (angles in radians, y up, headings measured from +x towards +z), the move
// of a hero's cylinder against the collision queries with the matching
// change of velocity, the re-attachment of the hero's node and a rotation
// about an axis in degrees. They work on the fields of the hero hook that
// they need, gathered in KHeroMoveHook until the hero hooks exist.

// What the routines use of a hero hook.
struct KHeroMoveHook
{
    static constexpr std::uint32_t StateReattached = 1u << 29;

    struct KRecord
    {
        std::uint8_t m_aBytes[16] = {};
    };

    KV3d m_vPreviousPosition;
    float m_fRadius = 0.0f;
    float m_fHeight = 0.0f;
    float m_fRestitution = 0.0f;
    // The tuning record's speed value: 8 x it bounds the push out of an
    // overlap.
    float m_fTuningSpeed = 0.0f;
    KV3d m_vTarget;
    std::uint8_t m_aStateBytes[2] = {};
    std::uint32_t m_uStateValue = 0;
    KRecord m_aRecords[3];
    std::uint32_t m_uFlags = 0;
    std::uint8_t m_uFlagAbove = 0;
    std::uint8_t m_uFlagClear = 0;
    std::uint8_t m_uClearSource = 0;
    std::uint32_t m_uState = 0;
    CSGLeaf* m_pNode = nullptr;
    // The collision queries to move against (null: the registry's collision
    // service).
    CKCollisionQueries* m_pCollision = nullptr;
    // The hero's slide handling (velocity, contact normal) and refresh,
    // supplied by the hero hooks; without them nothing runs and the slide
    // answers 0.
    int (*m_pfnSlide)(KHeroMoveHook& a_rHook, KV3d& a_rVelocity, const KV3d& a_rNormal) = nullptr;
    void (*m_pfnRefresh)(KHeroMoveHook& a_rHook) = nullptr;

    // The accessors of the hook's state.
    std::uint8_t GetStateByte(int a_iIndex) const { return m_aStateBytes[a_iIndex & 1]; }
    void SetSecondStateByte(std::uint8_t a_uValue) { m_aStateBytes[1] = a_uValue; }
    std::uint32_t GetStateValue() const { return m_uStateValue; }
    KRecord* GetRecord(int a_iIndex) { return &m_aRecords[a_iIndex < 0 ? 0 : a_iIndex > 2 ? 2 : a_iIndex]; }
    void SetFlag0() { m_uFlags |= 1u; }
    bool GetFlag1() const { return (m_uFlags & 2u) != 0; }
    void SetFlag1() { m_uFlags |= 2u; }
};

// Single-precision 2 pi, pi and pi / 2.
inline constexpr float HeroTwoPi = 6.2831855f;
inline constexpr float HeroPi = 3.1415927f;
inline constexpr float HeroHalfPi = 1.5707964f;

// The direction turned about the vertical by the angle and normalised
// (unless it is zero); out = origin + direction x distance, at the origin's
// height.
void HeroPlaceAlongHeading(const KV3d& a_rOrigin, const KV3d& a_rDirection, float a_fAngle, float a_fDistance,
                           KV3d& a_rOut);
// The turning point of a motion along the direction under a negative
// acceleration; false for an acceleration of 0 or more or a negative speed.
bool HeroBallisticPoint(const KV3d& a_rStart, const KV3d& a_rDirection, float a_fSpeed, float a_fAcceleration,
                        KV3d& a_rOut);
// Whether the horizontal heading from one point to the other is more than a
// quarter turn away from the direction's heading, either way.
bool HeroIsBehind(const KV3d& a_rDirection, const KV3d& a_rFrom, const KV3d& a_rTo);
void HeroMidpoint(const KV3d& a_rA, const KV3d& a_rB, KV3d& a_rOut);
float HeroDistance(const KV3d& a_rA, const KV3d& a_rB);
// Into [-pi, pi) and [0, 2 pi) by whole turns.
float HeroWrapAngleSigned(float a_fAngle);
float HeroWrapAnglePositive(float a_fAngle);
// Turns a horizontal vector about the vertical (y becomes 0) and normalises
// it; the zero vector stays.
void HeroTurnHeading(KV3d& a_rVector, float a_fAngle);
// a - b (horizontal for the first), normalised unless zero.
void HeroHorizontalDirection(const KV3d& a_rA, const KV3d& a_rB, KV3d& a_rOut);
void HeroDirection(const KV3d& a_rA, const KV3d& a_rB, KV3d& a_rOut);
// heading(b) - heading(a), wrapped into [0, 2 pi) or not.
float HeroHeadingDifference(const KV3d& a_rA, const KV3d& a_rB);
float HeroHeadingDelta(const KV3d& a_rA, const KV3d& a_rB);
float HeroHeading(const KV3d& a_rV);
void HeroFlagIfAbove(KHeroMoveHook& a_rHook, float a_fValue);
void HeroFlagIfClear(KHeroMoveHook& a_rHook);
void HeroSetTargetPosition(KHeroMoveHook& a_rHook, const KV3d& a_rPoint);
// Moves the hero's cylinder from its previous position towards the wanted
// one and corrects the velocity: blocked, it stays and loses the normal
// part of its velocity; slid, it takes the push and keeps e x the normal
// speed; pushed out of an overlap, by at most 8 x the tuning speed and at
// least 8 along the normal. The slide handling's answer, 0 otherwise.
int HeroMoveCylinder(KHeroMoveHook& a_rHook, KV3d& a_rPosition, KV3d& a_rVelocity);
// Puts the hero's node under the registry's scene root when it is under
// another parent, refreshes the hero; clears the re-attached state bit.
void HeroReattachNode(KHeroMoveHook& a_rHook);
// Rotates the matrix about the axis (normalised) by the angle in degrees,
// after what the matrix already does.
void RotateAboutAxisDegrees(GfxMatrix& a_rMatrix, float a_fDegrees, const KV3d& a_rAxis);
