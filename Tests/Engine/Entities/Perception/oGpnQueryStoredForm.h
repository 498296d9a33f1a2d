#pragma once

// Older stored forms of the perception query settings, made by editing what
// the current text saver writes: class versions changed, blocks of objects
// taken out, put in or rewritten (values pickers and node-component
// locators copied from the same file, so their class indices hold).

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/oLocatorStoredForm.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace oGpnQueryStoredForm
{
inline std::vector<std::string> Lines(const std::string& a_s)
{
    std::vector<std::string> v;
    std::istringstream oIn(a_s);
    for (std::string s; std::getline(oIn, s);)
        v.push_back(s);
    return v;
}

inline std::string Join(const std::vector<std::string>& a_v)
{
    std::string s;
    for (const std::string& r : a_v)
        s += r + "\n";
    return s;
}

// The class's stored version made 1.<minor>.
inline std::string SetVersion(std::string a_s, const std::string& a_sClass, std::uint32_t a_uMinor)
{
    const std::size_t uAt = a_s.find("=" + a_sClass + "[");
    EXPECT_NE(uAt, std::string::npos) << a_sClass;
    if (uAt == std::string::npos)
        return a_s;
    const std::size_t uOpen = a_s.find("](1.", uAt) + 4;
    const std::size_t uClose = a_s.find(')', uOpen);
    return a_s.replace(uOpen, uClose - uOpen, std::to_string(a_uMinor));
}

// The position of the a_uNth "(null)=C<i>" block of the class at or after
// a_uFrom.
inline std::size_t FindBlock(const std::string& a_s, const std::string& a_sClass, std::size_t a_uFrom = 0,
                             std::uint32_t a_uNth = 0)
{
    const std::string sHead = "(null)=C" + oLocatorStoredForm::ClassIndex(a_s, a_sClass) + "\n{\n";
    std::size_t u = a_s.find(sHead, a_uFrom);
    while (u != std::string::npos && a_uNth-- > 0)
        u = a_s.find(sHead, oLocatorStoredForm::ObjectEnd(a_s, u));
    EXPECT_NE(u, std::string::npos) << a_sClass;
    return u;
}

inline std::string BlockAt(const std::string& a_s, std::size_t a_uAt)
{
    return a_s.substr(a_uAt, oLocatorStoredForm::ObjectEnd(a_s, a_uAt) - a_uAt);
}

inline std::string EraseBlock(const std::string& a_s, std::size_t a_uAt)
{
    return a_s.substr(0, a_uAt) + a_s.substr(oLocatorStoredForm::ObjectEnd(a_s, a_uAt));
}

// A value picker naming a component's output (empty name: none) with a
// default of the tag (0 Float, 2 Bool), written in a_s's classes.
inline std::string Picker(const std::string& a_s, const std::string& a_sCpnt, int a_iOutput, int a_iTag,
                          float a_fValue, bool a_bValue)
{
    std::vector<std::string> v = Lines(BlockAt(a_s, FindBlock(a_s, "oCEntityCpntValuePicker")));
    v[2] = "s|(null)=" + a_sCpnt;
    v[3] = "i|(null)=" + std::to_string(a_iOutput);
    v[6] = "u|(null)=" + std::to_string(a_iTag);
    std::ostringstream oFloat;
    oFloat << a_fValue;
    v[7] = "f|(null)=" + oFloat.str();
    v[9] = std::string("b|(null)=") + (a_bValue ? "1" : "0");
    return Join(v);
}

// A node-component locator whose component picker selects a_sCpnt and
// whose name is a_sName.
inline std::string NodeLocator(const std::string& a_s, const std::string& a_sCpnt, const std::string& a_sName)
{
    std::vector<std::string> v = Lines(BlockAt(a_s, FindBlock(a_s, "oCEntity3dNodeCpntLocatorSettings")));
    v[4] = "s|(null)=" + a_sCpnt;
    v[5] = "s|(null)=" + a_sCpnt;
    v[7] = "s|(null)=" + a_sName;
    return Join(v);
}

// A component picker selecting a_sCpnt.
inline std::string CpntPicker(const std::string& a_sClassIndex, const std::string& a_sCpnt)
{
    return "(null)=C" + a_sClassIndex + "\n{\ns|(null)=" + a_sCpnt + "\ns|(null)=" + a_sCpnt + "\n}\n";
}

// The root object's field lines (between "Object=C<i>\n{\n" and the last "}").
inline std::size_t RootStart(const std::string& a_s)
{
    const std::size_t u = a_s.find("\nObject=C");
    return a_s.find("{\n", u) + 2;
}
inline std::string RootBody(const std::string& a_s)
{
    const std::size_t uStart = RootStart(a_s);
    return a_s.substr(uStart, a_s.rfind("}\n") - uStart);
}
inline std::string WithRootBody(const std::string& a_s, const std::string& a_sBody)
{
    return a_s.substr(0, RootStart(a_s)) + a_sBody + "}\n";
}
} // namespace oGpnQueryStoredForm
