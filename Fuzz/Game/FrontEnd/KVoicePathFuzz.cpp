// Voice file paths of arbitrary bytes turned into voice event paths, the
// first byte choosing the voice language index (any value, also outside the
// languages) and whether English is asked: the path starts with "voix/" and
// a language code and a slash, holds no backslash and no upper-case letter,
// and is never longer than the fixed part and the file's name (".wav" is
// removed before the case is lowered, so "x.WAV" keeps its ".wav").
#include "Engine/Audio/oCNullAudioModule.h"
#include "Game/FrontEnd/oLegacyMusicBridge.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > 4096)
        return 0;
    // Every index the first byte can give is a language of the module:
    // index 29 (no language) and those outside 0 to 28 must read as English.
    static oCNullAudioModule* s_pModule = []
    {
        oCNullAudioModule* p = new oCNullAudioModule();
        for (std::int32_t i = -8; i < 56; ++i)
            p->AddLanguage(i);
        return p;
    }();
    const std::int32_t iLanguage = std::int32_t(a_pData[0] & 0x3F) - 8;
    s_pModule->SetLanguage(iLanguage);
    const bool bEnglish = (a_pData[0] & 0x40) != 0;
    const std::string sInput(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1);
    const std::string sCut = sInput.substr(0, sInput.find('\0'));
    const std::string sPath = oVoiceEventPath(sCut.c_str(), bEnglish);
    if (sPath.rfind("voix/", 0) != 0 || sPath.find('\\') != std::string::npos)
        __builtin_trap();
    for (char c : sPath)
        if (c >= 'A' && c <= 'Z')
            __builtin_trap();
    const std::size_t uCode = sPath.find('/', 5);
    if (uCode == std::string::npos || uCode == 5 || uCode > 10)
        __builtin_trap();
    if (bEnglish && sPath.compare(0, 8, "voix/en/") != 0)
        __builtin_trap();
    const std::size_t uSlash = sCut.rfind('\\');
    const std::size_t uName = uSlash == std::string::npos ? sCut.size() : sCut.size() - uSlash - 1;
    if (sPath.size() > uCode + 1 + uName)
        __builtin_trap();
    return 0;
}
