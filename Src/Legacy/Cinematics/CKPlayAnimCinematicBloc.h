#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

class CAnimatedNode;

// Plays one animation of its actor's hook (8, 3; class words 200, 2056,
// 2124, 12): the animation at m_u32AnimationIndex of the actor slot's
// animation set (a CAnimationDictionary), on the hook's node when it is an
// animated node. The bloc advances the node's animation clock itself, by the
// frame step of each update, and ends by its play mode:
// - bit 2 (PlayBetweenMarks): starts at the start mark and ends once the
//   wrapped animation time passes the end mark;
// - otherwise bits 0 and 1 clear (timed): ends when m_fDuration seconds
//   passed since its first update;
// - bit 1 (PlayOneCycle): ends when the animation would reach its end
//   within the next step;
// - bit 0 only (endless): runs until stopped.
// Bit 3 (PlayOnGround) keeps the node on the ground under it (a moving
// ground excepted).
//
// Without an actor slot or a hook the bloc ends at its start. Its own
// fields (kind 0, loaded and saved): the duration (float), the animation
// index (32 bits), the start time (float; kept in the record but replaced
// at every start), the play mode (1 byte), the start and end marks
// (floats). Other kinds read nothing and leave the done bit as it is.
class CKPlayAnimCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 3;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);
    static constexpr std::uint8_t PlayEndless = 0x1;
    static constexpr std::uint8_t PlayOneCycle = 0x2;
    static constexpr std::uint8_t PlayBetweenMarks = 0x4;
    static constexpr std::uint8_t PlayOnGround = 0x8;
    // The ground search's distances, set at load.
    static constexpr float GroundProbeDistance = 0.5f;
    static constexpr float GroundDropDistance = 1.2f;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Start() override;
    void End() override;
    void Update(IKTime* a_pTime) override;
    void Rewind() override { m_fStartTime = -1.0f; }

    // The actor's node when it is an animated node (null otherwise).
    CAnimatedNode* GetAnimatedNode() const;

    float m_fDuration = 0.0f;
    std::uint32_t m_u32AnimationIndex = 0;
    float m_fStartTime = -1.0f;
    std::uint8_t m_u8PlayMode = 0;
    float m_fStartMark = 0.0f;
    float m_fEndMark = 0.0f;
    // Runtime.
    float m_fLastUpdateTime = 0.0f;
    CSGroundThresholds m_oGroundThresholds{GroundProbeDistance, GroundDropDistance, 0};
    CSGroundContact m_oGround;
    GfxVector3 m_vGroundPosition{0.0f, 0.0f, 0.0f};

protected:
    int OwnRecordSize() const override { return 21; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile* a_pFile) const override;
    void OnLoaded() override;

private:
    void ResetGroundSearch();
    // Moves the node's animation clock on by the step.
    void Advance(float a_fStep);
    void FollowGround();
};
