/*
 * Tests a profile mask against the current platform profile and supplies profile labels, treating
 * indices from 16 up as having neither bit nor label.
 */
#include "Engine/Entities/oEntityPlatformProfile.h"

#include "Common/Files/oIPerformanceProfileValue.h"
#include "Engine/World/GameObjects/Periphery/oPlatformProfile.h"

namespace
{
constexpr std::uint32_t s_uMaskBits = 16;
} // namespace

bool IsEnabledForCurrentProfile(std::uint16_t a_u16Mask)
{
    const std::uint32_t uProfile = oGetCurrentPlatformProfile();
    // The range test must come first, since shifting a 32-bit value by 32 or more is undefined.
    // Mask 0x0005 enables profiles 0 and 2.
    return uProfile < s_uMaskBits && ((std::uint32_t(a_u16Mask) >> uProfile) & 1u) != 0;
}

void GetProfileLabel(oCString& a_rsOut, std::uint32_t a_uIndex)
{
    a_rsOut.Reset();
    a_rsOut.AppendCStr(a_uIndex < s_uMaskBits ? oGetPerformanceProfileLabel(a_uIndex) : " - ");
}
