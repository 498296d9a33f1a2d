#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CKSoundDictionaryID;
class IKBoundingBox;

// A jet of water switched on and off by messages (2, 76; class words 4866,
// 3458, 2 and 12). Its node is its particle effect: the jet runs while that
// effect is active, its sound loops, and a torch held by the heroes inside
// the jet's box zone is put out (type 1) every frame it is there. It answers
// no selection message.
//
// Record (every kind), after the hook's (kind 0 only): the sound list (0 the
// jet's loop) and the zone (an oriented or axis-aligned box), references;
// then, kind 0 only, a byte: 1 when the jet runs from the start of the
// level. Save writes the same without the hook part.
class CKHkWaterJet : public IKHkMeca
{
public:
    static constexpr int ClassId = 76;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int MessageOn = 0x0900;
    static constexpr int MessageOff = 0x0901;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // 0x0900 on, 0x0901 off (0); every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers the jet; every kind: the sound list and the zone
    // declare the same kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    // On when it starts on, else off (silently).
    void OnStart() override;
    // While it runs the loop stops (pause, stop) or plays again (resume).
    void OnPause() override;
    void OnStop() override;
    void OnResume() override;

    bool IsRunning() const;
    void SwitchOn();
    void SwitchOff();

    CKSoundDictionaryID* m_pSounds = nullptr;
    IKBoundingBox* m_pZone = nullptr;
    std::uint8_t m_bStartsOn = 0;
};

static_assert(CKHkWaterJet::ClassWord == 4866u);
