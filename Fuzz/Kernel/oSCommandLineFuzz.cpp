// Fuzzes the command-line queries with argument vectors made from the bytes:
// the input is cut at each zero byte; the first piece is the switch, the
// others are the arguments (every one is kept). Each query
// is checked against a plain reading of its rule over std::string.
#include "Kernel/Process/oSCommandLine.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
void oFuzzCheck(bool a_bHolds)
{
    if (!a_bHolds)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    std::vector<std::string> vPieces(1);
    for (size_t i = 0; i < a_uSize; ++i)
    {
        if (a_pData[i] == 0)
            vPieces.emplace_back();
        else
            vPieces.back().push_back(char(a_pData[i]));
    }
    const std::string& rSwitch = vPieces[0];
    std::vector<const char*> vArgs;
    for (size_t i = 1; i < vPieces.size(); ++i)
        vArgs.push_back(vPieces[i].c_str());

    oSCommandLine oLine;
    oLine.Set(int(vArgs.size()), vArgs.data());
    const size_t uKept = vArgs.size();
    oFuzzCheck(oLine.GetArgCount() == uKept);

    bool bHas = false;
    const char* pValue = nullptr;
    int iBool = -1;
    std::vector<std::string> vValues;
    for (size_t i = 0; i < uKept; ++i)
    {
        const std::string& rArg = vPieces[i + 1];
        if (rArg.compare(0, rSwitch.size(), rSwitch) != 0)
            continue;
        const std::string sRest = rArg.substr(rSwitch.size());
        if (!pValue)
            pValue = vArgs[i] + rSwitch.size();
        vValues.push_back(sRest);
        if ((!rSwitch.empty() && rSwitch.back() == '=') || sRest.empty() || sRest[0] == '=')
            bHas = true;
        if (iBool < 0 && sRest.empty())
            iBool = 1;
        else if (iBool < 0 && sRest[0] == '=')
            iBool = (sRest.size() > 1 && (sRest[1] == 'n' || sRest[1] == 'N')) ? 0 : 1;
    }
    oFuzzCheck(oLine.HasArg(rSwitch.c_str()) == bHas);
    oFuzzCheck(oLine.GetValue(rSwitch.c_str()) == pValue);
    oFuzzCheck(oLine.GetBool(rSwitch.c_str()) == (iBool == 1));
    oCTVector<oCString> vGot;
    oLine.GetValues(rSwitch.c_str(), vGot);
    oFuzzCheck(vGot.Count() == vValues.size());
    for (uint32_t i = 0; i < vGot.Count(); ++i)
        oFuzzCheck(vValues[i] == vGot[i].GetText());
    for (uint32_t i = 0; i <= uKept; ++i)
        oFuzzCheck(oLine.GetArg(i) != nullptr && (i == uKept || oLine.GetArg(i) == vArgs[i]));
    return 0;
}
