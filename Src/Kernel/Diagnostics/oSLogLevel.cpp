/*
 * Maps log levels to names and padded labels through two tables, and names back to levels by a
 * linear search.
 */
#include "Kernel/Diagnostics/oSLogLevel.h"

#include <cstring>

namespace
{
// Both tables are indexed by the level's value, so their order must follow EType.
constexpr oSStringRef g_aNames[oSLogLevel::Count] = {"Trace", "Debug", "Info", "Warn", "Error", "Fatal"};
constexpr oSStringRef g_aLabels[oSLogLevel::Count] = {"TRACE   ", "DEBUG   ", "INFO    ",
                                                      "WARN *  ", "ERROR **", "FATAL *!"};
} // namespace

oSStringRef oSLogLevel::GetName(EType a_eLevel)
{
    return a_eLevel < Count ? g_aNames[a_eLevel] : oSStringRef();
}

oSStringRef oSLogLevel::GetLabel(EType a_eLevel)
{
    return a_eLevel < Count ? g_aLabels[a_eLevel] : oSStringRef();
}

oSLogLevel::EType oSLogLevel::FromName(const oSStringRef& a_Name)
{
    // Comparing lengths first keeps memcmp within both texts and stops "Warning" from matching
    // "Warn".
    for (uint32_t u = 0; u < Count; ++u)
        if (g_aNames[u].Length() == a_Name.Length() &&
            std::memcmp(g_aNames[u].GetText(), a_Name.GetText(), a_Name.Length()) == 0)
            return static_cast<EType>(u);
    return Count;
}
