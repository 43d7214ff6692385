// The publisher's online parameters the stage flow reads, at their built-in defaults: the
// level from which "new_user_pass_level" is sent, and the advertisement count from which
// "Passlevel&Count_Video" is sent. Loading fetched values comes with the online parameters.
// The parameter objects are the current World's, so each World starts from the defaults.
#pragma once
#include <cstdlib>
#include <string>

namespace vindrel {

class OnlineParam {
  public:
    OnlineParam(std::string key, std::string defaultValue)
        : Key(std::move(key)), DefaultValue(std::move(defaultValue)) {}
    std::string Key;
    std::string DefaultValue;
    void UpdateValueByKey(std::string value) { DefaultValue = std::move(value); }
    // The integer parse of the current value (0 when it is not a number).
    int IntValue() const { return std::atoi(DefaultValue.c_str()); }
};

class StaticOnlineParams {
  public:
    static OnlineParam& NewUserPassXLevelOnlineParams();
    static OnlineParam& NewUserAdsCountOnlineParams();

  private:
    struct Params;
    static Params& Current();
};

}  // namespace vindrel
