// Legacy sound file names of arbitrary bytes turned into FMOD event paths:
// the path is never longer than the name, holds no backslash and, when the
// name has an "\audio\" folder, is a piece of what follows it.
#include "Game/FrontEnd/oLegacySoundVoices.h"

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
    const std::size_t uAudio = sCut.find("\\audio\\");
    if (uAudio != std::string::npos && sPath.size() > sCut.size() - uAudio - 7)
        __builtin_trap();
    return 0;
}
