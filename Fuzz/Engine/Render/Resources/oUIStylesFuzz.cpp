// Fuzzes the split-picture and scroll-bar styles loaded from bytes, as UI
// levels hold them: the first byte chooses the style (bit 1) and the binary
// (even) or text (odd) object-file form of the rest. Whatever the load
// answers, the style saves, and what it saved loads again into the same
// values.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Render/Resources/Textures/oCUISplitPictureStyle.h"
#include "Engine/Render/Resources/Textures/oCUISplitScrollBarStyle.h"
#include "Engine/Resources/oILibrary.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace
{
bool SameSplit(const oCUISplitPictureStyle& a_rA, const oCUISplitPictureStyle& a_rB)
{
    return a_rA.m_iBorderX == a_rB.m_iBorderX && a_rA.m_iBorderY == a_rB.m_iBorderY &&
           a_rA.m_uTilesX == a_rB.m_uTilesX && a_rA.m_uTilesY == a_rB.m_uTilesY &&
           a_rA.m_bFlag == a_rB.m_bFlag && std::memcmp(&a_rA.m_fFactor, &a_rB.m_fFactor, sizeof(float)) == 0;
}

bool SameScrollBar(const oCUISplitScrollBarStyle& a_rA, const oCUISplitScrollBarStyle& a_rB)
{
    for (uint32_t i = 0; i < oCUISplitScrollBarStyle::kuParts; ++i)
        if (a_rA.m_aoBorders[i].m_iX != a_rB.m_aoBorders[i].m_iX ||
            a_rA.m_aoTiles[i].m_uY != a_rB.m_aoTiles[i].m_uY || a_rA.m_abFlags[i] != a_rB.m_abFlags[i])
            return false;
    return a_rA.m_iKind == a_rB.m_iKind && a_rA.m_bLastSwitch == a_rB.m_bLastSwitch;
}

template <class T> void Load(const uint8_t* a_pData, size_t a_uSize, bool a_bText, T& a_rStyle)
{
    if (a_bText)
        LoadFromText(oCString(oSStringRef(std::string_view(reinterpret_cast<const char*>(a_pData), a_uSize))),
                     &a_rStyle);
    else
    {
        oCTVector<std::uint8_t> vBytes;
        vBytes.InsertCopies(0, a_pData, static_cast<std::uint32_t>(a_uSize));
        LoadFromBinaryBuffer(vBytes, &a_rStyle);
    }
}

template <class T> void RoundTrip(const T& a_rStyle, bool (*a_pfnSame)(const T&, const T&))
{
    oCTVector<std::uint8_t> vSaved;
    if (!SaveToBinaryBuffer(const_cast<T*>(&a_rStyle), vSaved))
        std::abort();
    T oAgain;
    if (!LoadFromBinaryBuffer(vSaved, &oAgain) || !a_pfnSame(a_rStyle, oAgain))
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The resource libraries as the program has them once it started: a
    // reference read resolves through its class's library.
    oSResourceManager::Get().Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
        return 0;
    const bool bText = (a_pData[0] & 1) != 0;
    if ((a_pData[0] & 2) == 0)
    {
        oCUISplitPictureStyle oStyle;
        Load(a_pData + 1, a_uSize - 1, bText, oStyle);
        RoundTrip(oStyle, &SameSplit);
    }
    else
    {
        oCUISplitScrollBarStyle oStyle;
        Load(a_pData + 1, a_uSize - 1, bText, oStyle);
        RoundTrip(oStyle, &SameScrollBar);
    }
    return 0;
}
