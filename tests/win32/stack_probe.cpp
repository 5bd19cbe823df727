#include "stack_probe.h"

#if defined(ECC200_HAVE_STACK_PROBE)

// ecc200_probeCall(fn, argCount, padDwords): pushes padDwords and argCount zero
// dwords, calls fn, and returns the stack pointer's rise over the call. The
// stack pointer is restored from the saved registers afterwards, whatever the
// callee did.
extern "C" int __cdecl ecc200_probeCall(const void* fn, int argCount, int padDwords);

asm(R"(
    .text
    .globl _ecc200_probeCall
_ecc200_probeCall:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl %esp, %esi
    movl 16(%ebp), %ecx
1:  testl %ecx, %ecx
    jz 2f
    pushl $0
    decl %ecx
    jmp 1b
2:  movl 12(%ebp), %ecx
3:  testl %ecx, %ecx
    jz 4f
    pushl $0
    decl %ecx
    jmp 3b
4:  movl %esp, %edi
    call *8(%ebp)
    movl %esp, %eax
    subl %edi, %eax
    movl %esi, %esp
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    ret
)");

namespace ecc200::wintest {

int stackBytesRemovedByCallee(const void* fn, int argCount, int padDwords) {
    return ecc200_probeCall(fn, argCount, padDwords);
}

}  // namespace ecc200::wintest

#endif  // ECC200_HAVE_STACK_PROBE
