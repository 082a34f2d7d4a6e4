// The exception frame of a 32-bit Windows thread: a registration record on the stack, linked
// in at fs:0. The handler takes any exception that reaches it (not an unwinding pass), unwinds
// the frames above (their handlers are called and unlinked), and jumps back to where
// CallGuarded set out, with the code. GCC's own setjmp pair keeps only the frame and stack
// pointers and the resume point, which is all the jump needs.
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

using Handler = EXCEPTION_DISPOSITION(__cdecl*)(EXCEPTION_RECORD*, void*, CONTEXT*, void*);

void* CurrentFrame();
void SetCurrentFrame(void* frame);

// Unwinds the frames above ours as RtlUnwind does (each handler called once more, told it is
// unwinding, then unlinked), without RtlUnwind itself: that ends by loading a whole thread
// context, segment registers among them, which Wine under qemu-i386 may load with another
// thread's base. Nothing here touches a segment register.
void UnwindTo(Registration* target, EXCEPTION_RECORD* record, CONTEXT* context) {
    record->ExceptionFlags |= EXCEPTION_UNWINDING;
    for (auto* frame = static_cast<Registration*>(CurrentFrame());
         frame && frame != target && frame != reinterpret_cast<Registration*>(-1); frame = frame->next) {
        void* dispatcher = nullptr;
        reinterpret_cast<Handler>(frame->handler)(record, frame, context, &dispatcher);
        SetCurrentFrame(frame->next);
    }
    SetCurrentFrame(target);
}

// The thread goes on where CallGuarded set out, from the frame, resume point and stack
// pointer GCC's setjmp kept.
extern "C" EXCEPTION_DISPOSITION __cdecl pt_guard_handler(EXCEPTION_RECORD* record, void* frame, CONTEXT* context,
                                                          void*) {
    if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND)) return ExceptionContinueSearch;
    auto* registration = static_cast<Registration*>(frame);
    registration->code = record->ExceptionCode;
    UnwindTo(registration, record, context);
    __builtin_longjmp(registration->resume, 1);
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
