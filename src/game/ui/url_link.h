// UrlLink: a link button's behaviour. A click opens the link's address with the platform's URL
// opener, then tells the listeners of OnClickLink (the settings panel's follow link pays its
// reward there), whether or not the platform could open the address.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/reactive.h"

namespace vindrel {

class UrlLink : public Component {
  public:
    std::string _url;  // the address to open (a setting)
    EventStream<Unit> OnClickLink;

    // The button's handler.
    void OnClick();
};

}  // namespace vindrel
