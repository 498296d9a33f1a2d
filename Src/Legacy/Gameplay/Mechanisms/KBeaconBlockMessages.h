#pragma once

// The beacon-block messages the owners of beacon kinds answer alike (the
// mechanism group, the crate component, the bonus pools): 0x1000 writes the
// block's standard 8-byte records to the message's file one by one, 0x1001
// reads them from it into the block. The parameter is the address of the
// beacon service's message record (CSBeaconDataMessage).
//
// Only standard records are moved: a block of another record size is left
// alone, and a read takes no more records than the block holds.

// Answers 0x1000 and 0x1001 (true); false for any other message. A null
// parameter, or one without a file or block, moves nothing.
bool KAnswerBeaconBlockMessage(int a_iMessage, void* a_pParameter);
