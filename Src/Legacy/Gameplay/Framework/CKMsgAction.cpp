/*
 * Maps a state and a message to a list of coded responses and hands these to a callback. Loading a
 * level record fills flat arrays: entry counts by state, the entries, their responses, and one
 * shared block of parameters. No start offsets are stored, so lookups add up the counts that come
 * before. A life guard on the table lets a callback empty or destroy it while Answer is still
 * running.
 */
#include "Legacy/Gameplay/Framework/CKMsgAction.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cstring>
#include <new>

namespace
{
const CKTClassRegistration<CKMsgAction> s_oMsgActionRegistration(12, 24);
const CKTClassRegistration<CKOneMsgResponse> s_oOneMsgResponseRegistration(12, 25);

void MsgActionRegister(IKBaseClass* a_pObject, int a_iKind)
{
    // Registration is skipped for these kinds. The test relies on the enumerators between
    // KSaveCheckpoint and KSaveOptions staying contiguous.
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return;
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(a_pObject, a_pObject);
}

template<class T>
void MsgActionReset(std::vector<T>& a_rArray, std::size_t a_uCapacity)
{
    // Swapping with a fresh vector also gives back the old storage, which clear() would keep.
    std::vector<T> vEmpty;
    vEmpty.reserve(a_uCapacity);
    a_rArray.swap(vEmpty);
}

bool MsgActionReadU8(IKFile* a_pFile, std::uint8_t& a_ru)
{
    return a_pFile->ReadValues(&a_ru, 1, 1) == 1;
}
bool MsgActionReadU32(IKFile* a_pFile, std::uint32_t& a_ru)
{
    return a_pFile->ReadValues(&a_ru, 4, 1) == 4;
}

// Parameter types.
constexpr std::uint32_t MsgParamReference = 3;
constexpr std::uint32_t MsgParamMarker = 4;
} // namespace

float CKMsgAction::SResponse::Float(int a_i) const
{
    // The word holds the float's bit pattern, so it is copied and not converted: 0x3F800000
    // becomes 1.0.
    const std::uint32_t uBits = std::uint32_t(Word(a_i));
    float f = 0.0f;
    std::memcpy(&f, &uBits, 4);
    return f;
}

CKMsgAction::CKMsgAction()
{
    // Empty calls delete[] on both parameter pointers, so they must already be null when this body
    // runs.
    Empty();
}

CKMsgAction::~CKMsgAction()
{
    delete[] m_pParameters;
    delete[] m_pParameterKinds;
}

void CKMsgAction::Empty()
{
    // Invalidated before anything is freed, so that an Answer still on the call stack finds its
    // guard dead and leaves the old arrays alone.
    m_oTable.Invalidate();
    delete[] m_pParameters;
    delete[] m_pParameterKinds;
    m_pParameters = nullptr;
    m_pParameterKinds = nullptr;
    MsgActionReset(m_EntryCounts, 1);
    MsgActionReset(m_Entries, 4);
    MsgActionReset(m_Responses, 4);
}

void CKMsgAction::Clear()
{
    Empty();
}

int CKMsgAction::DeclareSave(int a_iKind)
{
    MsgActionRegister(this, a_iKind);
    return 1;
}

int CKMsgAction::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_pFile;
    (void)a_iKind;
    return 1;
}

int CKMsgAction::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    Empty();
    if (LoadRecord(a_pFile))
        return 1;
    // A failed read can leave counts, entries or parameter blocks behind without their responses.
    // Emptying again means that a caller sees either a complete table or none.
    Empty();
    return 0;
}

// Each section's length comes from the sum of the counts in the section before: state counts of 1
// and 2 mean 3 entries of 5 bytes, so 15 bytes must follow. KRecordHolds is asked before each
// allocation, so that a count the record cannot back ends the load early.
bool CKMsgAction::LoadRecord(IKFile* a_pFile)
{
    std::uint32_t uStates = 0;
    if (!KRecordHolds(a_pFile, 4) || !MsgActionReadU32(a_pFile, uStates))
        return false;
    if (uStates == 0)
        return true;
    if (!KRecordHolds(a_pFile, uStates))
        return false;
    std::vector<std::uint8_t> vCounts(uStates);
    if (a_pFile->ReadValues(vCounts.data(), 1, int(uStates)) != int(uStates))
        return false;
    std::uint64_t uEntries = 0;
    for (std::uint8_t u : vCounts)
        uEntries += u;
    // Stored even when the total is zero, so the states themselves remain known and simply have no
    // entries.
    m_EntryCounts.swap(vCounts);
    if (uEntries == 0)
        return true;
    if (!KRecordHolds(a_pFile, std::int64_t(uEntries) * 5))
        return false;
    std::vector<SEntry> vEntries(uEntries);
    std::uint64_t uResponses = 0;
    for (SEntry& rEntry : vEntries)
    {
        if (!MsgActionReadU32(a_pFile, rEntry.m_uMessage) || !MsgActionReadU8(a_pFile, rEntry.m_uResponseCount))
            return false;
        uResponses += rEntry.m_uResponseCount;
    }
    m_Entries.swap(vEntries);
    if (uResponses == 0)
        return true;
    if (!KRecordHolds(a_pFile, std::int64_t(uResponses) * 2))
        return false;
    std::vector<SResponse> vResponses(uResponses);
    std::uint64_t uParameters = 0;
    for (SResponse& rResponse : vResponses)
    {
        if (!MsgActionReadU8(a_pFile, rResponse.m_uCode) || !MsgActionReadU8(a_pFile, rResponse.m_uParameterCount))
            return false;
        uParameters += rResponse.m_uParameterCount;
    }
    if (uParameters == 0)
    {
        m_Responses.swap(vResponses);
        return true;
    }
    // A parameter takes 8 bytes in the record: a 4-byte type and a 4-byte value or reference.
    if (!KRecordHolds(a_pFile, std::int64_t(uParameters) * 8))
        return false;
    std::uintptr_t* pBlock = new (std::nothrow) std::uintptr_t[uParameters]();
    if (!pBlock)
        return false;
    // The member takes ownership at once, so every later failure return leaves the block for Empty
    // to free.
    m_pParameters = pBlock;
    std::uint8_t* pKinds = new (std::nothrow) std::uint8_t[uParameters]();
    if (!pKinds)
        return false;
    m_pParameterKinds = pKinds;
    const CKSrvMarker* pMarkers = KFindInPages<const CKSrvMarker>(&CKYellowPages::GetMarkerService);
    std::uintptr_t* pWord = pBlock;
    for (SResponse& rResponse : vResponses)
    {
        // Responses point into the shared blocks and own nothing. Parameter counts of 2, 0 and 3
        // start at words 0, 2 and 2.
        rResponse.m_pParameters = pWord;
        rResponse.m_pKinds = pKinds + (pWord - pBlock);
        for (std::uint8_t i = 0; i < rResponse.m_uParameterCount; ++i)
        {
            std::uint32_t uType = 0;
            if (!MsgActionReadU32(a_pFile, uType))
                return false;
            if (uType == MsgParamReference)
            {
                IKBaseClass* pObject = nullptr;
                if (a_pFile->ReadInt(&pObject) != 4)
                    return false;
                // Words are pointer-sized so that an object or marker address fits where plain
                // values go; the parallel kind byte tells a reader which it is.
                pKinds[pWord - pBlock] = ParamObject;
                *pWord++ = reinterpret_cast<std::uintptr_t>(pObject);
                continue;
            }
            std::uint32_t uValue = 0;
            if (!MsgActionReadU32(a_pFile, uValue))
                return false;
            // Types 0 to 2 keep their raw 32 bits, and their kind stays at the 0 the block was
            // created with.
            if (uType < MsgParamReference)
                *pWord++ = uValue;
            else if (uType == MsgParamMarker)
            {
                const int iMarker = std::int32_t(uValue);
                // The index is signed: 0xFFFFFFFF is -1 and gives a null marker, as does an absent
                // marker service.
                const CSMarker* pMarker = iMarker >= 0 && pMarkers ? pMarkers->GetMarker(iMarker) : nullptr;
                pKinds[pWord - pBlock] = ParamMarker;
                *pWord++ = reinterpret_cast<std::uintptr_t>(pMarker);
            }
        }
    }
    // Published last, once every parameter has been read. The swap leaves the responses' pointers
    // valid because they refer to the separate blocks, not to the vector.
    m_Responses.swap(vResponses);
    return true;
}

std::uint32_t CKMsgAction::GetFirstEntry(int a_iState) const
{
    // With counts of 2, 0 and 3, state 2 starts at entry 2. A state past the end gives the total,
    // 5, which GetResponse needs when it asks for the state after the last.
    std::uint32_t uFirst = 0;
    for (int i = 0; i < a_iState && i < GetStateCount(); ++i)
        uFirst += m_EntryCounts[std::size_t(i)];
    return uFirst;
}

std::uint32_t CKMsgAction::GetFirstResponse(int a_iState) const
{
    const std::uint32_t uEnd = GetFirstEntry(a_iState);
    std::uint32_t uFirst = 0;
    for (std::uint32_t i = 0; i < uEnd && i < m_Entries.size(); ++i)
        uFirst += m_Entries[i].m_uResponseCount;
    return uFirst;
}

const CKMsgAction::SEntry* CKMsgAction::GetEntry(int a_iState, int a_iEntry) const
{
    if (a_iState < 0 || a_iState >= GetStateCount() || a_iEntry < 0 || a_iEntry >= m_EntryCounts[std::size_t(a_iState)])
        return nullptr;
    const std::size_t uIndex = GetFirstEntry(a_iState) + std::size_t(a_iEntry);
    return uIndex < m_Entries.size() ? &m_Entries[uIndex] : nullptr;
}

const CKMsgAction::SResponse* CKMsgAction::GetResponse(int a_iState, int a_iResponse) const
{
    if (a_iState < 0 || a_iState >= GetStateCount() || a_iResponse < 0)
        return nullptr;
    // The index runs through the whole state, not through one entry: with entries of 2 and 1
    // responses, index 2 is the second entry's only response. The next state's first response
    // marks the end.
    const std::uint32_t uEnd = GetFirstResponse(a_iState + 1);
    const std::size_t uIndex = GetFirstResponse(a_iState) + std::size_t(a_iResponse);
    return uIndex < uEnd && uIndex < m_Responses.size() ? &m_Responses[uIndex] : nullptr;
}

// Returns whether an entry for the message exists, even one without responses. Several entries
// with the same message are all answered, in stored order.
bool CKMsgAction::Answer(int a_iState, std::uint16_t a_uMessage, KFnRespond a_pfnRespond, void* a_pOwner) const
{
    if (a_iState < 0 || a_iState >= GetStateCount() || !a_pfnRespond)
        return false;
    std::size_t uEntry = GetFirstEntry(a_iState);
    std::size_t uResponse = GetFirstResponse(a_iState);
    bool bMatched = false;
    // Taken before the first callback, since any callback may reload or destroy this table.
    const oCLifeGuard oTable(m_oTable);
    for (std::uint8_t e = 0; e < m_EntryCounts[std::size_t(a_iState)] && uEntry < m_Entries.size(); ++e, ++uEntry)
    {
        const SEntry& rEntry = m_Entries[uEntry];
        if (rEntry.m_uMessage == a_uMessage)
        {
            bMatched = true;
            for (std::size_t r = 0; r < rEntry.m_uResponseCount && uResponse + r < m_Responses.size(); ++r)
            {
                const SResponse& rResponse = m_Responses[uResponse + r];
                const bool bGoOn = a_pfnRespond(a_pOwner, rResponse);
                // Once the table is gone neither members nor rEntry may be touched, so the walk
                // ends here; a match had already been found.
                if (!oTable.IsAlive())
                    return true;
                // Stops this entry's remaining responses only; later entries with the same message
                // still run.
                if (!bGoOn)
                    break;
            }
        }
        // Advances past unmatched and interrupted entries too, by the full count, because
        // responses lie back to back in entry order.
        uResponse += rEntry.m_uResponseCount;
    }
    return bMatched;
}

int CKOneMsgResponse::DeclareSave(int a_iKind)
{
    // Follows the same rule as CKMsgAction: nothing is registered for the kinds that
    // MsgActionRegister skips, and the result is 1 either way.
    MsgActionRegister(this, a_iKind);
    return 1;
}
