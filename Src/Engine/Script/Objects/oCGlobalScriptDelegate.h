#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

class oCGlobalScriptGo;

// Names a script function of a global script object: the object by
// game-object pointer (restricted to global script objects) and the
// function by name. Held by the global script call, which owns the pointer.
// Not copyable through reflection.
class oCGlobalScriptDelegate
{
    oMETA_CLASS_DECLARE(oCGlobalScriptDelegate);

public:
    static constexpr std::uint32_t ClassId = 0x2092;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGlobalScriptDelegate();
    oCGlobalScriptDelegate(const oCGlobalScriptDelegate&) = delete;
    oCGlobalScriptDelegate& operator=(const oCGlobalScriptDelegate&) = delete;

    oCTGoPtrImpl<oCGlobalScriptGo> m_pGo;
    oCString m_sFunction;
};
