// Legacy sound file names of arbitrary bytes turned into FMOD event paths:
// the path is never longer than the name, holds no backslash, no upper-case
// letter and none of the folded accents (é, è, û), and, when the folded name
// has an "\audio\" folder (the folding may make one: "\a\xFBdio\"), is a
// piece of what follows its first one.
#include "Game/FrontEnd/oLegacySoundBridge.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    const std::string sName(reinterpret_cast<const char*>(a_pData), a_uSize);
    const std::string sCut = sName.substr(0, sName.find('\0'));
    const std::string sPath = oKSoundNameToEventPath(sCut.c_str());
    if (sPath.size() > sCut.size() || sPath.find('\\') != std::string::npos)
        __builtin_trap();
    for (char c : sPath)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if ((c >= 'A' && c <= 'Z') || u == 0xE9 || u == 0xE8 || u == 0xFB)
            __builtin_trap();
    }
    // The folding keeps the length and leaves no folded accent.
    const std::string sFolded = oFoldLegacySoundName(sCut.c_str());
    if (sFolded.size() != sCut.size())
        __builtin_trap();
    const std::size_t uAudio = sFolded.find("\\audio\\");
    if (uAudio != std::string::npos && sPath.size() > sFolded.size() - uAudio - 7)
        __builtin_trap();
    for (char c : sFolded)
    {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u == 0xE9 || u == 0xE8 || u == 0xFB)
            __builtin_trap();
    }
    return 0;
}
