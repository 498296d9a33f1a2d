#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

// A column of light (2, 60; class words 3842, 3458, 2 and 12): one of the
// level's pillars shows at a time. The mechanism group owns the two
// spinning beam nodes and the tuning of all pillars (its three auxiliary
// floats: grow rate, fade rate, full height); lighting a pillar (0x0900)
// fades every other lit pillar of the group, and the pillar waits for the
// beam nodes to come free, takes them under its node and grows to the full
// height; putting it out (0x0901) fades it. Its height is the up-row height
// of its node's frame. The group's sound 2 plays at each change (pitch 0.8
// when a pillar fades, 1.2 when one takes the beams).
//
// Flags: bits 0-1 the state (0 dark, 1 lit, 2 fading, 3 lighting); in the
// level record bit 2 starts it lit (lighting after the load). Level record:
// the hook's only. Save state (kind 4): one byte, the state; read back as
// lighting for 1 and 3, as dark for 0 and 2, other values change nothing.
class CKHkLightPillar : public IKHkMeca
{
public:
    static constexpr int ClassId = 60;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t StateMask = 0x3;
    static constexpr int StateDark = 0;
    static constexpr int StateLit = 1;
    static constexpr int StateFading = 2;
    static constexpr int StateLighting = 3;
    static constexpr std::uint32_t FlagStartsLit = 0x4;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // 0x0900 light, 0x0901 put out: 0; every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 0 and 4 register. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Update(IKTime* a_pTime) override;
    // The height 0.
    void OnStart() override;

    int GetState() const { return int(m_u32Flags & StateMask); }
    float GetHeight() const;
    void SetHeight(float a_fHeight);

private:
    void SetState(int a_iState) { m_u32Flags = (m_u32Flags & ~StateMask) | std::uint32_t(a_iState); }
    void Fade();
};

static_assert(CKHkLightPillar::ClassWord == 3842u);
