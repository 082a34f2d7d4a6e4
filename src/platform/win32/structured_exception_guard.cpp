// The exception frame of a 32-bit Windows thread: a registration record on the stack, linked
// in at fs:0. The handler takes any exception that reaches it (not an unwinding pass), lets
// the system unwind the frames above (RtlUnwind calls their handlers and unlinks them), and
// has the thread resume where CallGuarded set out, with the code. GCC's own setjmp keeps
// only the frame and stack pointers and the resume point, which is all the resumption needs.
#include <windows.h>

#include <cstdint>

#include "src/platform/structured_exception_guard.h"

#if !defined(__i386__)
#error "The exception frame is the 32-bit x86 one"
#endif

namespace pt::platform {

namespace {

struct Registration {
    Registration* next;
    void* handler;
    void* resume[5];
    volatile DWORD code;
};

// RtlUnwind, with every register the compiler keeps across a call kept across it: Windows
// restores them from its own context before it returns, which is not ours.
extern "C" void __stdcall pt_unwind_to(void* frame, EXCEPTION_RECORD* record);
asm(".text\n"
    ".globl _pt_unwind_to@8\n"
    "_pt_unwind_to@8:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    pushl %ebx\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    pushl %ebp\n"
    "    pushl $0\n"
    "    pushl 12(%ebp)\n"
    "    pushl $1f\n"
    "    pushl 8(%ebp)\n"
    "    call _RtlUnwind@16\n"
    "1:\n"
    "    popl %ebp\n"
    "    popl %edi\n"
    "    popl %esi\n"
    "    popl %ebx\n"
    "    movl %ebp, %esp\n"
    "    popl %ebp\n"
    "    ret $8\n");

// The system resumes the thread where CallGuarded set out, from the frame, resume point and
// stack pointer GCC's setjmp kept, with everything else of the thread's as the system keeps it.
extern "C" EXCEPTION_DISPOSITION __cdecl pt_guard_handler(EXCEPTION_RECORD* record, void* frame, CONTEXT* context,
                                                          void*) {
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
    auto* registration = static_cast<Registration*>(frame);
    registration->code = record->ExceptionCode;
    pt_unwind_to(frame, record);
    context->Ebp = DWORD(reinterpret_cast<std::uintptr_t>(registration->resume[0]));
    context->Eip = DWORD(reinterpret_cast<std::uintptr_t>(registration->resume[1]));
    context->Esp = DWORD(reinterpret_cast<std::uintptr_t>(registration->resume[2]));
    return ExceptionContinueExecution;
}

void* CurrentFrame() {
    void* frame;
    asm volatile("movl %%fs:0, %0" : "=r"(frame));
    return frame;
}

void SetCurrentFrame(void* frame) { asm volatile("movl %0, %%fs:0" : : "r"(frame) : "memory"); }

}  // namespace

[[gnu::noinline]] std::uint32_t CallGuarded(void (*work)(void* context), void* context) {
    Registration registration{};
    registration.handler = reinterpret_cast<void*>(&pt_guard_handler);
    registration.next = static_cast<Registration*>(CurrentFrame());
    if (__builtin_setjmp(registration.resume) == 0) {
        SetCurrentFrame(&registration);
        try {
            work(context);
        } catch (...) {
            // A C++ exception passes on, through a chain without our frame.
            SetCurrentFrame(registration.next);
            throw;
        }
        SetCurrentFrame(registration.next);
        return 0;
    }
    // The unwinding left our frame the innermost one.
    Registration* volatile self = &registration;
    SetCurrentFrame(self->next);
    return self->code;
}

}  // namespace pt::platform
