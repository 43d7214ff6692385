// Device and system information the game reports (the feedback mail's device lines):
// the device model, the operating system's description and the system language's name.
// Each backend gives its best description; none of them is ever empty.
#pragma once
#include <string>

namespace vindrel {

class DeviceInfo {
  public:
    virtual ~DeviceInfo() = default;
    // "Pixel 7", "iPhone"; a generic description where the platform does not tell.
    virtual std::string DeviceModel() const = 0;
    // "Android 14", "iOS 17.1", "Windows 10".
    virtual std::string OperatingSystem() const = 0;
    // The system language's English name: "Chinese", "English".
    virtual std::string SystemLanguage() const = 0;
};

}  // namespace vindrel
