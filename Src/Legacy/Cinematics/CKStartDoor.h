#pragma once

#include "Legacy/Cinematics/IKLogicalDoor.h"

#include <cstdint>

// The entry of a scene (8, 17; class words 1096, 2056, 2188, 12): its Start
// preloads and starts every element of its output run, in table order, then
// ends. It never joins the running list and never counts arrivals; its stop
// run is not used. An element's preload or start that destroys the door or
// the scene ends the walk.
class CKStartDoor : public IKLogicalDoor
{
public:
    static constexpr int ClassId = 17;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKLogicalDoor::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Start() override;
    void End() override {}
    void Rewind() override {}
};
