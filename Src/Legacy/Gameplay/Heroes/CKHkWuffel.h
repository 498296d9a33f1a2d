#pragma once

#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

// The dog (2, 30; class words 1922, 1602, 2 and 12): hero index 2, what it
// holds in its mouth and its bite run.
//
// Record tail after the hero hook's (kinds 0-3, 37 bytes): a kept value,
// the held volume, a kept reference, the bite run's side distance, leap
// distance and leap time, the leader radius, a kept byte, two effects.
class CKHkWuffel : public IKHkTrio
{
public:
    static constexpr int ClassId = 30;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, ClassId);
    static constexpr int TailSize = 37;
    static constexpr int AnimStateCount = 14;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkTrio::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int GetHeroIndex() const override { return 2; }
    // The entry of the animation table on foot: special actions and fights
    // first, then air, landing, speed and turns, the idle last.
    std::uint8_t ChooseAnimStateOnFoot() override;
    std::uint8_t ChooseAnimStateMode2() override { return 13; }
    std::uint8_t ChooseAnimStateMode4() override { return 6; }
    std::uint8_t ChooseAnimStateMode6() override;
    std::uint8_t ChooseAnimStateSwim() override
    {
        SwitchSwimClip();
        return 12;
    }
    bool IsPropShown() const override { return m_bHolding != 0; }
    void BuildAnimStates() override;
    int LoadTail(IKFile* a_pFile) override;
    void SaveTail(IKFile* a_pFile) override;
    // The presentation steps (see IKHkTrio): no props, no vibration.
    void UpdateEffects() override;
    void UpdateSounds() override;
    void StopEffects() override;
    // Entry 2 (the slope slide's loop) stopped, m_u32Fight bit 6 cleared.
    void StopLoopSounds() override;
    KLook Look();
    // Entry 7: clip 90, then 91 looping, and 92 (its end marked) once dog
    // flag bit 0 asks for it.
    void RunHeroAnim(std::uint8_t a_uState, int a_iPhase) override;
    // Lets go of what the dog holds; answers whether it held something.
    bool DropHeld();

    float m_fDogParam = 0.0f;
    IKBaseClass* m_pHeldVolume = nullptr;
    IKBaseClass* m_pDogExtraRef = nullptr;
    float m_fBiteSideDistance = 0.0f;
    float m_fBiteLeapDistance = 0.0f;
    float m_fBiteLeapTime = 0.0f;
    float m_fLeaderRadius = 0.0f;
    std::uint8_t m_u8DogFlag = 0;
    IKBaseClass* m_pDogFxA = nullptr;
    IKBaseClass* m_pDogFxB = nullptr;
    std::uint8_t m_bHolding = 0;
    std::int16_t m_i16DogIndex = -1;
    std::uint32_t m_uDogFlags = 0;
    float m_fBiteLeapStart = 0.0f;
    IKBaseClass* m_pBiteGrip = nullptr;
    // The bites left in the current "Mordre un ennemi": 1 while the player
    // may not use the bite move (action 5), else m_u32BitePreset; each new
    // target takes one, and the tracker chooser ends the state at 0.
    std::uint8_t m_u8BiteCount = 0;
    std::uint32_t m_u32BitePreset = 4;
};
