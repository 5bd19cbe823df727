/*
 * Reads the peak from the kernel's status text, where a line such as "VmHWM: 2048 kB" gives
 * 2097152 bytes.
 */
#include "bench/golden/process_memory.h"

#include <fstream>
#include <string>

namespace ecc200::bench {

long long peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    return -1;
}

}  // namespace ecc200::bench
