#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

struct CKGroundContact;
class CSGLeaf;
class IKComponent;
class IKHookLife;

// A gameplay object placed in a legacy level (category 2; class words 2 and
// 12): a crate, a door, a boat, a hero, a screen. Its behaviour frame by
// frame belongs to its life (IKHookLife); the hook holds the links that tie
// it to the legacy world: the next hook of its group's list, a flag word
// whose bits belong to the subclass, its life, its scene node and, at run
// time, the engine entity that mirrors it.
//
// Level record (kind 0), 16 bytes, followed by the subclass's: next hook
// (category 2, -1 for the last), flag word, then one run of two references:
// the life (category 3, -1 for none) and the scene node. A record cut short
// or a reference of another kind fails the load; a hook whose node names no
// object fails Prepare (kind 0).
class IKHook : public IKSerializable
{
public:
    static constexpr int Category = 2;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, 0);
    static constexpr int RecordSize = 16;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return Category; }
    // Subclasses call these base parts first. Load: kind 0 reads the hook's
    // record (1; 0 when it is cut short or holds a reference of another
    // kind); other kinds read nothing and answer 1. Save: kind 0 writes the
    // record through the file's writer; other kinds nothing; 1.
    int Save(IKFile* a_pFile, int a_iKind) override = 0;
    int Load(IKFile* a_pFile, int a_iKind) override = 0;
    // Kind 0: 0 when the node names no object. 1 otherwise.
    int Prepare(int a_iKind) override;

    // The hook's tuning component of that class word; none in the base.
    virtual IKComponent* GetComponent(std::uint32_t a_uClassWord)
    {
        (void)a_uClassWord;
        return nullptr;
    }
    // Where the hook's shadow lies (the record its legacy lookup by the shadow
    // component's class word answers); null for hooks that keep none. The
    // cinematic blocs that move the hook as an actor write its ground contact
    // there.
    virtual CKGroundContact* GetGroundContact() { return nullptr; }
    // The hook now has another node (SetNode): subclasses that own further
    // nodes or effects attach them to it.
    virtual void OnNodeChanged(CSGLeaf* a_pNewNode) { (void)a_pNewNode; }
    // The level's frame call for the hooks of its active and level-wide
    // sectors; nothing in the base.
    virtual void UpdateHook(IKTime* a_pTime) { (void)a_pTime; }
    // The settings of the engine entity that mirrors hooks of this kind;
    // null for kinds without an engine counterpart.
    virtual const void* GetEntitySettings() { return nullptr; }
    // The position row and the at row of the node's world matrix; (0, 0, 0)
    // twice without a node.
    virtual void GetPositionAndSize(GfxVector3* a_pPosition, GfxVector3* a_pAxis);

    // Gives the hook another node: the entity is despawned and freed, the
    // node swapped (OnNodeChanged), the entity spawned again, and the new
    // node takes the old one's place under its parent. Nothing for the
    // hook's own node.
    void SetNode(CSGLeaf* a_pNewNode);
    // Creates and spawns the engine entity from GetEntitySettings at the
    // node's position; answers the spawn's result. False, with nothing made
    // and m_pEntity unchanged, without settings or while the hook has an
    // entity. An entity whose spawn is refused is freed (m_pEntity null), so
    // a later call tries again (not when the refusing answer destroyed the
    // hook: nothing of it is touched then).
    bool SpawnEntity();
    // Sends a_pOther (none: nothing) the message and answers false when its
    // answer destroyed this hook: touch nothing of it then.
    [[nodiscard]] bool TellOther(IKBaseClass* a_pOther, int a_iMessage, void* a_pParameter);

    IKHook* m_pNextHook = nullptr;
    std::uint32_t m_u32Flags = 0;
    IKHookLife* m_pLife = nullptr;
    CSGLeaf* m_pNode = nullptr;
    void* m_pEntity = nullptr;
    // The hook's place in its group's hook list: ended when the group
    // unlinks it (RemoveHook) and with the hook, so that a walk of the list
    // (IKBaseGroup::WalkHooks) passes over a hook that left it meanwhile.
    oCLifeAnchor m_oGroupPlace;
    // Ends with the hook: a walk that stands on it across calls out (its
    // contacts, KWalkContacts) stops when a call destroyed it.
    oCLifeAnchor m_oAnchor;
};
