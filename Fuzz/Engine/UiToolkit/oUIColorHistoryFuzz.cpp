// Fuzzes the colour picker's stored history: the input's lines are the
// texts of the entries "ColorPickerHistory.0" on (at most 33 lines, so one
// lies past the history) in an editor's value store. The picker built over
// them holds 32 finite colours; a pick is written back for every entry, and
// a second picker reads back exactly what the first holds.
#include "Engine/UiToolkit/oCColorPickWindow.h"
#include "Engine/UiToolkit/oCUiEditorControl.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace
{
void HistoryFuzzCheckAt(bool a_bCondition, int a_iLine)
{
    if (!a_bCondition)
    {
        std::fprintf(stderr, "oUIColorHistoryFuzz: check at line %d failed\n", a_iLine);
        std::abort();
    }
}
#define HistoryFuzzCheck(a_bCondition) HistoryFuzzCheckAt((a_bCondition), __LINE__)

struct oSHistoryFuzzStore : oIEditorControlBehaviour
{
    void ShowPopupMenu(oCUIMenu*) override {}
    void RequestRefresh(bool) override {}
    void NotifyUiChanged() override {}
    bool IsObjectShown(const void*) override { return false; }
    void SetValue(const char* a_pKey, const char* a_pText) override { m_mValues[a_pKey] = a_pText; }
    bool GetValue(const char* a_pKey, oCString& a_rsText) override
    {
        const auto it = m_mValues.find(a_pKey);
        if (it == m_mValues.end())
            return false;
        a_rsText.AssignCStr(it->second.c_str());
        return true;
    }
    std::map<std::string, std::string> m_mValues;
};

bool HistoryFuzzFinite(const oCColor& a_rColor)
{
    return std::isfinite(a_rColor.m_fR) && std::isfinite(a_rColor.m_fG) && std::isfinite(a_rColor.m_fB) &&
           std::isfinite(a_rColor.m_fA);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSHistoryFuzzStore oStore;
    size_t uStart = 0;
    for (uint32_t uLine = 0; uLine < 33 && uStart <= a_uSize; ++uLine)
    {
        size_t uEnd = uStart;
        while (uEnd < a_uSize && a_pData[uEnd] != '\n')
            ++uEnd;
        // A line's zero byte ends its text, as the store's strings do.
        const std::string sLine(reinterpret_cast<const char*>(a_pData + uStart), uEnd - uStart);
        oStore.m_mValues["ColorPickerHistory." + std::to_string(uLine)] = sLine.c_str();
        uStart = uEnd + 1;
    }
    oCUiEditorControl oControl;
    oControl.SetBehaviour(&oStore);
    oControl.MakeCurrent();
    {
        oCColorPickWindow oPicker;
        HistoryFuzzCheck(oPicker.m_voHistory.Count() == oCColorPickWindow::kuHistorySize);
        for (uint32_t i = 0; i < oPicker.m_voHistory.Count(); ++i)
            HistoryFuzzCheck(HistoryFuzzFinite(oPicker.m_voHistory[i]));
        oPicker.AddToHistory(oPicker.m_voHistory[a_uSize % oCColorPickWindow::kuHistorySize]);
        HistoryFuzzCheck(oPicker.m_voHistory.Count() == oCColorPickWindow::kuHistorySize);
        for (uint32_t i = 0; i < oCColorPickWindow::kuHistorySize; ++i)
            HistoryFuzzCheck(oStore.m_mValues.count("ColorPickerHistory." + std::to_string(i)) == 1);
        oCColorPickWindow oSecond;
        for (uint32_t i = 0; i < oCColorPickWindow::kuHistorySize; ++i)
        {
            const oCColor& rA = oPicker.m_voHistory[i];
            const oCColor& rB = oSecond.m_voHistory[i];
            // Written with six significant digits: read back within that.
            const auto Near = [](float a_fA, float a_fB) {
                return std::fabs(a_fA - a_fB) <= 1e-5f * std::fmax(1.0f, std::fabs(a_fA)) ||
                       (std::fabs(a_fA) > 3.0e38f);
            };
            HistoryFuzzCheck(Near(rA.m_fR, rB.m_fR) && Near(rA.m_fG, rB.m_fG) && Near(rA.m_fB, rB.m_fB) &&
                             Near(rA.m_fA, rB.m_fA));
        }
    }
    return 0;
}

#undef HistoryFuzzCheck
