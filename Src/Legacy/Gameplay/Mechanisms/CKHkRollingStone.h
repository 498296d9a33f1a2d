#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CKDynBSphereProjectile;
class CKFlaggedPath;
class CKSoundDictionaryID;
class CSGLeaf;
class IKBoundingVolume;
class IKProjectileType;

// A boulder (2, 126; class words 8066, 3458, 2 and 12) that rolls along a
// path of the level once started (by message or by its activation): it
// speeds up and slows down on slopes and with drag, leaves a trail (the
// mechanism group's first effect at its ground point), blocks the
// path-finding cells under it and turns about the axis across its way by
// the distance rolled. At either end of its path it stops, bounces back,
// breaks or wraps round to the other end. Breaking throws 20 debris of its
// projectile kind, plays its break sound, emits the group's second effect
// and raises its event. A companion node grows in while it rolls and
// shrinks away when it stops, with a contact sphere of the collision
// service's pool.
//
// Flags: bits 0-1 the state (0 waiting, 1 rolling, 2 broken, 3 stopped);
// bits 2-3 at the path start rolling backwards and 4-5 at the path end (0
// stop, 1 bounce, 2 break, 3 continue from the other end); bit 6 the slope
// term, bit 7 the drag term; bit 14 rolls when activated; bit 15 stops at
// the stop speed; bit 16 breaks when asked for its kind (0x0C0A), bits
// 17-20 that kind; bit 21 resets on start and restart even when broken;
// bit 22 resting mode (the companion stays, no start sound). Sounds: 0
// break, 1 the rolling loop (follows the node), 2 start, 3 stop.
//
// Level record (kind 0), after the hook's: path (a flagged path), body (a
// collision object), debris kind, sounds, companion; the slope factor,
// drag, start, maximum and stop speeds, radius, start distance and debris
// speed; the contact kind (32 bits) and the break event (16 bits). Save
// writes the same fields. Save state (kind 4): one byte, the state. The
// body, the sounds, the companion and the node must be given (Prepare
// fails without them); the path and the debris may be none.
class CKHkRollingStone : public IKHkMeca
{
public:
    static constexpr int ClassId = 126;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t StateMask = 0x3;
    static constexpr int StateWaiting = 0;
    static constexpr int StateRolling = 1;
    static constexpr int StateBroken = 2;
    static constexpr int StateStopped = 3;
    static constexpr int StartEndShift = 2;
    static constexpr int PathEndShift = 4;
    static constexpr int EndStop = 0;
    static constexpr int EndBounce = 1;
    static constexpr int EndBreak = 2;
    static constexpr int EndWrap = 3;
    static constexpr std::uint32_t FlagSlope = 1u << 6;
    static constexpr std::uint32_t FlagDrag = 1u << 7;
    static constexpr std::uint32_t FlagRollOnActivate = 1u << 14;
    static constexpr std::uint32_t FlagStopAtSpeed = 1u << 15;
    static constexpr std::uint32_t FlagBreakOnAsk = 1u << 16;
    static constexpr int KindShift = 17;
    static constexpr std::uint32_t KindMask = 0xFu << KindShift;
    static constexpr std::uint32_t FlagResetBroken = 1u << 21;
    static constexpr std::uint32_t FlagResting = 1u << 22;
    static constexpr int DebrisCount = 20;
    static constexpr int RecordSize = 5 * 4 + 8 * 4 + 4 + 2;

    struct SPathPoint
    {
        KV3d m_vPosition{};
        std::int16_t m_i16Cell = -1;
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // The commands of the table (0x0900 break, 0x0901 start, 0x0902 push,
    // 0x0903 reverse, 0x0904 stop, 0x0905 reset, 0x0C0A kind); 1 for every
    // other message (none reaches the mechanism base).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers, and resets the body, the contact, the sounds, the
    // companion, the debris kind and the path with kind 0; kind 4 only
    // registers. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the node, the body, the sounds and the companion are given.
    int Prepare(int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    void OnStart() override;
    void OnRestart() override;
    void Activate() override;
    void Deactivate() override;

    int GetState() const { return int(m_u32Flags & StateMask); }
    // What the stone does: shown with its body and path cells (true) or
    // hidden without them.
    void SetPresent(bool a_bOn);
    void ResetToStart();
    void StartRolling();
    void Stop();
    void Break();
    // The companion's scale (0 while it or the stone is hidden).
    float CompanionScale() const;
    // The loop's pitch for a radius: bigger stones sound lower.
    static float RollingPitch(float a_fRadius);

    float m_fSlopeFactor = 0.0f;
    float m_fDrag = 0.0f;
    float m_fStopSpeed = 0.0f;
    float m_fStartSpeed = 0.0f;
    float m_fMaxSpeed = 0.0f;
    float m_fSpeed = 0.0f;
    float m_fRadius = 1.0f;
    float m_fStartDistance = 0.0f;
    CKDynBSphereProjectile* m_pContact = nullptr;
    std::uint32_t m_u32ContactKind = 0;
    CSGLeaf* m_pCompanion = nullptr;
    IKBoundingVolume* m_pBody = nullptr;
    CKFlaggedPath* m_pPath = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    IKProjectileType* m_pDebris = nullptr;
    float m_fDebrisSpeed = 0.0f;
    SPathPoint m_PathPoint;
    std::uint16_t m_u16BreakEvent = 0xFFFF;

private:
    void SetState(int a_iState) { m_u32Flags = (m_u32Flags & ~StateMask) | std::uint32_t(a_iState); }
    int EndMode(int a_iShift) const { return int((m_u32Flags >> a_iShift) & 0x3u); }
    float PathLength() const;
    // The path at a distance: its cursor set there, the point and tangent.
    KV3d PathAt(float a_fDistance, KV3d* a_pTangent);
    // The path cells under the stone at a ground point blocked or freed.
    void MarkCells(const KV3d& a_rAt, bool a_bBlocked) const;
    void PlaceNodeAt(const KV3d& a_rGround);
    void PlayRollingLoop();
    void TakeContact();
    void ReleaseContact();
};

static_assert(CKHkRollingStone::ClassWord == 8066u);
