// TextureCooker: cooks a PNG or JPEG image into a cooked texture file.
// Usage: TextureCooker <source image> <cooked file> [--dxt1|--dxt5] [--no-mips] [--srgb]
//        [--settings <ini>]... [--section <name>]
// Each --settings file joins the cooking settings (the first that defines a
// key wins); the image processors their section (default "Texture") names
// under "ImageProcessors" run on the image before it is cooked.
#include "Tools/TextureCook/oTextureCook.h"

#include "Kernel/Threads/oSInitHook.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int a_iArgCount, char** a_ppArgs)
{
    if (a_iArgCount < 3)
    {
        std::fprintf(stderr, "usage: TextureCooker <source image> <cooked file> [--dxt1|--dxt5] [--no-mips] [--srgb] "
                             "[--settings <ini>]... [--section <name>]\n");
        return 2;
    }
    oSCookOptions oOptions;
    for (int i = 3; i < a_iArgCount; ++i)
    {
        if (std::strcmp(a_ppArgs[i], "--dxt1") == 0)
            oOptions.m_eFormat = oETextureFormat::DXT1;
        else if (std::strcmp(a_ppArgs[i], "--dxt5") == 0)
            oOptions.m_eFormat = oETextureFormat::DXT5;
        else if (std::strcmp(a_ppArgs[i], "--no-mips") == 0)
            oOptions.m_bMipmaps = false;
        else if (std::strcmp(a_ppArgs[i], "--srgb") == 0)
            oOptions.m_bSrgb = true;
        else if (std::strcmp(a_ppArgs[i], "--settings") == 0 && i + 1 < a_iArgCount)
            oOptions.m_vsSettingsFiles.Add(oCString(a_ppArgs[++i]));
        else if (std::strcmp(a_ppArgs[i], "--section") == 0 && i + 1 < a_iArgCount)
            oOptions.m_sSettingsSection = oCString(a_ppArgs[++i]);
        else
        {
            std::fprintf(stderr, "TextureCooker: unknown option %s\n", a_ppArgs[i]);
            return 2;
        }
    }
    oSortInitHooks();
    oRunInitHooks(true);
    std::string sError;
    const bool bCooked = oCookImageFile(a_ppArgs[1], a_ppArgs[2], oOptions, sError);
    oRunInitHooks(false);
    if (!bCooked)
    {
        std::fprintf(stderr, "TextureCooker: %s\n", sError.c_str());
        return 1;
    }
    return 0;
}
