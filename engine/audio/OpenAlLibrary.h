#pragma once

#include <AL/al.h>
#include <AL/alc.h>
#include <string>

// The OpenAL calls OpenAlDevice makes.
#define CLIMB_OPENAL_FUNCTIONS(X)                                                                  \
    X(alBufferData)                                                                                \
    X(alDeleteBuffers)                                                                             \
    X(alDeleteSources)                                                                             \
    X(alGenBuffers)                                                                                \
    X(alGenSources)                                                                                \
    X(alGetBufferi)                                                                                \
    X(alGetError)                                                                                  \
    X(alGetSourcei)                                                                                \
    X(alGetString)                                                                                 \
    X(alIsExtensionPresent)                                                                        \
    X(alListenerf)                                                                                 \
    X(alSource3f)                                                                                  \
    X(alSourcePause)                                                                               \
    X(alSourcePlay)                                                                                \
    X(alSourceRewind)                                                                              \
    X(alSourceStop)                                                                                \
    X(alSourcef)                                                                                   \
    X(alSourcei)                                                                                   \
    X(alcCloseDevice)                                                                              \
    X(alcCreateContext)                                                                            \
    X(alcDestroyContext)                                                                           \
    X(alcGetCurrentContext)                                                                        \
    X(alcGetProcAddress)                                                                           \
    X(alcGetString)                                                                                \
    X(alcIsExtensionPresent)                                                                       \
    X(alcMakeContextCurrent)                                                                       \
    X(alcOpenDevice)

namespace engine::audio {

// OpenAL Soft opened with dlopen on the first device, so a run that never plays sound (headless,
// the null device) loads neither it nor the sound servers' libraries it brings. The members
// are the library's functions under their own names: `al.alGenBuffers(1, &buffer)`.
struct OpenAlLibrary {
#define CLIMB_OPENAL_MEMBER(function) decltype(&::function) function = nullptr;
    CLIMB_OPENAL_FUNCTIONS(CLIMB_OPENAL_MEMBER)
#undef CLIMB_OPENAL_MEMBER

    // Loaded once and kept for the life of the process (OpenAL Soft's mixer threads and exit
    // handlers live in it). Null, with the reason in `failure`, when the library or one of its
    // functions is missing.
    static const OpenAlLibrary* load(std::string& failure);
};

} // namespace engine::audio
