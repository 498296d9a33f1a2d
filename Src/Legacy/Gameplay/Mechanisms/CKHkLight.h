#pragma once

#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

struct GfxTexture;
class IKTime;
class CKGrpLight;

// A switchable light of the level (2, 195; class words 12482, 3458, 2 and
// 12). The legacy side keeps its state and raises its events; the light the
// player sees is the engine entity spawned for it from the game layer's
// light settings, whose bulb the hook switches on and off.
//
// Flag bits: 0-1 the state (0 on, 1 off, 2 switching on, still off, 3
// switching off, still on: the light group completes a switch at its next
// update), 2 (in the level) starts on, 3 raises event C every frame while
// lit, 4 raises event D while dark; in the level bits 5 and 6 give bits 3
// and 4.
//
// Level record (kind 0), after the hook record: the light group, events A,
// B, C and D (u16). Kind 4 keeps the state as one byte.
class CKHkLight : public IKHkMeca
{
public:
    static constexpr int ClassId = 195;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    enum EState : int
    {
        StateOn = 0,
        StateOff = 1,
        StateSwitchingOn = 2,
        StateSwitchingOff = 3,
        StateCount = 4
    };
    static constexpr std::uint32_t StateMask = 0x3;
    static constexpr std::uint32_t FlagStartsOn = 1u << 2;
    static constexpr std::uint32_t FlagEventWhileLit = 1u << 3;
    static constexpr std::uint32_t FlagEventWhileDark = 1u << 4;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    // The mirroring entity goes.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // 0x0996 switch on, 0x0997 switch off, 0x0998 toggle, 0x0999-0x099C the
    // event options, 0x099D-0x09A0 clear events A-D (0); others 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 0 and 4 register the light. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the record above, then the start state and the options from
    // the flags; kind 4: the state byte (a state outside 0-3 fails the
    // load).
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the hook's check; the mirroring entity is spawned when there
    // is none, and its bulb taken.
    int Prepare(int a_iKind) override;
    // The game layer's light entity settings (null without them).
    const void* GetEntitySettings() override;
    void GetPositionAndSize(GfxVector3*, GfxVector3*) override {}

    int GetState() const { return int(m_u32Flags & StateMask); }
    // The state, and the bulb switched: on for states 0 and 3, off for 1
    // and 2.
    void SetLightState(int a_iState);

    CKGrpLight* m_pLightGroup = nullptr;
    std::uint16_t m_u16EventA = 0xFFFF;
    std::uint16_t m_u16EventB = 0xFFFF;
    std::uint16_t m_u16EventC = 0xFFFF;
    std::uint16_t m_u16EventD = 0xFFFF;
    // The engine bulb of the mirroring entity (null until there is one): an
    // opaque handle the game layer refuses once its entity is gone.
    void* m_pEngineLight = nullptr;

private:
    void WriteState(int a_iState) { m_u32Flags = (m_u32Flags & ~StateMask) | (std::uint32_t(a_iState) & StateMask); }
    // The bulb asked to light, the state left as it is.
    void RequestLit();
    void FlagGroup();
};

// The lights of a level (4, 77; class words 4932, 382, 4 and 12; parent
// class 11), under the mechanism group, which starts it and runs it each
// frame: it completes the lights' switches, raises their while-lit and
// while-dark events and keeps one texel per light (four floats, in list
// order: lit (0, 0, 0.5, 1), dark (0.5, 0, 1, 1)) in its texture's raster,
// whose first three floats each light's entity takes as its value.
//
// Flag bit 2: a light started a switch since the last update.
//
// Level record (kind 0): the group record, the shared object and the
// texture (by name). Save (kind 0) writes the same.
class CKGrpLight : public IKGroup<CKHkLight>
{
public:
    static constexpr int ClassId = 77;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagSwitching = 1u << 2;
    static constexpr int TexelBytes = 16;

    ~CKGrpLight() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<CKHkLight>::IsKindOf(a_uClassWord);
    }
    // Both lists emptied, the texture let go.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 11; }
    // The group's declaration; kind 0 also registers the group. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Lights off or switching off go off, the others on, with their texels;
    // the switching bit is cleared.
    void InitStates();
    // The events, the switches completed (when one started), the entities'
    // values.
    //
    // Both walk the lights with the group walk (a light's texel is its
    // place in the list when the walk started): the bulbs, the events and
    // the entities are the game's, and what they do may take lights out or
    // let the group go, which ends the call.
    void Update(IKTime* a_pTime);

    // The raster's texel of light i (null when the raster holds fewer
    // texels, or is not locked).
    float* Texel(std::uint8_t* a_pPixels, int a_iIndex) const;

    IKBaseClass* m_pShared = nullptr;
    GfxTexture* m_pTexture = nullptr;

private:
    static void WriteTexel(float* a_pTexel, bool a_bLit);
};

static_assert(CKHkLight::ClassWord == 12482u && CKGrpLight::ClassWord == 4932u);
