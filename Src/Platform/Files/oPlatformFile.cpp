/*
 * Opens files as C streams over POSIX descriptors, with advisory locks and an optional text mode.
 * An open maps the disposition to flags, takes the lock, truncates if asked, and only then wraps
 * the descriptor in a stream. Binary streams come from fdopen; text streams go through
 * fopencookie, whose callbacks translate line ends and share one cookie on the heap. The lock
 * belongs to the open descriptor, so closing the stream releases it.
 */
#include "Platform/Files/oPlatformFile.h"

#include "Kernel/Process/oOpenRegularFile.h"
#include "Platform/Files/oPlatformPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
// State of a text-mode stream: the descriptor, and a byte read ahead to learn
// whether a carriage return at the end of a block starts a CR LF pair.
struct oSTextCookie
{
    int m_iFd = -1;
    // -1 when empty, otherwise the byte as 0 to 255, so that a byte 0xFF is not taken for the
    // empty mark.
    int m_iCarry = -1;
};

// Loops because write may accept only part of the block; an interrupted call is repeated.
bool WriteAll(int a_iFd, const char* a_pData, size_t a_uSize)
{
    while (a_uSize > 0)
    {
        ssize_t iDone = ::write(a_iFd, a_pData, a_uSize);
        if (iDone < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        a_pData += iDone;
        a_uSize -= size_t(iDone);
    }
    return true;
}

// Returns the number of translated bytes, 0 at the end of the file, -1 on an error. A block that
// is not empty yields at least one byte, so translation is never mistaken for the end of the file.
ssize_t TextRead(void* a_pCookie, char* a_pBuffer, size_t a_uSize)
{
    oSTextCookie& oCookie = *static_cast<oSTextCookie*>(a_pCookie);
    if (a_uSize == 0)
        return 0;
    size_t uCount = 0;
    // The carried byte goes through the translation like a fresh one. Reading "\r\r\n" one byte at
    // a time gives '\r' and carries the second '\r', which then pairs with the '\n'.
    if (oCookie.m_iCarry >= 0)
    {
        a_pBuffer[uCount++] = char(oCookie.m_iCarry);
        oCookie.m_iCarry = -1;
    }
    if (uCount < a_uSize)
    {
        ssize_t iRead;
        do
            iRead = ::read(oCookie.m_iFd, a_pBuffer + uCount, a_uSize - uCount);
        while (iRead < 0 && errno == EINTR);
        // With a carried byte in hand a read error is passed over here, so that byte still reaches
        // the caller.
        if (iRead < 0 && uCount == 0)
            return -1;
        if (iRead > 0)
            uCount += size_t(iRead);
    }

    // Translation only shrinks the block, so it is done in place.
    size_t uOut = 0;
    for (size_t i = 0; i < uCount; ++i)
    {
        char c = a_pBuffer[i];
        if (c != '\r')
        {
            a_pBuffer[uOut++] = c;
            continue;
        }
        if (i + 1 < uCount)
        {
            // Before a '\n' the '\r' is dropped and the next turn copies the '\n': "a\r\nb"
            // becomes "a\nb".
            if (a_pBuffer[i + 1] != '\n')
                a_pBuffer[uOut++] = '\r';
            continue;
        }
        // The block ends in '\r', so one more byte must be read to decide. A '\n' completes the
        // pair; another byte waits in the carry, as the buffer may be full.
        char cNext = 0;
        ssize_t iPeek;
        do
            iPeek = ::read(oCookie.m_iFd, &cNext, 1);
        while (iPeek < 0 && errno == EINTR);
        if (iPeek == 1 && cNext == '\n')
            a_pBuffer[uOut++] = '\n';
        else
        {
            a_pBuffer[uOut++] = '\r';
            if (iPeek == 1)
                oCookie.m_iCarry = static_cast<unsigned char>(cNext);
        }
    }
    return ssize_t(uOut);
}

ssize_t TextWrite(void* a_pCookie, const char* a_pData, size_t a_uSize)
{
    oSTextCookie& oCookie = *static_cast<oSTextCookie*>(a_pCookie);
    std::string sOut;
    sOut.reserve(a_uSize + a_uSize / 16 + 2);
    // A '\n' already preceded by '\r' gains another: "\r\n" is stored as "\r\r\n", which TextRead
    // turns back into "\r\n".
    for (size_t i = 0; i < a_uSize; ++i)
    {
        if (a_pData[i] == '\n')
            sOut += '\r';
        sOut += a_pData[i];
    }
    if (!WriteAll(oCookie.m_iFd, sOut.data(), sOut.size()))
        return 0; // the C runtime reports a short write as an error
    // The count is in the caller's bytes, not the expanded ones: "a\nb" writes 4 bytes and returns
    // 3.
    return ssize_t(a_uSize);
}

int TextSeek(void* a_pCookie, off64_t* a_pOffset, int a_iWhence)
{
    oSTextCookie& oCookie = *static_cast<oSTextCookie*>(a_pCookie);
    off64_t iOffset = *a_pOffset;
    // With a byte carried, the descriptor stands one past what the stream was given. At descriptor
    // offset 10 a seek by 0 must land on 9.
    if (a_iWhence == SEEK_CUR && oCookie.m_iCarry >= 0)
        iOffset -= 1;
    off64_t iResult = ::lseek64(oCookie.m_iFd, iOffset, a_iWhence);
    if (iResult < 0)
        return -1;
    // Dropped only once the seek has succeeded; after a failed one the carried byte is still the
    // next to read.
    oCookie.m_iCarry = -1;
    *a_pOffset = iResult;
    return 0;
}

int TextClose(void* a_pCookie)
{
    oSTextCookie* pCookie = static_cast<oSTextCookie*>(a_pCookie);
    int iResult = ::close(pCookie->m_iFd);
    delete pCookie;
    return iResult;
}

// On failure only the cookie is freed. The descriptor stays with the caller, which closes it.
FILE* OpenTextStream(int a_iFd, const char* a_pMode)
{
    cookie_io_functions_t oFunctions{TextRead, TextWrite, TextSeek, TextClose};
    oSTextCookie* pCookie = new oSTextCookie;
    pCookie->m_iFd = a_iFd;
    FILE* pFile = ::fopencookie(pCookie, a_pMode, oFunctions);
    if (!pFile)
        delete pCookie;
    return pFile;
}
} // namespace

FILE* oPlatformOpenFile(const char* a_pPath, oEPlatformDisposition a_eDisposition, bool a_bRead, bool a_bWrite,
                        const char* a_pMode)
{
    if (!a_pPath || !a_pMode || (!a_bRead && !a_bWrite))
        return nullptr;
    std::string sNative = oPlatformNativePath(a_pPath);
    if (sNative.empty())
        return nullptr;

    int iFlags = O_CLOEXEC | ((a_bRead && a_bWrite) ? O_RDWR : a_bWrite ? O_WRONLY : O_RDONLY);
    bool bTruncate = false;
    switch (a_eDisposition)
    {
    case oEPlatformDisposition::CreateNew: iFlags |= O_CREAT | O_EXCL; break;
    case oEPlatformDisposition::OpenExisting: break;
    case oEPlatformDisposition::OpenAlways: iFlags |= O_CREAT; break;
    case oEPlatformDisposition::CreateAlways:
        iFlags |= O_CREAT;
        bTruncate = true;
        break;
    }
    // O_APPEND sends each write to the current end of the file, wherever the stream was
    // positioned.
    if (std::strchr(a_pMode, 'a'))
        iFlags |= O_APPEND;

    // A reader never waits on a named pipe and reads regular files only;
    // folders are never opened (oOpenRegularFileDescriptor).
    int iFd = oOpenRegularFileDescriptor(sNative.c_str(), iFlags, 0666);
    if (iFd < 0)
        return nullptr;
    // Readers share the file; a stream that may change it holds it alone.
    // The lock is taken before truncating, so a file held by another stream
    // is never emptied under it.
    const int iLock = a_bWrite ? LOCK_EX : LOCK_SH;
    // flock ties the lock to this open, not to the process, so two opens in one process conflict
    // just as two processes do.
    if (::flock(iFd, iLock | LOCK_NB) != 0 || (bTruncate && ::ftruncate(iFd, 0) != 0))
    {
        ::close(iFd);
        return nullptr;
    }

    // The 't' is this routine's own mark and is taken out before the C library sees the mode:
    // "at+" becomes "a+".
    std::string sMode;
    for (const char* p = a_pMode; *p; ++p)
        if (*p != 't')
            sMode += *p;
    FILE* pFile = std::strchr(a_pMode, 't') ? OpenTextStream(iFd, sMode.c_str()) : ::fdopen(iFd, sMode.c_str());
    if (!pFile)
        ::close(iFd);
    return pFile;
}

bool oPlatformIsFileLocked(const char* a_pPath)
{
    const std::string sNative = a_pPath ? oPlatformNativePath(a_pPath) : std::string();
    if (sNative.empty())
        return false;
    const int iFd = ::open(sNative.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (iFd < 0)
        return false;
    struct stat oSt;
    // A shared request is refused with EWOULDBLOCK only against an exclusive holder, so a file
    // held by readers alone gives false. errno is read straight after flock, before close can
    // change it.
    const bool bLocked = ::fstat(iFd, &oSt) == 0 && S_ISREG(oSt.st_mode) && ::flock(iFd, LOCK_SH | LOCK_NB) != 0 &&
                         errno == EWOULDBLOCK;
    ::close(iFd);
    return bLocked;
}

bool oPlatformFlushToDisk(FILE* a_pFile)
{
    if (!a_pFile || std::fflush(a_pFile) != 0)
        return false;
    // A stream made by fopencookie has no descriptor and fileno gives -1, so for text mode the
    // flush alone decides the result.
    const int iFd = ::fileno(a_pFile);
    return iFd < 0 || ::fsync(iFd) == 0;
}
