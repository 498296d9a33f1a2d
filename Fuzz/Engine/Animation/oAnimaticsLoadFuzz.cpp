// Fuzzes animatic sets, groups, external groups and probability records read
// from bytes by the binary or the text object loader. The first byte chooses
// the object (its low two bits: 0 set, 1 group, 2 external group, 3
// probability record) and the loader (bit 2: text). Whatever the load
// answered, the object keeps its invariants (one default and one current
// probability per alternate, every alternate naming its group, every group
// its set), picks an alternate in range, activates and deactivates, copies,
// and saves again.
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimaticsGroup.h"
#include "Engine/Animation/oCAnimaticsGroupProbabilities.h"
#include "Engine/Animation/oCAnimaticsSet.h"
#include "Engine/Animation/oCExternalAnimaticsGroup.h"
#include "Engine/Application/oCrashHandler.h"

#include <cstdint>
#include <cstdlib>

namespace
{
void CheckGroup(oCAnimaticsGroup& a_rGroup)
{
    const std::uint32_t n = a_rGroup.GetAlternateCount();
    if (a_rGroup.m_vfDefaultProbabilities.Count() != n || a_rGroup.m_vfProbabilities.Count() != n)
        std::abort();
    for (oCAlternateAnimatic* p : a_rGroup.m_vpAlternates)
        if (!p || p->m_pGroup != &a_rGroup)
            std::abort();
    for (int i = 0; i < 4; ++i)
    {
        const std::int32_t iPick = a_rGroup.Pick();
        if (n == 0 ? iPick != -1 : (iPick < 0 || std::uint32_t(iPick) >= n))
            std::abort();
    }
    oCString sLabel;
    a_rGroup.AppendLabel(sLabel);
    for (oCAlternateAnimatic* p : a_rGroup.m_vpAlternates)
    {
        p->AppendLabel(sLabel);
        p->AppendName(sLabel);
        if (p->_Ui_GetDefaultProbability() != a_rGroup.m_vfDefaultProbabilities[std::uint32_t(a_rGroup.IndexOfAlternate(p))])
            std::abort();
    }
    const oCAnimaticsGroup oCopy(a_rGroup);
    if (oCopy.GetAlternateCount() != n || oCopy.m_vfProbabilities.Count() != n)
        std::abort();
}

void CheckSet(oCAnimaticsSet& a_rSet)
{
    for (oCAnimaticsGroup* p : a_rSet.m_vpInternalGroups)
    {
        if (!p || p->m_pSet != &a_rSet)
            std::abort();
        CheckGroup(*p);
    }
    oCExternalAnimaticsGroup oExternal;
    oExternal.AddAlternate();
    oExternal.m_iExternalId = a_rSet.AddExternalGroup(&oExternal);
    if (oExternal.m_iExternalId != -2 || a_rSet.GroupAt(-2) != &oExternal)
        std::abort();
    a_rSet.SetContext(reinterpret_cast<oCGameScene*>(std::uintptr_t(16)), nullptr);
    a_rSet.Activate();
    std::uint32_t uCinematics = oExternal.GetAlternateCount();
    for (oCAnimaticsGroup* p : a_rSet.m_vpInternalGroups)
        uCinematics += p->GetAlternateCount();
    if (a_rSet.m_vpCinematics.Count() != uCinematics)
        std::abort();
    for (std::int32_t i = 0; i < std::int32_t(a_rSet.m_vpInternalGroups.Count()); ++i)
        if (a_rSet.IndexOfGroup(a_rSet.GroupAt(i)) != i)
            std::abort();
    a_rSet.Deactivate();
    a_rSet.ClearContext();
    a_rSet.RemoveExternalGroup(&oExternal);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
        return 0;
    const bool bText = (a_pData[0] & 4) != 0;
    oCTVector<uint8_t> vBytes;
    vBytes.InsertCopies(0, a_pData + 1, static_cast<uint32_t>(a_uSize - 1));
    oCString sText;
    sText.AppendRange(oSStringRef(reinterpret_cast<const char*>(a_pData + 1), uint32_t(a_uSize - 1), false, false), 0,
                      uint32_t(a_uSize - 1));
    auto Load = [&](oISerializable* a_pRoot) {
        return bText ? LoadFromText(sText, a_pRoot) : LoadFromBinaryBuffer(vBytes, a_pRoot);
    };
    oCTVector<uint8_t> vSaved;
    switch (a_pData[0] & 3)
    {
    case 0:
    {
        oCAnimaticsSet oSet;
        Load(&oSet);
        CheckSet(oSet);
        SaveToBinaryBuffer(&oSet, vSaved);
        oCAnimaticsSet oAgain;
        if (!LoadFromBinaryBuffer(vSaved, &oAgain) || oAgain.m_vpInternalGroups.Count() != oSet.m_vpInternalGroups.Count())
            std::abort();
        break;
    }
    case 1:
    case 2:
    {
        oCAnimaticsGroup oGroup;
        oCExternalAnimaticsGroup oExternal;
        oCAnimaticsGroup& r = (a_pData[0] & 3) == 1 ? oGroup : oExternal;
        Load(&r);
        CheckGroup(r);
        r.Activate();
        r.Deactivate();
        oCAnimaticsGroupProbabilities oRecord;
        oRecord.AttachToGroupWithDefaults(&r);
        if (!oRecord.ApplyToGroup())
            std::abort();
        SaveToBinaryBuffer(&r, vSaved);
        break;
    }
    default:
    {
        oCAnimaticsGroupProbabilities oRecord;
        Load(&oRecord);
        for (std::uint32_t i = 0; i < oRecord.m_vfValues.Count(); ++i)
            oRecord.GetNormalizedValue(i);
        oCAnimaticsGroup oGroup;
        oRecord.AttachToGroup(&oGroup);
        oRecord.ApplyToGroup();
        oRecord.DetachFromGroup();
        SaveToBinaryBuffer(&oRecord, vSaved);
        break;
    }
    }
    return 0;
}
