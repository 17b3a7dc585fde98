/*
 * Moves mono samples from the audio thread to a reader through a fixed ring, each side writing
 * only its own position. push averages the channels into the free span, which may wrap into two
 * blocks, then publishes the new end. pop copies from the ready span, then publishes the new
 * start.
 */
#include "SpectrumFifo.h"

#include <algorithm>

namespace vantrel
{

int SpectrumFifo::push (const float* left, const float* right, int numSamples) noexcept
{
    const int vs = validStart.load();
    const int ve = validEnd.load (std::memory_order_relaxed);

    // One slot stays unused so equal positions mean empty: with vs 100 and ve 8000, freeSlots is
    // 292 and at most 291 go in. Offering 300 gives block1 192 and block2 99, ending at 99, one
    // short of vs.
    const int freeSlots = ve >= vs ? bufferSize - (ve - vs) : vs - ve;
    const int n = std::min (numSamples, freeSlots - 1);
    if (n <= 0 || left == nullptr || right == nullptr)
        return 0;

    const int block1 = std::min (bufferSize - ve, n);
    const int block2 = std::min (n - block1, vs);

    for (int j = 0; j < block1; ++j)
        samples[static_cast<std::size_t> (ve + j)] = (left[j] + right[j]) * 0.5f;
    for (int j = 0; j < block2; ++j)
        samples[static_cast<std::size_t> (j)] = (left[block1 + j] + right[block1 + j]) * 0.5f;

    int newEnd = ve + block1 + block2;
    if (newEnd >= bufferSize)
        newEnd -= bufferSize;
    validEnd.store (newEnd);  // publishes the samples written above
    return block1 + block2;
}

int SpectrumFifo::pop (float* dest, int maxSamples) noexcept
{
    const int vs = validStart.load (std::memory_order_relaxed);
    const int ve = validEnd.load();

    const int ready = ve >= vs ? ve - vs : bufferSize - (vs - ve);
    const int n = std::min (maxSamples, ready);
    if (n <= 0 || dest == nullptr)
        return 0;

    const int block1 = std::min (bufferSize - vs, n);
    const int block2 = std::min (n - block1, ve);

    std::copy_n (samples.begin() + vs, block1, dest);
    std::copy_n (samples.begin(), block2, dest + block1);

    int newStart = vs + block1 + block2;
    if (newStart >= bufferSize)
        newStart -= bufferSize;
    validStart.store (newStart);  // hands the slots back only after the copy
    return block1 + block2;
}

} // namespace vantrel
