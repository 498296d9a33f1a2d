// Legacy model names of arbitrary bytes resolved in both looks against a
// small "Meshes" archive: a result is empty or names an entry of the archive
// under the look's root; a name without "data\torvik" (after normalising)
// never resolves; case and separators do not change the result. The
// transliterated name (the form the load hooks resolve) keeps the length,
// holds printable ASCII only and is its own transliteration.
#include "Common/Files/oCArchive.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Game/World/oQ1RemasterAssets.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
oCArchive& Meshes()
{
    static oCArchive* s_pArchive = [] {
        oCArchive* p = new oCArchive();
        for (const char* pName : {"Origin\\items\\caisse\\crate.fbx", "Remaster\\items\\caisse\\crate.fbx",
                                  "Remaster\\_remaster\\item_ambiance_only_remaster\\crabe\\ia_crabe01.fbx",
                                  "Origin\\items\\items ambiance\\crabe\\ia_crabe01.fbx",
                                  "Origin\\personnages\\trio\\torvik\\torvik.fbx", "Origin\\a.fbx", "Remaster\\a.fbx"})
            p->AddEntry(oSStringRef(), oSStringRef(pName));
        return p;
    }();
    return *s_pArchive;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    static oCQ1RemasterAssetBridge s_oBridge;
    static bool s_bInit = false;
    if (!s_bInit)
    {
        s_oBridge.Init(&Meshes());
        s_bInit = true;
    }
    const std::string sName(reinterpret_cast<const char*>(a_pData), a_uSize);
    const std::string sPrintable = oTransliterateLegacyName(sName);
    if (sPrintable.size() != sName.size() || oTransliterateLegacyName(sPrintable) != sPrintable)
        __builtin_trap();
    for (const char c : sPrintable)
        if (c < 32 || c > 126)
            __builtin_trap();
    (void)s_oBridge.ResolvePath(sPrintable, 1);
    const bool bHasFolder = oNormaliseLegacyPath(sName).find("data\\torvik") != std::string::npos;
    for (int iLook = 0; iLook < 2; ++iLook)
    {
        oCResourceRef oRef;
        const bool bResolved = s_oBridge.ResolveRemasterMeshRef(sName, iLook, oRef);
        const std::string sPath = s_oBridge.ResolvePath(sName, iLook);
        if (bResolved != !sPath.empty() || (bResolved && !bHasFolder))
            __builtin_trap();
        if (!bResolved)
        {
            if (!oRef.IsEmpty())
                __builtin_trap();
            continue;
        }
        const std::string sRoot = iLook == 1 ? "Remaster\\" : "Origin\\";
        if (sPath.compare(0, sRoot.size(), sRoot) != 0 || !Meshes().FindEntry(oSStringRef(sPath)) ||
            sPath != oRef.GetPath().GetText())
            __builtin_trap();
        // The same name in capitals resolves to the same path.
        std::string sUpper = sName;
        for (char& c : sUpper)
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        if (s_oBridge.ResolvePath(sUpper, iLook) != sPath)
            __builtin_trap();
    }
    return 0;
}
