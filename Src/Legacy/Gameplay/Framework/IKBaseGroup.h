#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Gameplay/Framework/KHookTransfer.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Memory/oLifeGuardedWalk.h"

#include <cstdint>
#include <type_traits>
#include <vector>

class CKBundle;
class IKHook;

// A group of hooks of one kind (category 4; class words 4 and 12): all
// boats, all crates, the heroes, the screens. Groups form a tree under the
// level's root group: a parent, a list of child groups (chained through
// their m_pNextGroup) and a list of hooks (chained through the hooks'
// m_pNextHook, held by IKGroup<T>). A group's lives run in its bundle.
//
// Record (kind 0), 28 bytes, followed by the subclass's: next sibling
// (category 4, -1 for the last), one run of three references (the parent,
// category 4; a second group reference, read and never followed; the
// bundle, -1 for none), the flag word, the first child group (-1 for none),
// the first hook (category 2, -1 for none). The priority is not stored.
//
// Prepare (kind 0) fails a tree that data could make endless: a child or
// hook list that loops, a child whose parent is another group, a parent
// chain that loops or is deeper than KMaxGroupDepth, and (IKGroup<T>) a hook
// of the list that is not a T.
class IKBaseGroup : public IKSerializable
{
public:
    static constexpr int Category = 4;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, 0);
    static constexpr int RecordSize = 28;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return Category; }
    // Concrete groups build these from the base parts. DeclareSave: every
    // child group, then every hook of the list, in list order; 1. Save: the
    // group record through the file's writer; 1. Load (called for kind 0
    // only): the group record; 1, 0 when it is cut short or holds a
    // reference of another kind.
    int DeclareSave(int a_iKind) override = 0;
    int Save(IKFile* a_pFile, int a_iKind) override = 0;
    int Load(IKFile* a_pFile, int a_iKind) override = 0;
    int Prepare(int a_iKind) override;

    // The address of the word that heads the hook list.
    virtual IKHook** GetHookList() = 0;
    // The class identifier (category 4) of the parent group's class; -1 for
    // the root group.
    virtual int GetParentClassId() const = 0;
    // Whether the group takes the object as one of its hooks.
    virtual bool Accepts(IKBaseClass* a_pObject) = 0;
    // The subclass's own test, asked once the kind matched.
    virtual bool AcceptsHook(IKHook* a_pHook)
    {
        (void)a_pHook;
        return true;
    }
    // The hook goes first in the list. Nothing for null or a hook already
    // in the list (it would close the list on itself).
    virtual void AddHook(IKHook* a_pHook);
    // Unlinks the hook and clears its link; false (nothing changes) when it
    // is not in the list.
    virtual bool RemoveHook(IKHook* a_pHook);

    IKHook* GetFirstHook() { return *GetHookList(); }

    // The walks of the hook list and of the child groups for code that
    // calls out as it visits (messages, updates, anything that may reach
    // the group). Each visits what was linked when it started, in list
    // order, each element once:
    // - a hook that left the list meanwhile (RemoveHook, as a transfer to
    //   another group does) or was destroyed is passed over, also when it
    //   came back or another one was built in its storage; so is a child
    //   group released (Clear) or destroyed;
    // - hooks linked meanwhile wait for the next walk (AddHook puts them
    //   first, where the walk would not reach them either);
    // - walks nest;
    // - the group released (ClearGroup: the level lets go of it) or
    //   destroyed ends the walk at once.
    // False when the walk ended so: the caller touches nothing of the group
    // then. A visitor may answer false to stop the walk (the answer is then
    // true). At most KMaxFrameworkList elements (a list linked since Prepare
    // may loop). WalkHooks' visitor may take a second argument: the hook's
    // place in the list when the walk started (0 the first), for what is
    // kept by list place.
    template<class TFn>
    [[nodiscard]] bool WalkHooks(TFn&& a_fnVisit);
    template<class TFn>
    [[nodiscard]] bool WalkChildren(TFn&& a_fnVisit);

    // What a hook's transfer between groups asks (MoveHookToGroup): whether
    // the walk of acceptance tests stops here (no group in the base),
    // whether the group takes a scene leaf (any in the base), and the
    // notifications of a hook that joined or left the list (nothing in the
    // base).
    virtual bool IsTopGroup() const { return false; }
    virtual bool AcceptsLeaf(CSGroupLeaf* a_pLeaf)
    {
        (void)a_pLeaf;
        return true;
    }
    virtual void OnHookJoined(IKHook* a_pHook) { (void)a_pHook; }
    virtual void OnHookLeft(IKHook* a_pHook) { (void)a_pHook; }
    // Flag bits a transfer reads.
    static constexpr std::uint32_t FlagTakesNoHook = 0x1;
    static constexpr std::uint32_t FlagKeepsHooks = 0x2;

    IKBaseGroup* m_pNextGroup = nullptr;
    std::uint8_t m_u8Priority = 127;
    IKBaseGroup* m_pFirstChild = nullptr;
    std::uint32_t m_u32Flags = 0;
    IKBaseGroup* m_pParent = nullptr;
    IKBaseClass* m_pSecondGroup = nullptr;
    CKBundle* m_pBundle = nullptr;
    // The leaves of the group's hooks (shown and parked).
    CSGroupBranch m_oLeafBranch;
    // Ended with the group and when it is released (ClearGroup): what
    // stands on the group across a call out holds a guard on it.
    oCLifeAnchor m_oLife;

protected:
    // The usual release of a concrete group: both lists emptied (the
    // children and hooks belong to the factory).
    void ClearGroup();
    // The kind test of the hooks the group holds (IKGroup<T>: T's class
    // word).
    virtual std::uint32_t GetHookKindWord() const = 0;

private:
    // What the walks hold: the elements linked now, in list order.
    std::vector<IKHook*> TakeHooks();
    std::vector<IKBaseGroup*> TakeChildren();
    static const oCLifeAnchor& HookPlace(IKHook& a_rHook);
    static const oCLifeAnchor& ChildPlace(IKBaseGroup& a_rChild) { return a_rChild.m_oLife; }
};

template<class TFn>
bool IKBaseGroup::WalkHooks(TFn&& a_fnVisit)
{
    std::vector<IKHook*> vpHooks = TakeHooks();
    if constexpr (std::is_invocable_v<TFn&, IKHook&, std::uint32_t>)
    {
        // Walked by slot, so that the visit knows the slot's place.
        std::vector<IKHook**> vppSlots;
        vppSlots.reserve(vpHooks.size());
        for (IKHook*& rpHook : vpHooks)
            vppSlots.push_back(&rpHook);
        return oWalkLifeGuarded(
            vppSlots.data(), std::uint32_t(vppSlots.size()), m_oLife,
            [](IKHook*& a_rpHook) -> const oCLifeAnchor& { return HookPlace(*a_rpHook); },
            [&](IKHook*& a_rpHook) { return a_fnVisit(*a_rpHook, std::uint32_t(&a_rpHook - vpHooks.data())); });
    }
    else
        return oWalkLifeGuarded(vpHooks.data(), std::uint32_t(vpHooks.size()), m_oLife, &IKBaseGroup::HookPlace,
                                a_fnVisit);
}

template<class TFn>
bool IKBaseGroup::WalkChildren(TFn&& a_fnVisit)
{
    const std::vector<IKBaseGroup*> vpChildren = TakeChildren();
    return oWalkLifeGuarded(vpChildren.data(), std::uint32_t(vpChildren.size()), m_oLife, &IKBaseGroup::ChildPlace,
                            a_fnVisit);
}
