#pragma once

#include "Kernel/Containers/oCTGlobalListNode.h"
#include "Kernel/Memory/oCTSingleton.h"

#include <cstdint>

class oISerializer;

// The owner of the meaning of one flag set (a 32-bit _oCTBitField): physics
// user flags, game flags, navigation-area flags. Every live manager is kept
// in one process-wide list, newest first; managers are static objects, built
// before the program's main code and destroyed after it. At shutdown a stop
// hook (priority 1750) calls Shutdown on every manager, newest first.
class oIFlagsMgr : public oCTGlobalListNode<oIFlagsMgr>
{
public:
    oIFlagsMgr() = default;
    virtual ~oIFlagsMgr() = default;
    oIFlagsMgr(const oIFlagsMgr&) = delete;
    oIFlagsMgr& operator=(const oIFlagsMgr&) = delete;

    // Called once when the application shuts down; nothing by default.
    virtual void Shutdown() {}
    // Saves or loads one flag-set value: a zero, the value (comment
    // "typeof(_oCTBitField)" and the value under the empty key), a second
    // bit field always 0, and a last zero. The zeros are written every time
    // and ignored when read. Stops with false at the first failure; a failed
    // load leaves the value unchanged. The two last arguments are not used.
    virtual bool SerializeFlags(oISerializer& a_rSerializer, uint32_t* a_puValue, void* a_pUnused0 = nullptr,
                                void* a_pUnused1 = nullptr);

    // Every live manager, newest first; null while none exists.
    static oCTNodeList<oIFlagsMgr>* GetManagers() { return GetGlobalList(); }
    // Calls Shutdown on every live manager, newest first.
    static void ShutdownAll();
};

// The base of each subsystem's manager: class oCPhysicUserFlagsMgr :
// public oCTFlagsMgr<oCPhysicUserFlagsMgr>. While it exists, the singleton
// pointer of T designates it.
template<class T>
class oCTFlagsMgr : public oIFlagsMgr, public oCTSingleton<T>
{
};
