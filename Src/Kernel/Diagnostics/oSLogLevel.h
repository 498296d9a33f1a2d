#pragma once

#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

// The engine's log levels with their names and eight-character labels.
struct oSLogLevel
{
    enum EType : uint32_t
    {
        Trace = 0,
        Debug = 1,
        Info = 2,
        Warn = 3,
        Error = 4,
        Fatal = 5,
        Count = 6 // also "no level"
    };

    // "Trace", "Debug", "Info", "Warn", "Error", "Fatal"; empty out of range.
    static oSStringRef GetName(EType a_eLevel);
    // "TRACE   ", "DEBUG   ", "INFO    ", "WARN *  ", "ERROR **", "FATAL *!";
    // empty out of range.
    static oSStringRef GetLabel(EType a_eLevel);
    // The level whose name equals a_Name exactly (case-sensitive); Count when
    // none does.
    static EType FromName(const oSStringRef& a_Name);
};
