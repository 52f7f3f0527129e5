/// A library with one thread-local variable, for tests that load it at run time: each thread's copy then lies in a
/// block of its own that the C library allocates on the thread's first use.
extern "C" void** nf_ThreadLocalSlot()
{
    thread_local void* slot = nullptr;
    return &slot;
}
