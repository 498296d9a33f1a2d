#pragma once

#include "Legacy/Core/IKBaseClass.h"

// The base of the legacy services (category 1; its root word is 1). The
// service manager creates one of each registered service, initialises it,
// chains the ones the level names into its run list through the next link,
// and passes the game loop's life cycle on along that list.
class IKService : public IKUpdatable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, 0);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKUpdatable::IsKindOf(a_uClassWord);
    }
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }
    virtual int Init() = 0;          // 18: once after creation
    virtual void Shutdown() = 0;     // 19: before destruction
    virtual void ReleaseLevel() = 0; // 20: level release, in identifier order

    IKService* m_pNextService = nullptr;
    // Informative only: services run in the order of the level's list.
    std::uint8_t m_uPriority = 127;
};
