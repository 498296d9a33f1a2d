#pragma once

#include "Common/Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/oCGameObject.h"

// Names a script function of a global-script object: the object by
// game-object pointer and the function by name. Held by the global-script
// call as its delegate. Not copyable through reflection.
class oCGlobalScriptDelegate
{
    oMETA_CLASS_DECLARE(oCGlobalScriptDelegate);

public:
    static constexpr std::uint32_t ClassId = 0x2092;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGlobalScriptDelegate() = default;
    oCGlobalScriptDelegate(const oCGlobalScriptDelegate&) = delete;
    oCGlobalScriptDelegate& operator=(const oCGlobalScriptDelegate&) = delete;

    // Declared oCGameObject until the global-script object class exists.
    oCTGoPtrImpl<oCGameObject> m_pGo;
    oCString m_sFunction;
};
