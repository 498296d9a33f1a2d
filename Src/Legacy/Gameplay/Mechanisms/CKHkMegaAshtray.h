#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

#include <cstdint>

class CAnimationDictionary;
class CKSoundDictionaryID;

// The giant ashtray (2, 37; class words 2370, 3458, 2 and 12): a large
// animated object that opens on 0x0901 and closes on 0x0900 or by itself
// once it has stood open for its stay-open time after the last 0x0901.
// Its node plays entry 1 of its animation set to open and entry 0 to
// close; an opening or closing interrupted half-way goes on with the other
// animation from the mirrored point. Its two collision objects are on
// while it is closed and go off as soon as it is asked to open. While it
// stands open it blocks the flat square of path-finding cells of half size
// m_fBlockHalfSize around where it stands; the square is freed again when
// it has closed.
//
// Level record (kind 0), after the hook record: the animation set, the
// sound list (entry 0 closing, 1 opening), the two collision objects
// (collision meshes or volumes; none allowed), the stay-open time and the
// square's half size (f32). Save kind 0 writes the same; no other kind
// writes anything. Every load leaves it closed with no close pending.
class CKHkMegaAshtray : public IKHkMeca
{
public:
    static constexpr int ClassId = 37;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 24;
    enum EState : std::uint8_t
    {
        StateOpening = 0,
        StateOpen = 1,
        StateClosing = 2,
        StateClosed = 3
    };
    static constexpr int AnimClosing = 0;
    static constexpr int AnimOpening = 1;
    static constexpr int MessageClose = 0x0900;
    static constexpr int MessageOpen = 0x0901;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // 0x0900 closes, 0x0901 opens (0); every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers the ashtray and declares its sound list, animation
    // set and second collision object; other kinds nothing. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record above; 0 when it is cut short or names objects of
    // another kind.
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    // Closed, no close pending, the opening animation at its start, both
    // collision objects on; the path point is taken from the node and its
    // square freed.
    void Activate() override;

    // What the messages do.
    void Open();
    void Close();
    // One frame of a_fDt seconds: the close countdown, then the animation.
    void UpdateBy(float a_fDt);

    int GetState() const { return m_u8AshtrayState; }
    // The node's current animation: its duration (0 without one) and its
    // time; the fraction of it still to play (0 without a duration).
    float GetDuration() const;
    float GetTime() const;
    float GetRemaining() const;

    CKSoundDictionaryID* m_pSounds = nullptr;
    float m_fStayOpenTime = 0.0f;
    float m_fCloseTimer = 0.0f;
    CAnimationDictionary* m_pAnims = nullptr;
    IKBaseClass* m_pCollisionA = nullptr;
    IKBaseClass* m_pCollisionB = nullptr;
    CSPFLocation m_PathPoint;
    float m_fBlockHalfSize = 0.0f;
    std::uint8_t m_u8AshtrayState = StateClosed;

private:
    // A move towards open or closed: from the opposite move it turns back
    // from where that move stands (at its end: it arrives at once), from the
    // opposite rest it starts with its sound; otherwise nothing.
    struct SMove
    {
        std::uint8_t m_uReversed;
        std::uint8_t m_uAtRest;
        int m_iAnim;
        std::uint8_t m_uMoving;
        std::uint8_t m_uArrival;
        std::uint32_t m_uSound;
    };
    void Move(const SMove& a_rMove);
    // Entry a_iEntry of the animation set plays from a_fStart.
    void Play(int a_iEntry, float a_fStart);
    // The duration of an entry's animation (0 without one).
    float EntryDuration(int a_iEntry) const;
    void SetCollisions(bool a_bOn);
    // The state reached at the end of a move: open blocks the square,
    // closed frees it and switches the collision objects on.
    void Arrive(std::uint8_t a_uState);
};

static_assert(CKHkMegaAshtray::ClassWord == 2370u);
