#pragma once

#include "Legacy/Gameplay/Enemies/CKHkCatapult.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"

#include <cstdint>

// The catapults of a level (4, 54; class words 3460, 4, 382, 12), under the
// root group. Message 0x1202 (its low 16 bits: sector n loaded) makes every
// catapult of the group whose sector is n (the parameter's low byte) probe
// the ground again for its balls; 0, also when no catapult is in that
// sector. Every other message 1.
//
// Level record (kind 0): the group's, then one object reference kept for
// the catapults. Other kinds read nothing; no save state.
class CKGrpCatapult : public IKGroup<CKHkCatapult>
{
public:
    static constexpr int ClassId = 54;
    static constexpr std::uint32_t GroupWord = KMakeClassWord(4, ClassId);
    static constexpr int MessageProbeAgain = 0x1202;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == GroupWord || IKGroup<CKHkCatapult>::IsKindOf(a_uClassWord);
    }
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    IKBaseClass* m_pCatapultRef = nullptr;
};

static_assert(CKGrpCatapult::GroupWord == 3460u);
