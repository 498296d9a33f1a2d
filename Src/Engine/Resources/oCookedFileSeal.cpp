/*
 * Appends a trailer to cooked object files and checks it against the bytes before it. Saving
 * serializes to memory, seals the buffer and only then replaces the file, so a failure in the
 * first two steps leaves the old file alone. The writer's field order and the checker's offsets
 * (0, 4, 8, 16) must change together.
 */
#include "Engine/Resources/oCookedFileSeal.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Hash/oHash.h"

#include <limits>

namespace
{
std::uint64_t oSealWord(const std::uint8_t* a_pBytes, std::uint32_t a_uWidth)
{
    std::uint64_t u = 0;
    // Builds the value from the lowest byte up, whatever the machine's byte order: 4B 43 4B 53
    // gives 0x534B434B.
    for (std::uint32_t i = 0; i < a_uWidth; ++i)
        u |= std::uint64_t(a_pBytes[i]) << (8 * i);
    return u;
}
} // namespace

oECookedFileState oCheckCookedBytes(const std::uint8_t* a_pBytes, std::size_t a_uSize, const char** a_ppReason)
{
    const char* pReason = nullptr;
    oECookedFileState eState = oECookedFileState::Whole;
    // The size test must come first: below 20 bytes the seal's offset would lie before the buffer.
    if (!a_pBytes || a_uSize < oCookedSealSize ||
        oSealWord(a_pBytes + a_uSize - oCookedSealSize, 4) != oCookedSealMagic)
        eState = oECookedFileState::Unsealed;
    else
    {
        const std::uint8_t* pSeal = a_pBytes + a_uSize - oCookedSealSize;
        const std::uint64_t uPayload = a_uSize - oCookedSealSize;
        // The first mismatch decides the reason. A 120-byte file, for example, must have 100
        // stored as its size before its checksum is computed.
        if (oSealWord(pSeal + 4, 4) != oCookedSealVersion)
            pReason = "a seal of another version";
        else if (oSealWord(pSeal + 8, 8) != uPayload)
            pReason = "its size is not the sealed size";
        else if (uint32_t(oSealWord(pSeal + 16, 4)) != oCrc32Long(a_pBytes, uPayload))
            pReason = "its checksum does not match";
        if (pReason)
            eState = oECookedFileState::Damaged;
    }
    if (a_ppReason)
        *a_ppReason = pReason;
    return eState;
}

bool oAppendCookedSeal(oCTVector<std::uint8_t>& a_rvBytes)
{
    const std::uint32_t uPayload = a_rvBytes.Count();
    // Subtracting on the limit's side keeps the comparison itself from overflowing. Bytes ending
    // in a damaged seal are refused too, since only Unsealed passes.
    if (uPayload > std::numeric_limits<std::uint32_t>::max() - oCookedSealSize ||
        oCheckCookedBytes(a_rvBytes.Data(), uPayload, nullptr) != oECookedFileState::Unsealed)
        return false;
    const std::uint32_t uCrc = oCrc32Long(a_rvBytes.Data(), uPayload);
    const auto Put = [&a_rvBytes](std::uint64_t a_uValue, std::uint32_t a_uWidth) {
        for (std::uint32_t i = 0; i < a_uWidth; ++i)
            a_rvBytes.Add(std::uint8_t(a_uValue >> (8 * i)));
    };
    Put(oCookedSealMagic, 4);
    Put(oCookedSealVersion, 4);
    Put(uPayload, 8);
    Put(uCrc, 4);
    return true;
}

bool oSaveCookedObjectFile(oISerializable* a_pRoot, const oCString& a_rsPath)
{
    oCTVector<std::uint8_t> vBytes;
    return SaveToBinaryBuffer(a_pRoot, vBytes) && oAppendCookedSeal(vBytes) &&
           oReplaceFileBytes(a_rsPath.GetText(), vBytes.Data(), vBytes.Count());
}
