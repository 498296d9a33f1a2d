#pragma once

#include "Kernel/Text/oCTString.h"

// A measured section that can name itself and give its average.
class oITimer
{
public:
    // Appends the timer's path ("Root>Render>Draw").
    virtual void AppendPath(oCString& a_rsOut) const = 0;
    virtual double GetAverageMicroseconds() const = 0;

protected:
    ~oITimer() = default;
};
