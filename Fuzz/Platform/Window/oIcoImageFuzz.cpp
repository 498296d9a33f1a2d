// Decodes arbitrary bytes as an icon file: directory entries, bitmap images
// of every depth with their masks, and PNG images. Every decoded image must
// hold exactly width x height RGBA pixels within the size limit.
#include "Platform/Window/oPlatformIcon.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    oSIconImage oImage;
    if (oDecodeIcoImage(a_pData, a_uSize, oImage))
    {
        if (oImage.m_uWidth == 0 || oImage.m_uHeight == 0 || oImage.m_uWidth > 1024 || oImage.m_uHeight > 1024 ||
            oImage.m_vRgba.size() != size_t(oImage.m_uWidth) * oImage.m_uHeight * 4u)
            std::abort();
    }
    else if (!oImage.m_vRgba.empty() || oImage.m_uWidth != 0)
        std::abort();
    return 0;
}
