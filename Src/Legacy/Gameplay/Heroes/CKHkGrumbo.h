#pragma once

#include "Legacy/Gameplay/Heroes/IKHkTrio.h"

// The second hero (2, 29; class words 1858, 1602, 2 and 12): hero index 1,
// two carried props with their anchors, two body volumes and the effect
// nodes the actions place and show.
//
// Record tail after the hero hook's (kinds 0-3, 144 bytes): the prop
// attachment value, four references (props A and B, their anchors), three
// values (kept, body size, body size while leading), then 28 references:
// the two volumes, the hold and special anchors, twelve effects, effects
// A-D, the impact object, the step effect, the dog's seat, three kept
// references and the two step anchors.
class CKHkGrumbo : public IKHkTrio
{
public:
    static constexpr int ClassId = 29;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, ClassId);
    static constexpr int TailSize = 144;
    static constexpr int AnimStateCount = 29;
    static constexpr int TailRefCount = 28;
    // The sound entries that follow the hero's node.
    static constexpr std::uint32_t HeroSounds = 34;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkTrio::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int GetHeroIndex() const override { return 1; }
    // The entry of the animation table on foot: special actions and fights
    // first, then air, landing, speed and turns, the idle last.
    std::uint8_t ChooseAnimStateOnFoot() override;
    std::uint8_t ChooseAnimStateMode2() override { return 27; }
    std::uint8_t ChooseAnimStateMode4() override { return 0; }
    // The rejoin flight, then impact, landing or riding.
    std::uint8_t ChooseAnimStateMode6() override;
    std::uint8_t ChooseAnimStateSwim() override
    {
        SwitchSwimClip();
        return 26;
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
    // The first and second volume; switched on, the second takes the body
    // size as its size.
    void SwitchBodyVolumes(bool a_bOn) override;
    // The second volume's size (its bounding radius).
    void SetSecondVolumeSize(float a_fSize);
    IKBoundingVolume* GetFirstVolume() const;
    IKBoundingVolume* GetSecondVolume() const;
    KLook Look();
    // Entry 20: the run clip 90 + the speed class at the speed's rate,
    // changed with the class.
    void RunHeroAnim(std::uint8_t a_uState, int a_iPhase) override;
    // The first HeroSounds entries of the sound list (as many as it has)
    // follow the hero's node.
    void AttachNodes() override;

    float m_fPropAttachParam = 0.0f;
    // Props A and B and their anchors.
    IKBaseClass* m_apPropRefs[4] = {};
    float m_fExtraParam = 0.0f;
    float m_fBodySize = 0.0f;
    float m_fBodySizeLeading = 0.0f;
    // In file order: first and second volume, hold anchor A, special
    // anchor B, effects 0-11, effects A-D, impact object, step effect, dog
    // seat, three kept, first and second step anchor.
    static constexpr int DogSeatRef = 22;
    IKBaseClass* m_apGrumboRefs[TailRefCount] = {};
    std::uint8_t m_bPropAShown = 0;
    std::uint8_t m_bPropBShown = 0;
    std::uint32_t m_uGrumboFlags = 0;
};
