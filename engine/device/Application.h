#pragma once

#include "engine/device/CallbackList.h"
#include "engine/device/Platform.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace engine::device {

// Facts about the running application and its lifecycle. Static; main thread only.
// The product fields come from the app's configuration; the backend sets the platform and
// fires the focus, pause and quitting notifications.
class Application {
public:
    static constexpr int kPlatformDefaultFrameRate = -1;

    static const std::string& productName();
    static void setProductName(std::string name);
    static const std::string& version();
    static void setVersion(std::string version);
    // Reverse-domain bundle identifier, e.g. "com.example.climb".
    static const std::string& identifier();
    static void setIdentifier(std::string identifier);
    static std::string_view engineVersion();

    static Platform platform();
    static std::string_view platformName();
    static void setPlatform(Platform platform);
    static bool isHeadless();
    static void setHeadless(bool headless);

    // Folder for saves and settings that survive restarts. Default: $XDG_DATA_HOME/climb, else
    // ~/.local/share/climb. Created on first use; a folder that cannot be created is reported
    // through DeviceWarnings and still returned.
    static const std::filesystem::path& persistentDataPath();
    static void setPersistentDataPath(std::filesystem::path path);

    // Random per-install id (32 lowercase hex digits), kept in the file kDeviceIdFile inside the
    // persistent data folder and created there on first use. Re-read after the folder changes.
    static const std::string& deviceId();
    static constexpr std::string_view kDeviceIdFile = "device-id";

    // Frames per second the loop aims at; kPlatformDefaultFrameRate lets the platform decide.
    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);

    // Asks the frame loop to stop after the current frame.
    static void quit();
    static bool quitRequested();

    static bool isFocused();
    static bool isPaused();

    // Handlers run on the main thread from the notify calls below.
    static SubscriptionId onFocusChanged(std::function<void(bool focused)> handler);
    static SubscriptionId onPause(std::function<void(bool paused)> handler);
    static SubscriptionId onQuitting(std::function<void()> handler);
    // Works for an id from any of the three lists; returns whether it was subscribed.
    static bool unsubscribe(SubscriptionId id);

    // Fired by the backend or frame loop. Focus and pause handlers run only when the value
    // changes; quitting handlers run once.
    static void notifyFocus(bool focused);
    static void notifyPause(bool paused);
    static void notifyQuitting();

    // Back to the start-up state: default fields and folder, no handlers, no quit request.
    // Not from inside one of the handlers.
    static void reset();
};

} // namespace engine::device
