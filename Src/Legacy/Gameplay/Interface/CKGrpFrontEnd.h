#pragma once

#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"

#include <cstdint>

class CKSoundDictionaryID;

// The group of the front end's screens (4, 53; class words 3396, 382, 4 and
// 12): it knows which screen is current, switches screens on the messages
// 0x4F00 (go to the screen whose id the parameter's byte holds) and 0x4F01
// (back to the current screen's return screen), and plays the front-end
// sounds of its sound list. Its hooks are the screens (CKHkInterfaceBase;
// Prepare refuses a list holding another kind, or one that loops).
//
// Level record (kind 0): the group record, then the sound list (reference,
// category 9). Every Load then sets the current screen to 0 and makes the
// group the game manager's front-end group (the last loaded wins). Save
// writes the same record for kind 0.
class CKGrpFrontEnd : public IKGroup<CKHkInterfaceBase>
{
public:
    static constexpr int ClassId = 53;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t CurrentScreenMask = 0x0Fu;
    static constexpr int MessageGoTo = 0x4F00;
    static constexpr int MessageBack = 0x4F01;
    static constexpr int MessageFamily = 0x4F;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<CKHkInterfaceBase>::IsKindOf(a_uClassWord);
    }
    // Release: the hook list and the member list emptied.
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    // The family 0x4F: 0x4F00 and 0x4F01 switch screens; 0 for every
    // message.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // The base declaration (members and hooks); then, for kinds other than
    // 4, 5 and 6, registration with the saving manager and the sound list's
    // declaration with the kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 1; 0 when the kind-0 record is cut short or holds a reference of
    // another kind.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The group checks of the tree and of its hook list.
    int Prepare(int a_iKind) override { return IKGroup<CKHkInterfaceBase>::Prepare(a_iKind); }
    // The level's root group.
    int GetParentClassId() const override { return 1; }

    // Bits 0-3 of m_u32FrontEndFlags.
    virtual void SetCurrentScreen(std::uint8_t a_uScreen);
    virtual std::uint8_t GetCurrentScreen() const { return std::uint8_t(m_u32FrontEndFlags & CurrentScreenMask); }
    // Entry a_uIndex of the sound list through the legacy sound manager
    // (no loop, own loop off, pitch 1.0); nothing past the list.
    virtual void PlaySound(std::uint8_t a_uIndex);
    // The first screen of the hook list whose id is a_uScreen, or null.
    virtual CKHkInterfaceBase* FindScreen(std::uint8_t a_uScreen);

    std::uint32_t m_u32FrontEndFlags = 0;
    CKSoundDictionaryID* m_pSounds = nullptr;

private:
    void GoTo(std::uint8_t a_uScreen);
    void GoBack();
};

static_assert(CKGrpFrontEnd::ClassWord == 3396u);
