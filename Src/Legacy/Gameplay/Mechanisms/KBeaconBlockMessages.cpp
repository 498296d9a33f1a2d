/*
 * Moves a beacon block's records between memory and a file. A write steps through the set with the
 * message's handle, one record at a time, while a read fills the block's data in a single call.
 * Both stop at the smaller of the message's count and the set's.
 */
#include "Legacy/Gameplay/Mechanisms/KBeaconBlockMessages.h"

#include "Legacy/Core/IKFile.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Beacon/CSBeaconSet.h"

#include <algorithm>
#include <climits>
#include <cstdint>

bool KAnswerBeaconBlockMessage(int a_iMessage, void* a_pParameter)
{
    // Only the low 16 bits select the message: 0x00021000 is answered like 0x1000.
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage != CKSrvBeacon::MessageWriteData && iMessage != CKSrvBeacon::MessageReadData)
        return false;
    auto* pMessage = static_cast<CSBeaconDataMessage*>(a_pParameter);
    const CSBeaconSet* pSet = pMessage ? pMessage->m_pSet : nullptr;
    if (!pSet || !pMessage->m_pFile || !pSet->m_pData || pSet->m_uBytesPerBeacon != sizeof(CSBeacon))
        return true;
    if (iMessage == CKSrvBeacon::MessageReadData)
    {
        // The block holds its own count of records; a larger count in the
        // message must not write past it.
        const std::uint64_t uBytes = std::uint64_t(std::min(pMessage->m_uCount, pSet->m_uCount)) * sizeof(CSBeacon);
        if (uBytes <= std::uint64_t(INT_MAX))
            pMessage->m_pFile->Read(pSet->m_pData, int(uBytes));
        return true;
    }
    std::uint32_t uLeft = std::min(pMessage->m_uCount, pSet->m_uCount);
    while (uLeft-- > 0)
    {
        std::uint8_t* pRecord = nullptr;
        pSet->Next(pMessage->m_oHandle, &pRecord);
        // The walk can end before the count does.
        if (!pRecord)
            break;
        pMessage->m_pFile->Write(pRecord, int(sizeof(CSBeacon)));
    }
    // The count is overwritten however many records went out, so it can't be reused afterwards.
    pMessage->m_uCount = 0xFFFFFFFFu;
    return true;
}
