/*
 * Passes one flag value through a serializer in a fixed four-part layout, and forwards the
 * application's stop to the managers in the shared list.
 */
#include "Kernel/Diagnostics/oIFlagsMgr.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Containers/_oCTBitField.h"
#include "Kernel/Threads/oSInitHook.h"

namespace
{
void FlagsMgrShutdownHook(bool a_bStart)
{
    // The hook also receives the start call, which must not shut anything down.
    if (!a_bStart)
        oIFlagsMgr::ShutdownAll();
}
oSInitHook s_oFlagsMgrShutdownHook(&FlagsMgrShutdownHook, 1750);
} // namespace

bool oIFlagsMgr::SerializeFlags(oISerializer& a_rSerializer, uint32_t* a_puValue, void*, void*)
{
    uint32_t uZero = 0;
    if (!a_rSerializer.SerializeUInt32(&uZero, nullptr))
        return false;
    _oCTBitField oValue(*a_puValue);
    if (!oSerializeBitField(a_rSerializer, oValue))
        return false;
    *a_puValue = oValue.m_uValue;
    _oCTBitField oUnused(0);
    if (!oSerializeBitField(a_rSerializer, oUnused))
        return false;
    // The first call may have changed the variable, and a save must write zero here too.
    uZero = 0;
    return a_rSerializer.SerializeUInt32(&uZero, nullptr);
}

void oIFlagsMgr::ShutdownAll()
{
    oCTNodeList<oIFlagsMgr>* pManagers = GetGlobalList();
    if (!pManagers)
        return;
    for (oIFlagsMgr* pManager : *pManagers)
        pManager->Shutdown();
}
