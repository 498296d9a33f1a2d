#pragma once

// Stored forms of the perception settings at each class version, made from
// what the current savers write (text files, the older layouts cut from
// them), for the reading tests and the fuzz seeds.

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCGpnFilter.h"
#include "Engine/Entities/oLocatorStoredForm.h"

#include <algorithm>
#include <string>
#include <vector>

namespace oGpnStoredForm
{
// a_s without the first a_sCut (which must be there).
inline std::string Cut(const std::string& a_s, const std::string& a_sCut)
{
    return oReplaceFirst(a_s, a_sCut, "");
}

// A filter of GPN Id 2, codes [1] and [0] and one excluded flag "Enemy".
inline void MakeFilter(oCGpnFilter& a_rFilter)
{
    a_rFilter.m_iGpnId = 2;
    a_rFilter.m_vAnyConditions.Add(1);
    a_rFilter.m_vAllConditions.Add(0);
    oCGpnFilterCustomFlag oFlag;
    oFlag.m_oFlag = oCHashId("Enemy");
    oFlag.m_bInclude = false;
    a_rFilter.m_vCustomFlags.Add(oFlag);
}

// The filter at minor version 0 or 1.
inline std::string FilterText(std::uint32_t a_uMinor)
{
    oCGpnFilter oFilter;
    MakeFilter(oFilter);
    std::string s = oSaveText(&oFilter);
    if (a_uMinor == 0)
    {
        s = oReplaceFirst(s, "oCGpnFilter[278174730](1.1)", "oCGpnFilter[278174730](1.0)");
        s = Cut(s, "u|Vector.Length=1\nVector[0]=C2\n{\ns|(null)=Enemy\nb|(null)=0\n}\n");
    }
    return s;
}

// The bytes of a_rOld (which must be there; the first occurrence, or the
// last with a_bLast) replaced.
inline std::vector<uint8_t> ReplaceBytes(std::vector<uint8_t> a_v, const std::vector<uint8_t>& a_rOld,
                                         const std::vector<uint8_t>& a_rNew, bool a_bLast = false)
{
    const auto it = a_bLast ? std::find_end(a_v.begin(), a_v.end(), a_rOld.begin(), a_rOld.end())
                            : std::search(a_v.begin(), a_v.end(), a_rOld.begin(), a_rOld.end());
    EXPECT_NE(it, a_v.end());
    if (it == a_v.end())
        return a_v;
    const std::size_t uAt = std::size_t(it - a_v.begin());
    a_v.erase(a_v.begin() + std::ptrdiff_t(uAt), a_v.begin() + std::ptrdiff_t(uAt + a_rOld.size()));
    a_v.insert(a_v.begin() + std::ptrdiff_t(uAt), a_rNew.begin(), a_rNew.end());
    return a_v;
}

// The filter without named flags in binary at minor 1, or at minor 0: the
// class-table entry says 1.0 and the object ends before the named flags'
// count (the last word before the root's end marker).
inline std::vector<uint8_t> FilterBinary(std::uint32_t a_uMinor)
{
    oCGpnFilter oFilter;
    MakeFilter(oFilter);
    oFilter.m_vCustomFlags.Clear();
    std::vector<uint8_t> v = oSaveBinary(&oFilter);
    if (a_uMinor == 1)
        return v;
    oCBinaryFileBuilder oEntry, oOld;
    oEntry.String("oCGpnFilter").Word(oCGpnFilter::ClassId).Word(1).Word(1);
    oOld.String("oCGpnFilter").Word(oCGpnFilter::ClassId).Word(1).Word(0);
    v = ReplaceBytes(v, oEntry.Bytes(), oOld.Bytes());
    oCBinaryFileBuilder oTail, oEnd;
    oTail.Word(0).End();
    oEnd.End();
    return ReplaceBytes(v, oTail.Bytes(), oEnd.Bytes(), true);
}

// GPN settings of Id 4, static, one bit picker; at minor 2 and 3 also two
// named flags "Alpha" and "Beta".
inline void MakeSettings(oCEntityCpntGpnSettings& a_rSettings, bool a_bNamed)
{
    a_rSettings.m_iGpnId = 4;
    a_rSettings.m_bStatic = true;
    a_rSettings.m_vCustomFlags.Add(oCEntityCpntValuePicker());
    if (!a_bNamed)
        return;
    for (const char* p : {"Alpha", "Beta"})
    {
        auto* pFlag = oMetaNew<oCEntityGpnCustomFlagSettings>();
        pFlag->m_oFlag = oCHashId(oSStringRef(p));
        a_rSettings.AddNamedCustomFlag(pFlag);
    }
}

// The settings at minor version 0 to 3: before 3 an old node-component
// locator stands in the locator's place, before 2 the static flag and the
// named flags are missing, in 0 the bit pickers too.
inline std::string SettingsText(std::uint32_t a_uMinor)
{
    oCEntityCpntGpnSettings oSettings;
    MakeSettings(oSettings, a_uMinor >= 2);
    std::string s = oSaveText(&oSettings);
    if (a_uMinor >= 3)
        return s;
    s = oReplaceFirst(s, "oCEntityCpntGpnSettings[261823389](1.3)",
                      "oCEntityCpntGpnSettings[261823389](1." + std::to_string(a_uMinor) + ")");
    s = oLocatorStoredForm::WithNodeLocator(s);
    if (a_uMinor >= 2)
        return s;
    // The static flag follows the node-component locator, whose offset
    // matrix ends in 1; the named flags' empty vector is the last vector.
    s = oReplaceFirst(s, "f|value[]=1\n}\nb|(null)=1\n", "f|value[]=1\n}\n");
    const std::size_t uNamed = s.rfind("u|Vector.Length=0\n");
    EXPECT_NE(uNamed, std::string::npos);
    if (uNamed != std::string::npos)
        s.erase(uNamed, std::string("u|Vector.Length=0\n").size());
    if (a_uMinor == 1)
        return s;
    const std::size_t uBits = s.rfind("u|Vector.Length=1\n");
    EXPECT_NE(uBits, std::string::npos);
    if (uBits != std::string::npos)
        s = s.substr(0, uBits) + "}\n";
    return s;
}

// The settings in binary at minor 3, or at minor 2: the class-table entry
// says 1.2 and the old node-component locator stands in the locator's place.
inline std::vector<uint8_t> SettingsBinary(std::uint32_t a_uMinor)
{
    oCEntityCpntGpnSettings oSettings;
    MakeSettings(oSettings, true);
    std::vector<uint8_t> v = oSaveBinary(&oSettings);
    if (a_uMinor >= 3)
        return v;
    oCBinaryFileBuilder oEntry, oOld;
    oEntry.String("oCEntityCpntGpnSettings").Word(oCEntityCpntGpnSettings::ClassId).Word(1).Word(3);
    oOld.String("oCEntityCpntGpnSettings").Word(oCEntityCpntGpnSettings::ClassId).Word(1).Word(2);
    return oLocatorStoredForm::WithNodeLocator(ReplaceBytes(v, oEntry.Bytes(), oOld.Bytes()));
}
} // namespace oGpnStoredForm
