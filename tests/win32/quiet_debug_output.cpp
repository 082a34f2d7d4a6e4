// Linked into every Windows test program. GoogleTest copies each failure to the debugger with
// OutputDebugStringA, which raises an exception to find one; under Wine through qemu-i386 that
// exception dispatch can bring the whole program down, so that one failure hides the rest of
// the report. Failures still go to the console; only the debugger copy is dropped.
namespace {

void __stdcall NoDebuggerCopy(const char*) {}

}  // namespace

// The import slot the program's calls go through: defined here, the system's is not linked.
extern "C" void(__stdcall* const QuietOutputDebugStringA)(const char*) asm("__imp__OutputDebugStringA@4");
extern "C" void(__stdcall* const QuietOutputDebugStringA)(const char*) = &NoDebuggerCopy;
