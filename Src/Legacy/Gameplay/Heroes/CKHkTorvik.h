#pragma once

#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

// The first hero (2, 28; class words 1794, 1602, 2 and 12): hero index 0,
// the hand props, the effect nodes and the boat and ballista flags.
//
// Record tail after the hero hook's (kinds 0-3, 216 bytes): 24 floats (the
// file's 10th and 11th go to entries 10 and 9), a word, four references
// (prop nodes A and B, C, D), two words, two collision objects, E and F,
// ten node effects, effects A-D, the impact object, G-J. Save kinds 4-6
// hold only the hero hook's held object.
class CKHkTorvik : public IKHkTrio
{
public:
    static constexpr int ClassId = 28;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, ClassId);
    static constexpr int TailSize = 216;
    static constexpr int AnimStateCount = 39;
    static constexpr int TailRefCount = 27;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkTrio::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int GetHeroIndex() const override { return 0; }
    // Special action 14 (dying), the fight states, the cable car, the
    // tracker's flags, the air and move words, the special actions, the
    // hit reactions, then the moves on foot; first match wins.
    std::uint8_t ChooseAnimStateOnFoot() override;
    // The boat.
    std::uint8_t ChooseAnimStateMode2() override { return 35; }
    // The ballista: firing (flag bit 2) or aiming.
    std::uint8_t ChooseAnimStateMode4() override { return (m_uTorvikFlags & 4u) ? 24 : 23; }
    // The slide: the rejoin flight, then (a follower with tracker flag bit
    // 2) impact, landing or riding.
    std::uint8_t ChooseAnimStateMode6() override;
    std::uint8_t ChooseAnimStateSwim() override
    {
        SwitchSwimClip();
        return 34;
    }
    bool IsPropShown() const override { return m_bPropAShown || m_bPropBShown; }
    void BuildAnimStates() override;
    int LoadTail(IKFile* a_pFile) override;
    void SaveTail(IKFile* a_pFile) override;
    // The presentation steps (see IKHkTrio).
    void PlaceProps() override;
    void UpdateEffects() override;
    void UpdateSounds() override;
    void StopEffects() override;
    void StopLoopSounds() override;
    void SwitchPropVolumes(bool a_bOn) override;
    // The two body volumes of the tail (its fifth and sixth references).
    void SwitchBodyVolumes(bool a_bOn) override;
    KLook Look();
    // Entries 2 (loop 90), 23 and 24 (the ballista's aiming and firing
    // clips by flag bits 0-1), 25 (97, 98, 99; the fight phase 30 skips to
    // 99), 36 (loop 100) and 38 (109 once).
    void RunHeroAnim(std::uint8_t a_uState, int a_iPhase) override;

    float m_afTorvikValues[24] = {};
    std::uint32_t m_u32TorvikWord = 0;
    // The tail's references in file order: prop nodes A and B, C, D (after
    // the word), the two volumes, E, F, the ten effects, effects A-D, the
    // impact object, G-J (after the two words).
    IKBaseClass* m_apTorvikRefs[TailRefCount] = {};
    std::uint32_t m_u32TorvikWordB = 0;
    std::uint32_t m_u32TorvikWordC = 0;
    std::uint8_t m_bPropAShown = 0;
    std::uint8_t m_bPropBShown = 0;
    // Bits 0-1 the ballista and boat animations, bit 2 firing asked, bit 3
    // firing.
    std::uint32_t m_uTorvikFlags = 0;

    IKBaseClass* GetPropNodeA() const { return m_apTorvikRefs[0]; }
    IKBaseClass* GetPropNodeB() const { return m_apTorvikRefs[1]; }
    IKBaseClass* GetTorvikRefC() const { return m_apTorvikRefs[2]; }
    IKBaseClass* GetTorvikFx(int a_iIndex) const
    {
        return a_iIndex >= 0 && a_iIndex < 10 ? m_apTorvikRefs[8 + a_iIndex] : nullptr;
    }
    IKBaseClass* GetImpactObject() const { return m_apTorvikRefs[22]; }
    IKBaseClass* GetTorvikRefG() const { return m_apTorvikRefs[23]; }
    IKBaseClass* GetTorvikRefJ() const { return m_apTorvikRefs[26]; }
};
