// Fuzzes the position-network finder test through both object-file
// loaders: bit 0x80 of the first byte picks the binary loader, else the text
// one (its other bits are free); the rest is the file. A test that loads
// spawns its nodes (never more than its bound), runs the query of each type
// and of its stored type once, drawn, stops (which must free every node and
// find) and is written again in both forms.
#include "../../Common/Files/oObjectBytesFuzz.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Editor/oCGpnTestGo.h"
#include "Engine/World/GameObjects/oIGameObject.h"

#include <cstdint>

namespace
{
// Takes every drawing and reads its points.
class oCFinderFuzzDrawer : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor&, float) override
    {
        Touch(a_v3From);
        Touch(a_v3To);
    }
    void DrawLineStrip(const oCVec3* a_pv3Points, uint32_t a_uCount, const oCColor&, float) override
    {
        for (uint32_t u = 0; u < a_uCount; ++u)
            Touch(a_pv3Points[u]);
    }
    void DrawSphere(const oCVec3& a_v3Centre, float, const oCColor&) override { Touch(a_v3Centre); }
    void DrawCircleAbout(const oCVec3& a_v3Centre, float, const oCVec3&, const oCColor&) override
    {
        Touch(a_v3Centre);
    }

private:
    void Touch(const oCVec3& a_v3) { m_fSum += a_v3.m_fX + a_v3.m_fY + a_v3.m_fZ; }
    float m_fSum = 0.0f;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    oSetMainThreadId(oGetCurrentThreadId());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    oCGpnTestGo oTest;
    if (!oFuzzLoadObject(bBinary, a_pData + 1, a_uSize - 1, oTest))
        return 0;
    oTest.GameStart();
    if (oTest.GetSpawnedNodes().Count() > oCGpnTestGo::MaxGpnCount)
        __builtin_trap();
    oSTime oFrame;
    oFrame.m_fDelta = 1.0f / 60.0f;
    oCFinderFuzzDrawer oDrawer;
    for (const std::int32_t iType : {0, 1, 2, 3, oTest.m_iGpnTestId})
    {
        oTest.m_iGpnTestId = iType;
        oTest.GameUpdate(oFrame);
        oTest.DebugDraw(oDrawer, oSDebugDrawContext());
    }
    oTest.GameStop();
    if (!oTest.GetSpawnedNodes().IsEmpty() || !oTest.GetFoundNodes().IsEmpty())
        __builtin_trap();
    oFuzzSaveBothForms(oTest);
    return 0;
}
