// Fuzzes the stored input objects through the object-file loaders: the first
// byte picks the root (the input settings section or the input tester game
// test) and the form (binary or text), the rest is the file. Whatever loads
// must then evaluate and describe itself against the key table.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Input/Module/oCInputApplicationSettingsSection.h"
#include "Engine/Input/Module/oCInputTesterGameTest.h"
#include "Engine/Input/oInputKeys.h"

#include <cstdlib>

namespace
{
void InputObjectsFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > (1u << 20))
        return 0;
    const uint8_t uChoice = a_pData[0];
    const bool bText = (uChoice & 1) != 0;
    const bool bTester = (uChoice & 2) != 0;
    oCInputApplicationSettingsSection oSection;
    oCInputTesterGameTest oTester;
    oISerializable* pRoot = bTester ? static_cast<oISerializable*>(&oTester) : &oSection;
    bool bLoaded = false;
    if (bText)
    {
        oCString sText;
        for (size_t i = 1; i < a_uSize; ++i)
            if (a_pData[i] != 0)
                sText.AppendChar(static_cast<char>(a_pData[i]));
        bLoaded = LoadFromText(sText, pRoot);
    }
    else
    {
        oCTVector<uint8_t> vBytes;
        vBytes.Assign(a_pData + 1, static_cast<uint32_t>(a_uSize - 1));
        bLoaded = LoadFromBinaryBuffer(vBytes, pRoot);
    }
    if (!bLoaded)
        return 0;
    if (bTester)
    {
        // Any stored key codes and kinds: evaluation stays inside the table.
        bool bResult = false;
        InputObjectsFuzzCheck(oTester.Evaluate(bResult));
        oCString sText;
        oTester.AppendDescription(sText);
        InputObjectsFuzzCheck(sText.Length() < 256);
    }
    else
    {
        oCTVector<uint8_t> vBack;
        InputObjectsFuzzCheck(SaveToBinaryBuffer(&oSection, vBack));
        oCInputApplicationSettingsSection oAgain;
        InputObjectsFuzzCheck(LoadFromBinaryBuffer(vBack, &oAgain));
        InputObjectsFuzzCheck(oAgain.m_bWinEnableHid == oSection.m_bWinEnableHid &&
                              oAgain.m_bSwitchEnableStyleJoyRight == oSection.m_bSwitchEnableStyleJoyRight);
    }
    return 0;
}
