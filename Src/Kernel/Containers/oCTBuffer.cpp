/*
 * Prints the refused element count and size to stderr, flushing before the abort because abort
 * need not flush streams.
 */
#include "Kernel/Containers/oCTBuffer.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

void oVectorStorageTooLarge(std::uint64_t a_uElements, std::uint32_t a_uElementSize)
{
    std::fprintf(stderr, "Growable array: %" PRIu64 " elements of %" PRIu32 " bytes exceed the largest block\n",
                 a_uElements, a_uElementSize);
    std::fflush(stderr);
    std::abort();
}
