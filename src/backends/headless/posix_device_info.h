// Platform service: DeviceInfo for the desktop and headless targets (Linux and other POSIX
// systems), read once when it is made:
// - model: the machine's product name from the firmware tables (/sys/devices/virtual/dmi/id),
//   "Computer" where there is none, followed by the processor architecture: "ThinkPad X1 (x86_64)";
// - system: the distribution's name from os-release and the kernel: "Debian GNU/Linux 12
//   (bookworm), Linux 6.1.0-18-amd64";
// - language: the English name of the locale's language (LC_ALL, LC_MESSAGES, then LANG):
//   "zh_CN.UTF-8" is "Chinese"; the C locale or none is "English"; an unknown code is given as is.
// The host name and user name are never read: the report goes out in a mail.
#pragma once
#include <string>
#include <string_view>

#include "platform/device_info.h"

namespace vindrel {

class PosixDeviceInfo final : public DeviceInfo {
  public:
    PosixDeviceInfo();
    std::string DeviceModel() const override { return model_; }
    std::string OperatingSystem() const override { return system_; }
    std::string SystemLanguage() const override { return language_; }

    // The English name of a locale's language ("de_AT.UTF-8@euro" is "German").
    static std::string LanguageNameOfLocale(std::string_view locale);
    // PRETTY_NAME of an os-release text, unquoted; empty when it has none.
    static std::string PrettyNameOfOsRelease(std::string_view text);

  private:
    std::string model_, system_, language_;
};

}  // namespace vindrel
