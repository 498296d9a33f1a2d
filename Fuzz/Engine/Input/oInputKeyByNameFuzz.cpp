// Fuzzes the key-name lookup: the input is any text. A code found must be a
// key of the table whose display name has the text's length and equals it
// without regard to ASCII case, and joining it into a key text must give a
// text that holds the name.
#include "Engine/Input/oInputKeys.h"

#include <cstdlib>
#include <cstring>

namespace
{
void InputKeyByNameFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

char InputKeyByNameFuzzLower(char a_c)
{
    return a_c >= 'A' && a_c <= 'Z' ? static_cast<char>(a_c - 'A' + 'a') : a_c;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > 4096)
        return 0;
    const char* pText = reinterpret_cast<const char*>(a_pData);
    const uint32_t uCode = oInputKeyByName(pText, static_cast<uint32_t>(a_uSize));
    InputKeyByNameFuzzCheck(uCode < oInputKeyCount);
    const char* pName = oGetInputKeyName(uCode);
    if (uCode != 0)
    {
        InputKeyByNameFuzzCheck(std::strlen(pName) == a_uSize);
        for (size_t i = 0; i < a_uSize; ++i)
            InputKeyByNameFuzzCheck(InputKeyByNameFuzzLower(pName[i]) == InputKeyByNameFuzzLower(pText[i]));
        // The lookup finds the first of equal names: looking its own name up
        // gives it back.
        InputKeyByNameFuzzCheck(oInputKeyByName(pName) == uCode);
    }
    oCString sText;
    const uint32_t uOther = a_uSize ? a_pData[0] : 0u;
    oAppendInputKeyText(sText, uCode, uOther, oEInputKey_Shift, uCode);
    InputKeyByNameFuzzCheck(uCode == 0 || std::strstr(sText.GetText(), pName) != nullptr);
    return 0;
}
