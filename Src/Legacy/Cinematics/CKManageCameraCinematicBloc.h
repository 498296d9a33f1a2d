#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"

#include <cstdint>

class CKCamera;
class CSGLeaf;

// Hands the camera service a camera for the cinematic (8, 23; class words
// 1480, 2056, 2124, 12): at its first update the camera's travel is rewound,
// the service switches to it over the transition time with the transition
// kind, and follows the actor's node (the target node without an actor).
// With bloc flag 0x800 (FlagTimed) it ends m_fDuration seconds after its
// first update; otherwise it runs until stopped. Without a camera the first
// update switches nothing and the bloc still runs its course.
//
// Its own fields (kind 0; 17 bytes): the camera (a CKCamera), the transition
// time (float), the transition kind (1 byte), the target node (a leaf), the
// duration (float). Saved: the base record only.
class CKManageCameraCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 23;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);
    static constexpr std::uint32_t FlagTimed = 0x800;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The common body, then the camera's and the target node's.
    int DeclareSave(int a_iKind) override;
    void Start() override;
    void End() override { (void)Finish(); }
    void Update(IKTime* a_pTime) override;
    void Rewind() override;

    CKCamera* m_pCamera = nullptr;
    float m_fTransitionTime = 0.0f;
    std::uint8_t m_u8TransitionKind = 0;
    CSGLeaf* m_pTargetNode = nullptr;
    float m_fDuration = 0.0f;
    // Runtime.
    std::uint8_t m_u8Switched = 0;
    float m_fCountdown = 0.0f;

protected:
    int OwnRecordSize() const override { return 17; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile*) const override {}
};
