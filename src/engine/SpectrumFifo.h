#pragma once

#include <array>
#include <atomic>

namespace vantrel
{

// Lock-free single-producer/single-consumer ring of mono samples from the audio thread to the
// editor's analyzer. One slot always stays free, so equal positions mean empty.
class SpectrumFifo
{
public:
    static constexpr int capacity = 8192;

    SpectrumFifo() = default;
    SpectrumFifo (const SpectrumFifo&) = delete;
    SpectrumFifo& operator= (const SpectrumFifo&) = delete;

    // Audio thread. Stores the mono mix of as many leading samples as fit and drops the rest;
    // returns how many it stored. left and right may be the same channel.
    int push (const float* left, const float* right, int numSamples) noexcept;

    // Message thread. Copies up to maxSamples of the oldest unread samples in order.
    int pop (float* dest, int maxSamples) noexcept;

    // Rate of the pushed audio, for the analyzer's frequency axis.
    std::atomic<double> sampleRate { 48000.0 };

private:
    const int bufferSize = capacity;
    std::atomic<int> validStart { 0 };  // written by the consumer only
    std::atomic<int> validEnd { 0 };    // written by the producer only
    std::array<float, capacity> samples {};
};

} // namespace vantrel
