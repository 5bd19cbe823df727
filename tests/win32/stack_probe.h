// Measures the calling convention of a function at the machine level.
#pragma once

namespace ecc200::wintest {

// Calls fn with argCount zero 32-bit arguments, the stack shifted by padDwords
// extra dwords so that it is aligned differently, and returns how many bytes of
// arguments the callee removed: 4 * argCount for __stdcall, 0 for __cdecl.
int stackBytesRemovedByCallee(const void* fn, int argCount, int padDwords);

}  // namespace ecc200::wintest
