#pragma once

#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CAnimatedNode;
class CAnimationDictionary;
class CKSoundDictionaryID;
class ICollisionMesh;

// The second hero's catapult (2, 191; class words 12226, 3458, 2 and 12): a
// lever with a plate. Torvik standing on the plate of a resting lever is
// launched (0x5138 with the shot; lever animation 1, sound 0); another
// leader there gets the target (0x5136; animation 2, sound 1) and, once that
// animation is over, the shot (0x5137; animation 3). The lever goes back to
// rest only once its animation is over.
//
// Level record (kind 0): the hook header, the shot's speed, its direction
// (3 floats), the lever (an animated node), the plate (a collision object),
// the target (any object), the lever's animations and the sounds. A
// catapult without its lever or its plate fails the load. Save writes
// nothing.
class CKHkGrumboCatapult : public IKHkMeca
{
public:
    static constexpr int ClassId = 191;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 4 + 12 + 5 * 4;
    static constexpr int MessageTarget = 0x5136;
    static constexpr int MessageShot = 0x5137;
    static constexpr int MessageLaunchTorvik = 0x5138;
    static constexpr std::uint8_t AnimRest = 0;
    static constexpr std::uint8_t AnimTorvik = 1;
    static constexpr std::uint8_t AnimOther = 2;
    static constexpr std::uint8_t AnimShot = 3;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Update(IKTime* a_pTime) override;
    // The sector came: the lever at its wanted animation, the sounds at the
    // node, the plate solid.
    void Activate() override;
    // The lever hangs under the catapult's new node.
    void OnNodeChanged(CSGLeaf* a_pNewNode) override;

    bool LeverAnimationOver(float a_fDt) const;

    std::uint8_t m_u8AnimWanted = 0;
    std::uint8_t m_u8Anim = 1;
    CAnimatedNode* m_pLever = nullptr;
    ICollisionMesh* m_pPlate = nullptr;
    IKBaseClass* m_pTarget = nullptr;
    CAnimationDictionary* m_pLeverAnims = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    IKHkTrio::KLaunchRecord m_oShot;

private:
    void SwitchLever(std::uint8_t a_uAnim);
};

static_assert(CKHkGrumboCatapult::ClassWord == 12226u);
