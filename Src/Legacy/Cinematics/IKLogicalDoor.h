#pragma once

#include "Legacy/Cinematics/IKCinematicElement.h"

#include <cstdint>

// The base of the logical doors (12, 34; class words 2188, 2056, 12):
// elements that count the arrivals of other elements' ends and fire by
// their rule, firing like the end of a bloc. Concrete doors are registered
// in factory category 8.
//
// Base record (kind 0), 22 bytes: the required count (32 bits), first
// output index, first stop index, link count (16 bits each), the flags, the
// second object and the scene (a CKCinematicScene). The arrival count and
// the runtime word are 0 after the load. Doors save nothing.
class IKLogicalDoor : public IKCinematicElement
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 34);
    static constexpr int BaseRecordSize = 22;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicElement::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return 8; }
    // Registers with the saving manager for kinds other than 4-6.
    int DeclareSave(int a_iKind) override;
    // Kind 0: the base record (0 when it is cut short or names a scene of
    // another kind).
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }

    void Start() override {}
    void End() override {}
    void Update(IKTime*) override {}
    void Stop() override {}

    // One input arrives: on the first arrival the door joins the running
    // list (running set, done cleared); every arrival is counted.
    void Arrive();
    // Firing: the links as a bloc's end, the arrival count back to 0.
    // False when one of the links destroyed the door (nothing of it is
    // touched then).
    [[nodiscard]] bool Finish();

    std::uint32_t m_u32Arrivals = 0;
    std::uint32_t m_u32Required = 0;
    std::uint32_t m_u32RuntimeWord = 0;
};
