#pragma once

#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"

#include <cstdint>

class CKInputDico;
class CScene2d;

// The plain hook of this game's own interfaces: its record is the hook's
// alone, it saves nothing, registers with the saving manager on every
// Reset and needs no scene node. TClassId is the hook's class id.
template<int TClassId>
class KTTorvikInterfaceHook : public IKHook
{
public:
    static constexpr int ClassId = TClassId;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, TClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    // Release: nothing.
    void Clear() override {}
    int GetClassId() const override { return TClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHook::Load(a_pFile, a_iKind); }
    // An interface hook has no scene node to require. 1.
    int Prepare(int a_iKind) override
    {
        (void)a_iKind;
        return 1;
    }
};

// The group of this game's own interfaces: the group record (kind 0), it
// saves nothing, registers with the saving manager and then resets its
// tree on every Reset; its parent is the level's root group.
template<int TClassId>
class KTTorvikInterfaceGroup : public IKGroup<IKHook>
{
public:
    static constexpr int ClassId = TClassId;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(4, TClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<IKHook>::IsKindOf(a_uClassWord);
    }
    // Release: the member list and the hook list emptied.
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return TClassId; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override
    {
        return a_iKind == KSaveLevel ? IKGroup<IKHook>::Load(a_pFile, a_iKind) : 1;
    }
};

// This game's menu interface hook (2, 105; class word 6722).
class CKTorvikHkInterface : public KTTorvikInterfaceHook<105>
{
};

// The menu interface's group (4, 47; class word 3012).
class CKTorvikGrpInterface : public KTTorvikInterfaceGroup<47>
{
};

// The menu interface's life (3, 101; class word 6467): each frame it reads
// the interface input map and drives the first menu of the menu manager:
// up and down move the selection; validate hides the menu's items, shows
// the first node of its second list, gives the input back to the gameplay
// and, for items 0 to 3, makes item + 1 the next level, entered from its
// default sector. Its record is the hook life's (kind 0); it saves nothing.
class CKTorvikHkInterfaceLife : public IKHookLife
{
public:
    static constexpr int ClassId = 101;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // The items that choose a level, and the sector the next level is
    // entered from (its default).
    static constexpr int LevelItems = 4;
    static constexpr int DefaultStartSector = -2;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return CKTorvikGrpInterface::ClassId; }
    // Registers the life, then the hook's Reset with the same kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Load(a_pFile, a_iKind); }
    // The interface map and the menu list looked up, input groups 0 and 1
    // on, every item of the first menu shown.
    void Start() override;
    void Restart() override {}
    // Input groups 0 and 1 on.
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

    CKInputDico* m_pInputMap = nullptr;
    CScene2d* m_pMenuList = nullptr;
};

static_assert(CKTorvikHkInterface::ClassWord == 6722u && CKTorvikGrpInterface::ClassWord == 3012u
              && CKTorvikHkInterfaceLife::ClassWord == 6467u);
