#pragma once

#include "Kernel/Diagnostics/oIFlagsMgr.h"

#include <cstdint>

// The game flags manager: the process-wide service through which game
// objects save and load their game-flags word. One static instance exists
// from static initialisation to exit; it is the current manager unless
// another one was installed first. Constructing a manager with a_bInstall
// makes it the current one; without, the current one stays. Destroying the
// current manager clears the pointer; destroying another leaves it.
class oCGameFlagsMgr : public oCTFlagsMgr<oCGameFlagsMgr>
{
public:
    // Whether a manager built with this flag becomes the current one.
    enum class oEInstall
    {
        No,
        Always,
        IfNone,
    };

    explicit oCGameFlagsMgr(oEInstall a_eInstall = oEInstall::Always)
        : oCGameFlagsMgr(a_eInstall, GetInstance())
    {
    }

    // A 32-bit 0 (written as 0, read into a scratch word and dropped), then
    // the flags word. False when either fails; a failure on the first word
    // leaves the flags untouched. a_pObject (the game object) is not used.
    bool SerializeFlags(oISerializer& a_rSerializer, std::uint32_t* a_puFlags, void* a_pObject = nullptr,
                        void* a_pUnused = nullptr) override;

    // Through the current manager; without one through the static instance.
    static bool SerializeGameFlags(oISerializer& a_rSerializer, void* a_pObject, std::uint32_t& a_ruFlags);
    // The static instance.
    static oCGameFlagsMgr& GetDefault();

private:
    oCGameFlagsMgr(oEInstall a_eInstall, oCGameFlagsMgr* a_pPrevious);
};
