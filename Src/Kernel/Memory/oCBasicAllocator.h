#pragma once

// The allocator argument of every oCTVector. It holds no state and no vector
// operation reads it: vector storage always comes from the aligned heap.
class oCBasicAllocator
{
};
