#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"
#include "Legacy/Cinematics/KCinematicBlocPass.h"

#include <cstdint>
#include <vector>

// Runs a part of its scene's graph as one bloc (8, 7; class words 456,
// 2056, 2124, 12): its start starts the entry element and makes every
// member fire its links when it ends; the members then run in the scene's
// own running list, and the group ends once its exit bloc is done (an exit
// that fires links of its own never ends the group: it runs until
// stopped). Stopping the group stops every member still running, without
// their links.
//
// Its own fields (kind 0): the member count, the members (elements), the
// entry element and the exit element; a count the record cannot hold or a
// reference of another kind fails the load. Saved: the base record only.
// Members are usually the elements that name the group as their second
// object (what an interrupt climbs to).
class CKGroupBlocCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 7;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // Frees the member list.
    void Clear() override;
    // The common body, then the members'.
    int DeclareSave(int a_iKind) override;
    // The entry's.
    void Preload() override;
    void Start() override;
    void End() override;
    void Update(IKTime* a_pTime) override;
    void Stop() override;
    void Rewind() override;

    std::vector<IKCinematicElement*> m_vMembers;
    IKCinematicElement* m_pEntry = nullptr;
    IKCinematicElement* m_pExit = nullptr;

protected:
    // The count, the entry and the exit; the members are checked by count.
    int OwnRecordSize() const override { return 12; }
    bool ReadOwn(IKFile* a_pFile) override;
    // Nothing of its own is saved.
    void WriteOwn(IKFile*) const override {}

    // Set while the group passes a call on to its entry or members, so that
    // groups that hold each other (or themselves) stop there.
    KCinematicBlocPassing m_oPassing;
};
