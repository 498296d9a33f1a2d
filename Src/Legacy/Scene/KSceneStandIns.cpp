/*
 * Answers the debug character set calls by recording each one's name and returning a fixed result;
 * only g_bDebugCharsetFail changes an answer, that of DebugCharsetOpen.
 */
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Scene/KDebugCharset.h"

#include <algorithm>
#include <string>

namespace
{
void SceneRecord(const char* a_pWhat)
{
    KRecordCall(a_pWhat);
}
} // namespace

// ---------------------------------------------------------------- debug character sets

bool g_bDebugCharsetFail = false;

bool DebugCharsetOpen()
{
    SceneRecord("Charset.Open");
    return !g_bDebugCharsetFail;
}
void DebugCharsetClose()
{
    SceneRecord("Charset.Close");
}
void* DebugCharsetCreate(std::uint32_t, std::uint32_t)
{
    // Every call returns the address of this one static, a non-null handle that
    // DebugCharsetDestroy has no memory to free for.
    static int s_iDebugCharset = 0;
    SceneRecord("Charset.Create");
    return &s_iDebugCharset;
}
void DebugCharsetDestroy(void* a_pCharset)
{
    if (a_pCharset)
        SceneRecord("Charset.Destroy");
}
int DrawQueuedText()
{
    SceneRecord("Charset.DrawQueuedText");
    return 1;
}
