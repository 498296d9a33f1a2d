// Fuzzes the store of remembered message-box answers. The bytes give a
// module key, a line and the stored text of a value: value names use only
// the answer alphabet and the line; a stored text reads back only when it is
// exactly the text a result is written as; and a result written through the
// registry stand-in reads back unchanged.
#include "Engine/Application/oRegistry.h"
#include "Engine/Application/oXMessageBox.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
bool XMessageBoxFuzzInAlphabet(char a_c)
{
    return std::memchr(oXMessageBoxAlphabet, a_c, 64) != nullptr;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    // A folder of its own (names that do not exist yet are looked up without
    // regard to case, which lists the folder), in memory when the system has
    // such a folder: every write replaces the file.
    static const std::string s_sFolder = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                                         "/oXMessageBoxAnswerFuzz_" + std::to_string(::getpid());
    static const std::string s_sRegistry = s_sFolder + "/Registry.txt";
    static const bool s_bSet = (::mkdir(s_sFolder.c_str(), 0700), oSetRegistryFilePath(s_sRegistry.c_str()),
                                std::atexit([] {
                                    ::unlink(s_sRegistry.c_str());
                                    ::rmdir(s_sFolder.c_str());
                                }),
                                true);
    (void)s_bSet;
    // Each input starts from an empty store, so the file stays small.
    ::unlink(s_sRegistry.c_str());

    // Layout: 4 bytes of line, then the module key up to a zero byte, then
    // the value text.
    if (a_uSize < 4)
        return 0;
    int32_t iLine = 0;
    std::memcpy(&iLine, a_pData, 4);
    const std::string sRest(reinterpret_cast<const char*>(a_pData) + 4, a_uSize - 4);
    const size_t uZero = sRest.find('\0');
    const std::string sKey = sRest.substr(0, uZero);
    // The value is a C text: it ends at its first zero byte.
    const std::string sValue = uZero == std::string::npos ? std::string() : sRest.substr(uZero + 1).c_str();

    oCString sName;
    oGetXMessageBoxValueName(sKey.c_str(), iLine, sName);
    const std::string sLine = std::to_string(iLine);
    const size_t uLetters = sName.Length() - sLine.size();
    if (sName.Length() < sLine.size() || uLetters > oXMessageBoxModuleKeyMax ||
        std::string(sName.GetText() + uLetters) != sLine)
        std::abort();
    for (size_t i = 0; i < uLetters; ++i)
        if (!XMessageBoxFuzzInAlphabet(sName.GetText()[i]))
            std::abort();

    int32_t iParsed = 0;
    if (oParseXMessageBoxAnswer(sValue.c_str(), iParsed))
    {
        oCString sFormatted;
        oFormatXMessageBoxAnswer(iParsed, sFormatted);
        // Leading zeros read too; anything else must be the written form.
        const size_t uFirst = sValue.find_first_not_of('0');
        const std::string sCanonical = uFirst == std::string::npos ? "0" : sValue.substr(uFirst);
        if (sCanonical != sFormatted.GetText())
            std::abort();
    }

    // A stored text of any bytes reads as that number or as 0.
    oCString sKeyPath;
    oGetXMessageBoxRegistryKey("", sKeyPath);
    if (oWriteRegistryString(oERegistryRoot_CurrentUser, sKeyPath.GetText(), sName.GetText(), sValue.c_str()))
    {
        const int32_t iRead = oReadXMessageBoxAnswer("", sKey.c_str(), iLine);
        int32_t iExpected = 0;
        if (!oParseXMessageBoxAnswer(sValue.c_str(), iExpected))
            iExpected = 0;
        if (iRead != iExpected)
            std::abort();
    }
    if (!oRememberXMessageBoxAnswer("", sKey.c_str(), iLine, iLine) ||
        oReadXMessageBoxAnswer("", sKey.c_str(), iLine) != iLine)
        std::abort();
    return 0;
}
