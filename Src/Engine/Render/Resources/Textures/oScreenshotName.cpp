#include "Engine/Render/Resources/Textures/oScreenshotName.h"

#include "Kernel/Text/oFormat.h"
#include "Kernel/Threads/oCCriticalSection.h"
#include "Kernel/Threads/oCScopedLock.h"

#include <cstdint>
#include <ctime>

namespace
{
oCCriticalSection& oScreenshotNameLock()
{
    static oCCriticalSection s_oLock;
    return s_oLock;
}

std::uint32_t s_uScreenshotCounter = 0;
} // namespace

oCString oMakeScreenshotFileName(const oCString& a_sRequested)
{
    if (!a_sRequested.IsEmpty())
        return a_sRequested;
    const std::int64_t iSeconds = static_cast<std::int64_t>(std::time(nullptr));
    oCString sName;
    oCScopedLock oLock(oScreenshotNameLock());
    ++s_uScreenshotCounter;
    oFormat(sName, "{0}-ScreenShot_{1}.png", iSeconds, s_uScreenshotCounter);
    return sName;
}

bool oWaitForScreenshotFileName()
{
    oCScopedLock oLock(oScreenshotNameLock());
    return true;
}
