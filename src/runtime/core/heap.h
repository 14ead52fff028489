#pragma once

namespace rt::Heap {

// Blocks of 128 KiB and up (rasters, decoded images, file bytes) come straight from the system
// and go back to it when freed. The C library otherwise raises that limit to the largest block
// freed so far and keeps later ones in its heap, where a stream of rasters of changing sizes
// leaves the process megabytes larger than what it holds. Call first thing in main.
void ReturnLargeBlocksToTheSystem();

}  // namespace rt::Heap
