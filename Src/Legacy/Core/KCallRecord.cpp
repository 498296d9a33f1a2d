/*
 * Gathers call names from several threads in one list. An atomic switch is tested first, so a call
 * made while recording is off takes no lock; a mutex guards appending and taking. Switching off
 * keeps the names already recorded.
 */
#include "Legacy/Core/KCallRecord.h"

#include <atomic>
#include <mutex>

namespace
{
std::atomic<bool> s_bCallRecording{false};
std::mutex& CallRecordMutex()
{
    static std::mutex s_oMutex;
    return s_oMutex;
}
std::vector<std::string>& CallRecordList()
{
    static std::vector<std::string> s_vCalls;
    return s_vCalls;
}
} // namespace

void KSetCallRecording(bool a_bOn)
{
    s_bCallRecording.store(a_bOn, std::memory_order_release);
}

bool KIsCallRecording()
{
    return s_bCallRecording.load(std::memory_order_acquire);
}

void KRecordCall(const std::string& a_rName)
{
    if (!KIsCallRecording())
        return;
    std::lock_guard<std::mutex> oLock(CallRecordMutex());
    CallRecordList().push_back(a_rName);
}

std::vector<std::string> KTakeRecordedCalls()
{
    std::lock_guard<std::mutex> oLock(CallRecordMutex());
    std::vector<std::string> vCalls;
    // Swapping under the lock empties the list without copying its strings.
    vCalls.swap(CallRecordList());
    return vCalls;
}
