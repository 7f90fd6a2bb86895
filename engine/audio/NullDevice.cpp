/*
 * Simulates playback by bookkeeping alone: buffers keep only length and format, and voices move
 * through states and positions without making sound. Both sit in slot vectors reached by handle,
 * where 0 means none. Voice calls pass through one checked lookup that throws on a dead handle,
 * while destroying a dead handle does nothing. Time passes only in advance(), which reads the
 * buffer, state and pitch that the other calls left behind.
 */
#include "engine/audio/NullDevice.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace engine::audio {

namespace {

// Takes the first dead slot and appends only when every slot is live, so handles come back: with
// 1, 2 and 3 in use, destroying 2 makes the next claim return 2. Appending may move the vector, so
// references to slots do not survive a claim.
template <class Slot>
std::uint32_t claimSlot(std::vector<Slot>& slots) {
    auto free = std::find_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.live; });
    if (free == slots.end()) {
        slots.emplace_back();
        free = slots.end() - 1;
    }
    *free = Slot{};
    free->live = true;
    return static_cast<std::uint32_t>(free - slots.begin()) + 1;
}

template <class Slot>
bool isLive(const std::vector<Slot>& slots, std::uint32_t handle) {
    return handle != 0 && handle <= slots.size() && slots[handle - 1].live;
}

} // namespace

NullDevice::NullDevice() {
    voices_.reserve(64);
    buffers_.reserve(64);
}

BufferHandle NullDevice::createBuffer(const PcmData& pcm) {
    BufferHandle handle = claimSlot(buffers_);
    Buffer& buffer = buffers_[handle - 1];
    buffer.length = pcm.length();
    buffer.channels = pcm.channels;
    buffer.frequency = pcm.frequency;
    return handle;
}

void NullDevice::destroyBuffer(BufferHandle buffer) {
    if (isLive(buffers_, buffer)) {
        buffers_[buffer - 1].live = false;
    }
}

VoiceHandle NullDevice::createVoice() {
    return claimSlot(voices_);
}

void NullDevice::destroyVoice(VoiceHandle voice) {
    if (isLive(voices_, voice)) {
        voices_[voice - 1].live = false;
    }
}

// Shares the liveness check of the const lookup. The cast only takes off the const that
// std::as_const added, since this object is not const here.
NullDevice::Voice& NullDevice::at(VoiceHandle voice) {
    return const_cast<Voice&>(std::as_const(*this).voice(voice));
}

const NullDevice::Voice& NullDevice::voice(VoiceHandle voice) const {
    if (!isLive(voices_, voice)) {
        throw std::out_of_range("null audio device: no voice " + std::to_string(voice));
    }
    return voices_[voice - 1];
}

void NullDevice::setBuffer(VoiceHandle voice, BufferHandle buffer) {
    Voice& v = at(voice);
    v.state = VoiceState::Stopped;
    v.position = 0.0;
    // A dead buffer handle is stored as 0, which makes a later play() leave the voice Stopped.
    v.buffer = isLive(buffers_, buffer) ? buffer : 0;
}

void NullDevice::setParams(VoiceHandle voice, const VoiceParams& params) {
    at(voice).params = params;
}

void NullDevice::play(VoiceHandle voice) {
    Voice& v = at(voice);
    v.position = 0.0;
    v.state = v.buffer != 0 ? VoiceState::Playing : VoiceState::Stopped;
}

void NullDevice::pause(VoiceHandle voice) {
    Voice& v = at(voice);
    if (v.state == VoiceState::Playing) {
        v.state = VoiceState::Paused;
    }
}

void NullDevice::resume(VoiceHandle voice) {
    Voice& v = at(voice);
    if (v.state == VoiceState::Paused) {
        v.state = VoiceState::Playing;
    }
}

void NullDevice::stop(VoiceHandle voice) {
    Voice& v = at(voice);
    v.state = VoiceState::Stopped;
    v.position = 0.0;
}

VoiceState NullDevice::state(VoiceHandle voice) const {
    return this->voice(voice).state;
}

double NullDevice::position(VoiceHandle voice) const {
    return this->voice(voice).position;
}

void NullDevice::seek(VoiceHandle voice, double seconds) {
    Voice& v = at(voice);
    if (v.buffer == 0 || v.state == VoiceState::Stopped) {
        return;
    }
    double length = buffers_[v.buffer - 1].length;
    // Seeking to the full length is allowed; a playing voice then stops or wraps at the next
    // advance().
    v.position = std::clamp(seconds, 0.0, length);
}

void NullDevice::advance(float seconds) {
    for (Voice& v : voices_) {
        if (!v.live || v.state != VoiceState::Playing) {
            continue;
        }
        double length = buffers_[v.buffer - 1].length;
        // With a 2 s buffer, position 1.5, pitch 2 and a step of 0.5 s give 2.5: a looping voice
        // wraps to 0.5, another stops at 0. Negative pitch counts as 0.
        v.position += static_cast<double>(seconds) * std::max(0.0f, v.params.pitch);
        if (v.position < length) {
            continue;
        }
        // An empty buffer cannot loop, as fmod by zero yields NaN; its voice stops instead.
        if (v.params.looping && length > 0.0) {
            v.position = std::fmod(v.position, length);
        } else {
            v.state = VoiceState::Stopped;
            v.position = 0.0;
        }
    }
}

std::size_t NullDevice::liveVoices() const {
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.live; }));
}

std::size_t NullDevice::liveBuffers() const {
    return static_cast<std::size_t>(
        std::count_if(buffers_.begin(), buffers_.end(), [](const Buffer& b) { return b.live; }));
}

} // namespace engine::audio
