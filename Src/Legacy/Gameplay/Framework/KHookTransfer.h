#pragma once

#include <cstdint>

class IKBaseGroup;
class IKHook;

// How a hook and its scene leaf pass from one group to another, with the
// leaf lists of the groups' branches.

// A scene leaf as a group's branch keeps it: its priority, the link that
// chains the children of one list, its parked bit (bit 0 of its flags), the
// hook it is linked to and the class identifier (category 4) of the group
// that may hold it. The three notifications do nothing in this base.
class CSGroupLeaf
{
public:
    static constexpr std::uint16_t FlagParked = 0x1;

    virtual ~CSGroupLeaf() = default;
    // Brings the leaf's world frame up to date from its parent (shown).
    virtual void OnShow() {}
    virtual void OnHide() {}
    virtual void OnThird() {}
    // The hook it is linked to changed (none: unlinked).
    virtual void OnHookLink(IKHook* a_pHook) { (void)a_pHook; }

    bool IsParked() const { return (m_u16Flags & FlagParked) != 0; }

    std::uint8_t m_u8Priority = 0;
    CSGroupLeaf* m_pSibling = nullptr;
    std::uint16_t m_u16Flags = 0;
    IKHook* m_pHook = nullptr;
    int m_iGroupClassId = -1;
};

// A group's branch: its shown children in decreasing priority (a new leaf
// before those of equal priority) and its parked ones, most recent first.
struct CSGroupBranch
{
    CSGroupLeaf* m_pShown = nullptr;
    CSGroupLeaf* m_pParked = nullptr;
};

// Which leaf notifications the group transfers run: mode 0 shows and hides
// as leaves move; mode 1 also runs the third notification of an inserted
// leaf; mode 2 (a level being torn down) shows nothing. Main thread only.
std::uint8_t& KGroupLevelMode();

// The leaf linked before the first child of priority lower than or equal to
// its own; answers the child it follows (none at the head).
CSGroupLeaf* InsertChildByPriority(CSGroupLeaf** a_ppHead, CSGroupLeaf* a_pLeaf);
// A parked leaf shown (inserted by priority) or a shown one parked (pushed
// on the parked list), its parked bit following; with level mode 0 the show
// or hide notification runs. Nothing when the leaf is already so, or is in
// neither list of the branch.
void SetChildShown(CSGroupLeaf* a_pLeaf, bool a_bShown, CSGroupBranch* a_pBranch);
// The leaf put into the branch, shown or parked: its bit set first, then the
// show notification unless the level mode is 2, and the third one in mode 1.
void InsertChild(CSGroupBranch* a_pBranch, CSGroupLeaf* a_pLeaf, bool a_bShown);

// Moves a hook (and its leaf, when given) from the source group to the
// target; anything that fails puts everything back where it was and answers
// false. Group flags: bit 0 takes no hook, bit 1 lets no hook leave. The
// target accepts the hook when every group from it up to its first top group
// (or its root) accepts it; it accepts the leaf when the leaf's group class
// is the target's or a parent's below the first top group and the target's
// leaf test agrees.
bool MoveHookToGroup(IKHook* a_pHook, IKBaseGroup* a_pTarget, IKBaseGroup* a_pSource, CSGroupLeaf* a_pLeaf);
