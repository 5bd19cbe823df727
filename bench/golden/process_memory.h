// The process's own peak resident memory (the kernel's high-water mark).
#pragma once

namespace ecc200::bench {

// VmHWM in bytes, or -1 where it cannot be read.
long long peakResidentBytes();

}  // namespace ecc200::bench
