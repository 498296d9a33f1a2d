/*
 * Keeps one pending error, the first since the last read, in the error module's engine slot or,
 * while that slot is unavailable, in a record of this file. The setters and GfxErrorGet all go
 * through GfxErrorRecord, so they agree on which record is current.
 */
#include "Legacy/Graphics/Core/GfxError.h"

#include "Legacy/Graphics/Core/GfxEngine.h"

namespace
{
std::int32_t s_iGfxErrorOffset = -1;
std::int32_t s_iGfxErrorOpenCount = 0;
// Holds errors while the error module has no slot (before start, after stop).
GfxError s_oGfxErrorOutside;

// The offset keeps its value after a close, so it is the open count that sends errors back to the
// outside record.
GfxError* GfxErrorRecord()
{
    if (s_iGfxErrorOpenCount > 0 && s_iGfxErrorOffset >= 0 && g_pGfxEngine)
        return GfxEngineSlot<GfxError>(s_iGfxErrorOffset);
    return &s_oGfxErrorOutside;
}
} // namespace

const GfxError* GfxErrorSet(const GfxError* a_pError)
{
    GfxError* pRecord = GfxErrorRecord();
    if (a_pError && pRecord->m_uCode == E_GFX_NOERROR)
    {
        // Code 0x80000013 is stored with id 0, while code 24 keeps the id passed in.
        pRecord->m_uPluginId = (a_pError->m_uCode & 0x80000000u) ? 0u : a_pError->m_uPluginId;
        pRecord->m_uCode = a_pError->m_uCode;
    }
    return a_pError;
}

void GfxErrorSetCode(std::uint32_t a_uCode)
{
    const GfxError oError{0, a_uCode};
    GfxErrorSet(&oError);
}

void GfxErrorSetCoreLocal(std::uint32_t a_uCode)
{
    const GfxError oError{GfxCorePluginId, a_uCode};
    GfxErrorSet(&oError);
}

GfxError* GfxErrorGet(GfxError* a_pOut)
{
    GfxError* pRecord = GfxErrorRecord();
    if (a_pOut)
        *a_pOut = *pRecord;
    *pRecord = GfxError{};
    return a_pOut;
}

void* GfxErrorModuleOpen(void* a_pInstance, std::int32_t a_iOffset, std::int32_t)
{
    s_iGfxErrorOffset = a_iOffset;
    ++s_iGfxErrorOpenCount;
    *reinterpret_cast<GfxError*>(static_cast<unsigned char*>(a_pInstance) + a_iOffset) = GfxError{};
    return a_pInstance;
}

void* GfxErrorModuleClose(void* a_pInstance, std::int32_t, std::int32_t)
{
    if (s_iGfxErrorOpenCount > 0)
        --s_iGfxErrorOpenCount;
    return a_pInstance;
}
