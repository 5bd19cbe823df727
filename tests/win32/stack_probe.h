// Measures the calling convention of a function at the machine level.
#pragma once

namespace ecc200::wintest {

// 32-bit x86 only: x64 has a single calling convention in which the caller
// always removes what it pushed, so there is nothing to measure there.
#if defined(__i386__)
#define ECC200_HAVE_STACK_PROBE 1
// Calls fn with argCount zero 32-bit arguments, the stack shifted by padDwords
// extra dwords so that it is aligned differently, and returns how many bytes of
// arguments the callee removed: 4 * argCount for __stdcall, 0 for __cdecl.
int stackBytesRemovedByCallee(const void* fn, int argCount, int padDwords);
#endif

}  // namespace ecc200::wintest
