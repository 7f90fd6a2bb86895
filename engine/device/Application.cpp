#include "engine/device/Application.h"

#include "engine/device/DeviceWarnings.h"
#include "engine/device/EngineInfo.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <random>
#include <system_error>
#include <utility>

namespace engine::device {

namespace {

constexpr std::size_t kDeviceIdLength = 32;

struct AppState {
    std::string productName = "climb";
    std::string version = "0.1.0";
    std::string identifier = "com.example.climb";
    Platform platform = Platform::Headless;
    bool headless = true;

    std::filesystem::path dataPath;
    bool dataPathResolved = false; // dataPath holds the default or a set value
    // Kept apart from dataPathResolved because a path set by the caller is already resolved but
    // still has to be created.
    bool dataPathCreated = false;  // creation was attempted for the current dataPath
    std::string deviceId;          // empty until read or created for the current dataPath

    int targetFrameRate = Application::kPlatformDefaultFrameRate;
    bool quitRequested = false;
    bool focused = true;
    bool paused = false;
    bool quitting = false;

    SubscriptionId lastId = 0;
    CallbackList<bool> focusHandlers;
    CallbackList<bool> pauseHandlers;
    CallbackList<> quittingHandlers;
};

// Built on the first call, so code running during static initialization elsewhere can use it
// without depending on initialization order.
AppState& state() {
    static AppState instance;
    return instance;
}

std::filesystem::path defaultDataPath() {
    // XDG says relative values are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return std::filesystem::path(xdg) / "climb";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "climb";
    }
    // Last resort when neither variable is usable. This overload of temp_directory_path reports
    // failure by throwing.
    return std::filesystem::temp_directory_path() / "climb";
}

// Accepts exactly what makeDeviceId produces. The cast to unsigned char matters because the cctype
// functions are undefined for negative char values.
bool isValidDeviceId(const std::string& text) {
    if (text.size() != kDeviceIdLength) {
        return false;
    }
    for (char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)) ||
            std::isupper(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    return true;
}

// A missing, empty or malformed file gives an empty string, which deviceId() takes as the signal
// to create a new id.
std::string readDeviceId(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    if (in) {
        in >> text; // stops at the first whitespace, so a trailing newline is fine
    }
    return isValidDeviceId(text) ? text : std::string();
}

std::string makeDeviceId() {
    static constexpr char kHex[] = "0123456789abcdef";
    std::random_device device;
    std::string id;
    id.reserve(kDeviceIdLength);
    while (id.size() < kDeviceIdLength) {
        auto bits = device();
        // Each draw supplies up to eight hex digits, lowest four bits first, so four draws fill
        // the 32 characters. A draw of 0x1234abcd appends "dcba4321".
        for (int nibble = 0; nibble < 8 && id.size() < kDeviceIdLength; ++nibble) {
            id.push_back(kHex[bits & 0xFu]);
            bits >>= 4;
        }
    }
    return id;
}

// Writes through a temporary file so a crash never leaves a half-written id behind.
bool writeDeviceId(const std::filesystem::path& file, const std::string& id) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        // The inner block closes the stream before the rename, so the file is complete and no
        // longer open when it takes its final name.
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    return !error;
}

// Increments before returning, so the first id is 1 and 0 stays free. Sharing the counter across
// the lists means an id can match in only one of them.
SubscriptionId nextId() {
    return ++state().lastId;
}

} // namespace

const std::string& Application::productName() {
    return state().productName;
}
void Application::setProductName(std::string name) {
    state().productName = std::move(name);
}
const std::string& Application::version() {
    return state().version;
}
void Application::setVersion(std::string version) {
    state().version = std::move(version);
}
const std::string& Application::identifier() {
    return state().identifier;
}
void Application::setIdentifier(std::string identifier) {
    state().identifier = std::move(identifier);
}
std::string_view Application::engineVersion() {
    return device::EngineInfo::version();
}

Platform Application::platform() {
    return state().platform;
}
std::string_view Application::platformName() {
    return device::platformName(state().platform);
}
void Application::setPlatform(Platform platform) {
    state().platform = platform;
}
bool Application::isHeadless() {
    return state().headless;
}
void Application::setHeadless(bool headless) {
    state().headless = headless;
}

const std::filesystem::path& Application::persistentDataPath() {
    AppState& s = state();
    if (!s.dataPathResolved) {
        s.dataPath = defaultDataPath();
        s.dataPathResolved = true;
    }
    if (!s.dataPathCreated) {
        // Set before the attempt so that a failure warns once per path instead of on every call.
        // Only setPersistentDataPath or reset allows another try.
        s.dataPathCreated = true;
        std::error_code error;
        std::filesystem::create_directories(s.dataPath, error);
        if (error) {
            DeviceWarnings::warn("cannot create the persistent data folder '" +
                                 s.dataPath.string() + "': " + error.message());
        }
    }
    return s.dataPath;
}

// Touches no files: the new folder is created on the next persistentDataPath() call, and clearing
// the id makes the next deviceId() call look in that folder.
void Application::setPersistentDataPath(std::filesystem::path path) {
    AppState& s = state();
    s.dataPath = std::move(path);
    s.dataPathResolved = true;
    s.dataPathCreated = false;
    s.deviceId.clear();
}

const std::string& Application::deviceId() {
    AppState& s = state();
    if (!s.deviceId.empty()) {
        return s.deviceId;
    }
    const std::filesystem::path file = persistentDataPath() / kDeviceIdFile;
    s.deviceId = readDeviceId(file);
    if (s.deviceId.empty()) {
        // The new id is cached before it is written, so a failed write still leaves the same id in
        // use until the folder changes or the state is reset.
        s.deviceId = makeDeviceId();
        if (!writeDeviceId(file, s.deviceId)) {
            DeviceWarnings::warn("cannot store the device id in '" + file.string() +
                                 "'; it will change on the next start");
        }
    }
    return s.deviceId;
}

int Application::targetFrameRate() {
    return state().targetFrameRate;
}
void Application::setTargetFrameRate(int framesPerSecond) {
    state().targetFrameRate = framesPerSecond;
}

void Application::quit() {
    state().quitRequested = true;
}
bool Application::quitRequested() {
    return state().quitRequested;
}
bool Application::isFocused() {
    return state().focused;
}
bool Application::isPaused() {
    return state().paused;
}

SubscriptionId Application::onFocusChanged(std::function<void(bool)> handler) {
    return state().focusHandlers.add(nextId(), std::move(handler));
}

SubscriptionId Application::onPause(std::function<void(bool)> handler) {
    return state().pauseHandlers.add(nextId(), std::move(handler));
}

SubscriptionId Application::onQuitting(std::function<void()> handler) {
    return state().quittingHandlers.add(nextId(), std::move(handler));
}

bool Application::unsubscribe(SubscriptionId id) {
    AppState& s = state();
    // The chain stops at the first list that held the id. An unknown or already removed id falls
    // through all three and gives false.
    return s.focusHandlers.remove(id) || s.pauseHandlers.remove(id) ||
           s.quittingHandlers.remove(id);
}

void Application::notifyFocus(bool focused) {
    AppState& s = state();
    if (s.focused != focused) {
        // Stored before the handlers run, so isFocused() called from one of them gives the new
        // value, and a nested call with the same value does nothing.
        s.focused = focused;
        s.focusHandlers.invoke(focused);
    }
}

void Application::notifyPause(bool paused) {
    AppState& s = state();
    if (s.paused != paused) {
        s.paused = paused;
        s.pauseHandlers.invoke(paused);
    }
}

void Application::notifyQuitting() {
    AppState& s = state();
    // The flag is never cleared except by reset(), so repeated or nested calls do not run the
    // handlers again.
    if (!s.quitting) {
        s.quitting = true;
        s.quittingHandlers.invoke();
    }
}

void Application::reset() {
    // Keep the id counter so ids from before a reset never match new subscriptions.
    const SubscriptionId lastId = state().lastId;
    // Replaces the handler lists along with the fields, which would pull the entries out from
    // under a running invocation.
    state() = AppState{};
    state().lastId = lastId;
}

} // namespace engine::device
