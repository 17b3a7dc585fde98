// The audio thread allocates nothing and takes no lock: this executable replaces the allocator
// and mutex entry for the whole process and counts the calls made inside processBlock. Mutex
// entries count only when the plug-in's binary makes them: the host side has locks of its own.
#include "AudioHelpers.h"
#include "HostedPluginFixture.h"

#include <dlfcn.h>
#include <link.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>

// These are glibc's own allocator routines; the replacements below forward to them, so they never
// call back into themselves.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);

namespace
{
// Only calls made on a thread while a Watch is alive on that same thread are counted; calls on
// other threads never count.
thread_local bool watching = false;
std::atomic<int> allocations { 0 };
std::atomic<int> mutexEntries { 0 };

void noteAllocation() noexcept
{
    if (watching)
        allocations.fetch_add (1, std::memory_order_relaxed);
}

using MutexFunction = int (*) (pthread_mutex_t*);
MutexFunction realMutexLock = nullptr;
MutexFunction realMutexTryLock = nullptr;
// This is the load base of the plug-in binary, compared against the base of whichever binary made
// a mutex call.
std::atomic<const void*> pluginBase { nullptr };

void notePluginMutexEntry (const void* caller) noexcept
{
    Dl_info info {};
    // dladdr finds the loaded object that contains the caller's address, and the entry counts only
    // if that object's base is the plug-in's. The watching test comes first, so dladdr is skipped
    // outside processBlock.
    if (watching && dladdr (caller, &info) != 0 && info.dli_fbase == pluginBase.load())
        mutexEntries.fetch_add (1, std::memory_order_relaxed);
}

// Walks every loaded object and returns the load address of the one whose path ends with
// nameEnding, or nullptr if none does. The callback returns 0 to keep walking, so if several
// objects match, the last one visited wins.
const void* findLoadedBinary (const char* nameEnding)
{
    struct Search { const char* ending; const void* base; } search { nameEnding, nullptr };
    dl_iterate_phdr ([] (dl_phdr_info* info, size_t, void* data) {
        auto& s = *static_cast<Search*> (data);
        if (juce::String (info->dlpi_name).endsWith (s.ending))
            s.base = reinterpret_cast<const void*> (info->dlpi_addr);
        return 0;
    }, &search);
    return search.base;
}

struct Watch
{
    Watch() { watching = true; }
    ~Watch() { watching = false; }
};
} // namespace

extern "C"
{
// Each allocation entry point counts the call while watched, then forwards to glibc; releasing
// memory is not counted.
void* malloc (size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}
void* calloc (size_t count, size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}
void* realloc (void* pointer, size_t size)
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}
void* aligned_alloc (size_t alignment, size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}
int posix_memalign (void** pointer, size_t alignment, size_t size)
{
    noteAllocation();
    *pointer = __libc_memalign (alignment, size);
    // posix_memalign reports failure through its return value, so a null result from glibc becomes
    // ENOMEM.
    return *pointer != nullptr ? 0 : ENOMEM;
}
int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    // __builtin_return_address (0) is an address inside the code that called this function, so the
    // lock is attributed to the caller's binary and not to this executable.
    notePluginMutexEntry (__builtin_return_address (0));
    // The real function, the next definition after this one in lookup order, is resolved on first
    // use and then cached.
    if (realMutexLock == nullptr)
        realMutexLock = reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    return realMutexLock (mutex);
}
int pthread_mutex_trylock (pthread_mutex_t* mutex)
{
    notePluginMutexEntry (__builtin_return_address (0));
    if (realMutexTryLock == nullptr)
        realMutexTryLock = reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, "pthread_mutex_trylock"));
    return realMutexTryLock (mutex);
}
}

namespace
{
struct Scenario
{
    const char* name;
    // Called before each block with that block's index, outside the watched span, so whatever it
    // does to the plug-in is never counted.
    std::function<void (HostedPluginTest&, int block)> beforeBlock;
    // The framework's VST3 wrapper takes the processor's callback lock once per call, and its
    // parameter listener lock once for each automated value it delivers; our code takes none.
    int frameworkLocksPerBlockAtMost = 1;
    friend void PrintTo (const Scenario& s, std::ostream* os) { *os << s.name; }
};

// Makes set and plugin public, so that the scenario lambdas, which receive the fixture as
// HostedPluginTest, can reach them through a cast.
class RealtimeSafety : public HostedPluginTest, public testing::WithParamInterface<Scenario>
{
public:
    using HostedPluginTest::set;
    using HostedPluginTest::plugin;

    // Switches on all twelve EQ bands at 6 dB and all eight decay bands at 150 %, so every band
    // path runs during processing.
    void allBandsOn()
    {
        for (int band = 1; band <= 12; ++band)
        {
            set ("eq" + juce::String (band) + "On", "1");
            set ("eq" + juce::String (band) + "Gain", "6");
        }
        for (int band = 1; band <= 8; ++band)
        {
            set ("dq" + juce::String (band) + "Active", "1");
            set ("dq" + juce::String (band) + "Mult", "150");
        }
    }
};
} // namespace

TEST_P (RealtimeSafety, processBlockNeitherAllocatesNorLocks)
{
    // Allocation hooks must see the plug-in's own calls: prove it once outside processBlock.
    {
        void* (*volatile allocate) (size_t) = malloc;  // volatile: the call cannot be optimised away
        Watch watch;
        free (allocate (16));
    }
    // Exactly one counted call proves that the hook catches calls made from this executable; the
    // exchange also resets the count before the loop.
    ASSERT_EQ (allocations.exchange (0), 1) << "the allocator hook is not in place";
    pluginBase = findLoadedBinary ("Vantrel Reverb.so");
    ASSERT_NE (pluginBase.load(), nullptr);
    // The mutex count is cleared only after the plug-in base is known, so only entries made during
    // the watched blocks are counted.
    mutexEntries = 0;

    juce::AudioBuffer<float> buffer (4, blockSize);
    juce::MidiBuffer midi;
    const int blocks = 200;
    for (int block = 0; block < blocks; ++block)
    {
        GetParam().beforeBlock (*this, block);
        // The seeds change with the block index, so every block gets new noise; channel 3 is then
        // a copy of channel 2.
        vantrel::test::fillNoise (buffer, 0, 0.5f, static_cast<unsigned> (block));
        vantrel::test::fillNoise (buffer, 1, 0.5f, static_cast<unsigned> (block + 7));
        vantrel::test::fillNoise (buffer, 2, 0.5f, static_cast<unsigned> (block + 9));
        buffer.copyFrom (3, 0, buffer, 2, 0, blockSize);
        // The Watch covers only the processBlock call, so filling the buffer and the scenario's
        // parameter changes are never counted.
        Watch watch;
        plugin->processBlock (buffer, midi);
    }
    EXPECT_EQ (allocations.load(), 0);
    EXPECT_GE (mutexEntries.load(), blocks) << "the mutex hook must see the wrapper's own lock";
    // The upper bound scales with the scenario: one lock per block by default, and more where the
    // scenario automates values before each block.
    EXPECT_LE (mutexEntries.load(), blocks * GetParam().frameworkLocksPerBlockAtMost);
}

// Each scenario runs the same 200-block test, and the name function gives each instance a readable
// name.
INSTANTIATE_TEST_SUITE_P (
    AudioThread, RealtimeSafety,
    testing::Values (
        Scenario { "Modern", [] (HostedPluginTest&, int) {} },
        Scenario { "Vintage", [] (HostedPluginTest& t, int b) { if (b == 0) static_cast<RealtimeSafety&> (t).set ("algorithm", "Vintage"); } },
        Scenario { "Plate", [] (HostedPluginTest& t, int b) { if (b == 0) static_cast<RealtimeSafety&> (t).set ("algorithm", "Plate"); } },
        Scenario { "EveryBandOn", [] (HostedPluginTest& t, int b) { if (b == 0) static_cast<RealtimeSafety&> (t).allBandsOn(); } },
        Scenario { "TailHandOffs", [] (HostedPluginTest& t, int b) {
                       // Every 20 blocks the space alternates between 90 (at blocks 0, 40, 80 and
                       // so on) and 20 (at 20, 60, 100 and so on), so processing continues across
                       // repeated changes of space.
                       if (b % 20 == 0) static_cast<RealtimeSafety&> (t).set ("space", b % 40 == 0 ? "90" : "20"); } },
        Scenario { "Frozen", [] (HostedPluginTest& t, int b) {
                       if (b == 0) { static_cast<RealtimeSafety&> (t).allBandsOn(); static_cast<RealtimeSafety&> (t).set ("freeze", "1"); }
                       // At block 100, halfway through, the freeze mode switches to Infinite Hold
                       // while freeze is already on.
                       if (b == 100) static_cast<RealtimeSafety&> (t).set ("freezeMode", "Infinite Hold"); } },
        Scenario { "EveryParameterAutomated", [] (HostedPluginTest& t, int b) {
                       // Seeding with the block index gives each block a different but repeatable
                       // set of values. The limit 1 + 158 allows the callback lock plus that many
                       // listener locks in one block.
                       juce::Random random (b);
                       for (auto* parameter : static_cast<RealtimeSafety&> (t).plugin->getParameters())
                           parameter->setValueNotifyingHost (random.nextFloat());
                   }, 1 + 158 }),
    [] (const auto& info) { return std::string (info.param.name); });
