// A remote-configuration service as the game's configuration store attaches it. A fetch
// answers once, on any thread, with the values delivered by key name: JSON numbers, booleans
// and strings, lists of ints as comma-joined decimal text ("5,10,20,30", the form the store
// hands a service as its defaults). Which keys exist and what type each has is the store's
// business; a source only delivers.
#pragma once
#include <functional>

#include <nlohmann/json.hpp>

namespace vindrel {

class RemoteConfigSource {
  public:
    enum class Outcome { Canceled, Faulted, Completed };
    struct Answer {
        Outcome outcome = Outcome::Faulted;
        nlohmann::json values = nlohmann::json::object();  // only for Completed
    };

    virtual ~RemoteConfigSource() = default;
    // Starts a fetch; `done` is called once, possibly before Fetch returns or on another thread.
    virtual void Fetch(std::function<void(Answer)> done) = 0;
};

}  // namespace vindrel
